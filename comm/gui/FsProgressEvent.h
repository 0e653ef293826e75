// The progress reports of the SD upload (command 6264 queued on the page that
// started it). A report carries the file's key and its percent, never the entry
// itself: the list may be read again before the report is handled.
#pragma once

#include <cstdint>
#include <wx/event.h>

class Cfsname;

enum : int {
    FsProgress_Id = 6264
};

// The number of a report.
enum FsProgressKind : int {
    FsProgress_Begin = 0,    // a fetch starts
    FsProgress_Done = 1,     // a file is finished or needs nothing
    FsProgress_Compare = 2,  // a local copy of another length is compared
    FsProgress_Percent = 3   // the percent of the file being fetched changed
};

struct FsProgressReport {
    int kind = 0;
    bool hasEntry = false;
    uint32_t key = 0;
    int percent = 0;
};

// The report as a menu command event (entry may be null).
wxCommandEvent fs_MakeProgressEvent(int kind, const Cfsname* entry);
// Queues a report on `owner` (nothing when it is null).
void fs_PostProgress(wxEvtHandler* owner, int kind, const Cfsname* entry);
FsProgressReport fs_ReadProgressEvent(const wxCommandEvent& event);
