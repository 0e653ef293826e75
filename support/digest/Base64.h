// Base64 (RFC 4648, standard alphabet, "=" padding) on byte buffers. Status 0 is
// success, -1 any failure; lengths are unsigned 32-bit.
#pragma once

#include <cstdint>

// Encodes `slen` bytes as one line of text followed by a zero byte, which needs
// 4 * ceil(slen / 3) + 1 bytes of destination. `olen` receives the text length without
// the zero byte. A null or too small destination gives -1 with the needed size in
// `olen`; a source too large for 32-bit counts gives -1 with 0xFFFFFFFF. An empty source
// gives 0 and writes nothing.
int base64_encode(unsigned char* dst, uint32_t dlen, uint32_t* olen, const unsigned char* src,
                  uint32_t slen);

// Decodes text that may be split into lines by CR LF or LF and may end in spaces; a space
// inside a line, a third "=", a byte outside the alphabet or a letter after "=" is an
// error (-1, `olen` unchanged). A null or too small destination gives -1 with the needed
// size in `olen`. A final group of fewer than four characters produces nothing. No
// terminator is written.
int base64_decode(unsigned char* dst, uint32_t dlen, uint32_t* olen, const unsigned char* src,
                  uint32_t slen);
