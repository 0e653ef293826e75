// The pictures of tool bars under a dark theme. The pictures are drawn for a
// light bar; on a dark one every pixel that does not stand out from the bar
// (3 : 1) takes the mirror of its lightness, hue and saturation kept (dark
// blue turns light blue, black white), and is lightened further where that is
// not enough. On a light bar a picture stays as it is.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

class wxWindow;

// True for a bar whose background is darker than mid grey: its pictures change.
bool ToolBarIsDark(const wxColour& barBackground);

// `picture` as it shows on a bar of that background colour.
wxBitmap ToolBarPicture(const wxBitmap& picture, const wxColour& barBackground);

// `picture` as it shows on `bar`, a tool bar or the window it stands on.
wxBitmap ToolBarPicture(const wxBitmap& picture, const wxWindow& bar);
