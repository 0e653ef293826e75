// CRC-16/MODBUS of byte runs computed by crcmod, an implementation of its own.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/common/TestUtil.h"

namespace crcref {

inline std::vector<uint16_t> ReferenceCrcs(const std::vector<std::vector<uint8_t>>& runs)
{
    std::string input;
    for (const auto& r : runs)
        input += testutil::Hex(r.data(), r.size()) + "\n";
    std::string out;
    const std::string cmd = testutil::Python() + " " + testutil::TestsDir() + "/config/tools/crc16_modbus.py";
    EXPECT_EQ(testutil::Run(cmd, &out, &input), 0);
    const auto kv = testutil::KeyValueLines(out);
    std::vector<uint16_t> crcs;
    for (size_t i = 0; i < runs.size(); ++i) {
        auto it = kv.find("crc" + std::to_string(i));
        crcs.push_back(it == kv.end() ? 0 : static_cast<uint16_t>(std::stoi(it->second)));
    }
    return crcs;
}

// Splits a form-1 output into its blocks of the given sizes and checks each
// block's trailing CRC (low byte first) against crcmod.
inline void ExpectCrcs(const uint8_t* out, const std::vector<size_t>& sizes)
{
    std::vector<std::vector<uint8_t>> runs;
    std::vector<uint16_t> stored;
    size_t at = 0;
    for (size_t n : sizes) {
        runs.emplace_back(out + at, out + at + n);
        stored.push_back(static_cast<uint16_t>(out[at + n] | out[at + n + 1] << 8));
        at += n + 2;
    }
    EXPECT_EQ(ReferenceCrcs(runs), stored);
}

} // namespace crcref
