// The user host of the program: output lines go to the main frame's output
// pane, message boxes and questions open over the main frame, progress shows a
// dialog with a Cancel button, and the busy notice a small window.
#pragma once

#include <memory>

#include "support/host/Host.h"

class wxBusyInfo;
class wxProgressDialog;

class CMainFrameHost : public IHost
{
public:
    CMainFrameHost();
    ~CMainFrameHost() override;

    void OutputLine(const wxString& line) override;
    int Message(const wxString& text, const wxString& caption, int style) override;
    // 0 opens the dialog (its text the message, its title the given one or
    // the program's name), 100 closes it; false once the user pressed Cancel,
    // until the dialog closes.
    bool Progress(int percent, const wxString& text, const wxString& title) override;
    void Busy(bool on, const wxString& text) override;

    wxProgressDialog* ProgressDialog() const { return m_progress.get(); }
    wxBusyInfo* BusyNotice() const { return m_busy.get(); }

private:
    std::unique_ptr<wxProgressDialog> m_progress;
    bool m_cancelled = false;
    std::unique_ptr<wxBusyInfo> m_busy;
};
