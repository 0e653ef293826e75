// One constant framing table per transport: how a frame is laid out around the
// PDU, built from station and PDU, taken apart again and checked. The transports
// move bytes; what a frame looks like is said here alone.
//
//   RTU    station, PDU, CRC-16 (low byte first)
//   ASCII  station, PDU, LRC -- the binary frame; on the line each byte becomes two
//          upper-case hex digits between ':' and CR LF (the ASCII transport's coding)
//   TCP    MBAP header (transaction id, protocol 0, length, unit), PDU
//   USB    0x55, total length (little-endian), station, PDU
#pragma once

#include <cstddef>
#include <cstdint>

struct ModbusFraming {
    const char* name;
    uint8_t headerLength;    // bytes in front of the PDU (station or unit included)
    uint8_t checksumLength;  // bytes after the PDU
    // Writes the frame of station and PDU into out (room for cap bytes); returns
    // its length, 0 when it does not fit. `transactionId` is used by TCP only.
    size_t (*build)(uint8_t* out, size_t cap, uint8_t station, const uint8_t* pdu, uint16_t len,
                    uint16_t transactionId);
    // Integrity of a received frame of n bytes: MB_FRAME_OK, MB_FRAME_SHORT
    // (nothing usable) or MB_FRAME_CHECKSUM (checksum, or shorter than its header).
    int (*checkIntegrity)(const uint8_t* frame, size_t n);
    // Station and PDU of a frame that passed its integrity check.
    void (*take)(const uint8_t* frame, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len);

    // Frame length of a PDU of n bytes.
    size_t FrameLength(size_t pduLength) const { return headerLength + pduLength + checksumLength; }
    // Integrity check, then station and PDU: a framing result.
    int Receive(const uint8_t* frame, size_t n, uint8_t& station, const uint8_t*& pdu, uint16_t& len) const
    {
        const int r = checkIntegrity(frame, n);
        if (r == 0)
            take(frame, n, station, pdu, len);
        return r;
    }
};

extern const ModbusFraming kRtuFraming;
extern const ModbusFraming kAsciiFraming;
extern const ModbusFraming kTcpFraming;
extern const ModbusFraming kUsbFraming;

// The MBAP fields of a TCP frame (at least 7 bytes).
uint16_t ModbusTcp_TransactionId(const uint8_t* frame);
uint16_t ModbusTcp_LengthField(const uint8_t* frame);
