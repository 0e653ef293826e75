// The 6-byte logged-object record and its name tables.
#include <gtest/gtest.h>
#include <cstring>

#include "comm/datalog/DlogCmdDef.h"

// Checks the record in both directions: stored bytes to fields, and fields back to the same bytes.
TEST(DlogCmdDef, SixLittleEndianBytes)
{
    // Start is 64 00, so 0x0064 = 100; count is 03 01, so 0x0103 = 259. Read in the wrong order,
    // the count would be 0x0301 = 769.
    const uint8_t bytes[6] = {0x03, 0x03, 0x64, 0x00, 0x03, 0x01};
    const dlogCmdDef d = DlogCmdDef_Decode(bytes);
    EXPECT_EQ(int(d.memType), DlogMem_VB);
    EXPECT_EQ(int(d.valType), DlogVal_Int16);
    EXPECT_EQ(int(d.start), 100);
    EXPECT_EQ(int(d.count), 0x103);
    uint8_t back[6] = {};
    DlogCmdDef_Encode(d, back);
    EXPECT_EQ(std::memcmp(back, bytes, 6), 0);
    // The record is the stored bytes as they stand.
    dlogCmdDef raw;
    // This holds only while the struct has no padding between its fields and the host is
    // little-endian.
    std::memcpy(&raw, bytes, 6);
    EXPECT_EQ(int(raw.start), int(d.start));
    EXPECT_EQ(int(raw.count), int(d.count));

    // The highest known code of each type, with 16-bit values that have the top bit set.
    const dlogCmdDef high{7, 6, 0xFFFF, 0x8000};
    DlogCmdDef_Encode(high, back);
    const uint8_t want[6] = {7, 6, 0xFF, 0xFF, 0x00, 0x80};
    EXPECT_EQ(std::memcmp(back, want, 6), 0);
    EXPECT_TRUE(DlogCmdDef_IsKnown(high));
    // Each of these two records has one code just past its table, 8 or 7, and the other code
    // valid.
    EXPECT_FALSE(DlogCmdDef_IsKnown(dlogCmdDef{8, 0, 0, 1}));
    EXPECT_FALSE(DlogCmdDef_IsKnown(dlogCmdDef{0, 7, 0, 1}));
}

TEST(DlogCmdDef, NamesAndSizes)
{
    const char* mem[] = {"IB", "QB", "MB", "VB", "AIW", "AQW", "TIM", "CNT"};
    // The type code is the index into the table, so the order of the names matters.
    for (int i = 0; i < DlogMem_Count; ++i)
        EXPECT_STREQ(DlogMem_Name(i), mem[i]);
    const char* val[] = {"uint_8", "int_8", "uint_16", "int_16", "uint_32", "int_32", "float"};
    const int size[] = {1, 1, 2, 2, 4, 4, 4};
    for (int i = 0; i < DlogVal_Count; ++i) {
        EXPECT_STREQ(DlogVal_Name(i), val[i]);
        EXPECT_EQ(DlogVal_Size(i), size[i]);
    }
    // One below the range, one above it, and the largest value a byte holds.
    for (int bad : {-1, 8, 255})
        EXPECT_STREQ(DlogMem_Name(bad), "");
    for (int bad : {-1, 7, 255}) {
        EXPECT_STREQ(DlogVal_Name(bad), "");
        EXPECT_EQ(DlogVal_Size(bad), 0);
        EXPECT_EQ(DlogVal_DisplayName(bad), "");
    }
    // Without a catalogue the translated names are the source names.
    DataTypeNames_Init();
    for (int i = 0; i < DlogVal_Count; ++i) {
        EXPECT_EQ(g_DataTypeNames[i], val[i]);
        EXPECT_EQ(DlogVal_DisplayName(i), val[i]);
    }
}
