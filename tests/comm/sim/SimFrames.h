// Framing of the controller simulator, written apart from comm/ so that the two
// check each other: RTU (station, PDU, CRC-16), ASCII (':' hex LRC CR LF) and
// Modbus TCP (MBAP header).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ctrlsim {

using Bytes = std::vector<uint8_t>;

enum class Framing { Rtu, Ascii, Tcp };
// "rtu", "ascii" or "tcp", as the tests name a framing.
inline void PrintTo(Framing f, std::ostream* os) { *os << (f == Framing::Rtu ? "rtu" : f == Framing::Ascii ? "ascii" : "tcp"); }

// CRC-16 of Modbus RTU, computed bit by bit.
uint16_t Crc16(const uint8_t* p, size_t n);
// Two's complement of the byte sum.
uint8_t Lrc(const uint8_t* p, size_t n);

// Station + PDU + CRC (low byte first).
Bytes RtuFrame(uint8_t station, const Bytes& pdu);
// ':' + upper-case hex of station, PDU, LRC + CR LF.
std::string AsciiFrame(uint8_t station, const Bytes& pdu);
// MBAP header (id, protocol 0, length, unit) + PDU.
Bytes TcpFrame(uint16_t transactionId, uint8_t unit, const Bytes& pdu);

// A received RTU frame: station and PDU when its CRC checks.
bool RtuParse(const Bytes& frame, uint8_t& station, Bytes& pdu);
// The text between ':' and CR LF: station and PDU when it is valid hex and its LRC checks.
bool AsciiParse(const std::string& text, uint8_t& station, Bytes& pdu);

std::string Hex(const uint8_t* p, size_t n);
inline std::string Hex(const Bytes& b) { return Hex(b.data(), b.size()); }

} // namespace ctrlsim
