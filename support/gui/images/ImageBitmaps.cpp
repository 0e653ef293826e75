#include "support/gui/images/ImageBitmaps.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/window.h>

#include "support/resources/ImageSets.h"

namespace {

// Scale factor of the display the pictures are made for. GTK keeps window
// coordinates in device-independent pixels and draws bitmaps that carry a
// scale factor at their logical size, so a picture made for a display of
// scale 2 has twice the pixels but the same size on screen.
double ScaleFor(const wxWindow* win)
{
    if (!win && wxTheApp)
        win = wxTheApp->GetTopWindow();
    if (win)
        return win->GetContentScaleFactor();
    if (wxDisplay::GetCount() > 0)
        return wxDisplay(0u).GetScaleFactor();
    return 1.0;
}

} // namespace

wxBitmap ImageXpm_ToBitmap(const char* const* xpm, int dip, const wxWindow* win)
{
    if (!xpm || dip <= 0)
        return wxNullBitmap;
    wxImage img(xpm);
    if (!img.IsOk())
        return wxNullBitmap;
    double scale = ScaleFor(win);
    if (scale < 1.0)
        scale = 1.0;
    const int pixels = ImageDip_ToPixels(dip, wxRound(96 * scale));
    img.Rescale(pixels, pixels, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(img, wxBITMAP_SCREEN_DEPTH, scale);
}

wxBitmap myXpm_GetBitmap16(int n)
{
    return ImageXpm_ToBitmap(myXpm_Main(n), 16);
}

wxIcon myXpm_GetIcon16(int n)
{
    const wxBitmap bmp = myXpm_GetBitmap16(n);
    wxIcon icon;
    if (bmp.IsOk())
        icon.CopyFromBitmap(bmp);
    return icon;
}
