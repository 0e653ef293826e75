// The C-family generators on our own template packages: the header's
// defines and structure fields, the source's image, routines, table and
// optional pieces, the renamed identifiers, the file head, files that cannot
// be written, and gcc's verdict on what they write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/ProjectClock.h"
#include "support/text/Cp936.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/codegen/plccore/CCoreHarness.h"
#include "tests/ladder/codegen/plccore/CoreGenTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/TextBytes.h"

using namespace coretest;
using testutil::Count;
using testutil::Has;
namespace fs = std::filesystem;

namespace {

// The loops over families take their names from here. c_stm8s stands apart: its source carries
// @near qualifiers and big-endian words, so the tests compare the family name with it to know what
// to expect.
const char* const kCFamilies[] = {"c_stm8s", "c_cortex_m0", "c_cortex_m3"};

// One generation run in its own project folder. Ref, Use and Flag collect the input and must come
// before Run. C, H and Compile look at the files that Run wrote, so they mean something only after
// it. A test that needs other input makes a new CGen, because references and flags pile up in
// p.refs.
struct CGen {
    // `readable` picks the debug level handed to Project: with 96523 the generated names stay as
    // they are, with 0 the run replaces them by fresh ones, which UnreadableNames checks.
    explicit CGen(const std::string& fam, bool readable = true, std::string templates = ShippedTemplates())
        : family(fam), p(fam, std::move(templates), readable ? 96523 : 0)
    {
    }
    void Ref(const char* name, size_t offset, unsigned pins = 0)
    {
        // The image must already have a byte at `offset`, because linking stores the routine's
        // table index there. Ref("OUT", 4) on an empty image makes it 5 zero bytes long. A longer
        // image keeps its size and contents.
        if (p.image.size() <= offset)
            p.image.resize(offset + 1, 0);
        ApiInstRef_AddAt(p.refs, name, offset, pins);
    }
    // Every flag the instruction's target handler would set.
    void Use(const char* name, size_t offset)
    {
        Ref(name, offset);
        ApiInstRef_SetFlagsOf(p.refs, name);
    }
    void Flag(int f) { ApiInstRef_SetFlag(p.refs, f); }
    bool Run()
    {
        // Cleared first, so that a true result can only come from this run.
        p.cfg.ok = false;
        // Linking has to come before generation: it puts the table indexes into the image, and the
        // generator then writes that image out as plc_rom.
        if (!ApiInstRef_Link(p.cfg, p.refs))
            return false;
        c_plc_Gen(p.cfg, p.refs);
        return p.cfg.ok;
    }
    std::string Folder() const { return p.dir.path() + "/proj/c_plccore_out/" + family; }
    std::string C() const { return p.Read("plccore.c", family); }
    std::string H() const { return p.Read("plccore.h", family); }
    // gcc's verdict on plccore.c with its header; "" when it compiles.
    std::string Compile() const
    {
        // gcc gets a copy, host.c, so plccore.c stays as generated and C() can still find the
        // @near qualifiers afterwards. With -c nothing is linked, and -Werror turns a mere warning
        // into a failure.
        std::string out;
        const std::string strip = family == "c_stm8s" ? "sed 's/@near //g' plccore.c > host.c && " : "cp plccore.c host.c && ";
        const int rc = testutil::Run("cd " + testutil::ShellQuote(Folder()) + " && " + strip +
                                         "gcc -c -std=c99 -Wall -Werror -o /dev/null host.c 2>&1",
                                     &out);
        // A failure that printed nothing still gives a text, since an empty string means success
        // to the callers.
        return rc == 0 ? "" : out.empty() ? "gcc failed" : out;
    }
    std::string Messages() const
    {
        std::string all;
        for (const wxString& m : p.cfg.msgs)
            all += std::string(m.utf8_str()) + "\n";
        return all;
    }

    std::string family;
    Project p;
};

class CFamilyGen : public ::testing::Test
{
protected:
    // Holds the time at kNow during the test, so the date in the file head can be worked out
    // beforehand.
    FixedClock clock{kNow};

    moduletest::ModuleTable models;
};

} // namespace

TEST_F(CFamilyGen, HeaderWithoutFeatures)
{
    CGen g("c_cortex_m3");
    // A lone END with no flags raised gives the smallest program, so whatever optional piece shows
    // up below was not asked for.
    g.Ref("END", 0);
    ASSERT_TRUE(g.Run()) << g.Messages();
    const std::string h = g.H();
    size_t defines = 0;
    for (int f = 0; f < ApiFlag::HeaderCount; ++f) {
        char line[64];
        // The name is padded to 25 columns and the value follows at once: g_api_f_mcs has 11
        // characters, so 14 blanks stand before the 0.
        std::snprintf(line, sizeof line, "#define\t%-25s0\r\n", ApiFlag_Name(f));
        EXPECT_TRUE(Has(h, line)) << line;
        // The blank after the name keeps a flag whose name begins another flag's name from
        // counting that one too. Together with the check above, a sum of 27 means one define for
        // each flag, none repeated.
        defines += Count(h, std::string("#define\t") + ApiFlag_Name(f) + " ");
    }
    EXPECT_EQ(defines, 27u);
    EXPECT_TRUE(Has(h, "#define\tg_api_f_mcs              0\r\n"));
    // Besides the fields, the two marker comments of the timer and counter groups must be absent,
    // so a group is left out whole.
    for (const char* field : {"U8 scrt_b;", "U8 scrt_run;", "U8 mcs_stack;", "U8 nMcs;", "U16 for_stack;", "U8* TB;",
                              "U8* TSB;", "U8* TCURB;", "U16 T_COUNT;", "U8* CB;", "U8* CUB;", "U8* CDB;", "U8* CCURB;",
                              "U8* PN_P;", "U16 PN_P_COUNT;", "U8* PN_N;", "U8* LB;", "U16 LB_COUNT;", "//time", "//cnt"})
        EXPECT_FALSE(Has(h, field)) << field;
    EXPECT_FALSE(Has(h, "////%"));
    // The placeholder lines are gone with their line ends.
    EXPECT_TRUE(Has(h, "    U8 depth;  /* subroutine calls open */\r\n} PlcOp;"));
    EXPECT_TRUE(Has(h, "    U8* ram;\r\n\r\n} PlcEnvironment;"));
    // The model's RAM defines.
    EXPECT_TRUE(Has(h, "#define\tSize_Ram1"));
    // With the flags at 0, the source must not mention a field that the header leaves out, or gcc
    // would stop here.
    EXPECT_EQ(g.Compile(), "");
}

TEST_F(CFamilyGen, FeatureFlagsAddTheirFields)
{
    using namespace ApiFlag;
    // One flag with the text it must bring into each file. An empty list means there is no piece
    // of that file to look for; the define and the compile check still apply.
    struct Case {
        int flag;
        std::vector<std::string> header; // in plccore.h
        std::vector<std::string> source; // in plccore.c
    } cases[] = {
        {g_api_f_scrt, {"\tU8 scrt_b;\r\n\tU8 scrt_run;\r\n"}, {}},
        {g_api_f_mcs, {"\tU8 mcs_stack;\r\n\tU8 nMcs;\r\n"}, {}},
        {g_api_f_for, {"\tU16 for_stack;\r\n"}, {}},
        {g_api_f_timer,
         {"\t//time\r\n\tU8* TB;\r\n\tU8* TSB;\r\n\tU8* TCURB;\r\n\tU16 T_COUNT;\r\n\r\n"},
         {"&xRamRes[Off_TB],\r\n&xRamRes[Off_TSB],\r\n&xRamRes[Off_TCURB],//U8*\r\n(Off_CCURB-Off_TCURB)/2,",
          "U16 TimerCount(void)", "U32 timer_fresh_nms;"}},
        {g_api_f_counter,
         {"\t//cnt\r\n\tU8* CB;\r\n\tU8* CUB;\r\n\tU8* CDB;\r\n\tU8* CCURB;\r\n\r\n"},
         {"&xRamRes[Off_CB],\r\n&xRamRes[Off_CUB],\r\n&xRamRes[Off_CDB],\r\n&xRamRes[Off_CCURB],//U8*",
          "U8 *CounterBits(void)"}},
        {g_api_f_pn_p, {"\tU8* PN_P;\r\n\tU16 PN_P_COUNT;\r\n\r\n"}, {"&xRamRes[Off_PN_P],\r\nSize_PN_PB,"}},
        {g_api_f_pn_n, {"\tU8* PN_N;\r\n\r\n"}, {"&xRamRes[Off_PN_N],"}},
        {g_api_f_call,
         {"\tU8* LB;\r\n\tU16 LB_COUNT;\r\n\r\n", "#define\tg_api_f_call             1\r\n"},
         {"&xRamRes[Off_LB],\r\nSize_LB,", "void ScanSub_c(U16 code)", "void asm_plc_call_c(U8 sub)"}},
        {g_api_f_float, {}, {"typedef float F32;", "F32 ParamRd_Float(void)"}},
        {g_api_f_u32, {}, {"U32 ParamRd_U32(void)\r\n{"}},
        {g_api_f_cmp_u8, {}, {"#define CMP_EQ 1u", "U8 cmp_u("}},
        {g_api_f_cmp_i16, {}, {"U8 cmp_s("}},
        {g_api_f_dp, {}, {"void MemorySaveP(void)\r\n{"}},
        {g_api_f_df, {}, {"void MemorySaveP(void)\r\n{"}},
        {g_api_f_dmPt, {}, {"        at = ParamPointer(at);\r\n"}},
        {g_api_f_dmADR, {}, {"        return (U8)at;\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ApiFlag_Name(c.flag));
        // A fresh run per flag: a flag left from the case before could supply a piece that this
        // one fails to bring.
        CGen g("c_cortex_m0");
        g.Ref("END", 0);
        g.Flag(c.flag);
        ASSERT_TRUE(g.Run()) << g.Messages();
        const std::string h = g.H(), src = g.C();
        // Same layout as in the header without features, now with 1: g_api_f_scrt has 12
        // characters and gets 13 blanks.
        EXPECT_TRUE(Has(h, "#define\t" + std::string(ApiFlag_Name(c.flag)) + std::string(25 - std::strlen(ApiFlag_Name(c.flag)), ' ') + "1\r\n"));
        for (const std::string& part : c.header)
            EXPECT_TRUE(Has(h, part)) << part;
        for (const std::string& part : c.source)
            EXPECT_TRUE(Has(src, part)) << part;
        // Header fields and the source that fills and reads them agree.
        EXPECT_EQ(g.Compile(), "");
    }
    // The clear flags leave their pieces out.
    CGen plain("c_cortex_m0");
    // The counterpart of the loop: the same family with no flag raised, so a piece that is written
    // regardless of its flag is caught here.
    plain.Ref("END", 0);
    ASSERT_TRUE(plain.Run());
    const std::string src = plain.C();
    // The entries ending in a line end and a brace match a definition, not a prototype or a call
    // of the same name.
    for (const char* part : {"typedef float F32;", "U32 ParamRd_U32(void)\r\n{", "U8 cmp_u(", "U8 cmp_s(",
                             "void MemorySaveP(void)", "void ScanSub_c(", "void asm_plc_call_c(", "ParamPointer(at);",
                             "return (U8)at;", "U32 timer_fresh_nms;"})
        EXPECT_FALSE(Has(src, part)) << part;
    EXPECT_TRUE(Has(src, "/* The program has no timers. */"));
}

TEST_F(CFamilyGen, RoutinesAndTableInOpcodeOrder)
{
    CGen g("c_cortex_m3");
    // The references are added out of order and LD comes twice, so neither the order of adding nor
    // the offsets can produce the expected table by chance.
    g.Ref("OUT", 4);
    g.Ref("LD", 1);
    g.Ref("END", 7);
    g.Ref("LD", 5);
    ASSERT_TRUE(g.Run()) << g.Messages();
    const std::string c = g.C();
    const std::string rule(34, '/');
    EXPECT_TRUE(Has(c, "\r\n\r\n" + rule + "\r\n//plc_fun\r\nvoid PLC_END(void);\r\nvoid PLC_LD(void);\r\n"
                       "void PLC_OUT(void);\r\n"));
    // Three rows for four references: both LD references share one routine. The prototypes above
    // and the bodies below follow the same order.
    EXPECT_EQ(Table(c), (std::vector<std::string>{"PLC_END", "PLC_LD", "PLC_OUT"}));
    EXPECT_TRUE(Has(c, "\r\n\r\n" + rule + "\r\n//ApiTable\r\nconst plcfun RHApiTable[] ={\r\n  PLC_END,\r\n"));
    EXPECT_TRUE(Has(c, "\r\n\r\n" + rule + "\r\n//plc_function\r\n"));
    // The search text runs on to the opening brace, so the positions compared are those of the
    // bodies and not of the prototypes higher up.
    EXPECT_LT(c.find("void PLC_END(void)\r\n{"), c.find("void PLC_LD(void)\r\n{"));
    EXPECT_LT(c.find("void PLC_LD(void)\r\n{"), c.find("void PLC_OUT(void)\r\n{"));
    // Each referenced byte now holds the index of its routine in the table: END is 0, LD 1 and OUT
    // 2. The LD references at offsets 1 and 5 therefore both read 1.
    EXPECT_EQ(g.p.image[1], 1);
    EXPECT_EQ(g.p.image[4], 2);
    EXPECT_EQ(g.p.image[5], 1);
    EXPECT_EQ(g.p.image[7], 0);
    EXPECT_EQ(g.Compile(), "");
}

TEST_F(CFamilyGen, ImageRowsAndPlaceholderLines)
{
    CGen g("c_cortex_m3");
    // Seventeen bytes are one more than a row holds. They run from 0xF0 to 0xFF, and the last,
    // 0xF0 + 16 = 0x100, is cut to 0x00.
    for (int i = 0; i < 17; ++i)
        g.p.image.push_back(static_cast<unsigned char>(0xF0 + i));
    // END sits on the last byte and its table index is 0, so linking leaves the value of that byte
    // as it was.
    ApiInstRef_AddAt(g.p.refs, "END", 16);
    ASSERT_TRUE(g.Run()) << g.Messages();
    const std::string c = g.C();
    // Sixteen values fill the first row and the seventeenth opens a second one. Each row ends with
    // a comma, the last one too.
    EXPECT_TRUE(Has(c, std::string(34, '/') + "\r\n//rom 17bytes\r\nconst U8 plc_rom[] ={\r\n"
                       "  0xF0U,0xF1U,0xF2U,0xF3U,0xF4U,0xF5U,0xF6U,0xF7U,0xF8U,0xF9U,0xFAU,0xFBU,0xFCU,0xFDU,"
                       "0xFEU,0xFFU,\r\n  0x00U,\r\n};\r\n"));
    // Without timers the "////%T%" line is gone; without reals the
    // "////%FloatHead%" line stays, empty.
    EXPECT_TRUE(Has(c, "    xRamRes,\r\n};\r\n"));
    // The Micro section's last line, the blank line, the empty FloatHead line, the blank line.
    EXPECT_TRUE(Has(c, "}\r\n\r\n\r\n\r\n\r\n/* The code stream:"));
    // Both styles of placeholder, the whole-line one and the one inside a line, must be used up.
    EXPECT_FALSE(Has(c, "////%"));
    EXPECT_FALSE(Has(c, "%creat%"));
    EXPECT_FALSE(Has(c, "%mcu%"));
    EXPECT_FALSE(Has(c, "%RamRes%"));
    EXPECT_TRUE(Has(c, "* c_mcu: c_cortex_m3\r\n"));
}

TEST_F(CFamilyGen, NearQualifiersOnlyForStm8s)
{
    for (const char* family : kCFamilies) {
        CGen g(family);
        g.Ref("END", 0);
        ASSERT_TRUE(g.Run()) << g.Messages();
        const std::string c = g.C();
        // Comparing two booleans checks both directions: the qualifier has to be there for c_stm8s
        // and has to be missing for the other families.
        EXPECT_EQ(Has(c, "@near U8 xRamRes[Size_Ram1];"), std::string(family) == "c_stm8s") << family;
        // This text is also a part of the @near form, so it holds for every family.
        EXPECT_TRUE(Has(c, "U8 xRamRes[Size_Ram1];"));
        // The family's byte order of header fields and RAM words.
        EXPECT_EQ(Has(c, "/* STM8: header fields, entry tables and RAM words are big-endian. */"),
                  std::string(family) == "c_stm8s");
        EXPECT_EQ(g.Compile(), "") << family;
    }
}

TEST_F(CFamilyGen, FileHeadFromTheProject)
{
    CGen g("c_cortex_m3");
    g.Ref("END", 0);
    std::string author;
    // The file is written in CP936, so the name is looked for as CP936 bytes, not as the UTF-8 of
    // this source.
    ASSERT_TRUE(Cp936_Encode(wxString::FromUTF8("张三"), author));
    g.p.cfg.texts[RamResCfg::VersionText] = "V1.2 */ int v;";
    g.p.cfg.texts[RamResCfg::Author] = wxString::FromUTF8("张三");
    // A one-line text must not break its line: the two characters of the line end become two
    // blanks, giving "Kavel  int c;".
    g.p.cfg.texts[RamResCfg::Company] = "Kavel\r\nint c;";
    // The comment may have several lines, and each gets its own star. Two question marks and a
    // slash at a line's end are the C99 trigraph for a backslash and would join the next line, so
    // a blank is put before the slash. The backslash in this literal keeps the trigraph out of the
    // test source itself.
    g.p.cfg.texts[RamResCfg::Comment] = "proj */ int evil; /* x\nsecond ?\?/\r\nRamRes={\nacc,4\n}\n";
    ASSERT_TRUE(g.Run()) << g.Messages();
    const std::string c = g.C();

    std::string date;
    // The expected date comes from Python's ctime for the same moment, so the generator's
    // formatting is not checked against itself.
    const std::string script = "import time\nprint(time.ctime(" + std::to_string(static_cast<long long>(kNow)) + "))\n";
    ASSERT_EQ(testutil::Run(testutil::Python() + " -", &date, &script), 0);
    date = date.substr(0, date.find('\n'));
    // The ctime form without its line end has 24 characters; another length would mean the script
    // printed something else.
    ASSERT_EQ(date.size(), 24u);

    const std::string folder = g.p.dir.path() + "/proj.dev6";
    EXPECT_TRUE(Has(c, "/*\r\n* \r\n* V1.2 * / int v;\r\n* " + author + "\r\n* Kavel  int c;\r\n* " + folder + "\r\n* " +
                           date + "\r\n*\r\n* proj * / int evil; / * x\r\n* second ?? /\r\n*\r\n* c_mcu: c_cortex_m3\r\n"))
        << c.substr(0, 400);
    // The comment's RAM-resource block stays out; the other "%creat%" is the date.
    EXPECT_FALSE(Has(c, "RamRes={"));
    EXPECT_FALSE(Has(c, "acc,4"));
    // The same date appears a second time as a string constant in the code, outside the head
    // comment.
    EXPECT_TRUE(Has(c, "const char PlcCoreMade[] = \"" + date + "\";"));
    // No project text ends the comment, opens one inside it or splices a line:
    // the file compiles without a warning.
    EXPECT_EQ(g.Compile(), "");
    // iconv fails on a byte sequence that is not valid in the source encoding, so exit code 0
    // shows that the whole file is CP936.
    for (const char* name : {"plccore.c", "plccore.h"})
        EXPECT_EQ(testutil::Run("iconv -f CP936 -t UTF-8 " + testutil::ShellQuote(g.p.Out(name, "c_cortex_m3")) +
                                " >/dev/null 2>&1"),
                  0)
            << name;
    std::string utf8;
    testutil::Run("iconv -f CP936 -t UTF-8 " + testutil::ShellQuote(g.p.Out("plccore.c", "c_cortex_m3")), &utf8);
    EXPECT_TRUE(Has(utf8, "* 张三\r\n* Kavel"));
}

TEST_F(CFamilyGen, UnreadableNames)
{
    CGen g("c_cortex_m3", false);
    // Use rather than Ref, so that the flags are raised and the optional helpers are written.
    // Without them names such as ScanSub_c would be missing anyway and the search below would show
    // nothing.
    g.Use("LD", 1);
    g.Use("TON", 4); // no routine in our templates: its stub
    g.Use("FOR", 8);
    g.Use("CMP_I16_LD", 12);
    g.Use("CALL", 16);
    g.Ref("END", 20);
    ASSERT_TRUE(g.Run()) << g.Messages();
    const std::string c = g.C();
    // Some entries are prefixes: "PLC_" covers the routines, and "RamRd_" or "ParamRd_" a group of
    // helpers.
    for (const char* name : {"RHApiTable", "plc_rom", "PLC_", "HpcRd_", "RamRd_", "RamWr_", "get_cy", "ParamGetAddress",
                             "ParamRd_", "cy_push", "SM0_1S_1M_nms", "timer_fresh_nms", "ScanMian_c", "Scan_c",
                             "ScanSub_c"})
        EXPECT_FALSE(Has(c, name)) << name;
    const std::vector<std::string> table = Table(c);
    ASSERT_EQ(table.size(), 6u);
    // A set drops duplicates, so six names left means that no two routines were given the same
    // fresh name.
    std::set<std::string> distinct(table.begin(), table.end());
    EXPECT_EQ(distinct.size(), 6u);
    for (const std::string& name : table) {
        // A fresh name is "__x" and four more characters. The prototype and the body must carry
        // the same one as the table row, and both are static here.
        EXPECT_EQ(name.size(), 7u);
        EXPECT_EQ(name.substr(0, 3), "__x") << name;
        EXPECT_TRUE(Has(c, "static void " + name + "(void);\r\n")) << name;
        EXPECT_TRUE(Has(c, "static void " + name + "(void)\r\n{")) << name;
    }
    // TON (opcode 47) is the fifth entry: END, LD, CMP_I16_LD, CALL, TON, FOR.
    EXPECT_TRUE(Has(c, "static void " + table[4] + "(void)\r\n{\r\n\tERR_EXIT()\r\n}\r\n"));
    EXPECT_EQ(g.Compile(), "");
}

TEST_F(CFamilyGen, EveryInstructionCompilesInEveryFamily)
{
    // All 190 instructions with the flags their handlers set: the routines
    // of our templates and the stubs of the others compile together.
    for (const char* family : kCFamilies)
        for (bool readable : {true, false}) {
            SCOPED_TRACE(std::string(family) + (readable ? " readable" : " renamed"));
            CGen g(family, readable);
            // The opcode number doubles as the offset, so each instruction has an image byte of
            // its own.
            for (int op = 0; op < IlOp_Count; ++op)
                g.Use(g_IlOpTable[op], static_cast<size_t>(op));
            // These flags, both ends of the range included, are raised by hand on top of those
            // that Use sets.
            for (int f = ApiFlag::g_api_f_dmPt; f <= ApiFlag::g_api_f_dmADR; ++f)
                g.Flag(f);
            ASSERT_TRUE(g.Run()) << g.Messages();
            // As many rows as instructions: no two of them share a routine, and one without a
            // template still gets its entry.
            EXPECT_EQ(Table(g.C()).size(), 190u);
            EXPECT_EQ(g.Compile(), "");
        }
}

TEST_F(CFamilyGen, FilesThatCannotBeWrittenFailTheRun)
{
    for (const char* blocked : {"plccore.h", "plccore.c"}) {
        SCOPED_TRACE(blocked);
        CGen g("c_stm8s");
        g.Ref("END", 0);
        // A folder with something in it stands at the file's own path, so no file can be created
        // there or moved over it.
        fs::create_directories(g.Folder() + "/" + blocked + "/x");
        EXPECT_FALSE(g.Run());
        EXPECT_FALSE(g.p.cfg.ok);
        // Run also returns false when linking fails; the message shows that it was the write that
        // failed, and on which file.
        EXPECT_TRUE(Has(g.Messages(), "cannot write " + g.Folder() + "/" + blocked)) << g.Messages();
    }
}

TEST_F(CFamilyGen, PackageWithoutAFileFailsTheRun)
{
    // Our own package with one of the five files left out each time.
    const char* const files[] = {"plcCore_template.c", "plcCore.c", "plcCore_template.h", "PlcOp.h",
                                 "PlcEnvironment.h"};
    const std::string shipped = ShippedTemplates() + "c_cortex_m3.datz";
    std::string container;
    ASSERT_TRUE(testutil::ReadFile(shipped, container));
    // The loaded package must last through the loop, since every round copies its files from it.
    std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(wxString::FromUTF8(shipped));
    ASSERT_TRUE(pack);
    for (const char* missing : files) {
        SCOPED_TRACE(missing);
        testutil::TempDir templates;
        Files kept;
        // Keeps the other four files with their real contents, so the missing one is the only
        // thing that can stop the run.
        for (const char* f : files)
            if (std::string(f) != missing)
                kept.emplace_back(f, c_plc_PackFindFile(pack.get(), f));
        ASSERT_TRUE(WritePack(templates.file("c_cortex_m3.datz"), kept));
        // The package lies in a folder used for this round alone, so the shipped package of the
        // same name cannot stand in for it.
        CGen g("c_cortex_m3", true, templates.path() + "/");
        g.Ref("END", 0);
        EXPECT_FALSE(g.Run());
        EXPECT_TRUE(Has(g.Messages(), std::string("c_cortex_m3.datz: no template file ") + missing)) << g.Messages();
    }
    c_plc_PackFree(pack);
}
