// Program blocks: numbering, capacity, names, renumbering, deletion, the
// clipboard and selection tests, and how blocks are shown and removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

using doctest::RecordingDocHost;
using doctest::RecordingPage;
using doctest::ScriptedDoc;
using doctest::Str;

// Fixture for tests that need a whole document. Members are built from top to bottom and destroyed
// in reverse, so host exists before doc takes its address and outlives it.
struct BlocksFixture {
    moduletest::ModuleTable models;
    RecordingHost messages;
    RecordingDocHost host;
    ScriptedDoc doc{&host};
    CProgramBlocks* blocks = nullptr;

    // A new project of model 8 starts with three blocks: main block 0, subroutine 0 and interrupt
    // 0. The counts and page orders expected below build on these.
    BlocksFixture()
    {
        doc.SetPlcType(8);
        doc.InitNew();
        blocks = doc.GetBlocks();
        // Drops the calls recorded while the project was set up, so that a test sees just the
        // calls it causes itself.
        host.Take();
    }
    std::vector<uint32_t> Numbers(const CProgramBlocks::List& list) const
    {
        std::vector<uint32_t> n;
        for (const CProgramBlock* b : list)
            n.push_back(b->GetNumber());
        return n;
    }
    CProgramBlock* Subroutine(uint32_t number) const { return blocks->FindSubroutine(number); }
};

} // namespace

// Subroutine 0 exists from the start, so three creations give 1, 2 and 3. Deleting 2 leaves a gap
// that the next creation fills; the one after finds 0 to 3 taken and gets 4. The list stays in
// number order although 2 was created after 3.
TEST(ProgramBlocks, NewSubroutinesTakeTheLowestFreeNumber)
{
    BlocksFixture f;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(f.blocks->CreateBlock(BlockType::Subroutine), nullptr);
    ASSERT_TRUE(f.blocks->DeleteBlock(f.Subroutine(2)));
    ASSERT_EQ(f.Numbers(f.blocks->SubroutineList()), (std::vector<uint32_t>{0, 1, 3}));

    EXPECT_EQ(f.blocks->CreateBlock(BlockType::Subroutine)->GetNumber(), 2u);
    EXPECT_EQ(f.blocks->CreateBlock(BlockType::Subroutine)->GetNumber(), 4u);
    EXPECT_EQ(f.Numbers(f.blocks->SubroutineList()), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    // Symbol table 0 follows the blocks.
    EXPECT_EQ(f.doc.GetSymbolTables()->GetTable(0)->Symbols().GetCount(), 7);
}

TEST(ProgramBlocks, ListsAreFullAt128AndOneMainBlock)
{
    BlocksFixture f;
    for (int type : {BlockType::Subroutine, BlockType::Interrupt}) {
        // The bound is the total over the three lists. For subroutines it is 1 + 128 + 1 = 130,
        // counting the main block and interrupt 0; for interrupts it is 1 + 128 + 128 = 257, as
        // the subroutine list is full by then. The loop ends with the list exactly full, so the
        // next creation is the first one refused.
        while (static_cast<int>(f.blocks->AllBlocks().size()) < 1 + 128 + (type == BlockType::Interrupt ? 128 : 1))
            ASSERT_NE(f.blocks->CreateBlock(type), nullptr);
        EXPECT_EQ(f.blocks->CreateBlock(type), nullptr) << "the 129th block of type " << type;
        // A taken-out number comes back.
        CProgramBlock* five = nullptr;
        for (CProgramBlock* b : f.blocks->AllBlocks())
            if (b->GetType() == type && b->GetNumber() == 5)
                five = b;
        ASSERT_TRUE(f.blocks->DeleteBlock(five));
        EXPECT_EQ(f.blocks->CreateBlock(type)->GetNumber(), 5u);
    }
    // Numbers 0 to 127 are all in use, and the block recreated as 5 went back to its place rather
    // than to the end.
    EXPECT_EQ(f.blocks->SubroutineList().back()->GetNumber(), 127u);

    EXPECT_EQ(f.blocks->CreateBlock(BlockType::Main), nullptr) << "a second main block";
    EXPECT_EQ(f.blocks->CreateBlock(4), nullptr);
    // Type 4 belongs to none of the three lists. The block lives on the stack, so the test relies
    // on both calls refusing it and leaving it with the caller.
    CProgramBlock stray(4, f.blocks);
    EXPECT_FALSE(f.blocks->AddBlock(&stray));
    EXPECT_FALSE(f.blocks->DeleteBlock(&stray));
    EXPECT_EQ(Str(stray.GetName()), "ErrType");
}

// A user name replaces the long name but leaves the short one alone: subroutine 3 called Filling
// is still SBR3. A main block is called Main just for number 0; number 2 gives OB-2. An unknown
// type gives ErrType for both names.
TEST(ProgramBlocks, NamesAndShortNames)
{
    struct Case {
        int type;
        uint32_t number;
        const char* user;
        const char* name;
        const char* shortName;
    };
    const Case cases[] = {
        {BlockType::Main, 0, "", "Main", "OB0"},
        {BlockType::Main, 2, "", "OB-2", "OB2"},
        {BlockType::Subroutine, 7, "", "SBR-7", "SBR7"},
        {BlockType::Interrupt, 127, "", "INT-127", "INT127"},
        {BlockType::Subroutine, 3, "Filling", "Filling", "SBR3"},
        {9, 1, "", "ErrType", "ErrType"},
    };
    for (const Case& c : cases) {
        CProgramBlock b(c.type, nullptr);
        b.SetNumber(c.number);
        b.SetUserName(wxString::FromUTF8(c.user));
        EXPECT_EQ(Str(b.GetName()), c.name);
        EXPECT_EQ(Str(b.GetShortName()), c.shortName);
    }
}

TEST(ProgramBlocks, ChangeBlockNumber)
{
    BlocksFixture f;
    f.blocks->CreateBlock(BlockType::Subroutine);
    f.blocks->CreateBlock(BlockType::Subroutine);
    CProgramBlock* sbr0 = f.Subroutine(0);

    // Its own number counts as taken.
    f.host.numberAnswer = 0;
    EXPECT_FALSE(f.blocks->ChangeBlockNumber(sbr0));
    // The last three fields are the current number and the permitted range, here 0 in 0 to 127.
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"number message|prompt|caption|0|0|127"}));
    f.host.numberAnswer = 2;
    EXPECT_FALSE(f.blocks->ChangeBlockNumber(sbr0)) << "taken by another block";
    // Number 9 is free, so the cancelled dialog is the sole reason for this refusal. The same
    // answer succeeds below once the dialog is confirmed.
    f.host.numberOk = false;
    f.host.numberAnswer = 9;
    EXPECT_FALSE(f.blocks->ChangeBlockNumber(sbr0)) << "cancelled";
    EXPECT_EQ(sbr0->GetNumber(), 0u);

    f.host.numberOk = true;
    EXPECT_TRUE(f.blocks->ChangeBlockNumber(sbr0));
    // Renumbering also moves the block: the same object that was first in the list is now last,
    // behind 1 and 2.
    EXPECT_EQ(f.Numbers(f.blocks->SubroutineList()), (std::vector<uint32_t>{1, 2, 9}));
    EXPECT_EQ(f.blocks->SubroutineList().back(), sbr0);
    // The table holds five symbols, for the main block, one interrupt and three subroutines, so
    // index 4 is the last. Its name shows that the table was brought up to date with the new
    // number.
    EXPECT_EQ(Str(f.doc.GetSymbolTables()->GetTable(0)->Symbols().Get(4)->GetName()), "SBR-9");

    // The main block has only number 0.
    f.host.Take();
    EXPECT_FALSE(f.blocks->ChangeBlockNumber(f.blocks->MainList()[0]));
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"number message|prompt|caption|0|0|0"}));
}

// Both pages must be detached before their closing is posted, because a posted close is handled
// later, when the block is already deleted.
TEST(ProgramBlocks, DeletingABlockDetachesItsPages)
{
    BlocksFixture f;
    CProgramBlock* sbr = f.Subroutine(0);
    RecordingPage ladder, stl;
    sbr->SetLadderPage(&ladder);
    sbr->SetStlPage(&stl);
    ASSERT_TRUE(f.blocks->DeleteBlock(sbr));
    EXPECT_EQ(ladder.calls, (std::vector<std::string>{"detach", "post close"}));
    EXPECT_EQ(stl.calls, (std::vector<std::string>{"detach", "post close"}));
    EXPECT_EQ(f.blocks->SubroutineList().size(), 0u);
    EXPECT_FALSE(f.doc.HasSubroutine(0));
}

// The calls are recorded over all three refreshes, so the expected lists fix their order as well
// as their number: four hints for the ladder page, two regenerations for the STL page.
TEST(ProgramBlocks, PageCodesAfterACompile)
{
    CProgramBlock block(BlockType::Main, nullptr);
    RecordingPage ladder, stl;
    block.SetLadderPage(&ladder);
    block.SetStlPage(&stl);
    block.RefreshViews(true);
    block.RefreshViews(false);
    block.RefreshView();
    EXPECT_EQ(ladder.calls, (std::vector<std::string>{"hint 13", "hint 1", "hint 5", "hint 4"}));
    EXPECT_EQ(stl.calls, (std::vector<std::string>{"regenerate", "regenerate"}));
    block.DetachViews();
    // With its pages detached the block must still accept a refresh, and asking it to show an
    // element yields null.
    block.RefreshViews(true);
    EXPECT_EQ(block.ShowElement(nullptr), nullptr);
}

TEST(ProgramBlocks, CopyPasteAndUndoTests)
{
    BlocksFixture f;
    CProgramBlock* main = f.blocks->MainList()[0];
    EXPECT_FALSE(main->CanCopy());
    EXPECT_FALSE(main->CanCut());
    // One selected rung is enough for both copy and cut. After it is cleared, a selected element
    // alone also allows copying.
    main->SelectedRungs().push_back(main->GetNetworks()->GetRung(0));
    EXPECT_TRUE(main->CanCopy() && main->CanCut());
    main->SelectedRungs().clear();
    main->SetSelectedElement(main->GetNetworks()->GetRung(0)->GetElementAt(0, 0));
    EXPECT_TRUE(main->CanCopy());

    // The host may answer -1, 0 or 1, and just 1 permits pasting. A plain test for non-zero would
    // wrongly accept -1.
    for (int answer : {-1, 0, 1}) {
        f.host.clipboard = answer;
        EXPECT_EQ(main->CanPaste(), answer == 1) << answer;
    }
    EXPECT_TRUE(f.host.Called("clipboard 32 33"));

    EXPECT_FALSE(main->CanUndo());
    main->PushUndo(std::make_unique<CUndoObj>());
    EXPECT_TRUE(main->CanUndo());
    main->ClearUndo();
    EXPECT_FALSE(main->CanUndo());
}

// Rungs a and c share number 3 and a was selected first, so it must stay ahead of c. The numbers
// 3, 1, 3, 2 therefore give b, d, a, c.
TEST(ProgramBlocks, SortSelectionIsStableByRungNumber)
{
    CProgramBlock block(BlockType::Main, nullptr);
    CRung a, b, c, d;
    a.SetNumber(3);
    b.SetNumber(1);
    c.SetNumber(3);
    d.SetNumber(2);
    block.SelectedRungs() = {&a, &b, &c, &d};
    block.SortSelection();
    EXPECT_EQ(block.SelectedRungs(), (std::vector<CRung*>{&b, &d, &a, &c}));
}

TEST(ProgramBlocks, ShowBlockAddsEveryPageAndSelectsOne)
{
    BlocksFixture f;
    CProgramBlock* sbr = f.Subroutine(0);

    // The ladder frame is not open: it opens hidden for the first page.
    f.blocks->ShowBlock(sbr);
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"open ld", "hide ld", "page ld OB0", "show ld", "page ld INT0",
                                                       "page ld SBR0", "page ld SBR0 select"}));
    // With the frame already open there is no open, hide or show step. The pages are still added
    // for all blocks, and the wanted one is selected last.
    f.host.openViews = {"ld"};
    f.blocks->ShowBlock(sbr);
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"page ld OB0", "page ld INT0", "page ld SBR0",
                                                       "page ld SBR0 select"}));

    // Without a block: the one the other frame shows, else the main block.
    f.host.openViews = {"ld", "stlv"};
    f.blocks->ShowBlockStl(nullptr);
    EXPECT_EQ(f.host.Take().back(), "page stlv SBR0 select");
    // With no block recorded as shown in any frame, the choice falls back to the main block.
    f.host.shown.clear();
    f.blocks->ShowBlock(nullptr);
    EXPECT_EQ(f.host.Take().back(), "page ld OB0 select");

    // A locked project only opens or raises the frame.
    f.doc.SetLocked(true);
    f.blocks->ShowBlock(sbr);
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"activate ld"}));
    f.host.openViews.clear();
    f.blocks->ShowBlock(sbr);
    f.blocks->ShowBlockStl(sbr);
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"open ld", "open stlv"}));
}

TEST(ProgramBlocks, RemoveAllDetachesPagesAndClosesTheFrames)
{
    BlocksFixture f;
    std::vector<RecordingPage> pages(3);
    // A copy of the list, holding the three initial blocks, which matches the three pages above.
    const auto all = f.blocks->AllBlocks();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->SetLadderPage(&pages[i]);
    f.host.openViews = {"ld", "stlv"};
    f.blocks->RemoveAll();
    for (const RecordingPage& p : pages)
        EXPECT_EQ(p.calls, (std::vector<std::string>{"detach", "post close"}));
    // The STL frame goes first. The ladder frame is sent code 15 and loses its pages before it is
    // destroyed itself.
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"destroy stlv", "code ld 15", "destroy pages ld", "destroy ld"}));
    EXPECT_TRUE(f.blocks->AllBlocks().empty());

    // A locked project's frame shows no pages: it is only destroyed.
    f.doc.SetPlcType(8);
    f.doc.InitNew();
    f.doc.SetLocked(true);
    f.host.openViews = {"ld"};
    f.host.Take();
    // The blocks are fetched again, so the test does not depend on InitNew keeping the earlier
    // object.
    f.doc.GetBlocks()->RemoveAll();
    EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"destroy ld"}));
}

// Adopting keeps the number a block already has: 3, 1, 2 become 1, 2, 3 after sorting, not 0, 1,
// 2. Adopted blocks pass to the lists and are not deleted here; the refused third one stays with
// the caller, which is why it can live on the stack.
TEST(ProgramBlocks, LoadedBlocksKeepTheirNumbersUntilSorted)
{
    CProgramBlocks blocks;
    for (uint32_t n : {3u, 1u, 2u}) {
        auto* b = new CProgramBlock(BlockType::Interrupt, &blocks);
        b->SetNumber(n);
        ASSERT_TRUE(blocks.AdoptBlock(b));
    }
    blocks.SortLists();
    std::vector<uint32_t> numbers;
    for (const CProgramBlock* b : blocks.InterruptList())
        numbers.push_back(b->GetNumber());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3}));
    auto* second = new CProgramBlock(BlockType::Main, &blocks);
    ASSERT_TRUE(blocks.AdoptBlock(second));
    CProgramBlock third(BlockType::Main, &blocks);
    EXPECT_FALSE(blocks.AdoptBlock(&third)) << "the main list holds one block";
}
