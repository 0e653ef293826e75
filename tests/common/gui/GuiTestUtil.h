// Helpers for GUI tests: letting pending events run, saving screenshots.
#pragma once

#include <string>

class wxWindow;
class wxBitmap;

namespace guitest {

// Runs the event loop until no events are pending, or for at least `ms` milliseconds.
void Yield(int ms = 0);

// Folder where GUI tests leave screenshots for review (created on demand).
std::string ScreenshotDir();

// Renders a shown window's client area into a bitmap.
wxBitmap Capture(wxWindow* win);

// Saves a bitmap as PNG in the screenshot folder; returns the full path or "" on failure.
std::string SaveScreenshot(const wxBitmap& bmp, const std::string& name);

} // namespace guitest
