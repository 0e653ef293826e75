/*
 * Reads and replaces whole files through POSIX calls, and checks names meant to be a single path
 * component. A write first follows symbolic links to the real target, then settles the permission
 * bits, fills a temp file in the target's folder, syncs it and renames it over the target. Once
 * the temp file exists, the first error number is kept in one variable, which skips the remaining
 * work and leads to a single cleanup.
 */
#include "support/file/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// The file a write of `path` replaces: the end of its chain of symbolic links, so
// the links stay and their target gets the new contents. 0, or the error.
int ResolveLinks(const std::string& path, std::string& target)
{
    target = path;
    // The hop limit ends links that point at each other with ELOOP instead of walking them
    // forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // A path that cannot be examined also ends the walk without an error, so a new file, or
        // the missing target of a link, can still be created.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        // readlink cuts a long name without reporting it, so a completely filled buffer is taken
        // as too long.
        if (static_cast<size_t>(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<size_t>(n));
        if (link.empty())
            return ENOENT;
        // A relative link counts from the folder that holds it: /a/b pointing to c gives /a/c.
        if (link[0] != '/') {
            const size_t slash = target.rfind('/');
            if (slash != std::string::npos)
                link = target.substr(0, slash + 1) + link;
        }
        target = link;
    }
    return ELOOP;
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
            // Drops the part already read, so a failed read does not hand back half a file.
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
    const std::string named = Native(path);
    if (named.empty()) {
        SetError(error, "empty file name");
        return false;
    }
    std::string target;
    if (int err = ResolveLinks(named, target)) {
        SetError(error, wxString::FromUTF8(std::strerror(err)));
        return false;
    }
    // An existing file keeps its permission bits; a private mode still narrows them.
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    mode_t bits;
    if (replacing) {
        bits = old.st_mode & 0777;
        // Old bits 0644 with mode 0600 give 0600; with mode 0644 they stay as they are.
        if ((mode & 077) == 0)
            bits &= ~static_cast<mode_t>(077);
    } else {
        // umask can be read only by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // Mode 0644 under a mask of 027 gives 0640; 0600 is taken as it is.
        bits = (mode & 077) == 0 ? static_cast<mode_t>(mode) : static_cast<mode_t>(mode) & ~mask;
    }
    std::string temp = target + ".tmpXXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, wxString::FromUTF8(std::strerror(errno)));
        return false;
    }
    int err = 0;
    // mkostemp creates 0600.
    if (bits != 0600 && ::fchmod(fd, bits) != 0)
        err = errno;
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    // write may take fewer bytes than asked for, so each round goes on from the bytes already
    // done.
    while (!err && done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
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
