/*
 * Builds the numbered port list from /dev and decides whether a port can be used. Numbers come
 * from BuildList, which scans afresh for lists and lookups, so they hold only until the devices
 * change. The busy test runs through StateOf, which combines the permissions, the open devices
 * HeldDevices collects from /proc, the lock files, and at last a trial opening. The extra paths
 * are the state kept between calls, behind a mutex; the devices are read from the system anew.
 */
#include "support/serial/ComPorts.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>

#include "support/InstallPoints.h"

namespace {

// Guards g_extraPaths; readers receive a copy, so the lock is not held while devices are examined.
std::mutex g_extraMutex;
std::vector<wxString> g_extraPaths;

// Slave ends of Unix98 pseudo-terminals: majors 136 to 143.
constexpr unsigned kPtySlaveMajor = 136;
constexpr unsigned kPtySlaveMajors = 8;

std::string ToFs(const wxString& s)
{
    return std::string(s.fn_str());
}

// An empty string is refused, so a bare "ttyS" without a number does not pass the scan.
bool AllDigits(const char* s)
{
    if (*s == '\0')
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// stat follows links, so a link in by-id counts as the device it leads to. `rdev` is written only
// on success.
bool CharDevice(const std::string& path, dev_t* rdev = nullptr)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    if (rdev)
        *rdev = st.st_rdev;
    return true;
}

// Reads a small file whole (at most `limit` bytes); false when it cannot be read.
bool ReadSmall(const std::string& path, std::string& out, size_t limit = 256)
{
    // With O_NOFOLLOW a symbolic link as the last part of the path makes the open fail.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    out.clear();
    char buf[256];
    // A read error after the open ends the loop but still returns true, with whatever was read so
    // far, possibly nothing.
    while (out.size() < limit) {
        const ssize_t n = read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

// The kernel keeps a ttyS entry for every possible UART; type 0 means none is there.
bool UartMissing(const std::string& name)
{
    std::string type;
    // A type that cannot be read keeps the port in the list.
    if (!ReadSmall("/sys/class/tty/" + name + "/type", type, 32))
        return false;
    // The first character is checked because strtol also gives 0 for text that is no number. "0\n"
    // means missing, "4\n" does not.
    return !type.empty() && type[0] == '0' && std::strtol(type.c_str(), nullptr, 10) == 0;
}

// Entries of `dir` named `prefix` + digits (any name when prefix is empty), sorted.
std::vector<std::string> Scan(const std::string& dir, const char* prefix)
{
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return out;
    const size_t plen = std::strlen(prefix);
    while (dirent* e = readdir(d)) {
        const char* name = e->d_name;
        if (name[0] == '.')
            continue;
        if (plen) {
            if (std::strncmp(name, prefix, plen) != 0 || !AllDigits(name + plen))
                continue;
            if (std::strcmp(prefix, "ttyS") == 0 && UartMissing(name))
                continue;
        }
        const std::string path = dir + "/" + name;
        if (CharDevice(path))
            out.push_back(path);
    }
    closedir(d);
    // readdir gives no useful order, and the port numbers depend on this one.
    std::sort(out.begin(), out.end(), ComPorts_PathLess);
    return out;
}

std::vector<ComPortInfo> BuildList()
{
    std::vector<std::string> paths;
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        const auto group = Scan("/dev", prefix);
        paths.insert(paths.end(), group.begin(), group.end());
    }
    const auto byId = Scan("/dev/serial/by-id", "");
    paths.insert(paths.end(), byId.begin(), byId.end());

    std::vector<ComPortInfo> list;
    // The size is taken before the entry is added, so the first port gets 1 and the numbers have
    // no gaps.
    for (const auto& p : paths)
        list.push_back({static_cast<int>(list.size()) + 1, wxString(p.c_str(), *wxConvFileName), false});
    for (const wxString& extra : ComPorts_ExtraPaths()) {
        // An extra path whose device is gone takes no number, so the extra ports after it move
        // down by one.
        if (extra.empty() || !CharDevice(ToFs(extra)))
            continue;
        // Spellings are compared, not devices: a link to a port already listed gets an entry of
        // its own.
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const ComPortInfo& c) { return c.path == extra; });
        if (!known)
            list.push_back({static_cast<int>(list.size()) + 1, extra, false});
    }
    return list;
}

// Pseudo-terminal index of an open /dev/ptmx, from the fd's info; -1 when unknown.
long PtyIndexOfMaster(const std::string& fdinfo)
{
    std::string info;
    if (!ReadSmall(fdinfo, info, 1024))
        return -1;
    const size_t at = info.find("tty-index:");
    if (at == std::string::npos)
        return -1;
    // 10 is the length of "tty-index:", and strtol skips the blanks after it, so "tty-index:\t3"
    // gives 3.
    return std::strtol(info.c_str() + at + 10, nullptr, 10);
}

// Character devices that processes hold open. A process that holds the master end of a
// pseudo-terminal (its creator, such as socat) is not counted as a user of the slave end.
std::set<dev_t> HeldDevices()
{
    std::set<dev_t> held;
    DIR* proc = opendir("/proc");
    if (!proc)
        return held;
    while (dirent* pe = readdir(proc)) {
        if (!AllDigits(pe->d_name))
            continue;
        const std::string base = std::string("/proc/") + pe->d_name;
        DIR* fds = opendir((base + "/fd").c_str());
        // The descriptors of another user's process usually cannot be listed; such a process adds
        // nothing to the set.
        if (!fds)
            continue;
        // Master and slave descriptors can turn up in either order, so both are collected first
        // and matched after the loop.
        std::set<long> masters;
        std::vector<dev_t> slaves;
        while (dirent* fe = readdir(fds)) {
            if (!AllDigits(fe->d_name))
                continue;
            const std::string fdPath = base + "/fd/" + fe->d_name;
            char target[PATH_MAX];
            const ssize_t n = readlink(fdPath.c_str(), target, sizeof target - 1);
            // This covers the -1 of a failed readlink as well as targets too short to name
            // something below /dev/.
            if (n <= 5)
                continue;
            // readlink does not terminate its result; the buffer size passed above leaves room for
            // this byte.
            target[n] = '\0';
            if (std::strncmp(target, "/dev/", 5) != 0)
                continue;
            dev_t rdev;
            // The descriptor's own link is examined, not the target text, so the number is that of
            // the file really open even if its name has since gone.
            if (!CharDevice(fdPath, &rdev))
                continue;
            if (std::strcmp(target, "/dev/ptmx") == 0 || std::strcmp(target, "/dev/pts/ptmx") == 0) {
                const long idx = PtyIndexOfMaster(base + "/fdinfo/" + fe->d_name);
                if (idx >= 0)
                    masters.insert(idx);
                continue;
            }
            if (major(rdev) >= kPtySlaveMajor && major(rdev) < kPtySlaveMajor + kPtySlaveMajors)
                slaves.push_back(rdev);
            else
                held.insert(rdev);
        }
        closedir(fds);
        for (dev_t s : slaves) {
            // Each major covers 256 terminals: major 137, minor 4 gives 1 * 256 + 4 = 260, which
            // is comparable with the master's tty-index.
            const long idx = static_cast<long>(major(s) - kPtySlaveMajor) * 256 + minor(s);
            // The match is within one process, so a slave opened by a process other than the
            // master's holder still counts as held.
            if (!masters.count(idx))
                held.insert(s);
        }
    }
    closedir(proc);
    return held;
}

bool ProcessAlive(long pid)
{
    // kill treats 0 and negative numbers as process groups, and a number above INT_MAX would
    // change in the cast to pid_t.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // belongs to someone else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A lock file holds the owner's pid as ASCII text or as a 4-byte binary number.
long LockFilePid(const std::string& data)
{
    // Four bytes can be either form: "1234" consists of digits and is read as text, while the
    // binary number 1234 contains the byte 0x04 and is copied in the machine's own byte order.
    if (data.size() == 4 && !std::all_of(data.begin(), data.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == ' ' || c == '\n';
        })) {
        int32_t pid;
        std::memcpy(&pid, data.data(), 4);
        return pid;
    }
    const char* s = data.c_str();
    while (*s == ' ')
        ++s;
    char* end = nullptr;
    const long pid = std::strtol(s, &end, 10);
    // Text without a number gives 0, which ProcessAlive takes as no process.
    return end != s ? pid : 0;
}

// True when a lock file in the usual folders names the device and a live process.
bool LockedByFile(const std::string& path)
{
    char real[PATH_MAX];
    // Links are resolved first, so a by-id path finds the lock made under the device's real name.
    // If that fails, the path is used as given.
    const std::string dev = realpath(path.c_str(), real) ? std::string(real) : path;
    std::vector<std::string> names;
    const size_t slash = dev.rfind('/');
    names.push_back(dev.substr(slash == std::string::npos ? 0 : slash + 1));
    // A device in a subfolder is looked up under two names: /dev/pts/3 as "3" and as "pts_3". For
    // /dev/ttyUSB0 both are equal and one is enough.
    if (dev.compare(0, 5, "/dev/") == 0) {
        std::string flat = dev.substr(5);
        std::replace(flat.begin(), flat.end(), '/', '_');
        if (flat != names[0])
            names.push_back(flat);
    }
    for (const char* dir : {"/run/lock", "/var/lock"}) {
        for (const auto& name : names) {
            std::string data;
            // A lock file left behind by a process that has ended does not count.
            if (ReadSmall(std::string(dir) + "/LCK.." + name, data, 64) && ProcessAlive(LockFilePid(data)))
                return true;
        }
    }
    return false;
}

enum class PortState { Free, Busy, Denied };

// The tests run from the least intrusive to the actual opening, so a port known to be held or
// locked is not opened at all. A path that is no character device counts as Busy. A failed access
// check with an error other than EACCES or EPERM does not decide; the later tests do.
PortState StateOf(const std::string& path, const std::set<dev_t>& held)
{
    dev_t rdev;
    if (!CharDevice(path, &rdev))
        return PortState::Busy;
    // The permissions first: a port this user may not open is of no use, held or not.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        return PortState::Denied;
    if (held.count(rdev) || LockedByFile(path))
        return PortState::Busy;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming this process's controlling terminal.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)  // in use (exclusive mode), gone, or not ours to open
        return errno == EACCES || errno == EPERM ? PortState::Denied : PortState::Busy;
    // LOCK_NB makes flock fail at once when another holder has the lock, where it would otherwise
    // wait.
    const bool busy = !isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);  // also drops our flock
    return busy ? PortState::Busy : PortState::Free;
}

bool BusyWith(const std::string& path, const std::set<dev_t>& held)
{
    return StateOf(path, held) != PortState::Free;
}

// The name a database entry gives `id` (`lookup` is getgrgid_r or getpwuid_r, `name`
// the entry's name field), else its number: the buffer grows while the entry does
// not fit (ERANGE: a group of many members), from the size `sizeHint` suggests.
template <typename Entry, typename Id>
wxString EntryName(int (*lookup)(Id, Entry*, char*, size_t, Entry**), char* Entry::*name,
                   std::type_identity_t<Id> id, int sizeHint)
{
    // The limit, 64 MiB, ends the doubling should the lookup go on reporting ERANGE.
    constexpr size_t kMostBytes = size_t(64) << 20;
    const long hint = sysconf(sizeHint);
    // sysconf may give -1 for no fixed limit; the sizes then run 1024, 2048, 4096 and so on.
    for (size_t size = hint > 0 ? static_cast<size_t>(hint) : 1024;; size *= 2) {
        std::vector<char> buf(size);
        Entry entry;
        Entry* found = nullptr;
        const int error = lookup(id, &entry, buf.data(), buf.size(), &found);
        // The name points into buf, so it is converted to a wxString before the buffer goes.
        if (error == 0 && found && found->*name && *(found->*name))
            return wxString(found->*name, *wxConvFileName);
        // An id without an entry comes back with no error and a null `found`, and so gives the
        // number without another try.
        if (error != ERANGE || size >= kMostBytes)
            return wxString::Format("%u", static_cast<unsigned>(id));
    }
}

wxString GroupName(gid_t gid)
{
    return EntryName(getgrgid_r, &group::gr_name, gid, _SC_GETGR_R_SIZE_MAX);
}

wxString UserName(uid_t uid)
{
    return EntryName(getpwuid_r, &passwd::pw_name, uid, _SC_GETPW_R_SIZE_MAX);
}

} // namespace

// Must stay a strict ordering, since std::sort relies on it: equal paths give false both ways.
// Digit runs are compared as text of equal length and not converted, so long runs cannot overflow.
// For "ttyS2" and "ttyS10" the letters match, then the run of 1 digit is less than the run of 2.
bool ComPorts_PathLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9';
        const bool db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            size_t ie = i, je = j;
            while (ie < a.size() && a[ie] >= '0' && a[ie] <= '9')
                ++ie;
            while (je < b.size() && b[je] >= '0' && b[je] <= '9')
                ++je;
            // Compare by value: skip leading zeros, then the longer run is larger.
            size_t is = i, js = j;
            // The last digit is kept even when it is 0, so "0" and "000" both compare as one
            // digit.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js;
            const int c = a.compare(is, ie - is, b, js, je - js);
            if (c != 0)
                return c < 0;
            if (ie - i != je - j)
                return ie - i < je - j;  // "01" after "1"
            i = ie;
            j = je;
            continue;
        }
        // Unsigned comparison puts bytes above 127 after ASCII, whether or not char is signed.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // Both positions have advanced equally here, so the path that is a beginning of the other
    // comes first.
    return a.size() - i < b.size() - j;
}

std::vector<ComPortInfo> ComPorts_List(bool testBusy)
{
    std::vector<ComPortInfo> list = BuildList();
    if (testBusy) {
        // One pass over /proc serves the whole list, as it is the costly part of the test.
        const std::set<dev_t> held = HeldDevices();
        for (auto& port : list) {
            const PortState state = StateOf(ToFs(port.path), held);
            port.busy = state != PortState::Free;
            port.denied = state == PortState::Denied;
        }
    }
    return list;
}

// The list is built anew, so the same number can name another port after a device is plugged in or
// removed.
wxString ComPorts_PathOf(int number)
{
    const auto list = BuildList();
    if (number < 1 || number > static_cast<int>(list.size()))
        return wxString();
    return list[static_cast<size_t>(number) - 1].path;
}

int ComPorts_NumberOf(const wxString& path)
{
    for (const auto& port : BuildList())
        if (port.path == path)
            return port.number;
    return 0;
}

// Returns the list that was installed before, so the caller can put it back later.
std::vector<wxString> InstallComPortExtraPaths(std::vector<wxString> paths)
{
    std::lock_guard<std::mutex> lock(g_extraMutex);
    return std::exchange(g_extraPaths, std::move(paths));
}

void ComPorts_AddExtraPath(const wxString& path)
{
    std::lock_guard<std::mutex> lock(g_extraMutex);
    if (std::find(g_extraPaths.begin(), g_extraPaths.end(), path) == g_extraPaths.end())
        g_extraPaths.push_back(path);
}

std::vector<wxString> ComPorts_ExtraPaths()
{
    std::lock_guard<std::mutex> lock(g_extraMutex);
    return g_extraPaths;
}

// An empty path is busy. Otherwise the call goes through /proc again; for several ports
// ComPorts_List(true) does that once.
bool ComPort_IsBusy(const wxString& path)
{
    if (path.empty())
        return true;
    return BusyWith(ToFs(path), HeldDevices());
}

ComPortRefusal ComPort_Refusal(const wxString& path)
{
    ComPortRefusal refusal;
    const std::string fsPath = ToFs(path);
    struct stat st;
    if (fsPath.empty() || stat(fsPath.c_str(), &st) != 0)
        return refusal;
    // errno is meaningful only after the failed check, and the short circuit reads it in that case
    // alone. Other errors are not a matter of permissions and leave the kind at None.
    if (faccessat(AT_FDCWD, fsPath.c_str(), R_OK | W_OK, AT_EACCESS) == 0 || (errno != EACCES && errno != EPERM))
        return refusal;
    refusal.mode = static_cast<unsigned>(st.st_mode & 07777);
    // Both group bits are needed: mode 0660 gives Group, while 0640 lets the group only read and
    // gives OwnerOnly.
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
        refusal.kind = ComPortRefusal::Kind::Group;
        refusal.group = GroupName(st.st_gid);
    } else {
        refusal.kind = ComPortRefusal::Kind::OwnerOnly;
        refusal.owner = UserName(st.st_uid);
    }
    return refusal;
}

// The number is resolved to a path first, and the test then applies to that path, so a list change
// in between cannot switch ports.
bool IsComPortBusy(int number)
{
    const wxString path = ComPorts_PathOf(number);
    return path.empty() || ComPort_IsBusy(path);
}
