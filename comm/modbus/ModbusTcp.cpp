#include "comm/modbus/ModbusTcp.h"

#include "support/bytes/ByteIO.h"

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

int MsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectMs);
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
            if (r == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0)
                r = 0;
            else {
                m_openError = r == 0 ? "connect time-out" : std::strerror(err ? err : errno);
                r = -1;
            }
        } else if (r != 0) {
            m_openError = std::strerror(errno);
        }
        if (r == 0) {
            m_sock = s;
        } else {
            ::close(s);
        }
    }
    freeaddrinfo(res);
    if (m_sock < 0)
        return MB_ERR_PORT;
    const int one = 1;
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < n) {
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
        if (MsLeft(deadline) == 0 || Interrupted())
            return false;
        pollfd pf {m_sock, POLLOUT, 0};
        poll(&pf, 1, std::min(MsLeft(deadline), 20));
    }
    return true;
}

bool CModbusTCP::ReadAtLeast(uint32_t need, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (m_rxLen < need) {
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
        // On a fast link the reply is there within microseconds: look again a
        // few times before sleeping on the socket.
        if (std::chrono::steady_clock::now() < spinUntil) {
            std::this_thread::yield();
            continue;
        }
        const int w = WaitIo(m_sock, left);
        if ((w & WAIT_WAKE) && Interrupted())
            return false;
        if (w & WAIT_FAIL) {
            // Hang-up with data still queued is read first; a bare hang-up fails above.
            continue;
        }
    }
    return true;
}

bool CModbusTCP::Exchange(uint16_t frameLen, uint8_t unit)
{
    if (m_sock < 0 || m_peerClosed)
        return false;
    if (!DiscardInput())
        return false;
    const int timeoutMs = static_cast<int>(m_sockSeconds.load() * 1000);
    if (!WriteAll(m_tx, frameLen, timeoutMs))
        return false;
    if (unit == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    if (!ReadAtLeast(7, timeoutMs))
        return false;
    if (Get16BE(m_rx) != m_tid)
        return false;
    const uint16_t length = Get16BE(m_rx + 4);
    // The length counts the unit byte and the PDU; it must fit the receive buffer.
    if (length == 0 || length + 6u > sizeof m_rx)
        return false;
    if (!ReadAtLeast(length + 6u, timeoutMs))
        return false;
    m_rxLen = static_cast<uint16_t>(length + 6);
    return true;
}

int CModbusTCP::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    if (len == 0 || len > MB_MAX_PDU)
        return MB_FRAME_SHORT;
    Put16BE(m_tx, m_tid);
    Put16BE(m_tx + 2, 0);
    Put16BE(m_tx + 4, static_cast<uint16_t>(len + 1));
    m_tx[6] = station;
    std::memcpy(m_tx + 7, pdu, len);
    m_rxLen = 0;
    const bool ok = Exchange(static_cast<uint16_t>(len + 7), station);
    ++m_tid;
    if (!ok) {
        m_rxLen = 0;
        return MB_FRAME_SHORT;
    }
    PostEvent(station == 0 ? MB_EV_SENT : MB_EV_FRAME);
    m_justDone = true;
    return 0;
}

int CModbusTCP::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    if (m_rxLen == 0)
        return MB_FRAME_SHORT;
    if (m_rxLen < 8)
        return MB_FRAME_CHECKSUM;
    station = m_rx[6];
    pdu = m_rx + 7;
    len = static_cast<uint16_t>(m_rxLen - 7);
    return MB_FRAME_OK;
}

bool CModbusTCP::GetEvent(uint32_t& ev)
{
    if (TakePending(ev))
        return true;
    if (m_sock < 0 || m_peerClosed) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    // Right after a transaction the next request often follows at once.
    if (m_justDone) {
        m_justDone = false;
        if (SpinForEvent(ev, 200))
            return true;
    }
    // Idle: watch the socket so that a closed connection ends the link.
    const int w = WaitIo(m_sock, 50);
    if ((w & (WAIT_INPUT | WAIT_FAIL)) && !DiscardInput()) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    return false;
}
