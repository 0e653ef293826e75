/*
 * Turns a byte range into Intel HEX text and writes it to disk. The text builder walks the range
 * once, puts out an address record when the upper 16 address bits change, cuts the data at 16-byte
 * boundaries and closes with the end record. The file writer repeats the builder's range check so
 * that it can give a reason, then passes on the finished text as a whole.
 */
#include "ladder/codegen/IntelHexWriter.h"

#include <algorithm>

#include "support/file/SafeFile.h"

namespace {

constexpr size_t kRecordBytes = 16;

void Record(std::string& out, uint8_t type, uint16_t address, const unsigned char* data, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    uint8_t sum = 0;
    auto put = [&](uint8_t b) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
        sum = static_cast<uint8_t>(sum + b);
    };
    out += ':';
    put(static_cast<uint8_t>(n));
    put(static_cast<uint8_t>(address >> 8));
    put(static_cast<uint8_t>(address & 0xFF));
    put(type);
    for (size_t i = 0; i < n; ++i)
        put(data[i]);
    // Makes all bytes of the record add up to 0 modulo 256. The end record sums to 1, so its
    // checksum is FF and the line reads :00000001FF.
    put(static_cast<uint8_t>(0x100 - sum));
    out += "\r\n";
}

} // namespace

std::string IntelHex_Text(const unsigned char* data, size_t count, uint32_t start)
{
    std::string out;
    // The sum is taken in 64 bits so it cannot wrap; 16 bytes from 0xFFFFFFF0 end exactly at the
    // limit and are accepted.
    if (static_cast<uint64_t>(start) + count > 0x100000000ull)
        return out;
    // A full line has 13 characters besides its 32 data digits: colon, count, address, type,
    // checksum and CR LF.
    out.reserve(count / kRecordBytes * (13 + 2 * kRecordBytes) + 64);
    uint64_t a = start;
    size_t left = count;
    // From start 0x1005 this is 5, so the first record holds 11 bytes and the next begins at
    // 0x1010. As 64 KiB is a multiple of 16, testing the upper address once per record is then
    // enough.
    size_t shorten = start % kRecordBytes;
    bool haveUpper = false;
    uint32_t upper = 0;
    while (left > 0) {
        const uint32_t hi = static_cast<uint32_t>(a >> 16);
        // `haveUpper` forces an address record before the first data, even when the upper half is
        // 0.
        if (!haveUpper || hi != upper) {
            haveUpper = true;
            upper = hi;
            const unsigned char ext[2] = {static_cast<unsigned char>(hi >> 8), static_cast<unsigned char>(hi & 0xFF)};
            Record(out, IntelHexRecord::ExtendedLinearAddress, 0, ext, 2);
        }
        size_t d;
        if (shorten != 0) {
            d = std::min(kRecordBytes - shorten, left);
            shorten = 0;
        } else {
            d = std::min(kRecordBytes, left);
        }
        Record(out, IntelHexRecord::Data, static_cast<uint16_t>(a & 0xFFFF), data, d);
        data += d;
        a += d;
        left -= d;
    }
    Record(out, IntelHexRecord::EndOfFile, 0, nullptr, 0);
    return out;
}

bool WriteIntelHexFile(const wxString& path, const unsigned char* data, size_t count, uint32_t start,
                       wxString* error)
{
    if (static_cast<uint64_t>(start) + count > 0x100000000ull) {
        if (error)
            *error = wxString::Format("%zu bytes from 0x%08X do not fit the 32-bit address space", count, start);
        return false;
    }
    const std::string text = IntelHex_Text(data, count, start);
    return SafeFile_Write(path, text, 0644, error);
}
