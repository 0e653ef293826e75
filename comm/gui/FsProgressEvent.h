// The progress reports of the SD upload (command 6264 queued on the window that
// takes them). A report carries the file's key and its percent, never the entry
// itself: the list may be read again before the report is handled.
#pragma once

#include "comm/device/FsFetch.h"

#include <cstdint>
#include <wx/event.h>

class Cfsname;

enum : int {
    FsProgress_Id = 6264
};

struct FsProgressReport {
    int kind = 0;
    bool hasEntry = false;
    uint32_t key = 0;
    int percent = 0;
};

// The report as a menu command event (entry may be null).
wxCommandEvent fs_MakeProgressEvent(int kind, const Cfsname* entry);
wxCommandEvent fs_MakeProgressEvent(int kind, uint32_t key, int percent);
// Queues a report on `owner` while it takes reports, else on the last window
// that takes them, else nowhere.
void fs_PostProgress(wxEvtHandler* owner, int kind, const Cfsname* entry);
FsProgressReport fs_ReadProgressEvent(const wxCommandEvent& event);

// A window that shows progress adds itself when built and removes itself before
// it goes; after the removal no report is queued on it. The first addition
// installs the upload's progress sink.
void fs_AddProgressTarget(wxEvtHandler* window);
void fs_RemoveProgressTarget(wxEvtHandler* window);
