#include "comm/modbus/ModbusRtu.h"

#include "comm/modbus/Crc16.h"

#include <algorithm>
#include <cstring>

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
    if (!OpenComPort(path, baud, 8, parity))
        return MB_ERR_PORT;
    m_baud = baud;
    // The frame-end timer measures the silence after the last byte of a reply.
    m_framePeriod = ReadInterval(baud);
    StopTimer(m_frameTimer);
    m_rxState = RX_INITIAL;
    return 0;
}

void CModbusRTU::Start()
{
    m_rxState = RX_IDLE;
    m_txState = 0;
    EnableRxTx(false, false);
}

void CModbusRTU::Stop()
{
    EnableRxTx(false, false);
    StopTimer(m_frameTimer);
}

int CModbusRTU::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    if (m_rxState != RX_IDLE || len == 0 || len + 3u > sizeof m_frame)
        return MB_FRAME_SHORT;
    m_frame[0] = station;
    std::memcpy(m_frame + 1, pdu, len);
    const uint16_t crc = Crc16(m_frame, len + 1u);
    m_frame[len + 1] = static_cast<uint8_t>(crc);
    m_frame[len + 2] = static_cast<uint8_t>(crc >> 8);
    m_txCursor = 0;
    m_txLeft = static_cast<uint16_t>(len + 3);
    m_txState = 5;
    m_frameLen = 0;
    StopTimer(m_respTimer);
    EnableRxTx(false, true);
    return 0;
}

bool CModbusRTU::TxByte()
{
    if (m_txState != 5)
        return false;
    if (m_txLeft) {
        PutByte(m_frame[m_txCursor++]);
        --m_txLeft;
    } else {
        PostEvent(MB_EV_SENT);
        m_txState = 0;
    }
    return true;
}

int CModbusRTU::RxByte(uint8_t c)
{
    switch (m_rxState) {
    case RX_IDLE:
        m_frame[0] = c;
        m_frameLen = 1;
        m_rxState = RX_RECEIVING;
        // The reply has begun: from here on silence and length end it.
        StopTimer(m_respTimer);
        StartTimer(m_frameTimer);
        break;
    case RX_RECEIVING:
        if (m_frameLen >= sizeof m_frame) {
            m_rxState = RX_ERROR;
        } else {
            m_frame[m_frameLen++] = c;
        }
        StartTimer(m_frameTimer);
        break;
    default:
        StartTimer(m_frameTimer);
        break;
    }
    return 0;
}

int CModbusRTU::OnFrameTimeout()
{
    switch (m_rxState) {
    case RX_INITIAL:
        PostEvent(MB_EV_READY);
        break;
    case RX_RECEIVING:
        PostEvent(MB_EV_FRAME);
        StopTimer(m_respTimer);
        break;
    case RX_ERROR:
        // Frame dropped: keep waiting for a reply, bounded by a fresh time-out.
        if (m_rxOn)
            StartTimer(m_respTimer);
        break;
    default:
        break;
    }
    StopTimer(m_frameTimer);
    m_rxState = RX_IDLE;
    return 0;
}

void CModbusRTU::OnResponseTimeout()
{
    EnableRxTx(false, false);
    m_rxState = RX_IDLE;
    StopTimer(m_respTimer);
    StopTimer(m_frameTimer);
    if (IsBusy())
        Finish(MB_ERR_TIMEOUT);
}

uint32_t CModbusRTU::Target() const
{
    if (m_frameLen >= 2 && (m_frame[1] & 0x80))
        return 5;
    if (m_expected == 0)
        return sizeof m_frame;
    return std::min<uint32_t>(m_expected + 3, sizeof m_frame);
}

bool CModbusRTU::Pump()
{
    if (m_txOn) {
        while (TxByte()) {
        }
        const int n = static_cast<int>(m_txLen);
        const bool ok = WriteCollected(200 + n);
        m_txOn = false;
        return ok;
    }
    if (!m_rxOn || !m_port)
        return IdleSerial(20);
    const int w = WaitSerial(20);
    if (w & WAIT_FAIL)
        return false;
    if (!(w & WAIT_INPUT))
        return true;
    const uint32_t have = m_rxState == RX_RECEIVING ? m_frameLen : 0;
    const uint32_t target = Target();
    // Read only up to the end of the expected frame; in the error state, drain.
    uint32_t want = m_rxState == RX_ERROR || have >= target ? sizeof m_io : target - have;
    want = std::clamp<uint32_t>(want, 1, sizeof m_io);
    const long n = m_port->Read(m_io, want);
    if (n < 0)
        return false;
    for (long i = 0; i < n; ++i) {
        RxByte(m_io[i]);
        if (m_rxState == RX_RECEIVING && m_frameLen >= Target()) {
            OnFrameTimeout();
            break;
        }
    }
    return true;
}

int CModbusRTU::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    if (m_frameLen < 4)
        return MB_FRAME_SHORT;
    if (Crc16(m_frame, m_frameLen) != 0)
        return MB_FRAME_CHECKSUM;
    station = m_frame[0];
    pdu = m_frame + 1;
    len = static_cast<uint16_t>(m_frameLen - 3);
    return MB_FRAME_OK;
}

bool CModbusRTU::ResumeListening()
{
    m_rxState = RX_IDLE;
    m_frameLen = 0;
    StopTimer(m_frameTimer);
    EnableRxTx(true, false);
    return true;
}

void CModbusRTU::Abandon()
{
    CModBusBase::Abandon();
    m_rxState = RX_IDLE;
    m_txState = 0;
    m_frameLen = 0;
}
