// Undo steps of a program block: the step for a rung selection, the four unit
// kinds, a sequence of edits undone one by one, each back to the exact
// project stream it started from, large deletes undone to the saved project,
// and random steps against their units applied one by one.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace {

using doctest::FillBlockRung;
using doctest::ProjectEnv;
using doctest::StreamOf;
using streamtest::U8;

// A main block of `count` rungs that differ in grid, operands and comment.
CProgramBlock& MainWithRungs(CLadderDoc& doc, int count)
{
    CProgramBlock& main = *doc.GetBlocks()->MainList().front();
    const std::vector<std::vector<std::string>> grids = {
        {"K H O"}, {"K H D", "K F P", "C F P"}, {"C O", "K^ O"}, {"K H S", "C H P"}, {"T H N"}};
    for (int i = 0; i < count; ++i)
        FillBlockRung(main, i, grids[i % grids.size()],
                      {wxString::Format("I%d.0", i), wxString::Format("C%d", i), "5", "I7.7", "Q0.1"},
                      wxString::Format(U8("第%d条"), i + 1));
    return main;
}

std::string ListBytes(const CProgramBlock& block)
{
    ByteWriter out;
    EXPECT_TRUE(block.GetNetworks()->Save(out));
    return out.buffer();
}

std::vector<wxString> Comments(const CProgramBlock& block)
{
    std::vector<wxString> texts;
    for (int i = 0; i < block.GetNetworks()->GetRungCount(); ++i)
        texts.push_back(block.GetNetworks()->GetRung(i)->GetTitleText().GetText());
    return texts;
}

// A unit holding the record of a rung as it is now.
CUndoObjUnit* Snapshot(CProgramBlock& block, int kind, int number)
{
    auto* unit = new CUndoObjUnit(kind);
    EXPECT_TRUE(block.MakeUndoUnit(*unit, *block.GetNetworks()->FindRungByNumber(number)));
    return unit;
}

} // namespace

TEST(Undo, SelectedRungsComeBackAtTheirPlaces)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    CProgramBlock& main = MainWithRungs(*doc, 5);
    CNetworkList& list = *main.GetNetworks();
    const std::string before = ListBytes(main);

    // Rungs 4 and 2, selected in that order, are cut.
    main.SelectedRungs() = {list.GetRung(3), list.GetRung(1)};
    ASSERT_TRUE(main.MakeUndoStep());
    ASSERT_EQ(main.UndoSteps().size(), 1u);
    const CUndoObj& step = *main.UndoSteps().front();
    ASSERT_EQ(step.GetUnitCount(), 2);
    EXPECT_EQ(step.GetUnit(0)->GetKind(), UndoKind::InsertRung);
    EXPECT_EQ(step.GetUnit(0)->GetIndex(), 2);
    EXPECT_EQ(step.GetUnit(1)->GetIndex(), 4);
    // A unit holds exactly the rung's stream record.
    ByteWriter rung2;
    ASSERT_TRUE(list.GetRung(1)->Save(rung2));
    EXPECT_EQ(step.GetUnit(0)->GetData(), rung2.buffer());
    EXPECT_EQ(step.GetUnit(0)->GetLength(), rung2.size());

    for (CRung* r : std::vector<CRung*>(main.SelectedRungs()))
        list.DeleteRung(r);
    main.SelectedRungs().clear();
    list.Renumber();
    ASSERT_EQ(list.GetRungCount(), 3);

    doc->SetModified(false);
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(ListBytes(main), before);
    EXPECT_EQ(Comments(main), (std::vector<wxString>{U8("第1条"), U8("第2条"), U8("第3条"), U8("第4条"), U8("第5条")}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetRung(i)->GetNumber(), i + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(main.CanUndo());
    EXPECT_FALSE(main.Undo());
}

TEST(Undo, CuttingEveryRungRemovesTheEmptyRungFirst)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    CProgramBlock& main = MainWithRungs(*doc, 3);
    CNetworkList& list = *main.GetNetworks();
    const std::string before = ListBytes(main);
    main.SelectedRungs() = {list.GetRung(2), list.GetRung(0), list.GetRung(1)};
    ASSERT_TRUE(main.MakeUndoStep());
    const CUndoObj& step = *main.UndoSteps().front();
    ASSERT_EQ(step.GetUnitCount(), 4);
    EXPECT_EQ(step.GetUnit(0)->GetKind(), UndoKind::DeleteRung);
    EXPECT_EQ(step.GetUnit(0)->GetIndex(), 1);

    // The editor's cut leaves one empty rung behind.
    list.DeleteRungs(1, 3);
    main.SelectedRungs().clear();
    list.AppendRungs(1);
    list.Renumber();
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(list.GetRungCount(), 3);
    EXPECT_EQ(ListBytes(main), before);
}

TEST(Undo, ASequenceOfEditsIsUndoneNewestFirstToEachEarlierState)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doctest::FillRichProject(*doc);
    CProgramBlock& main = *doc->GetBlocks()->MainList().front();
    CNetworkList& list = *main.GetNetworks();
    std::vector<std::string> states;

    // 1. An operand of rung 2 changes; the step keeps rung 2 as it was.
    states.push_back(StreamOf(*doc, 6));
    {
        auto step = std::make_unique<CUndoObj>();
        CUndoObjUnit* unit = Snapshot(main, UndoKind::ReplaceRung, 2);
        unit->SetRung(2);
        unit->SetCell(1, 0);
        step->AddUnit(unit);
        main.PushUndo(std::move(step));
        list.GetRung(1)->GetElementAt(0, 0)->SetParamText(0, "I5.5");
        main.SetSelectedElement(list.GetRung(1)->GetElementAt(0, 0));
    }
    // 2. Two rungs are inserted as rungs 3 and 4; undoing deletes them.
    states.push_back(StreamOf(*doc, 6));
    {
        auto step = std::make_unique<CUndoObj>();
        auto* unit = new CUndoObjUnit(UndoKind::DeleteRungs);
        unit->SetRung(3);
        unit->SetIndex(2);
        step->AddUnit(unit);
        step->SetCursor(1, 2, 0);
        main.PushUndo(std::move(step));
        CElement* cursor = list.GetRung(1)->GetElementAt(0, 0);
        ASSERT_TRUE(list.InsertRungs(&cursor, 1, 2));
        list.Renumber();
        main.SetSelectedElement(cursor);
    }
    // 3. Rungs 1 and 5 are deleted.
    states.push_back(StreamOf(*doc, 6));
    main.SelectedRungs() = {list.GetRung(4), list.GetRung(0)};
    ASSERT_TRUE(main.MakeUndoStep());
    list.DeleteRung(list.GetRung(4));
    list.DeleteRung(list.GetRung(0));
    main.SelectedRungs().clear();
    main.SetSelectedElement(nullptr);
    list.Renumber();
    // 4. The comment of (now) rung 1 changes and a row is added.
    states.push_back(StreamOf(*doc, 6));
    {
        auto step = std::make_unique<CUndoObj>();
        CUndoObjUnit* unit = Snapshot(main, UndoKind::ReplaceRung, 1);
        unit->SetRung(1);
        step->AddUnit(unit);
        main.PushUndo(std::move(step));
        list.GetRung(0)->GetTitleText().SetText("changed");
        CElement* cell = list.GetRung(0)->GetElementAt(0, 0);
        ASSERT_TRUE(list.GetRung(0)->InsertRows(cell, 1, 1));
        main.SetSelectedElement(list.GetRung(0)->GetElementAt(1, 0));
    }
    ASSERT_EQ(main.UndoSteps().size(), 4u);

    // Undo 4: rung 1 is replaced; no cell to select, and the selection that
    // pointed into the old rung is gone.
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(StreamOf(*doc, 6), states[3]);
    EXPECT_EQ(main.GetSelectedElement(), nullptr);
    // Undo 3: the two deleted rungs are back.
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(StreamOf(*doc, 6), states[2]);
    // Undo 2: the inserted rungs go; the step's cursor is selected.
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(StreamOf(*doc, 6), states[1]);
    ASSERT_NE(main.GetSelectedElement(), nullptr);
    EXPECT_EQ(main.GetSelectedElement(), list.GetElementAt(1, 2, 0));
    EXPECT_TRUE(main.GetSelectedElement()->GetShowHoverPart());
    // Undo 1: the operand is back, and the cell of the unit is selected in the
    // rebuilt rung.
    ASSERT_TRUE(main.Undo());
    EXPECT_EQ(StreamOf(*doc, 6), states[0]);
    EXPECT_EQ(main.GetSelectedElement(), list.GetElementAt(2, 1, 0));
    EXPECT_TRUE(main.GetSelectedElement()->GetShowHoverPart());
    EXPECT_FALSE(main.CanUndo());
}

TEST(Undo, UnitsThatCannotApplyChangeNothingAndTheRestStillApply)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    CProgramBlock& main = MainWithRungs(*doc, 3);
    CNetworkList& list = *main.GetNetworks();
    const std::string before = ListBytes(main);

    auto step = std::make_unique<CUndoObj>();
    auto unreadable = std::make_unique<CUndoObjUnit>(UndoKind::InsertRung);
    unreadable->SetIndex(1);
    unreadable->SetData(std::string("\x04\x00\xFF\xFF", 4));
    step->AppendUnit(unreadable.release());
    CUndoObjUnit* atZero = Snapshot(main, UndoKind::InsertRung, 2);
    atZero->SetIndex(0);
    step->AppendUnit(atZero);
    auto* noRung = new CUndoObjUnit(UndoKind::DeleteRung);
    noRung->SetIndex(9);
    step->AppendUnit(noRung);
    auto* replaceNone = Snapshot(main, UndoKind::ReplaceRung, 1);
    replaceNone->SetRung(7);
    step->AppendUnit(replaceNone);
    step->AppendUnit(new CUndoObjUnit(17));
    // The one unit that applies: rung 2 appended again as rung 4.
    CUndoObjUnit* append = Snapshot(main, UndoKind::InsertRung, 2);
    append->SetIndex(4);
    step->AppendUnit(append);
    main.PushUndo(std::move(step));

    ASSERT_TRUE(main.Undo());
    ASSERT_EQ(list.GetRungCount(), 4);
    EXPECT_EQ(Comments(main), (std::vector<wxString>{U8("第1条"), U8("第2条"), U8("第3条"), U8("第2条")}));
    EXPECT_EQ(list.GetRung(3)->GetNumber(), 4);
    list.DeleteRung(list.GetRung(3));
    EXPECT_EQ(ListBytes(main), before);
}

TEST(Undo, StepsNeedASelectionAndRungsThatSerialise)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    CProgramBlock& main = MainWithRungs(*doc, 2);
    EXPECT_FALSE(main.MakeUndoStep());
    // A comment without a CP936 form cannot be kept in a step.
    main.GetNetworks()->GetRung(1)->GetTitleText().SetText(U8("\xF0\x9F\x98\x80"));
    main.SelectedRungs() = {main.GetNetworks()->GetRung(0), main.GetNetworks()->GetRung(1)};
    EXPECT_FALSE(main.MakeUndoStep());
    EXPECT_FALSE(main.CanUndo());
    main.SelectedRungs() = {main.GetNetworks()->GetRung(0)};
    ASSERT_TRUE(main.MakeUndoStep());
    ASSERT_TRUE(main.MakeUndoStep());
    EXPECT_EQ(main.UndoSteps().size(), 2u);
    main.ClearUndo();
    EXPECT_FALSE(main.CanUndo());
    // A block without networks makes no step.
    CProgramBlock bare(BlockType::Subroutine, doc->GetBlocks());
    CRung loose;
    bare.SelectedRungs() = {&loose};
    EXPECT_FALSE(bare.MakeUndoStep());
}

namespace {

// The editor's delete of the rungs a test selects: the undo step first, then
// the rungs out in one pass; all of them leave one empty rung.
void DeleteAsTheEditorDoes(CProgramBlock& main, const std::vector<CRung*>& selected)
{
    CNetworkList& list = *main.GetNetworks();
    list.Renumber();
    main.SelectedRungs() = selected;
    ASSERT_TRUE(main.MakeUndoStep());
    main.SelectedRungs().clear();
    if (static_cast<int>(selected.size()) == list.GetRungCount()) {
        list.DeleteRungs(1, list.GetRungCount());
        list.AppendRungs(1);
    } else {
        list.DeleteRungs(selected);
    }
    list.Renumber();
}

} // namespace

TEST(Undo, UndoOfLargeDeletesGivesTheSavedProjectBack)
{
    ProjectEnv env;
    struct Case {
        const char* name;
        bool (*selected)(int i, int n);
    };
    const Case cases[] = {
        {"every other", [](int i, int) { return i % 2 == 0; }},
        {"every other from the second", [](int i, int) { return i % 2 == 1; }},
        {"first half", [](int i, int n) { return i < n / 2; }},
        {"last half", [](int i, int n) { return i >= n / 2; }},
        {"middle half", [](int i, int n) { return i >= n / 4 && i < 3 * n / 4; }},
        {"all", [](int, int) { return true; }},
    };
    const int rungs = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = ProjectEnv::NewProject();
        CProgramBlock& main = MainWithRungs(*doc, rungs);
        CNetworkList& list = *main.GetNetworks();
        const std::string before = StreamOf(*doc, 6);
        std::vector<CRung*> selected;
        for (int i = 0; i < rungs; ++i)
            if (c.selected(i, rungs))
                selected.push_back(list.GetRung(i));
        DeleteAsTheEditorDoes(main, selected);
        ASSERT_NE(StreamOf(*doc, 6), before);

        ASSERT_TRUE(main.Undo());
        EXPECT_EQ(StreamOf(*doc, 6), before);
        ASSERT_EQ(list.GetRungCount(), rungs);
        for (int i = 0; i < rungs; ++i)
            EXPECT_EQ(list.GetRung(i)->GetNumber(), i + 1);
    }
}

namespace {

// A block's state after an undo as far as later units and the views see it:
// its saved bytes, the number and top of every rung and the selected cell.
struct UndoneState {
    std::string bytes;
    std::vector<std::pair<int, int>> numbersAndTops;
    std::vector<int> selected;
    bool operator==(const UndoneState&) const = default;
};

UndoneState StateOf(const CNetworkList& list, const CElement* selected)
{
    UndoneState s;
    ByteWriter out;
    EXPECT_TRUE(list.Save(out));
    s.bytes = out.buffer();
    for (int i = 0; i < list.GetRungCount(); ++i)
        s.numbersAndTops.emplace_back(list.GetRung(i)->GetNumber(), list.GetRung(i)->GetTop());
    if (selected)
        s.selected = {list.IndexOfRung(selected->GetRung()), selected->GetRow(), selected->GetColumn()};
    return s;
}

// The units of a step applied one by one as the unit table has them, each
// numbering and laying out the rungs itself.
class UnitByUnit
{
public:
    explicit UnitByUnit(CNetworkList& list) : list_(list) {}

    void Apply(const CUndoObj& step)
    {
        for (int i = 0; i < step.GetUnitCount(); ++i) {
            const CUndoObjUnit& unit = *step.GetUnit(i);
            switch (unit.GetKind()) {
            case UndoKind::DeleteRung:
                if (CRung* rung = list_.FindRungByNumber(unit.GetIndex())) {
                    Forget(rung);
                    list_.DeleteRung(rung);
                }
                break;
            case UndoKind::InsertRung: {
                CRung* rung = Read(unit);
                if (!rung)
                    break;
                if (!list_.InsertRungAt(rung, unit.GetIndex())) {
                    delete rung;
                    break;
                }
                list_.Renumber();
                list_.LayoutRungs();
                break;
            }
            case UndoKind::ReplaceRung: {
                CRung* rung = Read(unit);
                CRung* old = list_.FindRungByNumber(unit.GetRung());
                if (!rung || !old) {
                    delete rung;
                    break;
                }
                Forget(old);
                if (!list_.ReplaceRung(unit.GetRung(), rung)) {
                    delete rung;
                    break;
                }
                list_.LayoutRungs();
                if (unit.GetRow() >= 0)
                    Select(rung->GetElementAt(unit.GetRow(), unit.GetColumn()));
                break;
            }
            case UndoKind::DeleteRungs:
                for (int k = 0; k < unit.GetIndex() && unit.GetRung() >= 1; ++k)
                    Forget(list_.GetRung(unit.GetRung() - 1 + k));
                list_.DeleteRungs(unit.GetRung(), unit.GetIndex());
                list_.Renumber();
                list_.LayoutRungs();
                Select(list_.GetElementAt(step.GetCursorRung(), step.GetCursorRow(), step.GetCursorColumn()));
                break;
            default: break;
            }
        }
    }
    CElement* selected = nullptr;

private:
    CRung* Read(const CUndoObjUnit& unit)
    {
        auto rung = std::make_unique<CRung>(&list_);
        ByteReader in(unit.GetData().data(), unit.GetData().size());
        return rung->Load(in) ? rung.release() : nullptr;
    }
    void Forget(const CRung* rung)
    {
        if (selected && selected->GetRung() == rung)
            selected = nullptr;
    }
    void Select(CElement* element)
    {
        if (element)
            selected = element;
    }
    CNetworkList& list_;
};

} // namespace

// Random steps of every kind of unit, over rung numbers that are sometimes
// scrambled (duplicates and gaps, as edits far from the view leave them):
// the undo gives exactly what applying the units one by one gives.
TEST(Undo, AStepGivesWhatItsUnitsGiveOneByOne)
{
    ProjectEnv env;
    std::mt19937 rng(977);
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto doc = ProjectEnv::NewProject();
    CProgramBlock& main = *doc->GetBlocks()->MainList().front();
    CNetworkList& list = *main.GetNetworks();
    CNetworkList other;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const int rungs = 1 + pick(12);
        main.SetSelectedElement(nullptr);
        list.DeleteRungs(1, list.GetRungCount());
        MainWithRungs(*doc, rungs);
        // The records the units carry: the block's rungs, one unreadable.
        std::vector<std::string> records;
        for (int i = 0; i < rungs; ++i) {
            ByteWriter out;
            ASSERT_TRUE(list.GetRung(i)->Save(out));
            records.push_back(out.buffer());
        }
        records.push_back(std::string("\x04\x00\xFF\xFF", 4));
        ByteWriter whole;
        ASSERT_TRUE(list.Save(whole));
        ByteReader in(whole.buffer().data(), whole.size());
        ASSERT_TRUE(other.Load(in));
        other.LayoutRungs();
        if (pick(3) == 0)
            for (int i = 0; i < rungs; ++i) {
                const int number = 1 + pick(rungs + 2);
                list.GetRung(i)->SetNumber(number);
                other.GetRung(i)->SetNumber(number);
            }

        auto step = std::make_unique<CUndoObj>();
        step->SetCursor(pick(rungs + 2), pick(3), pick(3));
        // Runs of inserts, rising mostly, between units of the other kinds.
        int position = pick(3);
        for (int units = 1 + pick(10); units > 0; --units) {
            const int kind = pick(5) < 3 ? UndoKind::InsertRung : pick(5);
            auto unit = std::make_unique<CUndoObjUnit>(kind);
            unit->SetData(records[pick(static_cast<int>(records.size()))]);
            position = pick(4) == 0 ? pick(rungs + 4) - 1 : position + 1 + pick(2);
            unit->SetIndex(kind == UndoKind::DeleteRungs ? pick(4) : position);
            unit->SetRung(pick(rungs + 3) - 1);
            if (pick(2))
                unit->SetCell(pick(3), pick(4));
            step->AppendUnit(unit.release());
        }
        UnitByUnit oneByOne(other);
        oneByOne.Apply(*step);
        main.PushUndo(std::move(step));
        ASSERT_TRUE(main.Undo());
        EXPECT_TRUE(StateOf(list, main.GetSelectedElement()) == StateOf(other, oneByOne.selected));
    }
}
