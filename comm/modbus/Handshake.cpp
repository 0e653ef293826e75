/*
 * Maps link modes to greeting letters and back, and computes the greeting's check and answer
 * bytes.
 */
#include "comm/modbus/Handshake.h"

namespace {
const uint8_t kModeLetters[5] = {'K', 'R', 'N', 'U', 'S'};
}

uint8_t Handshake_ModeLetter(int mode)
{
    return mode >= 0 && mode < 5 ? kModeLetters[mode] : 0;
}

int Handshake_ModeOfLetter(uint8_t letter)
{
    for (int m = 0; m < 5; ++m) {
        if (kModeLetters[m] == letter)
            return m;
    }
    return -1;
}

uint8_t Handshake_CheckByte(uint8_t letter1, uint8_t letter2)
{
    // For 'K' and 'R': 0x96 ^ 0x52 ^ 0xA5 = 0x61.
    return static_cast<uint8_t>(((letter1 << 1) ^ letter2 ^ 0xA5) & 0xFF);
}

uint8_t Handshake_AnswerByte(uint8_t check, uint8_t letter1)
{
    // With check 0x61 and 'K' the sum is 0x17E, cut to 0x7E.
    return static_cast<uint8_t>((check + letter1 * 3 + 0x3C) & 0xFF);
}
