// Modbus RTU on a serial line: station, PDU and CRC-16, frames ended by length or silence.
#pragma once

#include "comm/modbus/ModbusSerial.h"

class CModbusRTU : public CModbusSerial
{
public:
    CModbusRTU() : CModbusSerial(kRtuFraming) {}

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
    enum class RxState { Initial, Idle, Receiving, Error };
    enum class TxState { Idle, FramePending };

    void ResetReceiver() override;
    // The frame-end silence by baud rate.
    void SetComTimeouts(uint32_t baud) override;
    // Frame length at which the reply is complete: the expected length, or the
    // length of an exception reply.
    uint32_t Target() const;

    uint8_t m_frame[256] = {};
    uint16_t m_frameLen = 0;
    TxState m_txState = TxState::Idle;
    RxState m_rxState = RxState::Initial;
};
