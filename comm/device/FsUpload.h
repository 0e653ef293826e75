// The SD upload thread, the queue body it runs, and the upload folder settings
// the folder dialog edits.
#pragma once

#include <wx/string.h>

class wxEvtHandler;

// What the upload thread runs: fetches the queued files while the busy flag
// stays set, reports progress to `owner` and clears the busy flag at its end.
// By default the body fetches the files (fs_RunUploadQueue).
class IFsUploadQueueBody
{
public:
    virtual ~IFsUploadQueueBody() = default;
    virtual bool Run(wxEvtHandler* owner) = 0;
};
// Installed with InstallFsUploadQueueBody (comm/InstallPoints.h).
bool fs_UploadQueue_Run(wxEvtHandler* owner);

// Starts the upload thread for `owner`; false, with the busy flag cleared and an
// error line, when the thread cannot be made or an upload already runs.
bool Creat_FsUploadThread(wxEvtHandler* owner);
// True while the upload thread runs.
bool FsUploadRunning();
// Waits until the upload thread (if any) has ended.
void FsUploadJoin();

// The upload folder: directory (ending in a separator), subdirectory name, and
// the target path (the two joined). The application installs its settings.
struct FsUploadFolder {
    wxString dir;
    wxString name;
    wxString path;
};
class IFsUploadFolderSettings
{
public:
    virtual ~IFsUploadFolderSettings() = default;
    virtual FsUploadFolder Get() = 0;
    virtual void Set(const FsUploadFolder& folder) = 0;
};
// The installed settings (InstallFsUploadFolderSettings, comm/InstallPoints.h; a
// stand-in in memory until the application installs its own).
IFsUploadFolderSettings& FsUploadFolderSettings();

// The folder files of a controller go to: the target path when the subdirectory
// is set, else the directory with the controller's host name made one safe
// folder name (fs_SafeFolderName).
wxString fs_UploadFolderFor(const FsUploadFolder& folder, const wxString& hostName);
