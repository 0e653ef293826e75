// The version-1 parameter record mapped onto the current record, with a
// fixture whose byte values equal their offsets, so every move shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ladder/model/project/PlcParamConvert.h"

TEST(PlcParamConvert, VersionOneFieldsMoveToTheirNewOffsets)
{
    uint8_t old[PlcParamV1_Size];
    for (size_t i = 0; i < sizeof old; ++i)
        old[i] = static_cast<uint8_t>(i);
    uint8_t record[170];
    for (uint8_t& b : record)
        b = 0xEE;
    ConvertPlcParamV1(old, record);

    // {old offset, new offset, length}
    struct Move {
        int from, to, length;
    };
    std::vector<Move> moves = {{4, 4, 16}, {132, 50, 8}, {140, 58, 1}, {144, 59, 16},
                               {160, 75, 1}, {164, 76, 16}, {180, 92, 8}};
    for (int i = 0; i < 6; ++i) {
        moves.push_back({36 + 6 * i, 20 + 5 * i, 1});     // the entry's byte
        moves.push_back({38 + 6 * i, 21 + 5 * i, 4});     // its two u16, after the skipped byte
    }
    std::vector<int> expected(170, 0xEE);
    for (const Move& m : moves)
        for (int k = 0; k < m.length; ++k)
            expected[m.to + k] = m.from + k;
    for (int i = 0; i < 170; ++i)
        EXPECT_EQ(record[i], expected[i]) << "record byte " << i;
}
