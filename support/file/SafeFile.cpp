#include "support/file/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

std::string Native(const wxString& path)
{
    const wxScopedCharBuffer b = path.fn_str();
    return std::string(b.data(), b.length());
}

void SetError(wxString* error, const wxString& what)
{
    if (error)
        *error = what;
}

} // namespace

bool SafeFile_Read(const wxString& path, std::string& data)
{
    data.clear();
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            data.clear();
            return false;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool SafeFile_Write(const wxString& path, const void* data, size_t size, int mode, wxString* error)
{
    const std::string target = Native(path);
    if (target.empty()) {
        SetError(error, "empty file name");
        return false;
    }
    std::string temp = target + ".tmpXXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, wxString::FromUTF8(std::strerror(errno)));
        return false;
    }
    // mkostemp creates 0600; widen to the wanted mode through the umask.
    if (mode != 0600) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, static_cast<mode_t>(mode) & ~mask);
    }
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    int err = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        SetError(error, wxString::FromUTF8(std::strerror(err)));
        return false;
    }
    return true;
}

bool SafeName_IsComponent(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (wxUniChar c : name) {
        if (c == '/' || c == '\\' || c == 0)
            return false;
    }
    // A drive letter form ("C:") is absolute on the systems that wrote the files.
    if (name.length() >= 2 && name[1] == ':')
        return false;
    return true;
}

wxString AppPaths_DataDir()
{
    wxString dir;
    if (!wxGetEnv("KAVEL_HOME", &dir) || dir.empty()) {
        wxString base;
        if (!wxGetEnv("XDG_DATA_HOME", &base) || base.empty())
            base = wxGetHomeDir() + "/.local/share";
        dir = base + "/kavelstudio";
    }
    while (dir.length() > 1 && dir.EndsWith("/"))
        dir.RemoveLast();
    if (!wxDirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

wxString AppPaths_ShareDir()
{
    wxString dir;
    if (wxGetEnv("KAVEL_SHARE", &dir) && !dir.empty())
        return dir;
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    exe.RemoveLastDir();
    return exe.GetPath() + "/share/kavelstudio";
}
