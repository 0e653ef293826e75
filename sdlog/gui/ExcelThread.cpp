/*
 * Runs the spreadsheet export on its own thread and reports back through queued events, so the
 * owner handles them in its event loop and not on the worker. Stage texts are queued while
 * SdExcel_Export runs, the end notice once it has returned. The owner is held as a bare pointer
 * and must outlive the run.
 */
#include "sdlog/gui/ExcelThread.h"

#include <atomic>
#include <wx/intl.h>
#include <wx/log.h>

#include "sdlog/export/SdExcel.h"

namespace {
std::atomic<bool> g_failNextCreate{false};
} // namespace

// Detached, so wxWidgets deletes the object when the thread ends; it must therefore be created
// with new.
ExcelThread::ExcelThread(wxEvtHandler* owner_, const wxString& path_)
    : wxThread(wxTHREAD_DETACHED), owner(owner_), path(path_)
{
}

ExcelThread::~ExcelThread() = default;

wxThread::ExitCode ExcelThread::Entry()
{
    wxEvtHandler* target = owner;
    auto stage = [target](const wxString& text) {
        if (!target)
            return;
        // Shares its id number with the end notice; the event type, wxEVT_THREAD against
        // wxEVT_MENU, tells them apart.
        wxThreadEvent* e = new wxThreadEvent(wxEVT_THREAD, SdExcel_IdStage);
        e->SetString(text);
        wxQueueEvent(target, e);
    };
    wxString text;
    const int result = SdExcel_Export(path, stage, &text);
    SdExcel_NotifyEnd(owner, result, text);
    return 0;
}

void SdExcel_NotifyEnd(wxEvtHandler* owner, int result, const wxString& text)
{
    if (!owner)
        return;
    wxCommandEvent* e = new wxCommandEvent(wxEVT_MENU, SdExcel_IdExportEnd);
    e->SetInt(result);
    // Clone makes a copy of its own, so the two threads share no string data.
    e->SetString(text.Clone());
    wxQueueEvent(owner, e);
}

ExcelThread* Creat_ExcelThread(wxEvtHandler* owner, const wxString& path, bool* started)
{
    ExcelThread* thread = new ExcelThread(owner, path);
    // exchange clears the flag as it reads it, so one request fails one creation only.
    const wxThreadError err = g_failNextCreate.exchange(false) ? wxTHREAD_NO_RESOURCE : thread->Create();
    if (err != wxTHREAD_NO_ERROR) {
        wxLogError(_("Can't create ExcelThread!"));
        if (started)
            *started = false;
        return thread;
    }
    // Best effort: a desktop program gets no higher priority on Linux.
    thread->SetPriority(wxPRIORITY_MAX);
    if (started)
        *started = true;
    thread->Run();
    return thread;
}

void ExcelThread_FailNextCreate()
{
    g_failNextCreate.store(true);
}
