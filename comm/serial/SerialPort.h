// A serial device on Linux (termios): real ports, USB adapters and pseudo-terminals.
#pragma once

#include "comm/serial/SerialIO.h"

class SerialPort : public ISerialIO
{
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens exclusively (TIOCEXCL and an advisory lock), raw, no flow control,
    // DTR and RTS on. A setting the device refuses (parity on a pseudo-terminal,
    // an unsupported rate) fails the open and closes the device again.
    bool Open(const std::string& path, const SerialLineSettings& line) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    int Fd() const override { return fd_; }
    long Read(void* buf, size_t n) override;
    bool Write(const void* data, size_t n, int timeoutMs) override;
    void Purge(bool input, bool output) override;
    const std::string& LastError() const override { return error_; }

    // Waits up to timeoutMs for input: 1 input waits, 0 time-out, -1 line failure.
    int WaitInput(int timeoutMs);

    // True when the rate has a termios speed code or goes through the arbitrary-rate interface.
    static bool IsSupportedBaud(uint32_t baud);

private:
    bool Fail(const std::string& what);

    int fd_ = -1;
    std::string error_;
};
