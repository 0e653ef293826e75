// The record of a page's private clipboard format and its checks.
#include <gtest/gtest.h>

#include "config/doc/catalogue/PageClip.h"

// Packs a page's data with its kind and version, and checks that unpacking takes the record back
// just when magic, kind, version and length agree.
TEST(PageClip, OnlyTheExpectedRecordIsTaken)
{
    const std::string record = PageClip_Pack(0x30200, 3, "abcdef");
    // The data follow a head of fixed size.
    ASSERT_EQ(record.size(), PageClip_HeadBytes + 6);
    std::string data;
    EXPECT_TRUE(PageClip_Unpack(record, 0x30200, 3, 6, data));
    EXPECT_EQ(data, "abcdef");
    struct Case {
        const char* what;
        std::string record;
        uint32_t kind;
        uint16_t version;
        size_t length;
    };
    // Each case differs from the good call in one respect, except that the cut-off head and the
    // empty record ask for length 0.
    const Case cases[] = {
        {"other kind", record, 0x30000, 3, 6},
        {"other version", record, 0x30200, 4, 6},
        {"other length", record, 0x30200, 3, 5},
        {"cut record", record.substr(0, record.size() - 1), 0x30200, 3, 6},
        {"longer record", record + "x", 0x30200, 3, 6},
        {"short head", record.substr(0, 10), 0x30200, 3, 0},
        {"other magic", "X" + record.substr(1), 0x30200, 3, 6},
        {"empty", "", 0x30200, 3, 0},
    };
    for (const Case& c : cases) {
        // Set anew each round; a refused record must not touch the caller's data.
        data = "kept";
        EXPECT_FALSE(PageClip_Unpack(c.record, c.kind, c.version, c.length, data)) << c.what;
        EXPECT_EQ(data, "kept") << c.what;
    }
}
