// Intel HEX files of program images: the exact record texts, read back by
// srecord, python3-intelhex and objcopy, and a failed write that leaves
// nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ladder/codegen/IntelHexWriter.h"
#include "tests/common/TestUtil.h"

namespace {

// Splits at CR LF only. A tail without that ending comes back with a prefix no record has, so a
// missing line end or a bare LF makes the comparison with the expected lines fail. Empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back("unterminated: " + text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string Text(const std::vector<uint8_t>& data, uint32_t start)
{
    return IntelHex_Text(data.data(), data.size(), start);
}

// The values wrap after 255. In the short images used here each byte equals its index, so a
// misplaced byte shows in the record text.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> d(n);
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<uint8_t>(i);
    return d;
}

// Any failure of stat counts as absent, including a path whose folder is missing.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(IntelHexWriter, RecordTexts)
{
    // A record is the length, a 16-bit address, the type, the data and a checksum that brings the
    // sum of its bytes to zero modulo 256. In :020000040004F6 the bytes 02, 04 and 04 add up to
    // 0A, so the checksum is F6. Type 04 sets the upper 16 address bits for the records after it.
    // With the start 4FFF8h, 8 bytes reach 50000h, then a new type 04 record gives 0005 and the
    // other 12 bytes follow at 0000. With no bytes, no address record is written either.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t start;
        std::vector<std::string> lines;
    } cases[] = {
        {"no bytes: only the end record", {}, 0x40000, {":00000001FF"}},
        {"one byte at 0", {0x01}, 0, {":020000040000FA", ":0100000001FE", ":00000001FF"}},
        {"20 bytes at 40000h",
         Counting(20),
         0x40000,
         {":020000040004F6", ":10000000000102030405060708090A0B0C0D0E0F78", ":0400100010111213A6", ":00000001FF"}},
        {"20 bytes across a 64 KiB boundary",
         Counting(20),
         0x4FFF8,
         {":020000040004F6", ":08FFF8000001020304050607E5", ":020000040005F5",
          ":0C00000008090A0B0C0D0E0F1011121352", ":00000001FF"}},
        {"a start inside a 16-byte line shortens the first record",
         Counting(40),
         0x1234,
         {":020000040000FA", ":0C123400000102030405060708090A0B6C", ":101240000C0D0E0F101112131415161718191A1B66",
          ":0C1250001C1D1E1F202122232425262700", ":00000001FF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Text(c.data, c.start);
        EXPECT_EQ(Lines(text), c.lines);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
    // Bytes past 4 GiB have no address.
    std::vector<uint8_t> two(2, 0);
    // One byte would still fit at 0xFFFFFFFF, but the second would lie past the end, so the whole
    // text is refused rather than cut. From 0xFFFFFFFE the two bytes end exactly on the last
    // address.
    EXPECT_EQ(Text(two, 0xFFFFFFFF), "");
    EXPECT_NE(Text(two, 0xFFFFFFFE), "");
}

// Random images at random places, read back by three independent readers:
// srec_cat (srecord), python3-intelhex and objcopy give the bytes back, and no
// reader complains of a checksum.
TEST(IntelHexWriter, IndependentReadersGiveTheBytesBack)
{
    // A fixed seed, so that a failing image comes up again on the next run.
    std::mt19937 rng(5104);
    // Chosen around the edges: 15 bytes at FFF1h end on FFFFh, the last address before a boundary;
    // 17 bytes at 4FFF8h cross one; 65536 bytes at 1FFFFh have a single byte in front of one. The
    // random starts stay below 2 GiB, so no image of up to 204800 bytes can leave the address
    // space.
    std::vector<std::pair<size_t, uint32_t>> images = {
        {0, 0x8000}, {1, 0}, {15, 0xFFF1}, {16, 0x10}, {17, 0x4FFF8}, {65536, 0x1FFFF}, {204800, 0x40000}};
    for (int k = 0; k < 8; ++k)
        images.emplace_back(std::uniform_int_distribution<size_t>(0, 204800)(rng),
                            std::uniform_int_distribution<uint32_t>(0, 0x7FFFFFFF)(rng));
    // The lowest and highest addresses fix the range, and the count of n addresses inside it rules
    // out gaps. An empty image has no lowest address, so it is tested by its count alone.
    const std::string script =
        "import sys\nfrom intelhex import IntelHex\n"
        "ih = IntelHex(sys.argv[1])\n"
        "start, n = int(sys.argv[2]), int(sys.argv[3])\n"
        "assert n == 0 and len(ih) == 0 or (ih.minaddr() == start and ih.maxaddr() == start + n - 1 and len(ih) == n)\n"
        "open(sys.argv[4], 'wb').write(ih.tobinstr(start=start, size=n) if n else b'')\n";
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("read.py"), script));
    for (auto [n, start] : images) {
        SCOPED_TRACE(std::to_string(n) + " bytes at " + std::to_string(start));
        std::string data(n, '\0');
        for (char& ch : data)
            ch = static_cast<char>(rng());
        const std::string hex = dir.file("image.hex");
        wxString error;
        ASSERT_TRUE(WriteIntelHexFile(hex, reinterpret_cast<const unsigned char*>(data.data()), n, start, &error))
            << error;

        // No record crosses a 64 KiB boundary; every data record but the first
        // starts on a 16-byte boundary.
        std::string text;
        ASSERT_TRUE(testutil::ReadFile(hex, text));
        // Follows the latest type 04 record. A data record has only the low 16 bits, so its full
        // address depends on the records read before it.
        uint32_t upper = 0;
        int records = 0;
        for (const std::string& line : Lines(text)) {
            // After the colon come two digits of length, four of address and two of type; the data
            // starts at character 9.
            const unsigned len = std::stoul(line.substr(1, 2), nullptr, 16);
            const unsigned addr = std::stoul(line.substr(3, 4), nullptr, 16);
            const unsigned type = std::stoul(line.substr(7, 2), nullptr, 16);
            if (type == 4)
                upper = std::stoul(line.substr(9, 4), nullptr, 16);
            if (type != 0)
                continue;
            // Equality is allowed: a record may end right at the boundary, as 8 bytes at FFF8h do.
            ASSERT_LE(addr + len, 0x10000u) << line;
            if (records++ > 0)
                ASSERT_EQ(addr % 16, 0u) << line;
            else
                ASSERT_EQ(((upper << 16) | addr), start);
        }

        // srec_cat needs the start taken off again, since its binary output counts from address 0
        // and would otherwise have a gap of that size in front.
        const std::string s = std::to_string(start), q = testutil::ShellQuote(hex);
        std::string out;
        // Each command writes to its reader's name with .bin added; the removal and the reading
        // back below build the same path from the name.
        struct Reader {
            const char* name;
            std::string command;
        } readers[] = {
            {"srec_cat", "srec_cat " + q + " -intel -offset -" + s + " -o " + dir.file("srec_cat.bin") + " -binary 2>&1"},
            {"intelhex", testutil::Python() + " " + dir.file("read.py") + " " + q + " " + s + " " + std::to_string(n) +
                             " " + dir.file("intelhex.bin") + " 2>&1"},
            {"objcopy", "objcopy -I ihex -O binary " + q + " " + dir.file("objcopy.bin") + " 2>&1"},
        };
        for (const Reader& r : readers) {
            SCOPED_TRACE(r.name);
            if (n == 0 && std::string(r.name) != "intelhex")
                continue; // srec_cat and objcopy refuse a file without data
            // Without this, a reader that wrote nothing could pass on the output left from the
            // image before.
            unlink((dir.path() + "/" + r.name + ".bin").c_str());
            ASSERT_EQ(testutil::Run(r.command, &out), 0) << out;
            // The commands send their error output to the same stream, so a checksum warning is
            // caught even when the reader ends with 0.
            EXPECT_EQ(out.find("checksum"), std::string::npos) << out;
            std::string back;
            ASSERT_TRUE(testutil::ReadFile(dir.file(std::string(r.name) + ".bin"), back) || n == 0);
            // Compared as a bool, because EXPECT_EQ would print up to 200 KB of binary data on a
            // mismatch.
            EXPECT_TRUE(back == data) << back.size() << " bytes read back";
        }
    }
}

// A file that cannot be written is a failure with its reason, and leaves no
// file and no partial file; an old file stays as it was.
TEST(IntelHexWriter, FailedWriteLeavesNothing)
{
    testutil::TempDir dir;
    const std::vector<uint8_t> data = Counting(100);
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), "x"));
    ASSERT_EQ(::mkdir(dir.file("folder.hex").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("locked").c_str(), 0755), 0);
    ASSERT_TRUE(testutil::WriteFile(dir.file("locked/old.hex"), "old"));
    // Without write permission on the folder no entry can be made, replaced or removed in it, even
    // though old.hex itself is writable. The mode is set back further down, as otherwise an
    // ordinary user could not delete the folder's contents.
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    struct Case {
        const char* what;
        std::string path;
        bool needsNonRoot;
    } cases[] = {
        {"folder that does not exist", dir.file("missing/image.hex"), false},
        {"a file in place of the folder", dir.file("plain/image.hex"), false},
        {"a folder in place of the file", dir.file("folder.hex"), false},
        {"folder that cannot be written", dir.file("locked/old.hex"), true},
        // Not even root may make files there.
        {"folder no one may write", "/proc/kavel-image.hex", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && geteuid() == 0)
            continue; // root writes into any folder
        // New for each case, so the reason must come from this very call.
        wxString error;
        EXPECT_FALSE(WriteIntelHexFile(c.path, data.data(), data.size(), 0x4000, &error));
        EXPECT_FALSE(error.empty());
    }
    // The writer must not create the folder that is missing.
    EXPECT_FALSE(Exists(dir.file("missing")));
    std::string kept;
    ASSERT_TRUE(testutil::ReadFile(dir.file("plain"), kept));
    EXPECT_EQ(kept, "x");
    ASSERT_TRUE(testutil::ReadFile(dir.file("locked/old.hex"), kept));
    EXPECT_EQ(kept, "old");
    // Nothing but what the test made.
    std::string listing;
    // Lists the whole tree, the locked folder included, so a leftover partial file is found
    // whatever its name.
    testutil::Run("cd " + testutil::ShellQuote(dir.path()) + " && find . | sort", &listing);
    EXPECT_EQ(listing, ".\n./folder.hex\n./locked\n./locked/old.hex\n./plain\n");
    ::chmod(dir.file("locked").c_str(), 0755);

    // Bytes that do not fit the address space are refused before any file is made.
    wxString error;
    // Only 16 addresses are left from FFFFFFF0h, too few for 100 bytes. The folder is writable
    // here, so the range alone is the reason for the refusal.
    EXPECT_FALSE(WriteIntelHexFile(dir.file("big.hex"), data.data(), data.size(), 0xFFFFFFF0u, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Exists(dir.file("big.hex")));
}
