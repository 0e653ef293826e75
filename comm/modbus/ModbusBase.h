// Base of the four Modbus transports that CModBus drives from its worker thread:
// the mailbox shared with the master, the response time-out, the expected reply
// length, and the operations every transport has. The serial transports (RTU,
// ASCII) add the serial line (ModbusSerial.h); TCP and USB add their socket or
// device. How a frame looks is each transport's framing table (ModbusFraming.h).
#pragma once

#include "comm/modbus/ModbusFraming.h"
#include "comm/modbus/ModbusMailbox.h"
#include "comm/modbus/ModbusTypes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

class CModBusBase
{
public:
    explicit CModBusBase(const ModbusFraming& framing) : m_framing(framing) {}
    virtual ~CModBusBase() = default;
    CModBusBase(const CModBusBase&) = delete;
    CModBusBase& operator=(const CModBusBase&) = delete;

    // Called when the worker starts and when it stops.
    virtual void Start() {}
    virtual void Stop() {}
    // The frame last received: MB_FRAME_OK, MB_FRAME_SHORT or MB_FRAME_CHECKSUM.
    virtual int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len) = 0;
    // Starts one request: 0, or MB_FRAME_SHORT when it cannot be sent now.
    virtual int Send(uint8_t station, const uint8_t* pdu, uint16_t len) = 0;
    // Hands out the next event; otherwise moves bytes and sleeps until there is
    // something to do (input, a wake-up, a timer). Never spins.
    virtual bool GetEvent(uint32_t& ev) = 0;
    // Response time-out, clamped to 50..9000 ms; false when it had to clamp.
    virtual bool SetTimeout(uint32_t ms);
    // Closes the port, socket or device.
    virtual void PortClose() {}
    // Before each request: input left from an earlier transaction (a late reply)
    // is dropped, so that it is not taken as this request's answer.
    virtual void DiscardStaleInput() {}
    // After the request went out: start listening for the reply (serial lines).
    virtual void EnableReceiver() {}
    // After a frame the master ignored (another function code): true when the
    // transport keeps listening for the real reply until its response time-out.
    virtual bool ResumeListening() { return false; }
    // Drops the state of a transaction the asker gave up, and pending input.
    virtual void Abandon() {}
    // True when the whole exchange happens inside Send, so that an asking
    // thread may run a transaction itself while it holds the line lock.
    virtual bool ExchangesInSend() const { return false; }

    // Set while the asking thread runs the transaction: the transport then
    // waits on its port or socket alone, at most attemptMs for the exchange.
    void SetOnAsker(bool on, uint32_t attemptMs = 0)
    {
        m_onAsker = on;
        m_askerAttemptMs = attemptMs;
    }

    // Ends the transaction with a result code (worker thread).
    void Finish(int code)
    {
        OnFinish(code);
        m_mailbox.Finish(code);
    }
    ModbusMailbox& Mailbox() { return m_mailbox; }
    const ModbusFraming& Framing() const { return m_framing; }

    void PostEvent(uint32_t code) { m_mailbox.Post(code); }
    int TakeResult() { return m_mailbox.TakeResult(); }
    bool IsBusy() const { return m_mailbox.IsBusy(); }
    void SetExpectedLength(uint32_t n) { m_expected = n; }
    uint32_t GetTimeout() const { return m_timeout.load(); }
    // Why the last open failed.
    const std::string& OpenError() const { return m_openError; }

protected:
    // Ends the transaction on the port and sees its result, before the asker does.
    virtual void OnFinish(int) {}

    const ModbusFraming& m_framing;
    ModbusMailbox m_mailbox;
    uint32_t m_expected = 0;
    std::atomic<uint32_t> m_timeout {50};
    bool m_onAsker = false;
    uint32_t m_askerAttemptMs = 0;
    std::string m_openError;
};
