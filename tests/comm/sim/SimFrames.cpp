/*
 * Wraps a PDU in the three Modbus framings and takes RTU and ASCII frames apart again. The
 * builders put the station or unit before the PDU and add the checksum or length; the parsers
 * verify the checksum first and write their outputs last, so a rejected frame leaves station and
 * pdu as they were. The functions keep no state between calls.
 */
#include "tests/comm/sim/SimFrames.h"

namespace ctrlsim {

uint16_t Crc16(const uint8_t* p, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        // Reflected form: each byte enters at the low end and bits leave to the right, hence the
        // polynomial 0xA001.
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint8_t Lrc(const uint8_t* p, size_t n)
{
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += p[i];
    // Bytes 01 and 03 sum to 4 and give FC, so data plus LRC add up to 0 modulo 256.
    return static_cast<uint8_t>(-static_cast<int>(sum & 0xFF));
}

Bytes RtuFrame(uint8_t station, const Bytes& pdu)
{
    Bytes f;
    f.push_back(station);
    f.insert(f.end(), pdu.begin(), pdu.end());
    const uint16_t crc = Crc16(f.data(), f.size());
    f.push_back(static_cast<uint8_t>(crc & 0xFF));
    f.push_back(static_cast<uint8_t>(crc >> 8));
    return f;
}

std::string AsciiFrame(uint8_t station, const Bytes& pdu)
{
    Bytes bin;
    bin.push_back(station);
    bin.insert(bin.end(), pdu.begin(), pdu.end());
    bin.push_back(Lrc(bin.data(), bin.size()));
    static const char digits[] = "0123456789ABCDEF";
    std::string s = ":";
    for (uint8_t b : bin) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s + "\r\n";
}

Bytes TcpFrame(uint16_t transactionId, uint8_t unit, const Bytes& pdu)
{
    // The length field counts the unit byte as well: a 5-byte PDU gives 6.
    const size_t len = pdu.size() + 1;
    Bytes f = {static_cast<uint8_t>(transactionId >> 8), static_cast<uint8_t>(transactionId & 0xFF), 0, 0,
               static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len & 0xFF), unit};
    f.insert(f.end(), pdu.begin(), pdu.end());
    return f;
}

bool RtuParse(const Bytes& frame, uint8_t& station, Bytes& pdu)
{
    // A CRC run over a frame including its own CRC, low byte first, ends at 0. Four bytes are the
    // minimum: station, function and CRC.
    if (frame.size() < 4 || Crc16(frame.data(), frame.size()) != 0)
        return false;
    station = frame[0];
    pdu.assign(frame.begin() + 1, frame.end() - 2);
    return true;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Lower-case digits are rejected, which makes AsciiParse refuse the whole text.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool AsciiParse(const std::string& text, uint8_t& station, Bytes& pdu)
{
    // Six digits are station, function and LRC, the shortest text that leaves a PDU.
    if (text.size() < 6 || text.size() % 2 != 0)
        return false;
    Bytes bin;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bin.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    unsigned sum = 0;
    for (uint8_t b : bin)
        sum += b;
    if ((sum & 0xFF) != 0)
        return false;
    station = bin[0];
    pdu.assign(bin.begin() + 1, bin.end() - 1);
    return true;
}

std::string Hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

} // namespace ctrlsim
