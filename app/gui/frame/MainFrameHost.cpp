/*
 * Implements the program's host interface on wxWidgets windows owned by the main window. Messages
 * are turned into the host's own answer codes. The progress dialog and busy notice are held in
 * pointers, so each lives from one call to a later one. A cancel is remembered between Progress
 * calls.
 */
#include "app/gui/frame/MainFrameHost.h"

#include <cstdio>

#include <wx/busyinfo.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "app/gui/frame/MainFrame.h"
#include "support/gui/OwnLabelButton.h"

CMainFrameHost::CMainFrameHost() = default;

// Defined here because the unique_ptr members can only destroy wxProgressDialog and wxBusyInfo
// where these types are complete.
CMainFrameHost::~CMainFrameHost() = default;

void CMainFrameHost::OutputLine(const wxString& line)
{
    if (CMainFrame* frame = GetMainFrame()) {
        frame->OutBarAppend(line);
        return;
    }
    // No window left (at exit): the line is not lost.
    std::fprintf(stderr, "%s\n", static_cast<const char*>(line.utf8_str()));
}

int CMainFrameHost::Message(const wxString& text, const wxString& caption, int style)
{
    const wxString title = caption.empty() ? wxString("KavelStudio") : caption;
    const int answer = OwnLabelMessageBox(text, title, style, GetMainWindow());
    switch (answer) {
    case wxYES:
        return Yes;
    case wxNO:
        return No;
    case wxCANCEL:
        return Cancel;
    default:
        return Ok;
    }
}

bool CMainFrameHost::Progress(int percent, const wxString& text, const wxString& title)
{
    // Closing reports whether the run was cancelled and clears the flag for the next one.
    if (percent >= 100) {
        m_progress.reset();
        const bool ok = !m_cancelled;
        m_cancelled = false;
        return ok;
    }
    // A first call with, say, 40 finds no dialog, opens one and goes on to Update; 0 or less
    // replaces a dialog still open.
    if (percent <= 0 || !m_progress) {
        m_progress = std::make_unique<wxProgressDialog>(title.empty() ? wxString("KavelStudio") : title, text, 100,
                                                        GetMainWindow(),
                                                        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
        m_cancelled = false;
        if (percent <= 0)
            return true;
    }
    // After a cancel the dialog is no longer updated, so the answer stays false.
    if (m_cancelled)
        return false;
    if (!m_progress->Update(percent, text))
        m_cancelled = true;
    return !m_cancelled;
}

void CMainFrameHost::Busy(bool on, const wxString& text)
{
    // Closes the old notice before the new one is made; assignment alone would build the new one
    // first.
    m_busy.reset();
    if (on)
        m_busy = std::make_unique<wxBusyInfo>(text, GetMainWindow());
}
