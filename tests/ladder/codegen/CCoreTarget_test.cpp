// The byte-code target of the C-based core: the byte order of its image by
// chip family, the parts the model's link flags ask for, the reference words
// and feature flags it records, and its ROM link with the renumbered opcodes,
// the sums of both images and the 64 KB limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/CCoreTarget.h"
#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/ProjectClock.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/codegen/CodeGenTestUtil.h"
#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"

using namespace codegentest;

namespace {

// Joins two bytes low byte first, whatever the host's byte order. There is no bounds check, so at
// + 1 has to lie inside the buffer.
int U16LE(const ByteBuf& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// Copies n bytes into a buffer of their own and formats that. The whole range from at to at + n
// must lie inside b, since the iterators are not checked.
std::string At(const ByteBuf& b, size_t at, size_t n)
{
    return Hex(ByteBuf(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n)));
}

// Both sums of an image with a header, read in the family's byte order.
void ExpectSums(const ByteBuf& b, bool bigEndian, const std::string& which)
{
    // Header fields follow the chip family's order, so one reader serves both: the bytes 01 23
    // give 0x0123 for a big-endian family and 0x2301 for the others.
    auto field = [&](size_t at) { return bigEndian ? (b[at] << 8) | b[at + 1] : b[at] | (b[at + 1] << 8); };
    // Offset 16 holds the length of the whole image. A failed ASSERT leaves only this helper, so
    // the calling test goes on with its own checks.
    ASSERT_EQ(static_cast<size_t>(field(16)), b.size()) << which;
    EXPECT_EQ(field(22), 0) << which;
    uint32_t code = 0;
    // The code sum runs over everything after the 32 header bytes and always adds little-endian
    // words, even for a big-endian family; only the stored result at 28 follows the family's
    // order. A single byte left at an odd end is not added.
    for (size_t i = 32; i + 1 < b.size(); i += 2)
        code += U16LE(b, i);
    EXPECT_EQ(field(28), static_cast<int>(code & 0xFFFF)) << which;
    uint32_t head = 0;
    // The header sum adds single bytes, 0 to 29. That range includes the code sum at 28 and 29, so
    // a writer must store the code sum first and this one last.
    for (int i = 0; i < 30; ++i)
        head += b[static_cast<size_t>(i)];
    EXPECT_EQ(field(30), static_cast<int>(head & 0xFFFF)) << which;
    EXPECT_EQ(At(b, 0, 4), "00 00 00 00") << which;
}

// Drives the target as a generation does: Begin opens a block, Emit adds its instructions,
// blockCheck closes it with END, and romLink completes the C-core image and derives the program
// image from it. Family and Link only store settings, so they have to come before Begin.
class CCoreTest : public TargetTest
{
public:
    void SetUp() override
    {
        TargetTest::SetUp();
        InstallDevParamImage(&device);
        Rec().paramRec = &param;
        // The last argument turns on the developer mode, without which no reference words are
        // recorded.
        ApiInstRef_Reset(Refs(), 0, true);
        RamResCfg& cfg = session.ramRes;
        cfg.texts[RamResCfg::ProjectFolder] = wxString::FromUTF8(dir.path() + "/");
        cfg.texts[RamResCfg::ProjectName] = "proj";
        cfg.texts[RamResCfg::TemplateFolder] = wxString::FromUTF8(coretest::ShippedTemplates());
        Family("c_cortex_m3");
    }
    void TearDown() override
    {
        // The installed pointer refers to the fixture's own device member, so it has to be
        // withdrawn before the fixture is destroyed.
        InstallDevParamImage(nullptr);
    }

    ApiInstRefs& Refs() { return session.apiRefs; }
    ByteBuf& CCode() { return session.images.cPrgImage; }
    void Family(const char* family) { session.ramRes.texts[RamResCfg::ChipFamily] = family; }
    // Writes through the pointer into the catalogue entry itself, so each test sets the flags it
    // needs before its first Begin.
    void Link(uint32_t flags) { plc_module_At(kByteModel)->link = flags; }

    // Kind 1 opens the main block and kind 2 a subroutine. Subroutine and interrupt numbers must
    // already be in the record when the main block begins, because the entry table is laid out
    // there.
    bool Begin(int kind, int number)
    {
        IlInsRec& r = Rec();
        r.modelIndex = kByteModel;
        r.blockKind = kind;
        r.blockNo = number;
        return target.blockBegin(&r);
    }
    // Returns only the bytes this one instruction appended, found by comparing the image size
    // before and after. The result is empty when nothing was written; pass ok to learn whether the
    // record was accepted.
    ByteBuf Emit(int kind, int elemId, const std::vector<Operand>& ops, bool* ok = nullptr, int mcs = 0, int scr = 0)
    {
        Set(kByteModel, kind, elemId, ops, mcs, scr);
        const size_t before = CCode().size();
        const bool taken = target.record(&Rec());
        if (ok)
            *ok = taken;
        return ByteBuf(CCode().begin() + static_cast<std::ptrdiff_t>(before), CCode().end());
    }
    // Looks up with find because operator[] would insert an empty entry for an unknown name and so
    // spoil later checks that the map is empty.
    std::vector<uint32_t> Words(const char* name)
    {
        const auto it = Refs().map.find(name);
        return it == Refs().map.end() ? std::vector<uint32_t>{} : it->second;
    }
    // Turns the flag array into names, so that a failed comparison prints which flags differ and
    // the order of the flags does not matter.
    std::set<std::string> FlagsSet() const
    {
        std::set<std::string> set;
        for (int f = 0; f < ApiFlag::Count; ++f)
            if (session.apiRefs.flags[f])
                set.insert(ApiFlag_Name(f));
        return set;
    }

    FixedClock clock{1700000000};
    testutil::TempDir dir;
    CDevParamBlocks device;
    PlcParamRec param;
    const CompileTargetFns& target = CodeGen_CCoreTarget();
};

} // namespace

TEST_F(CCoreTest, Stm8sHeaderTablesAndMarkerAreBigEndian)
{
    Family("c_stm8s");
    Link(PlcLink::prghead | PlcLink::ApiOff | PlcLink::plcParam | PlcLink::DevPm);
    Rec().sbrNumbers = {0};
    ASSERT_TRUE(Begin(1, 0));
    // 32 header bytes + 64 of RAM offsets + 2 for the one subroutine entry = 98.
    EXPECT_EQ(CCode().size(), 98u) << "header, RAM offset block, one subroutine entry";
    // A jump over 63 outputs; the main block's END lands at 0x122, so the
    // subroutine starts at 0x123.
    const size_t jump = CCode().size();
    // The jump is written with FF FF as a placeholder for its target, which patch16 fills in later
    // at jump + 1, just past the opcode.
    EXPECT_EQ(Emit(IlKind::Other, ElemId::JMP, {{OperandType::CONST16, 1}}), ByteBuf({0x7F, 0xFF, 0xFF}));
    // Each OUT takes 3 bytes, so the block reaches 98 + 3 + 63 * 3 = 290 = 0x122, where blockCheck
    // then puts the END.
    for (int i = 0; i < 63; ++i)
        Emit(IlKind::Other, ElemId::OUT, {VBit(kByteModel, 0xD0 + i % 4, 2)});
    ASSERT_TRUE(target.patch16(&Rec(), static_cast<int>(jump + 1), 0x0102));
    ASSERT_TRUE(target.blockCheck(&Rec()));
    ASSERT_EQ(CCode().size(), 0x123u);
    ASSERT_TRUE(Begin(2, 0));
    // The operand is a bit number: 0x123 * 8 + 5 = 0x91D, stored as 1D 09 after the opcode 01.
    EXPECT_EQ(Emit(IlKind::Ld, ElemId::CONTACT, {VBit(kByteModel, 0x123, 5)}), ByteBuf({0x01, 0x1D, 0x09}))
        << "a bit address stays little-endian";
    ASSERT_TRUE(target.blockCheck(&Rec()));
    ASSERT_EQ(target.imageFinish(&Rec(), nullptr), 0);
    // Three bytes are enough to recognise the block in the linked image, where it follows a
    // little-endian length of 03 00. They must be in place before romLink.
    session.images.devParamImage = {0xD1, 0xD2, 0xD3};
    ASSERT_TRUE(target.romLink(&Rec())) << (out.lines.empty() ? "" : std::string(out.lines.back().utf8_str()));

    const ByteBuf& c = CCode();
    // With no interrupts their table is empty, so both tables start at 96; the single two-byte
    // subroutine entry then moves the code to 98.
    EXPECT_EQ(At(c, 4, 2), "00 60") << "interrupt table at 96";
    EXPECT_EQ(At(c, 6, 2), "00 60") << "subroutine table at 96";
    EXPECT_EQ(At(c, 8, 2), "00 62") << "code at 98";
    EXPECT_EQ(At(c, 18, 2), "00 20") << "RAM offset block at 32";
    EXPECT_EQ(At(c, 96, 2), "01 23") << "the subroutine's entry";
    EXPECT_EQ(At(c, jump + 1, 2), "02 01") << "the jump target stays little-endian";
    // The positions of the marker and of both parameter parts are read from the header, high byte
    // first, so the checks that follow also prove these header fields.
    const size_t end = (c[10] << 8) | c[11];
    EXPECT_EQ(end % 2, 0u);
    EXPECT_EQ(At(c, end, 2), "55 AA");
    const size_t param = (c[14] << 8) | c[15];
    // The explicit length 6 keeps the terminating zero in the comparison; without it the string
    // would stop after five characters.
    EXPECT_EQ(std::string(c.begin() + static_cast<std::ptrdiff_t>(param), c.begin() + static_cast<std::ptrdiff_t>(param) + 6),
              std::string("Param\0", 6));
    EXPECT_EQ(At(c, param + 6, 2), "AE 00") << "the Param length stays little-endian (174)";
    const size_t devPm = (c[20] << 8) | c[21];
    EXPECT_EQ(At(c, devPm + 6, 5), "03 00 D1 D2 D3");
    // Renumbering changes the code bytes, so each image needs sums of its own; copying them from
    // one to the other would fail here.
    ExpectSums(c, true, "C-core image");
    ExpectSums(session.images.prgImage, true, "program image");
    // The program image keeps the byte-code opcodes, the C-core image has them
    // renumbered: END 0, LD 1, OUT 2, JMP 3.
    const ByteBuf& p = session.images.prgImage;
    // Stops the test if the sizes differ, because the loop below indexes both images with one
    // counter.
    ASSERT_EQ(p.size(), c.size());
    EXPECT_EQ(p[jump], 127);
    EXPECT_EQ(c[jump], 3);
    EXPECT_EQ(p[jump + 3], 7);
    EXPECT_EQ(c[jump + 3], 2);
    EXPECT_EQ(p[0x122], 0);
    EXPECT_EQ(p[0x123], 1);
    EXPECT_EQ(c[0x123], 1);
    EXPECT_TRUE(session.ramRes.ok);
    // Everything else is the same.
    size_t differing = 0;
    // Expected differences are 64 opcodes (one JMP and 63 OUT) plus at most the 4 bytes of the two
    // sums, which gives 64 to 68. END and LD have the same number in both images and add nothing.
    for (size_t i = 0; i < c.size(); ++i)
        differing += c[i] != p[i];
    EXPECT_GT(differing, 60u);
    EXPECT_LT(differing, 70u);
}

TEST_F(CCoreTest, CortexFamiliesAreLittleEndianAndEncodeIndirectOperandsPlainly)
{
    struct Case {
        const char* family;
        const char* marker;
        int indirectIn;  // the input VW pointer of MOV_W
        int indirectOut; // and its output
    } cases[] = {
        {"c_cortex_m3", "AA 55", 2, 2},
        {"c_cortex_m0", "AA 55", 2, 2},
        {"c_stm8s", "55 AA", 2, 2},
        {"c2_cortex_asm", "AA 55", 4 + 4, 14 + 4},
        {"c_cortex_asm", "AA 55", 4 + 4, 14 + 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.family);
        // All cases share one fixture, so the image of the previous family has to go first.
        CCode().clear();
        Family(k.family);
        Link(PlcLink::prghead);
        ASSERT_TRUE(Begin(1, 0));
        // Family only stores the name; the assembly mode has to be derived from it by the time
        // Begin returns.
        EXPECT_EQ(session.ramRes.asmMode, std::string(k.family).find("_asm") != std::string::npos);
        const int mov = ElemType_FromName("MOV_W");
        const ByteBuf bytes = Emit(IlKind::Other, mov, {{OperandType::PtrVD, 4, 4}, {OperandType::PtrVD, 8, 4}});
        // One opcode byte and two operands of 3 bytes each, so the bytes that tell the kind of
        // operand sit at 1 and 4. These are 2 and 2 in the plain families, 8 and 18 in the
        // assembly ones.
        ASSERT_EQ(bytes.size(), 7u);
        EXPECT_EQ(bytes[1], k.indirectIn);
        EXPECT_EQ(bytes[4], k.indirectOut);
        ASSERT_TRUE(target.blockCheck(&Rec()));
        // Taken before romLink, which appends to the image. The code size is rounded up to even,
        // because the marker starts on an even offset.
        const size_t end = CCode().size() + CCode().size() % 2;
        const bool big = CCoreTarget_BigEndian(k.family);
        // The image is finished whatever the generation gives.
        target.romLink(&Rec());
        EXPECT_EQ(At(CCode(), end, 2), k.marker);
        // With prghead alone there is no RAM offset block, so the code starts right after the 32
        // header bytes, at 0x20.
        EXPECT_EQ(At(CCode(), 8, 2), big ? "00 20" : "20 00");
    }
}

TEST_F(CCoreTest, WithoutLinkFlagsTheImageIsCodeAndMarker)
{
    Link(0);
    ASSERT_TRUE(Begin(1, 0));
    EXPECT_TRUE(CCode().empty());
    Emit(IlKind::Other, ElemId::OUT, {VBit(kByteModel, 0xD0, 1)});
    ASSERT_TRUE(target.blockCheck(&Rec()));
    ASSERT_EQ(target.imageFinish(&Rec(), nullptr), 0);
    target.romLink(&Rec());
    // The operand is bit 0xD0 * 8 + 1 = 0x681, stored as 81 06. With END the code has 4 bytes,
    // which is even, so the marker follows without a filler.
    EXPECT_EQ(Hex(CCode()), "01 81 06 00 AA 55") << "OUT (renumbered 1 after END 0), END, marker";
    EXPECT_EQ(Hex(session.images.prgImage), "07 81 06 00 AA 55");
    // The reference words still point into the first image, so they are dropped before a second
    // one is generated. The code image needs no clearing here: opening the main block starts it
    // afresh, as the bytes expected below show.
    ApiInstRef_Reset(Refs(), 0, true);
    session.images.prgImage.clear();
    ASSERT_TRUE(Begin(1, 0));
    Emit(IlKind::Other, ElemId::MCS, {});
    Emit(IlKind::Other, ElemId::MCR, {});
    ASSERT_TRUE(target.blockCheck(&Rec()));
    target.romLink(&Rec());
    // New numbers follow the order of the old opcodes, not the order of use: MCS comes first but
    // has 0x0C and gets 2, while MCR has 0x0B and gets 1. The three code bytes are then filled
    // with 88 to an even length.
    EXPECT_EQ(Hex(CCode()), "02 01 00 88 AA 55") << "odd code is filled";
    EXPECT_EQ(Hex(session.images.prgImage), "0C 0B 00 88 AA 55");

    // Such a model cannot hold a subroutine: the main block is refused.
    Rec().sbrNumbers = {0};
    EXPECT_FALSE(Begin(1, 0));
    // Cleared so that only the interrupt number can cause the second refusal.
    Rec().sbrNumbers.clear();
    Rec().intNumbers = {0};
    EXPECT_FALSE(Begin(1, 0));
}

TEST_F(CCoreTest, ReferenceWords)
{
    Link(PlcLink::prghead);
    ASSERT_TRUE(Begin(1, 0));
    // Pads the image so that the first OUT lands at 0x123, an offset that needs both of its bytes.
    CCode().resize(0x123);
    Emit(IlKind::Other, ElemId::OUT, {VBit(kByteModel, 0xD0, 1)}, nullptr, 1, 0);
    Emit(IlKind::Other, ElemId::OUT, {VBit(kByteModel, 0xD0, 1)}, nullptr, 0, 1);
    const size_t ld = CCode().size();
    Emit(IlKind::Ld, ElemId::CONTACT, {VBit(kByteModel, 0xD0, 1)}, nullptr, 1, 1);
    const size_t mcs = CCode().size();
    Emit(IlKind::Other, ElemId::MCS, {}, nullptr, 1, 1);
    // The low 16 bits hold the offset, bit 30 tells of an active MCS and bit 31 of an active step.
    // The second OUT stands at 0x123 + 3 = 0x126.
    EXPECT_EQ(Words("OUT"), (std::vector<uint32_t>{0x123u | (1u << 16) | (1u << 30), 0x126u | (1u << 16) | (1u << 31)}));
    EXPECT_EQ(Words("LD"), (std::vector<uint32_t>{static_cast<uint32_t>(ld)})) << "a contact records its bare offset";
    EXPECT_EQ(Words("MCS"), (std::vector<uint32_t>{static_cast<uint32_t>(mcs) | (1u << 16) | (1u << 30)}))
        << "MCS carries no step bit";
    ASSERT_TRUE(target.blockCheck(&Rec()));
    // MCS is a single byte, so the END that blockCheck writes and records is at mcs + 1.
    EXPECT_EQ(Words("END"), (std::vector<uint32_t>{static_cast<uint32_t>(mcs + 1)}));

    // Outside the developer mode nothing is recorded, the flags are set all the same.
    ApiInstRef_Reset(Refs(), 0, false);
    Emit(IlKind::Other, ElemType_FromName("TON"), {{OperandType::CONST16, 3}, {OperandType::CONST16, 100}});
    EXPECT_TRUE(Refs().map.empty());
    // Only the timer flag is left: the reset has also cleared the one set by the MCS above.
    EXPECT_EQ(FlagsSet(), (std::set<std::string>{"g_api_f_timer"}));
}

namespace {

// The target with an opcode table that knows no name.
class NoOpcodeTarget : public asmCompile_Normal_x_C
{
protected:
    // Makes the lookup fail for any instruction, which shows what has been done by the time the
    // opcode is asked for.
    int OpcodeOf(const IlInsRec&, const char*, Forms) const override { return -1; }
};

} // namespace

TEST_F(CCoreTest, AFailedLookupLeavesItsReferenceAndFlags)
{
    Link(PlcLink::prghead);
    ASSERT_TRUE(Begin(1, 0));
    NoOpcodeTarget refusing;
    // Fills the record with Set and calls CompileIns directly, because Emit would go through the
    // regular target and find the opcode.
    Set(kByteModel, IlKind::Other, ElemType_FromName("DI_R"), {VD(kByteModel, 0xD0), VD(kByteModel, 0xD4)}, 1, 0);
    const size_t at = CCode().size();
    EXPECT_FALSE(refusing.CompileIns(&Rec()));
    EXPECT_EQ(CCode().size(), at);
    // The reference is recorded before the lookup, so it names the offset where the instruction
    // would have begun although no byte was written there.
    EXPECT_EQ(Words("DI_R"), (std::vector<uint32_t>{static_cast<uint32_t>(at) | (1u << 16) | (1u << 30)}));
    EXPECT_EQ(FlagsSet(), (std::set<std::string>{"g_api_f_float", "g_api_f_u32"}));
}

TEST_F(CCoreTest, OperandTypesSetTheirFlags)
{
    Link(PlcLink::prghead);
    ASSERT_TRUE(Begin(1, 0));
    const int mov = ElemType_FromName("MOV_DW");
    Emit(IlKind::Other, mov, {{OperandType::AddrVB, 10, 5}, VD(kByteModel, 0xD0)});
    // The address operand adds g_api_f_dmADR; g_api_f_u32 comes from MOV_DW itself.
    EXPECT_EQ(FlagsSet(), (std::set<std::string>{"g_api_f_dmADR", "g_api_f_u32"}));
    // Flags add up over instructions, so without this reset those of the MOV_DW would show in the
    // next comparison.
    ApiInstRef_Reset(Refs(), 0, true);
    Emit(IlKind::Ld, ElemType_FromName("|=W|"), {{OperandType::PtrVD, 4, 4}, VW(kByteModel, 0xD0)});
    EXPECT_EQ(FlagsSet(), (std::set<std::string>{"g_api_f_dmPt", "g_api_f_cmp_i16"}));
}

TEST_F(CCoreTest, FlagsOfTheInstructions)
{
    Link(PlcLink::prghead);
    // Gives the CALL row an existing subroutine, number 0, to refer to.
    Rec().sbrNumbers = {0};
    struct Row {
        const char* element;
        int kind;
        std::set<std::string> flags;
    };
    const std::set<std::string> none;
    const std::set<std::string> u32 = {"g_api_f_u32"}, realCmp = {"g_api_f_cmp_float", "g_api_f_float"};
    const std::set<std::string> realMath = {"math_Subroutine_float", "g_api_f_cmp_float", "g_api_f_float"};
    const Row rows[] = {
        {"||", IlKind::Ld, none},
        {"|/|", IlKind::And, none},
        {"|DP|", IlKind::Ld, {"g_api_f_dp"}},
        {"|DP|", IlKind::Or, {"g_api_f_dp"}},
        {"|DF|", IlKind::And, {"g_api_f_df"}},
        {"|P|", IlKind::And, {"g_api_f_pn_p"}},
        {"|N|", IlKind::And, {"g_api_f_pn_n"}},
        {"|NOT|", IlKind::And, none},
        {"|=B|", IlKind::Ld, {"g_api_f_cmp_u8"}},
        {"|<>W|", IlKind::Or, {"g_api_f_cmp_i16"}},
        {"|>=D|", IlKind::And, {"g_api_f_cmp_i32", "g_api_f_u32"}},
        {"|<R|", IlKind::Ld, realCmp},
        {"ROUND", IlKind::Other, realCmp},
        {"TRUNC", IlKind::Other, realCmp},
        {"OUT", IlKind::Other, none},
        {"SET", IlKind::Other, none},
        {"FOR", IlKind::Other, {"g_api_f_for"}},
        {"NEXT", IlKind::Other, {"g_api_f_for"}},
        {"LSCR", IlKind::Other, {"g_api_f_scrt"}},
        {"SCRT", IlKind::Other, {"g_api_f_scrt"}},
        {"SCRE", IlKind::Other, {"g_api_f_scrt"}},
        {"MCS", IlKind::Other, {"g_api_f_mcs"}},
        {"MCR", IlKind::Other, {"g_api_f_mcs"}},
        {"READ_RTC", IlKind::Other, {"g_api_f_rtc_rd"}},
        {"SET_RTC", IlKind::Other, {"g_api_f_rtc_wr"}},
        {"CALL", IlKind::Other, {"g_api_f_call"}},
        {"CTU", IlKind::Other, {"g_api_f_counter"}},
        {"CTUD", IlKind::Other, {"g_api_f_counter"}},
        {"HDEF", IlKind::Other, {"g_api_f_hsc"}},
        {"HSC", IlKind::Other, {"g_api_f_hsc"}},
        {"PLS", IlKind::Other, {"g_api_f_pls"}},
        {"TOF", IlKind::Other, {"g_api_f_timer"}},
        {"TONR", IlKind::Other, {"g_api_f_timer"}},
        {"BCD_I", IlKind::Other, {"g_api_f_BCD_2"}},
        {"I_BCD", IlKind::Other, {"g_api_f_2_BCD"}},
        {"I_DI", IlKind::Other, u32},
        {"DI_I", IlKind::Other, u32},
        {"INC_DW", IlKind::Other, u32},
        {"DEC_DW", IlKind::Other, u32},
        {"MOV_DW", IlKind::Other, u32},
        {"MOV_R", IlKind::Other, u32}, // the same routine as MOV_DW
        {"BLKMOV_DW", IlKind::Other, u32},
        {"DI_R", IlKind::Other, {"g_api_f_u32", "g_api_f_float"}},
        {"ADD_I", IlKind::Other, {"math_Subroutine_U16"}},
        {"SUB_I", IlKind::Other, {"math_Subroutine_U16"}},
        {"DIV", IlKind::Other, {"math_Subroutine_U16"}},
        {"DIV_I", IlKind::Other, {"math_Subroutine_U16"}},
        {"MUL", IlKind::Other, {"math_Subroutine_U32", "math_Subroutine_U16"}},
        {"MUL_I", IlKind::Other, {"math_Subroutine_U32", "math_Subroutine_U16"}},
        {"ADD_DI", IlKind::Other, {"math_Subroutine_U32", "g_api_f_u32"}},
        {"DIV_DI", IlKind::Other, {"math_Subroutine_U32", "g_api_f_u32"}},
        {"INV_B", IlKind::Other, {"Logic_Subroutine_U8"}},
        {"XOR_W", IlKind::Other, {"Logic_Subroutine_U16"}},
        {"AND_DW", IlKind::Other, {"Logic_Subroutine_U32", "g_api_f_u32"}},
        {"SHL_B", IlKind::Other, {"Shift_Subroutine_U8"}},
        {"ROR_W", IlKind::Other, {"Shift_Subroutine_U16"}},
        {"SHR_DW", IlKind::Other, {"Shift_Subroutine_U32", "g_api_f_u32"}},
        {"ADD_R", IlKind::Other, realMath},
        {"SQRT", IlKind::Other, realMath},
        {"EXP", IlKind::Other, realMath},
        {"PID", IlKind::Other, {"g_api_f_pid", "g_api_f_float", "g_api_f_u32"}},
        {"SYSRD", IlKind::Other, {"g_api_f_sysRD"}},
        {"SYSWR", IlKind::Other, {"g_api_f_sysWR"}},
        {"MOV_W", IlKind::Other, none},
        {"CLR_B", IlKind::Other, none},
    };
    // Each row starts with cleared flags and a new main block, so what is found belongs to that
    // row's instruction alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        ApiInstRef_Reset(Refs(), 0, true);
        CCode().clear();
        ASSERT_TRUE(Begin(1, 0));
        const int id = ElemType_FromName(row.element);
        ASSERT_NE(id, 0);
        std::vector<Operand> ops;
        // The element's description gives the number of operands. All but CALL get consecutive V
        // words, 0xD0, 0xD2 and so on, which set no flag of their own, as the MOV_W row shows.
        for (uint32_t i = 0; i < ElemDesc_GetOperandCount(id); ++i)
            ops.push_back(id == ElemId::CALL ? Operand{OperandType::CONST16, 0} : VW(kByteModel, 0xD0 + 2 * i));
        bool ok = false;
        Emit(row.kind, id, ops, &ok);
        EXPECT_TRUE(ok);
        // The assembly routine groups by the names the generators use.
        std::set<std::string> got;
        // Finding the prefix at position 0 marks an assembly routine. The part after it and the
        // part after the last underscore are kept: a name shaped like asmSub_math_..._U16 becomes
        // math_Subroutine_U16, so routines of one group and width count as one entry.
        for (const std::string& f : FlagsSet())
            got.insert(f.rfind("asmSub_", 0) == 0 ? f.substr(7, f.find('_', 7) - 7) + "_Subroutine_" + f.substr(f.rfind('_') + 1)
                                                  : f);
        EXPECT_EQ(got, row.flags);
    }
}

TEST_F(CCoreTest, ImagesOf64KBOrMoreAreRefused)
{
    // The 98 stands for 96 bytes before the code and 2 for the marker, so the finished images have
    // 65534 and 65536 bytes, one on each side of the limit.
    for (size_t code : {size_t(65534 - 98), size_t(65536 - 98)}) {
        SCOPED_TRACE(code);
        Link(PlcLink::prghead | PlcLink::ApiOff);
        out.lines.clear();
        // Emptied for each pass, so that an empty program image after a refusal says something
        // about this link and not an earlier one.
        session.images.prgImage.clear();
        ASSERT_TRUE(Begin(1, 0));
        // `code` bytes after the 96 of header and RAM offsets, the last its END.
        CCode().resize(CCode().size() + code - 1, 0);
        ASSERT_TRUE(target.blockCheck(&Rec()));
        const bool linked = target.romLink(&Rec());
        const bool refused = std::find(out.lines.begin(), out.lines.end(), "w_all_bytes > 64K Bytes") != out.lines.end();
        // The largest size that fits the header's 16-bit length field is 65535. The C-core image
        // stays in place after a refusal, so its size can still be read here.
        EXPECT_EQ(refused, CCode().size() > 65535) << CCode().size();
        if (refused) {
            EXPECT_FALSE(linked);
            EXPECT_TRUE(session.images.prgImage.empty()) << "nothing reaches the program image";
        }
    }
}
