/*
 * Send does the whole exchange: it builds the frame, writes it and reads the reply into m_rx, then
 * posts an event. GetEvent takes that event from the mailbox, and Receive only parses the m_rxLen
 * bytes the exchange left behind, so it belongs after a Send that returned 0.
 */
#include "comm/modbus/ModbusUsb.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

int UsbDev_Open(const char*) { return 0; }

bool UsbDev_Write(int, const uint8_t*, uint32_t, uint32_t* written)
{
    if (written)
        *written = 0;
    return false;
}

bool UsbDev_Read(int, uint8_t*, uint32_t, uint32_t* got)
{
    if (got)
        *got = 0;
    return false;
}

void UsbDev_Close(int) {}

int CModbusUSB::Connect(const std::string& path, uint32_t, uint32_t)
{
    m_handle = UsbDev_Open(path.c_str());
    return m_handle == -1 ? MB_ERR_USB : 0;
}

bool CModbusUSB::Exchange(uint16_t frameLen, uint8_t station)
{
    if (m_handle == -1)
        return false;
    uint32_t written = 0;
    if (!UsbDev_Write(m_handle, m_tx, frameLen, &written) || written != frameLen)
        return false;
    // Station 0 is the Modbus broadcast, which gets no reply: a 30 ms pause replaces the read and
    // m_rxLen stays 0.
    if (station == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    uint32_t got = 0;
    // Four header bytes precede the PDU, so an m_expected of 10 asks for 14 bytes, capped at the
    // size of m_rx.
    const uint32_t want = std::min<uint32_t>(m_expected + 4, sizeof m_rx);
    if (!UsbDev_Read(m_handle, m_rx, want, &got))
        return false;
    m_rxLen = static_cast<uint16_t>(std::min<uint32_t>(got, want));
    return true;
}

int CModbusUSB::Send(uint8_t station, const uint8_t* pdu, uint16_t len)
{
    const size_t n = m_framing.build(m_tx, sizeof m_tx, station, pdu, len, 0);
    if (n == 0)
        return MB_FRAME_SHORT;
    m_rxLen = 0;
    if (!Exchange(static_cast<uint16_t>(n), station))
        return MB_FRAME_SHORT;
    PostEvent(station == 0 ? MB_EV_SENT : MB_EV_FRAME);
    return 0;
}

int CModbusUSB::Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    return m_framing.Receive(m_rx, m_rxLen, station, pdu, len);
}

bool CModbusUSB::GetEvent(uint32_t& ev)
{
    if (m_mailbox.Take(ev))
        return true;
    // Nothing to watch but the mailbox: sleep until a request comes.
    m_mailbox.WaitIo(-1, -1);
    return false;
}
