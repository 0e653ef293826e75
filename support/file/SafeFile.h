// Whole-file reads and writes. Writes go to a temp file beside the target and are
// renamed over it, so a target is replaced whole or left as it was.
#pragma once

#include <string>
#include <wx/string.h>

// Reads a whole file. False when it cannot be opened or read.
bool SafeFile_Read(const wxString& path, std::string& data);

// Writes a whole file atomically. A new file gets `mode` (through the umask; a mode
// without group and other bits, 0600 for files that hold secrets, exactly). A file
// that exists keeps its permission bits (narrowed to the owner for such a private
// mode), and a symbolic link stays a link: the file it points to is replaced. False
// on any failure; the old file is then untouched and no temp file is left. `error`
// (when given) gets the reason.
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
