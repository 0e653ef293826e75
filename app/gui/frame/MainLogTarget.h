// The log target of the main frame's lifetime: library log texts of every level
// but trace become lines of the output pane. Texts logged on worker threads
// reach it on the GUI thread (the library defers them).
#pragma once

#include <wx/log.h>

class CMainFrame;

class MainLogTarget : public wxLog
{
public:
    // Becomes the active target; the one active before is kept.
    explicit MainLogTarget(CMainFrame* frame);
    // Makes the previous target the active one again.
    ~MainLogTarget() override;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;

private:
    CMainFrame* m_frame;
    wxLog* m_previous;
};
