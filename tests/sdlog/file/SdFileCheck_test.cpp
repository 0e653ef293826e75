// Header check of data-log files made by the python writer, against the codes
// of the check's order and against the independent python checker.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdlog/file/SdFileState.h"
#include "tests/sdlog/SdlogFixture.h"

using sdtest::WriteLog;

namespace {

// Besides the returned code, the check leaves its record count and record size in g_SdState, where
// the tests read them. The file is closed again when f goes out of scope.
int CheckFile(const std::string& path)
{
    wxFile f(path, wxFile::read);
    return SdFile_CheckHead(f);
}

// Builds n one-byte columns at addresses 0 to n-1. The space before each option lets the result be
// appended straight to other arguments.
std::string Columns(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " --col VB:uint_8:" + std::to_string(i) + ":1";
    return s;
}

// One file to write and what the check must say about it; args goes to the writer as command-line
// text.
struct CheckCase {
    const char* what;
    std::string args;
    int code;
    int records;  // -1: not looked at
};

} // namespace

TEST(SdFileCheck, CodesInTheOrderOfTheTests)
{
    sdtest::StateGuard guard;
    // The limits follow from the layout: 17 fixed bytes, then 6 bytes for each descriptor slot.
    // Version 2 has 16 slots, so its head is 17 + 16*6 = 113 bytes; version 0 has 50, giving 317.
    // The row with 51 columns and descriptor size 7 has two faults and fixes which is tested
    // first. Extra bytes after the last whole record give SdCheck_PartialRecord, yet the 45 whole
    // records are still counted.
    const std::vector<CheckCase> cases = {
        {"full magic", std::string(sdtest::FixtureArgs()) + " --records 45", SdCheck_Ok, 45},
        {"only Dolma. is tested", "--magic 'Dolma.XYZW' --col VB:int_16:100:3 --records 2", SdCheck_Ok, 2},
        {"magic with zero bytes 6 to 9", "--magic 'Dolma.' --col VB:int_16:100:3 --records 2", SdCheck_Ok, 2},
        {"comma for the full stop", "--magic 'Dolma,Dlog' --col VB:int_16:100:3", SdCheck_NotDataLog, -1},
        {"version 3", "--version 3 --col VB:int_16:100:3", SdCheck_UnknownVersion, -1},
        {"version 2, 17 columns", "--version 2" + Columns(17), SdCheck_TooManyColumns, -1},
        {"version 2, 16 columns", "--version 2 --records 3" + Columns(16), SdCheck_Ok, 3},
        {"version 0, 50 columns", "--version 0 --records 3" + Columns(50), SdCheck_Ok, 3},
        {"version 0, 51 columns", "--version 0" + Columns(51), SdCheck_TooManyColumns, -1},
        {"version 1, 51 columns", "--version 1" + Columns(51), SdCheck_TooManyColumns, -1},
        {"51 columns and descriptor size 7", "--version 0 --desc-size 7" + Columns(51),
         SdCheck_TooManyColumns, -1},
        {"descriptor size 7", "--version 0 --desc-size 7 --col VB:int_16:100:3", SdCheck_BadDescriptorSize, -1},
        {"version 0 of 316 bytes", "--version 0 --col VB:int_16:100:3 --truncate 316", SdCheck_HeadIncomplete, -1},
        {"version 0 of 317 bytes", "--version 0 --col VB:int_16:100:3", SdCheck_Ok, 0},
        {"version 2 of 112 bytes", "--version 2 --col VB:int_16:100:3 --truncate 112", SdCheck_HeadIncomplete, -1},
        {"one byte past 45 records", std::string(sdtest::FixtureArgs()) + " --records 45 --extra 1",
         SdCheck_PartialRecord, 45},
        {"eleven bytes past 45 records", std::string(sdtest::FixtureArgs()) + " --records 45 --extra 11",
         SdCheck_PartialRecord, 45},
        {"check byte wrong", "--col VB:int_16:100:3 --xor-flip 0x01", SdCheck_BadCheckByte, -1},
        {"free slots are not looked at", "--col VB:int_16:100:3 --free-fill 0xA5 --records 4", SdCheck_Ok, 4},
        {"memory type 8", "--col 8:int_16:100:3", SdCheck_UnknownCode, -1},
        {"value type 7", "--col VB:7:100:3", SdCheck_UnknownCode, -1},
        {"stamp kind 3", "--stamp 3 --col VB:int_16:100:3", SdCheck_UnknownCode, -1},
        {"no stamp and no column", "--stamp 0", SdCheck_EmptyRecord, -1},
        {"no stamp and columns of count 0", "--stamp 0 --col VB:int_16:100:0 --col MB:float:0:0",
         SdCheck_EmptyRecord, -1},
        {"stamp kind 2 only", "--stamp 2 --records 7", SdCheck_Ok, 7},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const CheckCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string path = guard.file("case" + std::to_string(i));
        ASSERT_TRUE(WriteLog(path, c.args));
        // No real count is negative, so finding -7 afterwards proves that the check did not write
        // the field. It is set again for each row because an accepted file overwrites it.
        g_SdState.g_SdRecCount = -7;
        EXPECT_EQ(CheckFile(path), c.code);
        if (c.records >= 0) {
            EXPECT_EQ(g_SdState.g_SdRecCount, c.records);
        } else {
            EXPECT_EQ(g_SdState.g_SdRecCount, -7) << "a refused file sets no record count";
        }
        // The independent checker reads the same file, so a code expected wrongly in the table
        // shows up too.
        const auto peer = sdtest::CheckWithPeer({path});
        // Stops the test before peer[0] is read from an empty list.
        ASSERT_EQ(peer.size(), 1u);
        EXPECT_EQ(peer[0].code, c.code) << "python checker";
    }
}

TEST(SdFileCheck, EmptyAndShortFiles)
{
    sdtest::StateGuard guard;
    const std::string empty = guard.file("empty");
    std::ofstream(empty).close();
    EXPECT_EQ(CheckFile(empty), SdCheck_TooShort);
    // A file that cannot be opened fails on the first read.
    EXPECT_EQ(CheckFile(guard.file("missing")), SdCheck_TooShort);

    // All these lengths end inside the 17 fixed bytes, so no file holds a complete descriptor.
    for (int len = 4; len <= 16; ++len) {
        SCOPED_TRACE(len);
        const std::string path = guard.file("short" + std::to_string(len));
        ASSERT_TRUE(WriteLog(path, "--version 2 --col VB:int_16:100:3 --truncate " + std::to_string(len)));
        const int code = CheckFile(path);
        // Which code comes out depends on where the cut falls, so just the range is tested. This
        // relies on the numeric order of the SdCheck values.
        EXPECT_GE(code, SdCheck_NotDataLog);
        EXPECT_LE(code, SdCheck_HeadIncomplete);
    }
}

TEST(SdFileCheck, ChangedDescriptorBytesFailTheCheckByte)
{
    sdtest::StateGuard guard;
    const std::string base = guard.file("base");
    // Two descriptors of 6 bytes fill offsets 17 to 28. Offset 29 is the first byte of the free
    // slots and 316 the last byte of the version 0 head.
    ASSERT_TRUE(WriteLog(base, "--version 0 --col VB:int_16:100:3 --col MB:float:8:2 --records 5"));
    ASSERT_EQ(CheckFile(base), SdCheck_Ok);
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(base, bytes));
    const std::string mutated = guard.file("mutated");
    // Every byte of the two used descriptors, then bytes of free slots.
    for (size_t at : {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100, 316}) {
        SCOPED_TRACE(at);
        // Starts from the untouched bytes each time, so the files differ from the base in one bit
        // only.
        std::string b = bytes;
        b[at] = static_cast<char>(b[at] ^ 0x10);
        ASSERT_TRUE(testutil::WriteFile(mutated, b));
        // One flipped bit always changes an XOR over the bytes. Some flips also make a type code
        // unknown, as 0x03 becoming 0x13, but SdCheck_BadCheckByte is still expected: the check
        // byte is tested before the codes.
        EXPECT_EQ(CheckFile(mutated), at < 29 ? SdCheck_BadCheckByte : SdCheck_Ok);
    }
}

TEST(SdFileCheck, EveryTruncationAndBitFlipGivesThePeersCode)
{
    sdtest::StateGuard guard;
    const std::string v0 = guard.file("v0");
    ASSERT_TRUE(WriteLog(v0, "--version 0 --stamp 2 --col VB:int_16:100:3 --col AIW:uint_16:0:2 --records 3"));
    std::string bytes0;
    ASSERT_TRUE(testutil::ReadFile(v0, bytes0));
    // The loop below cuts this text at up to 317 bytes; a shorter source would silently repeat the
    // same file.
    ASSERT_GE(bytes0.size(), 317u);

    // Both lists grow together, so files[i] and ours[i] belong to the same file; the peer's
    // answers are matched by the same index.
    std::vector<std::string> files;
    std::vector<int> ours;
    // Runs from the empty file to the complete head without records, 318 files in all.
    for (size_t len = 0; len <= 317; ++len) {
        const std::string p = guard.file("t" + std::to_string(len));
        ASSERT_TRUE(testutil::WriteFile(p, bytes0.substr(0, len)));
        files.push_back(p);
        ours.push_back(CheckFile(p));
    }
    const std::string v2 = guard.file("v2");
    ASSERT_TRUE(WriteLog(v2, std::string(sdtest::FixtureArgs()) + " --records 45"));
    std::string bytes2;
    ASSERT_TRUE(testutil::ReadFile(v2, bytes2));
    // Flips each bit of the 113 head bytes, free slots included: 113*8 = 904 files. The records
    // behind the head stay as they were.
    for (size_t at = 0; at < 113; ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string b = bytes2;
            b[at] = static_cast<char>(b[at] ^ (1 << bit));
            const std::string p = guard.file("f" + std::to_string(at) + "_" + std::to_string(bit));
            ASSERT_TRUE(testutil::WriteFile(p, b));
            files.push_back(p);
            ours.push_back(CheckFile(p));
        }
    // The peer gets all 1222 paths in one call.
    const auto peer = sdtest::CheckWithPeer(files);
    ASSERT_EQ(peer.size(), files.size());
    int usable = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(ours[i], peer[i].code) << std::filesystem::path(files[i]).filename();
        // Record count and size are compared for usable codes only, since a refused file leaves
        // the count of an earlier one in place.
        if (SdCheck_IsUsable(ours[i])) {
            ++usable;
            // The records the peer counts are the ones ours counts.
            wxFile f(files[i], wxFile::read);
            // The loops above ran many checks, so g_SdState holds the results of the last usable
            // file. This file has to be checked again before its numbers are read.
            ASSERT_EQ(SdFile_CheckHead(f), ours[i]);
            EXPECT_EQ(g_SdState.g_SdRecCount, peer[i].records);
            EXPECT_EQ(g_SdState.g_SdRecSize, peer[i].recordSize);
        }
    }
    // Without one usable file the comparison of counts would never have run and the test would
    // pass without testing it.
    EXPECT_GT(usable, 0);
}

TEST(SdFileCheck, RecordCountBeyondSigned32BitsIsRefused)
{
    sdtest::StateGuard guard;
    const std::string path = guard.file("sparse");
    // Version 2, no stamp, one uint_8: 1-byte records.
    ASSERT_TRUE(WriteLog(path, "--version 2 --stamp 0 --col VB:uint_8:0:1"));
    // 113 head bytes and 2^31 records of one byte, one record more than INT32_MAX. The LL suffix
    // matters: shifting a plain 1 by 31 does not fit a 32-bit int.
    const long long size = (1LL << 31) + 113;
    // truncate extends the file without writing data, so the head stays intact and the added bytes
    // read as zero records.
    ASSERT_EQ(testutil::Run("truncate -s " + std::to_string(size) + " " + testutil::ShellQuote(path)), 0);
    g_SdState.g_SdRecCount = 5;
    EXPECT_EQ(CheckFile(path), SdCheck_TooManyRecords);
    EXPECT_EQ(g_SdState.g_SdRecCount, 5);
    // One record fewer fits.
    ASSERT_EQ(testutil::Run("truncate -s " + std::to_string(size - 1) + " " + testutil::ShellQuote(path)), 0);
    EXPECT_EQ(CheckFile(path), SdCheck_Ok);
    // One byte less makes 2147483647 records, the largest count the field can hold.
    EXPECT_EQ(g_SdState.g_SdRecCount, INT32_MAX);
}
