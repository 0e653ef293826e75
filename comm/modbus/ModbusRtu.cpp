/*
 * Runs the RTU send and receive states over the serial line. Send builds a frame in the line's
 * buffer, and the next Pump writes it and posts MB_EV_SENT. Later Pump calls sleep on the line and
 * feed what arrives to RxByte until the frame reaches Target or the frame-end timer runs out; both
 * ways end in OnFrameTimeout, which posts MB_EV_FRAME when a reply is due. Receive then checks the
 * bytes left in m_frame. PortOpen leaves the receiver in Initial, where Send refuses to work;
 * Start makes it idle.
 */
#include "comm/modbus/ModbusRtu.h"

#include <algorithm>

using Line = ModbusSerialLine;

uint32_t CModbusRTU::ReadInterval(uint32_t baud)
{
    switch (baud) {
    case 9600: return 240;
    case 14400: return 180;
    case 19200: return 120;
    case 28800: return 90;
    case 38400: return 60;
    case 57600:
    case 115200: return 32;
    default: return 480;
    }
}

int CModbusRTU::PortOpen(int, const std::string& path, uint32_t baud, uint8_t parity)
{
    if (!OpenComPort(path, baud, parity))
        return MB_ERR_PORT;
    SetComTimeouts(baud);
    m_rxState = RxState::Initial;
    m_txState = TxState::Idle;
    return 0;
}

void CModbusRTU::SetComTimeouts(uint32_t baud)
{
    // The frame-end timer measures the silence after the last byte of a reply.
    m_framePeriod = ReadInterval(baud);
}

void CModbusRTU::Start()
{
    m_rxState = RxState::Idle;
    m_txState = TxState::Idle;
    EnableRxTx(false, false);
}

void CModbusRTU::Stop()
{
    EnableRxTx(false, false);
    Line::StopTimer(m_line.frameEnd);
}

void CModbusRTU::ResetReceiver()
{
    if (m_rxState != RxState::Initial)
        m_rxState = RxState::Idle;
    m_frameLen = 0;
    Line::StopTimer(m_line.frameEnd);
}

int CModbusRTU::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    if (m_rxState != RxState::Idle)
        return MB_FRAME_SHORT;
    // The limit is the 256 bytes of m_frame, not the 513 of the buffer being written.
    const size_t n = m_framing.build(m_line.io, sizeof m_frame, station, pdu, len, 0);
    if (n == 0)
        return MB_FRAME_SHORT;
    m_txLen = static_cast<uint32_t>(n);
    m_txState = TxState::FramePending;
    m_frameLen = 0;
    Line::StopTimer(m_line.response);
    // Cleared directly, because EnableRxTx(false, false) would also zero m_txLen and drop the
    // frame just built.
    m_rxOn = false;
    return 0;
}

int CModbusRTU::RxByte(uint8_t c)
{
    switch (m_rxState) {
    case RxState::Idle:
        m_frame[0] = c;
        m_frameLen = 1;
        m_rxState = RxState::Receiving;
        // The reply has begun: from here on silence and length end it.
        Line::StopTimer(m_line.response);
        Line::StartTimer(m_line.frameEnd);
        break;
    case RxState::Receiving:
        if (m_frameLen >= sizeof m_frame)
            m_rxState = RxState::Error;
        else
            m_frame[m_frameLen++] = c;
        Line::StartTimer(m_line.frameEnd);
        break;
    default:
        Line::StartTimer(m_line.frameEnd);
        break;
    }
    return 0;
}

int CModbusRTU::OnFrameTimeout()
{
    switch (m_rxState) {
    case RxState::Initial:
        PostEvent(MB_EV_READY);
        break;
    case RxState::Receiving:
        // Only a request that has gone out has an answer.
        if (m_replyDue)
            PostEvent(MB_EV_FRAME);
        Line::StopTimer(m_line.response);
        break;
    case RxState::Error:
        // Frame dropped: keep waiting for a reply, bounded by a fresh time-out.
        if (m_rxOn)
            Line::StartTimer(m_line.response);
        break;
    default:
        break;
    }
    Line::StopTimer(m_line.frameEnd);
    // m_frameLen stays as it is, because Receive still needs the finished frame.
    m_rxState = RxState::Idle;
    return 0;
}

void CModbusRTU::OnResponseTimeout()
{
    EnableRxTx(false, false);
    m_rxState = RxState::Idle;
    Line::StopTimer(m_line.response);
    Line::StopTimer(m_line.frameEnd);
    if (IsBusy())
        Finish(MB_ERR_TIMEOUT);
}

uint32_t CModbusRTU::Target() const
{
    // A function code with the top bit set marks an exception reply, whose PDU is 2 bytes: 1 + 2 +
    // 2 = 5 bytes in all. Pump asks again after each byte, so a reply expected to have 7 PDU bytes
    // (10 in all) shrinks to 5 once its second byte shows the bit.
    if (m_frameLen >= 2 && (m_frame[1] & 0x80))
        return static_cast<uint32_t>(m_framing.FrameLength(2));
    // With no expected length the frame ends by silence, or when all 256 bytes are filled.
    if (m_expected == 0)
        return sizeof m_frame;
    return static_cast<uint32_t>(std::min<size_t>(m_framing.FrameLength(m_expected), sizeof m_frame));
}

bool CModbusRTU::TxByte()
{
    // The state goes idle before the write, so a frame that fails is not tried again.
    m_txState = TxState::Idle;
    if (!WriteFrame())
        return false;
    PostEvent(MB_EV_SENT);
    return true;
}

bool CModbusRTU::Pump()
{
    if (m_txState == TxState::FramePending)
        return TxByte();
    const int w = WaitLine();
    if (w & ModbusMailbox::WAIT_FAIL)
        return false;
    if (!m_rxOn || !(w & ModbusMailbox::WAIT_INPUT))
        return true;
    const uint32_t have = m_rxState == RxState::Receiving ? m_frameLen : 0;
    const uint32_t target = Target();
    // Read only up to the end of the expected frame; in the error state, drain.
    uint32_t want = m_rxState == RxState::Error || have >= target ? sizeof m_line.io : target - have;
    want = std::clamp<uint32_t>(want, 1, sizeof m_line.io);
    const long n = m_line.Read(m_line.io, want);
    if (n < 0)
        return false;
    for (uint32_t at = 0; at < static_cast<uint32_t>(n);) {
        RxByte(GetByte(at));
        if (m_rxState == RxState::Receiving && m_frameLen >= Target()) {
            OnFrameTimeout();
            // Whatever the same read brought after the end of the frame is dropped here.
            break;
        }
    }
    return true;
}

int CModbusRTU::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    return m_framing.Receive(m_frame, m_frameLen, station, pdu, len);
}

bool CModbusRTU::ResumeListening()
{
    // Drops the frame just received but leaves m_replyDue alone, so a later frame can still be the
    // answer. EnableRxTx restarts the response timer, which gives that frame the full time-out
    // again.
    m_rxState = RxState::Idle;
    m_frameLen = 0;
    Line::StopTimer(m_line.frameEnd);
    EnableRxTx(true, false);
    return true;
}

void CModbusRTU::Abandon()
{
    CModbusSerial::Abandon();
    m_rxState = RxState::Idle;
    m_txState = TxState::Idle;
    m_frameLen = 0;
}
