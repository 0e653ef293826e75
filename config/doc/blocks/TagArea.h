// The tag area of the parameter image (the last 32,768 bytes, at 0x3E40): the
// tag text compressed with zlib beside the tag hash. Little-endian header:
//   0 "tag0"   4 u16 total (12 + hash + compressed)   6 u16 hash length
//   8 u16 compressed length   10 u16 text length   12 hash, then the text
#pragma once

#include <cstddef>
#include <cstdint>

class CTagList;

// Longest tag text the 16-bit text length can describe.
constexpr size_t TagText_MaxBytes = 65535;

// Rebuilds a 32,768-byte tag area (null: the live image's) from an 8-bit tag
// text (null: no tags), parsing it into `list` (null: a temporary list). False,
// with the area unchanged and the reason logged, when the hash or the area
// would not fit or the text cannot be stored.
bool DevPm_TagHash_make(uint8_t* area, const char* text, CTagList* list);
// The tag text of an image's tag area (null: the live image) in a new buffer
// from malloc with a zero after it; null when the area holds no text.
char* DevPm_TagText_get(const uint8_t* image);
// The tag hash inside an image's tag area, or null.
const uint8_t* DevPm_TagHash_get(const uint8_t* image);
