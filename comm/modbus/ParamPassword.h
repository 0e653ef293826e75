// The password area of the controller's parameter block mcu.pwd, defined once for
// the user password page, the online password entry's second attempt and the
// controller simulator of the tests.
//
// Area: 9 bytes, the password as 8-bit text (at most 8 bytes) zero-padded. The
// stored form is scrambled in place:
//   1. the last byte becomes the marker ParamPassword_Marker;
//   2. every byte b at position i becomes b ^ K(i), K(i) = (0x9E * (i + 1) + 0x3B) & 0x7F;
//   3. the area, read as one little-endian number, is rotated right by four bits.
// K never touches the marker's top bit, so the last byte of a scrambled area is never
// zero: a loader takes an area whose last byte is zero as plain text. The scramble
// only keeps the password from being read at a glance; it protects nothing.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t ParamPassword_AreaBytes = 9;
constexpr size_t ParamPassword_TextBytes = 8;
constexpr uint8_t ParamPassword_Marker = 0xF5;

// Scrambles an area of n bytes in place (the page and the prompt use 9).
void SecretProtect_PwdScramble(uint8_t* area, size_t n);
// Undoes SecretProtect_PwdScramble; a last byte equal to the marker becomes 0.
void SecretProtect_PwdUnscramble(uint8_t* area, size_t n);

// The 9-byte form the online password entry installs for its second attempt.
void ParamPassword_ScrambleArea(uint8_t area[ParamPassword_AreaBytes]);
