// One INI settings file, read when opened and written whole on Save: a fresh
// file config over the one file, values without escape characters (a
// backslash is stored once), defaults not written back.
#pragma once

#include <memory>

#include <wx/string.h>

#include "app/InstallPoints.h"

class wxFileConfig;

class CSettingsFile
{
public:
    // Reads the file; a missing or unreadable one reads as empty.
    explicit CSettingsFile(const wxString& path);
    ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    wxFileConfig& Config() { return *m_config; }
    const wxString& Path() const { return m_path; }
    // Writes the file whole (a temp file renamed over it). A file that cannot
    // be written keeps what it held, and the failure is reported once per file.
    bool Save();

private:
    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

// Write failures are told through InstallSettingsFileReporter (app/InstallPoints.h):
// the main window's output pane while it exists, standard error otherwise.
// Forgets which files were reported (tests).
void SettingsFile_ResetReports();
