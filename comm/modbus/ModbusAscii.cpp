#include "comm/modbus/ModbusAscii.h"

#include "comm/modbus/Crc16.h"

#include <cstring>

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

int CModBusAscii::PortOpen(int, const std::string& path, uint32_t baud, uint8_t parity)
{
    m_endChar = '\n';
    if (!OpenComPort(path, baud, 8, parity))
        return MB_ERR_PORT;
    m_framePeriod = m_timeout.load();
    StopTimer(m_frameTimer);
    return 0;
}

bool CModBusAscii::SetTimeout(uint32_t ms)
{
    const bool ok = CModBusBase::SetTimeout(ms);
    m_framePeriod = m_timeout.load();
    return ok;
}

void CModBusAscii::Start()
{
    EnableRxTx(true, false);
    // Nothing is asked yet: the receiver only listens for stray characters.
    StopTimer(m_respTimer);
    m_rxState = RX_IDLE;
    m_txState = 0;
    PostEvent(MB_EV_READY);
}

void CModBusAscii::Stop()
{
    EnableRxTx(false, false);
    StopTimer(m_frameTimer);
}

int CModBusAscii::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    if (m_rxState != RX_IDLE || len == 0 || len + 2u > sizeof m_frame)
        return MB_FRAME_SHORT;
    m_frame[0] = station;
    std::memcpy(m_frame + 1, pdu, len);
    m_frame[len + 1] = Lrc8(m_frame, len + 1u);
    m_txCursor = 0;
    m_txLeft = static_cast<uint16_t>(len + 2);
    m_txState = 1;
    StopTimer(m_respTimer);
    EnableRxTx(false, true);
    return 0;
}

bool CModBusAscii::TxByte()
{
    switch (m_txState) {
    case 1:
        PutByte(':');
        m_txState = 2;
        return true;
    case 2:
        if (m_txLeft) {
            const uint8_t b = m_frame[m_txCursor++];
            PutByte(static_cast<uint8_t>(kHex[b >> 4]));
            PutByte(static_cast<uint8_t>(kHex[b & 15]));
            --m_txLeft;
        } else {
            PutByte('\r');
            m_txState = 3;
        }
        return true;
    case 3:
        PutByte(m_endChar);
        m_txState = 4;
        return true;
    case 4:
        m_txState = 0;
        PostEvent(MB_EV_SENT);
        return true;
    default:
        EnableRxTx(true, false);
        return false;
    }
}

void CModBusAscii::BeginFrame()
{
    m_len = 0;
    m_lowNibble = false;
    m_bad = false;
    m_rxState = RX_RECEIVING;
    StartTimer(m_frameTimer);
}

void CModBusAscii::DropFrame()
{
    m_rxState = RX_IDLE;
    StopTimer(m_frameTimer);
    // Keep waiting for a whole reply, bounded by a fresh time-out.
    if (m_rxOn && IsBusy())
        StartTimer(m_respTimer);
}

int CModBusAscii::RxByte(uint8_t c)
{
    switch (m_rxState) {
    case RX_IDLE:
        if (c == ':') {
            BeginFrame();
            StopTimer(m_respTimer);
        }
        break;
    case RX_RECEIVING:
        StartTimer(m_frameTimer);
        if (c == ':') {
            BeginFrame();
        } else if (c == '\r') {
            if (m_lowNibble)
                m_bad = true;
            m_rxState = RX_WAIT_END;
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
    case RX_WAIT_END:
        if (c == m_endChar) {
            StopTimer(m_frameTimer);
            m_rxState = RX_IDLE;
            EnableRxTx(false, false);
            StopTimer(m_respTimer);
            PostEvent(MB_EV_FRAME);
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
    if (m_rxState == RX_RECEIVING || m_rxState == RX_WAIT_END)
        DropFrame();
    StopTimer(m_frameTimer);
    return 0;
}

void CModBusAscii::OnResponseTimeout()
{
    EnableRxTx(false, false);
    m_rxState = RX_IDLE;
    StopTimer(m_respTimer);
    StopTimer(m_frameTimer);
    if (IsBusy())
        Finish(MB_ERR_TIMEOUT);
}

bool CModBusAscii::Pump()
{
    if (m_txOn) {
        while (m_txOn && TxByte()) {
        }
        const int n = static_cast<int>(m_txLen);
        return WriteCollected(200 + 2 * n);
    }
    if (!m_rxOn || !m_port)
        return IdleSerial(20);
    const int w = WaitSerial(20);
    if (w & WAIT_FAIL)
        return false;
    if (!(w & WAIT_INPUT))
        return true;
    // Characters feed the state machine as they come: a reply may arrive in pieces.
    const long n = m_port->Read(m_io, sizeof m_io);
    if (n < 0)
        return false;
    for (long i = 0; i < n && m_rxOn; ++i)
        RxByte(m_io[i]);
    return true;
}

int CModBusAscii::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    if (m_len < 3)
        return MB_FRAME_SHORT;
    uint8_t sum = 0;
    for (uint16_t i = 0; i < m_len; ++i)
        sum = static_cast<uint8_t>(sum + m_frame[i]);
    if (m_bad || sum != 0)
        return MB_FRAME_CHECKSUM;
    station = m_frame[0];
    pdu = m_frame + 1;
    len = static_cast<uint16_t>(m_len - 2);
    return MB_FRAME_OK;
}

bool CModBusAscii::ResumeListening()
{
    m_rxState = RX_IDLE;
    StopTimer(m_frameTimer);
    EnableRxTx(true, false);
    return true;
}

void CModBusAscii::Abandon()
{
    CModBusBase::Abandon();
    m_rxState = RX_IDLE;
    m_txState = 0;
}
