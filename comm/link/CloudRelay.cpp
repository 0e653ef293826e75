/*
 * Talks to the cloud relay over TCP in code page 936 text: a login line on an already open link,
 * and a separate short connection that asks for a user's devices. Names are checked before
 * anything is sent, since they become fields of comma-separated lines. The socket helpers work
 * against deadlines and never block in send or recv, so a silent peer costs a bounded wait.
 * Cloud_QueryDevices runs connect, greeting, query and reply in that order on the calling thread
 * and leaves its result in CloudDeviceList.
 */
#include "comm/link/CloudRelay.h"

#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "support/text/SourceText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/intl.h>

bool g_cloud_enable = false;
wxString g_cloud_username;
wxString g_cloud_devname;
std::vector<wxString> CloudDeviceList;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Every read takes at most this many bytes (the relay's exchange buffer).
constexpr size_t kReadMax = 8000;
constexpr int kGreetingWaitMs = 5000;
constexpr int kReplyWaitMs = 2000;
// Once data came, a reply is complete when nothing more comes for this long.
constexpr int kQuietMs = 250;

// Never negative, because poll would take a negative time as waiting without end.
int MsUntil(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

bool WriteAll(int fd, const std::string& bytes, int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could
        // end the process. MSG_DONTWAIT keeps the deadline valid on a blocking socket too.
        const ssize_t w = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (MsUntil(deadline) == 0)
            return false;
        // The result of poll is not needed: the next send shows whether there is room, and the
        // deadline is tested after it.
        pollfd p {fd, POLLOUT, 0};
        poll(&p, 1, MsUntil(deadline));
    }
    return true;
}

// Asks for the pending socket error and for a peer address; a socket whose connection failed does
// not pass both. Reading SO_ERROR also clears it.
bool Connected(int fd)
{
    int err = 0;
    socklen_t len = sizeof err;
    sockaddr_storage peer {};
    socklen_t plen = sizeof peer;
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 &&
           getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0;
}

int ConnectTo(const std::string& host, int port, uint32_t connectMs)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res)
        return -1;
    // One deadline is shared by all addresses of the host, so a slow first address leaves less
    // time for the next. The name lookup before it is not counted.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(connectMs);
    int fd = -1;
    for (addrinfo* ai = res; ai && fd < 0; ai = ai->ai_next) {
        const int s = socket(ai->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            continue;
        int r = ::connect(s, ai->ai_addr, ai->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p {s, POLLOUT, 0};
            do
                r = poll(&p, 1, MsUntil(deadline));
            while (r < 0 && errno == EINTR);
            // A failed connection also makes the socket writable, so poll alone does not prove
            // success.
            r = r == 1 && Connected(s) ? 0 : -1;
        }
        if (r == 0)
            fd = s;
        else
            ::close(s);
    }
    freeaddrinfo(res);
    // The socket stays non-blocking and belongs to the caller, who must close it; -1 when no
    // address answered.
    return fd;
}

// Waits up to waitMs for data, then reads on until the line is quiet, the peer
// closes or kReadMax bytes came.
std::string ReadBurst(int fd, int waitMs)
{
    std::string got;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    int wait = waitMs;
    while (got.size() < kReadMax) {
        pollfd p {fd, POLLIN, 0};
        int r;
        do
            r = poll(&p, 1, wait);
        while (r < 0 && errno == EINTR);
        if (r <= 0)
            break;
        char buf[kReadMax];
        // The room left is the limit, so the total cannot pass kReadMax.
        const ssize_t n = recv(fd, buf, kReadMax - got.size(), MSG_DONTWAIT);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
        // The first wait may use the full time, later ones at most 250 ms, and none goes past the
        // deadline: if data comes 1900 ms into a 2000 ms wait, about 100 ms remain.
        wait = std::min(kQuietMs, MsUntil(deadline));
        if (wait == 0)
            break;
    }
    return got;
}

// The pieces of `text` between separators, trimmed; trailing empty pieces
// are dropped.
std::vector<wxString> SplitTrim(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> pieces;
    wxString piece;
    for (wxUniChar c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    for (wxString& p : pieces)
        p.Trim(true).Trim(false);
    // "a, b,," gives two pieces, while an empty piece in front or in the middle is kept so that
    // the field positions hold.
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

} // namespace

bool Cloud_NameAllowed(const wxString& name, wxString* why)
{
    auto refuse = [&](const wxString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (name.empty())
        return refuse(Tr("is empty"));
    for (wxUniChar c : name) {
        // A comma or line break inside a name would split the login line or a reply line in the
        // wrong place.
        if (c == ',' || c == '\r' || c == '\n' || c == '\0')
            return refuse(Tr("may not hold a comma, a line break or a zero character"));
    }
    std::string bytes;
    if (!Cp936_Encode(name, bytes))
        return refuse(Tr("has a character that code page 936 cannot hold"));
    // The limit applies to encoded bytes, not characters; a Chinese character takes two bytes in
    // this code page.
    if (bytes.size() > kCloudNameMaxBytes)
        return refuse(wxString::Format(Tr("is longer than %u bytes"), static_cast<unsigned>(kCloudNameMaxBytes)));
    return true;
}

wxString Cloud_LoginProblem()
{
    if (!g_cloud_enable)
        return wxString();
    wxString why;
    if (!Cloud_NameAllowed(g_cloud_username, &why))
        return Tr("The cloud user name ") + why + ".";
    if (!Cloud_NameAllowed(g_cloud_devname, &why))
        return Tr("The cloud device name ") + why + ".";
    return wxString();
}

bool Cloud_SendLogin(int socketFd)
{
    // With the cloud switched off there is nothing to send, which counts as success.
    if (!g_cloud_enable)
        return true;
    if (!Cloud_LoginProblem().empty() || !Connected(socketFd))
        return false;
    std::string line;
    // User "ann" and device "plc1" give "***#ann,plc1", sent without a line end.
    if (!Cp936_Encode(wxString::Format("***#%s,%s", g_cloud_username, g_cloud_devname), line))
        return false;
    return WriteAll(socketFd, line, 3000);
}

std::vector<wxString> Cloud_ParseDeviceReply(const std::string& reply)
{
    std::vector<wxString> devices;
    // The reply is a text: it ends at a zero byte.
    const std::string text = reply.substr(0, reply.find('\0'));
    size_t at = 0;
    // The last line needs no line break: its end is the text size, and the next start is then one
    // past it, which ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        wxString line;
        if (Cp936_Decode(text.data() + at, end - at, line)) {
            line.Trim(true).Trim(false);
            const std::vector<wxString> fields = SplitTrim(line, ',');
            // A line counts if it has exactly four fields, the fourth not starting with ":0", and
            // a usable name in the first. An empty fourth field was dropped by SplitTrim, so such
            // a line has too few. Repeated names are kept once, in order of first appearance.
            if (!line.empty() && fields.size() == 4 && !fields[3].StartsWith(":0") && Cloud_NameAllowed(fields[0]) &&
                std::find(devices.begin(), devices.end(), fields[0]) == devices.end())
                devices.push_back(fields[0]);
        }
        at = end + 1;
    }
    return devices;
}

CloudQuery Cloud_QueryDevices(const std::string& host, uint16_t port, uint32_t connectMs, const wxString& user)
{
    // Port 65535 has no next port, so it is refused before connecting.
    if (port == 0xFFFF) {
        Host().OutputLine(Tr("The device list is asked for on the next port after the link's port; port 65535 has "
                             "none. Choose another port."));
        return CloudQuery::Refused;
    }
    wxString why;
    if (!Cloud_NameAllowed(user, &why)) {
        Host().OutputLine(Tr("The cloud user name ") + why + ".");
        return CloudQuery::Refused;
    }
    const int fd = ConnectTo(host, port + 1, connectMs);
    if (fd < 0) {
        Host().OutputLine(Tr("Failed ! Unable to connect cloud"));
        return CloudQuery::Unreachable;
    }
    // Cleared once the connection stands, so a refused or unreachable query leaves the earlier
    // list in place.
    CloudDeviceList.clear();
    // Read and discarded before the query goes out, so that the greeting does not get mixed into
    // the reply.
    ReadBurst(fd, kGreetingWaitMs);  // the relay's greeting
    std::string query;
    // The encoding result can be ignored because Cloud_NameAllowed has already encoded the name
    // successfully.
    Cp936_Encode(wxString::Format("****?u:%s", user), query);
    std::string reply;
    if (WriteAll(fd, query, kReplyWaitMs))
        reply = ReadBurst(fd, kReplyWaitMs);
    ::close(fd);
    CloudDeviceList = Cloud_ParseDeviceReply(reply);
    // Just a reply without any bytes counts as missing; one that names no usable device still
    // returns Listed, with an empty list.
    if (reply.empty()) {
        Host().OutputLine(Tr("The cloud was reached, but no device list was received."));
        return CloudQuery::NoReply;
    }
    Host().OutputLine(Tr("Succeeded ! Connection established cloud"));
    return CloudQuery::Listed;
}
