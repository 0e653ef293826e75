// Compile sessions: each compile works on its own compiler state, images,
// target state and output, so two compiles of different projects on two
// threads give what each gives alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/ByteBuf.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/project/ProjectClock.h"
#include "support/host/Host.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/doc/DocTestEnv.h"

namespace {

// A target that keeps a counter, the block starts and the FOR positions in its
// state and writes what it was handed, so that any mixing of two compiles
// shows in the images.
struct FakeState : CCodeGenState {
    // Incremented before use in Record, so the first record counts as 1. Link writes the final
    // count into the program image, where a record counted in the wrong session would show.
    int records = 0;
    std::vector<int> blockStarts;
};

// Opens a block with two marker bytes: 0xB0 plus the block kind, then the low byte of the block
// number. Kind 1, for example, gives 0xB1. The state is reached through the record, so the hooks
// need no globals of their own.
bool Begin(IlInsRec* r)
{
    FakeState& s = CodeGen_StateOf<FakeState>(*r);
    // Taken before the marker bytes are pushed, so the start is the offset of the marker itself.
    // After the push it would be two too high.
    s.blockStarts.push_back(static_cast<int>(r->prgImage->size()));
    r->prgImage->push_back(static_cast<unsigned char>(0xB0 + r->blockKind));
    r->prgImage->push_back(static_cast<unsigned char>(r->blockNo));
    return true;
}

// Writes four bytes for every record: kind, element, low byte of the first operand (0 without
// operands), and MCS layer with SCR state. Edges, jumps and NEXT add bytes that depend on
// numbering, label or FOR state held for the compile, so state leaking between compiles changes
// the image.
bool Record(IlInsRec* r)
{
    FakeState& s = CodeGen_StateOf<FakeState>(*r);
    ++s.records;
    ByteBuf& code = *r->prgImage;
    // Offset of this record's first byte, fixed before anything is pushed. Labels and FOR use it,
    // so they refer to the start of the record and not to its end.
    const int pos = static_cast<int>(code.size());
    code.push_back(static_cast<unsigned char>(r->kind));
    code.push_back(static_cast<unsigned char>(r->elemId));
    code.push_back(static_cast<unsigned char>(r->opCount ? r->opValue[0] : 0));
    // Packs two values into one byte: layer 1 with state 2 gives 0x12. They stay apart as long as
    // the state is below 16.
    code.push_back(static_cast<unsigned char>(r->mcsLayer * 16 + r->scrState));
    switch (r->elemId) {
    case ElemId::EDGE_P: code.push_back(static_cast<unsigned char>(r->NextEuIndex())); break;
    case ElemId::JMP:
        // The site is the offset of the placeholder, pos + 4, so it must be noted before the two
        // bytes are appended. A forward jump meets its label only later, so the address cannot be
        // written here.
        r->Label_AddJumpSiteNo(static_cast<int>(r->opValue[0]), static_cast<int>(code.size()));
        ByteBuf_AppendLE(code, 0xFFFF, 2);
        break;
    case ElemId::LBL: r->Label_SetAddressNo(static_cast<int>(r->opValue[0]), pos); break;
    case ElemId::FOR: r->ForSet(pos, s.records); break;
    case ElemId::NEXT:
        // Both values stored by ForSet come back as 16-bit words: the offset of the FOR record and
        // the record count at that point. A FOR position from another compile would therefore be
        // visible in the code.
        ByteBuf_AppendLE(code, static_cast<uint32_t>(r->ForGetA()), 2);
        ByteBuf_AppendLE(code, static_cast<uint32_t>(r->ForGetB()), 2);
        break;
    default: break;
    }
    return true;
}

bool Check(IlInsRec*)
{
    return true;
}

// Closes the program image with the record count and lists the block starts in the constant image,
// two bytes each and in the order Begin saw the blocks.
bool Link(IlInsRec* r)
{
    const FakeState& s = CodeGen_StateOf<FakeState>(*r);
    ByteBuf_AppendLE(*r->prgImage, static_cast<uint32_t>(s.records), 2);
    for (int start : s.blockStarts)
        ByteBuf_AppendLE(*r->constImage, static_cast<uint32_t>(start), 2);
    return true;
}

int Finish(IlInsRec* r, wxString* log)
{
    return r->BuildParamImage(log, true);
}

bool Patch(IlInsRec* r, int offset, int value)
{
    // The negative test has to come first: -1 cast to size_t plus 2 wraps round to 1 and would
    // pass the size test. With 10 bytes of code, offset 8 is accepted and 9 is refused, since two
    // bytes are written.
    if (offset < 0 || static_cast<size_t>(offset) + 2 > r->prgImage->size())
        return false;
    ByteBuf_PutLE(*r->prgImage, static_cast<size_t>(offset), static_cast<uint32_t>(value), 2);
    return true;
}

// Output lines of one session, kept apart from the installed host.
class SessionMessages : public IHost
{
public:
    void OutputLine(const wxString& line) override { lines.push_back(std::string(line.utf8_str())); }
    // The prefix keeps a message distinct from an output line when the lines of two runs are
    // compared. It answers Ok at once, so a compile does not wait for a user.
    int Message(const wxString& text, const wxString&, int) override
    {
        lines.push_back("message " + std::string(text.utf8_str()));
        return Ok;
    }
    bool Progress(int, const wxString&, const wxString&) override { return true; }
    void Busy(bool, const wxString&) override {}
    std::vector<std::string> lines;
};

class SessionProjectHost : public ICompileHost
{
public:
    explicit SessionProjectHost(CLadderDoc* d) : doc(d) {}
    CLadderDoc* OpenDocument() override { return doc; }
    // Not owned. It is public so that a test can set it to null and act as a host without an open
    // project.
    CLadderDoc* doc;
};

struct SessionOutcome {
    // Starts at a value other than 0, so an outcome that was never filled in fails the result
    // check.
    int result = -1;
    std::vector<std::string> lines;
    CompileImages images;
    std::vector<std::string> il; // every block's instruction list
};

// The images that differ, by name ("" when none does).
std::string Differing(const CompileImages& a, const CompileImages& b)
{
    std::string names;
    // Holds pointers, so no image is copied. Each name ends in a space, so several differences
    // read as a list, such as "prg const ".
    const std::tuple<const char*, const ByteBuf*, const ByteBuf*> images[] = {
        {"prg ", &a.prgImage, &b.prgImage},       {"cPrg ", &a.cPrgImage, &b.cPrgImage},
        {"const ", &a.constImage, &b.constImage}, {"src ", &a.srcImage, &b.srcImage},
        {"param ", &a.paramImage, &b.paramImage}, {"devParam ", &a.devParamImage, &b.devParamImage}};
    for (const auto& [name, x, y] : images)
        if (*x != *y)
            names += name;
    return names;
}

// One project with its own document host and device blocks.
struct SessionProject {
    // Declared before the document, which keeps a pointer to it: members are destroyed in reverse
    // order, so the document goes first.
    doctest::RecordingDocHost docHost;
    std::unique_ptr<CLadderDoc> doc;
    CDevParamBlocks device;
    int target;

    // The hash byte goes into both the device hash and the password, giving two projects different
    // device data to mix up.
    SessionProject(int model, int targetNumber, unsigned char hashByte) : target(targetNumber)
    {
        doc = std::make_unique<CLadderDoc>(&docHost);
        doc->SetPlcType(static_cast<uint32_t>(model));
        EXPECT_TRUE(doc->InitNew());
        device.hash = {hashByte, 0x42};
        device.hashResult = 0;
        device.pwd[0] = hashByte;
    }

    void Block(CProgramBlock& block, const std::vector<std::vector<std::string>>& rungs)
    {
        compilertest::FillRungs(*block.GetNetworks(), rungs);
    }
    CProgramBlock& Main() { return *doc->GetBlocks()->MainList().front(); }
    CProgramBlock& Add(int type)
    {
        CProgramBlock* b = doc->GetBlocks()->CreateBlock(type);
        EXPECT_TRUE(b && b->CreateNetworks());
        return *b;
    }

    // Session, host and output are locals, so two calls on different projects share none of them.
    // Two calls at once on the same project would share its document. The host and output are
    // declared before the session that points to them and so outlive it.
    SessionOutcome Compile()
    {
        SessionMessages out;
        SessionProjectHost host(doc.get());
        CompileSessionSetup setup;
        setup.host = &host;
        setup.out = &out;
        setup.device = &device;
        setup.target = target;
        CCompileSession session(setup);
        SessionOutcome o;
        o.result = Compile_RunAll(session);
        o.lines = out.lines;
        o.images = session.images;
        // The instruction lists are read from the document's networks, not from the session, so
        // they are collected after the compile. The fixed order of main, interrupt and subroutine
        // blocks lets two runs be compared entry by entry.
        for (const CProgramBlocks::List* list : {&doc->GetBlocks()->MainList(), &doc->GetBlocks()->InterruptList(),
                                                 &doc->GetBlocks()->SubroutineList()})
            for (const CProgramBlock* b : *list)
                for (const wxString& l : b->GetNetworks()->IlLines())
                    o.il.push_back(std::string(l.utf8_str()));
        return o;
    }
};

class SessionTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(models.ok());
        // Replaces the Normal target in a registry that outlives the test, hence the restore in
        // TearDown. The order of the hooks matters: the first four have the same signature, so
        // swapping two of them would still compile.
        CompileTarget_Register(CompileTargetId::Normal, {&Begin, &Link, &Check, &Record, &Finish, &Patch});
        // The log target exists before the threads log into it.
        wxLog::GetActiveTarget();
    }
    void TearDown() override
    {
        CompileTarget_RestoreBuiltIns();
    }

    // Must stay above the model table, whose initializer reads it; members are initialized in
    // declaration order.
    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{5, "mcu_Normal", ram, 176}, {6, "mcu_Normal", ram, 200}};
    // The source image carries the save time.
    FixedClock clock{1700000000};
    laddertest::LayoutEnv layout;
};

} // namespace

TEST_F(SessionTest, TwoProjectsOnTwoThreadsGiveWhatEachGivesAlone)
{
    // Jumps, MCS and an interrupt in one; edges, FOR, an SCR step and a
    // subroutine in the other, on another model with another head size.
    SessionProject a(5, CompileTargetId::Default, 0xA1);
    // Label 4 is jumped to from before and from after its rung, so both a forward and a backward
    // jump are resolved.
    a.Block(a.Main(), {{"||:I0.0 OUT:Q0.0"},
                       {"||:I0.1 v||:I0.2 OUT:Q0.1", ". ^|/|:I0.3 OUT:Q0.2"},
                       {"||:I0.0 JMP:4"},
                       {"||:I0.4 MCS"},
                       {"||:I0.5 OUT:Q0.3"},
                       {"- MCR"},
                       {"- LBL:4"},
                       {"||:I0.6 JMP:4"}});
    a.Block(a.Add(3), {{"||:I0.7 OUT:Q1.0"}});
    SessionProject b(6, CompileTargetId::Normal, 0xB2);
    b.Block(b.Main(), {{"||:I1.0 |P| OUT:Q1.1"},
                       {"||:I1.1 FOR:VW0,1,10"},
                       {"||:I1.2 |P| OUT:Q1.2"},
                       {"- NEXT"},
                       {"- LSCR:S0.0"},
                       {"||:I1.3 OUT:Q1.3"},
                       {"- SCRE"}});
    b.Block(b.Add(2), {{"||:I1.4 OUT:Q1.4"}});

    const SessionOutcome aloneA = a.Compile();
    const SessionOutcome aloneB = b.Compile();
    ASSERT_EQ(aloneA.result, 0) << aloneA.lines.back();
    ASSERT_EQ(aloneB.result, 0) << aloneB.lines.back();
    EXPECT_EQ(aloneA.lines.back(), "code:" + std::to_string(aloneA.images.prgImage.size()) +
                                       "; param:176; DevPm:2; src:" +
                                       std::to_string(aloneA.images.srcImage.size()));
    EXPECT_EQ(aloneB.images.paramImage.size(), 200u);
    // If both projects gave the same program, a mix-up between the threads could go unnoticed.
    EXPECT_NE(aloneA.images.prgImage, aloneB.images.prgImage);
    // Compiling a project again gives the same.
    const SessionOutcome againA = a.Compile();
    EXPECT_EQ(againA.lines, aloneA.lines);
    EXPECT_EQ(Differing(againA.images, aloneA.images), "");

    // How the threads interleave varies from run to run, so a single round could miss an overlap.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Each thread writes only its own outcome, and both are read only after the joins.
        SessionOutcome atOnceA, atOnceB;
        std::thread ta([&] { atOnceA = a.Compile(); });
        std::thread tb([&] { atOnceB = b.Compile(); });
        ta.join();
        tb.join();
        EXPECT_EQ(atOnceA.result, 0);
        EXPECT_EQ(atOnceB.result, 0);
        EXPECT_EQ(atOnceA.lines, aloneA.lines);
        EXPECT_EQ(atOnceB.lines, aloneB.lines);
        EXPECT_EQ(Differing(atOnceA.images, aloneA.images), "");
        EXPECT_EQ(Differing(atOnceB.images, aloneB.images), "");
        EXPECT_EQ(atOnceA.il, aloneA.il);
        EXPECT_EQ(atOnceB.il, aloneB.il);
    }
}

TEST_F(SessionTest, WholeCompileEntryPublishesItsImagesAndTheBlockEntryLeavesThem)
{
    SessionProject a(5, CompileTargetId::Normal, 0xA1);
    a.Block(a.Main(), {{"||:I0.0 OUT:Q0.0"}});
    // The project's target travels in its source image.
    a.doc->SetCodeGenTarget(CompileTargetId::Normal);
    const SessionOutcome alone = a.Compile();
    ASSERT_EQ(alone.result, 0);

    // The entries compile the open project of the installed host into a
    // session of their own.
    RecordingHost out;
    SessionProjectHost host(a.doc.get());
    InstallCompileHost(&host);
    InstallDevParamImage(&a.device);
    // Stale content that the whole compile has to replace; code appended to it would fail the
    // comparison below.
    GetPrgBuf() = {9};
    ASSERT_EQ(g_Copile_x_all(0), 0);
    EXPECT_EQ(GetPrgBuf(), alone.images.prgImage);
    EXPECT_EQ(GetParam1Buf(), alone.images.paramImage);
    EXPECT_EQ(GetSrcBuf(), alone.images.srcImage);
    EXPECT_EQ(GetCfgBufA(), alone.images.devParamImage);
    EXPECT_EQ(GetConstBuf(), alone.images.constImage);
    std::vector<std::string> lines;
    for (const wxString& l : out.lines)
        lines.push_back(std::string(l.utf8_str()));
    EXPECT_EQ(lines, alone.lines);

    // A copy, because a reference to the buffer would compare equal to itself whatever the block
    // entry did.
    const ByteBuf before = GetPrgBuf();
    EXPECT_EQ(g_Copile_x_block(&a.Main()), 0);
    EXPECT_EQ(GetPrgBuf(), before);
    // Without a project the images stay too.
    host.doc = nullptr;
    EXPECT_EQ(g_Copile_x_all(0), Compile_Failed);
    EXPECT_EQ(GetPrgBuf(), before);
    // The installed pointers refer to locals of this test, so they are withdrawn before those go
    // out of scope.
    InstallCompileHost(nullptr);
    InstallDevParamImage(nullptr);
}

TEST_F(SessionTest, RecordPointsIntoItsSession)
{
    CCompileSession one, two;
    const IlInsRec& rec = one.compiler.Record();
    EXPECT_EQ(rec.prgImage, &one.images.prgImage);
    EXPECT_EQ(rec.cPrgImage, &one.images.cPrgImage);
    EXPECT_EQ(rec.constImage, &one.images.constImage);
    EXPECT_EQ(rec.srcImage, &one.images.srcImage);
    EXPECT_EQ(rec.paramImage, &one.images.paramImage);
    EXPECT_EQ(rec.devParamImage, &one.images.devParamImage);
    EXPECT_EQ(rec.ramRes, &one.ramRes);
    EXPECT_NE(two.compiler.Record().prgImage, rec.prgImage);
    // The hooks act on their own session's compiler and labels.
    one.compiler.Record().NextEuIndex();
    EXPECT_EQ(one.compiler.EuCount(), 1);
    EXPECT_EQ(two.compiler.EuCount(), 0);
    // The label is defined through the compiler, given its address through the record and read
    // back through the compiler, which shows that both reach the same table. The other session
    // must not find it.
    one.compiler.Labels().Label_DefineNo(3, {});
    one.compiler.Record().Label_SetAddressNo(3, 77);
    EXPECT_EQ(one.compiler.Labels().Find("3")->address, 77);
    EXPECT_EQ(two.compiler.Labels().Find("3"), nullptr);
}
