// The scramble of the parameter password area over many inputs: the last byte of
// a scrambled area is never zero, and unscrambling gives the text back.
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "comm/modbus/ParamPassword.h"
#include "support/text/Cp936.h"

namespace {

constexpr int Inputs = 100000;

// Taking the array by reference makes the compiler check its size. Scrambling works in place, so
// the input is left alone for the comparison. A failed ASSERT leaves just this function and the
// caller's loop goes on; kind and n tell which input it was.
void ExpectRoundTrip(const uint8_t (&input)[ParamPassword_AreaBytes], const char* kind, int n)
{
    uint8_t area[ParamPassword_AreaBytes];
    std::memcpy(area, input, sizeof area);
    SecretProtect_PwdScramble(area, sizeof area);
    ASSERT_NE(area[ParamPassword_AreaBytes - 1], 0) << kind << " " << n;
    SecretProtect_PwdUnscramble(area, sizeof area);
    ASSERT_EQ(std::memcmp(area, input, ParamPassword_TextBytes), 0) << kind << " " << n;
    // The last byte comes back as 0 whatever it was before, so it is not compared with the input.
    ASSERT_EQ(area[ParamPassword_AreaBytes - 1], 0) << kind << " " << n;
}

} // namespace

TEST(ParamPassword, ScrambleRoundTrips)
{
    std::mt19937 rng(20261215);
    for (int n = 0; n < Inputs; ++n) {
        uint8_t area[ParamPassword_AreaBytes] = {};
        // Gives 0x20 to 0x7E, the printable ASCII characters. The rest of the area stays 0.
        for (size_t i = 0; i < ParamPassword_TextBytes; ++i)
            area[i] = static_cast<uint8_t>(0x20 + rng() % 95);
        ExpectRoundTrip(area, "ascii", n);
    }
    for (int n = 0; n < Inputs; ++n) {
        wxString text;
        // About two characters in three are Chinese ones, two bytes each in CP936, and the others
        // are ASCII. Six of them take 6 to 12 bytes, and the copy is cut to what the text part
        // holds.
        for (int i = 0; i < 6; ++i)
            text += rng() % 3 ? wxUniChar(0x4E00 + rng() % (0x9FA5 - 0x4E00)) : wxUniChar(0x21 + rng() % 94);
        std::string bytes;
        ASSERT_TRUE(Cp936_Encode(text, bytes));
        uint8_t area[ParamPassword_AreaBytes] = {};
        std::memcpy(area, bytes.data(), Cp936_CutLength(bytes.data(), bytes.size(), ParamPassword_TextBytes));
        ExpectRoundTrip(area, "cp936", n);
    }
    // Each position takes all 256 values while the other bytes are random. The reported number
    // holds both: 517 is position 2 with value 5.
    for (size_t at = 0; at < ParamPassword_AreaBytes; ++at)
        for (int v = 0; v < 256; ++v) {
            uint8_t area[ParamPassword_AreaBytes];
            for (size_t i = 0; i < sizeof area; ++i)
                area[i] = static_cast<uint8_t>(rng());
            area[at] = static_cast<uint8_t>(v);
            ExpectRoundTrip(area, "byte", int(at * 256 + v));
        }
}

TEST(ParamPassword, NotKeptInClear)
{
    uint8_t area[ParamPassword_AreaBytes] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0};
    SecretProtect_PwdScramble(area, sizeof area);
    // The length 9 is given because a scrambled byte may be 0, which would end a C string early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 9).find("abcd"), std::string::npos);
    const uint8_t again[ParamPassword_AreaBytes] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0};
    uint8_t second[ParamPassword_AreaBytes];
    std::memcpy(second, again, sizeof second);
    SecretProtect_PwdScramble(second, sizeof second);
    EXPECT_EQ(std::memcmp(area, second, sizeof area), 0);  // the same every time: a peer can repeat it
}
