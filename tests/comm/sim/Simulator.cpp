/*
 * Plays the controller's side of a link: threads read requests from a serial line or a loopback
 * TCP socket and write back what the device model answers. SerialLoop and ServeTcpClient cut whole
 * requests out of the byte stream, Answer logs them, asks the device and collects the faults due,
 * and SendReply applies timing, holding and cutting as it writes. Tests set faults from their own
 * thread, so mx_ guards the log, the fault settings and the wire counts. The loops wake at least
 * about every 20 ms to look at stop_, unless a reply is being delayed or held.
 */
#include "tests/comm/sim/Simulator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace ctrlsim {

namespace {

// Steady clock, so a change of the system time cannot bend an interval. Its origin is arbitrary:
// only differences between two calls mean anything.
double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void MakeRaw(int fd)
{
    termios t {};
    if (tcgetattr(fd, &t) != 0)
        return;
    // Without raw mode the terminal layer would echo bytes, translate CR and LF, and take binary
    // values such as 0x03 for control characters.
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // With both at zero a read returns at once with whatever is there; the waiting is done by poll
    // in SerialLoop.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

// Silence that ends an RTU request whose length cannot be told from its bytes.
constexpr int kRtuGapMs = 4;

// The length of an RTU request frame as its first bytes tell it; -1 when they do not.
long RtuRequestLength(const Bytes& f)
{
    if (f.size() < 2)
        return -1;
    const uint8_t fc = f[1];
    switch (fc) {
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x41: case 0x44:
        return 8;
    case 0x46:
        return 7;
    case 0x09:
        return 13;
    case 0x18:
        return 6;
    case 0x0F:
    case 0x10:
        // Station, function, address, quantity and byte count take 7 bytes, the CRC 2. Writing two
        // registers has f[6] = 4 and so 13 bytes in all.
        return f.size() >= 7 ? 9 + f[6] : -1;
    case 0x42:
        if (f.size() < 4)
            return -1;
        // A data write has 6 bytes before its data and 2 of CRC: f[3] = 240 makes 248. A count of
        // zero marks a header or a tagged request instead.
        if (f[3] != 0)
            return 8 + f[3];
        // An area header carries its marker; a tagged one cannot be told apart from its data.
        return f.size() >= 10 && f[8] == 0x55 && f[9] == 0xAA ? 20 : -1;
    case 0x45: {
        if (f.size() < 3)
            return -1;
        // Indexed by the third byte: 1 gives 10 bytes, 9 gives 14. Zero and values past the table
        // give -1, which leaves the end of the frame to the silence.
        static const int kSub[] = {-1, 10, 5, 6, 5, 5, 5, 6, 5, 14, 6};
        return f[2] < sizeof kSub / sizeof kSub[0] ? kSub[f[2]] : -1;
    }
    default:
        return -1;
    }
}

} // namespace

std::string LoggedRequest::Line() const
{
    char t[32];
    std::snprintf(t, sizeof t, "%.3f ", ms);
    Bytes b;
    b.push_back(station);
    b.insert(b.end(), pdu.begin(), pdu.end());
    return t + Hex(b);
}

Simulator::Simulator() : t0_(NowMs()) {}

Simulator::~Simulator() { Stop(); }

// Threads are joined before the descriptors are closed, so no loop can touch a number the system
// has already given to something else. A second call finds both lists empty, which lets the
// destructor follow an explicit Stop. stop_ stays set, so a stopped simulator does not serve
// again.
void Simulator::Stop()
{
    {
        std::lock_guard<std::mutex> lk(mx_);
        // Set under the mutex although it is atomic: otherwise a held reply could check its
        // condition, miss the notification and sleep on, and the join below would never end.
        stop_ = true;
    }
    heldChanged_.notify_all();
    for (std::thread& t : threads_) {
        if (t.joinable())
            t.join();
    }
    threads_.clear();
    for (int fd : fds_)
        ::close(fd);
    fds_.clear();
}

// Counts only requests the device would answer, not those for other stations. With n = 3 and after
// = 2, two requests are answered and the next three stay silent. A new call replaces both counts.
void Simulator::DropReplies(int n, int after)
{
    std::lock_guard<std::mutex> lk(mx_);
    drop_ = n;
    dropAfter_ = after;
}

void Simulator::DelayNextReply(int ms)
{
    std::lock_guard<std::mutex> lk(mx_);
    delayMs_ = ms;
}

// A held reply goes from Due to Waiting when Answer picks it up, to Released by the test, and to
// Sent once SendReply has written it.
void Simulator::HoldNextReply()
{
    std::lock_guard<std::mutex> lk(mx_);
    held_ = Held::Due;
}

void Simulator::ReleaseHeldReply()
{
    {
        std::lock_guard<std::mutex> lk(mx_);
        if (held_ == Held::Due || held_ == Held::Waiting)
            held_ = Held::Released;
    }
    heldChanged_.notify_all();
}

bool Simulator::WaitHeldReplySent(int limitSeconds)
{
    std::unique_lock<std::mutex> lk(mx_);
    return heldChanged_.wait_for(lk, std::chrono::seconds(limitSeconds), [&] { return held_ == Held::Sent; });
}

void Simulator::CorruptNextChecksum(int n)
{
    std::lock_guard<std::mutex> lk(mx_);
    corrupt_ = n;
}

void Simulator::CutNextReply(size_t bytes)
{
    std::lock_guard<std::mutex> lk(mx_);
    // Counts bytes of the framed reply. 0 sends nothing at all, and -1 is the resting value for an
    // uncut reply.
    cut_ = static_cast<long>(bytes);
}

std::vector<LoggedRequest> Simulator::Requests()
{
    // Returns a copy, so the caller can walk through it while the serving threads go on logging.
    std::lock_guard<std::mutex> lk(mx_);
    return log_;
}

size_t Simulator::RequestCount()
{
    std::lock_guard<std::mutex> lk(mx_);
    return log_.size();
}

void Simulator::ClearRequests()
{
    std::lock_guard<std::mutex> lk(mx_);
    log_.clear();
}

void Simulator::SetRequestSink(std::function<void(const LoggedRequest&)> sink)
{
    std::lock_guard<std::mutex> lk(mx_);
    sink_ = std::move(sink);
}

bool Simulator::Answer(uint8_t station, const Bytes& pdu, Bytes& reply, Reply& how)
{
    std::function<void(const LoggedRequest&)> sink;
    LoggedRequest entry {NowMs() - t0_, station, pdu};
    {
        std::lock_guard<std::mutex> lk(mx_);
        // Logged before the station is checked, so broadcasts and requests for other stations show
        // up in the log too.
        log_.push_back(entry);
        // The sink is copied and called outside the lock, so it may itself call Requests or set a
        // fault without a deadlock.
        sink = sink_;
    }
    if (sink)
        sink(entry);
    // Broadcasts and other stations' requests get no answer.
    if (station != device_.station())
        return false;
    // The device handles the request before a drop is considered: a dropped reply looks like an
    // answer lost on the way, with the request already carried out.
    if (!device_.Handle(pdu, reply))
        return false;
    std::lock_guard<std::mutex> lk(mx_);
    // A dropped request returns before the other faults are taken, so a delay, hold, corruption or
    // cut stays due for the next reply that really goes out.
    if (dropAfter_ > 0) {
        --dropAfter_;
    } else if (drop_ > 0) {
        --drop_;
        return false;
    }
    how.delayMs = delayMs_;
    if (held_ == Held::Due) {
        how.hold = true;
        held_ = Held::Waiting;
    }
    how.corrupt = corrupt_ > 0;
    how.cutAt = cut_;
    delayMs_ = 0;
    if (corrupt_ > 0)
        --corrupt_;
    cut_ = -1;
    return true;
}

bool Simulator::WriteAll(int fd, const uint8_t* p, size_t n)
{
    size_t done = 0;
    while (done < n && !stop_) {
        const ssize_t w = ::write(fd, p + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The serial descriptor is non-blocking: when its buffer is full, wait up to 20 ms for
        // room, then look at stop_ again.
        pollfd pf {fd, POLLOUT, 0};
        poll(&pf, 1, 20);
    }
    return done == n;
}

void Simulator::SetPacing(uint32_t baud) { pacing_.store(baud); }

Simulator::WireCount Simulator::Wire()
{
    std::lock_guard<std::mutex> lk(mx_);
    return wire_;
}

void Simulator::ClearWire()
{
    std::lock_guard<std::mutex> lk(mx_);
    wire_ = WireCount();
}

void Simulator::SendReply(int fd, const Bytes& wire, const Reply& how, double since, size_t requestBytes)
{
    // The due time counts from the request's first byte, so time already spent is not added again.
    // An 8-byte request with a 7-byte reply at 9600 baud is 18.5 characters, or 185 bits: the
    // reply goes out 19.3 ms after that byte. TCP passes no start time and is not paced.
    if (const uint32_t baud = pacing_.load(); baud && since > 0) {
        // The request's bytes, the silence before the answer, and the answer's bytes.
        const double wireMs = (requestBytes + 3.5 + wire.size()) * 10.0 * 1000.0 / baud;
        const double wait = since + wireMs - NowMs();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(wait * 1000)));
    }
    if (how.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(how.delayMs));
    if (how.hold) {
        std::unique_lock<std::mutex> lk(mx_);
        // Stop wakes this wait too; a reply that nobody releases would otherwise block the join.
        heldChanged_.wait(lk, [&] { return held_ == Held::Released || stop_; });
    }
    const size_t n = how.cutAt >= 0 ? std::min(wire.size(), static_cast<size_t>(how.cutAt)) : wire.size();
    WriteAll(fd, wire.data(), n);
    if (how.hold) {
        {
            std::lock_guard<std::mutex> lk(mx_);
            // Marked after the write, so WaitHeldReplySent cannot return true before the bytes
            // were handed to the descriptor.
            held_ = Held::Sent;
        }
        heldChanged_.notify_all();
    }
    // Zero for TCP, so only serial traffic is counted. A request and its reply make two frames,
    // and a cut reply adds just the bytes meant to go out.
    if (requestBytes) {
        std::lock_guard<std::mutex> lk(mx_);
        wire_.bytes += requestBytes + n;
        wire_.frames += 2;
    }
}

// ---- serial line ----

std::string Simulator::ServeSerial(Framing framing, const std::string& device)
{
    int fd = -1;
    std::string path = device;
    if (device.empty()) {
        fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
            if (fd >= 0)
                ::close(fd);
            return "";
        }
        char name[128];
        if (ptsname_r(fd, name, sizeof name) != 0) {
            ::close(fd);
            return "";
        }
        path = name;
        // Hold the far side open, raw, so that the line never hangs up between links.
        const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave >= 0) {
            MakeRaw(slave);
            std::lock_guard<std::mutex> lk(mx_);
            fds_.push_back(slave);
        }
    } else {
        fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return "";
        MakeRaw(fd);
    }
    // Reads and writes must not block, or the thread could not notice stop_.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lk(mx_);
        fds_.push_back(fd);
    }
    threads_.emplace_back([this, fd, framing] { SerialLoop(fd, framing); });
    return path;
}

void Simulator::SerialLoop(int fd, Framing framing)
{
    Bytes rtu;
    std::string ascii;
    bool inFrame = false;
    double firstByte = 0;
    auto answerRtu = [&](const Bytes& frame) {
        uint8_t station;
        Bytes pdu, reply;
        Reply how;
        // A request with a bad CRC is not answered, as on a real line.
        if (RtuParse(frame, station, pdu) && Answer(station, pdu, reply, how)) {
            Bytes wire = RtuFrame(station, reply);
            if (how.corrupt)
                wire.back() ^= 0x5A;
            SendReply(fd, wire, how, firstByte, frame.size());
        }
    };
    while (!stop_) {
        pollfd p {fd, POLLIN, 0};
        // With part of an RTU request in hand, a time-out of 4 ms is the silence that ends it;
        // otherwise 20 ms merely bounds the reaction to stop_.
        const int r = poll(&p, 1, framing == Framing::Rtu && !rtu.empty() ? kRtuGapMs : 20);
        if (r > 0 && (p.revents & POLLIN)) {
            uint8_t buf[600];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                if (framing == Framing::Rtu) {
                    if (rtu.empty())
                        firstByte = NowMs();
                    rtu.insert(rtu.end(), buf, buf + n);
                    // A request whose length its bytes tell ends there, without waiting for silence.
                    const long want = RtuRequestLength(rtu);
                    // A CRC taken over a frame together with its own CRC is zero. If it is not,
                    // the bytes stay until the silence, and answerRtu then rejects what does not
                    // parse.
                    if (want > 0 && static_cast<long>(rtu.size()) >= want &&
                        Crc16(rtu.data(), static_cast<size_t>(want)) == 0) {
                        const Bytes frame(rtu.begin(), rtu.begin() + want);
                        // Removes just this request; bytes that arrived behind it stay as the
                        // start of the next one.
                        rtu.erase(rtu.begin(), rtu.begin() + want);
                        answerRtu(frame);
                    }
                    continue;
                }
                for (ssize_t i = 0; i < n; ++i) {
                    const char c = static_cast<char>(buf[i]);
                    // A colon starts afresh even inside a frame, so a request broken off halfway
                    // is forgotten when the next one begins.
                    if (c == ':') {
                        inFrame = true;
                        ascii.clear();
                        firstByte = NowMs();
                    } else if (inFrame && c == '\n') {
                        inFrame = false;
                        if (!ascii.empty() && ascii.back() == '\r')
                            ascii.pop_back();
                        uint8_t station;
                        Bytes pdu, reply;
                        Reply how;
                        if (AsciiParse(ascii, station, pdu) && Answer(station, pdu, reply, how)) {
                            // The text ends in two LRC digits, CR and LF, so size - 3 is the last
                            // LRC digit. Swapping it for another hex digit keeps the frame well
                            // formed and spoils only the checksum.
                            std::string text = AsciiFrame(station, reply);
                            if (how.corrupt)
                                text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0';
                            // The 3 stands for the colon, CR and LF, which are no longer in the
                            // collected text.
                            SendReply(fd, Bytes(text.begin(), text.end()), how, firstByte, ascii.size() + 3);
                        }
                    } else if (inFrame) {
                        ascii += c;
                    }
                }
                continue;
            }
        } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
            // The other end is not open: wait for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Reached when no new bytes came: the silence has ended a request whose length was unknown
        // or whose CRC did not match.
        if (framing == Framing::Rtu && !rtu.empty()) {
            answerRtu(rtu);
            rtu.clear();
        }
    }
}

// ---- TCP ----

int Simulator::ServeTcp(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof a;
    // getsockname reads back the bound port, which is how port 0 turns into the number the system
    // chose.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    {
        std::lock_guard<std::mutex> lk(mx_);
        fds_.push_back(fd);
    }
    threads_.emplace_back([this, fd] { TcpLoop(fd); });
    return ntohs(a.sin_port);
}

void Simulator::TcpLoop(int listenFd)
{
    while (!stop_) {
        pollfd p {listenFd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        const int c = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        const int one = 1;
        setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++tcpClients_;
        // One client is served until it leaves; further ones wait in the listen queue meanwhile.
        ServeTcpClient(c);
        ::close(c);
        --tcpClients_;
    }
}

void Simulator::ServeTcpClient(int fd)
{
    Bytes in;
    while (!stop_) {
        // A whole MBAP frame waits: answer it.
        if (in.size() >= 7) {
            // The length field counts the unit byte and the PDU: 6 means a 5-byte PDU and 12 bytes
            // in all. The limit of 254 is the unit byte plus the largest Modbus PDU, 253 bytes.
            const size_t length = static_cast<size_t>(in[4] << 8 | in[5]);
            if (length == 0 || length > 254)
                return;  // a broken stream: hang up
            if (in.size() >= 6 + length) {
                const uint16_t tid = static_cast<uint16_t>(in[0] << 8 | in[1]);
                const uint8_t unit = in[6];
                const Bytes pdu(in.begin() + 7, in.begin() + 6 + static_cast<long>(length));
                in.erase(in.begin(), in.begin() + 6 + static_cast<long>(length));
                Bytes reply;
                Reply how;
                if (Answer(unit, pdu, reply, how))
                    SendReply(fd, TcpFrame(tid, unit, reply), how);
                // Looks at the buffer again before reading, since one recv may have brought
                // several requests.
                continue;
            }
        }
        pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        uint8_t buf[600];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        in.insert(in.end(), buf, buf + n);
    }
}

} // namespace ctrlsim
