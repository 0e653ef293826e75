// The assembly-family generators on our own template packages: the program
// image, the routine table and its variants, the sections the flags choose,
// the renamed identifiers, the file heads, a compile of the C frame and an
// independent check of the table against the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/ProjectClock.h"
#include "support/text/Cp936.h"
#include "tests/common/FixedClock.h"
#include "tests/common/LogRecorder.h"
#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/TextBytes.h"

using namespace coretest;
using testutil::Count;
using testutil::Has;
namespace fs = std::filesystem;

namespace {

// Harness for one generation run. A test fills the image, references and flags first, calls Run
// once, and then reads the generated files or compiles them.
struct AsmGen {
    // readable chooses between 96523 and 0 as the third argument of Project. With the first, the
    // output keeps names such as PLC_LD; with the second, NamesReadableOrRenamed expects labels
    // that start with _x instead. templates is the folder the family package is taken from, so a
    // test can put its own package in place of the shipped one.
    explicit AsmGen(const std::string& fam, bool readable = true, std::string templates = ShippedTemplates())
        : family(fam), p(fam, std::move(templates), readable ? 96523 : 0)
    {
    }
    // Records one use of an instruction at a byte offset of the program image. With mcs and scrt
    // both false it is the plain variant. Setting both is an error that FailuresWriteNothing
    // provokes on purpose.
    void Ref(const char* name, size_t offset, unsigned pins = 0, bool mcs = false, bool scrt = false)
    {
        // Linking stores the table index in the image byte at this offset, so that byte has to
        // exist. The image only grows here, which lets a test add references in any order: offset
        // 9 on a 4-byte image gives 10 bytes, the new ones zero.
        if (p.image.size() <= offset)
            p.image.resize(offset + 1, 0);
        ApiInstRef_AddAt(p.refs, name, offset, pins, mcs, scrt);
    }
    void Flag(int f) { ApiInstRef_SetFlag(p.refs, f); }
    // Linking has to come first, because it turns the collected references into table indexes in
    // the image that the generator then prints. When it fails, the generator is not called at all.
    bool Run()
    {
        // Cleared so that a true left from before cannot pass for the result of this run;
        // c_plc_Gen reports through this field and not through a return value.
        p.cfg.ok = false;
        if (!ApiInstRef_Link(p.cfg, p.refs))
            return false;
        c_plc_Gen(p.cfg, p.refs);
        return p.cfg.ok;
    }
    // The three readers take the generated text from the project's output, so they are of use only
    // after a successful Run.
    std::string C() const { return p.Read("plccore.c", family); }
    std::string H() const { return p.Read("plccore.h", family); }
    std::string S() const { return p.Read("plccore_api.s", family); }
    // gcc's verdict on the C frame and its header; "" when it compiles.
    std::string Compile() const
    {
        // Changing into the output folder lets plccore.c be named without a path. The frame is
        // compiled but not linked, so the routines defined in the assembly file may stay
        // unresolved. -Werror makes a mere warning fail the test. -pedantic must stay out: an
        // empty program gives arrays with empty braces, which gcc accepts as an extension but
        // would then reject.
        std::string out;
        const std::string folder = p.dir.path() + "/proj/c_plccore_out/" + family;
        const int rc = testutil::Run("cd " + testutil::ShellQuote(folder) +
                                         " && gcc -c -std=c99 -Wall -Werror -o /dev/null plccore.c 2>&1",
                                     &out);
        // A failure without any output still has to differ from "", which means success. This
        // happens for instance when cd fails, since the redirection covers the gcc command alone.
        return rc == 0 ? "" : out.empty() ? "gcc failed" : out;
    }

    std::string family;
    Project p;
};

// GoogleTest builds a new fixture object for each test, so the clock and the model table are set
// up afresh every time.
class AsmCoreGen : public ::testing::Test
{
protected:
    // Pins the time to kNow, which lets the file head test compare the printed date with an exact
    // text.
    FixedClock clock{kNow};
    moduletest::ModuleTable models;
};

} // namespace

// The smallest input: no image bytes, no references and no flags. The sections must still appear,
// with empty bodies, and the C frame must still compile.
TEST_F(AsmCoreGen, ProgramWithoutInstructions)
{
    for (const char* family : {"c2_cortex_asm", "c_cortex_asm"}) {
        AsmGen g(family);
        ASSERT_TRUE(g.Run()) << family;
        const std::string c = g.C(), s = g.S();
        const std::string rule(34, '/');
        EXPECT_TRUE(Has(c, "\r\n\r\n" + rule + "\r\n//plc_fun\r\n\r\n\r\n\r\n\r\n" + rule + "\r\n//ApiTable\r\n"))
            << family;
        EXPECT_TRUE(Has(c, "const plcfun RHApiTable[] ={\r\n};\r\n"));
        EXPECT_TRUE(Has(c, rule + "\r\n//rom 0bytes\r\nconst U8 plc_rom[] ={\r\n};\r\n"));
        EXPECT_FALSE(Has(c, "extern void PLC_"));
        // Four semicolons and a percent sign open a placeholder in the assembly template, as ////%
        // does in the C templates. None may be left in the output.
        EXPECT_FALSE(Has(s, ";;;;%"));
        EXPECT_FALSE(Has(s, "PROC\r\n        EXPORT  PLC_"));
        EXPECT_TRUE(Has(s, "\r\n    END\r\n"));
        EXPECT_EQ(g.Compile(), "") << family;
    }
}

// Checks the row length and the byte count of the printed image. There are no references, so
// linking has no index to write and the bytes come out as they were put in.
TEST_F(AsmCoreGen, ImageRows)
{
    AsmGen g("c2_cortex_asm");
    // 17 bytes make one full row of 16 and a second row of one. The last value is 0xF0 + 16 =
    // 0x100, which the cast cuts to 0x00.
    for (int i = 0; i < 17; ++i)
        g.p.image.push_back(static_cast<unsigned char>(0xF0 + i));
    ASSERT_TRUE(g.Run());
    EXPECT_TRUE(Has(g.C(), "//rom 17bytes\r\nconst U8 plc_rom[] ={\r\n"
                           "  0xF0U,0xF1U,0xF2U,0xF3U,0xF4U,0xF5U,0xF6U,0xF7U,0xF8U,0xF9U,0xFAU,0xFBU,0xFCU,0xFDU,"
                           "0xFEU,0xFFU,\r\n  0x00U,\r\n};\r\n"));
    EXPECT_EQ(g.Compile(), "");
}

// In this family an instruction gets a separate table entry for each variant in use: plain, _MCS
// or _SCRT. The image byte at a reference must then hold the zero-based index of the matching
// entry.
TEST_F(AsmCoreGen, VariantEntriesAndTheirRoutines)
{
    AsmGen g("c2_cortex_asm");
    g.Ref("LD", 1);
    g.Ref("OUT", 3, 1, true);                 // OUT inside MCS only
    g.Ref("CTUD", 5, 3, true);                // three pins inside MCS
    g.Ref("CTUD", 7, 3, false, true);         // and inside an SCR step
    // The three variants are added out of their usual order on purpose. The table is expected to
    // keep them as SCRT, plain, MCS, so within one instruction the order follows the references,
    // while the instructions themselves go by opcode.
    g.Ref("MOVW", 9, 1, false, true);         // SCRT, plain, MCS
    g.Ref("MOVW", 11, 1);
    g.Ref("MOVW", 13, 1, true);
    ASSERT_TRUE(g.Run());
    // Opcode order: LD, OUT, MOVW, CTUD.
    EXPECT_EQ(Table(g.C()), (std::vector<std::string>{"PLC_LD", "PLC_OUT_MCS", "PLC_MOVW_SCRT", "PLC_MOVW",
                                                      "PLC_MOVW_MCS", "PLC_CTUD_MCS", "PLC_CTUD_SCRT"}));
    // Counting the expected table from zero: PLC_LD is 0, PLC_OUT_MCS 1, PLC_MOVW_SCRT 2, PLC_MOVW
    // 3, PLC_MOVW_MCS 4, PLC_CTUD_MCS 5 and PLC_CTUD_SCRT 6. That is why the byte at offset 9 is 2
    // and the one at offset 7 is 6.
    EXPECT_EQ(g.p.image[9], 2);
    EXPECT_EQ(g.p.image[11], 3);
    EXPECT_EQ(g.p.image[13], 4);
    EXPECT_EQ(g.p.image[5], 5);
    EXPECT_EQ(g.p.image[7], 6);
    const std::string c = g.C(), s = g.S();
    EXPECT_TRUE(Has(c, "extern void PLC_OUT_MCS(void);\r\n"));
    // The plain OUT is never referenced, so it has no table entry and the C file must not declare
    // it.
    EXPECT_FALSE(Has(c, "extern void PLC_OUT(void);"));
    // The plain routine of OUT is there all the same, after its MCS entry.
    EXPECT_TRUE(Has(s, "PLC_OUT_MCS PROC\r\n        EXPORT  PLC_OUT_MCS\r\n"));
    // The MCS entry ends up in the plain routine through this branch, so the assembly needs
    // PLC_OUT even though the table does not list it.
    EXPECT_TRUE(Has(s, "        B       PLC_OUT\r\n"));
    EXPECT_TRUE(Has(s, "PLC_OUT PROC\r\n"));
    EXPECT_LT(s.find("PLC_OUT_MCS PROC"), s.find("PLC_OUT PROC"));
    // CTUD's three pins: the multi-pin forms with two pins below the top.
    EXPECT_TRUE(Has(s, "; PLC_CTUD inside an MCS block: the block's power flow gates every input pin."));
    EXPECT_TRUE(Has(s, "; PLC_CTUD inside an SCR step: the step gates every input pin."));
    // CTUD has three pins, so the value filled in for the pins below the top is 3 - 1 = 2. The
    // line appears once in the MCS form and once in the SCRT form, hence two matches.
    EXPECT_EQ(Count(s, "        MOVS    r1, #2           ; pins below the top of the logic stack"), 2u);
    EXPECT_FALSE(Has(s, "%MPIN%"));
    EXPECT_FALSE(Has(s, "%INST%"));
    EXPECT_FALSE(Has(s, "%Pins-1%"));
    EXPECT_TRUE(Has(s, "; PLC_MOVW inside an SCR step: runs only while the step is active."));
    EXPECT_EQ(g.Compile(), "");
}

// Here the variants share one entry: OUT inside MCS at offset 3 and plain OUT at offset 4 both get
// index 1. END is referenced last and still comes first in the table, so the order is not that of
// the program.
TEST_F(AsmCoreGen, OtherFamilyHasOneEntryPerInstruction)
{
    AsmGen g("c_cortex_asm");
    g.Ref("OUT", 3, 1, true);
    g.Ref("OUT", 4, 1);
    g.Ref("CTUD", 5, 3, true);
    g.Ref("END", 6);
    ASSERT_TRUE(g.Run());
    EXPECT_EQ(Table(g.C()), (std::vector<std::string>{"PLC_END", "PLC_OUT", "PLC_CTUD"}));
    EXPECT_EQ(g.p.image[3], 1);
    EXPECT_EQ(g.p.image[4], 1);
    EXPECT_EQ(g.p.image[5], 2);
    const std::string s = g.S();
    EXPECT_TRUE(Has(s, "PLC_CTUD PROC"));
    EXPECT_FALSE(Has(s, "_MCS"));
    EXPECT_FALSE(Has(s, "_SCRT"));
    EXPECT_EQ(g.Compile(), "");
}

TEST_F(AsmCoreGen, FlagsChooseSectionsAndDefines)
{
    using namespace ApiFlag;
    // One flag and the text it controls. with must be present exactly when the flag is set;
    // without, if given, is the text that stands in its place when the flag is clear. nullptr
    // means that no replacement text is checked.
    struct Case {
        int flag;
        const char* file; // "c", "h" or "s"
        const char* with;
        const char* without;
    } cases[] = {
        {g_api_f_timer, "c", "/* The time base the timer routines count in. */", "/* The program has no timers. */"},
        {g_api_f_df, "c", "/* Edge contacts: this scan's values", nullptr},
        {g_api_f_dp, "c", "/* Edge contacts: this scan's values", nullptr},
        {g_api_f_call, "c", "/* CALL of the program", nullptr},
        {g_api_f_call, "s", "HpcVectorGet_sub PROC", nullptr},
        {g_api_f_cmp_u8, "s", "PLC_CMP_U_CMP PROC", nullptr},
        {g_api_f_cmp_i16, "s", "PLC_CMP_S_CMP PROC", nullptr},
        {g_api_f_cmp_i32, "s", "PLC_CMP_S_CMP PROC", nullptr},
        {g_api_f_u32, "s", "PARAM_U32_READ PROC", nullptr},
        {g_api_f_float, "s", "PARAM_U32_READ PROC", nullptr},
        {g_api_f_dmPt, "s", "; A pointer operand", "; The program has no pointer operands"},
        {asmSub_Logic_U8, "s", "Logic_Subroutine_U8 PROC", nullptr},
        {asmSub_Logic_U16, "s", "Logic_Subroutine_U16 PROC", nullptr},
        {asmSub_Logic_U32, "s", "Logic_Subroutine_U32 PROC", nullptr},
        {asmSub_Shift_U8, "s", "Shift_Subroutine_U8 PROC", nullptr},
        {asmSub_Shift_U16, "s", "Shift_Subroutine_U16 PROC", nullptr},
        {asmSub_Shift_U32, "s", "Shift_Subroutine_U32 PROC", nullptr},
        {asmSub_math_U16, "s", "math_Subroutine_U16 PROC", nullptr},
        {asmSub_math_U32, "s", "math_Subroutine_U32 PROC", nullptr},
        {asmSub_math_float, "s", "math_Subroutine_float PROC", nullptr},
    };
    // Each flag is tried by itself, once clear and once set. A section that needed a second flag
    // would therefore fail here, and the compile shows that the C frame holds together with that
    // single flag.
    for (const Case& c : cases) {
        for (bool on : {false, true}) {
            AsmGen g("c2_cortex_asm");
            if (on)
                g.Flag(c.flag);
            ASSERT_TRUE(g.Run());
            // file is a C string, so it is wrapped in std::string to compare the characters and
            // not the pointers.
            const std::string text = std::string(c.file) == "c" ? g.C() : std::string(c.file) == "h" ? g.H() : g.S();
            EXPECT_EQ(Has(text, c.with), on) << ApiFlag_Name(c.flag);
            if (c.without) {
                EXPECT_EQ(Has(text, c.without), !on) << ApiFlag_Name(c.flag);
            }
            EXPECT_EQ(g.Compile(), "") << ApiFlag_Name(c.flag) << " " << on;
        }
    }
    // Every header flag is a define line; the others are not.
    AsmGen g("c_cortex_asm");
    // Sets the even flags and leaves the odd ones clear, so neighbouring defines must differ. The
    // loop runs to Count, past HeaderCount, which also sets flags that must not show up in the
    // header.
    for (int f = 0; f < ApiFlag::Count; f += 2)
        g.Flag(f);
    ASSERT_TRUE(g.Run());
    const std::string h = g.H();
    for (int f = 0; f < ApiFlag::HeaderCount; ++f) {
        // Rebuilds the expected line: the name is padded on the right to 25 columns and the value
        // follows directly. Even flags expect 1 and odd ones 0, as set above.
        const std::string line = std::string(wxString::Format("#define\t%-25s%d\r\n", ApiFlag_Name(f), f % 2 ? 0 : 1)
                                                 .utf8_str());
        // The leading :: is needed. The using directive at the top of this test also makes
        // ApiFlag::Count visible, so a bare Count would be ambiguous.
        EXPECT_EQ(::Count(h, line), 1u) << ApiFlag_Name(f);
    }
    // A literal copy of two neighbouring lines, so that the padding and the order are also checked
    // without the format string. g_api_f_mcs has 11 characters and gets 14 spaces; g_api_f_scrt
    // has 12 and gets 13.
    EXPECT_TRUE(Has(h, "#define\tg_api_f_mcs              1\r\n#define\tg_api_f_scrt             0\r\n"));
    EXPECT_FALSE(Has(h, "asmSub_"));
    EXPECT_TRUE(Has(h, "#define\tNubIntCallLay"));
    EXPECT_FALSE(Has(h, "////%"));
    EXPECT_EQ(g.Compile(), "");
}

// Goes through the four combinations of a program with or without CALL and a model with or without
// interrupt nesting, with readable and with renamed output. The blocks for subroutine calls depend
// on the first, those for interrupts on the second, and the comment above CALL on both.
TEST_F(AsmCoreGen, CallsAndInterruptNesting)
{
    struct Case {
        bool call;
        int nesting;
    } cases[] = {{false, 0}, {false, 2}, {true, 0}, {true, 2}};
    for (const Case& k : cases) {
        for (bool readable : {true, false}) {
            // The nesting depth belongs to the model and not to the project, so it is written anew
            // in each round before the generator runs; otherwise the value of the previous round
            // would stay in force.
            plc_module_At(240)->ram.IntSubLay = k.nesting;
            AsmGen g("c2_cortex_asm", readable);
            // The test sets both parts itself: the flag that selects the call sections and a CALL
            // reference that gives the instruction a table entry.
            if (k.call) {
                g.Flag(ApiFlag::g_api_f_call);
                g.Ref("CALL", 2, 1);
            }
            ASSERT_TRUE(g.Run());
            const std::string c = g.C(), s = g.S();
            const std::string what = std::to_string(k.call) + " " + std::to_string(k.nesting) + " " +
                                     std::to_string(readable);
            EXPECT_FALSE(Has(c, "////%")) << what;
            EXPECT_EQ(Has(c, "/* Return points of the blocks that called a subroutine. */"), k.call) << what;
            EXPECT_EQ(Has(c, "/* An interrupt block, run when its event is attached. */"), k.nesting > 0) << what;
            EXPECT_EQ(Has(c, "/* CALL of the program, also from interrupt blocks. */"), k.call && k.nesting > 0)
                << what;
            EXPECT_EQ(Has(c, "/* CALL of the program; the model allows no calls in interrupt blocks. */"),
                      k.call && k.nesting == 0)
                << what;
            // plcCoreInit keeps the blocks of what the program and the model have.
            EXPECT_EQ(Has(c, "//@BeginDel "), k.call || k.nesting > 0) << what;
            // Matches the end of the call and not the function name, so it also works on renamed
            // output. A program with CALL adds one such line and interrupt nesting another: {true,
            // 2} expects 2, {false, 0} expects 0.
            EXPECT_EQ(Count(c, ", 0u);\r\n"), (k.call ? 1u : 0u) + (k.nesting > 0 ? 1u : 0u)) << what;
            if (readable) {
                EXPECT_EQ(Has(c, "    HpcVectorGet_sub(plc_rom, 0u);\r\n"), k.call) << what;
                EXPECT_EQ(Has(c, "    HpcVectorGet_int(plc_rom, 0u);\r\n"), k.nesting > 0) << what;
            }
            EXPECT_EQ(Has(s, "PROC\r\n        ADDS    r1, r1, #16"), k.call) << what;
            EXPECT_EQ(g.Compile(), "") << what;
        }
    }
}

// Checks that renaming covers the helper names as well as the instructions, and that C and
// assembly still agree on the new names. The three renamed lists separate names looked for in the
// assembly, in the C file, or in both.
TEST_F(AsmCoreGen, NamesReadableOrRenamed)
{
    const char* used[] = {"END", "LD", "LDN", "AND", "ANDN", "OR", "OUT", "SET", "MPS", "MPP", "MCS", "MCR", "TON",
                          "CTU", "CTUD", "MOVB", "MOVW", "MOVD", "ADD_I", "AND_W", "SHL_W", "CMP_U8_LD",
                          "CMP_I16_LD", "CALL"};
    const char* renamedAsm[] = {"PARAM_GetAdress", "PARAM_U8_READ", "PARAM_U16_READ", "PARAM_I16_READ",
                                "PARAM_I32_READ",  "PARAM_U32_READ", "PLC_CMP_S_CMP", "PLC_CMP_U_CMP", "HDL_SCAN"};
    const char* renamedC[] = {"SM0_1S_1M_nms_init", "SM0_1S_1M_nms", "timer_fresh_nms_init", "timer_fresh_nms",
                              "RHApiTable",         "plc_rom",       "ScanMian_c",           "call_push_mainSub",
                              "call_pop_mainSub"};
    const char* renamedBoth[] = {"HpcVectorGet_main", "HpcVectorGet_sub", "PlcPrgUser",
                                 "_asm_ScanMian",     "_asm_ScanSub",     "asm_plc_call_c"};
    for (const char* family : {"c2_cortex_asm", "c_cortex_asm"}) {
        for (bool readable : {true, false}) {
            AsmGen g(family, readable);
            // Gives each reference its own offset. Every instruction is used plain, inside MCS and
            // inside an SCR step, so 24 names take the offsets 0 to 71.
            size_t at = 0;
            for (const char* name : used) {
                g.Ref(name, at++, 1);
                g.Ref(name, at++, 1, true);
                g.Ref(name, at++, 1, false, true);
            }
            // With all flags set the optional sections are present too. Otherwise some of the
            // listed helpers would be missing from readable output for a reason that has nothing
            // to do with naming.
            for (int f = 0; f < ApiFlag::Count; ++f)
                g.Flag(f);
            ASSERT_TRUE(g.Run());
            const std::string c = g.C(), s = g.S(), h = g.H();
            const std::string what = std::string(family) + (readable ? " readable" : " renamed");
            for (const char* name : renamedAsm)
                EXPECT_EQ(Has(s, name), readable) << what << " " << name;
            for (const char* name : renamedC)
                EXPECT_EQ(Has(c, name), readable) << what << " " << name;
            for (const char* name : renamedBoth) {
                EXPECT_EQ(Has(c, name), readable) << what << " " << name;
                EXPECT_EQ(Has(s, name), readable) << what << " " << name;
            }
            for (const char* name : used) {
                const std::string p = "PLC_" + std::string(name);
                // Accepts one or two spaces before PROC. In renamed output both searches must
                // fail.
                EXPECT_EQ(Has(s, p + " PROC") || Has(s, p + "  PROC"), readable) << what << " " << p;
                if (!readable) {
                    EXPECT_FALSE(Has(s, p)) << what << " " << p;
                    EXPECT_FALSE(Has(c, p)) << what << " " << p;
                }
            }
            const std::vector<std::string> table = Table(c);
            // With 24 instructions, the family with variant entries has 3 * 24 = 72 table entries
            // and the other one 24.
            EXPECT_EQ(table.size(), std::string(family) == "c2_cortex_asm" ? 3 * std::size(used) : std::size(used));
            if (!readable) {
                // Every entry is a fresh label (with its variant), declared and defined once.
                std::set<std::string> labels;
                for (const std::string& e : table) {
                    // A renamed entry is a six-character label starting with _x, followed by the
                    // variant suffix if there is one. Cutting the suffix off makes the variants of
                    // one instruction fall together in the set.
                    const std::string label = e.substr(0, 6);
                    EXPECT_TRUE(label.size() == 6 && label.compare(0, 2, "_x") == 0) << e;
                    labels.insert(label);
                    EXPECT_EQ(Count(c, "extern void " + e + "(void);\r\n"), 1u) << e;
                    // The space before PROC keeps a plain label from also matching its own
                    // variants, whose suffix comes straight after the label.
                    EXPECT_EQ(Count(s, e + " PROC"), 1u) << e;
                }
                // One label per instruction, however many variants it has. Fewer would mean that
                // two instructions share a label, more that variants of one instruction got
                // different ones.
                EXPECT_EQ(labels.size(), std::size(used));
            }
            EXPECT_EQ(g.Compile(), "") << what;
        }
    }
}

// Compares complete files with expected texts, using a small package in place of the shipped
// templates. This shows what replacement does to the text around a placeholder, which searches for
// fragments cannot.
TEST_F(AsmCoreGen, PlaceholdersAreReplacedLiterallyEverywhere)
{
    testutil::TempDir dir;
    // A family package of our own: a doubled placeholder, absent ones, and a
    // frame section that brings in placeholders of later steps.
    ASSERT_TRUE(WritePack(dir.file("c2_cortex_asm.datz"),
                          {{"plccore_asm.asm", ";;;;@Begin asm_api_head@\r\nhead ;;;;%END%\r\n;;;;@End asm_api_head@"},
                           {"plccore_template.h", "H\r\n////%api_en%x\r\n"},
                           {"plccore_template.c", "A\r\n////%rom%\r\nB\r\n////%rom%\r\n////%filehead%\r\n"
                                                  "////%PlcTask%|////%plc_fun%"},
                           {"plccore.c", "////@Begin filehead\r\n[%mcu%] [%mcu%]\r\n////@End filehead"}}));
    AsmGen g("c2_cortex_asm", true, dir.path());
    g.p.image = {0xAB};
    ASSERT_TRUE(g.Run()) << g.p.cfg.msgs.size();
    // The block ends at the closing brace without a line break, because the break after ////%rom%
    // belongs to the template. The placeholder occurs twice and both places must get the same
    // block.
    const std::string rom = std::string(34, '/') + "\r\n//rom 1bytes\r\nconst U8 plc_rom[] ={\r\n  0xABU,\r\n};";
    EXPECT_EQ(g.C(), "A\r\n" + rom + "\r\nB\r\n" + rom + "\r\n[c_mcu: c2_cortex_asm] [c_mcu: c2_cortex_asm]\r\n\r\n|" +
                         "\r\n\r\n" + std::string(34, '/') + "\r\n//plc_fun\r\n");
    std::string defines;
    // No flag is set, so the header must list them all with 0. The x that follows the placeholder
    // directly in the template comes right after the last define line.
    for (int f = 0; f < ApiFlag::HeaderCount; ++f)
        defines += std::string(wxString::Format("#define\t%-25s0\r\n", ApiFlag_Name(f)).utf8_str());
    EXPECT_EQ(g.H(), "H\r\n" + defines + "x\r\n");
    // Five spaces stand before END: one from the template text after head, four from the text that
    // replaces the placeholder.
    EXPECT_EQ(g.S(), "head     END\r\n\r\n");
}

// Project texts are free input that ends up inside comments of the generated sources. The samples
// hold comment marks and line breaks which, copied as they are, would end the comment and turn the
// rest into code.
TEST_F(AsmCoreGen, FileHeadsKeepProjectTextsInTheirComments)
{
    AsmGen g("c2_cortex_asm");
    RamResCfg& cfg = g.p.cfg;
    cfg.texts[RamResCfg::VersionText] = "V1.2 */ int v;";
    cfg.texts[RamResCfg::Author] = wxString::FromUTF8("张三");
    cfg.texts[RamResCfg::Company] = "Kavel\r\nint c;";
    // Mixes both kinds of line break, an empty line, comment marks and a trailing RamRes block.
    // The block is taken as settings and not as text: acc,4 must come back as acc:4 in the
    // resource summary, while the raw line must not appear.
    cfg.texts[RamResCfg::Comment] = wxString::FromUTF8("第一行\r\n*/ int x; /* y\n\nlast\nRamRes={\nacc,4\n}\n");
    ASSERT_TRUE(g.Run());
    const std::string c = g.C(), s = g.S();

    std::string date;
    // Python works out the expected date independently from the same timestamp. Its ctime text has
    // 24 characters; the line break added by print is cut off below.
    std::string script = "import time\nprint(time.ctime(" + std::to_string(static_cast<long long>(kNow)) + "))\n";
    ASSERT_EQ(testutil::Run(testutil::Python() + " -", &date, &script), 0);
    date = date.substr(0, date.find('\n'));
    ASSERT_EQ(date.size(), 24u);

    std::string author, first;
    // The generated files are in CP936 while the literals here are UTF-8, so the expected texts
    // are encoded first and then compared byte by byte.
    ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8("张三"), author));
    ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8("第一行"), first));
    const std::string folder = g.p.dir.path() + "/proj.dev6";
    for (const auto& [text, mark] : {std::pair{c, std::string("*")}, std::pair{s, std::string(";")}}) {
        const std::string head = mark + " \r\n" + mark + " V1.2 * / int v;\r\n" + mark + " " + author + "\r\n" +
                                 mark + " Kavel  int c;\r\n" + mark + " " + folder + "\r\n" + mark + " " + date +
                                 "\r\n" + mark + "\r\n" + mark + " " + first + "\r\n" + mark + " * / int x; / * y\r\n" +
                                 mark + " \r\n" + mark + " last\r\n" + mark + "\r\n";
        EXPECT_TRUE(Has(text, head)) << mark;
        EXPECT_FALSE(Has(text, "acc,4"));
        EXPECT_TRUE(Has(text, mark + " c_mcu: c2_cortex_asm\r\n")) << mark;
        EXPECT_TRUE(Has(text, mark + " acc:4, lb:32,")) << mark;
    }
    // The C head is one comment: it closes once, after the RAM resources.
    const size_t open = c.find("/*"), close = c.find("*/");
    EXPECT_EQ(open, 0u);
    EXPECT_GT(close, c.find("s_KavelTypeName"));
    EXPECT_EQ(g.Compile(), "");
    // Every line of the assembly head before the code is a comment.
    std::istringstream lines(s.substr(0, s.find("        PRESERVE8")));
    // getline splits at \n and leaves the \r, so an empty CRLF line arrives as "\r".
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.empty() || line == "\r" || line[0] == ';') << line;
    // iconv returns an error for bytes that are not valid CP936, so a zero exit status covers the
    // whole file and not just the texts searched for above.
    for (const char* name : {"plccore.c", "plccore.h", "plccore_api.s"}) {
        const std::string path = g.p.Out(name, "c2_cortex_asm");
        EXPECT_EQ(testutil::Run("iconv -f CP936 -t UTF-8 " + testutil::ShellQuote(path) + " >/dev/null 2>&1"), 0)
            << name;
    }
    std::string utf8;
    testutil::Run("iconv -f CP936 -t UTF-8 " + testutil::ShellQuote(g.p.Out("plccore.c", "c2_cortex_asm")), &utf8);
    EXPECT_TRUE(Has(utf8, "* 张三\r\n* Kavel"));
}

// Feeds a large random program through the generator and lets a separate Python script compare the
// table, the image and the references, so the check does not rest on the C++ code that produced
// them.
TEST_F(AsmCoreGen, TableAgreesWithTheImageForAnIndependentReader)
{
    for (const char* family : {"c2_cortex_asm", "c_cortex_asm"}) {
        AsmGen g(family);
        // The seed is fixed and the standard defines the sequence of mt19937, so a failure can be
        // repeated.
        std::mt19937 random(7);
        g.p.image.resize(3000);
        for (unsigned char& b : g.p.image)
            b = static_cast<unsigned char>(random());
        std::string refs;
        const char* names[] = {"LD", "AND", "OUT", "CTUD", "MOVW", "TON", "SET", "END", "ADD_I", "CMP_U8_LD"};
        // Steps of 1 to 20 bytes keep the offsets distinct and rising. Over 3000 bytes that makes
        // roughly 285 references, enough for the 30 pairs of name and variant expected below to
        // occur.
        for (size_t at = 0; at < g.p.image.size(); at += 1 + random() % 20) {
            const char* name = names[random() % std::size(names)];
            // 0 is plain, 1 is MCS and 2 is SCRT, so the two variant bits are never set together,
            // which the generator would refuse.
            const int variant = random() % 3;
            ApiInstRef_AddAt(g.p.refs, name, at, 1, variant == 1, variant == 2);
            // Writes down the reference word as it was stored, one line per reference, for the
            // script to decode by itself.
            refs += std::string(name) + " " + std::to_string(g.p.refs.map[name].back()) + "\n";
        }
        ASSERT_TRUE(g.Run()) << family;
        testutil::TempDir dir;
        // Saved after Run, so the file holds the linked image with the table indexes in place of
        // the random bytes at the referenced offsets.
        ASSERT_TRUE(testutil::WriteFile(dir.file("image.bin"), std::string(g.p.image.begin(), g.p.image.end())));
        ASSERT_TRUE(testutil::WriteFile(dir.file("refs.txt"), refs));
        std::string out;
        const bool perVariant = std::string(family) == "c2_cortex_asm";
        const int rc = testutil::Run(
            testutil::Python() + " " + testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/plccore_check.py") +
                " " + testutil::ShellQuote(g.p.Out("plccore.c", family)) + " " +
                testutil::ShellQuote(dir.file("image.bin")) + " " + testutil::ShellQuote(dir.file("refs.txt")) +
                (perVariant ? " 1" : " 0"),
            &out);
        EXPECT_EQ(rc, 0) << family << ": " << out;
        EXPECT_EQ(out.compare(0, 3, "ok "), 0) << out;
        // Ten names in three variants give 30 entries where variants are kept apart, and 10 where
        // they share one.
        EXPECT_EQ(Table(g.C()).size(), perVariant ? 30u : 10u) << family;
    }
}

// Covers two errors found at different points, a bad reference word and an incomplete template
// package. In both cases there must be one message and no output folder, not even an empty one.
TEST_F(AsmCoreGen, FailuresWriteNothing)
{
    testutil::LogRecorder log;
    // A word with both variant bits, handed to the generator without a link.
    AsmGen both("c2_cortex_asm");
    both.Ref("OUT", 2, 1, true, true);
    // Calls the generator directly because Run would link first; this way the generator's own
    // check has to catch the word.
    c_plc_Gen(both.p.cfg, both.p.refs);
    EXPECT_FALSE(both.p.cfg.ok);
    ASSERT_EQ(both.p.cfg.msgs.size(), 1u);
    EXPECT_EQ(both.p.cfg.msgs[0], ApiInstRef_BothBitsText());
    // The message must reach the log as well as cfg.msgs, and exactly once.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), ApiInstRef_BothBitsText()), 1);
    EXPECT_FALSE(fs::exists(both.p.dir.file("proj")));

    // A package without one of the four files.
    testutil::TempDir dir;
    // plccore.c is the file left out. The expected message names both the package and the missing
    // file.
    ASSERT_TRUE(WritePack(dir.file("c_cortex_asm.datz"), {{"plccore_asm.asm", "a"},
                                                          {"plccore_template.h", "h"},
                                                          {"plccore_template.c", "c"}}));
    AsmGen missing("c_cortex_asm", true, dir.path());
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(missing.p.cfg.msgs.size(), 1u);
    EXPECT_EQ(missing.p.cfg.msgs[0], "c_cortex_asm.datz: no template file plccore.c");
    EXPECT_FALSE(fs::exists(missing.p.dir.file("proj")));
}

// Generates the same two projects one after the other and then in parallel threads, and compares
// the results. State shared between generations would show as a difference, and with renaming on,
// so would labels that depend on what else is running.
TEST_F(AsmCoreGen, TwoGenerationsAtOnceGiveWhatEachGivesAlone)
{
    // Fills a project from a seed alone, so two objects with the same seed get identical
    // references and flags. The draws are separate statements because the order in which function
    // arguments are evaluated is not fixed.
    auto fill = [](AsmGen& g, int seed) {
        std::mt19937 random(seed);
        const char* names[] = {"LD", "AND", "OUT", "CTUD", "MOVW", "TON", "SET", "END"};
        for (size_t at = 0; at < 2000; at += 1 + random() % 9) {
            const char* name = names[random() % std::size(names)];
            const unsigned pins = 1 + random() % 3;
            const unsigned variant = random() % 3;
            g.Ref(name, at, pins, variant == 1, variant == 2);
        }
        for (int f = 0; f < ApiFlag::Count; ++f)
            if (random() % 2)
                g.Flag(f);
    };
    struct Pair {
        std::string c, h, s;
    };
    auto read = [](const AsmGen& g) { return Pair{g.C(), g.H(), g.S()}; };
    for (bool readable : {true, false}) {
        AsmGen a1("c2_cortex_asm", readable), b1("c_cortex_asm", readable);
        fill(a1, 1);
        fill(b1, 2);
        ASSERT_TRUE(a1.Run());
        ASSERT_TRUE(b1.Run());
        // New objects with the same seeds are needed, since the first runs have already linked
        // their images.
        AsmGen a2("c2_cortex_asm", readable), b2("c_cortex_asm", readable);
        fill(a2, 1);
        fill(b2, 2);
        // Each thread writes its own flag, and both are read after the joins. The assertion also
        // has to wait until then: it returns from the test on failure, and destroying a thread
        // that is still joinable ends the process.
        bool okA = false, okB = false;
        std::thread ta([&] { okA = a2.Run(); });
        std::thread tb([&] { okB = b2.Run(); });
        ta.join();
        tb.join();
        ASSERT_TRUE(okA && okB);
        // The project folder differs; everything else is the same.
        for (auto [alone, together] : {std::pair{&a1, &a2}, std::pair{&b1, &b2}}) {
            // The file heads contain the project path, so the folder of the first project is
            // replaced by that of the second in the C and assembly texts. The header is compared
            // unchanged. The loops end only as long as the new path does not itself contain the
            // old one.
            Pair x = read(*alone), y = read(*together);
            const std::string from = alone->p.dir.path(), to = together->p.dir.path();
            for (size_t at; (at = x.c.find(from)) != std::string::npos;)
                x.c.replace(at, from.size(), to);
            for (size_t at; (at = x.s.find(from)) != std::string::npos;)
                x.s.replace(at, from.size(), to);
            EXPECT_EQ(x.c, y.c) << readable;
            EXPECT_EQ(x.h, y.h) << readable;
            EXPECT_EQ(x.s, y.s) << readable;
            EXPECT_EQ(alone->p.image, together->p.image);
        }
    }
}
