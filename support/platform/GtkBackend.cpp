#include "support/platform/GtkBackend.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// An X server whose socket does not take the connection within this long (a full
// listen queue, a TCP host that does not answer) counts as unreachable.
constexpr int kConnectMs = 1000;
// The answer to the connection setup may take longer: a desktop that starts its
// X server on the first connection (Xwayland on demand) answers once it is up.
constexpr int kAnswerMs = 3000;

// The families of the authority file's entries, as libXau numbers them.
constexpr unsigned kFamilyInternet = 0;
constexpr unsigned kFamilyInternet6 = 6;
constexpr unsigned kFamilyLocal = 256;
constexpr unsigned kFamilyWild = 65535;
constexpr const char* kCookieName = "MIT-MAGIC-COOKIE-1";

// The X11 connection setup's answer: its first byte.
constexpr unsigned char kSetupSuccess = 1;

int MsUntil(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits until `fd` has one of `events` (or an error); false when the deadline came first.
bool WaitFor(int fd, short events, SteadyClock::time_point deadline)
{
    for (;;) {
        pollfd p {fd, events, 0};
        const int n = poll(&p, 1, MsUntil(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// A descriptor closed with the object.
class Socket
{
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Connects a non-blocking socket by the deadline. A local socket whose listen queue
// is full refuses at once (EAGAIN) and is asked again until then.
bool ConnectBy(int fd, const sockaddr* addr, socklen_t len, SteadyClock::time_point deadline)
{
    for (;;) {
        if (connect(fd, addr, len) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN) {
            if (MsUntil(deadline) == 0)
                return false;
            poll(nullptr, 0, std::min(20, MsUntil(deadline)));
            continue;
        }
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline))
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
}

int ConnectUnix(const std::string& path, bool abstract)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                                 (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (ConnectBy(fd, reinterpret_cast<const sockaddr*>(&addr), len,
                  SteadyClock::now() + std::chrono::milliseconds(kConnectMs)))
        return fd;
    close(fd);
    return -1;
}

int ConnectTcp(const std::string& host, int port)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int connected = -1;
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        if (ConnectBy(fd, a->ai_addr, a->ai_addrlen, SteadyClock::now() + std::chrono::milliseconds(kConnectMs)))
            connected = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

// An entry of the X authority file.
struct AuthorityEntry
{
    unsigned family = 0;
    std::string address, number, name, data;
};

// The X authority file libXau reads: XAUTHORITY, else ~/.Xauthority.
std::vector<AuthorityEntry> ReadAuthority()
{
    std::vector<AuthorityEntry> entries;
    std::string path;
    if (const char* named = std::getenv("XAUTHORITY"); named && *named)
        path = named;
    else if (const char* home = std::getenv("HOME"); home && *home)
        path = std::string(home) + "/.Xauthority";
    else
        return entries;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    std::string bytes;
    char buf[4096];
    constexpr size_t kMostBytes = 1 << 20;
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() > kMostBytes)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    // Each entry: a 16-bit family, then address, number, name and data, each a
    // 16-bit length and its bytes; numbers most significant byte first.
    size_t at = 0;
    auto number16 = [&](unsigned& out) {
        if (bytes.size() - at < 2)
            return false;
        out = static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 1]));
        at += 2;
        return true;
    };
    auto counted = [&](std::string& out) {
        unsigned length;
        if (!number16(length) || bytes.size() - at < length)
            return false;
        out = bytes.substr(at, length);
        at += length;
        return true;
    };
    for (;;) {
        AuthorityEntry e;
        if (!number16(e.family) || !counted(e.address) || !counted(e.number) || !counted(e.name) ||
            !counted(e.data))
            break;
        entries.push_back(std::move(e));
    }
    return entries;
}

// The family and address libX11 looks the cookie up by for the connection on `fd`:
// the host's name for a local socket and the loopback address, else the peer's
// address.
void ConnectionAddress(int fd, unsigned& family, std::string& address)
{
    family = kFamilyLocal;
    sockaddr_storage peer {};
    socklen_t len = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0) {
        if (peer.ss_family == AF_INET) {
            const in_addr& a = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
            if (a.s_addr != htonl(INADDR_LOOPBACK)) {
                family = kFamilyInternet;
                address.assign(reinterpret_cast<const char*>(&a), 4);
            }
        } else if (peer.ss_family == AF_INET6) {
            const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
            if (IN6_IS_ADDR_V4MAPPED(&a)) {
                in_addr v4;
                std::memcpy(&v4, a.s6_addr + 12, 4);
                if (v4.s_addr != htonl(INADDR_LOOPBACK)) {
                    family = kFamilyInternet;
                    address.assign(reinterpret_cast<const char*>(&v4), 4);
                }
            } else if (!IN6_IS_ADDR_LOOPBACK(&a)) {
                family = kFamilyInternet6;
                address.assign(reinterpret_cast<const char*>(a.s6_addr), 16);
            }
        }
    }
    if (family == kFamilyLocal) {
        char host[HOST_NAME_MAX + 1] = {};
        if (gethostname(host, sizeof host - 1) == 0)
            address = host;
    }
}

// The cookie libX11 would send for display `number` over `fd`, as libXau picks it:
// the first MIT-MAGIC-COOKIE-1 entry whose family and address match (or are wild)
// and whose number matches (or is empty). An empty entry when there is none.
AuthorityEntry CookieFor(int fd, const std::string& number)
{
    unsigned family;
    std::string address;
    ConnectionAddress(fd, family, address);
    for (AuthorityEntry& e : ReadAuthority()) {
        const bool place = e.family == kFamilyWild || (e.family == family && e.address == address);
        const bool display = e.number.empty() || number.empty() || e.number == number;
        if (place && display && e.name == kCookieName)
            return e;
    }
    return AuthorityEntry();
}

void Put16(std::string& out, size_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void PadTo4(std::string& out)
{
    while (out.size() % 4)
        out += '\0';
}

// Sends the X11 connection setup on the connected `fd` (least significant byte
// first, protocol 11.0, the cookie when there is one) and reads the first byte of
// the answer: whether the server took this client.
bool ServerTakesClient(int fd, const std::string& number)
{
    const AuthorityEntry cookie = CookieFor(fd, number);
    std::string request;
    request += 'l';
    request += '\0';
    Put16(request, 11);
    Put16(request, 0);
    Put16(request, cookie.name.size());
    Put16(request, cookie.data.size());
    Put16(request, 0);
    request += cookie.name;
    PadTo4(request);
    request += cookie.data;
    PadTo4(request);

    const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(kAnswerMs);
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline))
            return false;
        unsigned char answer = 0;
        const ssize_t n = recv(fd, &answer, 1, 0);
        if (n == 1)
            return answer == kSetupSuccess;
        if (n == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
    }
}

// The display number of a DISPLAY value's "[host]:n[.screen]" ("" when there is none).
std::string DisplayNumber(const std::string& display, size_t colon)
{
    const std::string rest = display.substr(colon + 1);
    return rest.substr(0, rest.find_first_not_of("0123456789"));
}

// Whether the X server DISPLAY names ("[host]:n[.screen]", "unix:n", a socket path)
// takes this client.
bool XServerReachable(const std::string& display)
{
    if (display.empty())
        return false;
    const size_t colon = display.rfind(':');
    if (display[0] == '/') {
        const Socket s(ConnectUnix(display, false));
        const std::string number = colon == std::string::npos ? "" : DisplayNumber(display, colon);
        return s.fd() >= 0 && ServerTakesClient(s.fd(), number);
    }
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    const std::string number = DisplayNumber(display, colon);
    if (number.empty() || number.size() > 5)
        return false;
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        int fd = ConnectUnix(path, true);
        if (fd < 0)
            fd = ConnectUnix(path, false);
        const Socket s(fd);
        return s.fd() >= 0 && ServerTakesClient(s.fd(), number);
    }
    const Socket s(ConnectTcp(host, 6000 + std::atoi(number.c_str())));
    return s.fd() >= 0 && ServerTakesClient(s.fd(), number);
}

} // namespace

bool GtkBackend_XServerReachable(const char* display)
{
    return display && XServerReachable(display);
}

void GtkBackend_Choose()
{
    const char* chosen = std::getenv("GDK_BACKEND");
    if (chosen && *chosen)
        return;
    if (!GtkBackend_XServerReachable(std::getenv("DISPLAY")))
        return;
    using AllowBackends = void (*)(const char*);
    // X11 first; Wayland should the X server go away before GTK opens it.
    if (auto allow = reinterpret_cast<AllowBackends>(dlsym(RTLD_DEFAULT, "gdk_set_allowed_backends")))
        allow("x11,wayland");
}
