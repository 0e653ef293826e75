// Modbus RTU on a serial line: station, PDU and CRC-16, frames ended by length or silence.
#pragma once

#include "comm/modbus/ModbusBase.h"

class CModbusRTU : public CModBusBase
{
public:
    int PortOpen(int unused, const std::string& path, uint32_t baud, uint8_t parity) override;
    void Start() override;
    void Stop() override;
    int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len) override;
    int Send(uint8_t station, const uint8_t* pdu, uint16_t len) override;
    int RxByte(uint8_t c) override;
    bool TxByte() override;
    void OnResponseTimeout() override;
    int OnFrameTimeout() override;
    bool Pump() override;
    bool ResumeListening() override;
    void Abandon() override;

    // Silence that ends a reply frame, by baud rate (ms).
    static uint32_t ReadInterval(uint32_t baud);

private:
    enum { RX_INITIAL = 0, RX_IDLE = 1, RX_RECEIVING = 2, RX_ERROR = 4 };
    // Frame length at which the reply is complete: the expected length, or the
    // 5 bytes of an exception reply.
    uint32_t Target() const;

    uint8_t m_frame[256] = {};
    uint16_t m_frameLen = 0;
    uint16_t m_txCursor = 0;
    uint16_t m_txLeft = 0;
    int m_txState = 0;
    int m_rxState = RX_INITIAL;
    uint32_t m_baud = 9600;
};
