/*
 * Paints a rung's comment box from its laid-out rectangles and measures text for wrapping. Drawing
 * saves the DC's settings, changes them as the style asks and puts them back at the end. Measuring
 * keeps a private memory DC with the font selected, so widths and line height come from the same
 * font.
 */
#include "ladder/gui/RungTextPainter.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ladder/model/rungs/RungText.h"
#include "support/gui/CanvasColours.h"

RungTextStyle RungTextStyle::Default()
{
    RungTextStyle s;
    s.background = wxColour(255, 255, 225);
    s.text = wxColour(0, 0, 128);
    s.highlight = CanvasColour(wxSYS_COLOUR_MENUHILIGHT);
    s.highlightText = *wxYELLOW;
    s.pen = wxPen(wxColour(128, 128, 128), 1);
    s.font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return s;
}

void RungText_Draw(wxDC& dc, const CRungText& box, const RungTextStyle& style, bool highlighted)
{
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    const wxColour oldText = dc.GetTextForeground();
    const wxColour oldBack = dc.GetTextBackground();
    const wxFont oldFont = dc.GetFont();

    if (box.GetHeight() > 0) {
        wxColour back = style.printMode ? *wxYELLOW : style.background;
        wxColour text = style.text;
        // Selection is applied last, so it wins over the yellow print background.
        if (highlighted) {
            back = style.highlight;
            text = style.highlightText;
        }
        dc.SetPen(style.pen);
        const int x = box.GetX();
        const int y = box.GetY();
        const int w = box.GetWidth();
        // Two-pixel line along the top of the box.
        dc.DrawLine(x, y + 5 - 1, x + w, y + 5 - 1);
        // With y = 100 the two lines lie at 104 and 103.
        dc.DrawLine(x, y + 5 - 2, x + w, y + 5 - 2);
        const ModelRect fill = box.GetFillRect();
        // The top line's pen is still set, so it also outlines this rectangle.
        dc.SetBrush(wxBrush(back));
        dc.DrawRectangle(fill.x, fill.y, fill.width, fill.height);
        if (style.font.IsOk())
            dc.SetFont(style.font);
        dc.SetTextForeground(text);
        const ModelRect r = box.GetTextRect();
        dc.DrawLabel(box.GetShownText(), wxRect(r.x, r.y, r.width, r.height), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        dc.SetTextForeground(*wxBLACK);
    }

    dc.SetFont(oldFont);
    dc.SetTextBackground(oldBack);
    dc.SetTextForeground(oldText);
    dc.SetBrush(oldBrush);
    dc.SetPen(oldPen);
}

struct CDcTextMeasure::Impl {
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc;
};

CDcTextMeasure::CDcTextMeasure(const wxFont& font) : impl_(new Impl)
{
    // A memory DC needs a bitmap selected before it is used; one pixel is enough, as nothing is
    // drawn.
    impl_->dc.SelectObject(impl_->bitmap);
    if (font.IsOk())
        impl_->dc.SetFont(font);
    lineHeight_ = impl_->dc.GetTextExtent("A").y;
}

CDcTextMeasure::~CDcTextMeasure()
{
    // Releases the bitmap from the DC before both are destroyed.
    impl_->dc.SelectObject(wxNullBitmap);
    delete impl_;
}

int CDcTextMeasure::TextWidth(const wxString& text) const
{
    return impl_->dc.GetTextExtent(text).x;
}

wxArrayString CDcTextMeasure::SplitLines(const wxString& text, int width) const
{
    // The wrapping code measures through this callback and so uses this object's font.
    return LadderText_WrapLines(text, width, [this](const wxString& s) { return TextWidth(s); });
}
