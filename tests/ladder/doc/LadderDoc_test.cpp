// The project document: new projects, the cleared records, title and flags,
// the save, save-as and close flows, and its walks over the blocks.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "support/host/Host.h"
#include "tests/common/FixedClock.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/ladder/model/StreamTestUtil.h"

using testutil::FromHex;

namespace {

using doctest::RecordingDocHost;
using doctest::RecordingPage;
using doctest::ScriptedDoc;
using doctest::Str;

// The context also answers 8 when no project is open, so a test that has to tell the two apart
// must use another model, as CurrentModelIsEightUntilOneIsSet does with 3.
constexpr int Model = 8;

std::string Bytes(const uint8_t* p, size_t n)
{
    // The length is passed explicitly, so zero bytes inside the record do not end the string.
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A document on the shipped models with a recording host; `open` makes a new project.
struct DocFixture {
    moduletest::ModuleTable models;
    RecordingHost messages;
    RecordingDocHost host;
    // Declared last and so destroyed first: the document holds a pointer to `host` and may still
    // call it, and the model table is still there, while it is torn down.
    ScriptedDoc doc{&host};

    // The model has to be set before InitNew, since without one the project stays empty. The calls
    // made on the way are dropped, so a test sees only its own. A failed ASSERT here leaves this
    // helper but does not stop the test that called it.
    void NewProject()
    {
        doc.SetPlcType(Model);
        ASSERT_TRUE(doc.InitNew());
        host.Take();
    }
    std::vector<std::string> BlockNames() const
    {
        std::vector<std::string> names;
        for (const CProgramBlock* b : doc.GetBlocks()->AllBlocks())
            names.push_back(Str(b->GetName()));
        return names;
    }
};

} // namespace

// Checks what InitNew builds for a set model, and also what it publishes: the memory image and the
// ladder context are reached through global functions and must be those of this document.
TEST(LadderDoc, NewProjectHasTheThreeDefaultBlocksEachWithOneEmptyRung)
{
    DocFixture f;
    f.doc.SetPlcType(Model);
    ASSERT_TRUE(f.doc.InitNew());

    // AllBlocks lists the interrupt before the subroutine; the search checked in
    // FindWalksMainThenSubroutinesThenInterrupts goes the other way round.
    EXPECT_EQ(f.BlockNames(), (std::vector<std::string>{"Main", "INT-0", "SBR-0"}));
    for (const CProgramBlock* b : f.doc.GetBlocks()->AllBlocks()) {
        ASSERT_NE(b->GetNetworks(), nullptr);
        ASSERT_EQ(b->GetNetworks()->GetRungCount(), 1) << Str(b->GetName());
        const CRung* rung = b->GetNetworks()->GetRung(0);
        EXPECT_EQ(rung->GetNumber(), 1);
        EXPECT_TRUE(rung->GetTitleText().GetText().empty());
        // An empty rung is one wired row: HLINE .. NOP.
        ASSERT_EQ(rung->GetRowCount(), 1);
        EXPECT_EQ(rung->GetElementAt(0, rung->GetColumnCount() - 1)->GetType(), ElemId::NOP);
    }
    EXPECT_TRUE(f.doc.IsOpen());
    EXPECT_FALSE(f.doc.IsLocked());
    EXPECT_TRUE(f.host.Called("ioconfig 2"));
    EXPECT_TRUE(f.host.Called("image 8"));
    ASSERT_NE(f.doc.GetMemImage(), nullptr);
    // The same object and not just an equal one, so values written to the document's image are
    // what other layers read.
    EXPECT_EQ(CurrentMemImage(), f.doc.GetMemImage());
    EXPECT_EQ(f.doc.GetMemImage()->GetPlcType(), Model);

    // One memory table over VB0..VB99, one status table, table 0 and table 1.
    ASSERT_EQ(f.doc.GetMemoryTables()->GetCount(), 1);
    EXPECT_EQ(Str(f.doc.GetMemoryTables()->GetTable(0)->GetTitle()), "VB0:100");
    ASSERT_EQ(f.doc.GetStatusTables()->GetCount(), 1);
    EXPECT_EQ(Str(f.doc.GetStatusTables()->GetTable(0)->GetTitle()), "CHT0");
    ASSERT_EQ(f.doc.GetSymbolTables()->GetCount(), 2);
    // Table 0 lists the blocks by name and short name.
    const CSymbolHash& blocks = f.doc.GetSymbolTables()->GetTable(0)->Symbols();
    ASSERT_EQ(blocks.GetCount(), 3);
    // A block symbol has the block's name as its name and the short name as its address: "SBR-0"
    // stands at "SBR0".
    EXPECT_EQ(Str(blocks.Get(2)->GetName()), "SBR-0");
    EXPECT_EQ(Str(blocks.Get(2)->GetAddress()), "SBR0");

    // The document answers the model's questions: operands parse for model 8.
    EXPECT_EQ(LadderContext().CurPlcType(), Model);
    // Subroutine 0 is the default block SBR-0; no other subroutine exists yet, so 1 must be
    // unknown.
    EXPECT_TRUE(LadderContext().HasSubroutine(0));
    EXPECT_FALSE(LadderContext().HasSubroutine(1));
    EXPECT_EQ(LadderContext().SymbolTables(), f.doc.GetSymbolTables());
}

TEST(LadderDoc, NewProjectNamesAreUntitledAndCount)
{
    DocFixture f;
    f.NewProject();
    const std::string first = Str(f.doc.GetTitle());
    // rfind with position 0 only tests the start of the string, so this is a check for the prefix.
    ASSERT_EQ(first.rfind("Untitled-", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 5), ".devx");
    // An unsaved project has its bare title as path, which is why the directory is empty while the
    // extension is already there.
    EXPECT_EQ(Str(f.doc.GetFilePath()), first);
    EXPECT_EQ(Str(f.doc.GetDirectory()), "");
    EXPECT_EQ(Str(f.doc.GetExtension()), "devx");

    // A second document on the same host, alive together with the first, must take the next
    // number.
    ScriptedDoc second(&f.host);
    second.SetPlcType(Model);
    second.InitNew();
    // "Untitled-" has nine characters, so the number starts at index 9, and stoi stops at the dot:
    // "Untitled-4.devx" gives 4. The number is read and not fixed, because the count depends on
    // the projects made before this test.
    const int n1 = std::stoi(first.substr(9));
    EXPECT_EQ(Str(second.GetTitle()), "Untitled-" + std::to_string(n1 + 1) + ".devx");
}

// InitNew without SetPlcType succeeds, but makes no blocks, tables or image. Code that works on an
// open document must therefore expect null here.
TEST(LadderDoc, NewProjectWithoutModelIsNamedAndOpenButEmpty)
{
    DocFixture f;
    ASSERT_TRUE(f.doc.InitNew());
    EXPECT_TRUE(f.doc.IsOpen());
    EXPECT_FALSE(f.doc.GetTitle().empty());
    EXPECT_TRUE(f.doc.GetBlocks()->AllBlocks().empty());
    EXPECT_EQ(f.doc.GetMemoryTables(), nullptr);
    EXPECT_EQ(f.doc.GetStatusTables(), nullptr);
    EXPECT_EQ(f.doc.GetMemImage(), nullptr);
    EXPECT_FALSE(f.host.Called("ioconfig 2"));
    // Without an image the model still changes.
    EXPECT_TRUE(f.doc.SetTargetType(Model));
    EXPECT_EQ(f.doc.GetPlcType(), static_cast<uint32_t>(Model));
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(LadderDoc, ClearContentsLeavesTheResetHeaderAndTheDefaultParameterRecord)
{
    DocFixture f;
    // The reset header carries the current time, so the clock is frozen to make its bytes
    // predictable.
    streamtest::FrozenClock clock(0x5F5E1234);
    f.NewProject();
    // Something in every part of the records that the reset must undo.
    f.doc.Header().bytes.fill(0xEE);
    f.doc.PlcParam().bytes.fill(0xEE);
    // Marks these views as open in the host, so that the reset finds something to close. The list
    // expected at the end fixes the order: for "ld" a code is sent first, then its pages go, then
    // the view.
    f.host.openViews = {"symbol", "cross", "sysblock", "ld", "stlv"};

    ASSERT_TRUE(f.doc.ClearContents());

    std::string header(ProjectHeaderRec::Size, '\0');
    header.replace(0, 4, FromHex("04 00 00 00"));
    // The frozen time 0x5F5E1234 with its lowest byte first.
    header.replace(8, 4, FromHex("34 12 5E 5F"));
    // Bytes 0F 27 are 0x270F = 9999, the number GetPlcType must give after the reset.
    header.replace(12, 2, FromHex("0F 27"));
    header.replace(1492, 4, FromHex("02 00 00 00"));
    EXPECT_EQ(testutil::Hex(Bytes(f.doc.Header().bytes.data(), ProjectHeaderRec::Size)), testutil::Hex(header));

    std::string param(PlcParamRec::Size, '\0');
    // The four pieces are 4 + 16 + 5 + 5 = 30 bytes, matching the length replaced; any other count
    // would shift the rest of the record. All bytes after them stay zero.
    param.replace(0, 30, FromHex("02 00 00 00"
                                 "00 00 03 00 01 00 00 00 00 00 03 00 01 00 00 00"
                                 "00 9C 00 64 00"
                                 "03 14 00 0C 00"));
    EXPECT_EQ(testutil::Hex(Bytes(f.doc.PlcParam().bytes.data(), PlcParamRec::Size)), testutil::Hex(param));
    EXPECT_EQ(f.doc.PlcParam(), DefaultPlcParam());

    EXPECT_TRUE(f.doc.GetBlocks()->AllBlocks().empty());
    EXPECT_EQ(f.doc.GetSymbolTables(), nullptr);
    EXPECT_EQ(f.doc.GetMemoryTables(), nullptr);
    EXPECT_EQ(f.doc.GetStatusTables(), nullptr);
    EXPECT_EQ(f.doc.GetPlcType(), 9999u);
    EXPECT_FALSE(f.doc.IsOpen());
    EXPECT_FALSE(f.doc.IsCompiled());
    // The order the views and other layers are told in.
    EXPECT_EQ(f.host.Take(),
              (std::vector<std::string>{"ioconfig 3", "destroy pages sysblock", "close symbol", "close cross",
                                        "crossref detach", "destroy stlv", "code ld 15", "destroy pages ld",
                                        "destroy ld", "release config", "workspace"}));
}

TEST(LadderDoc, TitleCarriesAStarWhileModified)
{
    DocFixture f;
    f.NewProject();
    const std::string name = Str(f.doc.GetTitle());
    // Set first, so that the check below proves that SetModified(true) clears it.
    f.doc.SetCompiled(true);
    f.doc.SetModified(true);
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"crossref stale", "title " + name + "*"}));
    EXPECT_FALSE(f.doc.IsCompiled());

    f.doc.SetCompiled(true);
    f.doc.SetModified(false);
    // Only the title is sent here: clearing the flag does not mark the cross reference as stale.
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"title " + name}));
    EXPECT_TRUE(f.doc.IsCompiled()) << "clearing modified leaves compiled";

    // The path is shown when there is one, else the title.
    f.doc.SetFileName("/home/u/prj/Plant.devx");
    f.doc.SetTitle("Plant.devx");
    EXPECT_EQ(Str(f.doc.GetFrameTitle()), "/home/u/prj/Plant.devx");
    EXPECT_EQ(Str(f.doc.GetDirectory()), "/home/u/prj/");
    EXPECT_EQ(Str(f.doc.GetBaseName()), "Plant");
    // With the path gone the frame falls back to the title, and the star is added to that as well.
    f.doc.SetFileName("");
    f.doc.SetModified(true);
    EXPECT_EQ(Str(f.doc.GetFrameTitle()), "Plant.devx*");
}

// QuerySave returns whether the caller may go on. Only Cancel stops it; No drops the modified flag
// without saving, and Yes saves.
TEST(LadderDoc, QuerySaveAsksOnlyWhenModified)
{
    struct Case {
        const char* what;
        bool modified;
        int answer;
        bool result;
        bool modifiedAfter;
        size_t saves;
    };
    // The last row uses an answer the question does not offer: the caller may go on, but nothing
    // is saved and the project stays modified.
    const Case cases[] = {
        {"unchanged", false, IHost::Yes, true, false, 0},
        {"no", true, IHost::No, true, false, 0},
        {"cancel", true, IHost::Cancel, false, true, 0},
        {"yes saves", true, IHost::Yes, true, false, 1},
        {"any other answer", true, IHost::Ok, true, true, 0},
    };
    for (const Case& c : cases) {
        DocFixture f;
        f.NewProject();
        f.doc.SetFileName("/p/Plant.devx");
        f.doc.SetTitle("Plant.devx");
        // Together with the .devx path this lets Save write straight to the file; a project not
        // yet saved would go through the file selector instead.
        f.doc.SetSaved(true);
        f.doc.SetModified(c.modified);
        f.messages.answers = {c.answer};
        EXPECT_EQ(f.doc.QuerySave(), c.result) << c.what;
        EXPECT_EQ(f.doc.IsModified(), c.modifiedAfter) << c.what;
        EXPECT_EQ(f.doc.saved.size(), c.saves) << c.what;
        // An unmodified project must not ask at all, so the message list stays empty.
        ASSERT_EQ(f.messages.messages.size(), c.modified ? 1u : 0u) << c.what;
        if (c.modified) {
            const auto& m = f.messages.messages[0];
            EXPECT_EQ(Str(m.text), "Do you want to save changes to project Plant.devx?\n\t\t"
                                   "当前文档未保存，是否保存Plant.devx?");
            EXPECT_EQ(Str(m.caption), "KavelStudio");
            EXPECT_EQ(m.style, IHost::StyleYesNoCancel | IHost::IconQuestion);
        }
    }
}

TEST(LadderDoc, SaveOfANewProjectGoesToSaveAs)
{
    DocFixture f;
    f.NewProject();
    f.doc.SetModified(true);
    const wxString path = f.doc.GetFilePath();
    const wxString title = f.doc.GetTitle();
    f.host.Take();

    // Cancelling the selector changes nothing.
    f.host.saveAnswer = "";
    // An empty answer from the selector means that it was cancelled.
    EXPECT_FALSE(f.doc.Save());
    EXPECT_EQ(f.doc.GetFilePath(), path);
    EXPECT_EQ(f.doc.GetTitle(), title);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(f.doc.IsSaved());
    EXPECT_TRUE(f.doc.saved.empty());
    // The suggested name is the title without its five characters ".devx", so "Untitled-4.devx" is
    // offered as "Untitled-4". The folder is empty because the new project has none.
    ASSERT_EQ(f.host.Take().front(), "choose Save as||" + Str(title).substr(0, Str(title).size() - 5) +
                                         "|devx|KavelStudio(*.devx)|*.devx");

    f.host.saveAnswer = "/home/u/Plant.devx";
    EXPECT_TRUE(f.doc.Save());
    EXPECT_EQ(f.doc.saved, (std::vector<std::string>{"/home/u/Plant.devx"}));
    EXPECT_TRUE(f.doc.IsSaved());
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(Str(f.doc.GetTitle()), "Plant.devx");
    EXPECT_TRUE(f.host.Called("recent /home/u/Plant.devx"));
    EXPECT_EQ(Str(f.doc.GetFrameTitle()), "/home/u/Plant.devx");

    // Saved and unchanged: nothing to do.
    f.host.Take();
    // Returns true without a write: the count of saves below stays at one.
    EXPECT_TRUE(f.doc.Save());
    EXPECT_EQ(f.doc.saved.size(), 1u);
}

// The name typed in the Save-as selector: without an extension it is saved as
// .devx (asking again when that file exists, which the selector did not ask
// about); with one no project file has, it is refused with a message and the
// project keeps its name; a failed write keeps it too.
TEST(LadderDoc, SaveAsSavesATypedNameAsAProjectFileOrKeepsTheOldName)
{
    testutil::TempDir dir;
    // A real file, because the check for an existing name looks at the disk, although ScriptedDoc
    // itself writes nothing.
    ASSERT_TRUE(testutil::WriteFile(dir.file("taken.devx"), "old"));
    const std::string d = dir.path() + "/";
    struct Case {
        std::string typed;
        std::vector<int> answers; // to the replace question
        bool writes;              // the file is written
        std::string savedTo;
        const char* message;      // the caption of a message box, "" for none
    };
    // A trailing dot counts as no extension, and known extensions are accepted in either case and
    // kept as typed. Only the last extension counts, so "pump2.devx.bak" is refused.
    const Case cases[] = {
        {d + "pump2", {}, true, d + "pump2.devx", ""},
        {d + "pump2.", {}, true, d + "pump2.devx", ""},
        {d + "pump2.devx", {}, true, d + "pump2.devx", ""},
        {d + "pump2.DEV6", {}, true, d + "pump2.DEV6", ""},
        {d + "pump2.dev", {}, true, d + "pump2.dev", ""},
        {d + "taken", {IHost::Yes}, true, d + "taken.devx", "Save as"},
        {d + "taken", {IHost::No}, false, "", "Save as"},
        {d + "pump2.txt", {}, false, "", "file error"},
        {d + "pump2.devx.bak", {}, false, "", "file error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DocFixture f;
        f.NewProject();
        f.doc.SetModified(true);
        const wxString path = f.doc.GetFilePath();
        const wxString title = f.doc.GetTitle();
        // The selector returns the name exactly as typed; adding the extension is the document's
        // part.
        f.host.saveAnswer = c.typed;
        f.messages.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(f.doc.SaveAs(), c.writes);
        if (c.writes) {
            EXPECT_EQ(f.doc.saved, (std::vector<std::string>{c.savedTo}));
            // The frame shows the bare path without a star, which also proves that the modified
            // flag was cleared.
            EXPECT_EQ(Str(f.doc.GetFrameTitle()), c.savedTo);
            EXPECT_TRUE(f.host.Called("recent " + c.savedTo));
            EXPECT_TRUE(f.doc.IsSaved());
        } else {
            EXPECT_TRUE(f.doc.saved.empty());
            EXPECT_EQ(f.doc.GetFilePath(), path);
            EXPECT_EQ(f.doc.GetTitle(), title);
            // After a refusal the frame still shows the old title with its star, since the changes
            // are still unsaved.
            EXPECT_EQ(f.doc.GetFrameTitle(), title + "*");
            EXPECT_TRUE(f.doc.IsModified());
            EXPECT_FALSE(f.doc.IsSaved());
        }
        if (*c.message == 0) {
            EXPECT_TRUE(f.messages.messages.empty());
            continue;
        }
        ASSERT_EQ(f.messages.messages.size(), 1u);
        const RecordingHost::MessageCall& m = f.messages.messages[0];
        EXPECT_EQ(Str(m.caption), c.message);
        if (std::string(c.message) == "Save as") {
            // The question names the completed file, not the typed text: "taken" asks about
            // "taken.devx".
            EXPECT_EQ(Str(m.text), d + "taken.devx already exists.\nDo you want to replace it?");
            EXPECT_EQ(m.style, IHost::StyleYesNo | IHost::IconQuestion);
        } else {
            EXPECT_EQ(Str(m.text), "Could not save " + c.typed + ": a project is saved as a .devx, .dev6 or .dev file.");
            EXPECT_EQ(m.style, IHost::StyleOk | IHost::IconWarning);
        }
    }

    // A write that fails keeps the name the project had.
    DocFixture f;
    f.NewProject();
    f.doc.SetModified(true);
    const wxString title = f.doc.GetTitle();
    f.doc.saveOk = false;
    f.host.saveAnswer = d + "pump3";
    EXPECT_FALSE(f.doc.SaveAs());
    // The attempt is recorded although it failed, which shows that the extension was added before
    // the write.
    EXPECT_EQ(f.doc.saved, (std::vector<std::string>{d + "pump3.devx"}));
    EXPECT_EQ(f.doc.GetTitle(), title);
    // A new project has its title as path, so this proves that the failed path was not kept.
    EXPECT_TRUE(f.doc.GetFilePath() == title);
    EXPECT_EQ(f.doc.GetFrameTitle(), title + "*");
    EXPECT_FALSE(f.host.Called("recent " + d + "pump3.devx"));
}

TEST(LadderDoc, SaveOfASavedProjectKeepsOrFixesItsExtension)
{
    struct Case {
        const char* path;
        const char* savedTo;
        bool recent;
    };
    // A missing or unknown extension becomes .devx, and the changed name is added to the recent
    // files. The three project extensions are kept, and the path is not added again.
    const Case cases[] = {
        {"/p/Plant.txt", "/p/Plant.devx", true},
        {"/p/Plant", "/p/Plant.devx", true},
        {"/p/Plant.devx", "/p/Plant.devx", false},
        {"/p/Plant.dev6", "/p/Plant.dev6", false},
        {"/p/Plant.dev", "/p/Plant.dev", false},
    };
    for (const Case& c : cases) {
        DocFixture f;
        f.NewProject();
        f.doc.SetFileName(c.path);
        f.doc.SetSaved(true);
        f.doc.SetModified(true);
        // Drops the earlier calls, so a "recent" line found later can only come from Save.
        f.host.Take();
        EXPECT_TRUE(f.doc.Save()) << c.path;
        EXPECT_EQ(f.doc.saved, (std::vector<std::string>{c.savedTo})) << c.path;
        EXPECT_EQ(Str(f.doc.GetFrameTitle()), c.savedTo) << c.path;
        EXPECT_EQ(f.host.Called("recent " + std::string(c.savedTo)), c.recent) << c.path;
    }

    // A failed save reports false and leaves the project modified.
    DocFixture f;
    f.NewProject();
    f.doc.SetFileName("/p/Plant.devx");
    f.doc.SetSaved(true);
    f.doc.SetModified(true);
    f.doc.saveOk = false;
    EXPECT_FALSE(f.doc.Save());
    EXPECT_TRUE(f.doc.IsModified());
}

// Two ways to leave a project: CloseProject asks first and can be cancelled, Discard drops the
// project without a question being set up here. They also leave the saved flag differently, false
// after CloseProject and true after Discard.
TEST(LadderDoc, CloseProjectAndDiscard)
{
    DocFixture f;
    f.NewProject();
    f.doc.SetCodeGenTarget(CodeGen::C);
    f.doc.SetModified(true);
    f.doc.SetLocked(true);

    // Cancel must leave everything in place, including the blocks and the code generation target.
    f.messages.answers = {IHost::Cancel};
    EXPECT_FALSE(f.doc.CloseProject());
    EXPECT_EQ(f.doc.GetBlocks()->AllBlocks().size(), 3u);
    EXPECT_EQ(f.doc.CodeGenTarget(), CodeGen::C);

    // No closes without saving; all flags and the target go back to their defaults.
    f.messages.answers = {IHost::No};
    EXPECT_TRUE(f.doc.CloseProject());
    EXPECT_TRUE(f.doc.GetBlocks()->AllBlocks().empty());
    EXPECT_FALSE(f.doc.IsModified() || f.doc.IsSaved() || f.doc.IsOpen() || f.doc.IsLocked());
    EXPECT_EQ(f.doc.CodeGenTarget(), CodeGen::Default);

    // The same document is used again, so closing must leave it ready for another InitNew.
    f.NewProject();
    EXPECT_TRUE(f.doc.Discard());
    EXPECT_TRUE(f.doc.IsSaved());
    EXPECT_FALSE(f.doc.IsOpen());
    EXPECT_TRUE(f.doc.GetFilePath().empty());
    wxString name;
    f.doc.GetDisplayName(name);
    EXPECT_FALSE(name.empty()) << "the title stays";
    // Checked with no path left after Discard.
    EXPECT_FALSE(f.doc.Revert());
}

// The closed project's name goes with it: the last title the frame is given
// is that of no project, and a project read into the document after names it.
TEST(LadderDoc, CloseProjectLeavesTheTitleOfNoProject)
{
    DocFixture f;
    f.NewProject();
    f.doc.SetFileName("/p/Plant.devx");
    f.doc.SetTitle("Plant.devx");
    f.doc.SetModified(true);
    // Drops the titles sent while the project was set up, so that those collected below come from
    // closing it.
    f.host.Take();
    f.messages.answers = {IHost::No};
    ASSERT_TRUE(f.doc.CloseProject());
    std::vector<std::string> titles;
    // Closing may send several titles on the way; only the last one counts, since that is what the
    // frame keeps showing.
    for (const std::string& call : f.host.Take())
        if (call.rfind("title", 0) == 0)
            titles.push_back(call);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "title ");
    EXPECT_EQ(Str(f.doc.GetFrameTitle()), "");
    // Anything that refreshes the title before the next project shows none.
    f.doc.SetModified(false);
    // An empty name is shown here only if the stored title and path are both gone; a frame cleared
    // once would get the old name back.
    EXPECT_EQ(f.host.Take().back(), "title ");
    f.NewProject();
    EXPECT_TRUE(f.doc.GetFrameTitle().StartsWith("Untitled-"));
}

// A new project is created when it is made: the first of a document that held
// none before, and one made after another was closed.
TEST(LadderDoc, NewProjectCarriesTheTimeItWasMade)
{
    // The fixture builds its document at this time and the project is made at a later one, so a
    // time taken in the constructor would be noticed.
    FixedClock clock(1700000000);
    DocFixture f;
    clock.Set(1710000000);
    f.NewProject();
    EXPECT_EQ(f.doc.Header().CreatedTime(), 1710000000u);
    EXPECT_EQ(f.doc.Header().Version(), ProjectHeaderRec::CurrentVersion);
    EXPECT_EQ(f.doc.Header().Format(), ProjectHeaderRec::FormatWord);

    // Closing and the next project are an hour apart (3600 seconds), so a time left over from the
    // reset on closing would fail below.
    clock.Set(1720000000);
    ASSERT_TRUE(f.doc.CloseProject());
    clock.Set(1720003600);
    f.NewProject();
    EXPECT_EQ(f.doc.Header().CreatedTime(), 1720003600u);

    // Saved and read again later, it keeps that time.
    testutil::TempDir dir;
    const wxString path = wxString::FromUTF8(dir.file("made.dev"));
    // Plain documents without a host, not ScriptedDoc: this part needs a real file to be written
    // and read.
    CLadderDoc writer;
    clock.Set(1730000000);
    writer.SetPlcType(Model);
    ASSERT_TRUE(writer.InitNew());
    // Creation and saving get different times, so that the two header fields cannot be mistaken
    // for each other.
    clock.Set(1740000000);
    ASSERT_TRUE(writer.SaveFile(path));
    CLadderDoc reader;
    ASSERT_TRUE(reader.OpenFile(path));
    EXPECT_EQ(reader.Header().CreatedTime(), 1730000000u);
    EXPECT_EQ(reader.Header().SavedTime(), 1740000000u);
}

// A document made or gone leaves the target of another as it is.
TEST(LadderDoc, EachDocumentHoldsItsOwnCodeGenTarget)
{
    CLadderDoc first;
    EXPECT_EQ(first.CodeGenTarget(), CodeGen::Default);
    first.SetCodeGenTarget(CodeGen::Mcs51);
    {
        // The inner scope destroys the second document before the last check, so its destruction
        // is covered as well as its setting.
        CLadderDoc second;
        EXPECT_EQ(second.CodeGenTarget(), CodeGen::Default);
        second.SetCodeGenTarget(CodeGen::C);
        EXPECT_EQ(first.CodeGenTarget(), CodeGen::Mcs51);
    }
    EXPECT_EQ(first.CodeGenTarget(), CodeGen::Mcs51);
}

// The order of choice is the title, then the file name without its folder, then "unnamed". The
// steps add one source at a time, so each must win over the one before.
TEST(LadderDoc, DisplayName)
{
    DocFixture f;
    wxString name;
    f.doc.GetDisplayName(name);
    EXPECT_EQ(Str(name), "unnamed");
    f.doc.SetFileName("/p/Plant.devx");
    f.doc.GetDisplayName(name);
    EXPECT_EQ(Str(name), "Plant.devx");
    f.doc.SetTitle("Line 2");
    f.doc.GetDisplayName(name);
    EXPECT_EQ(Str(name), "Line 2");
}

TEST(LadderDoc, WalksTellEveryBlocksPage)
{
    DocFixture f;
    f.NewProject();
    // One page for each default block. The blocks keep plain pointers to them, and the vector is
    // destroyed before the fixture, so DetachViews has to run before the test ends.
    std::vector<RecordingPage> pages(3);
    const auto blocks = f.doc.GetBlocks()->AllBlocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->SetLadderPage(&pages[i]);
    // Marks the ladder view as open for the code that is expected to reach it after the comments
    // are deleted.
    f.host.openViews = {"ld"};
    for (CProgramBlock* b : blocks)
        b->GetNetworks()->GetRung(0)->GetTitleText().SetText("comment");

    f.doc.SetViewMode(true);
    f.doc.SetViewMode(false);
    f.doc.DeleteAllComments();
    // Set only after the comments are deleted, so the compiled flag checked below must have been
    // cleared by SetTargetType.
    f.doc.SetCompiled(true);
    f.doc.SetTargetType(7);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Four hints for five calls, because SetCompiled sends none. The comparison covers order
        // and count, so a hint sent twice to a page would fail too.
        EXPECT_EQ(pages[i].calls, (std::vector<std::string>{"hint 11", "hint 12", "hint 8", "hint 1"}));
        EXPECT_TRUE(blocks[i]->GetNetworks()->GetRung(0)->GetTitleText().GetText().empty());
        blocks[i]->DetachViews();
    }
    EXPECT_TRUE(f.host.Called("code ld 14")) << "the find dialog refreshes after the comments went";
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(f.doc.IsCompiled());
    EXPECT_EQ(f.doc.GetPlcType(), 7u);
    // The document, its image and the context each answer for the model; all three must follow the
    // change.
    EXPECT_EQ(f.host.lastImage->GetPlcType(), 7);
    EXPECT_EQ(LadderContext().CurPlcType(), 7);
}

TEST(LadderDoc, FindWalksMainThenSubroutinesThenInterrupts)
{
    DocFixture f;
    f.NewProject();
    CProgramBlocks& blocks = *f.doc.GetBlocks();
    // Filled in the reverse of the expected order, so the result must come from the walk and not
    // from the order of editing.
    for (CProgramBlock* b : {blocks.InterruptList()[0], blocks.SubroutineList()[0], blocks.MainList()[0]}) {
        CElement* e = b->GetNetworks()->GetRung(0)->GetElementAt(0, 0);
        // Turns the first cell of the empty rung into a contact but passes its own row, column and
        // flags back in, so its place and links stay as they were.
        e->Init(ElemId::CONTACT, e->GetParentRow(), e->GetPosition().column, e->GetFlags());
        e->SetParamText(0, "M0.1");
    }
    std::vector<CCrossRefEntry> found;
    // The search text is in lower case while the operand is "M0.1", so a match also shows that
    // case is ignored.
    f.doc.ForAllBlocks(found, "m0.1", 0);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(Str(found[0].block->GetShortName()), "OB0");
    EXPECT_EQ(Str(found[1].block->GetShortName()), "SBR0");
    EXPECT_EQ(Str(found[2].block->GetShortName()), "INT0");
}

// Sets up one powered row by hand, without a compile, and checks that a refresh reads the
// contact's bit from the image and carries the power through to the last cell.
TEST(LadderDoc, MonitorRefreshEvaluatesThePowerFlowFromItsImage)
{
    DocFixture f;
    f.NewProject();
    CRung* rung = f.doc.GetBlocks()->MainList()[0]->GetNetworks()->GetRung(0);
    ASSERT_EQ(rung->GetColumnCount(), 3);
    CElement* contact = rung->GetElementAt(0, 0);
    contact->Init(ElemId::CONTACT, contact->GetParentRow(), contact->GetPosition().column, ElemLink::Rail);
    contact->SetParamText(0, "M0.1");
    ASSERT_FALSE(contact->GetParam(0)->IsMarkedInvalid());
    // Nets as the compiler numbers them: rail, 1, 2, ground.
    const int nets[3][2] = {{NetId::Vcc, 1}, {1, 2}, {2, NetId::Gnd}};
    for (int j = 0; j < 3; ++j) {
        rung->GetElementAt(0, j)->GetState().leftNet = nets[j][0];
        rung->GetElementAt(0, j)->GetState().rightNet = nets[j][1];
    }
    // Rebuilt after the cell type and nets were changed, and before the first refresh.
    rung->BuildRowArrays();
    rung->BuildCellArrays();

    // The bit has not been set yet, so the contact is open and the last cell must stay without
    // power. This shows that the later result comes from the bit.
    f.doc.ForEachBlockCollect();
    EXPECT_FALSE(rung->GetElementAt(0, 2)->GetState().rightPowered);
    // The bit that the operand M0.1 of the contact reads.
    f.host.lastImage->bits[{OperandType::M, 1}] = 1;
    f.doc.ForEachBlockCollect();
    EXPECT_TRUE(contact->GetState().operandOn);
    EXPECT_TRUE(rung->GetElementAt(0, 2)->GetState().rightPowered);
}

TEST(LadderDoc, DestructionDropsWhatItPublished)
{
    moduletest::ModuleTable models;
    // Outside the inner scope, because the document still uses its host while it is destroyed.
    RecordingDocHost host;
    {
        ScriptedDoc doc(&host);
        doc.SetPlcType(Model);
        doc.InitNew();
        doc.SetCodeGenTarget(CodeGen::Stm32);
        // Makes sure that an image was published, otherwise the null check after the scope would
        // prove nothing.
        ASSERT_NE(CurrentMemImage(), nullptr);
    }
    EXPECT_EQ(CurrentMemImage(), nullptr);
    EXPECT_EQ(CCompileSession().TargetNumber(), CodeGen::Default) << "a compile without a project";
    EXPECT_EQ(LadderContext().CurPlcType(), 8) << "the no-project answer";
    EXPECT_EQ(LadderContext().SymbolTables(), nullptr);
}

namespace {

// Passes every question to the installed model limits and records which models
// were asked about.
class ModelsAsked : public IPlcModelLimits
{
public:
    // real_ is bound before the body installs this object. The other way round it would refer to
    // this object itself, and each question would call itself without end.
    ModelsAsked() : real_(PlcModelLimits()) { InstallPlcModelLimits(this); }
    // Puts the earlier limits back. Nested objects of this kind must therefore be destroyed in
    // reverse order, as scopes do, and the earlier limits must outlive this one.
    ~ModelsAsked() override { InstallPlcModelLimits(&real_); }
    bool TypeEnabled(int model, int type) const override
    {
        asked.insert(model);
        return real_.TypeEnabled(model, type);
    }
    bool AddrInRange(int model, int type, uint32_t value) const override
    {
        asked.insert(model);
        return real_.AddrInRange(model, type, value);
    }
    bool InstEnabled(int model, uint32_t elemType) const override
    {
        asked.insert(model);
        return real_.InstEnabled(model, elemType);
    }
    // Mutable because the interface's questions are const but still have to be recorded.
    mutable std::set<int> asked;

private:
    const IPlcModelLimits& real_;
};

// "VB100" is a byte of model 8 (2048 variable bytes) but not of model 3 (100).
bool Vb100Valid()
{
    // The model comes from the current context, so the answer shows which model operand checks
    // really use and not just which number is stored.
    wxString text = "VB100";
    uint32_t value = 0;
    int type = 0;
    return Operand_Check(text, LadderContext().CurPlcType(), OperandKind::TAB_BYTEINPUT, value, type) ==
           Operand_CheckOk();
}

} // namespace

TEST(LadderDoc, CurrentModelIsEightUntilOneIsSet)
{
    DocFixture f;
    testutil::TempDir dir;
    const std::string s10 = dir.file("s10.devx");
    {
        // Writes the file that the last case reads, then goes out of scope before any case runs.
        // The rung gets operands, so that reading it back raises questions about the model.
        CLadderDoc writer(&f.host);
        writer.SetPlcType(3);
        ASSERT_TRUE(writer.InitNew());
        CRung& rung = *writer.GetBlocks()->MainList().front()->GetNetworks()->GetRung(0);
        streamtest::FillSample(rung, {"K O"}, {"M0.0", "Q0.0"}, "");
        ASSERT_TRUE(writer.SaveFile(s10));
    }
    // Removes the fixture's document from the context to get the answer given when there is none.
    InstallLadderContext(nullptr);
    EXPECT_EQ(LadderContext().CurPlcType(), 8) << "no document";
    EXPECT_TRUE(Vb100Valid()) << "no document";

    // Each step runs on a fresh document. The steps return nothing, as ASSERT needs; a failed one
    // leaves only the step, and the checks after it still run.
    struct Case {
        const char* what;
        std::function<void(CLadderDoc&, ModelsAsked&)> step;
        int model;
    } cases[] = {
        {"new document", [](CLadderDoc&, ModelsAsked&) {}, 8},
        {"after InitNew without a model", [](CLadderDoc& d, ModelsAsked&) { ASSERT_TRUE(d.InitNew()); }, 8},
        {"after InitNew on model 3",
         [](CLadderDoc& d, ModelsAsked&) {
             d.SetPlcType(3);
             ASSERT_TRUE(d.InitNew());
         },
         3},
        {"after CloseProject",
         [](CLadderDoc& d, ModelsAsked&) {
             d.SetPlcType(3);
             ASSERT_TRUE(d.InitNew());
             ASSERT_TRUE(d.CloseProject());
         },
         8},
        {"after reading a model-3 file",
         [&](CLadderDoc& d, ModelsAsked& asked) {
             // Forgets the models asked about up to here, so the set compared below comes from
             // OpenFile alone.
             asked.asked.clear();
             ASSERT_TRUE(d.OpenFile(s10));
             // The elements and operands were built while the file was read,
             // before the project was open: all of them asked about model 3.
             EXPECT_EQ(asked.asked, std::set<int>{3});
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the document, so the recording limits are still installed while the
        // document is destroyed.
        ModelsAsked asked;
        CLadderDoc doc(&f.host);
        // Constructing a document is enough to make it the context; no project has to be open.
        ASSERT_EQ(&LadderContext(), static_cast<const ILadderContext*>(&doc));
        c.step(doc, asked);
        EXPECT_EQ(doc.CurPlcType(), c.model);
        EXPECT_EQ(LadderContext().CurPlcType(), c.model);
        // Model 3 has 100 variable bytes, VB0 to VB99, so VB100 is just past its end, while model
        // 8 accepts it.
        EXPECT_EQ(Vb100Valid(), c.model == 8);
        if (c.model == 8) {
            // The 8 is only the answer to CurPlcType; the document itself must still say that no
            // model was chosen.
            EXPECT_EQ(doc.GetPlcType(), static_cast<uint32_t>(PlcModule_IdNotSet())) << "the stored model stays unset";
        }
    }
    // Makes the fixture's document the context again, since the test took it out and the documents
    // of the loop replaced it.
    InstallLadderContext(&f.doc);
}
