// Stamps, values, value names and the open step over files of the python writer.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "tests/sdlog/SdlogFixture.h"

using sdtest::WriteLog;

namespace {

// Takes plain ints and keeps the low 8 bits of each, so both 0xFF and an expression such as 999 >>
// 8 can stand in a list.
std::vector<uint8_t> Bytes(std::initializer_list<int> b)
{
    std::vector<uint8_t> v;
    for (int x : b)
        v.push_back(static_cast<uint8_t>(x));
    return v;
}

// Lists the values of the opened file in record order as "name/address". It reads the global list,
// so it shows the last file that opened successfully.
std::vector<std::string> Names()
{
    std::vector<std::string> v;
    for (const _SdRecStruct* r : g_SdState.g_SdRecList)
        v.push_back((r->name + "/" + r->addr).ToStdString());
    return v;
}

} // namespace

TEST(SdFileDecode, StampTexts)
{
    // Each byte is decoded as high digit * 10 + low digit without checking the digits: 0x1A gives
    // 1*10 + 10 = 20, and 0xFF gives 165, hence the year "20165". Milliseconds are a word with the
    // low byte first, so 99 09 is 0x0999 and gives 999. The size returned is 0, 6 or 8 by kind.
    struct Case {
        std::vector<uint8_t> bytes;
        int kind;
        const char* text;
        int size;
    } cases[] = {
        {Bytes({0x23, 0x01, 0x05, 0x07, 0x08, 0x09}), 1, "2023-01-05 07:08:09\n", 6},
        {Bytes({0x23, 0x12, 0x31, 0x23, 0x59, 0x58}), 1, "2023-12-31 23:59:58\n", 6},
        {Bytes({0x1A, 0x12, 0x31, 0x23, 0x59, 0x58}), 1, "2020-12-31 23:59:58\n", 6},
        {Bytes({0x23, 0x12, 0x31, 0x23, 0x59, 0x58, 0x99, 0x09}), 2, "2023-12-31 23:59:58 0999 ms\n", 8},
        {Bytes({0x24, 0x02, 0x29, 0x00, 0x00, 0x00, 0x05, 0x00}), 2, "2024-02-29 00:00:00 0005 ms\n", 8},
        {Bytes({0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}), 2, "20165-00-00 00:00:00 16665 ms\n", 8},
        {Bytes({0x11, 0x22}), 0, "\n", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text in front shows that the stamp is appended and does not replace what the string
        // already holds.
        wxString text = "prefix|";
        std::vector<uint8_t> b = c.bytes;
        EXPECT_EQ(SdFile_FormatStamp(text, b.data(), c.kind), c.size);
        EXPECT_EQ(text, wxString("prefix|") + c.text);
    }
    // The fields are decoded in place.
    std::vector<uint8_t> b = Bytes({0x23, 0x12, 0x31, 0x23, 0x59, 0x58, 0x99, 0x09});
    wxString text;
    SdFile_FormatStamp(text, b.data(), 2);
    // The milliseconds are stored back as a binary word, low byte first: 999 becomes E7 03. A
    // buffer must therefore be formatted only once: the year 23 is now 0x17 and would be decoded
    // as 17 the second time.
    EXPECT_EQ(b, Bytes({23, 12, 31, 23, 59, 58, 999 & 0xFF, 999 >> 8}));

    EXPECT_EQ(SdFile_BcdByte(0x1A), 20);
    EXPECT_EQ(SdFile_BcdWord(0x0999), 999);
    EXPECT_EQ(SdFile_BcdWord(0x1234), 1234);
    // With length 0 the pointer is not read, and the XOR of nothing is 0.
    EXPECT_EQ(SdFile_Xor(nullptr, 0), 0);
    const uint8_t x[] = {0x03, 0x03, 0x64, 0x00, 0x03, 0x00};
    // The equal bytes 03 and 03 cancel, leaving 0x64 ^ 0x03 = 0x67, the check byte that also
    // stands in the fixture's head.
    EXPECT_EQ(SdFile_Xor(x, sizeof x), 0x67);
}

TEST(SdFileDecode, ValueReaders)
{
    // Values travel as 32 bits whatever their width. Signed ones are sign-extended, so the int_8
    // byte 0x80 becomes 0xFFFFFF80, while unsigned ones are filled with zeros. Bytes come low
    // first: 2C 01 is 0x012C = 300.
    struct Case {
        int type;
        std::vector<uint8_t> bytes;
        uint32_t bits;
        int size;
        const char* text;
        double asDouble;
    } cases[] = {
        {DlogVal_Uint8, Bytes({0xFF}), 255u, 1, "255", 255.0},
        {DlogVal_Int8, Bytes({0xFF}), 0xFFFFFFFFu, 1, "-1", -1.0},
        {DlogVal_Int8, Bytes({0x80}), 0xFFFFFF80u, 1, "-128", -128.0},
        {DlogVal_Uint16, Bytes({0xFF, 0xFF}), 65535u, 2, "65535", 65535.0},
        {DlogVal_Int16, Bytes({0x00, 0x80}), 0xFFFF8000u, 2, "-32768", -32768.0},
        {DlogVal_Int16, Bytes({0x2C, 0x01}), 300u, 2, "300", 300.0},
        {DlogVal_Uint32, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu, 4, "4294967295", 4294967295.0},
        {DlogVal_Int32, Bytes({0x00, 0x00, 0x00, 0x80}), 0x80000000u, 4, "-2147483648", -2147483648.0},
        {DlogVal_Float, Bytes({0xCD, 0xCC, 0xCC, 0x3D}), 0x3DCCCCCDu, 4, "0.1", double(0.1f)},
        {DlogVal_Float, Bytes({0x00, 0x00, 0xC0, 0x7F}), 0x7FC00000u, 4, "nan", 0.0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t bits = 0;
        // The type code is the index into the table of readers, and the returned size is what a
        // caller adds to reach the next value.
        EXPECT_EQ(SdFile_ValueReaders[c.type](c.bytes.data(), &bits), c.size);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(SdFile_ValueText(bits, c.type), c.text);
        // NaN is equal to nothing, itself included, so this row can be compared by its bits and
        // text but not as a double.
        if (c.bits != 0x7FC00000u) {
            EXPECT_EQ(SdFile_ValueAsDouble(bits, c.type), c.asDouble);
        }
    }
    // A float keeps its 32 bits: widening gives the float's value, not 0.1.
    EXPECT_EQ(SdFile_ValueAsDouble(0x3DCCCCCDu, DlogVal_Float), 0.10000000149011612);
}

TEST(SdFileDecode, ValueNamesAndAddressLabels)
{
    sdtest::StateGuard guard;
    // The value's width picks the letter and the step: two-byte values give VW100 and VW102,
    // four-byte ones MD8 and MD12. AIW, TIM and CNT count by 1, and AIW or AQW with a value that
    // is not 16 bits wide gives "err". A column of count 0 adds no names but keeps its number, so
    // the next one starts at def1.0.
    struct Case {
        const char* cols;
        std::vector<std::string> names;
    } cases[] = {
        {"--col VB:int_16:100:3", {"def0.0/VW100", "def0.1/VW102", "def0.2/VW104"}},
        {"--col AIW:uint_16:0:3", {"def0.0/AIW0", "def0.1/AIW1", "def0.2/AIW2"}},
        {"--col AIW:uint_8:0:2", {"def0.0/err", "def0.1/err"}},
        {"--col AQW:int_32:4:2", {"def0.0/err", "def0.1/err"}},
        {"--col MB:float:8:2", {"def0.0/MD8", "def0.1/MD12"}},
        {"--col IB:int_8:0:2 --col QB:uint_32:10:3",
         {"def0.0/IB0", "def0.1/IB1", "def1.0/QD10", "def1.1/QD14", "def1.2/QD18"}},
        {"--col TIM:int_16:5:2 --col CNT:uint_16:65535:2", {"def0.0/TIM5", "def0.1/TIM6", "def1.0/CNT65535",
                                                            "def1.1/CNT65536"}},
        {"--col VB:uint_16:0:0 --col VB:uint_8:7:1", {"def1.0/VB7"}},
        {"--col VB:uint_16:0:0", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.cols);
        const std::string path = guard.file("names");
        // The stamp keeps the record from being empty, so even the row whose only column has count
        // 0 gives a usable file.
        ASSERT_TRUE(WriteLog(path, std::string("--stamp 1 --records 2 ") + c.cols));
        const int code = SdFile_Open(path);
        ASSERT_TRUE(SdCheck_IsUsable(code)) << code;
        EXPECT_EQ(Names(), c.names);
    }
}

TEST(SdFileDecode, FixtureLayoutAndFirstRecord)
{
    sdtest::StateGuard guard;
    const std::string path = guard.file("fixture");
    ASSERT_TRUE(WriteLog(path, std::string(sdtest::FixtureArgs()) + " --records 45"));
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(path, bytes));
    // The head takes 113 bytes, and each record 6 for the stamp plus 3 values of 2 bytes, so 12.
    ASSERT_EQ(bytes.size(), 113u + 45 * 12);
    // After the ten magic bytes come version 2, descriptor size 6, one column, check byte 67,
    // stamp kind 1 and the period E8 03, which is 1000. The last six bytes are the descriptor.
    EXPECT_EQ(testutil::Hex(bytes.substr(0, 23)), "44 6F 6C 6D 61 2E 44 6C 6F 67 02 06 01 67 01 E8 03 03 03 64 00 03 00");
    // The 15 unused slots of 6 bytes make these 90 zero bytes.
    EXPECT_EQ(bytes.substr(23, 113 - 23), std::string(90, '\0'));

    ASSERT_EQ(SdFile_Open(path), SdCheck_Ok);
    const SdFileState& s = g_SdState;
    EXPECT_TRUE(s.g_SdFileOk);
    EXPECT_EQ(s.g_SdRecSize, 12);
    EXPECT_EQ(s.g_SdRecCount, 45);
    EXPECT_EQ(s.g_SdDataStart, 113);
    EXPECT_EQ(int(s.g_SdHead.period), 1000);
    EXPECT_EQ(int(s.g_SdHead.stampKind), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"def0.0/VW100", "def0.1/VW102", "def0.2/VW104"}));

    uint8_t rec[12];
    ASSERT_EQ(g_SdState.g_SdFile.Seek(s.g_SdDataStart), s.g_SdDataStart);
    ASSERT_EQ(g_SdState.g_SdFile.Read(rec, sizeof rec), 12);
    wxString text;
    // The stamp's size is the offset of the first value, here 6.
    int at = SdFile_FormatStamp(text, rec);
    EXPECT_EQ(text, "2023-12-31 23:59:58\n");
    std::vector<wxString> values;
    for (const _SdRecStruct* r : s.g_SdRecList) {
        uint32_t bits;
        // Each reader returns the width it consumed, moving the offset from 6 to 8, 10 and 12. The
        // values have no separators, so one wrong width would shift all that follow.
        at += SdFile_ValueReaders[r->type](rec + at, &bits);
        values.push_back(SdFile_ValueText(bits, r->type));
    }
    // Ending exactly at the record size shows that stamp and values fill the record without a gap.
    EXPECT_EQ(at, 12);
    EXPECT_EQ(values, (std::vector<wxString>{"-1", "300", "7"}));
}

TEST(SdFileDecode, OpenStepKeepsTheLastGoodFileOnFailure)
{
    sdtest::StateGuard guard;
    const std::string good = guard.file("good");
    ASSERT_TRUE(WriteLog(good, std::string(sdtest::FixtureArgs()) + " --records 45 --extra 1"));
    // The extra byte makes this a partial file, but that code still counts as usable, so the open
    // succeeds with 45 records.
    ASSERT_EQ(SdFile_Open(good), SdCheck_PartialRecord);
    SdFileState& s = g_SdState;
    EXPECT_TRUE(s.g_SdFileOk);
    EXPECT_EQ(s.g_SdRecCount, 45);
    EXPECT_EQ(g_SetViewList.size(), 3u);
    // A value other than 0, so that a failed open which reset the page would be noticed.
    s.g_SdPageStart = 20;

    struct Bad {
        const char* args;
        int code;
    } bad[] = {
        {"--magic Dolma,Dlog --col VB:int_16:100:3", SdCheck_NotDataLog},
        {"--version 3 --col VB:int_16:100:3", SdCheck_UnknownVersion},
        {"--version 0 --desc-size 5 --col VB:int_16:100:3", SdCheck_BadDescriptorSize},
        {"--version 0 --col VB:int_16:100:3 --truncate 200", SdCheck_HeadIncomplete},
        {"--col VB:int_16:100:3 --xor-flip 4", SdCheck_BadCheckByte},
        {"--version 0 --stamp 0 --col MB:9:0:4 --records 9", SdCheck_UnknownCode},
        {"--stamp 0", SdCheck_EmptyRecord},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.args);
        const std::string path = guard.file("bad");
        ASSERT_TRUE(WriteLog(path, b.args));
        EXPECT_EQ(SdFile_Open(path), b.code);
        // After a failure the handle belongs to the bad file, while the record size, count and
        // lists below still describe the good one. This flag is what tells a reader not to combine
        // them.
        EXPECT_FALSE(s.g_SdFileOk);
        EXPECT_TRUE(s.g_SdFile.IsOpened()) << "a failed file stays open until the next open";
        EXPECT_EQ(s.g_SdRecSize, 12);
        EXPECT_EQ(s.g_SdRecCount, 45);
        EXPECT_EQ(s.g_SdPageStart, 20);
        EXPECT_EQ(s.g_SdDataStart, 113);
        EXPECT_EQ(s.g_SdRecList.size(), 3u);
        EXPECT_EQ(g_SetViewList.size(), 3u);
    }
    // g_SdHead holds the failed header.
    EXPECT_EQ(int(s.g_SdHead.colCount), 0);
    // The last bad row was written with stamp 0 and no column, so both fields are 0; another row
    // at the end would change these two expectations.
    EXPECT_EQ(int(s.g_SdHead.stampKind), 0);
    EXPECT_EQ(SdFile_Open(guard.file("missing")), SdCheck_TooShort);
    EXPECT_FALSE(s.g_SdFileOk);
    EXPECT_EQ(s.g_SdRecCount, 45);

    // The next good file replaces it all.
    const std::string other = guard.file("other");
    // Version, stamp kind and column all differ from the first file, so a field left over from it
    // would show: records are 8 + 2*4 = 16 bytes and start at 317.
    ASSERT_TRUE(WriteLog(other, "--version 0 --stamp 2 --col MB:float:8:2 --records 7"));
    EXPECT_EQ(SdFile_Open(other), SdCheck_Ok);
    EXPECT_TRUE(s.g_SdFileOk);
    EXPECT_EQ(s.g_SdRecSize, 16);
    EXPECT_EQ(s.g_SdRecCount, 7);
    // The page start set to 20 above goes back to 0, as it would lie beyond the 7 records of this
    // file.
    EXPECT_EQ(s.g_SdPageStart, 0);
    EXPECT_EQ(s.g_SdDataStart, 317);
    EXPECT_EQ(Names(), (std::vector<std::string>{"def0.0/MD8", "def0.1/MD12"}));
    EXPECT_EQ(g_SetViewList.size(), 2u);
}
