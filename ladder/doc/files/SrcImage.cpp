/*
 * Wraps project bytes in a header with length, marker and sum plus a closing marker, and takes
 * them out again. Unpacking goes through the header check first, which is what makes its later
 * offsets and the subtraction of the frame size valid.
 */
#include "ladder/doc/files/SrcImage.h"

#include "support/bytes/ByteIO.h"

namespace {

constexpr uint8_t kMark0 = 0x55;
constexpr uint8_t kMark1 = 0xAA;
constexpr uint8_t kPad = 0x88;

} // namespace

bool SrcImage_Build(const void* dev, size_t n, std::string& image)
{
    image.clear();
    if (n > SrcImage_MaxLength - SrcImage_FrameSize || (n && !dev))
        return false;
    const uint8_t* data = static_cast<const uint8_t*>(dev);
    // Kept modulo 65536: 300 bytes of 0xFF add up to 76500 and are stored as 10964.
    uint16_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum = static_cast<uint16_t>(sum + data[i]);
    uint8_t header[SrcImage_HeaderSize] = {};
    Put16BE(header, static_cast<uint16_t>(SrcImage_FrameSize + n));
    header[2] = kMark0;
    header[3] = kMark1;
    Put16BE(header + 4, sum);
    image.reserve(SrcImage_FrameSize + n + 1);
    image.append(reinterpret_cast<const char*>(header), sizeof header);
    image.append(reinterpret_cast<const char*>(data), n);
    image.push_back(static_cast<char>(kMark0));
    image.push_back(static_cast<char>(kMark1));
    // The padding byte is not counted in the length field: n = 23 gives length 41 but 42 stored
    // bytes, and SrcImage_Unpack wants exactly the 41.
    if (image.size() % 2)
        image.push_back(static_cast<char>(kPad));
    return true;
}

uint32_t SrcImageHeaderLength(const void* bytes, size_t size)
{
    if (!bytes || size < SrcImage_HeaderSize)
        return 0;
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    if (b[2] != kMark0 || b[3] != kMark1)
        return 0;
    const uint16_t length = Get16BE(b);
    if ((length & 0x8000) || length < SrcImage_MinLength)
        return 0;
    return length;
}

bool SrcImage_Unpack(const void* image, size_t size, std::string& dev)
{
    const uint32_t length = SrcImageHeaderLength(image, size);
    if (length == 0 || size != length)
        return false;
    const uint8_t* b = static_cast<const uint8_t*>(image);
    if (b[size - 2] != kMark0 || b[size - 1] != kMark1)
        return false;
    // Length 40 yields the 22 bytes from offset 16.
    dev.assign(reinterpret_cast<const char*>(b + SrcImage_HeaderSize), length - SrcImage_FrameSize);
    return true;
}
