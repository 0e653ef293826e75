/*
 * Scrambles a password area in place and restores it. The keys belong to the byte positions before
 * the rotation, so unscrambling must rotate back first and apply the XOR second.
 */
#include "comm/modbus/ParamPassword.h"

namespace {

uint8_t Key(size_t i)
{
    return static_cast<uint8_t>((0x9E * (i + 1) + 0x3B) & 0x7F);
}

void RotateRight4(uint8_t* a, size_t n)
{
    // Saved because the loop overwrites a[0], whose low half ends up on top of the last byte:
    // {0x12, 0x34} becomes {0x41, 0x23}.
    const uint8_t first = a[0];
    for (size_t j = 0; j + 1 < n; ++j)
        a[j] = static_cast<uint8_t>((a[j] >> 4) | (a[j + 1] << 4));
    a[n - 1] = static_cast<uint8_t>((a[n - 1] >> 4) | (first << 4));
}

void RotateLeft4(uint8_t* a, size_t n)
{
    const uint8_t last = a[n - 1];
    // Runs downwards so that a[j - 1] is still unrotated when it is read.
    for (size_t j = n - 1; j > 0; --j)
        a[j] = static_cast<uint8_t>((a[j] << 4) | (a[j - 1] >> 4));
    a[0] = static_cast<uint8_t>((a[0] << 4) | (last >> 4));
}

} // namespace

void SecretProtect_PwdScramble(uint8_t* area, size_t n)
{
    if (!area || n == 0)
        return;
    area[n - 1] = ParamPassword_Marker;
    for (size_t i = 0; i < n; ++i)
        area[i] ^= Key(i);
    RotateRight4(area, n);
}

void SecretProtect_PwdUnscramble(uint8_t* area, size_t n)
{
    if (!area || n == 0)
        return;
    RotateLeft4(area, n);
    for (size_t i = 0; i < n; ++i)
        area[i] ^= Key(i);
    if (area[n - 1] == ParamPassword_Marker)
        area[n - 1] = 0;
}

void ParamPassword_ScrambleArea(uint8_t area[ParamPassword_AreaBytes])
{
    SecretProtect_PwdScramble(area, ParamPassword_AreaBytes);
}
