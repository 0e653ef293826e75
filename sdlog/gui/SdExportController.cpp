/*
 * Takes an export from the user's command to its end notice, one at a time. OnFileExport tests
 * whether a start is allowed, AskTarget settles the path, and Start opens the progress dialog and
 * starts the worker thread. Stage events and timer ticks pulse the dialog until OnExportEnd closes
 * it and clears the running flag. The dialog pointer and that flag are global, so a start that
 * fails must reset both as well.
 */
#include "sdlog/gui/SdExportController.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/window.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/ExcelThread.h"
#include "sdlog/gui/SdFileChooser.h"
#include "support/host/Host.h"

wxProgressDialog* g_ProgressDlg = nullptr;

// The owner must outlive the controller, whose destructor unbinds from it. A null dialogParent
// falls back to the owner.
SdExportController::SdExportController(wxWindow* owner, wxWindow* dialogParent)
    : m_owner(owner), m_dialogParent(dialogParent ? dialogParent : owner), m_timer(this)
{
    m_owner->Bind(wxEVT_MENU, &SdExportController::OnFileExport, this, SdExcel_IdExport);
    m_owner->Bind(wxEVT_MENU, &SdExportController::OnExportEnd, this, SdExcel_IdExportEnd);
    m_owner->Bind(wxEVT_THREAD, &SdExportController::OnStage, this, SdExcel_IdStage);
    Bind(wxEVT_TIMER, &SdExportController::OnTimer, this, m_timer.GetId());
}

SdExportController::~SdExportController()
{
    m_timer.Stop();
    m_owner->Unbind(wxEVT_MENU, &SdExportController::OnFileExport, this, SdExcel_IdExport);
    m_owner->Unbind(wxEVT_MENU, &SdExportController::OnExportEnd, this, SdExcel_IdExportEnd);
    m_owner->Unbind(wxEVT_THREAD, &SdExportController::OnStage, this, SdExcel_IdStage);
}

void SdExportController::OnFileExport(wxCommandEvent&)
{
    if (SdExcel_IsRunning()) {
        Host().Message(_("An export is already running; wait until it has finished."), _("Export"),
                       IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // Unlike a second export, which gets a message, a missing file or a refused start ends
    // silently.
    if (!g_SdState.g_SdFileOk || (m_startAllowed && !m_startAllowed()))
        return;
    if (g_ExportDir.empty())
        g_ExportDir = g_SdState.g_SdFileDir;
    g_ExportName = SdExcel_WorkbookName(g_SdState.g_SdFileName);
    const wxString path = AskTarget();
    if (path.empty())
        return;
    // Stored before the callback runs, because the converter page reads g_ExportDir there to fill
    // its out-path field.
    g_ExportDir = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
    if (m_targetChosen)
        m_targetChosen();
    Start(path);
}

wxString SdExportController::AskTarget()
{
    // Works on copies, so a cancel leaves the global folder and name as they were.
    wxString dir = g_ExportDir, name = g_ExportName;
    for (;;) {
        const wxString chosen =
            SdFileChooser().SaveAs(nullptr, _("Save as"), dir, name, "xls", "Excel files(*.xls)|*.xls");
        if (chosen.empty())
            return wxString();
        // The name as the workbook gets it, before it is refused or replaces a file.
        const wxString path = SdExcel_TargetPath(chosen);
        // Refused like a cancel: nothing moves.
        if (RefusedAsTarget(path))
            return wxString();
        if (!wxFileExists(path) ||
            Host().Message(wxString::Format(_("\"%s\" already exists.\nDo you want to replace it?"), path),
                           _("Save as"), IHost::StyleYesNo | IHost::IconWarning) == IHost::Yes)
            return path;
        // Not replaced: the question again, at that name.
        const wxFileName asked(path);
        // If the user answers No for D:\out\a.xls, the next question opens in D:\out with a.xls
        // filled in.
        dir = asked.GetPath(wxPATH_GET_VOLUME);
        name = asked.GetFullName();
    }
}

void SdExportController::Start(const wxString& path)
{
    // Tested again, since the dialogs before this run their own event loops and the state may have
    // changed meanwhile.
    if (SdExcel_IsRunning() || RefusedAsTarget(path))
        return;
    // Kept for the error message in OnExportEnd, which may come long after this call.
    m_path = path;
    SdCfg_Apply();
    g_ProgressDlg = new wxProgressDialog(_("excel Export dialog"), _("Convert data ... Wait the Program finish."),
                                         100, m_dialogParent, wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    // Set before the thread is made, so there is no moment with a working thread and a clear flag.
    SdExcel_SetRunning(true);
    bool started = false;
    ExcelThread* thread = Creat_ExcelThread(m_owner, path, &started);
    if (!started) {
        // No end notice will come: close what the end handler closes.
        delete thread;
        CloseProgress();
        SdExcel_SetRunning(false);
        return;
    }
    m_timer.Stop();
    m_timer.Start(SdExcel_PulseMs, wxTIMER_CONTINUOUS);
}

bool SdExportController::RefusedAsTarget(const wxString& path)
{
    // The workbook would replace the log it is read from.
    if (!SdFile_IsOpenedFile(path))
        return false;
    Host().Message(wxString::Format(_("\"%s\" is the data-log file being exported: the workbook would replace it.\n"
                                      "Choose another file name."),
                                    path),
                   _("Export"), IHost::StyleOk | IHost::IconWarning);
    return true;
}

void SdExportController::CloseProgress()
{
    m_timer.Stop();
    if (g_ProgressDlg) {
        // The global is cleared before the delete, so an event handled while the dialog is being
        // destroyed finds null.
        wxProgressDialog* dlg = g_ProgressDlg;
        g_ProgressDlg = nullptr;
        delete dlg;
    }
}

void SdExportController::OnExportEnd(wxCommandEvent& event)
{
    CloseProgress();
    SdExcel_SetRunning(false);
    // 0 means success and shows nothing; otherwise the event's string gives the reason.
    if (event.GetInt() != 0)
        Host().Message(wxString::Format(_("The workbook \"%s\" was not written:\n%s"), m_path, event.GetString()),
                       _("Export"), IHost::StyleOk | IHost::IconError);
}

void SdExportController::OnStage(wxThreadEvent& event)
{
    // A stage event still queued when the dialog closes finds null here and is dropped.
    if (g_ProgressDlg)
        g_ProgressDlg->Pulse(event.GetString());
}

void SdExportController::OnTimer(wxTimerEvent&)
{
    // Keeps the gauge moving between stage events; without a text, Pulse leaves the last stage
    // message in place.
    if (g_ProgressDlg)
        g_ProgressDlg->Pulse();
}
