// A version resource as the program carries it: a translation table and
// string tables keyed by translation ("040904B0"), queried by path like
// "\\VarFileInfo\\Translation" or "\\StringFileInfo\\040904B0\\ProductVersion".
#pragma once

#include <string>
#include <utility>
#include <vector>
#include <wx/string.h>

struct VersionStringTable {
    wxString key;                                      // translation key, 8 hex digits
    std::vector<std::pair<wxString, wxString>> values; // name, value
};

struct VersionResource {
    bool hasTranslation = false;          // "\\VarFileInfo\\Translation" is present
    std::string translation;              // its raw bytes: language, code page (u16 LE each)
    std::vector<VersionStringTable> tables;
};

// The translation key of a 32-bit translation value (language in the low 16
// bits, code page in the high 16 bits): language 0x0804 with code page 0x04B0
// gives "080404B0".
wxString VersionResource_TranslationKey(unsigned long value);

// Value of "\\VarFileInfo\\Translation" (raw bytes) or of a string
// "\\StringFileInfo\\<key>\\<name>". False when the path names nothing.
bool VersionResource_QueryBytes(const VersionResource& res, const wxString& path, std::string& out);
bool VersionResource_QueryString(const VersionResource& res, const wxString& path, wxString& out);
