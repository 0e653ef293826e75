/*
 * Packs ladder and config blocks, unpacks them again and damages them on purpose, with a separate
 * checker program as second opinion in both directions. A block is a 38-byte header followed by a
 * zlib stream; the tests address header fields by raw offset: version at 0, signature at 4, packed
 * length at 18, packed CRC at 22, plain length at 26, plain CRC at 30, header CRC at 34. An edit
 * below offset 34 breaks the header CRC, so a case that aims at a later check has to reseal the
 * header as its last step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/bytes/ByteIO.h"
#include "support/pack/Crc32.h"
#include "support/pack/LadderBlock.h"
#include "tests/common/TestUtil.h"
#include "tests/support/pack/PackCheck.h"

using testutil::ShellQuote;

namespace {

// Recomputes the header CRC after a deliberate change of header bytes 0 to 33.
void ResealLadderBlockHeader(std::string& b)
{
    // The CRC field starts at 34, just behind the bytes it covers, so storing it does not change
    // its own input.
    Put32LE(&b[34], Crc32_Update(b.data(), 34));
}

} // namespace

TEST(LadderBlock, PackedBlocksDecodeWithTheIndependentChecker)
{
    testutil::TempDir dir;
    struct Case {
        const char* name;
        std::string plain;
        bool cfg;
    } cases[] = {
        {"empty ladder", "", false},
        {"one byte", "x", false},
        {"text ladder", packcheck::Bytes(20000, 1, false), false},
        {"binary config", packcheck::Bytes(48792, 2) , true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string block;
        ASSERT_TRUE(c.cfg ? PackCfgBlock(c.plain.data(), c.plain.size(), 0, block)
                          : PackBlockV6(c.plain.data(), c.plain.size(), block));
        LadderBlockHeader h;
        ASSERT_TRUE(h.Read(block.data(), block.size()));
        // The block ends with its stream. Even the empty ladder has one, since the zlib header is
        // checked for it too.
        EXPECT_EQ(block.size(), LadderBlockHeader::kSize + h.packedLength);

        ASSERT_TRUE(testutil::WriteFile(dir.file("b"), block));
        std::map<std::string, std::string> f;
        ASSERT_EQ(packcheck::Run("block-decode " + ShellQuote(dir.file("b")) + " " +
                                     ShellQuote(dir.file("plain")),
                                 &f),
                  0)
            << f["error"];
        EXPECT_EQ(f["version"], c.cfg ? "0" : "6");
        EXPECT_EQ(f["signature"], c.cfg ? "KavelCfg00" : "Rungbench6");
        EXPECT_EQ(f["signature_tail_zero"], "True");
        EXPECT_EQ(f["plain_crc_ok"], "True");
        EXPECT_EQ(f["zlib_header"], "789c") << "default compression level";
        std::string back;
        ASSERT_TRUE(testutil::ReadFile(dir.file("plain"), back));
        EXPECT_TRUE(back == c.plain);

        // Old content shows that unpacking replaces the string; for the empty ladder it has to end
        // up empty.
        std::string plain = "stale";
        LadderBlockStatus st;
        ASSERT_TRUE(UnpackLadderBlock(block.data(), block.size(), plain, &st));
        EXPECT_EQ(st, LadderBlockStatus::Ok);
        EXPECT_TRUE(plain == c.plain);
    }
}

TEST(LadderBlock, BlocksBuiltByTheCheckerUnpack)
{
    testutil::TempDir dir;
    const std::string plain = packcheck::Bytes(5000, 9, false);
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), plain));
    // Each kind is two arguments, version and signature. It goes into the command unquoted so that
    // the shell splits it.
    for (const char* kind : {"6 Rungbench6", "0 KavelCfg00"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(packcheck::Run(std::string("block-build ") + kind + " " +
                                 ShellQuote(dir.file("plain")) + " " + ShellQuote(dir.file("b"))),
                  0);
        std::string block, back;
        ASSERT_TRUE(testutil::ReadFile(dir.file("b"), block));
        // The config unpacker is used for both kinds, so it has to take a version 6 block as well.
        ASSERT_TRUE(UnpackCfgBlock(block.data(), block.size(), back));
        EXPECT_TRUE(back == plain);
    }
}

TEST(LadderBlock, DamagedBlocksAreRefusedInCheckOrder)
{
    const std::string plain = packcheck::Bytes(3000, 4, false);
    std::string good;
    ASSERT_TRUE(PackBlockV6(plain.data(), plain.size(), good));
    // The edits capture this length and the plain text by reference, so both have to outlive the
    // case table.
    const uint32_t packed = Get32LE(&good[18]);

    using Edit = std::function<void(std::string&)>;
    // Each edit leaves the checks before its target satisfied, so the status names the one check
    // that refused the block.
    struct Case {
        const char* name;
        Edit edit;
        LadderBlockStatus expect;
    } cases[] = {
        {"shorter than a header", [](std::string& b) { b.resize(37); },
         LadderBlockStatus::BadLength},
        {"one packed byte missing", [](std::string& b) { b.pop_back(); },
         LadderBlockStatus::BadLength},
        // Refused on its length before any CRC: the header CRC is wrong as well.
        {"packed length past the end",
         [&](std::string& b) { Put32LE(&b[18], packed + 1); }, LadderBlockStatus::BadLength},
        {"version altered", [](std::string& b) { b[0] = 5; }, LadderBlockStatus::BadHeaderCrc},
        {"header CRC altered", [](std::string& b) { b[36] ^= 1; },
         LadderBlockStatus::BadHeaderCrc},
        {"packed byte altered", [](std::string& b) { b[60] ^= 0x10; },
         LadderBlockStatus::BadPackedCrc},
        {"stream damaged, CRCs recomputed",
         [&](std::string& b) {
             // The two header bytes 78 9c read as 0x789c = 30876, a multiple of 31 as zlib
             // demands. The flip gives 0x78dc = 30940, remainder 2, so the stream is refused at
             // its start.
             b[39] ^= 0x40;  // zlib header check bits
             // The packed CRC lies inside the range of the header CRC, so it has to be written
             // before resealing.
             Put32LE(&b[22], Crc32_Update(&b[38], packed));
             ResealLadderBlockHeader(b);
         },
         LadderBlockStatus::BadStream},
        {"plain length one more",
         [&](std::string& b) { Put32LE(&b[26], static_cast<uint32_t>(plain.size() + 1)); ResealLadderBlockHeader(b); },
         LadderBlockStatus::BadPlainLength},
        {"plain length one less",
         [&](std::string& b) { Put32LE(&b[26], static_cast<uint32_t>(plain.size() - 1)); ResealLadderBlockHeader(b); },
         LadderBlockStatus::BadPlainLength},
        {"absurd plain length",
         [](std::string& b) { Put32LE(&b[26], 0xFFFFFFF0u); ResealLadderBlockHeader(b); },
         LadderBlockStatus::TooLarge},
        // Not examined when unpacking.
        {"signature altered, header resealed", [](std::string& b) { b[4] = 'X'; ResealLadderBlockHeader(b); },
         LadderBlockStatus::Ok},
        {"version altered, header resealed", [](std::string& b) { b[0] = 9; ResealLadderBlockHeader(b); },
         LadderBlockStatus::Ok},
        {"plain CRC wrong, header resealed", [](std::string& b) { b[30] ^= 1; ResealLadderBlockHeader(b); },
         LadderBlockStatus::Ok},
        {"bytes after the block", [](std::string& b) { b += "tail"; }, LadderBlockStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string block = good;
        c.edit(block);
        const std::string before = block;
        // A refused block must leave the caller's string as it was.
        std::string out = "caller data";
        // No case expects this start value, so a status that was never written shows up.
        LadderBlockStatus st = LadderBlockStatus::NoMemory;
        const bool ok = UnpackLadderBlock(block.data(), block.size(), out, &st);
        EXPECT_EQ(st, c.expect);
        EXPECT_EQ(ok, c.expect == LadderBlockStatus::Ok);
        if (ok)
            EXPECT_TRUE(out == plain);
        else
            EXPECT_EQ(out, "caller data");
        EXPECT_TRUE(block == before) << "the block itself is never changed";
    }
    std::string out;
    LadderBlockStatus st;
    // The claimed 100 bytes exceed a header, so the refusal is due to the null pointer and not to
    // a short length.
    EXPECT_FALSE(UnpackLadderBlock(nullptr, 100, out, &st));
    EXPECT_EQ(st, LadderBlockStatus::NoData);
}

TEST(LadderBlock, PackingLimitsAndSignatureField)
{
    // Incompressible data does not fit into plain length + 200 bytes.
    const std::string noise = packcheck::Bytes(1 << 20, 5);
    std::string block = "stale";
    EXPECT_FALSE(PackBlockV6(noise.data(), noise.size(), block));
    // A failed pack empties its output, unlike a failed unpack, which leaves it alone.
    EXPECT_TRUE(block.empty());
    // A small one does.
    ASSERT_TRUE(PackBlockV6(noise.data(), 1000, block));
    std::string back;
    ASSERT_TRUE(UnpackLadderBlock(block.data(), block.size(), back));
    EXPECT_EQ(back, noise.substr(0, 1000));

    // At most 13 signature characters and a NUL; the caller's version word is kept.
    ASSERT_TRUE(PackLadderBlock("abc", 3, "ABCDEFGHIJKLMNOPQ", 0x01020304, block));
    LadderBlockHeader h;
    ASSERT_TRUE(h.Read(block.data(), block.size()));
    // Built with an explicit length, both strings include the NUL at index 13; of the 17
    // characters given, A to M remain.
    EXPECT_EQ(std::string(h.signature, 14), std::string("ABCDEFGHIJKLM\0", 14));
    EXPECT_EQ(h.version, 0x01020304u);
    EXPECT_EQ(h.plainLength, 3u);
    EXPECT_EQ(h.plainCrc, Crc32_Update("abc", 3));
    EXPECT_EQ(h.headerCrc, Crc32_Update(block.data(), 34));

    EXPECT_FALSE(PackLadderBlock(nullptr, 5, "Rungbench6", 6, block));
    EXPECT_FALSE(PackLadderBlock("abc", 3, nullptr, 6, block));
    // Null data is accepted when the length is 0, while the call above with length 5 is refused.
    EXPECT_TRUE(PackBlockV6(nullptr, 0, block));
}
