// Multi-byte values written into image byte vectors by every target: the low n
// bytes (1 to 4) of a value, most or least significant first; wider values are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using ByteBuf = std::vector<unsigned char>;

// Byte k (1 = least significant) of a value; 0 for k outside 1..4.
unsigned char ByteBuf_ByteOf(uint32_t value, int k);
void ByteBuf_AppendBE(ByteBuf& buf, uint32_t value, int n);
void ByteBuf_AppendLE(ByteBuf& buf, uint32_t value, int n);
// Overwrite n bytes from `offset`; nothing when the offset is not inside the
// vector, and only the bytes that fit.
void ByteBuf_PutBE(ByteBuf& buf, size_t offset, uint32_t value, int n);
void ByteBuf_PutLE(ByteBuf& buf, size_t offset, uint32_t value, int n);
// Pads the image to an even length with one 0x88 byte.
void ByteBuf_PadEven(ByteBuf& buf);
// Appends `text` and its NUL.
void ByteBuf_AppendText(ByteBuf& buf, const char* text);
