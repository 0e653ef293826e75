// Whole-project compiles through the driver for our byte-code model (KV-M20)
// and our word-code model (KV-M30): a sample project with every kind of block
// and forward reference, read back by the independent image reader; random
// series-parallel rungs run by the reader against their truth tables; target
// 0 choosing by MCU kind; bad input refused with its message.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/ByteCodeTarget.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/codegen/WordCodeTarget.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/project/ProjectClock.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/codegen/CodeGenTestUtil.h"
#include "tests/ladder/codegen/ImageReader.h"
#include "tests/ladder/codegen/RungRows.h"
#include "tests/ladder/codegen/SessionLines.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/compiler/LadderOracle.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using codegentest::SessionLines;

namespace {

// Builds ladder projects from text rungs, compiles them and decodes the emitted image again to
// check it. In the fixture's tests NewProject makes the document and publishes it through `host`,
// Fill writes rungs into its blocks, and Compile runs the driver, which finds the document, the
// device parameters and the host through installed globals. Results are then fetched from global
// buffers such as GetPrgBuf(), so an image that must outlive the next Compile has to be copied
// first. The two-thread test goes round those globals and gives each compile a session with its
// own host, line sink and device.
constexpr int kByteCodeModel = 8; // KV-M20, mcu_Normal
constexpr int kWordCodeModel = 7; // KV-M30, mcu_stm32

using Rows = std::vector<std::string>;

// Hands the driver whatever document `doc` points to, without owning it. It is null until
// NewProject, or the two-project test, sets it.
class ProjectHost : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    CLadderDoc* OpenDocument() override { return doc; }
};

// The members are public because free helpers such as SampleProject and RandomRungs, and the
// arrange lambdas of the refusal cases, work on the fixture through a reference.
class WholeCompile : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The configuration's hash is not built yet: a stand-in supplies one.
        device.hash = {0x48, 0x41, 0x53, 0x48, 0x01};
        device.hashResult = 0;
        // The globals take the addresses of fixture members, so both must be installed before the
        // first Compile and withdrawn in TearDown.
        InstallDevParamImage(&device);
        InstallCompileHost(&host);
    }
    void TearDown() override
    {
        // Both pointers are cleared while the members still exist; left installed, they would
        // dangle once the fixture is destroyed and reach into the next test.
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
    }

    // A new project on `model` with its default blocks (Main, INT0, SBR0),
    // on the fixture's document host or on `own`.
    void NewProject(int model, doctest::RecordingDocHost* own = nullptr)
    {
        // The old document is destroyed before the new one is constructed. Plain assignment alone
        // would construct first, and for a moment two documents would share one document host.
        doc.reset();
        doc = std::make_unique<CLadderDoc>(own ? own : &docHost);
        doc->SetPlcType(static_cast<uint32_t>(model));
        ASSERT_TRUE(doc->InitNew());
        host.doc = doc.get();
    }
    // The reference belongs to the current document, so it must not be kept across a NewProject
    // call.
    CProgramBlocks& Blocks() { return *doc->GetBlocks(); }
    // One entry of `rungs` is one rung, and each string in it is one text row of that rung. The
    // block's networks are filled in place.
    void Fill(CProgramBlock& block, const std::vector<Rows>& rungs)
    {
        compilertest::FillRungs(*block.GetNetworks(), rungs);
    }

    // A whole compile of the open project with target `target`; the lines it printed.
    int Compile(int target, std::vector<std::string>& lines)
    {
        doc->SetCodeGenTarget(target);
        // The recording host keeps adding lines from run to run, so it is emptied first; otherwise
        // checks that count from the end or search for a message could meet lines of an earlier
        // compile.
        out.lines.clear();
        // The document is not passed here: the driver gets it from the installed ProjectHost. The
        // tests take a result of 0 as success.
        const int result = g_Copile_x_all(0);
        lines.clear();
        // The lines are turned into UTF-8 bytes so that those with Chinese text compare directly
        // with the string literals of the tests.
        for (const wxString& l : out.lines)
            lines.push_back(std::string(l.utf8_str()));
        return result;
    }

    moduletest::ModuleTable models; // the shipped models
    FixedClock clock{1700000000};
    laddertest::LayoutEnv layout;
    RecordingHost out;
    doctest::RecordingDocHost docHost;
    CDevParamBlocks device;
    ProjectHost host;
    // Declared last and therefore destroyed first, while the document host it was constructed on
    // is still alive.
    std::unique_ptr<CLadderDoc> doc;
};

// Main with an output, a call, a label jump, FOR/NEXT, an SCR step and an MCS
// section; an interrupt and the called subroutine.
void SampleProject(WholeCompile& t)
{
    // The third rung jumps over the fourth to LBL:1 in the fifth, so the jump's target is not yet
    // known when JMP is met; CALL:0 likewise names a block outside Main. A row starting with "-"
    // runs a plain wire from the left rail, for instructions that take no condition here.
    t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 OUT:Q0.0"},
                                            {"||:I0.1 CALL:0"},
                                            {"||:I0.2 JMP:1"},
                                            {"||:I0.3 OUT:Q0.1"},
                                            {"- LBL:1"},
                                            {"||:I0.4 FOR:VW0,1,10"},
                                            {"||:I0.5 OUT:Q0.2"},
                                            {"- NEXT"},
                                            {"- LSCR:S0.0"},
                                            {"||:I0.6 OUT:Q0.3"},
                                            {"||:I0.7 SCRT:S0.1"},
                                            {"- SCRE"},
                                            {"||:I1.0 MCS"},
                                            {"||:I1.1 OUT:Q0.4"},
                                            {"- MCR"}});
    t.Fill(*t.Blocks().InterruptList().front(), {{"||:I1.2 OUT:Q0.5"}});
    // The negated contact in series is what yields the ANDN that the sample test looks for among
    // the decoded names.
    t.Fill(*t.Blocks().SubroutineList().front(), {{"||:I1.3 |/|:I1.4 OUT:Q0.6"}});
}

// Two tables count as the same target when these six entries hold the same functions; the tables
// themselves may be separate objects.
bool SameCompileFns(const CompileTargetFns& a, const CompileTargetFns& b)
{
    return a.blockBegin == b.blockBegin && a.romLink == b.romLink && a.blockCheck == b.blockCheck &&
           a.record == b.record && a.imageFinish == b.imageFinish && a.patch16 == b.patch16;
}

} // namespace

TEST_F(WholeCompile, SampleProjectOnBothModels)
{
    for (const auto& [model, target] : std::vector<std::pair<int, int>>{{kByteCodeModel, CompileTargetId::Normal},
                                                                        {kWordCodeModel, CompileTargetId::Stm32}}) {
        SCOPED_TRACE(model);
        NewProject(model);
        SampleProject(*this);
        std::vector<std::string> lines;
        ASSERT_EQ(Compile(target, lines), 0) << lines.back();
        ASSERT_GE(lines.size(), 3u);
        const size_t n = lines.size();
        // The last three lines are fixed in order: the link result, the target's name, then the
        // sizes. They are indexed from the end because the number of lines before them is left
        // open.
        EXPECT_EQ(lines[n - 3], " RomLink ......... 成功");
        EXPECT_EQ(lines[n - 2], Copile_TargetName(target));
        EXPECT_EQ(lines[n - 1], "code:" + std::to_string(GetPrgBuf().size()) + "; param:" +
                                    std::to_string(GetParam1Buf().size()) + "; DevPm:5; src:" +
                                    std::to_string(GetSrcBuf().size()));
        EXPECT_EQ(GetParam1Buf().size(), model == kByteCodeModel ? 174u : 1024u);

        // This must be a copy: the second Compile below replaces the program buffer, and the two
        // results are compared afterwards.
        const ByteBuf image = GetPrgBuf();
        imagereader::Image read;
        if (model == kByteCodeModel) {
            read = imagereader::ReadByteCode(image, GetSrcBuf());
            EXPECT_EQ(read.sbrEntries.size(), 1u);
            EXPECT_EQ(read.intEntries.size(), 1u);
        } else {
            const ByteBuf head(GetParam1Buf().begin(), GetParam1Buf().begin() + 174);
            read = imagereader::ReadWordCode(image, PlcModule_IntSubCount(model), PlcModule_SubCount(model), head);
            // The word-code reader is told the model's table sizes, so the test looks at slot 0
            // being filled rather than at the number of entries.
            EXPECT_NE(read.sbrEntries[0], 0);
            EXPECT_NE(read.intEntries[0], 0);
        }
        EXPECT_TRUE(read.Ok()) << read.Errors();
        // The reader notices a changed code byte (the sum) and a jump moved
        // off its instruction.
        ByteBuf damaged = image;
        damaged[read.codeStart + 1] ^= 0x40;
        const ByteBuf head(GetParam1Buf().begin(), GetParam1Buf().begin() + 174);
        // Reads the source buffer at the time of the call, so it must be used before the next
        // Compile, while that buffer still belongs to `image`.
        auto reread = [&](const ByteBuf& b) {
            return model == kByteCodeModel ? imagereader::ReadByteCode(b, GetSrcBuf())
                                           : imagereader::ReadWordCode(b, PlcModule_IntSubCount(model),
                                                                       PlcModule_SubCount(model), head);
        };
        EXPECT_FALSE(reread(damaged).Ok());
        for (const auto& [at, in] : read.instructions)
            if (in.name == "JMP") {
                // Each JMP starts again from the undamaged image, so exactly one jump is wrong at
                // a time.
                damaged = image;
                ++damaged[at + in.length - 2];
                // Ok() would prove nothing about the jump, since a changed byte already upsets the
                // sum. The text "points to" shows that the target itself was checked.
                EXPECT_NE(reread(damaged).Errors().find("points to"), std::string::npos);
            }
        std::set<std::string> names;
        for (const auto& [at, in] : read.instructions)
            names.insert(in.name);
        // An instruction may be decoded under its plain name or with the suffix _MCS, and either
        // one counts as present.
        for (const char* name : {"CALL", "JMP", "FOR", "NEX", "LSCR", "SCRT", "SCRE", "MCS", "MCR", "ANDN"})
            EXPECT_TRUE(names.count(name) || names.count(std::string(name) + "_MCS")) << name;
        // OUT also occurs outside the MCS section, so in word code only the suffixed name shows
        // that the output inside it was given its own variant.
        EXPECT_TRUE(names.count(model == kByteCodeModel ? "OUT" : "OUT_MCS")) << "the output inside the MCS section";

        // Target 0 chooses the same target by the model's MCU kind: the same
        // code (the source image, which carries the target number, aside).
        ASSERT_EQ(Compile(CompileTargetId::Default, lines), 0);
        // The printed name tells that target 0 was asked for, even though the functions chosen are
        // those of the explicit target.
        EXPECT_EQ(lines[lines.size() - 2], "compile_default");
        // For byte code the comparison covers offset 32 up to the end offset held low byte first
        // at 16 and 17: bytes 0x34, 0x12 there would end it at 0x1234. This leaves out the header
        // and what follows the code. Word-code images are compared whole.
        auto code = [model = model](const ByteBuf& b) {
            if (model != kByteCodeModel)
                return b;
            return ByteBuf(b.begin() + 32, b.begin() + (b[16] | (b[17] << 8)));
        };
        EXPECT_EQ(code(GetPrgBuf()), code(image));
        // With Default the model decides; with an explicit target the model argument can be 0.
        EXPECT_TRUE(SameCompileFns(*CompileTarget_Select(CompileTargetId::Default, model), *CompileTarget_Select(target, 0)));
    }
    EXPECT_TRUE(SameCompileFns(*CompileTarget_Select(3, 0), CodeGen_ByteCodeTarget()));
    EXPECT_TRUE(SameCompileFns(*CompileTarget_Select(2, 0), CodeGen_WordCodeTarget()));
}

namespace {

// The ASSERT macros return from this helper only, not from the calling test, so a caller should
// have nothing after the call that relies on success.
void RandomRungs(WholeCompile& t, int model, int target)
{
    // Random series-parallel networks on I0.0 .. I0.5; network k switches the
    // bits of V byte k. Every coil read by the reader after running the image
    // must equal its expression for every input combination. Projects of 400
    // networks keep image and source within their 64 KB.
    constexpr int kVars = 6, kNetworks = 400, kProjects = 5;
    // The fixed seed makes a failing network come back on the next run and gives both models the
    // same networks. The generator lives outside the project loop, so each project draws new ones.
    std::mt19937 rng(4711);
    for (int project = 0; project < kProjects; ++project) {
        SCOPED_TRACE("project " + std::to_string(project));
        t.NewProject(model);
        std::vector<oracle::Network> nets;
        std::vector<Rows> rungs;
        for (int k = 0; k < kNetworks; ++k) {
            nets.push_back(oracle::RandomNetwork(rng, kVars));
            // The index k ties three things together: the rung, the V byte its coils write and the
            // entry in `nets` used for the check. OracleRows expects coil numbers below 8, so that
            // the outputs of one network stay within its byte.
            const Rows rows = codegentest::OracleRows(nets.back(), k);
            rungs.push_back(rows);
        }
        t.Fill(*t.Blocks().MainList().front(), rungs);
        std::vector<std::string> lines;
        ASSERT_EQ(t.Compile(target, lines), 0) << lines.back();
        const imagereader::Image read =
            model == kByteCodeModel
                ? imagereader::ReadByteCode(GetPrgBuf(), GetSrcBuf())
                : imagereader::ReadWordCode(GetPrgBuf(), PlcModule_IntSubCount(model), PlcModule_SubCount(model),
                                            ByteBuf(GetParam1Buf().begin(), GetParam1Buf().begin() + 174));
        ASSERT_TRUE(read.Ok()) << read.Errors();

        // Turns an operand into an absolute bit number in the reader's memory. For V3.2 the
        // operand number is 3 * 8 + 2 = 26; if the model places it at byte address 1000, the
        // result is 1000 * 8 + 2 = 8002, which splits again into byte 1000 and bit 2.
        auto bitOf = [&](int type, int byte, int bit) {
            return PlcModule_OperandAddr(model, type, static_cast<uint32_t>(byte * 8 + bit)) * 8 + bit;
        };
        const imagereader::Runner runner(read);
        for (uint32_t in = 0; in < (1u << kVars); ++in) {
            // Memory starts from zero for each combination, so a coil cannot pass by keeping its
            // value from the one before.
            imagereader::Bytes memory(65536, 0);
            // Bit v of `in` is input I0.v: with in = 5 the contacts I0.0 and I0.2 are on and the
            // other four off. The same number goes to Eval below, so both sides see the same
            // inputs.
            for (int v = 0; v < kVars; ++v)
                if (in & (1u << v)) {
                    const int b = bitOf(OperandType::I, 0, v);
                    memory[b / 8] |= static_cast<uint8_t>(1 << (b % 8));
                }
            std::string why;
            // The image runs once per combination and computes all 400 networks, which are then
            // checked together.
            ASSERT_TRUE(runner.Run(memory, why)) << why;
            for (int k = 0; k < kNetworks; ++k)
                for (const oracle::OutputSpec& o : nets[k].Outputs()) {
                    const int b = bitOf(OperandType::V, k, o.out);
                    const bool got = (memory[b / 8] >> (b % 8)) & 1;
                    ASSERT_EQ(got, o.Eval(in)) << "network " << k + 1 << ": " << oracle::Describe(nets[k]) << "\n"
                                               << oracle::Picture(nets[k].Lay()) << "inputs " << in;
                }
        }
    }
}

} // namespace

TEST_F(WholeCompile, RandomRungsComputeTheirExpressionsInByteCode)
{
    RandomRungs(*this, kByteCodeModel, CompileTargetId::Normal);
}

TEST_F(WholeCompile, RandomRungsComputeTheirExpressionsInWordCode)
{
    RandomRungs(*this, kWordCodeModel, CompileTargetId::Stm32);
}

TEST_F(WholeCompile, BadInputIsRefusedWithItsMessage)
{
    // `line` must equal a printed line in full, not just occur in one, and `result` is the exact
    // code, since the cases do not all fail with the same one.
    struct Case {
        const char* what;
        int model;
        std::function<void(WholeCompile&)> arrange;
        std::string line; // among the printed lines
        int result;
    } cases[] = {
        {"ATCH of an interrupt the program lacks", kByteCodeModel,
         [](WholeCompile& t) { t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 ATCH:3,10"}}); },
         "e_x_DoASM_ApiNumber. ApiNumber error, ATCH", Compile_Failed},
        {"ATCH of an interrupt the program lacks", kWordCodeModel,
         [](WholeCompile& t) { t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 ATCH:3,10"}}); },
         "e_x_DoASM_ApiNumber. ApiNumber error, ATCH", Compile_Failed},
        {"STOP has no instruction", kWordCodeModel,
         [](WholeCompile& t) { t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 STOP"}}); },
         "e_x_DoASM_ApiNumber. ApiNumber error, STOP", Compile_Failed},
        {"a subroutine beyond the model's table", kWordCodeModel,
         [](WholeCompile& t) {
             // Adds subroutines until there is one more than the table holds: with a table of 64
             // the loop stops at 65. The default subroutine counts towards that number.
             while (t.Blocks().SubroutineList().size() <= static_cast<size_t>(PlcModule_SubCount(kWordCodeModel)))
                 ASSERT_TRUE(t.Blocks().CreateBlock(2)->CreateNetworks());
         },
         "compile_asm_asmAddOB() error.", CompileMsgId::Unknown},
        {"a jump to a label never defined", kByteCodeModel,
         [](WholeCompile& t) { t.Fill(*t.Blocks().MainList().front(), {{"||:I0.0 JMP:2"}}); },
         "LDCopileUtilites::compile_x(), Label检查 错误", Compile_Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on model " + std::to_string(c.model));
        NewProject(c.model);
        c.arrange(*this);
        std::vector<std::string> lines;
        // The target is left at Default, so the model of the case decides which code generator has
        // to refuse the input.
        EXPECT_EQ(Compile(CompileTargetId::Default, lines), c.result);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << testing::PrintToString(lines);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("RomLink") != std::string::npos; }),
                  0)
            << "no link after a failed block";
    }
}

namespace {

// `result` starts at -1 so that an outcome nobody filled in cannot pass for a successful compile,
// which gives 0.
struct CompileOutcome {
    int result = -1;
    std::vector<std::string> lines;
    CompileImages images;
};

} // namespace

TEST_F(WholeCompile, ByteCodeAndWordCodeCompilesAtOnce)
{
    // The targets keep their headers and image state in the session: a
    // byte-code and a word-code project compiled on two threads at once give
    // what each gives alone.
    struct Project {
        // The document host stands before the document, so the document is destroyed first, as in
        // the fixture.
        doctest::RecordingDocHost docHost;
        std::unique_ptr<CLadderDoc> doc;
        CDevParamBlocks device;
        ProjectHost host;
    } projects[2];
    const int modelOf[2] = {kByteCodeModel, kWordCodeModel};
    for (int i = 0; i < 2; ++i) {
        // The document is built in the fixture's `doc` so that SampleProject can fill it, but on
        // the project's own document host, since it will outlive this pass of the loop.
        NewProject(modelOf[i], &projects[i].docHost);
        SampleProject(*this);
        // Moving the pointer out leaves the document at its address and the fixture's `doc` empty,
        // so the next NewProject does not destroy it.
        projects[i].doc = std::move(doc);
        projects[i].host.doc = projects[i].doc.get();
        // The hashes differ in their first byte, 0 and 1, so the two projects do not share the
        // same device data.
        projects[i].device.hash = {static_cast<unsigned char>(i), 0x42};
        projects[i].device.hashResult = 0;
    }
    // What a compile writes stays in locals of this lambda, and the outcome is copied out before
    // the session ends. One index must not run on two threads at once, because the project's host
    // and device are shared between calls.
    auto compile = [&](int i) {
        SessionLines lines;
        CompileSessionSetup setup;
        setup.host = &projects[i].host;
        setup.out = &lines;
        setup.device = &projects[i].device;
        setup.target = CompileTargetId::Default;
        CCompileSession session(setup);
        CompileOutcome o;
        o.result = Compile_RunAll(session);
        o.lines = lines.lines;
        o.images = session.images;
        return o;
    };
    // wxWidgets creates its default log target on first use. Asking for it here, on the main
    // thread, keeps the two threads from meeting that creation.
    wxLog::GetActiveTarget();
    // These two compiles run one after the other and serve as the reference for the rounds below.
    const CompileOutcome alone[2] = {compile(0), compile(1)};
    for (const CompileOutcome& o : alone)
        ASSERT_EQ(o.result, 0) << o.lines.back();
    // How far the two compiles overlap depends on the scheduler, so one round would say little.
    for (int round = 0; round < 10; ++round) {
        CompileOutcome both[2];
        // Each thread writes its own element of `both`, and the elements are read only after both
        // joins, so the results need no lock.
        std::thread a([&] { both[0] = compile(0); });
        std::thread b([&] { both[1] = compile(1); });
        a.join();
        b.join();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(both[i].lines, alone[i].lines) << round;
            EXPECT_EQ(both[i].images.prgImage, alone[i].images.prgImage) << round;
            EXPECT_EQ(both[i].images.paramImage, alone[i].images.paramImage) << round;
            EXPECT_EQ(both[i].images.srcImage, alone[i].images.srcImage) << round;
        }
    }
}
