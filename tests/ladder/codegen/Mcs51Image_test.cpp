// The 8051 image: entry tables, reserved area, blocks and end mark, the
// refusal of block numbers past the tables, jump patching, the parameter
// image, and the choice of the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/Mcs51Target.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/project/BlockType.h"
#include "tests/ladder/codegen/Mcs51TestUtil.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using mcs51test::Bench;

namespace {

// The number in type also names the package, so 20 becomes R20. rom is written out unchanged as
// the member it replaces, one key and value per line.
struct RomModel {
    int type;
    const char* mcu;
    const char* rom; // RomRes.csv
};

// Models with the entry tables, reserved bytes and bases the cases need.
class RomModels
{
public:
    // Writes one package per model into a temporary folder and then loads the table from there, so
    // the bench can be given these numbers as ordinary models. A constructor cannot use ASSERT, so
    // failures are gathered in ok_ for the fixture to check.
    explicit RomModels(std::initializer_list<RomModel> models)
    {
        const std::string folder = dir_.file("Module");
        std::filesystem::create_directory(folder);
        for (const RomModel& m : models) {
            const std::string name = "R" + std::to_string(m.type);
            // The members are replaced by position below, so this code relies on the order in
            // which ModelMembers returns them.
            moduletest::Members members = moduletest::ModelMembers(name, m.type, compilertest::SmallRam());
            members[0].second = "txtType," + name + "\ntxtSerial,Test\ntype," + std::to_string(m.type) +
                                "\nmcu," + m.mcu + "\n";
            members[1].second = m.rom;
            members[3].second = "I,1\nQ,1\nM,1\nS,1\nV,1\nVB,1\nVW,1\nVD,1\n";
            // The && short-circuits: after one failed write no further package is written and ok_
            // stays false.
            ok_ = ok_ && moduletest::WritePackage(folder + "/" + name + ".datz", members);
        }
        // Built last, because the packages have to be in the folder before the table is made from
        // it.
        table_ = std::make_unique<moduletest::ModuleTable>(folder + "/");
    }
    bool ok() const { return ok_; }

private:
    // Declared before table_, so it is destroyed after it and the folder outlives the table.
    testutil::TempDir dir_;
    bool ok_ = true;
    std::unique_ptr<moduletest::ModuleTable> table_;
};

// Interrupt entries take bytes 0 to 3, subroutine entries 4 to 7 and the reserved area 8 to 11, so
// code starts at offset 12.
constexpr int kSmall = 20; // I = 2, S = 2, A = 2, R = 4, base 4000h
// One interrupt entry takes bytes 0 to 3, three subroutine entries 4 to 15 and the reserved area
// 16 to 21, so code starts at offset 22, base 8000h.
constexpr int kWide = 21;  // code addresses of 4 bytes in the tables
constexpr int kHigh = 22;  // base F000h: little room below 64 KiB

// GoogleTest makes a new fixture for each test, so each one writes and loads its own set of
// models. The assertion in SetUp keeps a test body from running against a set that was not fully
// written.
class Mcs51Image : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(models.ok()); }

    RomModels models{
        {kSmall, "mcu_51_1dptr", "rombase,4000\nprgflag,4\ndptrlen,2\nsubCnt,2\nintsubCnt,2\nParamLen,256\n"},
        {kWide, "mcu_51_2dptr", "rombase,8000\nprgflag,6\ndptrlen,4\nsubCnt,3\nintsubCnt,1\nParamLen,256\n"},
        {kHigh, "mcu_51_1dptr", "rombase,F000\nprgflag,2\ndptrlen,2\nsubCnt,1\nintsubCnt,1\nParamLen,256\n"},
    };
};

const CompileTargetFns& Mcs51Fns()
{
    return CodeGen_Mcs51Target();
}

// The target takes the block's kind and number from the record, so both are set before the call.
// Main block 0 has to come first, as it lays out the tables that later blocks enter. False means
// the block was refused.
bool Begin(Bench& b, int kind, int number)
{
    b.Rec().blockKind = kind;
    b.Rec().blockNo = number;
    return Mcs51Fns().blockBegin(&b.Rec());
}

// Closes a block by appending RET where its kind needs one. Kind and number are set again, so the
// result does not depend on what the record held before.
bool Check(Bench& b, int kind, int number)
{
    b.Rec().blockKind = kind;
    b.Rec().blockNo = number;
    return Mcs51Fns().blockCheck(&b.Rec());
}

// Does no range check: from + n must not pass the end of the buffer.
std::string Hex(const ByteBuf& b, size_t from, size_t n)
{
    return testutil::Hex(b.data() + from, n);
}

} // namespace

TEST_F(Mcs51Image, MainBlockOnly)
{
    Bench b(kSmall);
    ASSERT_TRUE(Begin(b, BlockType::Main, 0));
    // A reference, so the checks further down see the bytes added by the instructions, the block
    // end and the link.
    const ByteBuf& image = b.Image();
    // Two interrupt and two subroutine entries of two bytes give eight zeros; the four reserved
    // bytes start as FFh.
    EXPECT_EQ(Hex(image, 0, image.size()), "00 00 00 00 00 00 00 00 FF FF FF FF");
    const IlInsRec& r = b.Rec();
    EXPECT_EQ(r.posBase, 0x4000);
    EXPECT_EQ(r.patchWidth, 2);
    EXPECT_EQ(r.intTableOfs, 0);
    EXPECT_EQ(r.sbrTableOfs, 4);
    EXPECT_EQ(r.headerOfs, 8);
    ASSERT_TRUE(b.Emit(IlKind::Ld, "||", {"I0.0"}));
    ASSERT_TRUE(b.Ins("OUT", {"Q0.0"}));
    ASSERT_TRUE(Check(b, BlockType::Main, 0));
    ASSERT_TRUE(Mcs51Fns().romLink(&b.Rec()));
    // Taken after romLink has appended 55 AA, so it is the offset of 55h. The byte before it is
    // the RET that Check added.
    const size_t endMark = image.size() - 2;
    EXPECT_EQ(image[12], 0xCE) << "code starts after the reserved area";
    EXPECT_EQ(Hex(image, endMark - 1, 3), "22 55 AA");
    // The end address is 4000h + endMark, high byte first. The image is shorter than 256 bytes, so
    // the high byte stays 40h and the low byte equals endMark. The other two reserved bytes keep
    // their FFh.
    EXPECT_EQ(image[8], 0x40);
    EXPECT_EQ(image[9], endMark);
    EXPECT_EQ(Hex(image, 10, 2), "FF FF");
    EXPECT_EQ(Hex(image, 0, 8), "00 00 00 00 00 00 00 00") << "no other block";
}

TEST_F(Mcs51Image, BlocksEnterTheirTables)
{
    struct Case {
        const char* what;
        int model;
        int kind;
        int number;
        // Table offset plus number times entry width: subroutine 1 of kSmall is at 4 + 1 * 2 = 6,
        // subroutine 2 of kWide at 4 + 2 * 4 = 12.
        size_t entry;       // offset of the entry
        // The base plus 30h, high byte first: 4000h + 30h gives 40 30. Four-byte entries hold the
        // same kind of address with leading zeros.
        const char* bytes;  // the entry once the block begins at 30h
    } cases[] = {
        {"subroutine 1", kSmall, BlockType::Subroutine, 1, 6, "40 30"},
        {"subroutine 0", kSmall, BlockType::Subroutine, 0, 4, "40 30"},
        {"interrupt 1", kSmall, BlockType::Interrupt, 1, 2, "40 30"},
        {"four-byte entries: subroutine 2", kWide, BlockType::Subroutine, 2, 4 + 8, "00 00 80 30"},
        {"four-byte entries: interrupt 0", kWide, BlockType::Interrupt, 0, 0, "00 00 80 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(c.model);
        ASSERT_TRUE(Begin(b, BlockType::Main, 0));
        ASSERT_TRUE(Check(b, BlockType::Main, 0));
        // Pads the image so that the next block begins at a known offset. It has to follow Check,
        // whose RET would otherwise move that start to 31h.
        b.Image().resize(0x30, 0x00);
        const ByteBuf before = b.Image();
        ASSERT_TRUE(Begin(b, c.kind, c.number));
        EXPECT_EQ(Hex(b.Image(), c.entry, b.Rec().patchWidth), c.bytes);
        // Puts the old entry back into a copy of the new image. If the copy then equals the
        // earlier image, Begin changed no byte outside the entry and appended none.
        ByteBuf rest = b.Image();
        std::copy(before.begin() + static_cast<long>(c.entry), before.begin() + static_cast<long>(c.entry) +
                                                                    b.Rec().patchWidth,
                  rest.begin() + static_cast<long>(c.entry));
        EXPECT_EQ(rest, before) << "only the entry changed";
        ASSERT_TRUE(Check(b, c.kind, c.number));
        EXPECT_EQ(b.Image().back(), Mcs51_Ret);
    }
    // Blocks that are neither main block 0, a subroutine nor an interrupt
    // enter nothing and end without RET.
    Bench b(kSmall);
    ASSERT_TRUE(Begin(b, BlockType::Main, 0));
    // Main block 0 is left open here, so a RET added for main block 1 would show up as a
    // difference.
    const ByteBuf before = b.Image();
    ASSERT_TRUE(Begin(b, BlockType::Main, 1));
    ASSERT_TRUE(Check(b, BlockType::Main, 1));
    EXPECT_EQ(b.Image(), before);
}

// A block number at or past the model's table has no entry: the block is
// refused and the image stays as it was.
TEST_F(Mcs51Image, BlockNumbersPastTheTablesAreRefused)
{
    // kSmall has two entries of each kind, so 0 and 1 are valid and 2 is the first number past the
    // table. The negative numbers would point before the entry.
    const std::pair<int, int> refused[] = {{BlockType::Subroutine, 2},  {BlockType::Subroutine, 99},
                                           {BlockType::Subroutine, -1}, {BlockType::Interrupt, 2},
                                           {BlockType::Interrupt, -1}};
    for (auto [kind, number] : refused) {
        SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(number));
        Bench b(kSmall);
        ASSERT_TRUE(Begin(b, BlockType::Main, 0));
        ASSERT_TRUE(Check(b, BlockType::Main, 0));
        // A copy, since a reference would follow any change and the comparison could not fail.
        const ByteBuf before = b.Image();
        EXPECT_FALSE(Begin(b, kind, number));
        EXPECT_EQ(b.Image(), before);
    }
}

TEST_F(Mcs51Image, JumpPatches)
{
    Bench b(kSmall);
    ASSERT_TRUE(Begin(b, BlockType::Main, 0));
    // JNC +3 steps over the three-byte LJMP when the carry is clear. The FF FF at offsets 15 and
    // 16 is the address field still to be filled, and the RET follows at 17.
    ASSERT_TRUE(b.Ins("JMP", {"#16:3"}));
    ASSERT_TRUE(Check(b, BlockType::Main, 0));
    // 12: 50 03 02 FF FF, 17: 22
    ByteBuf& image = b.Image();
    ASSERT_EQ(image.size(), 18u);
    // The cases run in order on one image, so each expected string includes what earlier patches
    // wrote; a refused patch repeats the string before it.
    const struct {
        int offset, value;
        bool ok;
        const char* bytes; // 14..17 afterwards
    } cases[] = {
        {15, 0x11, true, "02 40 11 22"},
        {15, -1, false, "02 40 11 22"}, // a label without an address
        {16, 0x22, false, "02 40 11 22"}, // the last two bytes
        {-1, 0x11, false, "02 40 11 22"},
        {14, 0x1234, true, "52 34 11 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // The value is an offset in the image and the base is added: 11h becomes 4011h, 1234h
        // becomes 5234h. The patch at 14 shows that the old bytes are not examined, as it replaces
        // the LJMP opcode itself. The refused patch at 16 would have reached the RET.
        EXPECT_EQ(Mcs51Fns().patch16(&b.Rec(), c.offset, c.value), c.ok);
        EXPECT_EQ(Hex(image, 14, 4), c.bytes);
    }
}

// The exit jumps of a loop and a step are two-byte LJMP fields also where the
// entry tables hold four bytes: the patch leaves the next instruction alone.
TEST_F(Mcs51Image, LoopAndStepExitsPatchTwoBytes)
{
    Bench b(kWide);
    ASSERT_TRUE(Begin(b, BlockType::Main, 0));
    const size_t forAt = b.Image().size();
    // The exit address is not known until NEXT has been emitted, so the field FOR leaves behind is
    // filled in later.
    ASSERT_TRUE(b.Ins("FOR", {"VW0", "#16:1", "#16:3"}));
    ASSERT_TRUE(b.Ins("NEXT"));
    // The loop's exit leads here, the first offset after the code of NEXT.
    const size_t afterLoop = b.Image().size();
    // JC +3 at forAt, LJMP at forAt + 2, its field at forAt + 3, then the
    // loop's first instruction MOV DPTR,#x.
    const ByteBuf& image = b.Image();
    EXPECT_EQ(Hex(image, forAt, 3), "40 03 02");
    EXPECT_EQ(image[forAt + 3], (0x8000 + afterLoop) >> 8);
    EXPECT_EQ(image[forAt + 4], (0x8000 + afterLoop) & 0xFF);
    // A patch as wide as this model's table entries would have run over this byte.
    EXPECT_EQ(Hex(image, forAt + 5, 1), "90") << "the loop's first instruction";

    const size_t lscrAt = b.Image().size();
    ASSERT_TRUE(b.Ins("LSCR", {"S0.1"}));
    ASSERT_TRUE(b.Ins("SCRE"));
    // The code of SCRE ends in the two-byte CLR of bit 0Eh. The step's exit jump lands on that CLR
    // and not behind it, so the bit is cleared also when the step is skipped.
    const size_t scre = b.Image().size() - 2;
    // The LJMP opcode is byte 18 of the code LSCR emits, so its address field starts at byte 19.
    const size_t field = lscrAt + 19;
    EXPECT_EQ(image[field - 1], 0x02);
    EXPECT_EQ(image[field], (0x8000 + scre) >> 8);
    EXPECT_EQ(image[field + 1], (0x8000 + scre) & 0xFF);
    EXPECT_EQ(image[field + 2], 0x30) << "the JNB after the field";
    EXPECT_EQ(Hex(image, scre, 2), "C2 0E");
}

TEST_F(Mcs51Image, RomLinkNeedsAMainBlockAndTheCodeSpace)
{
    {
        Bench b(kSmall);
        EXPECT_FALSE(Mcs51Fns().romLink(&b.Rec())) << "no main block began an image";
        EXPECT_TRUE(b.Image().empty());
    }
    // Base F000h: 4 table bytes, 2 reserved, code up to FFFDh leaves room for
    // the end mark at FFFEh.
    for (auto [code, ok] : {std::pair<size_t, bool>{0x1000 - 6 - 2, true}, {0x1000 - 6 - 1, false}}) {
        SCOPED_TRACE(code);
        Bench b(kHigh);
        ASSERT_TRUE(Begin(b, BlockType::Main, 0));
        // Check is left out on purpose of the count: its RET would add a byte and shift the limit
        // being tested.
        b.Image().resize(b.Image().size() + code, 0x00);
        const size_t size = b.Image().size();
        EXPECT_EQ(Mcs51Fns().romLink(&b.Rec()), ok);
        // A refused link appends nothing, not even part of the end mark.
        EXPECT_EQ(b.Image().size(), ok ? size + 2 : size);
        if (ok) {
            EXPECT_EQ(Hex(b.Image(), 4, 2), "FF FE");
        }
    }
}

TEST_F(Mcs51Image, ParameterImage)
{
    CDevParamBlocks device;
    // A marker value, looked for in the finished image below.
    device.pwd[0] = 0x77;
    struct Case {
        const char* what;
        int model;
        size_t size;
        // The two bytes 5A AA, the 170 prepared bytes, their XOR and A5h: 2 + 170 + 1 + 1 = 174.
        uint32_t headSize;
    } cases[] = {
        {"a model", kSmall, 256, 174}, {"no model", PlcModule_IdNotSet(), 0, 0}, {"NoPlc", PlcModule_IdNoPlc(), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompileSessionSetup setup;
        setup.device = &device;
        CCompileSession session(setup);
        IlInsRec& r = session.compiler.Record();
        PlcParamRec param;
        r.modelIndex = static_cast<uint32_t>(c.model);
        r.paramRec = &param;
        // Leftover bytes that imageFinish has to replace; without a model the image must end up
        // empty, not three bytes long.
        session.images.paramImage = {1, 2, 3};
        // Bytes 4..19 are carried as they are: choose one so that the 170
        // prepared bytes XOR to 3Ch.
        ASSERT_EQ(Mcs51Fns().imageFinish(&r, &session.dumps.compileLog), 0);
        if (c.size) {
            // The first run shows the XOR that the record gives. Changing one byte by the
            // difference moves the total by the same bits: a total of 10h needs 10h ^ 3Ch = 2Ch,
            // and 10h ^ 2Ch = 3Ch. The second run then builds the image anew from the changed
            // record.
            param.bytes[4] = static_cast<uint8_t>(param.bytes[4] ^ session.images.paramImage[172] ^ 0x3C);
            ASSERT_EQ(Mcs51Fns().imageFinish(&r, &session.dumps.compileLog), 0);
        }
        const ByteBuf& image = session.images.paramImage;
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(r.paramHeadSize, c.headSize);
        if (c.size == 0)
            continue;
        EXPECT_EQ(Hex(image, 0, 2), "5A AA");
        EXPECT_EQ(Hex(image, 172, 2), "3C A5");
        EXPECT_EQ(Hex(image, image.size() - 2, 2), "3C A5");
        // The record starts behind the two leading bytes, so this is its byte 75.
        EXPECT_EQ(image[2 + 75], 0x77) << "the device's blocks are in the record";
        // Between the head and the last two bytes the image is filled with zeros: offsets 174 to
        // 253, 80 bytes.
        EXPECT_EQ(ByteBuf(image.begin() + 174, image.end() - 2), ByteBuf(256 - 176, 0));
    }
}

TEST_F(Mcs51Image, TargetChosenByNumberAndMcuKind)
{
    const CompileTargetFns& mcs51 = CodeGen_Mcs51Target();
    // Compares the functions and not the address of the table, so a selected copy of the table
    // would count as the same target.
    auto same = [&](const CompileTargetFns* f) {
        return f->blockBegin == mcs51.blockBegin && f->romLink == mcs51.romLink &&
               f->blockCheck == mcs51.blockCheck && f->record == mcs51.record &&
               f->imageFinish == mcs51.imageFinish && f->patch16 == mcs51.patch16;
    };
    EXPECT_TRUE(same(CompileTarget_Select(CompileTargetId::Mcs51, kSmall)));
    EXPECT_TRUE(same(CompileTarget_Select(CompileTargetId::Default, kSmall))) << "MCU kind 0";
    EXPECT_TRUE(same(CompileTarget_Select(CompileTargetId::Default, kWide))) << "MCU kind 1";
    EXPECT_FALSE(same(CompileTarget_Select(CompileTargetId::Default, PlcModule_IdNotSet())));
    EXPECT_STREQ(Copile_TargetName(CompileTargetId::Mcs51), "compile_mcs51");
}

// Handlers the target does not have refuse their instruction.
TEST_F(Mcs51Image, InstructionsWithoutCode)
{
    const std::pair<int, const char*> refused[] = {
        {IlKind::Ld, "|P|"},      {IlKind::And, "|N|"},    {IlKind::Ld, "|I|"},    {IlKind::Ld, "|NOT|"},
        {IlKind::Ld, "|=R|"},     {IlKind::Or, "|=S|"},    {IlKind::Other, "RET"}, {IlKind::Other, "TOF"},
        {IlKind::Other, "CTUD"},  {IlKind::Other, "ADD_R"}, {IlKind::Other, "ATCH"},
        {IlKind::Other, "SYSWR"}, {IlKind::Other, "OUTI"},
    };
    for (auto [kind, name] : refused) {
        // No block is begun, so the image starts out empty and a single byte emitted before the
        // refusal would be noticed.
        Bench b(kSmall);
        EXPECT_FALSE(b.Emit(kind, name, {"VW0", "VW2", "VW4"})) << name;
        EXPECT_TRUE(b.Image().empty()) << name;
    }
}

// Worked examples as the bytes themselves.
TEST_F(Mcs51Image, WorkedExampleBytes)
{
    // No block is begun in these cases either, so no tables come first and an instruction's code
    // starts at offset 0.
    struct Case {
        const char* what;
        int kind;
        const char* name;
        std::vector<std::string> operands;
        int mcs, scr, block;
        size_t length; // bytes compared from the start
        // In the TON case, MOV direct,#data puts timer 3 into 70h and the preset 100 = 64h into
        // 71h to 73h, high byte first. ANL C,0Eh then combines the carry with the step's bit, and
        // LCALL 1003h calls the service.
        const char* bytes;
    } cases[] = {
        {"OUT in an MCS section and a step", IlKind::Other, "OUT", {"Q0.1"}, 1, 1, BlockType::Main, 5,
         "82 0E EF 82 E0"},
        {"SC in a step: no step prefix", IlKind::Other, "SC", {"S0.1"}, 0, 1, BlockType::Main, 2, "50 06"},
        {"CALL 5 in an interrupt block", IlKind::Other, "CALL", {"#16:5"}, 0, 0, BlockType::Interrupt, 6,
         "75 F0 05 12 10 93"},
        {"TON timer 3, preset 100, in a step", IlKind::Other, "TON", {"T3", "#16:100"}, 0, 1, BlockType::Main, 17,
         "75 70 03 75 71 00 75 72 00 75 73 64 82 0E 12 10 03"},
        {"|<>W| AND, both in memory", IlKind::And, "|<>W|", {"VW10", "VW12"}, 0, 0, BlockType::Main, 3, "75 F0 39"},
        {"|=D| LD against 100000", IlKind::Ld, "|=D|", {"VD20", "#32:100000"}, 0, 0, BlockType::Main, 3,
         "75 F0 13"},
        {"ADD_DI, a constant first", IlKind::Other, "ADD_DI", {"#32:7", "VD20", "VD24"}, 0, 0, BlockType::Main, 15,
         "75 F0 14 75 70 00 75 71 00 75 72 00 75 73 07"},
        {"INC_B of a constant", IlKind::Other, "INC_B", {"#8:9", "VB4"}, 0, 0, BlockType::Main, 6, "75 F0 0A 75 73 09"},
        {"BLKMOV_W, a constant count", IlKind::Other, "BLKMOV_W", {"VW10", "#8:4", "VW40"}, 0, 0, BlockType::Main, 3,
         "75 F0 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(kSmall);
        b.Rec().blockKind = c.block;
        ASSERT_TRUE(b.Emit(c.kind, c.name, c.operands, c.mcs, c.scr));
        // Must stop the test before Hex, which would read past the end of a shorter image.
        ASSERT_GE(b.Image().size(), c.length);
        EXPECT_EQ(Hex(b.Image(), 0, c.length), c.bytes);
    }
    // The comparisons end in their service calls.
    Bench b(kSmall);
    ASSERT_TRUE(b.Emit(IlKind::And, "|<>W|", {"VW10", "VW12"}));
    EXPECT_EQ(Hex(b.Image(), b.Image().size() - 3, 3), "12 10 18");
    Bench d(kSmall);
    ASSERT_TRUE(d.Emit(IlKind::Ld, "|=D|", {"VD20", "#32:100000"}));
    // 100000 is 000186A0h, so 74h to 77h receive 00, 01, 86 and A0, high byte first. These four
    // three-byte MOVs and the LCALL 1012h make up the 15 bytes.
    EXPECT_EQ(Hex(d.Image(), 9, 15), "75 74 00 75 75 01 75 76 86 75 77 A0 12 10 12");
}
