/*
 * Paints small pictures with plain drawing calls and turns them into cursors and icons. Both
 * loading functions choose a paint function by name, and Draw runs it on a bitmap filled with the
 * mask colour, so whatever is left unpainted becomes transparent. For an unknown name nothing is
 * painted.
 */
#include "editor/gui/LadderCursors.h"

#include <functional>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

namespace {

// A paint function must not draw in exactly this colour, or those pixels turn transparent too.
const wxColour kMask(255, 0, 255);

wxImage Draw(int w, int h, const std::function<void(wxDC&)>& paint)
{
    wxBitmap bitmap(w, h, 24);
    {
        // The inner scope ends the DC, which releases the bitmap before ConvertToImage reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMask));
        dc.Clear();
        paint(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(kMask.Red(), kMask.Green(), kMask.Blue());
    return image;
}

// The arrow every cursor starts from, its tip at the hot spot (10, 7).
void Arrow(wxDC& dc)
{
    const wxPoint tip[] = {{10, 7}, {10, 23}, {14, 19}, {17, 26}, {19, 25}, {16, 18}, {21, 18}};
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(7, tip);
}

} // namespace

wxCursor LadderCursor_Load(const wxString& name)
{
    std::function<void(wxDC&)> extra;
    if (name == "CURSOR_Drag") {
        extra = [](wxDC& dc) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(18, 20, 12, 9);
        };
    } else if (name == "CURSOR_DragNot") {
        extra = [](wxDC& dc) {
            dc.SetPen(wxPen(*wxRED, 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawCircle(24, 24, 6);
            dc.DrawLine(20, 20, 28, 28);
        };
    } else if (name == "CURSOR_Line" || name == "CURSOR_LineDel") {
        const bool remove = name == "CURSOR_LineDel";
        extra = [remove](wxDC& dc) {
            dc.SetPen(wxPen(remove ? *wxRED : *wxBLACK, 2));
            dc.DrawLine(18, 26, 31, 26);
            dc.DrawLine(24, 19, 24, 31);
            if (remove) {
                dc.DrawLine(19, 20, 30, 31);
            }
        };
    } else {
        return wxCursor(wxCURSOR_ARROW);
    }
    // The arrow goes first, so the extra sign lies on top where the two overlap.
    wxImage image = Draw(32, 32, [&](wxDC& dc) {
        Arrow(dc);
        extra(dc);
    });
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 10);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 7);
    return wxCursor(image);
}

wxBitmap LadderIcon_Edit(const wxString& name, const wxWindow* window)
{
    std::function<void(wxDC&)> paint;
    if (name == "cut") {
        paint = [](wxDC& dc) {
            dc.SetPen(wxPen(*wxBLACK, 1));
            dc.DrawLine(4, 1, 10, 10);
            dc.DrawLine(11, 1, 5, 10);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawCircle(4, 12, 2);
            dc.DrawCircle(11, 12, 2);
        };
    } else if (name == "copy") {
        paint = [](wxDC& dc) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(1, 1, 9, 10);
            dc.DrawRectangle(6, 4, 9, 10);
        };
    } else if (name == "paste") {
        paint = [](wxDC& dc) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(wxBrush(wxColour(181, 140, 90)));
            dc.DrawRectangle(1, 2, 11, 12);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(6, 6, 9, 9);
            dc.DrawRectangle(4, 0, 5, 3);
        };
    } else {
        return wxBitmap();
    }
    wxImage image = Draw(16, 15, paint);
    const int side = window ? window->FromDIP(16) : 16;
    // At 150 % scaling side is 24, so 16 x 15 pixels are stretched to 24 x 24. Nearest-pixel
    // scaling keeps the mask colour exact; a smoothing filter would blend it into the edges, and
    // those mixed pixels would no longer match the mask.
    image.Rescale(side, side, wxIMAGE_QUALITY_NEAREST);
    return wxBitmap(image);
}
