/*
 * Installs itself as the active wxLog target while it lives, sends texts to the output pane and
 * hands trace texts to the target that was active before.
 */
#include "app/gui/frame/MainLogTarget.h"

#include "app/gui/frame/MainFrame.h"

MainLogTarget::MainLogTarget(CMainFrame* frame) : m_frame(frame), m_previous(wxLog::SetActiveTarget(this)) {}

MainLogTarget::~MainLogTarget()
{
    // If another target has been made active since, it stays in place.
    if (wxLog::GetActiveTarget() == this)
        wxLog::SetActiveTarget(m_previous);
}

void MainLogTarget::DoLogTextAtLevel(wxLogLevel level, const wxString& text)
{
    if (level == wxLOG_Trace) {
        if (m_previous)
            m_previous->LogTextAtLevel(level, text);
        return;
    }
    m_frame->OutBarAppend(text);
}
