#include "comm/modbus/ModbusAscii.h"

#include <algorithm>

using Line = ModbusSerialLine;

namespace {

const char kHex[] = "0123456789ABCDEF";

// Upper-case hex digit value; 0xFF for anything else.
uint8_t HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return 0xFF;
}

} // namespace

uint32_t CModBusAscii::CharacterGap(uint32_t baud)
{
    // 20 characters of 10 bits, and never below 100 ms.
    const uint32_t chars = baud ? 200000u / baud : 0;
    return std::max<uint32_t>(100, chars);
}

int CModBusAscii::PortOpen(int, const std::string& path, uint32_t baud, uint8_t parity)
{
    m_endChar = '\n';
    if (!OpenComPort(path, baud, parity))
        return MB_ERR_PORT;
    SetComTimeouts(baud);
    m_rxState = RxState::Idle;
    m_txState = TxState::Idle;
    return 0;
}

void CModBusAscii::SetComTimeouts(uint32_t baud)
{
    m_framePeriod = m_timeout.load();
    m_gap = CharacterGap(baud);
}

bool CModBusAscii::SetTimeout(uint32_t ms)
{
    const bool ok = CModbusSerial::SetTimeout(ms);
    m_framePeriod = m_timeout.load();
    return ok;
}

void CModBusAscii::Start()
{
    EnableRxTx(true, false);
    // Nothing is asked yet: the receiver only listens for stray characters.
    Line::StopTimer(m_line.response);
    m_rxState = RxState::Idle;
    m_txState = TxState::Idle;
    PostEvent(MB_EV_READY);
}

void CModBusAscii::Stop()
{
    EnableRxTx(false, false);
    Line::StopTimer(m_line.frameEnd);
}

void CModBusAscii::ResetReceiver()
{
    m_rxState = RxState::Idle;
    m_len = 0;
    Line::StopTimer(m_line.frameEnd);
}

int CModBusAscii::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    if (m_rxState != RxState::Idle)
        return MB_FRAME_SHORT;
    const size_t n = m_framing.build(m_frame, sizeof m_frame, station, pdu, len, 0);
    if (n == 0)
        return MB_FRAME_SHORT;
    // The whole line form of the frame, written in one go by the pump.
    m_txLen = 0;
    PutByte(':');
    for (size_t i = 0; i < n; ++i) {
        PutByte(static_cast<uint8_t>(kHex[m_frame[i] >> 4]));
        PutByte(static_cast<uint8_t>(kHex[m_frame[i] & 15]));
    }
    PutByte('\r');
    PutByte(m_endChar);
    m_txState = TxState::FramePending;
    Line::StopTimer(m_line.response);
    m_rxOn = false;
    return 0;
}

void CModBusAscii::BeginFrame()
{
    m_len = 0;
    m_lowNibble = false;
    m_bad = false;
    m_rxState = RxState::Receiving;
    Line::StartTimer(m_line.frameEnd);
}

void CModBusAscii::DropFrame()
{
    m_rxState = RxState::Idle;
    Line::StopTimer(m_line.frameEnd);
    // A reply cut off after its time-out has run out ends the transaction now.
    if (m_rxOn && m_replyDue && !m_line.response.running)
        OnResponseTimeout();
}

int CModBusAscii::RxByte(uint8_t c)
{
    m_lastChar = Line::NowMs();
    switch (m_rxState) {
    case RxState::Idle:
        if (c == ':')
            BeginFrame();
        break;
    case RxState::Receiving:
        Line::StartTimer(m_line.frameEnd);
        if (c == ':') {
            BeginFrame();
        } else if (c == '\r') {
            if (m_lowNibble)
                m_bad = true;
            m_rxState = RxState::WaitingForEnd;
        } else {
            const uint8_t v = HexValue(c);
            if (v == 0xFF)
                m_bad = true;
            if (!m_lowNibble) {
                if (m_len >= sizeof m_frame) {
                    DropFrame();
                    break;
                }
                m_frame[m_len] = static_cast<uint8_t>(v << 4);
                m_lowNibble = true;
            } else {
                m_frame[m_len] = static_cast<uint8_t>(m_frame[m_len] | v);
                ++m_len;
                m_lowNibble = false;
            }
        }
        break;
    case RxState::WaitingForEnd:
        if (c == m_endChar) {
            Line::StopTimer(m_line.frameEnd);
            m_rxState = RxState::Idle;
            Line::StopTimer(m_line.response);
            // Before the request has gone out a frame is a stray one, whatever
            // request waits to be sent.
            if (m_replyDue) {
                EnableRxTx(false, false);
                PostEvent(MB_EV_FRAME);
            }
        } else if (c == ':') {
            BeginFrame();
        } else {
            DropFrame();
        }
        break;
    }
    return 0;
}

int CModBusAscii::OnFrameTimeout()
{
    if (m_rxState == RxState::Receiving || m_rxState == RxState::WaitingForEnd)
        DropFrame();
    Line::StopTimer(m_line.frameEnd);
    return 0;
}

void CModBusAscii::OnResponseTimeout()
{
    // A frame still coming in character by character may finish; one that
    // stopped mid-way ends the transaction with the time-out.
    if (m_replyDue && m_rxOn && m_rxState != RxState::Idle && Line::NowMs() - m_lastChar < m_gap) {
        m_line.response = {true, m_lastChar + m_gap - m_timeout.load()};
        return;
    }
    EnableRxTx(false, false);
    m_rxState = RxState::Idle;
    Line::StopTimer(m_line.response);
    Line::StopTimer(m_line.frameEnd);
    if (IsBusy())
        Finish(MB_ERR_TIMEOUT);
}

bool CModBusAscii::TxByte()
{
    m_txState = TxState::Idle;
    if (!WriteFrame())
        return false;
    // The receiver listens from the end of the request on.
    m_rxOn = true;
    PostEvent(MB_EV_SENT);
    return true;
}

bool CModBusAscii::Pump()
{
    if (m_txState == TxState::FramePending)
        return TxByte();
    const int w = WaitLine();
    if (w & ModbusMailbox::WAIT_FAIL)
        return false;
    if (!m_rxOn || !(w & ModbusMailbox::WAIT_INPUT))
        return true;
    // Characters feed the state machine as they come: a reply may arrive in pieces.
    const long n = m_line.Read(m_line.io, sizeof m_line.io);
    if (n < 0)
        return false;
    for (uint32_t at = 0; at < static_cast<uint32_t>(n) && m_rxOn;)
        RxByte(GetByte(at));
    return true;
}

int CModBusAscii::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    if (m_len >= 3 && m_bad)
        return MB_FRAME_CHECKSUM;
    return m_framing.Receive(m_frame, m_len, station, pdu, len);
}

bool CModBusAscii::ResumeListening()
{
    m_rxState = RxState::Idle;
    Line::StopTimer(m_line.frameEnd);
    EnableRxTx(true, false);
    return true;
}

void CModBusAscii::Abandon()
{
    CModbusSerial::Abandon();
    m_rxState = RxState::Idle;
    m_txState = TxState::Idle;
}
