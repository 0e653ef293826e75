/*
 * Builds, checks and unpacks the frames of the four Modbus link types, one table of three
 * functions per type. A build function wraps a PDU in its header and checksum and returns the
 * frame size, or 0 when the PDU is empty or the buffer too small. On reception the check must
 * accept the frame before the take function runs, since taking subtracts the overhead from the
 * size without testing it. The PDU pointer handed out points into the caller's frame, so it is
 * valid only as long as that buffer is unchanged.
 */
#include "comm/modbus/ModbusFraming.h"

#include "comm/modbus/Crc16.h"
#include "comm/modbus/ModbusTypes.h"
#include "support/bytes/ByteIO.h"

#include <cstring>

namespace {

// ---- RTU: station, PDU, CRC ----

size_t RtuBuild(uint8_t* out, size_t cap, uint8_t station, const uint8_t* pdu, uint16_t len, uint16_t)
{
    const size_t n = kRtuFraming.FrameLength(len);
    if (len == 0 || n > cap)
        return 0;
    out[0] = station;
    std::memcpy(out + 1, pdu, len);
    // The CRC covers station and PDU and goes out low byte first, which RtuCheck relies on.
    const uint16_t crc = Crc16(out, len + 1u);
    out[len + 1] = static_cast<uint8_t>(crc);
    out[len + 2] = static_cast<uint8_t>(crc >> 8);
    return n;
}

int RtuCheck(const uint8_t* f, size_t n)
{
    // The shortest frame is station, function code and two CRC bytes.
    if (n < 4)
        return MB_FRAME_SHORT;
    // Running the CRC on over its own two trailing bytes leaves 0 for an intact frame.
    return Crc16(f, n) == 0 ? MB_FRAME_OK : MB_FRAME_CHECKSUM;
}

void StationFirst(const uint8_t* f, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len,
                  size_t checksum)
{
    station = f[0];
    pdu = f + 1;
    len = static_cast<uint16_t>(n - 1 - checksum);
}

void RtuTake(const uint8_t* f, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    StationFirst(f, n, station, pdu, len, 2);
}

// ---- ASCII (binary frame): station, PDU, LRC ----

size_t AsciiBuild(uint8_t* out, size_t cap, uint8_t station, const uint8_t* pdu, uint16_t len, uint16_t)
{
    const size_t n = kAsciiFraming.FrameLength(len);
    if (len == 0 || n > cap)
        return 0;
    out[0] = station;
    std::memcpy(out + 1, pdu, len);
    out[len + 1] = Lrc8(out, len + 1u);
    return n;
}

int AsciiCheck(const uint8_t* f, size_t n)
{
    if (n < 3)
        return MB_FRAME_SHORT;
    // The LRC is the negated byte sum, so adding it brings the total to 0 modulo 256: 01 + 03 + FC
    // gives 0x100.
    uint8_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum = static_cast<uint8_t>(sum + f[i]);
    return sum == 0 ? MB_FRAME_OK : MB_FRAME_CHECKSUM;
}

void AsciiTake(const uint8_t* f, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    StationFirst(f, n, station, pdu, len, 1);
}

// ---- TCP: MBAP header, PDU ----

constexpr size_t kMbap = 7;

size_t TcpBuild(uint8_t* out, size_t cap, uint8_t station, const uint8_t* pdu, uint16_t len, uint16_t tid)
{
    const size_t n = kTcpFraming.FrameLength(len);
    if (len == 0 || n > cap)
        return 0;
    Put16BE(out, tid);
    Put16BE(out + 2, 0);
    // The length field counts the station byte too: a 5-byte PDU gives 6 here and a 12-byte frame.
    Put16BE(out + 4, static_cast<uint16_t>(len + 1));
    out[6] = station;
    std::memcpy(out + kMbap, pdu, len);
    return n;
}

int TcpCheck(const uint8_t*, size_t n)
{
    if (n == 0)
        return MB_FRAME_SHORT;
    // There is no checksum to test; this code also reports a frame with nothing after its header.
    return n > kMbap ? MB_FRAME_OK : MB_FRAME_CHECKSUM;
}

void TcpTake(const uint8_t* f, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    station = f[6];
    pdu = f + kMbap;
    len = static_cast<uint16_t>(n - kMbap);
}

// ---- USB: 0x55, total length, station, PDU ----

constexpr size_t kUsbHead = 4;

size_t UsbBuild(uint8_t* out, size_t cap, uint8_t station, const uint8_t* pdu, uint16_t len, uint16_t)
{
    const size_t n = kUsbFraming.FrameLength(len);
    if (len == 0 || n > cap)
        return 0;
    out[0] = 0x55;
    // Unlike the TCP field, this length covers the whole frame, header included, and is
    // little-endian.
    Put16LE(out + 1, static_cast<uint16_t>(n));
    out[3] = station;
    std::memcpy(out + kUsbHead, pdu, len);
    return n;
}

int UsbCheck(const uint8_t*, size_t n)
{
    if (n == 0)
        return MB_FRAME_SHORT;
    return n > kUsbHead ? MB_FRAME_OK : MB_FRAME_CHECKSUM;
}

void UsbTake(const uint8_t* f, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len)
{
    // The reply's own marker and length are not checked.
    station = f[3];
    pdu = f + kUsbHead;
    len = static_cast<uint16_t>(n - kUsbHead);
}

} // namespace

// The two numbers are the bytes before and after the PDU; they must match the offsets used in the
// functions.
const ModbusFraming kRtuFraming {"RTU", 1, 2, RtuBuild, RtuCheck, RtuTake};
const ModbusFraming kAsciiFraming {"ASCII", 1, 1, AsciiBuild, AsciiCheck, AsciiTake};
const ModbusFraming kTcpFraming {"TCP", 7, 0, TcpBuild, TcpCheck, TcpTake};
const ModbusFraming kUsbFraming {"USB", 4, 0, UsbBuild, UsbCheck, UsbTake};

uint16_t ModbusTcp_TransactionId(const uint8_t* frame) { return Get16BE(frame); }
// Reads bytes 4 and 5, so the caller needs at least six received bytes.
uint16_t ModbusTcp_LengthField(const uint8_t* frame) { return Get16BE(frame + 4); }
