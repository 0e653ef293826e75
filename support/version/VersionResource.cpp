/*
 * Answers path queries over a resource in memory. The translation bytes yield a key, and that key
 * selects the string table in which a name is looked up.
 */
#include "support/version/VersionResource.h"

wxString VersionResource_TranslationKey(unsigned long value)
{
    const unsigned lang = value & 0xFFFF;
    const unsigned page = (value >> 16) & 0xFFFF;
    // High byte first, so the text reads as the number does although the raw bytes are stored low
    // byte first.
    return wxString::Format("%02X%02X%02X%02X", (lang >> 8) & 0xFF, lang & 0xFF, (page >> 8) & 0xFF,
                            page & 0xFF);
}

bool VersionResource_QueryBytes(const VersionResource& res, const wxString& path, std::string& out)
{
    // Cleared first, so a failed query leaves no old value behind.
    out.clear();
    if (path != "\\VarFileInfo\\Translation" || !res.hasTranslation)
        return false;
    out = res.translation;
    return true;
}

bool VersionResource_QueryString(const VersionResource& res, const wxString& path, wxString& out)
{
    out.clear();
    const wxString prefix = "\\StringFileInfo\\";
    wxString rest;
    if (!path.StartsWith(prefix, &rest))
        return false;
    // The first backslash ends the key; whatever follows it, further backslashes included, is the
    // name.
    const int sep = rest.Find('\\');
    if (sep == wxNOT_FOUND)
        return false;
    const wxString key = rest.Left(sep);
    const wxString name = rest.Mid(sep + 1);
    for (const VersionStringTable& t : res.tables) {
        // Keys match in either case, names only exactly. A matching table without the name does
        // not end the search, so a later table of the same key can still answer.
        if (t.key.CmpNoCase(key) != 0)
            continue;
        for (const auto& v : t.values) {
            if (v.first == name) {
                out = v.second;
                return true;
            }
        }
    }
    return false;
}
