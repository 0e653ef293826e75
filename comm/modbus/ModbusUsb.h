// The controller family's USB framing: 0x55, total length (little-endian), station, PDU.
// The device functions below are empty on this system: a USB link opens, but every
// exchange fails.
#pragma once

#include "comm/modbus/ModbusBase.h"

int UsbDev_Open(const char* path);
bool UsbDev_Write(int handle, const uint8_t* data, uint32_t len, uint32_t* written);
bool UsbDev_Read(int handle, uint8_t* buf, uint32_t len, uint32_t* got);
void UsbDev_Close(int handle);

class CModbusUSB : public CModBusBase
{
public:
    CModbusUSB() : CModBusBase(kUsbFraming) {}

    // 0, or MB_ERR_USB when the device does not open. Both time-outs are unused.
    int Connect(const std::string& path, uint32_t responseMs, uint32_t usbMs);
    int Send(uint8_t station, const uint8_t* pdu, uint16_t len) override;
    int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len) override;
    bool GetEvent(uint32_t& ev) override;
    void Stop() override { m_handle = -1; }
    void PortClose() override { m_handle = -1; }

private:
    bool Exchange(uint16_t frameLen, uint8_t station);

    int m_handle = -1;
    uint8_t m_tx[4 + MB_MAX_PDU] = {};
    uint8_t m_rx[4 + MB_PDU_AREA] = {};
    uint16_t m_rxLen = 0;
};
