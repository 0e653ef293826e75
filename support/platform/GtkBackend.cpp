#include "support/platform/GtkBackend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A TCP X server that does not answer at once keeps a start waiting this long.
constexpr int kConnectMs = 1000;

bool ConnectUnix(const std::string& path, bool abstract)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                                 (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
    close(fd);
    return ok;
}

bool ConnectTcp(const std::string& host, int port)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p {fd, POLLOUT, 0};
            int error = 0;
            socklen_t len = sizeof error;
            ok = poll(&p, 1, kConnectMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 &&
                 error == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return ok;
}

// Whether the X server DISPLAY names ("[host]:n[.screen]", "unix:n", a socket path)
// accepts a connection.
bool XServerReachable(const std::string& display)
{
    if (display.empty())
        return false;
    if (display[0] == '/')
        return ConnectUnix(display, false);
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || number.size() > 5)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return ConnectUnix(socket, true) || ConnectUnix(socket, false);
    }
    return ConnectTcp(host, 6000 + std::atoi(number.c_str()));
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
    if (auto allow = reinterpret_cast<AllowBackends>(dlsym(RTLD_DEFAULT, "gdk_set_allowed_backends")))
        allow("x11");
}
