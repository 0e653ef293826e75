// The mixing of the online password block (control sub-code 9), defined once for
// the link and for the controller simulator of the tests.
//
// Block: byte 0 the key index (0..7) into the key table, bytes 1..8 the eight
// password characters mixed with the selected key byte. The key table is bytes
// 4..11 of the device information block (the first eight identity bytes). Each
// mixed byte also depends on the mixed byte before it (the key byte before the first):
//
//   m[i] = ((p[i] ^ key) + m[i-1] + 0x3B * i) mod 256,   m[-1] = key
#pragma once

#include <cstdint>

constexpr int OnlinePassword_Length = 8;
constexpr int OnlinePassword_BlockLength = 1 + OnlinePassword_Length;
constexpr int OnlinePassword_KeyCount = 8;
// Offset of the key table in the device information block.
constexpr int OnlinePassword_KeyOffset = 4;

// Mixes the eight bytes in place with the key byte.
void OnlinePassword_Mix(uint8_t key, uint8_t bytes[OnlinePassword_Length]);
// Undoes OnlinePassword_Mix.
void OnlinePassword_Unmix(uint8_t key, uint8_t bytes[OnlinePassword_Length]);
