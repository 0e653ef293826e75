// API references: recording, the numbering of the link steps, the faults the
// link refuses, the reset, and the feature flags of the instructions.
#include <gtest/gtest.h>

#include <algorithm>

#include "ladder/model/codes/IlTables.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/common/LogRecorder.h"
#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"

using namespace coretest;

namespace {

// Records API references by instruction name and image offset, links them and looks at the number
// the link writes into each referenced byte. Linked bundles a project of one code family with an
// image filled with 0xEE: Add records a reference, Link numbers and patches, and At reads a byte
// back, where a remaining 0xEE shows that the link left it alone. References have to be added
// before Link. The tests without an image work directly on ApiInstRefs, mostly after a reset.
struct Linked {
    explicit Linked(const std::string& family, size_t imageSize = 64) : p(family)
    {
        // The image must reach past the highest offset a test links, because the link refuses
        // references beyond its end; the default of 64 bytes allows offsets 0 to 63.
        p.image.assign(imageSize, 0xEE);
    }
    bool Link() { return ApiInstRef_Link(p.cfg, p.refs); }
    void Add(const char* name, size_t offset, bool mcs = false, bool scrt = false)
    {
        // The pin count is fixed at 1, as these link tests vary only the offset and the two
        // variant bits.
        ApiInstRef_AddAt(p.refs, name, offset, 1, mcs, scrt);
    }
    int At(size_t offset) const { return p.image[offset]; }
    Project p;
};

} // namespace

TEST(ApiInstRef, UsedInstructionsAreNumberedInOpcodeOrder)
{
    for (const char* family : {"c_stm8s", "c_cortex_m3", "c_cortex_asm"}) {
        Linked l(family);
        // Recorded as OUT, LD, END, LD: numbered END 0, LD 1, OUT 2.
        l.Add("OUT", 5);
        l.Add("LD", 2);
        l.Add("END", 9);
        l.Add("LD", 12, true); // variant bits do not count here
        // A leftover message and a set `ok` are planted so that the checks below can show the link
        // clearing both at its start.
        l.p.cfg.msgs.Add("old");
        l.p.cfg.ok = true;
        ASSERT_TRUE(l.Link()) << family;
        EXPECT_EQ(l.At(9), 0) << family;
        EXPECT_EQ(l.At(2), 1) << family;
        // Both LD references get the same number although one carries the MCS bit: these families
        // number by name alone.
        EXPECT_EQ(l.At(12), 1) << family;
        EXPECT_EQ(l.At(5), 2) << family;
        // Offset 0 was not recorded, so it must keep its filling.
        EXPECT_EQ(l.At(0), 0xEE);
        EXPECT_TRUE(l.p.cfg.msgs.empty());
        EXPECT_FALSE(l.p.cfg.ok);
    }
}

TEST(ApiInstRef, PerVariantNumbersInC2)
{
    // In this family each used pair of instruction and variant takes a number. Instructions go in
    // opcode order, and the variants of one instruction in the order they were first recorded.
    Linked l("c2_cortex_asm");
    // MCS, plain, MCS: MCS first.
    l.Add("OUT", 10, true);
    l.Add("OUT", 20);
    l.Add("OUT", 30, true);
    // SCRT, plain, MCS: three numbers in that order, after OUT's.
    l.Add("MOVW", 40, false, true);
    l.Add("MOVW", 41);
    l.Add("MOVW", 42, true);
    l.Add("MOVW", 43, false, true);
    // LD comes first in the opcode table.
    l.Add("LD", 1);
    ASSERT_TRUE(l.Link());
    EXPECT_EQ(l.At(1), 0);
    EXPECT_EQ(l.At(10), 1);
    EXPECT_EQ(l.At(30), 1);
    EXPECT_EQ(l.At(20), 2);
    EXPECT_EQ(l.At(40), 3);
    EXPECT_EQ(l.At(43), 3);
    EXPECT_EQ(l.At(41), 4);
    EXPECT_EQ(l.At(42), 5);

    // The numbering can be asked for without patching; true selects numbers per variant. Row i of
    // `table` describes number i, and its `used` field is an index into the list of used
    // instructions, so row 5 leads to MOVW.
    const ApiNumbering n = ApiInstRef_Number(l.p.refs, true);
    ASSERT_EQ(n.table.size(), 6u);
    const int variants[] = {ApiRef::Plain, ApiRef::Mcs, ApiRef::Plain, ApiRef::Scrt, ApiRef::Plain, ApiRef::Mcs};
    for (size_t i = 0; i < n.table.size(); ++i)
        EXPECT_EQ(n.table[i].variant, variants[i]) << i;
    EXPECT_EQ(n.used[n.table[5].used].name, "MOVW");
}

TEST(ApiInstRef, ResetEmptiesAndChoosesTheNames)
{
    ApiInstRefs refs;
    // Only the exact value makes the names readable; its neighbour 96522 and its negative must
    // not.
    for (int level : {96523, 0, 5, 96522, -96523}) {
        // The state is dirtied before the reset under test: an entry in the map, an offset above
        // 65535 and all flags. This first reset switches recording on, without which the additions
        // would be dropped.
        ApiInstRef_Reset(refs, 0, true);
        ApiInstRef_Add(refs, "LD", 1);
        ApiInstRef_AddAt(refs, "OUT", 70000);
        refs.linkFailed = true;
        for (int f = 0; f < ApiFlag::Count; ++f)
            ApiInstRef_SetFlag(refs, f);
        ApiInstRef_Reset(refs, level, true);
        EXPECT_EQ(refs.apiNamesReadable, level == 96523) << level;
        EXPECT_TRUE(refs.map.empty());
        EXPECT_FALSE(refs.offsetOverflow);
        EXPECT_FALSE(refs.linkFailed);
        EXPECT_TRUE(std::none_of(std::begin(refs.flags), std::end(refs.flags), [](bool f) { return f; }));
    }
}

TEST(ApiInstRef, OutsideTheDeveloperModeNothingIsRecordedOrLinked)
{
    Linked l("c_cortex_m3");
    l.Add("LD", 3);
    // The third argument switches recording off, and the level that makes names readable does not
    // switch it on again. The reset also drops the LD recorded above.
    ApiInstRef_Reset(l.p.refs, 96523, false);
    l.Add("LD", 3);
    ApiInstRef_Add(l.p.refs, "OUT", 4);
    EXPECT_TRUE(l.p.refs.map.empty());
    // Even references put in by hand are not linked.
    l.p.refs.map["LD"].push_back(3);
    l.p.cfg.msgs.Add("kept");
    // Link reports success but does nothing: the byte keeps 0xEE and the old message stays,
    // whereas a working link would have cleared it.
    EXPECT_TRUE(l.Link());
    EXPECT_EQ(l.At(3), 0xEE);
    EXPECT_EQ(l.p.cfg.msgs.size(), 1u);
}

TEST(ApiInstRef, LinkRefusesWhatWouldWrap)
{
    struct Case {
        const char* what;
        const char* family;
        void (*fill)(Linked&);
        const char* message;
    } cases[] = {
        {"an offset of 65,536", "c_cortex_m3",
         [](Linked& l) {
             l.Add("LD", 1);
             // 65536 needs a 17th bit; cut to 16 bits it would become offset 0 and patch the wrong
             // byte.
             l.Add("OUT", 65536);
         },
         "ApiInstRef_Link_step0_c: OUT at image offset 65536: API references reach 65535 at most"},
        {"an offset past the image", "c_cortex_asm",
         [](Linked& l) {
             l.Add("LD", 1);
             // In an image of 64 bytes the last valid offset is 63, so 64 is the first one
             // refused.
             l.Add("OUT", 64);
         },
         "ApiInstRef_Link_step0_asm: OUT at offset 64 lies past the image (64 bytes)"},
        {"257 numbers", "c2_cortex_asm",
         [](Linked& l) {
             // Instructions 0 to 127 come plain and SCRT, making 256 numbers; instruction 128
             // comes plain and MCS, making 258; the MCS form of instruction 0 below makes 259. The
             // shared offsets do not matter, as the link refuses before it writes.
             for (int op = 0; op < 129; ++op) {
                 l.Add(g_IlOpTable[op], 2);
                 l.Add(g_IlOpTable[op], 3, op < 128 ? false : true, op < 128 ? true : false);
             }
             l.Add(g_IlOpTable[0], 4, true);
         },
         "ApiInstRef_Link_step0: 259 API numbers needed, one byte holds 256"},
    };
    for (const Case& c : cases) {
        Linked l(c.family);
        c.fill(l);
        EXPECT_FALSE(l.Link()) << c.what;
        EXPECT_TRUE(l.p.refs.linkFailed) << c.what;
        ASSERT_EQ(l.p.cfg.msgs.size(), 1u) << c.what;
        EXPECT_EQ(l.p.cfg.msgs[0], c.message) << c.what;
        // Even the valid LD reference at offset 1 stays unpatched in the first two cases, so the
        // checks come before the first write.
        EXPECT_TRUE(std::all_of(l.p.image.begin(), l.p.image.end(), [](unsigned char b) { return b == 0xEE; }))
            << c.what;
        // The generation then does not run.
        l.p.cfg.ok = false;
        // The generation sees the failed link, returns -1 and adds no second message.
        EXPECT_EQ(c_plc_Gen(l.p.cfg, l.p.refs), -1);
        EXPECT_EQ(l.p.cfg.msgs.size(), 1u) << c.what;
    }

    // 256 numbers fit: 128 instructions in two variants.
    Linked full("c2_cortex_asm", 300);
    // Instruction op gets number 2 * op for its plain form at offset op and 2 * op + 1 for MCS at
    // 128 + op. The last one, 127, thus has 254 at offset 127 and 255 at offset 255, the largest
    // value a byte holds.
    for (int op = 0; op < 128; ++op) {
        full.Add(g_IlOpTable[op], op);
        full.Add(g_IlOpTable[op], 128 + op, true);
    }
    ASSERT_TRUE(full.Link());
    EXPECT_EQ(full.At(127), 254);
    EXPECT_EQ(full.At(255), 255);
}

TEST(ApiInstRef, BothVariantBitsFailTheLink)
{
    testutil::LogRecorder log;
    Linked l("c2_cortex_asm");
    l.Add("OUT", 7, true);
    l.Add("OUT", 8, true, true);
    l.Add("SET", 9, true, true);
    EXPECT_FALSE(l.Link());
    // Unlike the refusals above, this fault does not hold back the good references: the valid OUT
    // is patched with 0, and only the two with both bits keep their filling.
    EXPECT_EQ(l.At(7), 0);
    EXPECT_EQ(l.At(8), 0xEE);
    EXPECT_EQ(l.At(9), 0xEE);
    ASSERT_EQ(l.p.cfg.msgs.size(), 2u);
    EXPECT_EQ(l.p.cfg.msgs[0], wxString::FromUTF8("ApiInstRef_Link_step0: 错误 mcs, scrt 不能一起使能"));
    // Each faulty reference is reported once in the project's messages and once in the log.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), l.p.cfg.msgs[0]), 2);
    EXPECT_TRUE(l.p.refs.linkFailed);

    // The other families read the offset only.
    Linked c("c_cortex_asm");
    c.Add("OUT", 8, true, true);
    EXPECT_TRUE(c.Link());
    EXPECT_EQ(c.At(8), 0);
}

TEST(ApiInstRef, WordsCarryOffsetPinsAndVariant)
{
    ApiInstRefs refs;
    ApiInstRef_Reset(refs, 0, true);
    ApiInstRef_AddAt(refs, "CTUD", 0x123, 3, true, false);
    ApiInstRef_AddAt(refs, "OUT", 0xFFFF, 1, false, true);
    ApiInstRef_Add(refs, "LD", 0x42);
    // The word has the offset in its low 16 bits, the pin count from bit 16, MCS in bit 30 and
    // SCRT in bit 31. Here 0x123 + 3 * 0x10000 + 0x40000000 gives 0x40030123.
    EXPECT_EQ(refs.map["CTUD"], std::vector<uint32_t>{0x40030123u});
    EXPECT_EQ(refs.map["OUT"], std::vector<uint32_t>{0x8001FFFFu});
    // Without a pin count or variant the word is the bare offset.
    EXPECT_EQ(refs.map["LD"], std::vector<uint32_t>{0x42u});
    EXPECT_EQ(ApiRef::PinsOf(0x40030123u), 3u);
    EXPECT_EQ(ApiRef::VariantOf(0xC0000000u), ApiRef::Both);
}

TEST(ApiInstRef, FlagsOfTheInstructions)
{
    using namespace ApiFlag;
    struct Case {
        const char* mnemonic;
        std::vector<int> flags;
    } cases[] = {
        {"MCS", {g_api_f_mcs}},
        {"SCRE", {g_api_f_scrt}},
        {"TONR", {g_api_f_timer}},
        {"CTUD", {g_api_f_counter}},
        {"ORF", {g_api_f_df}},
        {"LDP", {g_api_f_dp}},
        {"PLS_P", {g_api_f_pn_p}},
        {"PLS_N", {g_api_f_pn_n}},
        {"CALL", {g_api_f_call}},
        {"PID", {g_api_f_pid, g_api_f_float, g_api_f_u32}},
        {"READ_RTC", {g_api_f_rtc_rd}},
        {"SET_RTC", {g_api_f_rtc_wr}},
        {"SYSRD", {g_api_f_sysRD}},
        {"SYSWR", {g_api_f_sysWR}},
        {"PLS", {g_api_f_pls}},
        {"HSC", {g_api_f_hsc}},
        {"NEX", {g_api_f_for}},
        {"I_BCD", {g_api_f_2_BCD}},
        {"BCD_I", {g_api_f_BCD_2}},
        {"CMP_U8_OR", {g_api_f_cmp_u8}},
        {"CMP_I16_AND", {g_api_f_cmp_i16}},
        {"CMP_I32_LD", {g_api_f_cmp_i32, g_api_f_u32}},
        {"CMP_R32_OR", {g_api_f_cmp_float, g_api_f_float}},
        {"TRUNC", {g_api_f_cmp_float, g_api_f_float}},
        {"SQRT", {g_api_f_cmp_float, g_api_f_float, asmSub_math_float}},
        {"DI_R", {g_api_f_float, g_api_f_u32}},
        {"MOVD", {g_api_f_u32}},
        {"AND_DW", {g_api_f_u32, asmSub_Logic_U32}},
        {"ROR_DW", {g_api_f_u32, asmSub_Shift_U32}},
        {"XOR_B", {asmSub_Logic_U8}},
        {"INV_W", {asmSub_Logic_U16}},
        {"SHL_B", {asmSub_Shift_U8}},
        {"ROL_W", {asmSub_Shift_U16}},
        {"MUL", {asmSub_math_U16, asmSub_math_U32}},
        {"DIV_I", {asmSub_math_U16}},
        {"MUL_DI", {g_api_f_u32, asmSub_math_U32}},
        {"LD", {}},
        {"MOVW", {}},
        {"ld", {}},
    };
    for (const Case& c : cases) {
        // The list is compared in order as well as content, so the flags of a case must stand in
        // the order the function returns them. The last case, "ld", shows that names are matched
        // with their case.
        EXPECT_EQ(ApiInstRef_FlagsOf(c.mnemonic), c.flags) << c.mnemonic;
        ApiInstRefs refs;
        ApiInstRef_SetFlagsOf(refs, c.mnemonic);
        // Walks all flags, so one set in addition to those listed fails just like a missing one.
        for (int f = 0; f < Count; ++f)
            EXPECT_EQ(refs.flags[f], std::count(c.flags.begin(), c.flags.end(), f) == 1) << c.mnemonic << " " << f;
    }
    // The group setters.
    ApiInstRefs refs;
    ApiInstRef_SetCmpI32(refs);
    EXPECT_TRUE(refs.Flag(g_api_f_cmp_i32) && refs.Flag(g_api_f_u32) && !refs.Flag(g_api_f_float));
    ApiInstRef_SetCmpFloat(refs);
    EXPECT_TRUE(refs.Flag(g_api_f_cmp_float) && refs.Flag(g_api_f_float));
    ApiInstRefs pid;
    ApiInstRef_SetPid(pid);
    EXPECT_TRUE(pid.Flag(g_api_f_pid) && pid.Flag(g_api_f_float) && pid.Flag(g_api_f_u32));

    // The operand types.
    for (int t = 0; t < OperandType_Count; ++t) {
        ApiInstRefs o;
        ApiInstRef_SetOperandFlags(o, t);
        EXPECT_EQ(o.Flag(g_api_f_dmPt), t >= 36 && t <= 38) << t;
        EXPECT_EQ(o.Flag(g_api_f_dmADR), t >= 39 && t <= 48) << t;
    }
    EXPECT_STREQ(ApiFlag_Name(g_api_f_mcs), "g_api_f_mcs");
    EXPECT_STREQ(ApiFlag_Name(g_api_f_dmADR), "g_api_f_dmADR");
    EXPECT_STREQ(ApiFlag_Name(asmSub_math_float), "asmSub_math_float");
    // An index just past the last flag yields an empty string, not a null pointer, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(ApiFlag_Name(Count), "");
}
