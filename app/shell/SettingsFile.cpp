/*
 * Keeps one settings file in memory as a file config and writes it back only when Save is called.
 * Save formats the config into bytes and hands them to SafeFile_Write; a failure at either step
 * goes to Report, which tells the installed reporter or, without one, standard error.
 */
#include "app/shell/SettingsFile.h"

#include <cstdio>
#include <set>
#include <string>

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "support/file/IniFile.h"
#include "support/file/SafeFile.h"

namespace {

void ToStandardError(const wxString& text)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

SettingsFileReporter g_reporter = nullptr;
std::set<wxString> g_reported;

void Report(const wxString& path, const wxString& why)
{
    // The insert fails for a path already in the set, which silences later failures of that file,
    // even for another reason, until SettingsFile_ResetReports.
    if (!g_reported.insert(path).second)
        return;
    const wxString text = wxString::Format("The settings file %s cannot be written: %s", path, why);
    (g_reporter ? g_reporter : ToStandardError)(text);
}

} // namespace

CSettingsFile::CSettingsFile(const wxString& path) : m_path(path)
{
    m_config = IniFile_Open(path, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS);
    m_config->SetRecordDefaults(false);
}

CSettingsFile::~CSettingsFile()
{
    // Nothing is written here: Save wrote what was asked, and a file that was
    // only read stays as it is.
    if (m_config)
        m_config->DisableAutoSave();
}

bool CSettingsFile::Save()
{
    wxMemoryOutputStream out;
    if (!m_config->Save(out)) {
        Report(m_path, "the settings could not be formatted");
        return false;
    }
    const size_t size = out.GetSize();
    std::string bytes(size, '\0');
    if (size)
        out.CopyTo(bytes.data(), size);
    wxString why;
    if (!SafeFile_Write(m_path, bytes, 0644, &why)) {
        Report(m_path, why);
        return false;
    }
    return true;
}

// Returns the previous reporter so that the caller can put it back; null selects standard error
// again.
SettingsFileReporter InstallSettingsFileReporter(SettingsFileReporter reporter)
{
    const SettingsFileReporter old = g_reporter;
    g_reporter = reporter;
    return old;
}

void SettingsFile_ResetReports()
{
    g_reported.clear();
}
