// The transfer side of the simulated controller: block reads and writes of the
// memory areas with their headers, the padded and complemented forms, the
// configuration sequence, and the device parameter blocks.
#include "tests/comm/sim/SimDevice.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace ctrlsim {

namespace {

uint16_t Be16(const Bytes& b, size_t i) { return static_cast<uint16_t>(b[i] << 8 | b[i + 1]); }

// Overlays n bytes at an offset and fills any gap with zeros: two bytes at offset 4 of an empty
// image make it 6 long. It never shrinks the image. p must not point into the image, because the
// resize may move its storage.
void Put(Bytes& image, size_t at, const uint8_t* p, size_t n)
{
    if (image.size() < at + n)
        image.resize(at + n, 0);
    std::memcpy(image.data() + at, p, n);
}

// The length test comes first and covers the later indexes. Bytes 5 and 6 carry the announced
// total and 13 to 16 the tag; BlockWrite reads both without further checks.
bool IsAreaHeader(const Bytes& q)
{
    return q.size() == 17 && q[2] == 0 && q[3] == 0 && q[4] == 0 && q[7] == 0x55 && q[8] == 0xAA && q[11] == 0x78 &&
           q[12] == 0x78;
}

// The minimum of 21 bytes covers the tag at 5, the value at 9 and the start of the name at 21,
// which may be empty.
bool IsTagged(const Bytes& q) { return q.size() >= 21 && q[1] == 0 && q[2] == 0 && q[3] == 0 && q[4] == 0; }

} // namespace

bool Device::BlockRead(const Bytes& q, Bytes& r)
{
    if (q.size() != 5)
        return r = Exception(q[0], 3), true;
    const uint8_t area = q[1], count = q[2];
    const uint16_t a = Be16(q, 3);
    r = {q[0], area, count};
    if (area == 2) {
        // The sum is computed in int, so it cannot wrap at 16 bits: with 32768 bytes of RAM,
        // address 32760 allows 8 bytes and refuses 9.
        if (a + count > ctl_.ram.size())
            return r = Exception(q[0], 2), true;
        r.insert(r.end(), ctl_.ram.begin() + a, ctl_.ram.begin() + a + count);
        return true;
    }
    // An area that was never written is created empty here and reads as zeros instead of being
    // refused.
    const Bytes& image = ctl_.areas[area].bytes;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = a + i < image.size() ? image[a + i] : 0;
        // The uploaded sources travel complemented.
        r.push_back(area == 10 || area == 11 ? static_cast<uint8_t>(~b) : b);
    }
    return true;
}

bool Device::BlockWrite(const Bytes& q, Bytes& r)
{
    if (q.size() < 5)
        return r = Exception(q[0], 3), true;
    const uint8_t area = q[1], count = q[2];
    // Checked before the headers, so a refused area keeps its old bytes, total and tag.
    if (ctl_.refusedWriteAreas.count(area))
        return r = Exception(q[0], 4), true;
    r = {q[0], area};
    // Headers carry a count of 0 but have more than 5 bytes, so they must be recognised before the
    // length check further down, which would refuse them. A header discards what the area held
    // before.
    if (count == 0 && IsAreaHeader(q)) {
        ControllerState::Area& a = ctl_.areas[area];
        a.bytes.clear();
        // Low byte first, unlike the address of a data block, which Be16 reads high byte first.
        a.declared = q[5] | q[6] << 8;
        a.tag.assign(reinterpret_cast<const char*>(q.data()) + 13, 4);
        if (area == 0)
            ctl_.programForm = ControllerState::ProgramForm::Padded;
        return true;
    }
    if (count == 0 && area == 0 && IsTagged(q)) {
        const std::string tag(reinterpret_cast<const char*>(q.data()) + 5, 4);
        const int value = q[9] | q[10] << 8;
        ctl_.tags.push_back(tag);
        if (tag == "cfg0") {
            const char* name = reinterpret_cast<const char*>(q.data()) + 21;
            // strnlen stops at the end of the request, so the name needs no terminator.
            ctl_.cfgTypeName.assign(name, strnlen(name, q.size() - 21));
        } else if (tag == "Inii") {
            // This tag starts a new program image just as an area header does, but makes the data
            // blocks after it count as complemented. Tags other than this one and "cfg0" are only
            // recorded.
            ControllerState::Area& a = ctl_.areas[0];
            a.bytes.clear();
            a.declared = value;
            a.tag = tag;
            ctl_.programForm = ControllerState::ProgramForm::Complemented;
        }
        return true;
    }
    if (q.size() != 5u + count)
        return r = Exception(q[0], 3), true;
    const uint16_t at = Be16(q, 3);
    const uint8_t* data = q.data() + 5;
    if (area == 2) {
        if (at + count > ctl_.ram.size())
            return r = Exception(q[0], 2), true;
        std::copy(data, data + count, ctl_.ram.begin() + at);
        return true;
    }
    Bytes& image = ctl_.areas[area].bytes;
    if (area == 0 && ctl_.programForm == ControllerState::ProgramForm::Padded) {
        // Padded data comes in pairs of a program byte and a padding byte, so an odd count cannot
        // be split.
        if (count % 2)
            return r = Exception(q[0], 3), true;
        Bytes plain;
        // Six bytes received become three stored, and the address counts stored bytes. Wrong
        // padding is only flagged for the test to look at; the block is still written and
        // confirmed.
        for (int i = 0; i < count; i += 2) {
            plain.push_back(data[i]);
            if (data[i + 1] < 'A' || data[i + 1] > 'Z')
                ctl_.badPadding = true;
        }
        Put(image, at, plain.data(), plain.size());
    } else if (area == 0 && ctl_.programForm == ControllerState::ProgramForm::Complemented) {
        Bytes plain(data, data + count);
        for (uint8_t& b : plain)
            b = static_cast<uint8_t>(~b);
        Put(image, at, plain.data(), plain.size());
    } else {
        // Other areas, and a program area for which no form has been announced, are stored as
        // received.
        Put(image, at, data, count);
    }
    return true;
}

bool Device::DeviceBlock(const Bytes& q, Bytes& r)
{
    if (q.size() < 7)
        return r = Exception(q[0], 3), true;
    // The id is little-endian. Its top byte is widened before the shift, so that a value of 0x80
    // or more does not reach the sign bit of an int.
    const uint32_t id = static_cast<uint32_t>(q[1] | q[2] << 8 | q[3] << 16) | static_cast<uint32_t>(q[4]) << 24;
    const uint8_t op = q[5], piece = q[6];
    uint32_t answerId = ctl_.foreignIdReplies.count(id) ? id + 1 : id;
    r = {q[0], static_cast<uint8_t>(answerId), static_cast<uint8_t>(answerId >> 8), static_cast<uint8_t>(answerId >> 16),
         static_cast<uint8_t>(answerId >> 24), op, piece};
    // A refused operation is not answered with a Modbus exception: the normal reply head comes
    // back with the top bit set in its operation byte.
    if (ctl_.refusedOps.count({id, op})) {
        r[5] = static_cast<uint8_t>(op | 0x80);
        return true;
    }
    // Only the low 7 bits number the piece: 3 and 0x83 both mean offset 384. The whole-block cases
    // below test for exactly 0, so 0x80 addresses just the first 128 bytes.
    const size_t offset = static_cast<size_t>(piece & 0x7F) * 128;
    // An unknown id gets an empty block, so reading it returns the reply head without data.
    Bytes& block = ctl_.blocks[id];
    // Shorter requests for this id, and its other operations, go on to the general switch below.
    if (id == 0x90F00 && q.size() >= 13 && (op == 6 || op == 7)) {
        // The I/O module debug block: area, address and count (16 bits each,
        // little-endian) echoed, then for a read the units' bytes.
        const uint16_t tag = static_cast<uint16_t>(q[7] | q[8] << 8);
        const uint16_t address = static_cast<uint16_t>(q[9] | q[10] << 8);
        const uint16_t count = static_cast<uint16_t>(q[11] | q[12] << 8);
        const char second = static_cast<char>(tag >> 8);
        // Only the echoed address is skewed; the data still comes from the requested one.
        const uint16_t echoed = static_cast<uint16_t>(address + ctl_.ioEchoSkew);
        r.insert(r.end(), q.begin() + 7, q.begin() + 9);
        r.push_back(static_cast<uint8_t>(echoed & 0xFF));
        r.push_back(static_cast<uint8_t>(echoed >> 8));
        r.insert(r.end(), q.begin() + 11, q.begin() + 13);
        if (second == '.') {
            // A bit area is the bits of its byte area ("Q." 11 is bit 3 of QB1)
            // unless a test set the bit tag itself.
            const uint16_t byteTag = static_cast<uint16_t>((tag & 0xFF) | 'B' << 8);
            // The count tests keep operator[] from creating an empty area, which would hide the
            // block's own bytes from then on.
            Bytes& memory = ctl_.ioAreas.count(tag) ? ctl_.ioAreas[tag]
                          : ctl_.ioAreas.count(byteTag) ? ctl_.ioAreas[byteTag] : block;
            const size_t n = (count + 7u) / 8u;
            if (op == 6) {
                Bytes bits(n, 0);
                // The requested bits are repacked from bit 0 of the reply: address 11 with count 3
                // moves bits 3 to 5 of byte 1 to bits 0 to 2. Bits beyond the memory read as 0.
                for (size_t i = 0; i < count; ++i) {
                    const size_t at = address + i;
                    if (at / 8 < memory.size() && (memory[at / 8] >> (at % 8) & 1))
                        bits[i / 8] = static_cast<uint8_t>(bits[i / 8] | 1 << (i % 8));
                }
                bits.resize(n - std::min(n, ctl_.ioReplyShortBy));
                r.insert(r.end(), bits.begin(), bits.end());
            } else {
                // Stops early when the request carries fewer data bytes than the count needs;
                // neighbouring bits in a touched byte keep their values.
                for (size_t i = 0; i < count && 13 + i / 8 < q.size(); ++i) {
                    const size_t at = address + i;
                    if (memory.size() <= at / 8)
                        memory.resize(at / 8 + 1, 0);
                    const uint8_t mask = static_cast<uint8_t>(1 << (at % 8));
                    memory[at / 8] = static_cast<uint8_t>(q[13 + i / 8] >> (i % 8) & 1 ? memory[at / 8] | mask
                                                                                    : memory[at / 8] & ~mask);
                }
            }
            return true;
        }
        Bytes& memory = ctl_.ioAreas.count(tag) ? ctl_.ioAreas[tag] : block;
        // Case matters: "ai" is a 4-byte unit, while "AI" is not listed and takes 2.
        static const std::set<std::string> doubleWords = {"ID", "MD", "QD", "SD", "VD", "sD", "ai", "aq", "cc", "tc"};
        const std::string name{static_cast<char>(tag & 0xFF), second};
        const size_t unit = second == 'B' ? 1 : doubleWords.count(name) ? 4 : 2;
        // The address counts units: "VD" 5 starts at byte 20.
        const size_t at = unit * address;
        size_t n = unit * count;
        if (op == 6) {
            // The min keeps the unsigned subtraction from wrapping when more bytes are to be left
            // out than the read has.
            n -= std::min(n, ctl_.ioReplyShortBy);
            for (size_t i = 0; i < n; ++i)
                r.push_back(at + i < memory.size() ? memory[at + i] : 0);
        } else {
            // Data shorter than the count is stored as far as it goes, and bytes beyond the count
            // are ignored.
            Put(memory, at, q.data() + 13, std::min(n, q.size() - 13));
        }
        return true;
    }
    switch (op) {
    case 6:
        if (piece == 0) {
            r.insert(r.end(), block.begin(), block.end());
        } else if (offset < block.size()) {
            // The last piece is cut at the block's end: piece 2 of a 300-byte block returns 44
            // bytes. A piece starting past the end adds nothing.
            r.insert(r.end(), block.begin() + static_cast<long>(offset),
                     block.begin() + static_cast<long>(std::min(block.size(), offset + 128)));
        }
        return true;
    case 7:
        // Piece 0 replaces the whole block, dropping any longer old content; other pieces overlay
        // their 128-byte offset and may extend the block.
        if (piece == 0)
            block.assign(q.begin() + 7, q.end());
        else
            Put(block, offset, q.data() + 7, q.size() - 7);
        // The data is already stored at this point, so a scripted status other than 0 does not
        // undo the write.
        r.push_back(ctl_.writeStatus.count(id) ? ctl_.writeStatus[id] : 0);
        return true;
    case 12:
    case 13:
        // These two operations change nothing and report status 0.
        r.push_back(0);
        return true;
    default:
        r[5] = static_cast<uint8_t>(op | 0x80);
        return true;
    }
}

} // namespace ctrlsim
