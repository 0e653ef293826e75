// Whole-project and block compiles through the driver: the block order, the
// output-pane lines, the parameter, device parameter and source steps, the ROM
// link, C output, the developer files, jump linking through the target and
// the installation of targets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

// What the fake targets were asked, in order.
struct TargetLog {
    // Begin, link, check and finish calls in one sequence, each with its target's number. Patches
    // are kept apart, so the expected call lists do not contain them.
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> patches;
    // Clearing one of these makes the matching callback refuse.
    bool beginOk = true, linkOk = true, checkOk = true, patchOk = true;
    // This also sets the flags back to true, so a test must clear a flag after the reset and not
    // before it.
    void Reset() { *this = TargetLog(); }
} g_target;

// The number is a template argument, so each target has functions of its own and the log shows
// which target a role came from.
template <int N>
bool FakeBegin(IlInsRec* r)
{
    // The text is the target, the block kind and the block number. In "begin3 2 0" the kind 2 is a
    // subroutine; 1 is the main block and 3 an interrupt.
    g_target.calls.push_back("begin" + std::to_string(N) + " " + std::to_string(r->blockKind) + " " +
                             std::to_string(r->blockNo));
    return g_target.beginOk;
}
template <int N>
bool FakeRecord(IlInsRec* r)
{
    // One byte per instruction; a jump's address field and a label's address
    // are where the byte went.
    const int pos = static_cast<int>(r->prgImage->size());
    // The position was taken before this push, so it is the index of the instruction's own byte.
    r->prgImage->push_back(static_cast<unsigned char>(r->elemId));
    if (r->elemId == ElemId::JMP)
        r->Label_AddJumpSiteNo(static_cast<int>(r->opValue[0]), pos);
    // The 1000 keeps addresses apart from positions. A label whose byte is at 4 gets address 1004,
    // so a patch that wrote the position would be noticed.
    if (r->elemId == ElemId::LBL)
        r->Label_SetAddressNo(static_cast<int>(r->opValue[0]), 1000 + pos);
    return true;
}
template <int N>
bool FakeLink(IlInsRec*)
{
    g_target.calls.push_back("link" + std::to_string(N));
    return g_target.linkOk;
}
template <int N>
bool FakeCheck(IlInsRec*)
{
    g_target.calls.push_back("check" + std::to_string(N));
    return g_target.checkOk;
}
template <int N>
int FakeFinish(IlInsRec* r, wxString* log)
{
    g_target.calls.push_back("finish" + std::to_string(N));
    // The parameter image is built by the record itself and not faked, so the tests can check its
    // size and content.
    return r->BuildParamImage(log, false);
}
template <int N>
bool FakePatch(IlInsRec*, int pos, int value)
{
    g_target.patches.emplace_back(pos, value);
    return g_target.patchOk;
}
template <int N>
CompileTargetFns Fake()
{
    // The order is begin, link, check, record, finish, patch. The first four have the same
    // signature, so swapping two of them would compile without a word and only mix up the roles.
    return {&FakeBegin<N>, &FakeLink<N>, &FakeCheck<N>, &FakeRecord<N>, &FakeFinish<N>, &FakePatch<N>};
}

// A compile host steered by its fields: a test sets an answer, compiles, and then reads in `calls`
// which questions were asked and when.
class TestCompileHost : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    // Anything but 0 makes the source step fail with that result.
    int sourceResult = 0;
    std::vector<unsigned char> source = {0x00, 0x14, 0x55, 0xAA};
    int debugLevel = 0;
    wxString folder;
    bool refreshOk = true, wantsC = false, checkOk = true, developerMode = false;
    wxString family; // the chip family the project's RAM-resource block names
    // Mutable because DeveloperMode is const and still has to record that it was asked.
    mutable std::vector<std::string> calls;

    CLadderDoc* OpenDocument() override { return doc; }
    int BuildSourceImage(CLadderDoc&, std::vector<unsigned char>& out) override
    {
        calls.push_back("source");
        // The buffer is emptied before the result is decided, so a failed step leaves no image
        // behind.
        out.clear();
        if (sourceResult == 0)
            out = source;
        return sourceResult;
    }
    bool RefreshRamResForC(CLadderDoc&, RamResCfg& ramRes) override
    {
        calls.push_back("refresh");
        // Without a family the project's block stays as the driver passed it.
        if (!family.empty())
            ramRes.texts[RamResCfg::ChipFamily] = family;
        return refreshOk;
    }
    // This question, the debug level and the folder are answered without a record, so the expected
    // call lists do not show them.
    bool WantsCOutput(CLadderDoc&, RamResCfg&) override { return wantsC; }
    bool CheckCOutput(CLadderDoc&, wxString& message) override
    {
        calls.push_back("check c");
        if (!checkOk)
            message = "RamRes.c_n_Chk error";
        return checkOk;
    }
    // Asked when the API references are reset.
    bool DeveloperMode() const override
    {
        calls.push_back("developer mode");
        return developerMode;
    }
    int DebugLevel() const override { return debugLevel; }
    wxString DeveloperFolder() const override { return folder; }
};

std::vector<std::string> Utf8(const std::vector<wxString>& lines)
{
    std::vector<std::string> out;
    for (const wxString& l : lines)
        out.push_back(std::string(l.utf8_str()));
    return out;
}

// A project of model 5 with one rung in its main block, compiled against fake targets 3 and 4. The
// document, the host and the device parameters belong to the fixture, and the driver reaches them
// through the installed pointers.
class DriverTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(models.ok());
        g_target.Reset();
        // 3 is the byte-code target and 4 the one for C output. The registrations outlast a test,
        // so TearDown puts the built-in targets back.
        CompileTarget_Register(3, Fake<3>());
        CompileTarget_Register(4, Fake<4>());
        // Three recognizable bytes, which the device parameter image must equal after a good
        // compile.
        dev.hash = {0xD1, 0xD2, 0xD3};
        dev.hashResult = 0;
        InstallDevParamImage(&dev);
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(5);
        ASSERT_TRUE(doc->InitNew());
        host.doc = doc.get();
        InstallCompileHost(&host);
        // With 0 the project names no target of its own, and the model decides. For model 5 that
        // leads to target 3.
        doc->SetCodeGenTarget(0);
        SetRung(Main(), 0, {"||:I0.0 OUT:Q0.0"});
    }
    void TearDown() override
    {
        // The host and the device image are members of this fixture, so the global pointers to
        // them must go before the members do.
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
        CompileTarget_RestoreBuiltIns();
    }

    // A whole-project compile in a session the test keeps.
    int CompileKept()
    {
        // A new session for each compile, so nothing is carried over from the one before. It stays
        // alive afterwards, and the tests can read its images, its record and its RAM resources.
        kept = std::make_unique<CCompileSession>();
        return Compile_RunAll(*kept);
    }

    CProgramBlock& Main() { return *doc->GetBlocks()->MainList().front(); }
    CProgramBlock& Int(int i) { return *doc->GetBlocks()->InterruptList()[i]; }
    CProgramBlock& Sbr(int i) { return *doc->GetBlocks()->SubroutineList()[i]; }

    // Rung `i` of a block, filled from text rows.
    void SetRung(CProgramBlock& block, int i, const std::vector<std::string>& rows)
    {
        CNetworkList& list = *block.GetNetworks();
        // Appends rungs until number i exists, so a test may fill rungs in any order.
        while (list.GetRungCount() <= i)
            list.AppendRungs(1);
        CRung& rung = *list.GetRung(i);
        // The grid is cleared first, so that setting a rung again replaces it and does not mix old
        // and new elements.
        rung.ClearGrid();
        compilertest::FillRung(rung, rows);
    }

    // Must stay above `models`, which is built from it: members are initialized in the order of
    // their declaration.
    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{5, "mcu_Normal", ram, 176}, {240, "mcu_c", ram, 176}};
    laddertest::LayoutEnv layout;
    RecordingHost out;
    // Declared before `doc`, which holds a pointer to it. Members are destroyed in reverse order,
    // so the document goes first.
    doctest::RecordingDocHost docHost;
    CDevParamBlocks dev;
    TestCompileHost host;
    std::unique_ptr<CLadderDoc> doc;
    std::unique_ptr<CCompileSession> kept;
};

} // namespace

TEST_F(DriverTest, WholeCompileLinesAgainstTheGoldenList)
{
    // The second rung has a parallel contact and a second output behind a further contact, so the
    // lines are not those of a plain series rung alone.
    SetRung(Main(), 1, {"||:I0.1 v||:I0.2 OUT:Q0.1", ". ^|/|:I0.3 OUT:Q0.2"});
    ASSERT_EQ(CompileKept(), 0) << Utf8(out.lines).back();
    const CompileImages& images = kept->images;

    std::string golden;
    ASSERT_TRUE(testutil::ReadFile(testutil::TestsDir() + "/ladder/compiler/golden/whole_compile_lines.txt", golden));
    std::string lines;
    for (const std::string& l : Utf8(out.lines))
        lines += l + "\n";
    EXPECT_EQ(lines, golden);

    // Blocks in the order main, interrupts, subroutines, each checked after it
    // compiled; then the parameter image and the link.
    EXPECT_EQ(g_target.calls, (std::vector<std::string>{"begin3 1 0", "check3", "begin3 3 0", "check3", "begin3 2 0",
                                                        "check3", "finish3", "link3"}));
    EXPECT_TRUE(doc->IsCompiled());
    EXPECT_EQ(images.paramImage.size(), 174u);
    EXPECT_EQ(images.devParamImage, dev.hash);
    EXPECT_EQ(images.srcImage, host.source);
    EXPECT_EQ(images.prgImage.size(), 11u) << "one byte per instruction of the fake target";
    // Each operand is listed once and in sorted order, whatever its place in the rungs.
    EXPECT_EQ(Utf8(std::vector<wxString>(doc->UsedOperands().begin(), doc->UsedOperands().end())),
              (std::vector<std::string>{"I0.0", "I0.1", "I0.2", "I0.3", "Q0.0", "Q0.1", "Q0.2"}));
    EXPECT_TRUE(docHost.Called("crossref fresh"));
    // The API references are reset twice, once before the source image is built and once after it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"developer mode", "source", "developer mode"}));
    // The record carried the block counts and numbers.
    const IlInsRec& rec = kept->compiler.Record();
    // A new project has one main block, one interrupt block and one subroutine.
    EXPECT_EQ(rec.obCount + rec.intCount + rec.sbrCount, 3);
    EXPECT_EQ(rec.romLinkFlags, 0x18u);
    EXPECT_EQ(kept->ramRes.words[1], 1u);
    EXPECT_EQ(kept->ramRes.model, 5);
}

TEST_F(DriverTest, BlocksCompileInOrderAndTheFirstErrorStops)
{
    CProgramBlocks& blocks = *doc->GetBlocks();
    for (int type : {3, 2, 2, 2}) { // INT-1, SBR-1, SBR-2, SBR-3
        CProgramBlock* b = blocks.CreateBlock(type);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->CreateNetworks());
    }
    ASSERT_EQ(g_Copile_x_all(0), 0);
    std::vector<std::string> begins;
    // Looking backwards from position 0 can match only at the start, so this keeps the begin calls
    // and drops the checks, the finish and the link.
    for (const std::string& c : g_target.calls)
        if (c.rfind("begin", 0) == 0)
            begins.push_back(c);
    EXPECT_EQ(begins, (std::vector<std::string>{"begin3 1 0", "begin3 3 0", "begin3 3 1", "begin3 2 0", "begin3 2 1",
                                                "begin3 2 2", "begin3 2 3"}));
    // Seven blocks give seven lines, and the last subroutine's is at index 6.
    EXPECT_EQ(Utf8(out.lines)[6], " SBR-3(SBR3) ......... 成功!");

    // An error in the first interrupt block: no later block, no parameter step.
    Sbr(1).GetNetworks()->SetCompileMsg(62, nullptr);
    SetRung(Int(0), 0, {"|NOT| OUT:Q0.0"});
    g_target.Reset();
    out.lines.clear();
    // 99999 is the result for a compile that failed, whatever the step. Only a refused block begin
    // gives a number of its own, 73, in these tests.
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    // The faulty block was begun but not checked, because its error came up before the check was
    // due.
    EXPECT_EQ(g_target.calls, (std::vector<std::string>{"begin3 1 0", "check3", "begin3 3 0"}));
    EXPECT_EQ(Utf8(out.lines), (std::vector<std::string>{
                                   " Main(OB0) ......... 成功!",
                                   std::string(Copile_MessageText(18).utf8_str()),
                                   " INT-0(INT0) ......... 错误!",
                                   "梯形图有错误，请检查！",
                               }));
    EXPECT_FALSE(doc->IsCompiled());
    EXPECT_EQ(Sbr(1).GetNetworks()->CompileMsg().GetIndex(), 62) << "later blocks keep their messages";
    EXPECT_EQ(Int(0).GetNetworks()->CompileMsg().GetIndex(), 18);
}

TEST_F(DriverTest, FailingStepsAfterTheBlocks)
{
    // Each case makes one step after the blocks fail. The step gives its error line, and no later
    // step may add one.
    struct Case {
        const char* what;
        std::function<void(DriverTest&)> arrange;
        std::vector<std::string> tail; // the lines after the block lines
        bool linked;
    } cases[] = {
        {"source image cannot be built", [](DriverTest& t) { t.host.sourceResult = -3; },
         {" sysParam ......... 成功", " DevParam ......... 成功", " SrcImage ......... 错误"}, false},
        {"device parameter hash fails", [](DriverTest& t) { t.dev.hashResult = -1; },
         {" sysParam ......... 成功", " DevParam ......... 错误"}, false},
        {"ROM link fails", [](DriverTest&) { g_target.linkOk = false; },
         {" sysParam ......... 成功", " DevParam ......... 成功", " RomLink ......... 错误"}, true},
        {"retentive range does not fit",
         [](DriverTest& t) {
             t.dev.retentive[0] = 3; // MB from byte 30, 4 bytes: past the 32-byte M area
             Put16LE(t.dev.retentive + 1, 30);
             Put16LE(t.dev.retentive + 3, 4);
         },
         {" sysParam ......... 错误", "---plcParamSet_Check-- \r\nrage0, error\r\n"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared by the cases, so each fault is undone before the next is arranged.
        // This must come before arrange, which may itself clear a flag of the target.
        g_target.Reset();
        out.lines.clear();
        host.sourceResult = 0;
        dev.hashResult = 0;
        std::fill(dev.retentive, dev.retentive + sizeof dev.retentive, 0);
        c.arrange(*this);
        EXPECT_EQ(g_Copile_x_all(0), 99999);
        std::vector<std::string> lines = Utf8(out.lines);
        ASSERT_GE(lines.size(), 3u);
        // The first three lines belong to the main block, the interrupt block and the subroutine.
        // The size is asserted above because erasing past the end would be undefined.
        lines.erase(lines.begin(), lines.begin() + 3);
        EXPECT_EQ(lines, c.tail);
        EXPECT_EQ(std::count(g_target.calls.begin(), g_target.calls.end(), "link3"), c.linked ? 1 : 0);
        // The compiled mark speaks for the blocks only, so it is set even though the compile as a
        // whole failed. The cross reference is refreshed only when everything succeeded.
        EXPECT_TRUE(doc->IsCompiled()) << "every block compiled";
        EXPECT_FALSE(docHost.Called("crossref fresh"));
        if (host.sourceResult != 0) {
            EXPECT_TRUE(GetSrcBuf().empty());
        }
        docHost.Take();
    }
}

TEST_F(DriverTest, ProjectNotReadyStillBuildsTheParameters)
{
    // With the document not open, the blocks, the source image and the link are all skipped. The
    // parameter steps alone decide the result, which is still 0.
    doc->SetOpen(false);
    EXPECT_EQ(g_Copile_x_all(0), 0);
    EXPECT_EQ(Utf8(out.lines), (std::vector<std::string>{" sysParam ......... 成功", " DevParam ......... 成功"}));
    EXPECT_EQ(g_target.calls, std::vector<std::string>{"finish3"});
    EXPECT_EQ(GetParam1Buf().size(), 174u);
    EXPECT_TRUE(GetSrcBuf().empty());
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "source"), 0);

    // No project at all: a line, and nothing compiled.
    host.doc = nullptr;
    out.lines.clear();
    g_target.Reset();
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_EQ(Utf8(out.lines), std::vector<std::string>{"Ladder Doc is not ok"});
    // The block entry fails in the same way without a project, even though it is handed a block
    // that exists.
    EXPECT_EQ(g_Copile_x_block(&Main()), 99999);
    EXPECT_TRUE(g_target.calls.empty());
}

TEST_F(DriverTest, COutput)
{
    // Model 240 always compiles to C output; its RAM resources come from the
    // project first.
    doc->SetPlcType(240);
    // A failed refresh ends the compile before any block, so there is no output line and the C
    // check is not asked. The API references are reset all the same, which is the second call.
    host.refreshOk = false;
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh", "developer mode"}));

    // An unsaved project has no folder for the C sources.
    host.refreshOk = true;
    host.calls.clear();
    // The folder is needed before the check of the C output, so "check c" is missing from the
    // calls here too.
    doc->SetFileName("");
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh", "developer mode"}));

    testutil::TempDir dir;
    doc->SetFileName(wxString::FromUTF8(dir.file("p.devx")));
    // The project has a folder now, so the check is reached. Its refusal ends the compile there.
    host.checkOk = false;
    host.calls.clear();
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh", "check c", "developer mode"}));

    host.checkOk = true;
    g_target.Reset();
    EXPECT_EQ(CompileKept(), 0) << Utf8(out.lines).back();
    EXPECT_EQ(g_target.calls.front(), "begin4 1 0") << "the C-core target compiles";
    EXPECT_TRUE(kept->compiler.Record().cOutput);
    // The name comes from the project's file: "p.devx" without folder and extension.
    EXPECT_EQ(kept->ramRes.texts[RamResCfg::ProjectName], "p");

    // Another model asks its RAM-resource block.
    doc->SetPlcType(5);
    // Model 5 leads to target 3 by itself, so a begin from target 4 shows that the host's answer
    // decided.
    host.wantsC = true;
    g_target.Reset();
    EXPECT_EQ(g_Copile_x_all(0), 0);
    EXPECT_EQ(g_target.calls.front(), "begin4 1 0");
    // The choice is made anew in each compile. The C output of the last one must not stick.
    host.wantsC = false;
    g_target.Reset();
    EXPECT_EQ(CompileKept(), 0);
    EXPECT_EQ(g_target.calls.front(), "begin3 1 0");
    EXPECT_FALSE(kept->compiler.Record().cOutput);
}

TEST_F(DriverTest, BlockEntryGeneratesNothing)
{
    // Two bytes that no compile put there. A block compile that cleared or filled the program
    // image would change them.
    GetPrgBuf() = {7, 7};
    out.lines.clear();
    EXPECT_EQ(g_Copile_x_block(&Main()), 0);
    EXPECT_TRUE(g_target.calls.empty()) << "no target callback";
    EXPECT_EQ(GetPrgBuf(), (ByteBuf{7, 7})) << "the images stay";
    EXPECT_EQ(Utf8(out.lines), std::vector<std::string>{" Main(OB0) ......... 成功!"});
    const wxArrayString& il = Main().GetNetworks()->IlLines();
    // The instruction text is produced even without a target. The mnemonic is padded to ten
    // columns, and the operand follows.
    ASSERT_EQ(il.size(), 3u);
    EXPECT_EQ(il[1], "LD        I0.0");
    EXPECT_FALSE(docHost.Called("crossref fresh"));
}

TEST_F(DriverTest, TargetRefusesTheBlock)
{
    // A block refused at its begin ends the compile at once with 73. There is not even a result
    // line for the block.
    g_target.beginOk = false;
    EXPECT_EQ(g_Copile_x_all(0), 73);
    EXPECT_EQ(Utf8(out.lines),
              (std::vector<std::string>{"compile_asm_asmAddOB() error.", "梯形图有错误，请检查！"}));
    // Without a registered target the None target refuses every block the same way.
    CompileTarget_ResetRegistry();
    out.lines.clear();
    EXPECT_EQ(g_Copile_x_all(0), 73);
    EXPECT_EQ(Utf8(out.lines).front(), "compile_asm_asmAddOB() error.");
    // A block check the target refuses fails the block.
    CompileTarget_Register(3, Fake<3>());
    g_target.Reset();
    // A refused check counts as an ordinary error of the block: the result is 99999 and the block
    // gets its error line after the message.
    g_target.checkOk = false;
    out.lines.clear();
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_EQ(Utf8(out.lines)[1], " Main(OB0) ......... 错误!");
}

TEST_F(DriverTest, JumpsArePatchedWithTheirLabelsAddresses)
{
    // Rung 0 jumps forward to a label whose address is not known yet, and rung 3 jumps back to one
    // that is. Both must get the same address.
    SetRung(Main(), 0, {"||:I0.0 JMP:4"});
    SetRung(Main(), 1, {"||:I0.1 OUT:Q0.0"});
    SetRung(Main(), 2, {"- LBL:4"});
    SetRung(Main(), 3, {"||:I0.2 JMP:4"});
    ASSERT_EQ(g_Copile_x_all(0), 0) << Utf8(out.lines).back();
    // Bytes: LD 0, JMP 1, LD 2, OUT 3, LBL 4, LD 5, JMP 6.
    EXPECT_EQ(g_target.patches, (std::vector<std::pair<int, int>>{{1, 1004}, {6, 1004}}));

    g_target.Reset();
    g_target.patchOk = false;
    out.lines.clear();
    // A refused patch is an error of the block the jump is in, so the message comes first and the
    // block's error line second.
    EXPECT_EQ(g_Copile_x_all(0), 99999);
    EXPECT_EQ(Utf8(out.lines)[0], std::string(Copile_MessageText(45).utf8_str()));
    EXPECT_EQ(Utf8(out.lines)[1], " Main(OB0) ......... 错误!");
}

TEST_F(DriverTest, DeveloperFilesAtDebugLevelFive)
{
    testutil::TempDir dir;
    // Level 5 turns on both the binary images and the text dumps, and they go to the folder the
    // host names.
    host.debugLevel = 5;
    host.folder = wxString::FromUTF8(dir.path());
    dev.pwd[0] = 0x31; // the password block travels in the parameter image
    ASSERT_EQ(g_Copile_x_all(0), 0);

    const struct {
        const char* name;
        const ByteBuf& image;
    } files[] = {{"Compile_x_plcParam.Bin", GetParam1Buf()}, {"Compile_x_plcPrg.Bin", GetPrgBuf()},
                 {"Compile_x_c_plcPrg.Bin", GetCPrgBuf()},   {"Compile_x_plcSrc.Bin", GetSrcBuf()},
                 {"Compile_x_plcConstTbl.Bin", GetConstBuf()}, {"Compile_x_plcDevParam.Bin", GetCfgBufA()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::string bytes;
        // The file must exist even when its image is empty.
        ASSERT_TRUE(testutil::ReadFile(dir.file(f.name), bytes));
        EXPECT_EQ(bytes, std::string(f.image.begin(), f.image.end()));
        struct stat st {};
        ASSERT_EQ(stat(dir.file(f.name).c_str(), &st), 0);
        // Readable and writable for the owner alone, since the parameter image contains the
        // password block.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }

    // The parameter head read by a checker written from the layout alone.
    std::string json;
    // The script reads the file without any of our code, so a layout error made in both our writer
    // and our tests could not pass.
    ASSERT_EQ(testutil::Run(testutil::Python() + " " +
                                testutil::ShellQuote(testutil::TestsDir() + "/ladder/compiler/tools/param_head.py") + " " +
                                testutil::ShellQuote(dir.file("Compile_x_plcParam.Bin")),
                            &json),
              0)
        << json;
    EXPECT_NE(json.find("\"length\": 174"), std::string::npos) << json;
    EXPECT_NE(json.find("\"first_word\": 2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"marker\": 5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"retentive_mark\": 90"), std::string::npos) << json; // a clear segment: 0x5A

    // The dumps.
    std::string ids, tree, param;
    ASSERT_TRUE(testutil::ReadFile(dir.file("compile_PrintElementIDs.txt"), ids));
    EXPECT_EQ(ids, "total: 2\r\nI0.0\r\nQ0.0\r\n");
    ASSERT_TRUE(testutil::ReadFile(dir.file("compile_PrintLdNetObjs.txt"), tree));
    // Only the start of the dump is compared: three blocks, then the main block with its first
    // network.
    EXPECT_EQ(tree.rfind("total: 3\r\n\r\nMain(OB0)\r\nNetWork 1\r\nCLDRung COUNT: 2", 0), 0u) << tree;
    ASSERT_TRUE(testutil::ReadFile(dir.file("compile_PrintParam.txt"), param));
    EXPECT_NE(param.find("ok...."), std::string::npos);
    // `param` serves only as a buffer here. For these three dumps it is enough that they were
    // written.
    for (const char* name : {"compile_PrintSingle.txt", "compile_PrintAllNetIDObject.txt", "compile_PrintLdMcsLays.txt"})
        EXPECT_TRUE(testutil::ReadFile(dir.file(name), param)) << name;
}

TEST_F(DriverTest, UnwritableDeveloperFolderIsReported)
{
    testutil::TempDir dir;
    // A plain file stands where a folder is needed, so nothing can be created below it. This holds
    // for every user, while a folder without write permission would not stop root.
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), "x"));
    host.debugLevel = 5;
    host.folder = wxString::FromUTF8(dir.file("plain/sub"));
    EXPECT_EQ(g_Copile_x_all(0), 0) << "the dumps do not fail the compile";
    // One message for each of the six text dumps. The first and the last are compared in full.
    ASSERT_EQ(out.messages.size(), 6u);
    EXPECT_EQ(std::string(out.messages[0].text.utf8_str()),
              "Could not open this file " + dir.file("plain/sub/compile_PrintElementIDs.txt"));
    EXPECT_EQ(out.messages[0].caption, "LDCopileUtilites::compile_PrintElementIDs(() Error");
    EXPECT_EQ(out.messages[5].caption, "LDCopileUtilites::compile_PrintParam(() Error");
}

TEST_F(DriverTest, TargetInstallation)
{
    // Model 5's MCU kind names the byte-code target: target 0 installs exactly
    // what target 3 installs, and a later selection replaces every role.
    moduletest::LogRecorder log;
    CCompileSession session;
    LDCopileUtilites& c = session.compiler;
    c.modelIndex = 5;
    // Set by hand because this test installs targets directly and does not go through a compile.
    c.genOn = true;
    IlInsRec rec;
    // Calls every role that leaves a trace in the log, after a reset, and returns a copy. The
    // patch lands in `patches`, so a list has three entries, and the untouched record gives block
    // kind 0 and number 0.
    auto calls = [&] {
        g_target.Reset();
        c.target->blockBegin(&rec);
        c.target->romLink(&rec);
        c.target->blockCheck(&rec);
        c.target->patch16(&rec, 1, 2);
        return g_target.calls;
    };
    // Target 4 goes in first, so that a role which target 0 failed to replace would still answer
    // with a 4.
    g_Copile_Init(c, 4);
    g_Copile_Init(c, 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"begin3 0 0", "link3", "check3"}));
    EXPECT_NE(std::string(log.lines.back().utf8_str()).find("compile_default"), std::string::npos);
    g_Copile_Init(c, 4);
    EXPECT_EQ(calls(), (std::vector<std::string>{"begin4 0 0", "link4", "check4"}));
    g_Copile_Init(c, 3);
    EXPECT_EQ(calls(), (std::vector<std::string>{"begin3 0 0", "link3", "check3"}));
    // An unknown number installs the None target.
    g_Copile_Init(c, 5);
    // The None target refuses every block but lets the link pass, so a compile with it stops at
    // its first block.
    EXPECT_FALSE(c.target->blockBegin(&rec));
    EXPECT_TRUE(c.target->romLink(&rec));
    EXPECT_NE(std::string(log.lines.back().utf8_str()).find("compile_None"), std::string::npos);
}

TEST_F(DriverTest, SourceImageAndRamResourcesFromTheProject)
{
    // A host that only knows the open project: the source image is the
    // project's own and a project without a RAM-resource block asks no C output.
    struct ProjectOnly : ICompileHost {
        CLadderDoc* doc = nullptr;
        CLadderDoc* OpenDocument() override { return doc; }
    } plain;
    plain.doc = doc.get();
    InstallCompileHost(&plain);
    ASSERT_EQ(CompileKept(), 0) << Utf8(out.lines).back();
    const ByteBuf& src = kept->images.srcImage;
    ASSERT_GT(src.size(), 18u);
    EXPECT_EQ(src[2], 0x55);
    EXPECT_EQ(src[3], 0xAA);
    // The first two bytes hold the length, high byte first, without the pad. A length of 101 would
    // mean an image of 102 bytes.
    EXPECT_EQ(Get16BE(src.data()) + (Get16BE(src.data()) % 2), src.size()) << "length, then the pad to even";
    EXPECT_FALSE(kept->compiler.Record().cOutput);
    EXPECT_EQ(g_target.calls.front(), "begin3 1 0");
}

TEST_F(DriverTest, ParameterRecordOfTheOpenProjectAndTheDeviceImage)
{
    PlcParamRec& rec = doc->PlcParam();
    // Each byte holds its own index, so a range copied from the wrong offset cannot compare equal.
    for (size_t i = 0; i < PlcParamRec::Size; ++i)
        rec.bytes[i] = static_cast<uint8_t>(i);
    compile_CopyDevParamHead();
    // Bytes 50 to 57 are the input filters, 75 to 84 the password block and 20 to 49 the retentive
    // ranges.
    EXPECT_TRUE(std::equal(rec.bytes.begin() + 50, rec.bytes.begin() + 58, dev.inFilter));
    EXPECT_TRUE(std::equal(rec.bytes.begin() + 75, rec.bytes.begin() + 85, dev.pwd));
    EXPECT_TRUE(std::equal(rec.bytes.begin() + 20, rec.bytes.begin() + 50, dev.retentive));
    // Now the other way, from the device image into the project's record.
    dev.mcu[0] = 0x77;
    compile_FillDevParamHead();
    EXPECT_EQ(rec.bytes[85], 0x77);
    // Byte 99 held 99 from the pattern above, so the 5 was written by this call.
    EXPECT_EQ(rec.bytes[99], 5);
    // Without an open project both leave everything alone.
    host.doc = nullptr;
    dev.mcu[0] = 0x66;
    compile_FillDevParamHead();
    EXPECT_EQ(rec.bytes[85], 0x77);
}

namespace {

// A C-core target reduced to what the core generation needs: one byte per
// instruction in the C image, whose reference it records (contacts LD, the
// rest OUT); its ROM link links the references and runs the generation.
struct CoreTargetLog {
    size_t refsAtLink = 0;
    bool readableAtLink = false;
    bool asmMode = false;
    std::vector<unsigned char> linked;
    size_t recorded = 0; // references recorded, while the developer mode is on
} g_core;

bool CoreBegin(IlInsRec* r)
{
    // The mode follows from the chip family, which the host wrote into the RAM resources before
    // the first block.
    r->ramRes->asmMode = CoreFamily_IsAsm(r->ramRes->c_mcu());
    return true;
}
bool CoreRecord(IlInsRec* r)
{
    // Taken before the push below, so the reference points at this instruction's own byte.
    const size_t at = r->cPrgImage->size();
    ApiInstRef_AddAt(*r->apiRefs, ElemType_IsContact(r->elemId) ? "LD" : "OUT", at, 1, r->mcsLayer > 0);
    if (r->apiRefs->developerMode)
        ++g_core.recorded;
    // Sets one flag, so that the later test for cleared flags has something that could have stayed
    // behind.
    if (ElemType_IsCoil(r->elemId))
        ApiInstRef_SetFlag(*r->apiRefs, ApiFlag::g_api_f_timer);
    // A placeholder. The link writes the number of the reference over it, and without references
    // it stays.
    r->cPrgImage->push_back(0xEE);
    r->prgImage->push_back(0xEE);
    return true;
}
bool CoreLink(IlInsRec* r)
{
    RamResCfg& cfg = *r->ramRes;
    // The image and the model have to be in place before the link and the generation, which both
    // work on this block.
    cfg.image = r->cPrgImage;
    cfg.model = static_cast<int32_t>(r->modelIndex);
    // Counted before the references are linked and used, so it shows what the blocks recorded.
    g_core.refsAtLink = r->apiRefs->map.size();
    g_core.readableAtLink = r->apiRefs->apiNamesReadable;
    g_core.asmMode = cfg.asmMode;
    ApiInstRef_Link(cfg, *r->apiRefs);
    g_core.linked = *r->cPrgImage;
    // Set to false first, so that success can only come from the generation itself.
    cfg.ok = false;
    c_plc_Gen(cfg, *r->apiRefs);
    // The reasons go to the log, where the test below looks for them. The output pane shows only
    // that the link failed.
    if (!cfg.ok)
        for (const wxString& m : cfg.msgs)
            wxLogInfo("%s", m);
    return cfg.ok;
}
bool CoreCheck(IlInsRec*)
{
    return true;
}
int CoreFinish(IlInsRec* r, wxString* log)
{
    return r->BuildParamImage(log, false);
}
bool CorePatch(IlInsRec*, int, int)
{
    return true;
}

} // namespace

TEST_F(DriverTest, CoreGenerationInTheRomLink)
{
    // Replaces the fake target 4 that SetUp registered. Model 240 always compiles to C output, so
    // this target is the one used.
    CompileTarget_Register(4, {&CoreBegin, &CoreLink, &CoreCheck, &CoreRecord, &CoreFinish, &CorePatch});
    doc->SetPlcType(240);
    testutil::TempDir dir;
    doc->SetFileName(wxString::FromUTF8(dir.file("p.devx")));
    host.family = "c2_cortex_asm";
    host.developerMode = true;
    SetRung(Main(), 1, {"||:I0.1 OUT:Q0.1"});
    // The files go into a folder named after the project, next to the project file, with one
    // subfolder for the chip family.
    const std::string out1 = dir.file("p/c_plccore_out/c2_cortex_asm/plccore.c");
    // After a compile, good or bad, no reference and no flag may be left for the next one.
    auto allClear = [](const ApiInstRefs& refs) {
        return refs.map.empty() && std::none_of(std::begin(refs.flags), std::end(refs.flags), [](bool f) { return f; });
    };

    // At level 96523 the instruction names stay readable in the generated source. At 0 they must
    // not appear there.
    for (int level : {96523, 0}) {
        host.debugLevel = level;
        g_core = CoreTargetLog();
        ASSERT_EQ(CompileKept(), 0) << Utf8(out.lines).back();
        EXPECT_EQ(g_core.refsAtLink, 2u);
        // The name setting is already fixed when the link starts, and it follows from the debug
        // level alone.
        EXPECT_EQ(g_core.readableAtLink, level == 96523);
        EXPECT_TRUE(g_core.asmMode);
        // LD 0 and OUT 1: the two rungs, then two NOP records (OUT here).
        EXPECT_EQ(g_core.linked, (std::vector<unsigned char>{0, 1, 0, 1, 1, 1}));
        EXPECT_TRUE(kept->ramRes.ok);
        std::string c;
        ASSERT_TRUE(testutil::ReadFile(out1, c));
        EXPECT_EQ(c.find("PLC_LD,") != std::string::npos, level == 96523);
        EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), wxString::FromUTF8(" RomLink ......... 成功")),
                  out.lines.end());
        EXPECT_TRUE(allClear(kept->apiRefs));
    }

    // Files that cannot be written fail the ROM link, with the reason in the log.
    host.debugLevel = 96523;
    // The file left by the rounds above has to go first, because a folder cannot be created where
    // a file stands.
    std::filesystem::remove(dir.file("p/c_plccore_out/c2_cortex_asm/plccore_api.s"));
    std::filesystem::create_directories(dir.file("p/c_plccore_out/c2_cortex_asm/plccore_api.s/x"));
    testutil::LogRecorder log;
    out.lines.clear();
    EXPECT_EQ(CompileKept(), 99999);
    EXPECT_FALSE(kept->ramRes.ok);
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), wxString::FromUTF8(" RomLink ......... 错误")),
              out.lines.end());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const wxString& l) { return l.StartsWith("cannot write "); }));
    EXPECT_TRUE(allClear(kept->apiRefs));

    // Outside the developer mode nothing is recorded, the link changes nothing
    // and the ROM link fails saying why.
    std::filesystem::remove_all(dir.file("p"));
    host.developerMode = false;
    g_core = CoreTargetLog();
    log.lines.clear();
    EXPECT_EQ(CompileKept(), 99999);
    EXPECT_EQ(g_core.refsAtLink, 0u);
    // All six placeholders are still there: without references the link has nothing to number.
    EXPECT_EQ(g_core.linked, std::vector<unsigned char>(6, 0xEE));
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "c_plc_Gen: the controller core is generated in the developer mode only"),
              log.lines.end());
    EXPECT_FALSE(std::filesystem::exists(dir.file("p")));
    EXPECT_TRUE(allClear(kept->apiRefs));

    // A compile that stops at a faulty block after the main block recorded
    // its references leaves none either.
    host.developerMode = true;
    // An interrupt block compiles after the main block, so the main block's references exist by
    // the time this one fails.
    CProgramBlock* irq = doc->GetBlocks()->CreateBlock(3);
    ASSERT_TRUE(irq && irq->CreateNetworks());
    SetRung(*irq, 0, {"|NOT| OUT:Q0.0"});
    g_core = CoreTargetLog();
    EXPECT_EQ(CompileKept(), 99999);
    // Without this the next check would prove little, since references that were never recorded
    // are clear as well.
    EXPECT_GT(g_core.recorded, 0u);
    EXPECT_TRUE(allClear(kept->apiRefs));
}
