/*
 * Checks the CRC-16 and LRC of Modbus frames, first against fixed values and then against
 * pymodbus. The random test sends all its frames to one run of a Python script and reads the
 * answers back in the same order, so frames and output lines must stay in step.
 */
#include "comm/modbus/Crc16.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint16_t CrcOf(const std::string& s) { return Crc16(s.data(), s.size()); }

TEST(Crc16, KnownValues)
{
    // The length is given because the frame holds zero bytes, which would end a plain C string.
    EXPECT_EQ(CrcOf(std::string("\x01\x03\x00\x00\x00\x01", 6)), 0x0A84);  // sent as 84 0A
    EXPECT_EQ(CrcOf("123456789"), 0x4B37);  // the CRC-16/MODBUS check value
    EXPECT_EQ(CrcOf(""), 0xFFFF);
    // A frame with its CRC appended, low byte first, checks to 0.
    const std::string frame("\x01\x03\x00\x00\x00\x01\x84\x0A", 8);
    EXPECT_EQ(CrcOf(frame), 0);
    // Continuing from a partial CRC gives the same result as one pass.
    EXPECT_EQ(Crc16("56789", 5, Crc16("1234", 4)), 0x4B37);
}

TEST(Crc16, LrcSumsToZero)
{
    const std::string d("\x01\x03\x00\x00\x00\x01", 6);
    // The bytes add up to 5, and 0x100 - 5 = 0xFB brings the sum back to zero.
    EXPECT_EQ(Lrc8(d.data(), d.size()), 0xFB);
    EXPECT_EQ(Lrc8("", 0), 0);
}

// Random frames against pymodbus's CRC and LRC.
TEST(Crc16, AgreesWithPymodbus)
{
    // A fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::vector<std::string> frames;
    std::string input;
    for (int i = 0; i < 200; ++i) {
        std::string f(1 + rng() % 254, '\0');
        for (char& c : f)
            c = static_cast<char>(rng() & 0xFF);
        frames.push_back(f);
        std::string hex = testutil::Hex(f);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        input += hex + "\n";
    }
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/comm/tools/mbcheck.py", &out, &input), 0);
    std::istringstream lines(out);
    for (const std::string& f : frames) {
        std::string rtu, lrc;
        ASSERT_TRUE(lines >> rtu >> lrc);
        const uint16_t crc = CrcOf(f);
        std::string ours = f + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
        std::string hex = testutil::Hex(ours);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        EXPECT_EQ(hex, rtu);
        char l[3];
        snprintf(l, sizeof l, "%02X", Lrc8(f.data(), f.size()));
        EXPECT_EQ(std::string(l), lrc);
    }
}

} // namespace
