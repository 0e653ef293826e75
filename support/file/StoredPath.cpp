/*
 * Tells paths that name a drive or share of another system from usable ones, and turns the
 * backslashes of the latter into slashes.
 */
#include "support/file/StoredPath.h"

#include <wx/intl.h>

bool StoredPath_IsForeignAbsolute(const wxString& stored)
{
    // Only the first two characters count, so C:file matches just as C:\file does.
    if (stored.length() >= 2 && stored[1] == ':') {
        const wxUniChar d = stored[0];
        if ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))
            return true;
    }
    // The third character must not be a separator, so \\srv matches and \\\srv does not.
    const auto sep = [](wxUniChar c) { return c == '\\' || c == '/'; };
    // "\\server\share"; "//" alone is a plain path here.
    return stored.length() >= 3 && stored[0] == '\\' && sep(stored[1]) && !sep(stored[2]);
}

bool StoredPath_ToLocal(const wxString& stored, wxString& local, wxString* error)
{
    if (StoredPath_IsForeignAbsolute(stored)) {
        if (error)
            *error = wxString::Format(wxGetTranslation("The path %s names a drive or network share of "
                                                       "another system; choose a folder on this computer."),
                                      stored);
        return false;
    }
    local = stored;
    local.Replace("\\", "/");
    return true;
}
