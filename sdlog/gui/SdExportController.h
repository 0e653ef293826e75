// The export of the opened log as a window runs it: command 6278 asks for the
// target (".xls" added to a name without extension, never the log itself, an
// existing file replaced only when the user says so), applies the stored format set, shows the
// pulsing progress dialog (which disables the owner) and starts the worker; the
// end notice 6279 closes the dialog and reports a failed write. The viewer frame and the converter page bind one each.
#pragma once

#include <functional>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxProgressDialog;
class wxWindow;

// The one progress dialog of the running export, null when none runs.
extern wxProgressDialog* g_ProgressDlg;

enum : int {
    SdExcel_IdExport = 6278,
    SdExcel_PulseMs = 100
};

class SdExportController : public wxEvtHandler
{
public:
    // Binds 6278, 6279 and the stage events of `owner`. The progress dialog's
    // parent is `dialogParent` (default: the owner); it disables that window's
    // top-level window.
    explicit SdExportController(wxWindow* owner, wxWindow* dialogParent = nullptr);
    ~SdExportController() override;
    SdExportController(const SdExportController&) = delete;
    SdExportController& operator=(const SdExportController&) = delete;

    void OnFileExport(wxCommandEvent& event);
    void OnExportEnd(wxCommandEvent& event);

    // Starts the export to a chosen `path` (steps after the save-as question).
    void Start(const wxString& path);

    // Called once the save-as question has set g_ExportDir (the converter page
    // shows the folder).
    void SetTargetChosen(std::function<void()> chosen) { m_targetChosen = std::move(chosen); }
    // An owner's own rule for starting (the converter page also needs a set).
    void SetStartAllowed(std::function<bool()> allowed) { m_startAllowed = std::move(allowed); }

    wxTimer& Timer() { return m_timer; }
    const wxString& Target() const { return m_path; }

private:
    void OnStage(wxThreadEvent& event);
    void OnTimer(wxTimerEvent& event);
    void CloseProgress();
    // The save-as question until it gives a workbook path that may be written
    // (".xls" added, not the log, an existing file only when the user replaces
    // it); "" when cancelled or refused.
    wxString AskTarget();
    // Tells the user and answers true when `path` is the opened log itself.
    bool RefusedAsTarget(const wxString& path);

    wxWindow* m_owner;
    wxWindow* m_dialogParent;
    wxTimer m_timer;
    wxString m_path;
    std::function<void()> m_targetChosen;
    std::function<bool()> m_startAllowed;
};
