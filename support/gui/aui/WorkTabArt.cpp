/*
 * Measures and paints the notebook tabs as trapezoids with an optional close button. DrawTab takes
 * its size from GetTabSize, so the painted shape agrees with the space the layout reserves. The
 * constructor swaps the strip's button pictures once for a dark strip, and clones carry the
 * swapped pictures along. Fonts, pens, brushes and bitmaps are the members inherited from the
 * simple tab art.
 */
#include "support/gui/aui/WorkTabArt.h"

#include <algorithm>
#include <wx/aui/auibook.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

#include "support/gui/CanvasColours.h"
#include "support/gui/ToolBarPictures.h"

namespace {

int Dip(int d, const wxWindow* wnd)
{
    return wxWindow::FromDIP(d, wnd);
}

// Without a window there is no display scale to choose by, so the bundle's default size is used.
wxBitmap CloseBitmap(const wxBitmapBundle& bundle, wxWindow* wnd)
{
    return wnd ? bundle.GetBitmapFor(wnd) : bundle.GetBitmap(wxDefaultSize);
}

} // namespace

wxAuiMyWorkTabArt::wxAuiMyWorkTabArt()
{
    // The strip's buttons (scroll, window list) are black: on a dark strip
    // they take the tool bars' light pictures.
    const wxColour strip = m_bkBrush.GetColour();
    // The base constructor has already run, so the strip brush can be read here.
    if (!ToolBarIsDark(strip))
        return;
    // Each button is taken at its default size, and the new bundle holds that single bitmap.
    for (wxBitmapBundle* button : {&m_activeLeftBmp, &m_activeRightBmp, &m_activeWindowListBmp})
        if (button->IsOk())
            *button = wxBitmapBundle::FromBitmap(ToolBarPicture(button->GetBitmap(button->GetDefaultSize()), strip));
}

wxAuiMyWorkTabArt::~wxAuiMyWorkTabArt() = default;

wxAuiTabArt* wxAuiMyWorkTabArt::Clone()
{
    // The copy takes over fonts, flags and the recoloured buttons, so they are not converted a
    // second time.
    return new wxAuiMyWorkTabArt(*this);
}

// At 100% scale a 60 x 16 caption gives h = 20 and w = 60 + 20 + 5 = 85; a close button 16 wide
// makes it 85 + 3 + 16 = 104. A fixed tab width replaces that sum. This leaves the measuring font
// selected in the DC.
wxSize wxAuiMyWorkTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                                     const wxBitmapBundle&, bool, int closeButtonState,
                                     int* xExtent)
{
    wxCoord tw = 0, th = 0;
    dc.SetFont(m_measuringFont);
    dc.GetTextExtent(caption, &tw, &th);
    const int h = th + Dip(4, wnd);
    int w = tw + h + Dip(5, wnd);
    if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN)
        w += Dip(3, wnd) + wxRound(CloseBitmap(m_activeCloseBmp, wnd).GetLogicalWidth());
    if (m_flags & wxAUI_NB_TAB_FIXED_WIDTH)
        w = m_fixedTabWidth;
    // The step to the next tab is shorter than the tab, so the slanted sides overlap: 104 - 10 - 1
    // = 93.
    if (xExtent)
        *xExtent = w - h / 2 - 1;
    return wxSize(w, h);
}

void wxAuiMyWorkTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page,
                                const wxRect& inRect, int closeButtonState, wxRect* outTabRect,
                                wxRect* outButtonRect, int* xExtent)
{
    // An empty caption is measured by sample letters so that the text height is not zero.
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    wxCoord selW = 0, selH = 0, normW = 0, normH = 0;
    dc.SetFont(m_selectedFont);
    dc.GetTextExtent(measured, &selW, &selH);
    dc.SetFont(m_normalFont);
    dc.GetTextExtent(measured, &normW, &normH);

    // Must come before the caption font is selected below, because GetTabSize changes the DC's
    // font.
    const wxSize size =
        GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    const int w = size.x;
    const int h = size.y;
    const int tabX = inRect.x;
    const int tabY = inRect.y + inRect.height - h;

    int tw, th;
    // The caption in the theme's button text where that reads on the tab's
    // fill: the active tab is white under a dark theme too.
    const wxColour fill = page.active ? m_selectedBkBrush.GetColour() : m_normalBkBrush.GetColour();
    dc.SetTextForeground(ReadableTextColour(fill, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    if (page.active) {
        dc.SetPen(m_selectedBkPen);
        dc.SetBrush(m_selectedBkBrush);
        dc.SetFont(m_selectedFont);
        tw = selW;
        th = selH;
    } else {
        dc.SetPen(m_normalBkPen);
        dc.SetBrush(m_normalBkBrush);
        dc.SetFont(m_normalFont);
        tw = normW;
        th = normH;
    }

    const int q = h / 4;
    const int p = h / 2;
    const int y0 = inRect.y;
    // The top edge is the wide one. With h = 20 and w = 104 it runs from 5 to 109 and the bottom
    // from 15 to 99, relative to tabX. The fifth point repeats the first to close the outline.
    wxPoint points[5] = {wxPoint(tabX + q, y0), wxPoint(tabX + p + q, y0 + h + 2),
                         wxPoint(tabX + w - q, y0 + h + 2), wxPoint(tabX + w + p - q, y0),
                         wxPoint(tabX + q, y0)};
    // The shape reaches below h and right of w, so drawing is clipped to the tab area until the
    // end of the method.
    dc.SetClippingRegion(inRect);
    dc.DrawPolygon(4, points);
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLines(5, points);

    int cw = 0;
    if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN) {
        const wxBitmap bmp = CloseBitmap(page.active ? m_activeCloseBmp : m_disabledCloseBmp, wnd);
        cw = wxRound(bmp.GetLogicalWidth());
        const int bh = wxRound(bmp.GetLogicalHeight());
        wxRect button(tabX + w - cw - 1, tabY + h / 2 - bh / 2 + 1, cw, h - 1);
        if (bmp.IsOk()) {
            int offset = 0;
            if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED)
                offset = Dip(1, wnd);
            // The pressed picture moves by one DIP, but the rectangle reported for hit testing
            // stays in place.
            wxRect at = button;
            at.Offset(offset, offset);
            if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED ||
                closeButtonState == wxAUI_BUTTON_STATE_HOVER) {
                dc.SetBrush(wxBrush(wxColour(*wxWHITE).ChangeLightness(120)));
                dc.SetPen(wxPen(wxColour(*wxWHITE).ChangeLightness(75)));
                dc.DrawRectangle(at.x, at.y, cw - offset, bh - offset);
            }
            dc.DrawBitmap(bmp, at.x, at.y, true);
        }
        if (outButtonRect)
            *outButtonRect = button;
    }

    // The caption is centred in the width left of the close button, but starts at least h in,
    // clear of the slanted side. For w = 104, cw = 16, tw = 60 and h = 20 centring gives 14, so 20
    // is used and 68 pixels remain for the text.
    const int textX = tabX + std::max(h, (w - cw) / 2 - tw / 2);
    const int room = w - (textX - tabX) - cw;
    // A narrow fixed-width tab can leave negative room, which is raised to 0.
    const wxString text = wxControl::Ellipsize(page.caption, dc, wxELLIPSIZE_END, std::max(room, 0));
    dc.DrawText(text, textX, (inRect.y + inRect.height) / 2 - th / 2 + 1);

    if (outTabRect)
        *outTabRect = wxRect(tabX, tabY, w, h);
    dc.DestroyClippingRegion();
}
