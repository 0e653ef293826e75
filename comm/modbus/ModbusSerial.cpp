/*
 * Wraps a serial port with two software timers and one buffer, and drives the part of a
 * transaction that the serial transports share. GetEvent hands out a pending event or else lets
 * the transport's Pump sleep and move bytes, then runs the timers; events posted on the way come
 * out of a later call. The response timer bounds the wait for a reply, the frame-end timer the
 * silence after its bytes. m_unsettled carries a failed transaction over to the next
 * DiscardStaleInput, which then waits for a quiet line.
 */
#include "comm/modbus/ModbusSerial.h"

#include "comm/serial/SerialPort.h"

#include <algorithm>
#include <chrono>

uint64_t ModbusSerialLine::NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t ModbusSerialLine::Remaining(const Timer& t, uint32_t period)
{
    if (!t.running)
        return -1;
    // The extra millisecond below matches Expired, which needs more than the period to have
    // passed. With start 1000 and period 50, this gives 1 at 1050, when the timer has not expired,
    // and 0 at 1051, when it has. Without it the worker would spin through that last millisecond.
    const int64_t left = static_cast<int64_t>(t.start + period) - static_cast<int64_t>(NowMs());
    return std::max<int64_t>(left + 1, 0);
}

bool ModbusSerialLine::Open(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    m_error.clear();
    if (dataBits != 7 && dataBits != 8) {
        m_error = "unsupported data bits";
        return false;
    }
    if (parity > 2) {
        m_error = "unknown parity code";
        return false;
    }
    // The old port is closed before the new one opens, so the same device can be reopened.
    // Arguments refused above leave the old port open.
    Close();
    std::unique_ptr<ISerialIO> port = m_factory ? m_factory() : std::make_unique<SerialPort>();
    if (!port) {
        m_error = "no serial line";
        return false;
    }
    SerialLineSettings line;
    line.baud = baud;
    line.dataBits = dataBits;
    line.parity = parity;
    line.stopBits = 1;
    if (!port->Open(path, line)) {
        m_error = port->LastError();
        return false;
    }
    m_port = std::move(port);
    StopTimer(response);
    StopTimer(frameEnd);
    return true;
}

void ModbusSerialLine::Close()
{
    if (m_port) {
        m_port->Close();
        m_port.reset();
    }
}

bool ModbusSerialLine::WriteWhole(const uint8_t* data, size_t n)
{
    if (n == 0)
        return true;
    // Write constant 200 ms plus 1 ms per byte.
    return m_port && m_port->Write(data, n, 200 + static_cast<int>(n));
}

long ModbusSerialLine::Read(uint8_t* buf, size_t n)
{
    return m_port ? m_port->Read(buf, n) : -1;
}

void ModbusSerialLine::DiscardInput()
{
    if (m_port)
        m_port->Purge(true, false);
}

int ModbusSerialLine::Wait(ModbusMailbox& mailbox, bool input, int timeoutMs)
{
    return mailbox.WaitIo(m_port ? m_port->Fd() : -1, timeoutMs, input);
}

bool ModbusSerialLine::WaitQuiet(ModbusMailbox& mailbox, uint32_t quietMs, uint32_t maxMs)
{
    const uint64_t end = NowMs() + maxMs;
    // Input moves quietUntil but not `end`. With quietMs 250 and maxMs 500, input at 200 ms moves
    // the goal to 450; more at 400 moves it to 650, past the limit, so the wait gives up at 500.
    uint64_t quietUntil = NowMs() + quietMs;
    for (;;) {
        DiscardInput();
        const uint64_t now = NowMs();
        if (now >= quietUntil)
            return true;
        if (now >= end || mailbox.Interrupted())
            return false;
        const int w = Wait(mailbox, true, static_cast<int>(std::min(quietUntil, end) - now));
        if (w & ModbusMailbox::WAIT_FAIL)
            return false;
        if (w & ModbusMailbox::WAIT_INPUT)
            quietUntil = NowMs() + quietMs;
    }
}

// ---- the serial transports' common part ----

bool CModbusSerial::OpenComPort(const std::string& path, uint32_t baud, uint8_t parity)
{
    m_openError.clear();
    m_unsettled = false;
    m_txLen = 0;
    m_rxOn = false;
    m_replyDue = false;
    if (!m_line.Open(path, baud, 8, parity)) {
        m_openError = m_line.Error();
        return false;
    }
    return true;
}

void CModbusSerial::EnableRxTx(bool rx, bool tx)
{
    if (rx) {
        m_rxOn = true;
        ModbusSerialLine::StartTimer(m_line.response);
    } else {
        m_rxOn = false;
    }
    if (!tx)
        m_txLen = 0;
}

bool CModbusSerial::WriteFrame()
{
    const uint32_t n = m_txLen;
    // Zeroed before the write, so a failed write leaves nothing to be sent again.
    m_txLen = 0;
    return m_line.WriteWhole(m_line.io, n);
}

int CModbusSerial::WaitLine()
{
    int64_t t = ModbusSerialLine::Remaining(m_line.frameEnd, m_framePeriod);
    if (m_rxOn) {
        const int64_t r = ModbusSerialLine::Remaining(m_line.response, m_timeout.load());
        // A negative value means that a timer is not running and must not win. With 33 ms of
        // silence and 900 ms of response time left the wait is 33 ms; with neither timer it has no
        // limit.
        if (r >= 0 && (t < 0 || r < t))
            t = r;
    }
    return m_line.Wait(m_mailbox, m_rxOn, static_cast<int>(t));
}

void CModbusSerial::CheckTimers()
{
    if (ModbusSerialLine::Expired(m_line.response, m_timeout.load())) {
        ModbusSerialLine::StopTimer(m_line.response);
        OnResponseTimeout();
    }
    // The frame-end timer is not stopped here: OnFrameTimeout has to do it, or the expired timer
    // would fire again on every pass.
    if (ModbusSerialLine::Expired(m_line.frameEnd, m_framePeriod))
        OnFrameTimeout();
}

bool CModbusSerial::GetEvent(uint32_t& ev)
{
    if (m_mailbox.Take(ev))
        return true;
    if (!Pump()) {
        ev = MB_EV_IOFAIL;
        return true;
    }
    CheckTimers();
    return false;
}

void CModbusSerial::OnFinish(int code)
{
    m_replyDue = false;
    EnableRxTx(false, false);
    // Without a whole reply on the line its answer may still be on its way.
    if (code == MB_ERR_NO_REPLY || code == MB_ERR_CHECKSUM || code == MB_ERR_TIMEOUT || code == MB_ERR_STATION)
        m_unsettled = true;
}

void CModbusSerial::DiscardStaleInput()
{
    if (!m_line.IsOpen())
        return;
    if (m_unsettled) {
        // The last request went unanswered: wait until its answer, late or cut
        // off, has passed, so that it cannot pass for this request's answer. The
        // wait is short, so that the attempt still ends within the asker's limit.
        const uint32_t quiet = std::min<uint32_t>(m_timeout.load(), kSettleQuietMs);
        // A time-out of 1000 ms asks for 250 ms of quiet within at most 500; one of 100 ms asks
        // for 100 within 200.
        m_line.WaitQuiet(m_mailbox, quiet, 2 * quiet);
        m_unsettled = false;
    }
    m_line.DiscardInput();
    ResetReceiver();
}

void CModbusSerial::Abandon()
{
    m_replyDue = false;
    EnableRxTx(false, false);
    ModbusSerialLine::StopTimer(m_line.response);
    ModbusSerialLine::StopTimer(m_line.frameEnd);
    m_line.DiscardInput();
    ResetReceiver();
    m_unsettled = true;
}
