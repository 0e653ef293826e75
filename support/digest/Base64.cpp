/*
 * Converts between bytes and Base64 text in buffers supplied by the caller, keeping no state
 * between calls. Encoding works out the exact size first, then turns three bytes at a time into
 * four characters and pads the remainder. Decoding walks the text twice: the first pass validates
 * and counts, so the second can write without checking characters or space again. Both report a
 * needed size through olen, so a caller can ask with a null destination, allocate and call again.
 */
#include "support/digest/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr unsigned char kNotBase64 = 0xFF;
// Lies just above the 0 to 63 range, so it cannot be mistaken for a digit, and its low six bits
// are zero, which the decoder relies on.
constexpr unsigned char kPad = 0x40;

// Value of a character: 0 to 63, kPad for "=", kNotBase64 for anything else.
unsigned char Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return kPad;
    return kNotBase64;
}

} // namespace

int base64_encode(unsigned char* dst, uint32_t dlen, uint32_t* olen, const unsigned char* src,
                  uint32_t slen)
{
    if (!olen || (!src && slen))
        return -1;
    if (slen == 0) {
        *olen = 0;
        return 0;
    }
    // Rounds up in 64 bits, since slen + 2 could wrap in 32. Four source bytes make 2 groups and
    // need 9 bytes with the terminator.
    const uint64_t groups = (uint64_t(slen) + 2) / 3;
    // The limit keeps groups * 4 + 1 within 32 bits. It also bounds slen far enough below the
    // maximum that i + 3 in the loop cannot wrap.
    if (groups > 0x3FFFFFFF) {
        *olen = 0xFFFFFFFF;
        return -1;
    }
    const uint32_t needed = static_cast<uint32_t>(groups * 4 + 1);
    if (!dst || dlen < needed) {
        *olen = needed;
        return -1;
    }
    unsigned char* p = dst;
    uint32_t i = 0;
    for (; i + 3 <= slen; i += 3) {
        const uint32_t v = (uint32_t(src[i]) << 16) | (uint32_t(src[i + 1]) << 8) | src[i + 2];
        *p++ = kAlphabet[(v >> 18) & 0x3F];
        *p++ = kAlphabet[(v >> 12) & 0x3F];
        *p++ = kAlphabet[(v >> 6) & 0x3F];
        *p++ = kAlphabet[v & 0x3F];
    }
    // One or two bytes remain. The single byte 0x4D gives v = 0x4D0000, so the sextets are 19 and
    // 16 and the text is "TQ==".
    if (i < slen) {
        const bool two = i + 1 < slen;
        const uint32_t v = (uint32_t(src[i]) << 16) | (two ? uint32_t(src[i + 1]) << 8 : 0);
        *p++ = kAlphabet[(v >> 18) & 0x3F];
        *p++ = kAlphabet[(v >> 12) & 0x3F];
        *p++ = two ? kAlphabet[(v >> 6) & 0x3F] : '=';
        *p++ = '=';
    }
    *olen = static_cast<uint32_t>(p - dst);
    *p = 0;
    return 0;
}

int base64_decode(unsigned char* dst, uint32_t dlen, uint32_t* olen, const unsigned char* src,
                  uint32_t slen)
{
    if (!olen || (!src && slen))
        return -1;
    // First pass: check the text and count its significant characters and "=".
    uint64_t count = 0;
    uint32_t pads = 0;
    for (uint32_t i = 0; i < slen; ++i) {
        uint32_t spaces = 0;
        // A run of spaces is acceptable only before a line break or the end of the text, so it is
        // counted here and judged once the next character is known.
        while (i < slen && src[i] == ' ') {
            ++i;
            ++spaces;
        }
        if (i == slen)
            break;  // spaces at the very end
        if (src[i] == '\r' && i + 1 < slen && src[i + 1] == '\n')
            continue;  // the '\n' is skipped on the next round
        if (src[i] == '\n')
            continue;
        if (spaces)
            return -1;  // no spaces inside a line
        const unsigned char v = src[i] > 127 ? kNotBase64 : Value(src[i]);
        if (v == kNotBase64)
            return -1;
        if (v == kPad) {
            if (++pads > 2)
                return -1;
        } else if (pads) {
            return -1;  // a letter after "="
        }
        ++count;
    }
    if (count == 0) {
        *olen = 0;
        return 0;
    }

    // "TQ==" has count 4 and pads 2, giving 31 / 8 - 2 = 1 byte. For an incomplete last group this
    // can exceed what is finally written.
    const uint64_t needed = (count * 6 + 7) / 8 - pads;
    if (!dst || dlen < needed) {
        *olen = static_cast<uint32_t>(needed);
        return -1;
    }

    // Second pass: four characters give three bytes, fewer when the group held "=".
    uint32_t bytesOfGroup = 3;
    uint32_t inGroup = 0;
    uint32_t bits = 0;
    unsigned char* p = dst;
    for (uint32_t i = 0; i < slen; ++i) {
        const unsigned char c = src[i];
        if (c == '\r' || c == '\n' || c == ' ')
            continue;
        const unsigned char v = Value(c);
        // The first pass lets no letter follow "=", so the reduced count never has to be reset for
        // a later group.
        if (v == kPad)
            --bytesOfGroup;
        // A "=" contributes six zero bits. Bits of earlier groups move above the low 24 and are
        // dropped by the casts below, so bits needs no clearing.
        bits = (bits << 6) | (v & 0x3F);
        if (++inGroup == 4) {
            inGroup = 0;
            if (bytesOfGroup > 0)
                *p++ = static_cast<unsigned char>(bits >> 16);
            if (bytesOfGroup > 1)
                *p++ = static_cast<unsigned char>(bits >> 8);
            if (bytesOfGroup > 2)
                *p++ = static_cast<unsigned char>(bits);
        }
    }
    *olen = static_cast<uint32_t>(p - dst);
    return 0;
}
