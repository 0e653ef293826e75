// Base of the four Modbus transports that CModBus drives from its worker thread:
// the one-slot event mailbox, the transaction's result fields, the response and
// frame-end timers, the port's input/output buffer and the serial port itself.
#pragma once

#include "comm/modbus/ModbusTypes.h"
#include "comm/serial/SerialIO.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

using SerialFactory = std::function<std::unique_ptr<ISerialIO>()>;

class CModBusBase
{
public:
    CModBusBase();
    virtual ~CModBusBase();
    CModBusBase(const CModBusBase&) = delete;
    CModBusBase& operator=(const CModBusBase&) = delete;

    // Opens the serial port (serial transports): 0 or MB_ERR_PORT.
    virtual int PortOpen(int unused, const std::string& path, uint32_t baud, uint8_t parity);
    virtual void Start();
    virtual void Stop();
    // The frame last received: MB_FRAME_OK, MB_FRAME_SHORT or MB_FRAME_CHECKSUM.
    virtual int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len);
    // Starts sending one request: 0, or MB_FRAME_SHORT when it cannot be sent now.
    virtual int Send(uint8_t station, const uint8_t* pdu, uint16_t len);
    virtual int RxByte(uint8_t c);
    virtual bool TxByte();
    // Hands out the next event; runs the pump and the timers when none waits.
    virtual bool GetEvent(uint32_t& ev);
    // Response time-out, clamped to 50..9000 ms; false when it had to clamp.
    virtual bool SetTimeout(uint32_t ms);
    virtual void OnResponseTimeout();
    virtual int OnFrameTimeout();
    virtual void PortClose();
    // Moves bytes between the port and the buffers; false on a port failure.
    virtual bool Pump();
    // After a frame the master ignored (another function code): true when the
    // transport keeps listening for the real reply until its response time-out.
    virtual bool ResumeListening();
    // Drops the state of a transaction the asker gave up, and pending input.
    virtual void Abandon();

    // Mailbox and result fields; these cross threads.
    void PostEvent(uint32_t code);
    void ClearEvents();
    void Finish(int code);
    int TakeResult();
    void SetBusy() { m_busy.store(true, std::memory_order_release); }
    void ClearBusy();
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    bool HasError() const { return m_error.load(std::memory_order_acquire); }
    int PeekResult() const { return m_result.load(std::memory_order_acquire); }
    void SetExpectedLength(uint32_t n) { m_expected = n; }
    uint32_t GetTimeout() const { return m_timeout.load(); }

    // Asking thread: waits until the transport is no longer busy, the link
    // closed (*open false) or the deadline passed. True when no longer busy.
    bool WaitDone(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* open);
    // Wakes every waiter: the asking thread and a blocked worker.
    void NotifyAll();
    // Interrupts a blocking wait of the worker thread.
    void Wake();
    // Wakes the worker unless it is looking for events right now.
    void WakeIfWaiting()
    {
        if (!m_spinning.load())
            Wake();
    }

    void EnableRxTx(bool rx, bool tx);
    void SetSerialFactory(SerialFactory f) { m_factory = std::move(f); }
    // Why the last port open failed.
    const std::string& OpenError() const { return m_openError; }

    // Requests from other threads: give up the pending transaction; stop.
    std::atomic<bool> m_abandon {false};
    std::atomic<bool> m_stopping {false};

protected:
    enum { WAIT_TIMEOUT = 0, WAIT_INPUT = 1, WAIT_WAKE = 2, WAIT_FAIL = 4 };

    bool OpenComPort(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity);
    // Waits for input on fd (-1: none) or a wake-up, at most timeoutMs (-1: no limit).
    // Without `input`, only a failure of fd (hang-up, error) ends the wait early.
    int WaitIo(int fd, int timeoutMs, bool input = true);
    // The serial pumps' idle wait: a wake-up, a timer, or the line failing.
    bool IdleSerial(int capMs);
    bool Interrupted() const { return m_abandon.load() || m_stopping.load(); }
    // Hands out the pending event, if any.
    bool TakePending(uint32_t& ev);
    // Looks for an event for up to `us` microseconds, yielding the processor
    // meanwhile: a caller that asks again at once then needs no wake-up.
    bool SpinForEvent(uint32_t& ev, int us);
    void PutByte(uint8_t b);
    // Writes the collected bytes in one go; false on a failed or short write.
    bool WriteCollected(int timeoutMs);
    // The serial pump's wait: input, a wake-up or the next timer, capped at capMs.
    int WaitSerial(int capMs);
    // Fires the timers that ran out.
    void CheckTimers();

    struct Timer {
        bool running = false;
        uint64_t start = 0;
    };
    static uint64_t NowMs();
    void StartTimer(Timer& t) { t.running = true; t.start = NowMs(); }
    static void StopTimer(Timer& t) { t.running = false; }
    static bool Expired(const Timer& t, uint32_t period)
    {
        return t.running && NowMs() - t.start > period;
    }
    static int64_t Remaining(const Timer& t, uint32_t period);

    uint32_t m_expected = 0;
    std::atomic<uint32_t> m_timeout {50};
    Timer m_respTimer;
    std::atomic<uint32_t> m_framePeriod {50};
    Timer m_frameTimer;
    std::unique_ptr<ISerialIO> m_port;
    bool m_rxOn = false;
    bool m_txOn = false;
    uint8_t m_io[513] = {};
    uint32_t m_rxIndex = 0;
    uint32_t m_txLen = 0;
    std::string m_openError;

private:
    std::mutex m_mx;
    std::condition_variable m_cv;
    uint32_t m_evCode = 0;
    bool m_evPending = false;
    std::atomic<int> m_result {0};
    std::atomic<bool> m_error {false};
    std::atomic<bool> m_busy {false};
    int m_wakeFd = -1;
    std::atomic<bool> m_spinning {false};
    SerialFactory m_factory;
};
