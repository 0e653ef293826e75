// The update check: fetches the update list from the update server and
// downloads every file it names into the download folder, reporting through
// log lines and one progress dialog per file. Nothing downloaded is run.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "app/InstallPoints.h"

// The update list's path on the update server.
extern const char* const UpdateListPath; // "/static/upload/softdata/list.ini"

// run.dat [Update]: "Server" (the update server's address, e.g.
// "https://updates.example.org"; no built-in server) and "DownloadFolder"
// (default: download/ in the program's data folder; never created here).
struct UpdateSettings {
    wxString server;
    wxString downloadFolder;
};
UpdateSettings UpdateSettings_Load();

// What the update check tells: log lines and the download's progress dialog.
class IUpdateReport
{
public:
    virtual ~IUpdateReport() = default;
    virtual void Line(const wxString& text) = 0;
    // The dialog: made with range 100, given the announced length, moved to
    // the running total, closed when the download returns.
    virtual void ProgressOpen() = 0;
    virtual void ProgressRange(long long range) = 0;
    virtual void ProgressValue(long long value) = 0;
    virtual void ProgressClose() = 0;
};
// Default: information log lines, no dialog (see InstallUpdateReport in app/InstallPoints.h).
IUpdateReport& UpdateReport();

// The update command: the whole check, with the settings of run.dat.
void AppUpdata_Start();
// The check with the given settings; false when no server is set.
bool AppUpdata_Do(const UpdateSettings& settings);
// The pieces of `text` between any of `delimiters`, each trimmed; delimiters
// after the last other character add nothing, an empty text gives none.
void AppUpdata_SplitFields(wxArrayString& fields, const wxString& text, const wxString& delimiters);
// Whether a list line's second field names a file directly inside the download folder.
bool AppUpdata_IsPlainFileName(const wxString& name);
// Downloads `url` into `folder` + `name`: written to a temporary file beside it
// and renamed over it only when the whole announced length arrived. True when
// the file is in place.
bool url_file_download3(const wxString& url, const wxString& name, const wxString& folder);
