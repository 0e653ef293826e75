/*
 * Splits values into bytes and appends them to an image or overwrites bytes already there, with
 * one byte extractor serving both byte orders.
 */
#include "ladder/codegen/ByteBuf.h"

#include <cstring>

unsigned char ByteBuf_ByteOf(uint32_t value, int k)
{
    if (k < 1 || k > 4)
        return 0;
    // For 0x1234, k = 2 shifts by 8 and gives 0x12.
    return static_cast<unsigned char>((value >> (8 * k - 8)) & 0xFF);
}

void ByteBuf_AppendBE(ByteBuf& buf, uint32_t value, int n)
{
    for (int k = n; k >= 1; --k)
        buf.push_back(ByteBuf_ByteOf(value, k));
}

void ByteBuf_AppendLE(ByteBuf& buf, uint32_t value, int n)
{
    for (int k = 1; k <= n; ++k)
        buf.push_back(ByteBuf_ByteOf(value, k));
}

void ByteBuf_PutBE(ByteBuf& buf, size_t offset, uint32_t value, int n)
{
    // Near the end of the buffer the most significant bytes are the ones that fit; the buffer
    // never grows.
    for (size_t k = n > 0 ? static_cast<size_t>(n) : 0, i = 0; k >= 1 && offset + i < buf.size(); --k, ++i)
        buf[offset + i] = ByteBuf_ByteOf(value, static_cast<int>(k));
}

void ByteBuf_PutLE(ByteBuf& buf, size_t offset, uint32_t value, int n)
{
    for (size_t k = 1, i = 0; static_cast<int>(k) <= n && offset + i < buf.size(); ++k, ++i)
        buf[offset + i] = ByteBuf_ByteOf(value, static_cast<int>(k));
}

void ByteBuf_PadEven(ByteBuf& buf)
{
    if (buf.size() % 2)
        buf.push_back(0x88);
}

void ByteBuf_AppendText(ByteBuf& buf, const char* text)
{
    // The + 1 copies the terminating NUL too.
    buf.insert(buf.end(), text, text + std::strlen(text) + 1);
}
