/*
 * Checks packing, unpacking and loading of Datz containers against a separate checker tool, in
 * both directions: the tool decodes what is packed here, and containers it builds in versions 1 to
 * 4 are unpacked here. A container is a header followed by a zlib stream, with a CRC over the
 * packed bytes, one over the plain bytes and, in versions 3 and 4, one over the header. The
 * refusal cases change a few bytes of a good container and, where needed, recompute the CRCs that
 * would otherwise stop it at an earlier check. The last test covers the bare zlib buffer
 * functions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/bytes/ByteIO.h"
#include "support/pack/Crc32.h"
#include "support/pack/Datz.h"
#include "support/pack/ZlibBuf.h"
#include "tests/common/TestUtil.h"
#include "tests/support/pack/PackCheck.h"

using testutil::ShellQuote;

namespace {

// Stores the header CRC of a version-3 or version-4 container after a deliberate change.
void ResealDatzHeader(std::string& c)
{
    // An offset of 0 means the version has no header CRC, and nothing is written. Otherwise the
    // CRC covers byte 0 up to its own offset, 1228 in version 4, so this must run after the last
    // header edit.
    const size_t at = DatzHeader::HeaderCrcOffset(Get32LE(c.data()));
    if (at)
        Put32LE(&c[at], Crc32_Update(c.data(), at));
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns a string. After a failure it carries on and returns what it has. The three file names
// are reused on each call, so the container is read into memory before the next build overwrites
// it.
std::string BuildWithChecker(const testutil::TempDir& dir, int version, const std::string& plain,
                             const std::string& description)
{
    EXPECT_TRUE(testutil::WriteFile(dir.file("plain"), plain));
    EXPECT_TRUE(testutil::WriteFile(dir.file("desc"), description));
    EXPECT_EQ(packcheck::Run("datz-build " + std::to_string(version) + " " +
                             ShellQuote(dir.file("plain")) + " " + ShellQuote(dir.file("c")) + " " +
                             ShellQuote(dir.file("desc"))),
              0);
    std::string c;
    EXPECT_TRUE(testutil::ReadFile(dir.file("c"), c));
    return c;
}

std::string LowerHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    // The unsigned type matters: with a signed char, 0x9c would be negative and its shifted value
    // would index before the digits. Here 0x9c gives '9' and then 'c'.
    for (unsigned char b : bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

} // namespace

TEST(Datz, PackedContainersDecodeWithTheIndependentChecker)
{
    testutil::TempDir dir;
    const std::string longDesc = packcheck::Bytes(1500, 3, false);
    // The explicit length keeps the bytes after the inner NUL, where a plain C string would stop:
    // 20 bytes of JSON, the NUL, 13 bytes of text and the literal's own closing NUL make 35.
    const std::string carried = std::string("{\"product\":\"Dolmar\"}\0carried block", 35);
    struct Case {
        const char* name;
        std::string plain;
        const char* desc;  // null: no description
        size_t descLength;
    } cases[] = {
        {"empty payload", "", nullptr, 0},
        {"text and description", "[Device]\nName=K1\n", "Devices", 7},
        {"description cut to 1020 bytes", packcheck::Bytes(100000, 1, false), longDesc.data(),
         longDesc.size()},
        {"description with a NUL inside", packcheck::Bytes(70000, 2), carried.data(),
         carried.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must be replaced, not appended to; the size check below would notice
        // leftovers.
        std::string container = "stale";
        ASSERT_TRUE(Datz_Pack(c.plain.data(), c.plain.size(), container, c.desc, c.descLength));
        DatzHeader h;
        ASSERT_TRUE(h.Read(container.data(), container.size()));
        // 28 bytes of fixed fields, 1200 of description area and 4 of header CRC put the stream at
        // 1232.
        EXPECT_EQ(container.size(), 1232u + h.packedLength);
        EXPECT_EQ(h.version, 4u);

        ASSERT_TRUE(testutil::WriteFile(dir.file("c"), container));
        std::map<std::string, std::string> f;
        ASSERT_EQ(packcheck::Run("datz-decode " + ShellQuote(dir.file("c")) + " " +
                                     ShellQuote(dir.file("plain")),
                                 &f),
                  0)
            << f["error"];
        EXPECT_EQ(f["version"], "4");
        EXPECT_EQ(f["byte19"], "0");
        EXPECT_EQ(f["plain_length_ok"], "True");
        // The two bytes zlib writes for a 32K window at its default compression level.
        EXPECT_EQ(f["zlib_header"], "789c");
        // Expected area: at most 1020 description bytes, then zeros. The 1500-byte description is
        // cut, so bytes 1020 to 1199 stay zero; with a null description the whole area is zero.
        std::string area(1200, '\0');
        if (c.desc)
            area.replace(0, std::min<size_t>(c.descLength, 1020),
                         std::string(c.desc, std::min<size_t>(c.descLength, 1020)));
        EXPECT_EQ(f["description_hex"], LowerHex(area));
        std::string back;
        ASSERT_TRUE(testutil::ReadFile(dir.file("plain"), back));
        EXPECT_TRUE(back == c.plain);

        std::string plain;
        std::string_view desc;
        ASSERT_TRUE(Datz_Unpack(container.data(), container.size(), plain, &desc));
        EXPECT_TRUE(plain == c.plain);
        EXPECT_EQ(plain.c_str()[plain.size()], '\0');
        // The view is not a copy, so it is valid only while the container lives and is not
        // changed.
        EXPECT_EQ(desc.data(), container.data() + 28) << "points into the caller's container";
        EXPECT_TRUE(desc == area) << "the whole area, zero-filled after the description";
    }
}

TEST(Datz, ContainersBuiltByTheCheckerUnpackInEveryVersion)
{
    testutil::TempDir dir;
    const std::string plain = packcheck::Bytes(30000, 6, false);
    struct Case {
        int version;
        // Description area by version. Version 2 has no header CRC, so its area is 4 bytes longer
        // than version 4's and both streams start at 1232. In version 3 the area ends at 28 + 360
        // = 388, where the header CRC sits.
        size_t area;
    } cases[] = {{1, 0}, {2, 1204}, {3, 360}, {4, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string container = BuildWithChecker(dir, c.version, plain, "model package");
        EXPECT_EQ(container.size(), DatzHeader::StreamStart(c.version) + Get32LE(&container[8]));
        std::string out;
        // Starts out non-empty so that version 1, which has no description, must reset the view to
        // a null pointer.
        std::string_view desc("stale");
        DatzStatus st;
        ASSERT_TRUE(Datz_Unpack(container.data(), container.size(), out, &desc, &st))
            << DatzStatus_Text(st);
        EXPECT_TRUE(out == plain);
        EXPECT_EQ(desc.size(), c.area);
        if (c.version == 1) {
            EXPECT_EQ(desc.data(), nullptr);
        } else {
            EXPECT_EQ(desc.substr(0, desc.find('\0')), "model package");
            // "model package" is 13 bytes long, so from index 13 on the area must hold only zeros.
            EXPECT_EQ(desc.find_first_not_of('\0', 13), std::string_view::npos);
        }
    }
}

TEST(Datz, RefusalsFollowTheCheckOrderAndLeaveCallerDataAlone)
{
    testutil::TempDir dir;
    // The size matters for the plain-length cases. A field of 4996 gives room for 4996 + 1000 =
    // 5996 bytes, 4 too few; a field of 5000 gives exactly 6000 and passes. For the field
    // 0xFFFFFFFF, a 32-bit sum would wrap to 999 and refuse the payload, so the expected Ok also
    // rules out that wrap.
    const std::string plain = packcheck::Bytes(6000, 8, false);
    std::string v4;
    ASSERT_TRUE(Datz_Pack(plain.data(), plain.size(), v4, "d", 1));
    const std::string v1 = BuildWithChecker(dir, 1, plain, "");
    const std::string v2 = BuildWithChecker(dir, 2, plain, "d");
    const std::string v3 = BuildWithChecker(dir, 3, plain, "d");

    using Edit = std::function<void(std::string&)>;
    // Some edits break more than one rule, and the expected status tells which check comes first.
    // Version 0 in a version-4 container also spoils the header CRC, yet BadVersion is reported.
    // The base is held by reference, so the loop copies it before editing.
    struct Case {
        const char* name;
        const std::string& base;
        Edit edit;
        DatzStatus expect;
    } cases[] = {
        {"27 bytes", v4, [](std::string& c) { c.resize(27); }, DatzStatus::TooShort},
        {"version 0", v4, [](std::string& c) { c[0] = 0; }, DatzStatus::BadVersion},
        {"version 5", v4, [](std::string& c) { c[0] = 5; }, DatzStatus::BadVersion},
        {"one byte longer", v4, [](std::string& c) { c += 'x'; }, DatzStatus::BadSize},
        {"one byte shorter", v4, [](std::string& c) { c.pop_back(); }, DatzStatus::BadSize},
        {"v1 one byte longer", v1, [](std::string& c) { c += 'x'; }, DatzStatus::BadSize},
        {"v3 one byte shorter", v3, [](std::string& c) { c.pop_back(); }, DatzStatus::BadSize},
        {"v4 read with the v1 layout", v4, [](std::string& c) { c[0] = 1; }, DatzStatus::BadSize},
        {"magic altered", v2, [](std::string& c) { c[12] = 'd'; }, DatzStatus::BadMagic},
        {"magic NUL altered", v2, [](std::string& c) { c[18] = ' '; }, DatzStatus::BadMagic},
        {"v3 header CRC wrong", v3, [](std::string& c) { c[388] ^= 1; }, DatzStatus::BadHeaderCrc},
        {"v3 description altered", v3, [](std::string& c) { c[100] = 'x'; },
         DatzStatus::BadHeaderCrc},
        {"v4 byte 19 altered", v4, [](std::string& c) { c[19] = 1; }, DatzStatus::BadHeaderCrc},
        {"v4 last description byte", v4, [](std::string& c) { c[1227] = 1; },
         DatzStatus::BadHeaderCrc},
        {"packed byte altered", v4, [](std::string& c) { c[1240] ^= 4; }, DatzStatus::BadPackedCrc},
        {"v1 packed CRC wrong", v1, [](std::string& c) { c[4] ^= 4; }, DatzStatus::BadPackedCrc},
        {"stream damaged, CRCs recomputed", v2,
         [](std::string& c) {
             // Flipping 0x40 in the second stream byte changes the 16-bit zlib header by 64. That
             // header must be a multiple of 31 and 64 is not, so zlib rejects it.
             c[1233] ^= 0x40;
             // With the packed CRC matching again, the damage gets past that check and reaches the
             // inflater. Version 2 has no header CRC to renew.
             Put32LE(&c[4], Crc32_Update(&c[1232], c.size() - 1232));
         },
         DatzStatus::BadStream},
        {"plain CRC wrong", v4, [](std::string& c) { c[20] ^= 1; ResealDatzHeader(c); },
         DatzStatus::BadPlainCrc},
        {"v2 plain CRC wrong", v2, [](std::string& c) { c[23] ^= 1; }, DatzStatus::BadPlainCrc},
        // The plain-length field only sizes the room: real payload up to field + 1000 + pad.
        {"payload 4 bytes above field + 1000 + pad", v4,
         [&](std::string& c) { Put32LE(&c[24], static_cast<uint32_t>(plain.size() - 1004)); ResealDatzHeader(c); },
         DatzStatus::TooLarge},
        {"field larger than the payload", v4,
         [&](std::string& c) { Put32LE(&c[24], static_cast<uint32_t>(plain.size() * 3)); ResealDatzHeader(c); },
         DatzStatus::Ok},
        {"absurd plain-length field", v4,
         [](std::string& c) { Put32LE(&c[24], 0xFFFFFFFFu); ResealDatzHeader(c); }, DatzStatus::Ok},
        {"field smaller by 1000", v4,
         [&](std::string& c) { Put32LE(&c[24], static_cast<uint32_t>(plain.size() - 1000)); ResealDatzHeader(c); },
         DatzStatus::Ok},
        // Not examined.
        {"v1 byte 19", v1, [](std::string& c) { c[19] = 7; }, DatzStatus::Ok},
        {"v2 byte 19", v2, [](std::string& c) { c[19] = 7; }, DatzStatus::Ok},
        {"v2 description altered", v2, [](std::string& c) { c[500] = 'x'; }, DatzStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string container = c.base;
        c.edit(container);
        // Taken after the edit, so it shows whether unpacking itself altered its input.
        const std::string before = container;
        std::string out = "caller data";
        std::string_view desc = "caller view";
        // No case expects NoMemory, so a status that was never set would show up as a mismatch.
        DatzStatus st = DatzStatus::NoMemory;
        const bool ok = Datz_Unpack(container.data(), container.size(), out, &desc, &st);
        EXPECT_EQ(st, c.expect) << DatzStatus_Text(st);
        EXPECT_EQ(ok, c.expect == DatzStatus::Ok);
        // On success the output has the payload's true size even where the field says 18000 or
        // more. On refusal, neither the output nor the view may have been touched.
        if (ok) {
            EXPECT_TRUE(out == plain) << "the real size is reported";
        } else {
            EXPECT_EQ(out, "caller data");
            EXPECT_EQ(desc, "caller view");
        }
        EXPECT_TRUE(container == before) << "the container itself is never changed";
    }
    std::string out;
    DatzStatus st;
    // The size is larger than a whole header, so only the null pointer can be the reason, and it
    // has its own status.
    EXPECT_FALSE(Datz_UnpackBuf(nullptr, 2000, out, &st));
    EXPECT_EQ(st, DatzStatus::NoData);
}

TEST(Datz, PayloadThatExactlyFillsTheRoom)
{
    // 4000 bytes behind a field of 3000: room 3000 + 1000 + (4000 mod 4) = 4000, all of it
    // used, and the NUL after the payload still lands inside the buffer.
    for (size_t real : {size_t(4000), size_t(4001)}) {
        SCOPED_TRACE(real);
        const std::string plain = packcheck::Bytes(real, 12);
        std::string c;
        ASSERT_TRUE(Datz_PackBuf(plain.data(), plain.size(), c));
        Put32LE(&c[24], 3000);
        // The plain-length field at 24 lies within the bytes the header CRC covers. Without this
        // step both sizes would be refused for the CRC and the room would never be tested.
        ResealDatzHeader(c);
        std::string out;
        DatzStatus st;
        EXPECT_EQ(Datz_UnpackBuf(c.data(), c.size(), out, &st), real == 4000)
            << DatzStatus_Text(st);
        if (real == 4000) {
            EXPECT_TRUE(out == plain);
            EXPECT_EQ(out.c_str()[4000], '\0');
        }
    }
}

TEST(Datz, PackingEdgeCases)
{
    std::string c = "stale";
    // A failed pack empties its output, unlike a failed unpack, which leaves the caller's string
    // alone.
    EXPECT_FALSE(Datz_PackBuf(nullptr, 10, c));
    EXPECT_TRUE(c.empty());
    // Empty payload: 1232 bytes plus a short zlib stream, and it unpacks to just the NUL.
    ASSERT_TRUE(Datz_PackBuf("", 0, c));
    // An empty zlib stream takes 8 bytes: a 2-byte header, 2 bytes of deflate data and a 4-byte
    // checksum.
    EXPECT_GT(c.size(), 1232u);
    EXPECT_LT(c.size(), 1232u + 16);
    // 1228 is the first byte of the header CRC. The search finds it because that byte is not zero
    // for this fixed input; a change to the header could make it zero.
    EXPECT_EQ(c.find_first_not_of('\0', 28), 1228u) << "null description leaves 28..1227 zero";
    std::string out = "x";
    ASSERT_TRUE(Datz_UnpackBuf(c.data(), c.size(), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(*out.c_str(), '\0');
    // Incompressible data still fits the room of a container (plain length + 768).
    const std::string noise = packcheck::Bytes(1 << 20, 13);
    // For 1 MiB, zlib's own bound adds 256 + 64 + 13 = 333 bytes, well under 768.
    ASSERT_TRUE(Datz_PackBuf(noise.data(), noise.size(), c));
    ASSERT_TRUE(Datz_UnpackBuf(c.data(), c.size(), out));
    EXPECT_TRUE(out == noise);
}

TEST(Datz, LoadFileAndReadAll)
{
    testutil::TempDir dir;
    const std::string plain = "[Model]\nName=K10\n";
    std::string c;
    ASSERT_TRUE(Datz_PackBuf(plain.data(), plain.size(), c));
    ASSERT_TRUE(testutil::WriteFile(dir.file("Devices.datz"), c));
    // The text is 31 bytes, enough for the 28-byte minimum, so the length check passes and its
    // first bytes are then read as a version number outside 1 to 4.
    ASSERT_TRUE(testutil::WriteFile(dir.file("bad.datz"), "not a package at all, just text"));

    std::string all = "stale";
    ASSERT_TRUE(File_ReadAll(dir.file("Devices.datz"), all));
    EXPECT_TRUE(all == c);
    // A failed read empties the string, while Datz_LoadFile below keeps the caller's data when it
    // fails.
    EXPECT_FALSE(File_ReadAll(dir.file("missing.datz"), all));
    EXPECT_TRUE(all.empty());

    struct Case {
        const char* file;
        DatzStatus expect;
    } cases[] = {{"Devices.datz", DatzStatus::Ok},
                 {"missing.datz", DatzStatus::CannotOpen},
                 {"bad.datz", DatzStatus::BadVersion}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        std::string out = "caller data";
        DatzStatus st = DatzStatus::NoMemory;
        EXPECT_EQ(Datz_LoadFile(dir.file(k.file), out, &st), k.expect == DatzStatus::Ok);
        EXPECT_EQ(st, k.expect);
        EXPECT_EQ(out, k.expect == DatzStatus::Ok ? plain : "caller data");
    }
}

TEST(ZlibBuf, CompressAndUncompressBareBuffers)
{
    testutil::TempDir dir;
    const std::string plain = packcheck::Bytes(40000, 21, false);
    std::string z = "stale";
    EXPECT_FALSE(Zlib_CompressBuf(nullptr, 10, z));
    EXPECT_TRUE(z.empty());
    // Zero bytes are refused here, although Datz_PackBuf accepts an empty payload.
    EXPECT_FALSE(Zlib_CompressBuf(plain.data(), 0, z));
    ASSERT_TRUE(Zlib_CompressBuf(plain.data(), plain.size(), z));
    ASSERT_TRUE(testutil::WriteFile(dir.file("z"), z));
    ASSERT_EQ(packcheck::Run("zlib-decompress " + ShellQuote(dir.file("z")) + " " +
                             ShellQuote(dir.file("p"))),
              0);
    std::string back;
    ASSERT_TRUE(testutil::ReadFile(dir.file("p"), back));
    EXPECT_TRUE(back == plain);

    // The expected size is an upper limit, not an exact length: 40000 and 45000 both work and give
    // 40000 bytes, while 39999 and 0 fail and leave the output as it was.
    struct Case {
        size_t expected;
        bool ok;
    } cases[] = {{plain.size(), true}, {plain.size() + 5000, true}, {plain.size() - 1, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string out = "caller data";
        EXPECT_EQ(Zlib_UncompressBuf(z.data(), z.size(), c.expected, out), c.ok);
        EXPECT_TRUE(c.ok ? out == plain : out == "caller data");
    }
    std::string out;
    EXPECT_FALSE(Zlib_UncompressBuf(nullptr, 10, 100, out));
    EXPECT_FALSE(Zlib_UncompressBuf(z.data(), 0, 100, out));
    // The cut falls within the 4-byte checksum at the end. All the compressed data is there, but a
    // stream without its full ending is still refused.
    EXPECT_FALSE(Zlib_UncompressBuf(z.data(), z.size() - 3, plain.size(), out)) << "truncated";
}
