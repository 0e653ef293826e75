/*
 * Runs Modbus requests over one non-blocking TCP socket. Send carries out the whole transaction:
 * Exchange drops stale input, writes the frame and reads until the reply with this request's
 * transaction id is complete in m_rx, and the matching event is posted at once. GetEvent therefore
 * only hands out events and, when idle, watches for the peer closing. Once set, m_peerClosed
 * blocks further exchanges until Connect opens a new socket. With m_onAsker set the waits for
 * input use a plain poll() instead of the mailbox.
 */
#include "comm/modbus/ModbusTcp.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

int MsLeft(SteadyClock::time_point deadline)
{
    // A deadline that has passed gives 0, because poll() takes a negative time-out as no limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

constexpr uint32_t kMbapBytes = 7;
// Replies at most this many transactions old count as late answers to give up on.
constexpr uint16_t kLateWindow = 0x8000;

} // namespace

CModbusTCP::~CModbusTCP() { CloseSocket(); }

void CModbusTCP::CloseSocket()
{
    if (m_sock >= 0) {
        ::close(m_sock);
        m_sock = -1;
    }
}

int CModbusTCP::Connect(const std::string& host, uint16_t port, uint32_t connectMs, uint32_t responseMs)
{
    m_tid = 0;
    m_openError.clear();
    CloseSocket();
    m_peerClosed = false;
    m_connectMs = connectMs;
    m_sockSeconds = SecondsFor(responseMs);
    m_timeout = m_sockSeconds * 1000;
    if (host.empty()) {
        m_openError = "no host given";
        return MB_ERR_PORT;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
        m_openError = host + ": address not found";
        return MB_ERR_PORT;
    }
    // One deadline covers all the addresses: with 3000 ms and a first address that takes 2000 to
    // fail, the next has 1000 left. The name lookup above is not counted.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(connectMs);
    for (addrinfo* ai = res; ai && m_sock < 0; ai = ai->ai_next) {
        const int s = socket(ai->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            continue;
        int r = ::connect(s, ai->ai_addr, ai->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p {s, POLLOUT, 0};
            do
                r = poll(&p, 1, MsLeft(deadline));
            while (r < 0 && errno == EINTR);
            int err = 0;
            socklen_t el = sizeof err;
            // A writable socket only says that the attempt is over; SO_ERROR tells whether it
            // succeeded. A 0 from poll() means that the deadline passed first.
            if (r == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0) {
                r = 0;
            } else {
                m_openError = r == 0 ? "connect time-out" : std::strerror(err ? err : errno);
                r = -1;
            }
        } else if (r != 0) {
            m_openError = std::strerror(errno);
        }
        if (r == 0)
            m_sock = s;
        else
            ::close(s);
    }
    freeaddrinfo(res);
    if (m_sock < 0)
        return MB_ERR_PORT;
    const int one = 1;
    // Lets a small request go out at once instead of being held back until earlier data is
    // acknowledged.
    setsockopt(m_sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return 0;
}

bool CModbusTCP::SetTimeout(uint32_t ms)
{
    const uint32_t s = SecondsFor(ms);
    m_sockSeconds = s;
    return CModBusBase::SetTimeout(s * 1000);
}

void CModbusTCP::Stop() { CloseSocket(); }
void CModbusTCP::PortClose() { CloseSocket(); }

void CModbusTCP::Abandon()
{
    DiscardInput();
}

bool CModbusTCP::DiscardInput()
{
    if (m_sock < 0)
        return false;
    uint8_t scratch[512];
    for (;;) {
        const ssize_t r = recv(m_sock, scratch, sizeof scratch, MSG_DONTWAIT);
        if (r > 0)
            continue;
        // A read of 0 bytes means that the peer has closed its side. An empty queue shows up as
        // EAGAIN instead, which is the one way this method returns true.
        if (r == 0) {
            m_peerClosed = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        m_peerClosed = true;
        return false;
    }
}

bool CModbusTCP::WriteAll(const uint8_t* p, size_t n, int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < n) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error code; without it a
        // SIGPIPE could end the process.
        const ssize_t w = send(m_sock, p + done, n - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_peerClosed = true;
            return false;
        }
        if (MsLeft(deadline) == 0 || m_mailbox.Interrupted())
            return false;
        // A wait for output polls the socket alone and no wake-up can end it, so it is cut into
        // slices of at most 20 ms, between which Interrupted() is looked at.
        WaitSocket(std::min(MsLeft(deadline), 20), true);
    }
    return true;
}

void CModbusTCP::WaitSocket(int ms, bool out)
{
    // Only a wait for input off the asking thread goes through the mailbox. WaitIo reads the
    // wake-up descriptor empty, so an asker using it could swallow a wake-up meant for the worker.
    if (!m_onAsker && !out) {
        m_mailbox.WaitIo(m_sock, ms);
        return;
    }
    pollfd p {m_sock, static_cast<short>(out ? POLLOUT : POLLIN), 0};
    int r;
    do
        r = poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
}

bool CModbusTCP::ReadAtLeast(uint32_t need, SteadyClock::time_point deadline, bool waitFirst)
{
    // `need` must not exceed the size of m_rx: with the buffer full, recv would be given no room,
    // return 0 and look like a closed connection. Classify's length check ensures this for whole
    // frames. One read may bring more than `need`; the surplus stays in m_rx for the next round.
    while (m_rxLen < need) {
        if (waitFirst) {
            // Right after the request went out nothing can be there yet: sleep first.
            waitFirst = false;
            WaitSocket(MsLeft(deadline));
            if (m_mailbox.Interrupted())
                return false;
        }
        const ssize_t r = recv(m_sock, m_rx + m_rxLen, sizeof m_rx - m_rxLen, MSG_DONTWAIT);
        if (r > 0) {
            m_rxLen = static_cast<uint16_t>(m_rxLen + r);
            continue;
        }
        if (r == 0) {
            m_peerClosed = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_peerClosed = true;
            return false;
        }
        const int left = MsLeft(deadline);
        if (left == 0)
            return false;
        WaitSocket(left);
        if (m_mailbox.Interrupted())
            return false;
        // A hang-up with data still queued is read first; a bare hang-up fails above.
    }
    return true;
}

CModbusTCP::ReplyKind CModbusTCP::Classify() const
{
    const uint16_t length = ModbusTcp_LengthField(m_rx);
    // The length counts the unit byte and the PDU; it must fit the receive buffer.
    if (length == 0 || length + 6u > sizeof m_rx)
        return ReplyKind::Bad;
    const uint16_t tid = ModbusTcp_TransactionId(m_rx);
    if (tid == m_tid)
        return ReplyKind::Ours;
    // The 16-bit difference survives the wrap of the id. With m_tid 5, a reply with id 3 has age 2
    // and is late, while id 6 gives 65535 and is foreign; with m_tid 1, id 65535 has age 2 and is
    // late as well.
    const uint16_t age = static_cast<uint16_t>(m_tid - tid);
    return age < kLateWindow ? ReplyKind::Late : ReplyKind::Foreign;
}

void CModbusTCP::Consume(uint32_t n)
{
    n = std::min<uint32_t>(n, m_rxLen);
    // The regions can overlap, hence memmove. With 22 bytes held and a late frame of 11 dropped,
    // the other 11 move to the front, where Classify expects a header.
    std::memmove(m_rx, m_rx + n, m_rxLen - n);
    m_rxLen = static_cast<uint16_t>(m_rxLen - n);
}

bool CModbusTCP::Exchange(uint16_t frameLen, uint8_t unit, int timeoutMs)
{
    if (m_sock < 0 || m_peerClosed)
        return false;
    // What waits now is not this request's answer: the rest of an earlier
    // reply, an answer that came too late, or noise.
    if (!DiscardInput())
        return false;
    if (!WriteAll(m_tx, frameLen, timeoutMs))
        return false;
    // Unit 0 is a broadcast, which no station answers, so nothing is read; the pause holds back
    // the next request for 30 ms.
    if (unit == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    // The reply gets its own full time-out, counted from the end of the write. Late replies
    // dropped in the loop do not extend it.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    bool justSent = true;
    for (;;) {
        if (!ReadAtLeast(kMbapBytes, deadline, justSent))
            return false;
        justSent = false;
        const ReplyKind kind = Classify();
        // After a bad length the start of the next frame cannot be found, and a foreign id ends
        // the attempt too. Bytes still queued in the socket are dropped by the next exchange.
        if (kind == ReplyKind::Bad || kind == ReplyKind::Foreign)
            return false;
        // The length field counts from the unit byte, so the 6 bytes before it are added: a length
        // of 5 means a frame of 11 bytes.
        const uint32_t frame = ModbusTcp_LengthField(m_rx) + 6u;
        if (!ReadAtLeast(frame, deadline))
            return false;
        if (kind == ReplyKind::Ours) {
            // Anything after the frame is not ours: dropped before the next request.
            m_rxLen = static_cast<uint16_t>(frame);
            return true;
        }
        // The answer to a request that timed out: drop it and wait on for ours.
        Consume(frame);
    }
}

int CModbusTCP::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    const size_t n = m_framing.build(m_tx, sizeof m_tx, station, pdu, len, m_tid);
    if (n == 0)
        return MB_FRAME_SHORT;
    m_rxLen = 0;
    uint32_t ms = m_sockSeconds.load() * 1000;
    if (m_onAsker && m_askerAttemptMs)
        ms = std::min(ms, m_askerAttemptMs);
    const bool ok = Exchange(static_cast<uint16_t>(n), station, static_cast<int>(ms));
    // Moves on after a failure too, so that an answer to this request arriving during the next one
    // has age 1 and is dropped as late instead of being taken for the new reply.
    ++m_tid;
    if (!ok) {
        m_rxLen = 0;
        return MB_FRAME_SHORT;
    }
    PostEvent(station == 0 ? MB_EV_SENT : MB_EV_FRAME);
    return 0;
}

int CModbusTCP::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    return m_framing.Receive(m_rx, m_rxLen, station, pdu, len);
}

bool CModbusTCP::GetEvent(uint32_t& ev)
{
    if (m_mailbox.Take(ev))
        return true;
    if (m_sock < 0 || m_peerClosed) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    // Idle: sleep until a request comes or the peer closes the connection
    // (the link ends). A late reply is left for the next exchange to drop: an
    // asker running its own transaction may be reading the socket meanwhile.
    const int w = m_mailbox.WaitIdleLine(m_sock);
    // The flags alone do not end the link. DiscardInput reads past any queued bytes to the close
    // or error behind them, and only its false result is reported as a failure. After a plain
    // wake-up the next call takes the event.
    if ((w & (ModbusMailbox::WAIT_INPUT | ModbusMailbox::WAIT_FAIL)) && !DiscardInput()) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    return false;
}
