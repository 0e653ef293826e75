/*
 * Turns the built-in XPM picture into an icon of the asked size, or hands out its raw data.
 */
#include "sdlog/gui/images/SdViewerIcon.h"

#include "sdlog/gui/images/SdViewerIcon.xpm"
#include "support/gui/images/ImageBitmaps.h"

wxIcon SdViewerIcon(int dip, const wxWindow* win)
{
    wxIcon icon;
    icon.CopyFromBitmap(ImageXpm_ToBitmap(SdViewerIcon_xpm, dip, win));
    return icon;
}

const char* const* SdViewerIcon_Xpm()
{
    return SdViewerIcon_xpm;
}
