// The worker of the spreadsheet export: it writes the workbook, hands the stage
// texts and then the end notice (command 6279) to its owner as queued events.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

enum : int {
    SdExcel_IdExportEnd = 6279,  // wxEVT_MENU: number = result, string = its message
    SdExcel_IdStage = 6279       // wxEVT_THREAD: string = the stage text
};

class ExcelThread : public wxThread
{
public:
    ExcelThread(wxEvtHandler* owner, const wxString& path);
    ~ExcelThread() override;

protected:
    ExitCode Entry() override;

private:
    wxEvtHandler* owner;
    wxString path;
};

// Creates and starts a worker that writes `path` and reports to `owner`. When it
// cannot be created, "Can't create ExcelThread!" is logged, `started` (when given)
// is false and the object that was not started is returned (the caller deletes
// it). Once started the thread deletes itself: the result must not be used.
ExcelThread* Creat_ExcelThread(wxEvtHandler* owner, const wxString& path, bool* started = nullptr);

// Queues the end notice on `owner` (nothing when it is null).
void SdExcel_NotifyEnd(wxEvtHandler* owner, int result = 0, const wxString& text = wxString());

// Tests: makes the next worker creation fail.
void ExcelThread_FailNextCreate();
