// Pictures of the built-in sets as bitmaps and icons of a size in
// device-independent pixels.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

class wxWindow;

// Picture n of the main set, 16 x 16 device-independent pixels for the main
// window's display (the system display before it exists); the null bitmap
// (icon) when the set has no picture n.
wxBitmap myXpm_GetBitmap16(int n);
wxIcon myXpm_GetIcon16(int n);

// Any XPM picture scaled to `dip` x `dip` device-independent pixels for the
// display of `win` (null: the main window). Null bitmap for null or bad data.
wxBitmap ImageXpm_ToBitmap(const char* const* xpm, int dip, const wxWindow* win = nullptr);
