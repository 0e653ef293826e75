// Modbus ASCII on a serial line: ':' + upper-case hex of station, PDU and LRC + CR LF.
#pragma once

#include "comm/modbus/ModbusSerial.h"

class CModBusAscii : public CModbusSerial
{
public:
    CModBusAscii() : CModbusSerial(kAsciiFraming) {}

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

    // Longest pause between two characters of a frame that is still coming in (ms).
    static uint32_t CharacterGap(uint32_t baud);

private:
    enum class RxState { Idle, Receiving, WaitingForEnd };
    enum class TxState { Idle, FramePending };

    void ResetReceiver() override;
    // Frame end after the response time-out; the character gap by baud rate.
    void SetComTimeouts(uint32_t baud) override;
    void BeginFrame();
    void DropFrame();

    uint8_t m_frame[256] = {};  // the decoded binary frame
    uint16_t m_len = 0;
    bool m_lowNibble = false;
    bool m_bad = false;  // a character that is not an upper-case hex digit, or an odd count
    TxState m_txState = TxState::Idle;
    uint8_t m_endChar = '\n';
    RxState m_rxState = RxState::Idle;
    uint64_t m_lastChar = 0;  // when the last character of the frame came
    uint32_t m_gap = 100;
};
