// The splash window: the program's logo, centred on the screen, closing only
// 1200 ms after it is on screen (clicks and keys do not close it). When it
// goes it enables, raises and shows its parent, the main frame.
#pragma once

#include <chrono>

#include <wx/splash.h>

class CSplashLogo : public wxSplashScreen
{
public:
    static constexpr int kTimeoutMs = 1200;
    static constexpr int kWindowId = 9999;

    CSplashLogo(const wxBitmap& bitmap, long splashStyle, int milliseconds, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
    ~CSplashLogo() override;

    int FilterEvent(wxEvent& event) override;

    // When its time began to count.
    const std::chrono::steady_clock::time_point shownAt = std::chrono::steady_clock::now();
};

// The program's own logo picture, drawn at its logical size.
wxBitmap SplashLogo_Picture();
// The factor the logo is scaled by on a display of `display`: half of the
// larger scale that still fits.
double SplashLogo_Factor(const wxSize& display, const wxSize& logo);
