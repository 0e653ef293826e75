// The viewer's own picture: an SD card carrying a small table.
#pragma once

#include <wx/icon.h>

class wxWindow;

// The picture as an icon of `dip` x `dip` device-independent pixels for `win`.
wxIcon SdViewerIcon(int dip, const wxWindow* win);
// The XPM data (also installed as the program's desktop icon).
const char* const* SdViewerIcon_Xpm();
