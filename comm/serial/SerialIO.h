// The byte line under the serial Modbus transports: a real port (SerialPort) or,
// in tests, an in-process stand-in. Reads never block; callers wait on Fd() with poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SerialLineSettings {
    uint32_t baud = 9600;
    uint8_t dataBits = 8;  // 7 or 8
    uint8_t parity = 0;    // 0 none, 1 odd, 2 even
    uint8_t stopBits = 1;  // 1 or 2
};

class ISerialIO
{
public:
    virtual ~ISerialIO() = default;

    // Opens the device and applies the line settings; false with LastError() set.
    virtual bool Open(const std::string& path, const SerialLineSettings& line) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Descriptor to poll for input; -1 when closed.
    virtual int Fd() const = 0;
    // Takes what is waiting, at most n bytes: the count, 0 when nothing waits,
    // -1 when the line failed (hang-up, device gone, peer closed).
    virtual long Read(void* buf, size_t n) = 0;
    // Writes all n bytes within timeoutMs; false on failure or a short write.
    virtual bool Write(const void* data, size_t n, int timeoutMs) = 0;
    // Discards pending input and/or output.
    virtual void Purge(bool input, bool output) = 0;
    virtual const std::string& LastError() const = 0;
};
