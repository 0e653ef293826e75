// The link indicator of the main status bar: two computers exchanging data
// while the link is on line, crossed out while it is off line. A click while
// off asks for the communication settings; a right-click offers the link menu.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/timer.h>

#include "app/gui/windows/ShellWindows.h"
#include "app/shell/StatusLedFrames.h"

class CStatusLedButton : public wxBitmapButton, public IStatusLed
{
public:
    CStatusLedButton(wxWindow* parent, wxWindowID id);
    ~CStatusLedButton() override;

    void SetBlink(bool on) override;
    // The owner passes on the button's click; while off the settings command
    // is queued to `window`.
    void OnClicked(wxWindow* window) override;
    wxWindow* Window() override { return this; }
    bool IsBlinking() const override { return m_on; }

    void OnContextMenu(wxContextMenuEvent& event);
    void OnTimer(wxTimerEvent& event);

    // The frame on show and the pictures of the frames.
    int ShownFrame() const { return m_shown; }
    const wxBitmap& FrameBitmap(int frame) const { return m_frames[frame]; }
    wxTimer& BlinkTimer() { return m_timer; }

private:
    void ShowFrame(int frame);

    bool m_on = false;
    wxBitmap m_frames[kStatusLedFrameCount];
    wxTimer m_timer;
    int m_shown = kStatusLedOffFrame;

    wxDECLARE_EVENT_TABLE();
};
