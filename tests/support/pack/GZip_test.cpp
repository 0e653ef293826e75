/*
 * Checks gzip reading and writing through CGZip files and through the in-memory Gzip_Pack and
 * Gzip_Unpack, using the system's gzip and iconv as the reference. The same contents go through
 * both routes, which must agree on the bytes but differ on failure: ReadBuffer empties its output
 * and returns 0, while Gzip_Unpack returns false and leaves the output alone. A CGZip is opened
 * for reading or writing, used in that mode only, and then closed, by call or by its destructor.
 * The last test covers the slots that receive package messages.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "support/InstallPoints.h"
#include "support/pack/GZip.h"
#include "support/pack/GzipBuf.h"
#include "support/pack/PkgMsg.h"
#include "tests/common/TestUtil.h"
#include "tests/support/pack/PackCheck.h"

using testutil::ShellQuote;

namespace {

// The result is -1 if the file did not open, which keeps that apart from the 0 of a failed read.
// The "stale" text comes back to the caller if ReadBuffer fails without clearing its output.
std::string ReadWithCGZip(const std::string& path, int* result = nullptr)
{
    CGZip gz;
    std::string out = "stale";
    const bool opened = gz.Open(path, CZipper::ModeRead);
    const int n = opened ? gz.ReadBuffer(out) : -1;
    if (result)
        *result = n;
    return opened ? out : std::string();
}

} // namespace

TEST(GZip, WrittenFilePassesGzipAndEqualsTheInMemoryForm)
{
    testutil::TempDir dir;
    const std::string path = dir.file("p.gz");
    const std::string data = packcheck::Bytes(150000, 7, false) + packcheck::Bytes(20000, 8);
    {
        CGZip gz;
        ASSERT_TRUE(gz.Open(path, CZipper::ModeWrite));
        EXPECT_EQ(gz.GetMode(), CZipper::ModeWrite);
        // Two writes, as a stream writer does.
        ASSERT_TRUE(gz.WriteBuffer(data.data(), 1000));
        ASSERT_TRUE(gz.WriteBuffer(data.data() + 1000, data.size() - 1000));
        // Closing writes the remaining data and the gzip trailer, so it must succeed before
        // another program reads the file.
        ASSERT_TRUE(gz.Close());
    }
    EXPECT_EQ(testutil::Run("gzip -t " + ShellQuote(path)), 0);
    std::string plain;
    ASSERT_EQ(testutil::Run("gzip -dc " + ShellQuote(path), &plain), 0);
    EXPECT_EQ(plain, data);

    std::string file, mem;
    ASSERT_TRUE(testutil::ReadFile(path, file));
    ASSERT_TRUE(Gzip_Pack(data.data(), data.size(), mem));
    // The first 10 bytes are the fixed gzip header. Comparing them in hex first gives a readable
    // message if only the header differs.
    EXPECT_EQ(testutil::Hex(mem.substr(0, 10)), testutil::Hex(file.substr(0, 10)));
    EXPECT_EQ(mem, file) << "the in-memory form differs from the gz file functions";
    ASSERT_TRUE(testutil::WriteFile(dir.file("m.gz"), mem));
    ASSERT_EQ(testutil::Run("gzip -dc " + ShellQuote(dir.file("m.gz")), &plain), 0);
    EXPECT_EQ(plain, data);
}

TEST(GZip, SystemGzipFilesReadBackWholeAcrossChunks)
{
    testutil::TempDir dir;
    // Content far larger than the file: many read chunks joined in order.
    const std::string big = packcheck::Bytes(3 << 20, 11, false);
    const std::string small = "one short line\n";
    ASSERT_TRUE(testutil::WriteFile(dir.file("big"), big));
    ASSERT_TRUE(testutil::WriteFile(dir.file("small"), small));
    // -k keeps the inputs. By default gzip also stores the file name in the header, so both
    // readers have to get past an optional field that follows the first 10 bytes.
    ASSERT_EQ(testutil::Run("gzip -k -9 " + ShellQuote(dir.file("big")) + " " +
                            ShellQuote(dir.file("small"))),
              0);
    // Two members one after the other read as their joined content, as gzread does.
    ASSERT_EQ(testutil::Run("cat " + ShellQuote(dir.file("small.gz")) + " " +
                            ShellQuote(dir.file("big.gz")) + " > " + ShellQuote(dir.file("two.gz"))),
              0);

    struct Case {
        const char* file;
        std::string content;
    } cases[] = {{"big.gz", big}, {"small.gz", small}, {"two.gz", small + big}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int n = 0;
        const std::string back = ReadWithCGZip(dir.file(c.file), &n);
        EXPECT_EQ(n, static_cast<int>(c.content.size()));
        EXPECT_TRUE(back == c.content);

        std::string raw, mem;
        ASSERT_TRUE(testutil::ReadFile(dir.file(c.file), raw));
        ASSERT_TRUE(Gzip_Unpack(raw.data(), raw.size(), mem));
        EXPECT_TRUE(mem == c.content);
    }
    CGZip gz;
    ASSERT_TRUE(gz.Open(dir.file("big.gz"), CZipper::ModeRead));
    std::string raw;
    ASSERT_TRUE(testutil::ReadFile(dir.file("big.gz"), raw));
    // GetLength gives the size of the compressed file, not of its content, so it cannot be used to
    // size an output buffer.
    EXPECT_EQ(gz.GetLength(), raw.size());
    EXPECT_LT(gz.GetLength() * 2, big.size()) << "the content spans several chunks";
}

TEST(GZip, DamagedTruncatedAndEmptyStreams)
{
    testutil::TempDir dir;
    const std::string data = packcheck::Bytes(50000, 3, false);
    std::string good;
    ASSERT_TRUE(Gzip_Pack(data.data(), data.size(), good));
    std::string empty;
    ASSERT_TRUE(Gzip_Pack("", 0, empty));

    std::string badCrc = good;
    // The last 8 bytes are the CRC-32 and then the length, both little-endian. Six from the end is
    // the third CRC byte.
    badCrc[badCrc.size() - 6] ^= 0x01;  // stored CRC-32 of the content
    std::string badLength = good;
    // The top byte of the length: 50000 becomes 50000 + 16777216, while the data and CRC stay
    // right.
    badLength[badLength.size() - 1] ^= 0x01;  // stored content length
    std::string badDeflate = good;
    // Past the 10-byte header, so the compressed data itself is hit.
    badDeflate[12] ^= 0x55;

    struct Case {
        const char* name;
        std::string gz;
        // The two flags differ only for empty content. Garbage after a complete member is ignored
        // by both readers.
        bool fileReads;    // CGZip::ReadBuffer
        bool memoryReads;  // Gzip_Unpack
    } cases[] = {
        {"intact", good, true, true},
        {"trailing garbage", good + "garbage", true, true},
        {"truncated", good.substr(0, good.size() - 9), false, false},
        {"cut inside the data", good.substr(0, good.size() / 2), false, false},
        {"content CRC wrong", badCrc, false, false},
        {"content length wrong", badLength, false, false},
        {"deflate data damaged", badDeflate, false, false},
        // An empty content reads as a failure through the file; in memory it is valid.
        {"empty content", empty, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("c.gz");
        ASSERT_TRUE(testutil::WriteFile(path, c.gz));
        int n = -1;
        const std::string back = ReadWithCGZip(path, &n);
        if (c.fileReads) {
            EXPECT_EQ(n, static_cast<int>(data.size()));
            EXPECT_TRUE(back == data);
        } else {
            // 0, not -1: the file opened and the read failed. Empty content gives the same 0, so
            // the return value alone does not tell the two apart.
            EXPECT_EQ(n, 0);
            EXPECT_TRUE(back.empty());
        }
        std::string mem = "keep";
        EXPECT_EQ(Gzip_Unpack(c.gz.data(), c.gz.size(), mem), c.memoryReads);
        if (!c.memoryReads) {
            EXPECT_EQ(mem, "keep");
        }
    }
    std::string out = "keep";
    EXPECT_FALSE(Gzip_Unpack("plain text, not gzip", 20, out));
    EXPECT_FALSE(Gzip_Unpack(good.data(), 0, out));
    EXPECT_EQ(out, "keep");
}

TEST(GZip, InflationIsBounded)
{
    testutil::TempDir dir;
    const std::string data(200000, 'z');
    std::string gz;
    ASSERT_TRUE(Gzip_Pack(data.data(), data.size(), gz));
    // A small file can hold far more content, here 200000 bytes in under 1000, so the compressed
    // size is no guide to the memory needed.
    ASSERT_LT(gz.size(), 1000u);

    std::string out;
    EXPECT_TRUE(Gzip_Unpack(gz.data(), gz.size(), out, data.size()));
    EXPECT_EQ(out.size(), data.size());
    out = "keep";
    // The limit is inclusive: 200000 passes and 199999 fails. Content over the limit is refused
    // whole, not cut to fit.
    EXPECT_FALSE(Gzip_Unpack(gz.data(), gz.size(), out, data.size() - 1));
    EXPECT_EQ(out, "keep");

    ASSERT_TRUE(testutil::WriteFile(dir.file("z.gz"), gz));
    for (uint64_t limit : {uint64_t(data.size()), uint64_t(data.size() - 1)}) {
        CGZip f;
        ASSERT_TRUE(f.Open(dir.file("z.gz"), CZipper::ModeRead));
        // Set after opening and before the read it is to bound.
        f.SetReadLimit(limit);
        EXPECT_EQ(f.ReadBuffer(out), limit == data.size() ? static_cast<int>(data.size()) : 0);
    }
}

TEST(GZip, ModesAndStateRules)
{
    testutil::TempDir dir;
    const std::string path = dir.file("m.gz");
    char buf[16];
    std::string out;

    CGZip gz;
    EXPECT_FALSE(gz.IsOpen());
    EXPECT_FALSE(gz.Open(dir.file("missing.gz"), CZipper::ModeRead));
    EXPECT_EQ(gz.GetMode(), CZipper::ModeClosed);
    EXPECT_FALSE(gz.Open(path, 3));
    EXPECT_FALSE(gz.Open(path, CZipper::ModeClosed));
    // Must run before the first write below, which creates this file. An exit status of 1 from
    // test means the path does not exist.
    EXPECT_EQ(testutil::Run("test -e " + ShellQuote(path)), 1) << "other modes open nothing";
    // Nothing open: every operation answers false or 0.
    EXPECT_FALSE(gz.WriteBuffer("x", 1));
    EXPECT_FALSE(gz.WriteText("x"));
    EXPECT_EQ(gz.Read(buf, sizeof buf), 0);
    EXPECT_EQ(gz.ReadBuffer(out), 0);
    EXPECT_EQ(gz.SetParams(), Z_STREAM_ERROR);
    EXPECT_FALSE(gz.Close());

    ASSERT_TRUE(gz.Open(path, CZipper::ModeWrite));
    EXPECT_TRUE(gz.IsOpen());
    // The refused second open must leave the first handle working, as the write and close below
    // show.
    EXPECT_FALSE(gz.Open(path, CZipper::ModeWrite)) << "already open";
    EXPECT_EQ(gz.GetMode(), CZipper::ModeWrite);
    EXPECT_EQ(gz.SetParams(), Z_OK);
    EXPECT_EQ(gz.Read(buf, sizeof buf), 0);
    EXPECT_EQ(gz.ReadBuffer(out), 0);
    EXPECT_TRUE(gz.WriteBuffer("abc", 3));
    EXPECT_TRUE(gz.Close());
    EXPECT_FALSE(gz.Close()) << "closing twice answers true, then false";

    ASSERT_TRUE(gz.Open(path, CZipper::ModeRead));
    EXPECT_EQ(gz.GetMode(), CZipper::ModeRead);
    EXPECT_FALSE(gz.WriteBuffer("x", 1));
    EXPECT_FALSE(gz.WriteText("x"));
    EXPECT_EQ(gz.SetParams(), Z_STREAM_ERROR);
    // The file holds "abc", so reads give 2, then 1, then 0 at the end. A 0 also stands for a
    // closed file or the wrong mode.
    EXPECT_EQ(gz.Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");
    EXPECT_EQ(gz.Read(buf, sizeof buf), 1);
    EXPECT_EQ(gz.Read(buf, sizeof buf), 0);
    EXPECT_TRUE(gz.Close());
    EXPECT_EQ(gz.GetMode(), CZipper::ModeClosed);

    // The destructor closes a file still open.
    {
        CGZip w;
        ASSERT_TRUE(w.Open(dir.file("d.gz"), CZipper::ModeWrite));
        ASSERT_TRUE(w.WriteBuffer("data", 4));
    }
    EXPECT_EQ(ReadWithCGZip(dir.file("d.gz")), "data");
}

TEST(GZip, WriteTextIsUtf16LittleEndian)
{
    testutil::TempDir dir;
    // Two characters take three UTF-8 bytes each but one UTF-16 unit; the last but one lies above
    // U+FFFF and takes two units. That makes 12 units, or 24 bytes.
    const wxString text = wxString::FromUTF8("Rung A\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80!");
    {
        CGZip gz;
        ASSERT_TRUE(gz.Open(dir.file("t.gz"), CZipper::ModeWrite));
        ASSERT_TRUE(gz.WriteText(text));
        // Empty text counts as success and adds no bytes.
        ASSERT_TRUE(gz.WriteText(wxString()));
        ASSERT_TRUE(gz.Close());
    }
    std::string mine, iconv;
    ASSERT_EQ(testutil::Run("gzip -dc " + ShellQuote(dir.file("t.gz")), &mine), 0);
    const std::string utf8 = text.utf8_string();
    // The UTF-8 text is passed as the command's input. Naming the byte order makes iconv leave out
    // a byte order mark, so WriteText must not write one either.
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t UTF-16LE", &iconv, &utf8), 0);
    EXPECT_EQ(testutil::Hex(mine), testutil::Hex(iconv));
    EXPECT_EQ(mine.size(), 2u * 12u);  // eleven characters, one of them a surrogate pair
}

TEST(PkgMsg, GoesToTheFirstInstalledReceiver)
{
    // Static, so the lambdas can use it without a capture; a lambda with a capture would not
    // convert to a plain function pointer.
    static std::string got[kPkgMsgSlots];
    PkgMsg_Emit("dropped");  // no receiver: nothing happens
    // Slot 2 is filled before slot 1, yet "a" goes to slot 1 alone: the lowest filled slot wins,
    // not the earliest installed.
    InstallPkgMsgReceiver(2, [](const char* t) { got[2] += t; });
    InstallPkgMsgReceiver(1, [](const char* t) { got[1] += t; });
    InstallPkgMsgReceiver(7, [](const char* t) { got[0] += t; });  // no such slot
    PkgMsg_Emit("a");
    // A null receiver empties the slot, so "b" falls through to slot 2.
    InstallPkgMsgReceiver(1, nullptr);
    PkgMsg_Emit("b");
    // Both slots are now empty, so "c" is dropped and no receiver stays behind for later tests.
    InstallPkgMsgReceiver(2, nullptr);
    PkgMsg_Emit("c");
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], "a");
    EXPECT_EQ(got[2], "b");
}
