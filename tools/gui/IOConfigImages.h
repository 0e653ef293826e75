// Pictures of the I/O configuration tool.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

enum class IOConfigPicture { New, Open, Save, Add, Insert, Edit, Delete };

// A toolbar picture, 16 x 15 pixels.
wxBitmap IOConfigImages_Bitmap(IOConfigPicture picture);
// The window icon, 32 x 32 pixels.
wxIcon IOConfigImages_Icon();
