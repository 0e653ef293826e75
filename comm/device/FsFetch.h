// The upload of the device's data-log files into month folders on the PC:
// reuses a complete local copy, resumes a partial one whose two ends still match
// the device's file (after a backup copy), fetches the rest in blocks, and
// reports each file's progress by its key.
#pragma once

#include <cstdint>
#include <string>
#include <wx/string.h>

class wxEvtHandler;

// Progress codes of a report (the integer of command 6264).
enum FsProgressKind : int {
    FsProgress_Begin = 0,    // a whole-file fetch starts
    FsProgress_Done = 1,     // a file is finished or needs nothing
    FsProgress_Compare = 2,  // a local copy of another length is compared
    FsProgress_Percent = 3,  // a resume starts or the percent changed
    FsProgress_Failed = 4    // a fetch failed or was stopped
};

// Where a report goes: `owner` while it still takes reports, else the last
// window that takes them, else nowhere. The GUI installs the sink; without one
// reports are dropped.
class IFsProgressSink
{
public:
    virtual ~IFsProgressSink() = default;
    virtual void Report(wxEvtHandler* owner, int kind, uint32_t key, int percent) = 0;
};
// Installed with InstallFsProgressSink (comm/InstallPoints.h).

// What the upload needs of one file, copied from its list entry when the file
// is begun (the list may be read again while the file is fetched).
struct FsFileJob {
    uint32_t key = 0;
    uint32_t size = 0;
    std::string path;  // device path of a file listed by path
    bool hasPath = false;
    int percent = 0;
    wxString FileName() const;  // yymmdd
    wxString DirName() const;   // 20yymm
};

void fs_PostProgress(int kind, const FsFileJob& job, wxEvtHandler* owner);

// The model and configuration facts the default folder name needs; the
// configuration installs them (none: no Ethernet).
class IFsHostNameSource
{
public:
    virtual ~IFsHostNameSource() = default;
    // The model enables communication and has an Ethernet port.
    virtual bool HasEthernet() = 0;
    // The host name of the configuration's Ethernet settings.
    virtual wxString EthernetHostName() = 0;
};
// Installed with InstallFsHostNameSource (comm/InstallPoints.h).

// The configuration's Ethernet host name when the model has Ethernet and the
// name is not empty, else "Demo"; one safe folder name either way.
wxString fs_DefaultHostName();
// The folder the page shows: base + (sub-folder or fs_DefaultHostName()) + "/".
wxString fs_GetUploadPath();
// The folder files go to: as fs_GetUploadPath(), but without a sub-folder the
// online controller's name comes before the configuration's.
wxString fs_UploadBase();

// The job's month folder (base/20yymm), made when missing; false when it does
// not exist afterwards.
bool fs_MakeLocalDir(const FsFileJob& job, wxString& folder);
// Local copy beside the device's file: 0 as long (percent 100), 1 absent, 2
// another length (percent 0).
int fs_CompareLocal(FsFileJob& job, const wxString& folder);
// A partial copy of at least 400 bytes whose first and last 150 bytes equal the
// device's: backed up as yymmdd.bak, percent set, 0 (resume). Else percent 0, 1.
int fs_CheckPartial(FsFileJob& job, const wxString& folder);
// The whole file into a temporary file that takes the target's name when
// complete (or when it failed and no copy existed, so that it can be resumed).
bool fs_FetchFile(FsFileJob& job, const wxString& folder, wxEvtHandler* owner);
// The rest of the file appended to the local copy.
bool fs_FetchRest(FsFileJob& job, const wxString& folder, wxEvtHandler* owner);
// Sleeps ms milliseconds, 1 ms at a time; false as soon as the busy flag is clear.
bool fs_WaitWhileBusy(int ms);
// Compared from the last byte to the first.
bool fs_BlockEqual(const uint8_t* a, const uint8_t* b, size_t length);

// The upload body: every queued file while the busy flag stays set, then the
// flag is cleared. Always true.
bool fs_RunUploadQueue(wxEvtHandler* owner);
