// A splitter that remembers the two panes it was last split into, keeps that
// memory right when a pane is replaced, and splits again at once when the user
// unsplits it. The shell's work tabs (ladder and instruction list) use one each.
#pragma once

#include <wx/splitter.h>

class MySplitterWindow : public wxSplitterWindow
{
public:
    explicit MySplitterWindow(wxWindow* parent);
    ~MySplitterWindow() override;

    // Remembers both windows, then splits with `top` above `bottom`.
    bool SplitHorizontally(wxWindow* top, wxWindow* bottom, int sashPosition = 0) override;
    // Keeps the remembered pane in step, then replaces the window in the splitter.
    // The library's ReplaceWindow is not virtual: call this one on a MySplitterWindow.
    bool ReplaceWindow(wxWindow* oldWindow, wxWindow* newWindow);

    wxWindow* FirstPane() const { return m_firstPane; }
    wxWindow* SecondPane() const { return m_secondPane; }

private:
    void OnSplitterUnsplit(wxSplitterEvent& event);

    wxWindow* m_firstPane = nullptr;
    wxWindow* m_secondPane = nullptr;

    wxDECLARE_EVENT_TABLE();
};
