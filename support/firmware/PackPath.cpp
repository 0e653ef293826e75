/*
 * Cuts paths into folder, file name and extension, and creates folder chains on disk. File name,
 * folder and folder length all rest on one backward search, so they agree on where a path is cut.
 * Folder making first turns the text into a local path, then works on its narrow bytes with stat
 * and mkdir.
 */
#include "support/firmware/PackPath.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "support/file/StoredPath.h"

namespace {

bool IsSeparator(wxUniChar c)
{
    return c == '/' || c == '\\';
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

size_t Path_LastSeparator(const wxString& path)
{
    // The lowest index tested is 1, so "/a" gives npos: its file name is "/a" and its folder is
    // empty.
    for (size_t i = path.length(); i > 1; --i)
        if (IsSeparator(path[i - 1]))
            return i - 1;
    return wxString::npos;
}

wxString Path_FileName(const wxString& path)
{
    const size_t at = Path_LastSeparator(path);
    return at == wxString::npos ? path : path.Mid(at + 1);
}

wxString Path_Folder(const wxString& path)
{
    const size_t at = Path_LastSeparator(path);
    return at == wxString::npos ? wxString() : path.Left(at + 1);
}

int Path_FolderLength(const wxString& path)
{
    const size_t at = Path_LastSeparator(path);
    return at == wxString::npos ? -1 : static_cast<int>(at + 1);
}

std::optional<wxString> Path_Extension(wxString& path)
{
    const size_t dot = path.rfind('.');
    if (path.empty() || dot == wxString::npos || dot == 0)
        return std::nullopt;
    for (size_t i = dot + 1; i < path.length(); ++i) {
        const wxUniChar c = path[i];
        if (c >= 'A' && c <= 'Z')
            path[i] = wxUniChar(c.GetValue() + ('a' - 'A'));
    }
    return path.Mid(dot + 1);
}

bool Path_MakeFolders(const wxString& folder)
{
    // "C:\\prj\\" would otherwise become a folder "C:" in the working folder.
    wxString text;
    if (!StoredPath_ToLocal(folder, text))
        return false;
    if (!text.EndsWith("/"))
        text += '/';
    const wxScopedCharBuffer narrow = text.fn_str();
    if (!narrow.data() || narrow.length() == 0)
        return false;
    const std::string path(narrow.data(), narrow.length());
    // Each prefix ends in its '/': "a/b/" gives "a/" and then "a/b/", so a parent exists before
    // its child. The '/' added above makes the last folder a prefix too.
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at + 1);
        if (IsFolder(prefix))
            continue;
        // 0777 before the umask: the user's umask decides, as for any folder they make.
        if (::mkdir(prefix.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(prefix)))
            return false;
    }
    return true;
}

wxString Path_Native(const wxString& path)
{
    wxString native = path;
    native.Replace("\\", "/");
    return native;
}
