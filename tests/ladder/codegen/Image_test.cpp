// The images of the byte-code and word-code targets: prologues and entry
// tables, the sections and sums of the ROM links, the 64 KB limits, the
// patches, and what the image finish builds; each finished image also read by
// the independent reader of the tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/ByteCodeTarget.h"
#include "ladder/codegen/WordCodeTarget.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/codes/ElemTypes.h"
#include "tests/common/LogRecorder.h"
#include "tests/ladder/codegen/CodeGenTestUtil.h"
#include "tests/ladder/codegen/ImageReader.h"

using namespace codegentest;

namespace {

// Low byte first, so the bytes AA 55 read as 0x55AA. Both bytes must lie inside the buffer, since
// operator[] checks nothing. The int result compares with plain literals without sign warnings.
int U16(const ByteBuf& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// The low word comes first. Each half is cast before the shift, because an int with bit 15 set
// would be shifted into its sign bit.
uint32_t U32(const ByteBuf& b, size_t at)
{
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

// Built from a range, so NUL bytes stay in the result. The expected strings are therefore given
// with an explicit length, as in std::string("DevPm\0", 6).
std::string Text(const ByteBuf& b, size_t at, size_t n)
{
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Keeps the device and parameter records alive for as long as the session points at them, and
// offers both targets, so that a test can walk the steps in order: begin a block, check it, finish
// the image, link it.
class ImageTest : public TargetTest
{
public:
    void SetUp() override
    {
        TargetTest::SetUp();
        // The address of a fixture member is installed, so TearDown has to take it out again
        // before the fixture is destroyed.
        InstallDevParamImage(&device);
        Rec().paramRec = &param;
        // 0x08 and 0x10 come back in byte 2 of the linked byte-code header. Bit 0x04, which asks
        // for the Param section, stays out here.
        Rec().romLinkFlags = 0x18;
    }
    void TearDown() override { InstallDevParamImage(nullptr); }

    // The prologue of a block.
    bool Begin(const CompileTargetFns& t, int model, int kind, int number)
    {
        // The target takes the block's model, kind and number from the record, so all three are
        // set before the call. Kind 1 is the main block, 2 a subroutine and 3 an interrupt. The
        // result is passed on because some tests expect a refusal.
        IlInsRec& r = Rec();
        r.modelIndex = static_cast<uint32_t>(model);
        r.blockKind = kind;
        r.blockNo = number;
        return t.blockBegin(&r);
    }
    // One LD and the block's END.
    void Body(const CompileTargetFns& t, int model)
    {
        // blockCheck appends the END, so a body is two instructions long; the instruction count in
        // the entry table test relies on that.
        Emit(t, model, IlKind::Ld, ElemId::CONTACT, {VBit(model, 0xD0, 1)});
        EXPECT_TRUE(t.blockCheck(&Rec()));
    }

    CDevParamBlocks device;
    PlcParamRec param;
    const CompileTargetFns& byteCode = CodeGen_ByteCodeTarget();
    const CompileTargetFns& wordCode = CodeGen_WordCodeTarget();
};

} // namespace

TEST_F(ImageTest, ByteCodeOfAMainBlockAlone)
{
    ASSERT_TRUE(Begin(byteCode, kByteModel, 1, 0));
    // These fields give the interrupt table, the subroutine table and the start of the code.
    // Without entries the tables are empty, so after the link all three hold 96.
    for (int field : {4, 6, 8})
        EXPECT_EQ(U16(Code(), field), 0) << "the header stays zero until the link";
    EXPECT_EQ(Code().size(), 96u) << "32 header bytes and 64 RAM offset bytes";
    ASSERT_TRUE(byteCode.blockCheck(&Rec()));
    EXPECT_EQ(Code().back(), 0) << "END";
    ASSERT_EQ(byteCode.imageFinish(&Rec(), nullptr), 0);
    EXPECT_EQ(session.images.paramImage.size(), 174u) << "no filler after the head";
    // Both images have an odd length on purpose, so that each section needs a fill byte to end on
    // an even offset.
    session.images.devParamImage = {0xD1, 0xD2, 0xD3};
    session.images.srcImage = {0x00, 0x14, 0x55};
    ASSERT_TRUE(byteCode.romLink(&Rec()));

    const ByteBuf& b = Code();
    for (int field : {4, 6, 8})
        EXPECT_EQ(U16(b, field), 96);
    // END at 96 makes 97 bytes. The fill 0x88 brings the size to 98, where the mark 0x55AA goes,
    // and the Const section follows at 100.
    EXPECT_EQ(b[96], 0) << "the code is END alone";
    EXPECT_EQ(b[97], 0x88) << "odd code is filled";
    EXPECT_EQ(U16(b, 10), 98);
    EXPECT_EQ(U16(b, 98), 0x55AA);
    EXPECT_EQ(U16(b, 12), 100);
    // Six name bytes, a zero word, the mark again and four zero bytes make 14, so the next section
    // starts at 114.
    EXPECT_EQ(Hex(ByteBuf(b.begin() + 100, b.begin() + 114)), "43 6F 6E 73 74 00 00 00 AA 55 00 00 00 00");
    // Field 14 is the Param section's offset and field 20 that of DevPm. Param is not asked for
    // and takes no room, so both hold 114.
    EXPECT_EQ(U16(b, 14), 114);
    EXPECT_EQ(U16(b, 20), 114);
    EXPECT_EQ(Text(b, 114, 6), std::string("DevPm\0", 6));
    // The length 03 00 counts the data without the fill: 114 + 6 name bytes + 2 length bytes + 3
    // data bytes + 1 fill byte gives 126.
    EXPECT_EQ(Hex(ByteBuf(b.begin() + 120, b.begin() + 126)), "03 00 D1 D2 D3 88");
    EXPECT_EQ(U16(b, 16), 126) << "the source section's offset";
    // The source image goes in without a name or length of its own. Its three bytes and the fill
    // end the image at 130, the value of field 22.
    EXPECT_EQ(Hex(ByteBuf(b.begin() + 126, b.end())), "00 14 55 88");
    // The bits of romLinkFlags, plus 0x01 for the RAM offset block that field 18 places at 32.
    EXPECT_EQ(b[2], 0x01 | 0x08 | 0x10);
    EXPECT_EQ(U16(b, 18), 32);
    EXPECT_EQ(U16(b, 22), static_cast<int>(b.size()));

    const imagereader::Image read = imagereader::ReadByteCode(b, session.images.srcImage);
    EXPECT_TRUE(read.Ok()) << read.Errors();
}

TEST_F(ImageTest, ByteCodeEntryTablesFollowTheBlockLists)
{
    // The lists are set before the main block begins. The entries checked below equal positions
    // noted before the link, so the link moves no code: the room for five entries, 10 bytes from
    // 96 to 106, must already be there when the later blocks start.
    Rec().intNumbers = {1, 4};
    Rec().sbrNumbers = {0, 2, 5};
    ASSERT_TRUE(Begin(byteCode, kByteModel, 1, 0));
    Body(byteCode, kByteModel);
    // Compiled in another order than the lists.
    std::map<std::pair<int, int>, int> starts;
    for (auto [kind, number] : std::vector<std::pair<int, int>>{{3, 4}, {3, 1}, {2, 5}, {2, 0}, {2, 2}}) {
        // Noted before the block begins, so an entry has to point at the very first byte of its
        // block.
        starts[{kind, number}] = static_cast<int>(Code().size());
        ASSERT_TRUE(Begin(byteCode, kByteModel, kind, number));
        Body(byteCode, kByteModel);
    }
    EXPECT_FALSE(Begin(byteCode, kByteModel, 2, 7)) << "a subroutine not in the list";
    ASSERT_EQ(byteCode.imageFinish(&Rec(), nullptr), 0);
    ASSERT_TRUE(byteCode.romLink(&Rec()));
    const ByteBuf& b = Code();
    EXPECT_EQ(U16(b, 4), 96);
    EXPECT_EQ(U16(b, 6), 100);
    EXPECT_EQ(U16(b, 8), 106);
    // Interrupts come first, then subroutines, two bytes each and in list order, whatever the
    // order of compiling. Interrupt 4 is second in its list, so its entry is at 98 although it was
    // compiled first.
    const std::pair<size_t, std::pair<int, int>> entries[] = {
        {96, {3, 1}}, {98, {3, 4}}, {100, {2, 0}}, {102, {2, 2}}, {104, {2, 5}}};
    for (const auto& [at, block] : entries)
        EXPECT_EQ(U16(b, at), starts[block]) << at;
    const imagereader::Image read = imagereader::ReadByteCode(b, session.images.srcImage);
    EXPECT_TRUE(read.Ok()) << read.Errors();
    // The refused subroutine 7 must add nothing to this count.
    EXPECT_EQ(read.instructions.size(), 12u) << "six blocks of LD and END";
}

TEST_F(ImageTest, ByteCodeWithoutAModelRecord)
{
    Rec().romLinkFlags = 0x1C; // with the Param section
    ASSERT_TRUE(Begin(byteCode, PlcModule_IdNotSet(), 1, 0));
    ASSERT_TRUE(byteCode.blockCheck(&Rec()));
    // Without a model the code starts right after the 32 header bytes. END makes 33 and this byte
    // 34, so the mark follows at 34 directly.
    Code().push_back(0); // even code: no fill
    ASSERT_EQ(byteCode.imageFinish(&Rec(), nullptr), 0);
    EXPECT_TRUE(session.images.paramImage.empty());
    EXPECT_EQ(Rec().paramHeadSize, 0u);
    ASSERT_TRUE(byteCode.romLink(&Rec()));
    const ByteBuf& b = Code();
    EXPECT_EQ(U16(b, 4), 32);
    EXPECT_EQ(U16(b, 8), 32);
    EXPECT_EQ(U16(b, 34), 0x55AA) << "no fill byte after even code";
    const int paramAt = U16(b, 14);
    EXPECT_EQ(Text(b, paramAt, 8), std::string("Param\0\0\0", 8)) << "a Param length of 0";
    EXPECT_EQ(b[2] & 0x04, 0x04);
    // Without a RAM offset block the flag and the offset field still say it is at 32.
    EXPECT_EQ(b[2] & 0x01, 0x01);
    EXPECT_EQ(U16(b, 18), 32);
}

TEST_F(ImageTest, ByteCodeLimitAndPatch)
{
    // Code, mark, Const section and an empty DevPm section: 24 bytes after the code.
    for (const auto& [code, linked] : std::vector<std::pair<size_t, bool>>{{65510, true}, {65512, false}}) {
        SCOPED_TRACE(code);
        testutil::LogRecorder log;
        ASSERT_TRUE(Begin(byteCode, kByteModel, 1, 0));
        Code().resize(code, 0);
        session.images.devParamImage.clear();
        session.images.srcImage.clear();
        EXPECT_EQ(byteCode.romLink(&Rec()), linked);
        // The sections are appended in the refused case too; the size is judged on the whole
        // image.
        EXPECT_EQ(Code().size(), code + 24);
        const bool logged = std::count(log.lines.begin(), log.lines.end(), "w_all_bytes > 64K Bytes") == 1;
        EXPECT_EQ(logged, !linked);
    }
    // The last position accepted is n - 3. After the refused pass n is 65536, so 65533 is patched
    // and 65534 is turned down.
    const int n = static_cast<int>(Code().size());
    EXPECT_FALSE(byteCode.patch16(&Rec(), n - 2, 0x1234));
    EXPECT_TRUE(byteCode.patch16(&Rec(), n - 3, 0x1234));
    EXPECT_EQ(Code()[n - 3], 0x34);
    EXPECT_EQ(Code()[n - 2], 0x12);
    EXPECT_FALSE(byteCode.patch16(&Rec(), -1, 0));
}

TEST_F(ImageTest, WordCodeOfOneBlock)
{
    // 8 interrupt and 64 subroutine entries.
    ASSERT_TRUE(Begin(wordCode, kWordModel, 1, 0));
    EXPECT_EQ(Rec().intTableOfs, 0);
    EXPECT_EQ(Rec().sbrTableOfs, 16);
    EXPECT_EQ(Rec().headerOfs, 144);
    EXPECT_EQ(Code().size(), 164u);
    EXPECT_TRUE(std::all_of(Code().begin() + 144, Code().end(), [](unsigned char c) { return c == 0xFF; }));
    ASSERT_TRUE(wordCode.blockCheck(&Rec()));
    ASSERT_EQ(wordCode.imageFinish(&Rec(), nullptr), 0);
    EXPECT_EQ(session.images.paramImage.size(), 176u) << "the head padded to the model's program head";
    ASSERT_TRUE(wordCode.romLink(&Rec()));

    const ByteBuf& b = Code();
    EXPECT_EQ(U16(b, 164), 0) << "END";
    EXPECT_EQ(U16(b, 166), 0x55AA);
    EXPECT_EQ(Hex(ByteBuf(b.begin() + 168, b.begin() + 176)), "FF FF FF FF FF FF FF FF");
    EXPECT_EQ(Text(b, 176, 8), std::string("PPARAM\0\0", 8));
    // The section carries the 174 bytes of the head itself, not the two bytes that pad it to 176.
    EXPECT_EQ(U16(b, 184), 174);
    EXPECT_EQ(ByteBuf(b.begin() + 186, b.begin() + 360),
              ByteBuf(session.images.paramImage.begin(), session.images.paramImage.begin() + 174));
    EXPECT_EQ(Hex(ByteBuf(b.begin() + 360, b.begin() + 368)), "00 00 AA 55 00 00 00 00");
    EXPECT_EQ(b.size(), 432u);
    const int h = 144;
    // The words in pairs, low word first: 0x00A6 = 166 is the mark, 0x01B0 = 432 the end of the
    // image, 0x0168 = 360 the constant section. The last word, 0x0170 = 368, is the RAM offset
    // block, 64 bytes before the end.
    const std::vector<int> words = {0x00A6, 0, 0x01B0, 0, 0x0168, 0, 0xAA00, 0x0170};
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(U16(b, h + 2 * i), words[i]) << "header word " << i;
    uint32_t s = 0;
    // Words 72 to 81 are the header, bytes 144 to 163. They are left out because the header holds
    // the sums themselves.
    for (int j = 0; j < 206; ++j)
        if (j < 72 || j > 81)
            s += U16(b, 2 * j);
    EXPECT_EQ(U16(b, h + 16), static_cast<int>(s & 0xFFFF));
    EXPECT_EQ(U16(b, h + 18), static_cast<int>((0xAF2E + s) & 0xFFFF));

    const ByteBuf head(session.images.paramImage.begin(), session.images.paramImage.begin() + 174);
    const imagereader::Image read = imagereader::ReadWordCode(b, 8, 64, head);
    EXPECT_TRUE(read.Ok()) << read.Errors();
}

TEST_F(ImageTest, WordCodeWithoutAModel)
{
    ASSERT_TRUE(Begin(wordCode, PlcModule_IdNotSet(), 1, 0));
    EXPECT_EQ(Rec().headerOfs, 0);
    ASSERT_TRUE(wordCode.blockCheck(&Rec()));
    ASSERT_EQ(wordCode.imageFinish(&Rec(), nullptr), 0);
    EXPECT_EQ(Rec().paramHeadSize, 0u);
    ASSERT_TRUE(wordCode.romLink(&Rec()));
    const ByteBuf& b = Code();
    // The header is 20 bytes and END 2, so the mark is at 22. After it come 8 filler bytes and 8
    // name bytes, which puts the parameter length at p + 18.
    const uint32_t p = U32(b, 0);
    EXPECT_EQ(p, 22u);
    EXPECT_EQ(U16(b, p + 18), 0);
    EXPECT_EQ(U32(b, 8), p + 20) << "the constant section follows the empty parameter section";
    EXPECT_EQ(U32(b, 4), p + 28) << "and no RAM offset block";
    const imagereader::Image read = imagereader::ReadWordCode(b, 0, 0, {});
    EXPECT_TRUE(read.Ok()) << read.Errors();
}

TEST_F(ImageTest, WordCodeEntriesByNumber)
{
    ASSERT_TRUE(Begin(wordCode, kWordModel, 1, 0));
    Body(wordCode, kWordModel);
    // Moves the end of the code to a known place, so the next block's entry must read 00 04.
    // Interrupt 7 gets the same address below, which shows that beginning a subroutine adds no
    // bytes.
    Code().resize(0x0400, 0);
    ASSERT_TRUE(Begin(wordCode, kWordModel, 2, 3));
    const int i = Rec().sbrTableOfs;
    EXPECT_EQ(Hex(ByteBuf(Code().begin() + i + 6, Code().begin() + i + 8)), "00 04");
    ASSERT_TRUE(Begin(wordCode, kWordModel, 3, 7));
    EXPECT_EQ(U16(Code(), 14), 0x0400);

    // A number at or beyond the model's count has no entry: refused, nothing written.
    const ByteBuf before = Code();
    EXPECT_FALSE(Begin(wordCode, kWordModel, 2, 64));
    EXPECT_FALSE(Begin(wordCode, kWordModel, 3, 8));
    EXPECT_FALSE(Begin(wordCode, kWordModel, 2, -1));
    EXPECT_EQ(Code(), before);
    // The last valid number: its entry is at 16 + 2 * 63 = 142 and ends right where the header
    // starts.
    EXPECT_TRUE(Begin(wordCode, kWordModel, 2, 63));
}

TEST_F(ImageTest, WordCodeLimits)
{
    // Without a model: the mark may end at 65,534, not later.
    for (const auto& [code, linked] : std::vector<std::pair<size_t, bool>>{{65532, true}, {65534, false}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Begin(wordCode, PlcModule_IdNotSet(), 1, 0));
        ASSERT_EQ(wordCode.imageFinish(&Rec(), nullptr), 0);
        Code().resize(code, 0);
        EXPECT_EQ(wordCode.romLink(&Rec()), linked);
        if (!linked) {
            EXPECT_EQ(Code().size(), code + 2) << "nothing after the mark";
        } else {
            // The sections run on past 64 KB here, to 65532 + 28 = 65560; without a model the
            // header keeps those offsets in 32 bits.
            EXPECT_TRUE(imagereader::ReadWordCode(Code(), 0, 0, {}).Ok());
        }
    }
    // With a model the RAM offset block would start past 0xFFFF, where the
    // header's 16-bit field cannot reach it.
    for (const auto& [code, linked] : std::vector<std::pair<size_t, bool>>{{65300, true}, {65532, false}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Begin(wordCode, kWordModel, 1, 0));
        ASSERT_EQ(wordCode.imageFinish(&Rec(), nullptr), 0);
        Code().resize(code, 0);
        EXPECT_EQ(wordCode.romLink(&Rec()), linked);
        if (linked) {
            // From the mark: 2 + 8 filler + 8 name + 2 length + 174 head + 8 constants = 202, and
            // 65300 + 202 = 65502. For 65532 the same sum gives 65734, which 16 bits cannot hold.
            EXPECT_EQ(U16(Code(), Rec().headerOfs + 14), 65502) << "the block starts below 0x10000";
        }
    }
    const int n = static_cast<int>(Code().size());
    EXPECT_FALSE(wordCode.patch16(&Rec(), n - 2, 0x1234));
    EXPECT_TRUE(wordCode.patch16(&Rec(), n - 3, 0x1234));
    EXPECT_EQ(U16(Code(), n - 3), 0x1234);
}

TEST_F(ImageTest, LinkWithoutAnImageIsRefused)
{
    // A project whose main block never began an image.
    for (const CompileTargetFns* t : {&byteCode, &wordCode}) {
        CCompileSession fresh;
        // The model is given, so the image is what the link lacks.
        fresh.compiler.Record().modelIndex = kByteModel;
        EXPECT_FALSE(t->romLink(&fresh.compiler.Record()));
    }
}
