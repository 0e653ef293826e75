// Whole-file reads and writes. Writes go to a temp file beside the target and are
// renamed over it, so a target is replaced whole or left as it was.
#pragma once

#include <string>
#include <wx/string.h>

// Reads a whole file. False when it cannot be opened or read.
bool SafeFile_Read(const wxString& path, std::string& data);

// Writes a whole file atomically with the given permission bits (before the umask
// for 0644; exactly 0600 for files that hold secrets). False on any failure; the old
// file is then untouched and no temp file is left. `error` (when given) gets the reason.
bool SafeFile_Write(const wxString& path, const void* data, size_t size, int mode = 0644,
                    wxString* error = nullptr);
inline bool SafeFile_Write(const wxString& path, const std::string& data, int mode = 0644,
                           wxString* error = nullptr)
{
    return SafeFile_Write(path, data.data(), data.size(), mode, error);
}

// True when `name` can be used as one path component below a folder the program
// chose: not empty, not "." or "..", no '/' or '\\', no NUL, not absolute.
bool SafeName_IsComponent(const wxString& name);

// Folder of the program's per-user data: $KAVEL_HOME when set, else the XDG data folder
// of the program. Created on demand (with the umask). No trailing separator.
wxString AppPaths_DataDir();

// The program's data folder (share/kavelstudio): beside the executable in the build tree
// (bin/../share/kavelstudio) or in an install (bin/../share/kavelstudio). $KAVEL_SHARE overrides.
wxString AppPaths_ShareDir();
