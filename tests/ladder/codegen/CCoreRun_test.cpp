// Whole-project compiles for the C-based core in the developer mode: the
// generated core of each C family, built with gcc around a harness written
// here, runs the program it carries. Random series-parallel rungs against
// their truth tables; a program with calls, jumps, a loop, a step, an MCS
// section, moves, compares, ADD_I and an edge against what its rungs mean;
// the compile's lines and files, and its failure outside the developer mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/CCoreTarget.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/RamResText.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/project/ProjectClock.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/codegen/RungRows.h"
#include "tests/ladder/codegen/plccore/CCoreHarness.h"
#include "tests/ladder/codegen/SessionLines.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/compiler/LadderOracle.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/TestModels.h"

namespace fs = std::filesystem;

using codegentest::SessionLines;

using testutil::kM20Model;

namespace {

constexpr int kCModel = 240;   // KV-C, mcu_c

using Rows = std::vector<std::string>;

// Gives the compiler its document and settings from plain fields, so a test can change them
// between compiles without installing another host.
class CoreHost : public ICompileHost
{
public:
    // Not owned. It has to point at a living document when a compile starts; NewProject sets it
    // again each time it replaces the document.
    CLadderDoc* doc = nullptr;
    bool developer = true;
    int debugLevel = 0;
    CLadderDoc* OpenDocument() override { return doc; }
    bool DeveloperMode() const override { return developer; }
    int DebugLevel() const override { return debugLevel; }
};

// The RAM-resource block of a project: the default sizes with a bigger V
// area, the chip family and the link flags.
wxString RamResTextFor(const std::string& family, const std::string& link = "00101000")
{
    // Each replacement matches a whole line of the default text, newline included.
    // wxString::Replace changes nothing when it finds no match, so these strings must stay in step
    // with RamRes_DefaultText.
    wxString block = RamRes_DefaultText();
    block.Replace("vb,256\n", "vb,1024\n");
    block.Replace("mcu,c_stm8s\n", wxString::FromUTF8("mcu," + family + "\n"));
    block.Replace("link,001000\n", wxString::FromUTF8("link," + link + "\n"));
    return block;
}

// Fixture for whole compiles. The order is NewProject, then Fill, then Compile or CompileAndBuild,
// then RunHarness on OutFolder. The address helpers and the output folder follow the model and
// family of the latest NewProject.
class CCoreRun : public ::testing::Test
{
public:
    void SetUp() override
    {
        device.hash = {0x48, 0x41, 0x53, 0x48, 0x01};
        device.hashResult = 0;
        InstallDevParamImage(&device);
        InstallCompileHost(&host);
    }
    // Both installed pointers refer to members of this fixture, so they are taken back before
    // those members are destroyed.
    void TearDown() override
    {
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
    }

    // A saved project "p" on `model` with its default blocks and the block
    // of `family`.
    void NewProject(int model, const std::string& family, const std::string& link = "00101000")
    {
        doc.reset();
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(static_cast<uint32_t>(model));
        ASSERT_TRUE(doc->InitNew());
        // The output folder is named after this file: "p.devx" leads to "p/c_plccore_out/" and the
        // family, which is the path OutFolder builds.
        doc->SetFileName(wxString::FromUTF8(dir.file("p.devx")));
        ASSERT_TRUE(doc->SetRamResText(RamResTextFor(family, link)));
        host.doc = doc.get();
        // Kept for OutFolder, Addr and CompileAndBuild, which take no model or family of their
        // own.
        this->family = family;
        this->model = model;
    }
    CProgramBlocks& Blocks() { return *doc->GetBlocks(); }
    void Fill(CProgramBlock& block, const std::vector<Rows>& rungs)
    {
        compilertest::FillRungs(*block.GetNetworks(), rungs);
    }
    int Compile(std::vector<std::string>& lines)
    {
        doc->SetCodeGenTarget(CompileTargetId::Default);
        // The recording host is shared by all compiles of a test, so it is emptied first and the
        // lines returned belong to this compile.
        out.lines.clear();
        // The call takes no document: it works on the host and device image that SetUp installed,
        // which is why NewProject must have set host.doc before.
        const int result = g_Copile_x_all(0);
        lines.clear();
        for (const wxString& l : out.lines)
            lines.push_back(std::string(l.utf8_str()));
        return result;
    }
    std::string OutFolder() const { return dir.file("p/c_plccore_out/" + family); }
    // Compiles the project and builds its core with the harness.
    void CompileAndBuild()
    {
        std::vector<std::string> lines;
        ASSERT_EQ(Compile(lines), 0) << testing::PrintToString(lines);
        // BuildHarness returns an error text, empty on success, so comparing with "" prints the
        // text when the build fails. The flag is true for c_stm8s, the family whose words the
        // structure test lays out high byte first.
        ASSERT_EQ(ccoretest::BuildHarness(OutFolder(), family == "c_stm8s"), "");
    }
    // The RAM byte of an operand ("I", 1) -> the address of IB1.
    int Addr(int type, uint32_t value) const { return PlcModule_OperandAddr(model, type, value); }
    // Bit operands are numbered through their area, eight to a byte, so byte 1 of the inputs is
    // asked for as bit 8, that is I1.0.
    int BitByte(int type, int byte) const { return Addr(type, static_cast<uint32_t>(byte * 8)); }

    FixedClock clock{1700000000};
    moduletest::ModuleTable models;
    laddertest::LayoutEnv layout;
    RecordingHost out;
    doctest::RecordingDocHost docHost;
    CDevParamBlocks device;
    CoreHost host;
    testutil::TempDir dir;
    // Declared after docHost, whose address it is given, so that it is destroyed before it.
    std::unique_ptr<CLadderDoc> doc;
    std::string family;
    int model = kCModel;
};

// Reads byte k of a harness dump, two hex digits per byte: k = 3 takes characters 6 and 7. A
// position past the end of the line makes substr or stoi throw, so callers compare the line's
// length first or ask for a dump long enough.
uint8_t HexByte(const std::string& line, size_t k)
{
    return static_cast<uint8_t>(std::stoi(line.substr(2 * k, 2), nullptr, 16));
}

// A family with readable names (debug level 96523) or without.
struct RandomRun {
    const char* family;
    int debugLevel;
    unsigned seed;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; without it a
// failing case would show the raw bytes of the struct.
void PrintTo(const RandomRun& r, std::ostream* os)
{
    *os << r.family << " debug level " << r.debugLevel;
}

// Adds the parameter to the fixture for TEST_P; the TEST_F cases stay on CCoreRun and run once.
class CCoreRandomRun : public CCoreRun, public ::testing::WithParamInterface<RandomRun>
{
};

} // namespace

// Each family and naming runs on its own, so that the gcc builds of the cases
// spread over the test jobs.
TEST_P(CCoreRandomRun, RandomRungsComputeTheirTruthTables)
{
    // Six inputs fit in one input byte and give 64 combinations, few enough to try all of them.
    // The 200 networks share one program, so a case needs a single gcc build.
    constexpr int kVars = 6, kNetworks = 200;
    const RandomRun& r = GetParam();
    // The seed is fixed per case, so a failing network comes back on the next run.
    std::mt19937 rng(r.seed);
    host.debugLevel = r.debugLevel;
    NewProject(kCModel, r.family);
    std::vector<oracle::Network> nets;
    std::vector<Rows> rungs;
    for (int k = 0; k < kNetworks; ++k) {
        nets.push_back(oracle::RandomNetwork(rng, kVars));
        // The index k also places the network's outputs: they are bits of byte VBk, which is where
        // the check below looks for them.
        rungs.push_back(codegentest::OracleRows(nets.back(), k));
    }
    Fill(*Blocks().MainList().front(), rungs);
    CompileAndBuild();
    const std::string c = [&] {
        std::string text;
        testutil::ReadFile(OutFolder() + "/plccore.c", text);
        return text;
    }();
    // Checks both directions: the readable macro names must be in the source at level 96523 and
    // absent at level 0, so a debug level that is ignored fails in one of the two cases.
    EXPECT_EQ(c.find("PLC_LD") != std::string::npos, r.debugLevel == 96523);

    const int in = BitByte(OperandType::I, 0), v = BitByte(OperandType::V, 0);
    std::string commands;
    // For each combination, writes the input byte, runs one scan and dumps the 200 output bytes.
    // With x = 5 the inputs I0.0 and I0.2 are on. The harness answers with one line per dump.
    for (uint32_t x = 0; x < (1u << kVars); ++x)
        commands += "w " + std::to_string(in) + " " + std::to_string(x) + "\ns 1\nr " + std::to_string(v) + " " +
                    std::to_string(kNetworks) + "\n";
    commands += "e\n";
    const std::vector<std::string> lines = ccoretest::RunHarness(OutFolder(), commands);
    // 64 dumps and the closing error line make 65. This is an ASSERT because the loops below index
    // the lines.
    ASSERT_EQ(lines.size(), (1u << kVars) + 1);
    EXPECT_EQ(lines.back(), "err 0");
    for (uint32_t x = 0; x < (1u << kVars); ++x) {
        ASSERT_EQ(lines[x].size(), 2u * kNetworks) << lines[x];
        for (int k = 0; k < kNetworks; ++k)
            for (const oracle::OutputSpec& o : nets[k].Outputs()) {
                // Output number o.out is a bit of the network's byte: with byte 05, output 2 gives
                // (5 >> 2) & 1 = 1 and output 1 gives 0.
                const bool got = (HexByte(lines[x], static_cast<size_t>(k)) >> o.out) & 1;
                ASSERT_EQ(got, o.Eval(x)) << "network " << k + 1 << ": " << oracle::Describe(nets[k]) << "\n"
                                          << oracle::Picture(nets[k].Lay()) << "inputs " << x;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CCoreRandomRun,
                         ::testing::Values(RandomRun {"c_cortex_m3", 96523, 2311}, RandomRun {"c_cortex_m3", 0, 2312},
                                           RandomRun {"c_cortex_m0", 0, 2313}, RandomRun {"c_cortex_m0", 96523, 2314},
                                           RandomRun {"c_stm8s", 0, 2315}, RandomRun {"c_stm8s", 96523, 2316}),
                         [](const ::testing::TestParamInfo<RandomRun>& info) {
                             // Test names may hold just letters, digits and underscores and must
                             // differ, so the naming is spelled out: "c_cortex_m3_named" and
                             // "c_cortex_m3_plain".
                             return std::string(info.param.family) + (info.param.debugLevel ? "_named" : "_plain");
                         });

namespace {

// Main: an output, a call, a jump over an output, a loop counting its runs
// in VW2, a step, an MCS section, a signed compare, moves, an edge and a
// compare of bytes and double words; the subroutine sets Q0.6.
void StructureProgram(CCoreRun& t)
{
    // The rung order is part of the test. JMP:1 passes over the one rung of Q0.1 and lands on
    // LBL:1. FOR takes its index in VW0, its first value from VW4 and its last from VW6. The rung
    // inside the loop adds 1 to VW2 per pass, so VW2 counts the passes until a step sets it back
    // to 0.
    t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 OUT:Q0.0"},
                                            {"||:I0.1 CALL:0"},
                                            {"||:I0.2 JMP:1"},
                                            {"||:I0.3 OUT:Q0.1"},
                                            {"- LBL:1"},
                                            {"||:I0.4 FOR:VW0,VW4,VW6"},
                                            {"||:SM0.0 ADD_I:VW2,1,VW2"},
                                            {"- NEXT"},
                                            {"- LSCR:S0.0"},
                                            {"||:I0.6 OUT:Q0.3"},
                                            {"||:I0.7 SCRT:S0.1"},
                                            {"- SCRE"},
                                            {"||:I1.0 MCS"},
                                            {"||:I1.1 OUT:Q0.4"},
                                            {"- MCR"},
                                            {"|>=W|:VW8,VW10 OUT:Q0.5"},
                                            {"||:I1.2 MOV_W:VW8,VW12"},
                                            {"|DP|:I1.3 OUT:Q0.7"},
                                            {"|=B|:VB14,VB15 |<D|:VD16,VD20 OUT:Q1.0"},
                                            {"||:I1.4 MOV_B:VB14,VB24"},
                                            {"||:I1.4 MOV_DW:VD16,VD28"}});
    // No step turns I1.6 on, so its negated contact conducts and Q0.6 follows I1.5 whenever the
    // subroutine is called.
    t.Fill(*t.Blocks().SubroutineList().front(), {{"||:I1.5 |/|:I1.6 OUT:Q0.6"}});
}

// One step of a scenario: RAM writes (type, value, size in bytes, number),
// one scan, then what must hold.
struct Write {
    int type;
    // A bit number for bit operands, counted through the area, and a byte number for the others:
    // I1.5 is 13, VW4 is 4.
    uint32_t value;
    // 0 marks a single bit; 1, 2 and 4 are the sizes of VB, VW and VD.
    int bytes;
    int64_t number;
};
// The check gets a read function instead of the RAM itself, so the same steps serve families with
// different byte orders and models with different addresses.
struct CCoreStep {
    const char* what;
    std::vector<Write> writes;
    std::function<void(const std::function<int64_t(int type, uint32_t value, int bytes)>& read)> check;
};

} // namespace

TEST_F(CCoreRun, ProgramStructuresDoWhatTheirRungsMean)
{
    using namespace OperandType;
    auto bit = [](int byte, int b) { return static_cast<uint32_t>(byte * 8 + b); };
    // All steps run in one harness process and RAM carries over from one to the next, so a step
    // relies on inputs and values left by earlier ones. Inserting or reordering steps can change
    // what later ones should see.
    const std::vector<CCoreStep> steps = {
        {"nothing on", {}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 0), 0), 0);
             EXPECT_EQ(read(Q, bit(0, 5), 0), 1) << "0 >= 0";
             // VW4 and VW6 are both 0 here, a range that would give one pass if the loop had
             // power, so a 0 in VW2 shows that the missing power stopped it.
             EXPECT_EQ(read(VW, 2, 2), 0) << "no loop without power";
         }},
        {"an output and the output the jump skips", {{I, bit(0, 0), 0, 1}, {I, bit(0, 3), 0, 1}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 0), 0), 1);
             EXPECT_EQ(read(Q, bit(0, 1), 0), 1);
         }},
        {"the jump skips Q0.1", {{I, bit(0, 2), 0, 1}, {I, bit(0, 3), 0, 0}}, [&](auto read) {
             // I0.3 went off in this step, so the rung of Q0.1 would have cleared it. The 1 left
             // from the step before proves that the rung was not scanned.
             EXPECT_EQ(read(Q, bit(0, 1), 0), 1);
         }},
        {"no jump", {{I, bit(0, 2), 0, 0}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 1), 0), 0); }},
        {"a loop of 1..10", {{VW, 4, 2, 1}, {VW, 6, 2, 10}, {I, bit(0, 4), 0, 1}}, [&](auto read) {
             EXPECT_EQ(read(VW, 2, 2), 10);
             EXPECT_EQ(read(VW, 0, 2), 10) << "the index ends at FINAL";
         }},
        {"a loop of -3..2", {{VW, 2, 2, 0}, {VW, 4, 2, -3}, {VW, 6, 2, 2}}, [&](auto read) {
             // The passes are -3, -2, -1, 0, 1 and 2, six in all. Bounds read as unsigned would
             // put 65533 above 2 and give none.
             EXPECT_EQ(read(VW, 2, 2), 6);
         }},
        {"INIT > FINAL runs no loop", {{VW, 2, 2, 0}, {VW, 4, 2, 5}, {VW, 6, 2, 4}}, [&](auto read) {
             // I0.4 is still on, so the order of the bounds alone stops the loop. The 0 left in
             // VW2 is also what the next step counts from.
             EXPECT_EQ(read(VW, 2, 2), 0);
         }},
        {"INIT = FINAL runs once", {{VW, 4, 2, 7}, {VW, 6, 2, 7}}, [&](auto read) { EXPECT_EQ(read(VW, 2, 2), 1); }},
        {"without power the loop does not run", {{VW, 2, 2, 0}, {I, bit(0, 4), 0, 0}}, [&](auto read) {
             // The bounds are still 7 and 7, which gave one pass with power in the step before.
             EXPECT_EQ(read(VW, 2, 2), 0);
         }},
        {"the subroutine runs", {{I, bit(0, 1), 0, 1}, {I, bit(1, 5), 0, 1}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 6), 0), 1);
         }},
        {"not called, Q0.6 keeps", {{I, bit(0, 1), 0, 0}, {I, bit(1, 5), 0, 0}}, [&](auto read) {
             // I1.5 is off, so a call would clear Q0.6; it stays on because its rung is in a
             // subroutine that no longer runs.
             EXPECT_EQ(read(Q, bit(0, 6), 0), 1);
         }},
        {"called again", {{I, bit(0, 1), 0, 1}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 6), 0), 0); }},
        {"an inactive step", {{I, bit(0, 6), 0, 1}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 3), 0), 0); }},
        {"the active step", {{S, bit(0, 0), 0, 1}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 3), 0), 1);
             EXPECT_EQ(read(S, bit(0, 0), 0), 1);
         }},
        {"the step hands over", {{I, bit(0, 7), 0, 1}}, [&](auto read) {
             // SCRT clears the running step and sets the next one in RAM. The test's own copy of
             // the S byte still has S0.0 on, so a later write to an S bit would switch the old
             // step on again; no later step has one.
             EXPECT_EQ(read(S, bit(0, 0), 0), 0);
             EXPECT_EQ(read(S, bit(0, 1), 0), 1);
         }},
        {"the step no longer runs", {{I, bit(0, 6), 0, 0}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 3), 0), 1) << "its output keeps";
         }},
        {"an MCS section without power", {{I, bit(1, 1), 0, 1}}, [&](auto read) {
             // I1.1 is on, yet the output is off. Unlike a jump or an inactive step, which leave
             // their outputs as they were, a section without power turns its output off, as the
             // step "the section loses power" shows again.
             EXPECT_EQ(read(Q, bit(0, 4), 0), 0);
         }},
        {"an MCS section with power", {{I, bit(1, 0), 0, 1}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 4), 0), 1);
         }},
        {"the section loses power", {{I, bit(1, 0), 0, 0}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 4), 0), 0); }},
        {"5 >= 7", {{VW, 8, 2, 5}, {VW, 10, 2, 7}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 5), 0), 0); }},
        {"-1 >= -2 (signed)", {{VW, 8, 2, -1}, {VW, 10, 2, -2}}, [&](auto read) {
             EXPECT_EQ(read(Q, bit(0, 5), 0), 1);
         }},
        {"a word move", {{I, bit(1, 2), 0, 1}}, [&](auto read) { EXPECT_EQ(read(VW, 12, 2), -1); }},
        {"a rising edge", {{I, bit(1, 3), 0, 1}}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 7), 0), 1); }},
        {"no edge while on", {}, [&](auto read) { EXPECT_EQ(read(Q, bit(0, 7), 0), 0); }},
        {"200 = 200 and -5 < 3", {{VB, 14, 1, 200}, {VB, 15, 1, 200}, {VD, 16, 4, -5}, {VD, 20, 4, 3}},
         [&](auto read) { EXPECT_EQ(read(Q, bit(1, 0), 0), 1); }},
        {"200 = 201", {{VB, 15, 1, 201}}, [&](auto read) { EXPECT_EQ(read(Q, bit(1, 0), 0), 0); }},
        {"byte and double-word moves", {{I, bit(1, 4), 0, 1}}, [&](auto read) {
             // Single bytes are read back unsigned, so this is 200 and not -56; words and double
             // words come back signed.
             EXPECT_EQ(read(VB, 24, 1), 200);
             EXPECT_EQ(read(VD, 28, 4), -5);
         }},
    };

    // The runs vary model, family and naming together, and c_stm8s brings in the other byte order.
    // The scenario itself stays the same.
    struct Run {
        int model;
        const char* family;
        int debugLevel;
    } runs[] = {{kCModel, "c_cortex_m3", 96523}, {kCModel, "c_stm8s", 0}, {kM20Model, "c_cortex_m0", 0}};
    for (const Run& r : runs) {
        SCOPED_TRACE(std::string(r.family) + " on model " + std::to_string(r.model));
        host.debugLevel = r.debugLevel;
        // Model 8 asks for C output through its block (_c_out and prghead).
        NewProject(r.model, r.family, r.model == kCModel ? "00101000" : "01001000");
        StructureProgram(*this);
        CompileAndBuild();
        // Byte order of words and double words in the core's RAM. It is used for the writes and
        // for the reads, and single bytes and bits do not depend on it.
        const bool big = std::string(r.family) == "c_stm8s";
        auto addr = [&](int type, uint32_t value) { return Addr(type, value); };

        // Bits are written as their whole bytes: the test keeps the bytes of
        // the inputs and step bits it sets (only the program changes the
        // others), and writes a byte when a step changes one of its bits.
        std::map<int, uint8_t> bitBytes;
        std::string commands;
        for (const CCoreStep& s : steps) {
            // Collects the bytes whose bits a step changes, so several bits of one byte go out as
            // one write with their final value.
            std::set<int> touched;
            for (const Write& w : s.writes) {
                const int at = addr(w.type, w.value);
                if (w.bytes == 0) {
                    const uint8_t mask = static_cast<uint8_t>(1u << (w.value % 8));
                    // Example on the input byte: after I0.0 and I0.3 it is 0x09. The next step
                    // turns I0.2 on, giving 0x0D, and I0.3 off, giving 0x05, and I0.0 is kept.
                    bitBytes[at] = static_cast<uint8_t>(w.number ? bitBytes[at] | mask : bitBytes[at] & ~mask);
                    touched.insert(at);
                    continue;
                }
                for (int k = 0; k < w.bytes; ++k) {
                    // Picks which byte of the number goes to address at + k. For -3 in a word,
                    // 0xFFFD, the big-endian core gets FF then FD and the little-endian one FD
                    // then FF.
                    const int shift = 8 * (big ? w.bytes - 1 - k : k);
                    commands += "w " + std::to_string(at + k) + " " +
                                std::to_string((static_cast<uint64_t>(w.number) >> shift) & 0xFF) + "\n";
                }
            }
            for (int at : touched)
                commands += "w " + std::to_string(at) + " " + std::to_string(bitBytes[at]) + "\n";
            // A step gets exactly one scan even when it writes nothing, which "no edge while on"
            // depends on. The dump runs from address 0 to VB63, so operands used in a check must
            // lie below that end.
            commands += "s 1\nr 0 " + std::to_string(addr(VB, 0) + 64) + "\n";
        }
        commands += "e\n";
        const std::vector<std::string> lines = ccoretest::RunHarness(OutFolder(), commands);
        ASSERT_EQ(lines.size(), steps.size() + 1) << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "err 0");
        // The program has already run to its end here; each check looks at the RAM as it was
        // dumped after its own scan.
        for (size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE(steps[k].what);
            const std::string& ram = lines[k];
            steps[k].check([&](int type, uint32_t value, int bytes) -> int64_t {
                const int at = addr(type, value);
                if (bytes == 0)
                    return (HexByte(ram, static_cast<size_t>(at)) >> (value % 8)) & 1;
                // Puts the value together in the same byte order as it was written.
                uint64_t v = 0;
                for (int i = 0; i < bytes; ++i)
                    v |= static_cast<uint64_t>(HexByte(ram, static_cast<size_t>(at + i))) << (8 * (big ? bytes - 1 - i : i));
                const int bitsOf = 8 * bytes;
                // Shifting the value to the top of 64 bits and back spreads its sign: 0xFFFF of a
                // word is moved 48 bits left and right and becomes -1. A byte skips this and stays
                // unsigned.
                return bytes == 1 ? static_cast<int64_t>(v)
                                  : static_cast<int64_t>(v << (64 - bitsOf)) >> (64 - bitsOf); // signed words
            });
        }
    }
}

TEST_F(CCoreRun, WholeCompileLinesAndFiles)
{
    // Target 0 of a model of MCU kind 4 is this target.
    const CompileTargetFns* chosen = CompileTarget_Select(CompileTargetId::Default, kCModel);
    // The two tables are compared by their entries, so the test does not depend on both calls
    // returning the same object.
    EXPECT_EQ(chosen->romLink, CodeGen_CCoreTarget().romLink);
    EXPECT_EQ(chosen->record, CodeGen_CCoreTarget().record);

    struct Case {
        const char* what;
        int model;
        std::string family, link;
        bool developer;
        int result;
        std::string reason; // the line before the RomLink line; "" on success
    } cases[] = {
        {"our C-core model", kCModel, "c_cortex_m3", "00101000", true, 0, ""},
        {"another model asking for C output", kM20Model, "c_stm8s", "01001000", true, 0, ""},
        {"outside the developer mode", kCModel, "c_cortex_m0", "00101000", false, Compile_Failed,
         "c_plc_Gen: the controller core is generated in the developer mode only"},
        {"a family without a package", kCModel, "c_cortex_m9", "00101000", true, Compile_Failed,
         "c_cortex_m9.datz not Exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the output of the case before, so the file checks below speak for this compile
        // alone.
        fs::remove_all(dir.file("p"));
        host.developer = c.developer;
        NewProject(c.model, c.family, c.link);
        Fill(*Blocks().MainList().front(), {{"||:I0.0 OUT:Q0.0"}});
        std::vector<std::string> lines;
        EXPECT_EQ(Compile(lines), c.result);
        // The lines are read from the end, up to the third last, because the start of the log is
        // not part of this test.
        ASSERT_GE(lines.size(), 3u);
        const size_t n = lines.size();
        const bool files = fs::exists(OutFolder() + "/plccore.c") && fs::exists(OutFolder() + "/plccore.h");
        if (c.result == 0) {
            EXPECT_EQ(lines[n - 3], " RomLink ......... 成功");
            EXPECT_EQ(lines[n - 2], "compile_default");
            // The sizes are taken from the process-wide buffers, so the line must agree with what
            // the compile published. DevPm:5 matches the five hash bytes given in SetUp.
            EXPECT_EQ(lines[n - 1], "code:" + std::to_string(GetPrgBuf().size()) + "; param:" +
                                        std::to_string(GetParam1Buf().size()) + "; DevPm:5; src:" +
                                        std::to_string(GetSrcBuf().size()));
            EXPECT_EQ(GetPrgBuf().size(), GetCPrgBuf().size());
            EXPECT_TRUE(files);
        } else {
            // A failed link ends the log: its own line is last, the reason stands just before it,
            // and the target and size lines do not follow.
            EXPECT_EQ(lines[n - 1], " RomLink ......... 错误");
            EXPECT_EQ(lines[n - 2], c.reason);
            // A compile that fails must not leave a source or header behind that could be taken
            // for a finished core.
            EXPECT_FALSE(files);
        }
    }
}

// A missing instruction is found when the core runs, not when it is compiled: CompileAndBuild
// still has to succeed, and the scan then ends at that rung with an error.
TEST_F(CCoreRun, AnInstructionTheCoreLacksStopsIt)
{
    NewProject(kCModel, "c_cortex_m3");
    Fill(*Blocks().MainList().front(), {{"||:I0.0 OUT:Q0.0"}, {"||:I0.1 TON:T1,100"}, {"||:I0.2 OUT:Q0.1"}});
    CompileAndBuild();
    const int in = BitByte(OperandType::I, 0), q = BitByte(OperandType::Q, 0);
    // 5 turns on I0.0 and I0.2 and leaves I0.1 off. A full scan would set both outputs and show
    // 03, so the expected 01 proves the stop, and that TON stops the scan even without power.
    const std::string run = "w " + std::to_string(in) + " 5\ns 1\nr " + std::to_string(q) + " 1\ne\n";
    EXPECT_EQ(ccoretest::RunHarness(OutFolder(), run), (std::vector<std::string>{"01", "err 1"}))
        << "Q0.0 written, the scan stopped at TON before Q0.1";
}

namespace {

// Copies of all that a compile produces, so two compiles can be compared after their sessions are
// gone. The result starts at -1, which the test does not accept as success.
struct CCoreOutcome {
    int result = -1;
    std::vector<std::string> lines;
    CompileImages images;
    std::string c, h;
};

} // namespace

// Runs the compiles through sessions instead of the installed host, each with its own document,
// host, device image, log and folder. Any state they still shared would make a parallel result
// differ from the one made alone.
TEST_F(CCoreRun, TwoCoreCompilesAtOnceGiveWhatEachGivesAlone)
{
    struct Project {
        doctest::RecordingDocHost docHost;
        std::unique_ptr<CLadderDoc> doc;
        CDevParamBlocks device;
        CoreHost host;
        std::string folder;
    } projects[2];
    const int modelOf[2] = {kCModel, kM20Model};
    const char* familyOf[2] = {"c_cortex_m3", "c_stm8s"};
    testutil::TempDir folders[2];
    for (int i = 0; i < 2; ++i) {
        Project& p = projects[i];
        p.doc = std::make_unique<CLadderDoc>(&p.docHost);
        p.doc->SetPlcType(static_cast<uint32_t>(modelOf[i]));
        ASSERT_TRUE(p.doc->InitNew());
        p.doc->SetFileName(wxString::FromUTF8(folders[i].file("p.devx")));
        ASSERT_TRUE(p.doc->SetRamResText(RamResTextFor(familyOf[i], i == 0 ? "00101000" : "01001000")));
        doc.reset();
        host.doc = p.doc.get();
        // StructureProgram fills the fixture's document, so the project's one is lent to the
        // fixture and swapped back afterwards. The swap moves ownership and leaves the document at
        // its address.
        std::swap(doc, p.doc);
        StructureProgram(*this);
        std::swap(doc, p.doc);
        // Has to follow the second swap: between the two, p.doc is null.
        p.host.doc = p.doc.get();
        // The projects differ in model, family, debug level and hash, so a setting that leaks from
        // one compile into the other changes its output.
        p.host.debugLevel = i == 0 ? 0 : 96523;
        p.device.hash = {static_cast<unsigned char>(i), 0x42};
        p.device.hashResult = 0;
        p.folder = folders[i].file("p/c_plccore_out/") + familyOf[i];
    }
    // Touches project i and its own locals and nothing else of the test, which is what lets two
    // threads call it with different indices.
    auto compile = [&](int i) {
        // Declared before the session that writes to it, so it outlives the session.
        SessionLines lines;
        CompileSessionSetup setup;
        setup.host = &projects[i].host;
        setup.out = &lines;
        setup.device = &projects[i].device;
        setup.target = CompileTargetId::Default;
        CCompileSession session(setup);
        CCoreOutcome o;
        o.result = Compile_RunAll(session);
        o.lines = lines.lines;
        // The images belong to the session and go with it when the lambda returns, so they are
        // copied out.
        o.images = session.images;
        // Read at once, because the next compile of the same project writes the same two files
        // again.
        testutil::ReadFile(projects[i].folder + "/plccore.c", o.c);
        testutil::ReadFile(projects[i].folder + "/plccore.h", o.h);
        return o;
    };
    // The elements of a braced list are evaluated from left to right, so these reference compiles
    // run one after the other and before any thread starts.
    const CCoreOutcome alone[2] = {compile(0), compile(1)};
    for (const CCoreOutcome& o : alone) {
        ASSERT_EQ(o.result, 0) << o.lines.back();
        // Two empty sources would compare equal below and prove nothing.
        ASSERT_FALSE(o.c.empty());
    }
    // Several rounds give the threads a chance to overlap in different ways; a single one could
    // pass by luck.
    for (int round = 0; round < 5; ++round) {
        // Each thread writes its own element and the test reads them after both joins, so no lock
        // is needed.
        CCoreOutcome both[2];
        std::thread a([&] { both[0] = compile(0); });
        std::thread b([&] { both[1] = compile(1); });
        a.join();
        b.join();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(both[i].lines, alone[i].lines) << round;
            EXPECT_EQ(both[i].images.prgImage, alone[i].images.prgImage) << round;
            EXPECT_EQ(both[i].images.cPrgImage, alone[i].images.cPrgImage) << round;
            EXPECT_EQ(both[i].c, alone[i].c) << round;
            EXPECT_EQ(both[i].h, alone[i].h) << round;
        }
    }
    // The compiles' log lines of the worker threads wait for the main
    // thread; they belong to this test.
    wxLog::FlushActive();
}
