// Path helpers of the package code. Both '/' and '\\' separate folders (paths taken
// from Windows-made files keep their backslashes); folders are made with '/'.
#pragma once

#include <optional>
#include <wx/string.h>

// Index of the last separator that counts, or wxString::npos. A separator in the first
// position does not count.
size_t Path_LastSeparator(const wxString& path);

// The part after the last separator; a path without one is returned whole.
wxString Path_FileName(const wxString& path);
// Everything up to and including the last separator; empty when there is none.
wxString Path_Folder(const wxString& path);
// Length of Path_Folder, or -1 when there is no separator.
int Path_FolderLength(const wxString& path);

// The text after the last '.' of the whole path, lowercased in place in `path` (letters
// A to Z only). None for an empty path, a path without '.', or one whose last '.' is its
// first character. The extension may be empty ("name.").
std::optional<wxString> Path_Extension(wxString& path);

// Creates `folder` and every missing parent (with the umask deciding the permissions).
// True when the whole chain exists afterwards as folders; an empty text names "/".
// A drive or network form ("C:\\prj") names no folder here: false, nothing made.
bool Path_MakeFolders(const wxString& folder);

// `path` with every '\\' turned into '/', for opening files.
wxString Path_Native(const wxString& path);
