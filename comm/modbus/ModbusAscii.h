// Modbus ASCII on a serial line: ':' + upper-case hex of station, PDU and LRC + CR LF.
#pragma once

#include "comm/modbus/ModbusBase.h"

class CModBusAscii : public CModBusBase
{
public:
    int PortOpen(int unused, const std::string& path, uint32_t baud, uint8_t parity) override;
    void Start() override;
    void Stop() override;
    int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len) override;
    int Send(uint8_t station, const uint8_t* pdu, uint16_t len) override;
    int RxByte(uint8_t c) override;
    bool TxByte() override;
    bool SetTimeout(uint32_t ms) override;
    void OnResponseTimeout() override;
    int OnFrameTimeout() override;
    bool Pump() override;
    bool ResumeListening() override;
    void Abandon() override;

private:
    enum { RX_IDLE = 0, RX_RECEIVING = 1, RX_WAIT_END = 2 };
    void BeginFrame();
    void DropFrame();

    uint8_t m_frame[256] = {};
    uint16_t m_len = 0;
    bool m_lowNibble = false;
    bool m_bad = false;  // a character that is not an upper-case hex digit, or an odd count
    uint16_t m_txCursor = 0;
    uint16_t m_txLeft = 0;
    int m_txState = 0;
    uint8_t m_endChar = '\n';
    int m_rxState = RX_IDLE;
};
