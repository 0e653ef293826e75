#include "comm/modbus/ModbusBase.h"

#include "comm/serial/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

CModBusBase::CModBusBase()
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CModBusBase::~CModBusBase()
{
    if (m_port)
        m_port->Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

namespace {

// Gives way to the thread being waited for when it shares our processor.
inline void CpuRelax() { std::this_thread::yield(); }

} // namespace

uint64_t CModBusBase::NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t CModBusBase::Remaining(const Timer& t, uint32_t period)
{
    if (!t.running)
        return -1;
    const int64_t left = static_cast<int64_t>(t.start + period) - static_cast<int64_t>(NowMs());
    return std::max<int64_t>(left + 1, 0);
}

int CModBusBase::PortOpen(int, const std::string&, uint32_t, uint8_t) { return 0; }
void CModBusBase::Start() {}
void CModBusBase::Stop() {}
int CModBusBase::Receive(uint8_t&, const uint8_t*&, uint16_t&) { return MB_FRAME_OK; }
int CModBusBase::Send(uint8_t, const uint8_t*, uint16_t) { return 0; }
int CModBusBase::RxByte(uint8_t) { return 1; }
bool CModBusBase::TxByte() { return true; }
void CModBusBase::OnResponseTimeout() { Finish(MB_ERR_TIMEOUT); }
int CModBusBase::OnFrameTimeout() { return 1; }
bool CModBusBase::ResumeListening() { return false; }

void CModBusBase::Abandon()
{
    EnableRxTx(false, false);
    StopTimer(m_respTimer);
    StopTimer(m_frameTimer);
    if (m_port)
        m_port->Purge(true, false);
}

bool CModBusBase::SetTimeout(uint32_t ms)
{
    const uint32_t v = std::clamp<uint32_t>(ms, 50, 9000);
    m_timeout.store(v);
    return v == ms;
}

void CModBusBase::PortClose()
{
    if (m_port) {
        m_port->Close();
        m_port.reset();
    }
}

// A generic pump: write what was collected, read what waits.
bool CModBusBase::Pump()
{
    if (m_txOn) {
        while (TxByte()) {
        }
        return WriteCollected(200 + static_cast<int>(m_txLen));
    }
    if (!m_rxOn || !m_port)
        return IdleSerial(1);
    const int w = WaitSerial(1);
    if (w & WAIT_FAIL)
        return false;
    if (w & WAIT_INPUT) {
        const long n = m_port->Read(m_io, sizeof m_io);
        if (n < 0)
            return false;
        for (long i = 0; i < n; ++i)
            RxByte(m_io[i]);
    }
    return true;
}

bool CModBusBase::TakePending(uint32_t& ev)
{
    std::lock_guard<std::mutex> lk(m_mx);
    if (!m_evPending)
        return false;
    m_evPending = false;
    ev = m_evCode;
    return true;
}

bool CModBusBase::SpinForEvent(uint32_t& ev, int us)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    m_spinning.store(true);
    bool got = false;
    do {
        if ((got = TakePending(ev)) || Interrupted())
            break;
        CpuRelax();
    } while (std::chrono::steady_clock::now() < until);
    m_spinning.store(false);
    // An event posted while we spun came without a wake-up: look once more.
    return got || TakePending(ev);
}

bool CModBusBase::GetEvent(uint32_t& ev)
{
    if (TakePending(ev))
        return true;
    if (!Pump()) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    CheckTimers();
    return false;
}

void CModBusBase::CheckTimers()
{
    if (Expired(m_respTimer, m_timeout.load())) {
        StopTimer(m_respTimer);
        OnResponseTimeout();
    }
    if (Expired(m_frameTimer, m_framePeriod))
        OnFrameTimeout();
}

void CModBusBase::PostEvent(uint32_t code)
{
    std::lock_guard<std::mutex> lk(m_mx);
    m_evCode = code;
    m_evPending = true;
}

void CModBusBase::ClearEvents()
{
    std::lock_guard<std::mutex> lk(m_mx);
    m_evPending = false;
}

void CModBusBase::Finish(int code)
{
    m_result.store(code, std::memory_order_release);
    m_error.store(code != 0, std::memory_order_release);
    EnableRxTx(false, false);
    ClearBusy();
}

void CModBusBase::ClearBusy()
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
        m_busy.store(false, std::memory_order_release);
    }
    m_cv.notify_all();
}

int CModBusBase::TakeResult()
{
    const int r = m_result.exchange(0);
    m_error.store(false);
    return r;
}

bool CModBusBase::WaitDone(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* open)
{
    // A short spin first: on a fast link the reply is often there within microseconds,
    // and sleeping on the condition costs more than the exchange itself.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < spinUntil) {
        if (!IsBusy() || (open && !open->load()))
            return !IsBusy();
        CpuRelax();
    }
    std::unique_lock<std::mutex> lk(m_mx);
    m_cv.wait_until(lk, deadline, [&] { return !IsBusy() || (open && !open->load()); });
    return !IsBusy();
}

void CModBusBase::NotifyAll()
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
    }
    m_cv.notify_all();
    Wake();
}

void CModBusBase::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(m_wakeFd, &one, sizeof one);
    }
}

int CModBusBase::WaitIo(int fd, int timeoutMs, bool input)
{
    pollfd p[2];
    int n = 0;
    if (m_wakeFd >= 0)
        p[n++] = {m_wakeFd, POLLIN, 0};
    const int ioIndex = n;
    if (fd >= 0)
        p[n++] = {fd, static_cast<short>(input ? POLLIN : 0), 0};
    int r;
    do
        r = poll(p, static_cast<nfds_t>(n), timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return WAIT_FAIL;
    int res = WAIT_TIMEOUT;
    if (m_wakeFd >= 0 && (p[0].revents & POLLIN)) {
        uint64_t v;
        [[maybe_unused]] ssize_t rr = ::read(m_wakeFd, &v, sizeof v);
        res |= WAIT_WAKE;
    }
    if (fd >= 0) {
        if (p[ioIndex].revents & POLLIN)
            res |= WAIT_INPUT;
        else if (p[ioIndex].revents & (POLLERR | POLLHUP | POLLNVAL))
            res |= WAIT_FAIL;
    }
    return res;
}

int CModBusBase::WaitSerial(int capMs)
{
    int64_t t = capMs;
    const int64_t a = Remaining(m_respTimer, m_timeout.load());
    const int64_t b = Remaining(m_frameTimer, m_framePeriod);
    if (a >= 0)
        t = std::min(t, a);
    if (b >= 0)
        t = std::min(t, b);
    return WaitIo(m_port ? m_port->Fd() : -1, static_cast<int>(t));
}

bool CModBusBase::IdleSerial(int capMs)
{
    int64_t t = capMs;
    const int64_t b = Remaining(m_frameTimer, m_framePeriod);
    if (b >= 0)
        t = std::min(t, b);
    return !(WaitIo(m_port ? m_port->Fd() : -1, static_cast<int>(t), false) & WAIT_FAIL);
}

void CModBusBase::EnableRxTx(bool rx, bool tx)
{
    if (rx) {
        m_rxIndex = 0;
        m_rxOn = true;
        StartTimer(m_respTimer);
    } else {
        m_rxOn = false;
    }
    if (tx) {
        if (m_port)
            m_port->Purge(true, false);
        m_txLen = 0;
        m_txOn = true;
    } else {
        m_txOn = false;
    }
}

void CModBusBase::PutByte(uint8_t b)
{
    if (m_txLen < sizeof m_io)
        m_io[m_txLen++] = b;
}

bool CModBusBase::WriteCollected(int timeoutMs)
{
    const uint32_t n = m_txLen;
    m_txLen = 0;
    if (n == 0)
        return true;
    return m_port && m_port->Write(m_io, n, timeoutMs);
}

bool CModBusBase::OpenComPort(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    m_openError.clear();
    if (dataBits != 7 && dataBits != 8) {
        m_openError = "unsupported data bits";
        return false;
    }
    if (parity > 2) {
        m_openError = "unknown parity code";
        return false;
    }
    if (m_port)
        m_port->Close();
    m_port = m_factory ? m_factory() : std::make_unique<SerialPort>();
    if (!m_port) {
        m_openError = "no serial line";
        return false;
    }
    SerialLineSettings line;
    line.baud = baud;
    line.dataBits = dataBits;
    line.parity = parity;
    line.stopBits = 1;
    if (!m_port->Open(path, line)) {
        m_openError = m_port->LastError();
        m_port.reset();
        return false;
    }
    EnableRxTx(false, false);
    return true;
}
