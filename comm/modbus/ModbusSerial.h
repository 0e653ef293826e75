// The serial line under the RTU and ASCII transports (port, timers, I/O buffer),
// and the base the two serial transports share: the event query that pumps the
// line, the timers, and the discard of stale input before each request.
#pragma once

#include "comm/modbus/ModbusBase.h"
#include "comm/serial/SerialIO.h"

#include <functional>
#include <memory>

using SerialFactory = std::function<std::unique_ptr<ISerialIO>()>;

// After an unanswered request the line must be quiet this long (at most the
// response time-out) before the next request goes out.
constexpr uint32_t kSettleQuietMs = 250;

class ModbusSerialLine
{
public:
    struct Timer {
        bool running = false;
        uint64_t start = 0;
    };
    static uint64_t NowMs();
    static void StartTimer(Timer& t) { t = {true, NowMs()}; }
    static void StopTimer(Timer& t) { t.running = false; }
    static bool Expired(const Timer& t, uint32_t period) { return t.running && NowMs() - t.start > period; }
    // Ms until the timer runs out (0 when it has), -1 when it does not run.
    static int64_t Remaining(const Timer& t, uint32_t period);

    ~ModbusSerialLine() { Close(); }

    void SetFactory(SerialFactory f) { m_factory = std::move(f); }
    // Opens the device with 1 stop bit: false with Error() set.
    bool Open(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity);
    void Close();
    bool IsOpen() const { return m_port != nullptr; }
    const std::string& Error() const { return m_error; }

    // Writes the n bytes of a frame in one go; false on a failed or short write.
    bool WriteWhole(const uint8_t* data, size_t n);
    // Takes what waits, at most n bytes: the count, 0 when nothing waits, -1 on a line failure.
    long Read(uint8_t* buf, size_t n);
    // Drops pending input.
    void DiscardInput();
    // Sleeps in poll() until input (with `input` false only a line failure), a
    // wake-up of the mailbox, or timeoutMs (-1: no limit). ModbusMailbox::WAIT_* flags.
    int Wait(ModbusMailbox& mailbox, bool input, int timeoutMs);
    // Drops input until the line has been quiet for quietMs, at most maxMs in
    // all; false when it never fell quiet, the line failed or the wait was interrupted.
    bool WaitQuiet(ModbusMailbox& mailbox, uint32_t quietMs, uint32_t maxMs);

    uint8_t io[513] = {};  // the outgoing frame is collected here; reads land here
    Timer response;
    Timer frameEnd;

private:
    std::unique_ptr<ISerialIO> m_port;
    SerialFactory m_factory;
    std::string m_error;
};

class CModbusSerial : public CModBusBase
{
public:
    using CModBusBase::CModBusBase;

    // Opens the serial port (8 data bits): 0 or MB_ERR_PORT.
    virtual int PortOpen(int unused, const std::string& path, uint32_t baud, uint8_t parity) = 0;
    void PortClose() override { m_line.Close(); }
    // Pending event; else pumps the line (sleeping until there is something to
    // do) and runs the timers.
    bool GetEvent(uint32_t& ev) override;
    void DiscardStaleInput() override;
    void Abandon() override;
    // The request has gone out: its reply is due from here on.
    void EnableReceiver() override
    {
        m_replyDue = true;
        EnableRxTx(true, false);
    }
    // Receiver on (restarts the response timer) or off; transmitter off drops an unsent frame.
    void EnableRxTx(bool rx, bool tx);

    virtual int RxByte(uint8_t c) = 0;
    // The transmit side of the pump: the collected frame goes out in one write
    // and "frame sent" is posted; false on a port failure.
    virtual bool TxByte() = 0;
    virtual void OnResponseTimeout() = 0;
    virtual int OnFrameTimeout() = 0;
    // Moves bytes between the port and the buffers; false on a port failure.
    virtual bool Pump() = 0;

    void SetSerialFactory(SerialFactory f) { m_line.SetFactory(std::move(f)); }

protected:
    // Receiver and transmitter off: what comes after the reply (the rest of an
    // oversized one, noise) stays on the line until the next request drops it.
    void OnFinish(int code) override;
    // Back to waiting for a new frame (nothing half received).
    virtual void ResetReceiver() = 0;
    // Opens the line (8 data bits) with receiver and transmitter off; false with
    // OpenError() set.
    bool OpenComPort(const std::string& path, uint32_t baud, uint8_t parity);
    // The transport's time-outs for a line opened at this baud rate.
    virtual void SetComTimeouts(uint32_t baud) = 0;
    // Appends a byte to the outgoing frame at the transmit length.
    void PutByte(uint8_t c) { m_line.io[m_txLen++] = c; }
    // The byte of the line's buffer at `index`, which moves on by one.
    uint8_t GetByte(uint32_t& index) const { return m_line.io[index++]; }
    // Writes the collected frame whole; false on a port failure.
    bool WriteFrame();
    // Sleeps until input (when the receiver is on), a wake-up or the next timer.
    int WaitLine();
    void CheckTimers();

    ModbusSerialLine m_line;
    uint32_t m_txLen = 0;          // bytes of the frame collected in the line's buffer
    bool m_rxOn = false;
    // A request has gone out and its transaction has not ended: only now is a
    // received frame its answer.
    bool m_replyDue = false;
    std::atomic<uint32_t> m_framePeriod {50};
    // A transaction ended without a whole reply: its answer may still come.
    bool m_unsettled = false;
};
