// The editing rules of the ladder canvas over small fixture rungs, without
// windows: placing instructions, wires, selection, insert and delete, the
// clipboard and undo.
#include <gtest/gtest.h>

#include <random>

#include "editor/editing/LadderClipData.h"
#include "editor/editing/LadderCommands.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "tests/editor/editing/EditTestEnv.h"

using namespace edittest;

namespace {

// gtest builds a new fixture for each test, so project, editor and view start fresh there. Loops
// inside a test share them: SetRungs renews the rungs, the selection and the undo steps, but
// leaves the view's counters, typed texts and clipboard as they were.
class Editing : public ::testing::Test
{
protected:
    EditEnv e;
};

// Lets the case tables spell types by their ladder names instead of numeric ids.
int Type(const char* name)
{
    return ElemType_FromName(name);
}

} // namespace

// Needs no fixture, because the rule is a pure function of the old and the new type.
TEST(EditingRules, OperandKeepingRanges)
{
    struct Case {
        const char* from;
        const char* to;
        bool keeps;
    };
    // For comparisons the operand type decides, not the operator: "|=B|" to "|<B|" keeps the
    // operand, while "|<B|" to "|=W|" drops it. The relation is not a chain either: OUT may become
    // SC with its operand, but SC to NEXT loses it.
    const Case cases[] = {
        {"||", "|/|", true},    {"||", "|DF|", true},     {"||", "|P|", false},   {"|NOT|", "|N|", false},
        {"||", "|=B|", false},  {"|=B|", "|<B|", true},   {"|<B|", "|=W|", false}, {"|=W|", "|<W|", true},
        {"|=D|", "|<D|", true}, {"|=R|", "|<R|", true},   {"|=S|", "|<>S|", true}, {"|<R|", "|=S|", false},
        {"OUT", "SET", true},   {"OUT", "SC", true},      {"NOP", "OUT", false},  {"OUT", "NOP", false},
        {"OUT", "MOV_W", false}, {"MOV_W", "MOV_W", true}, {"MOV_W", "MOV_B", false}, {"SC", "NEXT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LadderEdit_KeepsOperands(Type(c.from), Type(c.to)), c.keeps) << c.from << " -> " << c.to;
}

// Checks through the editor what the rule above promises for pairs of types: either the old
// operand texts survive the change of type or the new type's defaults replace them.
TEST_F(Editing, PlacingKeepsOrRenewsOperands)
{
    struct Case {
        const char* row;
        int column;
        const char* type;
        bool keeps;
    };
    // Operand texts go to the cells in order, so in "K H O" the contact holds I0.3 and the output
    // Q0.1. Turning the output into SET must therefore leave Q0.1 in place, while MOV_W starts
    // from its own defaults.
    const Case cases[] = {
        {"K H O", 0, "|/|", true},  {"K H O", 0, "|=B|", false}, {"K H O", 2, "SET", true},
        {"K H O", 2, "MOV_W", false}, {"K H N", 2, "OUT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " -> " + c.type);
        e.SetRungs({{c.row}}, {"I0.3", "Q0.1"});
        CElement* cell = e.At(0, 0, c.column);
        // Copied as texts before the placement, because the same cell object changes its type in
        // place and its old operands can't be read afterwards.
        const std::vector<wxString> before = Texts(*cell);
        e.Cursor(0, 0, c.column);
        e.editor.PlaceInstructionChecked(Type(c.type));
        EXPECT_EQ(e.view.elementDialogs, 1);
        EXPECT_EQ(cell->GetType(), Type(c.type));
        // The expected texts start as the new type's defaults and are then overwritten from the
        // front, up to the shorter of both lists. For "||" to "|/|" the first default gives way to
        // I0.3. No text is typed in the dialog, so it adds nothing of its own.
        std::vector<wxString> expected = DefaultTexts(Type(c.type));
        if (c.keeps)
            for (size_t i = 0; i < before.size() && i < expected.size(); ++i)
                expected[i] = before[i];
        EXPECT_EQ(Texts(*cell), expected);
        EXPECT_EQ(e.Steps(), 1u);
        // SetRungs doesn't touch the view, so without this reset the second case would count two
        // dialogs.
        e.view.elementDialogs = 0;
    }
}

// An output belongs in the last column. Placed on an inner cell it travels to the end of its row,
// and the free cells on the way, the starting cell included, become wire. An instruction in
// between blocks the whole placement.
TEST_F(Editing, OutputOnAnInnerCellGoesToTheEnd)
{
    e.SetRungs({{"K F F N"}}, {"I0.0"});
    e.Cursor(0, 0, 1);
    // The scripted dialog writes this into the first operand of the element it is shown, so
    // finding it in column 3 proves that the dialog worked on the output and not on the cell under
    // the cursor.
    e.view.typed = {"Q0.5"};
    e.editor.PlaceInstructionChecked(ElemId::OUT);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K H H O"}));
    EXPECT_EQ(e.At(0, 0, 3)->GetParam(0)->GetText(), "Q0.5");
    // The cursor follows the output to the end of the row instead of staying on column 1.
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 0, 3));
    EXPECT_EQ(e.Steps(), 1u);

    // An instruction in the way: nothing changes and no dialog opens.
    e.SetRungs({{"K F K N"}}, {"I0.0", "I0.1"});
    // The saved bytes also hold operand texts and rung titles, which a picture leaves out, so
    // equal bytes are a stronger check than equal pictures.
    const std::string bytes = Bytes(*e.main);
    e.view.elementDialogs = 0;
    e.Cursor(0, 0, 1);
    e.editor.PlaceInstructionChecked(ElemId::OUT);
    EXPECT_EQ(Bytes(*e.main), bytes);
    EXPECT_EQ(e.view.elementDialogs, 0);
    EXPECT_EQ(e.Steps(), 0u);
}

// The refusal comes before the dialog, so there is nothing to take back. Compare the drop left of
// the output column further down, where the same contact is accepted because it gets a column of
// its own.
TEST_F(Editing, ContactOnTheOutputColumnBeeps)
{
    e.SetRungs({{"K H N"}}, {"I0.0"});
    const std::string bytes = Bytes(*e.main);
    e.Cursor(0, 0, 2);
    e.editor.PlaceInstructionChecked(ElemId::CONTACT);
    EXPECT_EQ(e.view.beeps, 1);
    EXPECT_EQ(e.view.elementDialogs, 0);
    EXPECT_EQ(Bytes(*e.main), bytes);
}

// Ids at the top of the range all end up as CALL: 450 is not stored as given. Other ids without an
// instruction, a negative one among them, leave the NOP under the cursor alone.
TEST_F(Editing, TypeIdsFromTheCallRangeOn)
{
    struct Case {
        int type;
        int placed; // 0: ignored
    };
    const Case cases[] = {{403, ElemId::CALL}, {450, ElemId::CALL}, {300, 0}, {203, 0}, {19, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        e.SetRungs({{"K H N"}}, {"I0.0"});
        e.Cursor(0, 0, 2);
        e.editor.PlaceInstructionChecked(c.type);
        EXPECT_EQ(e.At(0, 0, 2)->GetType(), c.placed ? c.placed : ElemId::NOP);
    }
}

// A drop part on the current cell makes a placement insert a row or column first. That insertion
// and the instruction form one edit, so cancelling the dialog must remove both, and so must a
// single undo.
TEST_F(Editing, DropAboveInsertsARowAndCancelTakesItBack)
{
    e.SetRungs({{"K H N"}, {"K H O"}}, {"I0.0", "Q0.0"});
    const std::string bytes = Bytes(*e.main);
    e.Cursor(0, 0, 1);
    e.At(0, 0, 1)->SetDropPart(HitPart::Above);
    // The view now answers the element dialog as cancelled. The dialog count below shows that the
    // placement got as far as asking.
    e.view.elementOk = false;
    e.editor.PlaceInstructionChecked(ElemId::CONTACT);
    EXPECT_EQ(e.view.elementDialogs, 1);
    EXPECT_EQ(Bytes(*e.main), bytes);
    EXPECT_EQ(e.Steps(), 0u);

    // Confirmed: the contact sits in the new row above, one undo step for both.
    e.Cursor(0, 0, 1);
    e.At(0, 0, 1)->SetDropPart(HitPart::Above);
    e.view.elementOk = true;
    e.editor.PlaceInstructionChecked(ElemId::CONTACT);
    // The new row takes index 0 and pushes the old one down, so the cell that carried the drop
    // part is found at row 1 from here on.
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"F K F", "K H N"}));
    EXPECT_EQ(e.Steps(), 1u);
    // The drop part is used once: the next placement inserts nothing.
    EXPECT_EQ(e.At(0, 1, 1)->GetDropPart(), HitPart::None);
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), bytes);
}

// Shows where the new row or column opens for each part, and which drops are ignored because they
// would break the rule that outputs, and nothing else, stand in the last column.
TEST_F(Editing, DropPartsOfAPlacement)
{
    struct Case {
        int part;
        int column;
        const char* type;
        std::vector<std::string> picture;
    };
    // The gap between columns 1 and 2 can be reached from both sides: Right of column 1 and Left
    // of column 2 both give "K H K N" for a contact. Left of column 1 gives "K K H N" instead.
    const Case cases[] = {
        {HitPart::Below, 1, "||", {"K H N", "F K F"}},
        {HitPart::Left, 1, "||", {"K K H N"}},
        {HitPart::Right, 1, "||", {"K H K N"}},
        {HitPart::Right, 2, "||", {"K H N"}},  // right of the output column: nothing
        {HitPart::Left, 2, "OUT", {"K H N"}},  // an output left of the output column: nothing
        {HitPart::Left, 2, "||", {"K H K N"}}, // a contact before the output column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part * 10 + c.column);
        e.SetRungs({{"K H N"}}, {"I0.0"});
        e.Cursor(0, 0, c.column);
        e.At(0, 0, c.column)->SetDropPart(c.part);
        e.editor.PlaceInstructionChecked(Type(c.type));
        EXPECT_EQ(e.Picture(0), c.picture);
    }
}

// Opening the properties of a cell without an instruction first gives it one: a contact on an
// inner column, an output on the last. The dialog appears at the lower left corner of the cell.
TEST_F(Editing, PropertiesOfEmptyCellsAndElements)
{
    struct Case {
        const char* row;
        int column;
        int shown; // the type the dialog works on
    };
    const Case cases[] = {
        {"K F N", 1, ElemId::CONTACT}, {"K H N", 1, ElemId::CONTACT}, {"K H F", 2, ElemId::OUT},
        {"K H N", 2, ElemId::OUT},     {"K H O", 0, ElemId::CONTACT}, {"K H O", 2, ElemId::OUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + std::to_string(c.column));
        e.SetRungs({{c.row}}, {"I0.0", "Q0.0"});
        CElement* cell = e.At(0, 0, c.column);
        const int before = cell->GetType();
        e.Cursor(0, 0, c.column);
        // With no typed texts the scripted dialog confirms but reports no modification, so a step
        // can come only from the change of type.
        e.view.typed = {};
        e.editor.EditElementProperties(cell);
        EXPECT_EQ(e.view.lastDialogType, c.shown);
        EXPECT_EQ(e.view.dialogX, cell->GetPosition().GetX());
        EXPECT_EQ(e.view.dialogY, cell->GetPosition().GetY() + cell->GetPosition().GetHeight());
        // Without a typed change only a new type counts as a change.
        EXPECT_EQ(cell->GetType(), c.shown);
        // For example "K F N" at column 1 turns from FREE into a contact and costs one step, while
        // "K H O" at column 0 is a contact already and costs none.
        EXPECT_EQ(e.Steps(), before == c.shown ? 0u : 1u);
    }
    // A changed text is saved with one undo step; the cursor moves on.
    e.SetRungs({{"K H O"}}, {"I0.0", "Q0.0"});
    e.Cursor(0, 0, 0);
    // One text for one operand. It differs from I0.0, so the dialog reports a modification
    // although the type stays the same.
    e.view.typed = {"M3.1"};
    e.editor.EditElementProperties(e.At(0, 0, 0));
    EXPECT_EQ(e.At(0, 0, 0)->GetParam(0)->GetText(), "M3.1");
    EXPECT_EQ(e.Steps(), 1u);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 0, 1));
}

// A confirmed comment counts as an edit only if its text differs from the present one. A real
// change also moves the cursor to the rung's first cell and marks the document as modified.
TEST_F(Editing, RungComment)
{
    e.SetRungs({{"K H O"}, {"K H O"}});
    e.view.commentAnswer = "same";
    // Written straight into the model, past the editor, so it leaves no undo step that could hide
    // one recorded by the command.
    e.Rung(1).GetTitleText().SetText("same");
    e.editor.EditRungComment(&e.Rung(1));
    EXPECT_EQ(e.Steps(), 0u);
    e.view.commentAnswer = U8("新的注释");
    e.editor.EditRungComment(&e.Rung(1));
    EXPECT_EQ(e.Rung(1).GetTitleText().GetText(), U8("新的注释"));
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(1, 0, 0));
    EXPECT_TRUE(e.doc->IsModified());
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(e.Rung(1).GetTitleText().GetText(), "same");
}

TEST_F(Editing, CursorKeysAcrossRungsAndBoxes)
{
    // A box over three rows: Down from above it skips its cells.
    e.SetRungs({{"K H O", "K H D", "K F P", "C F P"}, {"K H O"}});
    // Starts above the box, which fills rows 1 to 3 of column 2 with its D cell and two P cells.
    // The first Down reaches D and the second must leave the rung, since rows 2 and 3 belong to
    // the same box.
    e.Cursor(0, 0, 2);
    e.editor.MoveCursor(CursorKey::Down);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 1, 2));
    e.editor.MoveCursor(CursorKey::Down);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(1, 0, 2));
    e.editor.MoveCursor(CursorKey::Up);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 1, 2)); // the box owner of the PIN cell above
    e.editor.MoveCursor(CursorKey::Right);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 1, 2)); // row end: nothing
    e.editor.MoveCursor(CursorKey::Left);
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 1, 1));
    EXPECT_EQ(e.main->GetPreviousElement(), e.At(0, 1, 2));
    // The hover part is shown on the current cell, so a move has to switch it off on the cell left
    // behind as well as on for the new one.
    EXPECT_TRUE(e.At(0, 1, 1)->GetShowHoverPart());
    EXPECT_FALSE(e.At(0, 1, 2)->GetShowHoverPart());
}

// Ctrl-style wiring by keys is one movement plus one optional change. Each case gives the picture,
// the final cursor and the number of undo steps, since a move that changes no cell must not record
// a step.
TEST_F(Editing, KeyboardWires)
{
    struct Case {
        std::vector<std::string> rows;
        int row, column;
        int key;
        bool remove;
        std::vector<std::string> picture;
        int cursorRow, cursorColumn;
        size_t steps;
    };
    // After a cell's letter, "v" marks a link to the row below, "^" one to the row above and "|"
    // both. A horizontal key wires the cell being left, not the one entered: Left from column 1 of
    // "K F F" gives "K H F" with the cursor on column 0. A contact or an existing wire is passed
    // without a step.
    const Case cases[] = {
        // Left on the last cell moves without a wire; Right there does nothing.
        {{"K F F"}, 0, 2, CursorKey::Left, false, {"K F F"}, 0, 1, 0},
        {{"K F F"}, 0, 2, CursorKey::Right, false, {"K F F"}, 0, 2, 0},
        {{"K F F"}, 0, 1, CursorKey::Left, false, {"K H F"}, 0, 0, 1},
        {{"K F F"}, 0, 1, CursorKey::Right, false, {"K H F"}, 0, 2, 1},
        {{"K H F"}, 0, 1, CursorKey::Right, true, {"K F F"}, 0, 2, 1},
        {{"K H F"}, 0, 1, CursorKey::Right, false, {"K H F"}, 0, 2, 0},
        {{"K K F"}, 0, 1, CursorKey::Right, false, {"K K F"}, 0, 2, 0},
        // Column 0 moves without a link.
        {{"K F F", "K F F"}, 1, 0, CursorKey::Up, false, {"K F F", "K F F"}, 0, 0, 0},
        {{"K F F", "K F F"}, 0, 0, CursorKey::Down, false, {"K F F", "K F F"}, 1, 0, 0},
        // Links on the left edge of a column.
        {{"K F F", "K F F"}, 1, 1, CursorKey::Up, false, {"K Fv F", "K F^ F"}, 0, 1, 1},
        {{"K Fv F", "K F^ F"}, 1, 1, CursorKey::Up, true, {"K F F", "K F F"}, 0, 1, 1},
        {{"K Fv F", "K F^ F"}, 1, 1, CursorKey::Up, false, {"K Fv F", "K F^ F"}, 0, 1, 0},
        {{"K F F", "K F F"}, 0, 1, CursorKey::Down, false, {"K Fv F", "K F^ F"}, 1, 1, 1},
        // Down on the last row adds a row first, also when removing.
        {{"K F F"}, 0, 1, CursorKey::Down, false, {"K Fv F", "F F^ F"}, 1, 1, 1},
        {{"K F F"}, 0, 1, CursorKey::Down, true, {"K F F", "F F F"}, 1, 1, 1},
        {{"K F F"}, 0, 0, CursorKey::Down, false, {"K F F", "F F F"}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + " key " + std::to_string(c.key) + (c.remove ? " remove" : ""));
        e.SetRungs({c.rows}, {"I0.0", "I0.1", "I0.2"});
        e.Cursor(0, c.row, c.column);
        // The second argument removes instead of draws. The cursor moves either way, so the two
        // modes differ in the cells and not in the path.
        e.editor.WireByKey(c.key, c.remove);
        EXPECT_EQ(e.Picture(0), c.picture);
        EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, c.cursorRow, c.cursorColumn));
        EXPECT_EQ(e.Steps(), c.steps);
    }
}

// A drag gives two end cells, in either direction. They must lie in the same row or the same
// column of one rung; otherwise the call returns false and nothing changes.
TEST_F(Editing, MouseWires)
{
    // Along a row only FREE cells become wires, and the last cell stays.
    e.SetRungs({{"K F K F F"}}, {"I0.0", "I0.1"});
    EXPECT_TRUE(e.editor.CompleteWire(e.At(0, 0, 4), e.At(0, 0, 0), false));
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K H K H F"}));
    // Removing follows the same path: the wires in columns 1 and 3 become free again and the
    // contact between them is untouched.
    EXPECT_TRUE(e.editor.CompleteWire(e.At(0, 0, 1), e.At(0, 0, 4), true));
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K F K F F"}));

    // Column 0 takes no vertical link but a horizontal wire is fine.
    e.SetRungs({{"K F F", "F F F", "F F F"}}, {"I0.0"});
    // Accepted although nothing is drawn: the return value tells that the two cells can be joined,
    // not that the rung changed.
    EXPECT_TRUE(e.editor.CompleteWire(e.At(0, 0, 0), e.At(0, 2, 0), false));
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K F F", "F F F", "F F F"}));
    EXPECT_TRUE(e.editor.CompleteWire(e.At(0, 1, 0), e.At(0, 1, 2), false));
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K F F", "H H F", "F F F"}));
    // Dragged upwards over three rows. The middle cell gets both link halves, shown as "H|", and
    // keeps the horizontal wire drawn before, so vertical links and wires are independent of each
    // other.
    EXPECT_TRUE(e.editor.CompleteWire(e.At(0, 2, 1), e.At(0, 0, 1), false));
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K Fv F", "H H| F", "F F^ F"}));

    // Refused: the same cell, another rung, neither row nor column shared.
    e.SetRungs({{"K F F", "F F F"}, {"K F F"}}, {"I0.0"});
    const std::string bytes = Bytes(*e.main);
    EXPECT_FALSE(e.editor.CompleteWire(e.At(0, 0, 1), e.At(0, 0, 1), false));
    EXPECT_FALSE(e.editor.CompleteWire(e.At(0, 0, 1), e.At(1, 0, 2), false));
    EXPECT_FALSE(e.editor.CompleteWire(e.At(0, 0, 1), e.At(0, 1, 2), false));
    EXPECT_EQ(Bytes(*e.main), bytes);
    // SetRungs cleared the history, so zero here means that none of the refused wires left a step
    // behind.
    EXPECT_EQ(e.Steps(), 0u);
}

// Follows the selected list, the anchor and the flag on each rung together, since they have to
// agree after each selection command.
TEST_F(Editing, RungSelection)
{
    e.SetRungs({{"K H O"}, {"K H O"}, {"K H O"}, {"K H O"}});
    // Shift+Down without an anchor selects the current rung only.
    e.Cursor(1, 0, 1);
    e.editor.ExtendRungSelection(CursorKey::Down);
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(1)}));
    EXPECT_EQ(e.main->GetAnchorRung(), &e.Rung(1));
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(1, 0, 0));
    e.editor.ExtendRungSelection(CursorKey::Down);
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(1), &e.Rung(2)}));
    e.editor.ExtendRungSelection(CursorKey::Up);
    // The two Ups move the far end from rung 2 back to the anchor and past it to rung 0. Rung 2
    // drops out and rung 0 joins, while the anchor, rung 1, stays selected throughout.
    e.editor.ExtendRungSelection(CursorKey::Up);
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(0), &e.Rung(1)}));
    e.editor.ExtendRungSelection(CursorKey::Up); // at the first rung: nothing
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(0), &e.Rung(1)}));
    // The flag on the rung is separate from the block's list, so both are checked.
    for (CRung* r : e.main->SelectedRungs())
        EXPECT_TRUE(r->IsSelected());

    // A range from the anchor, walking backwards.
    e.editor.ClearRungSelection(false);
    EXPECT_FALSE(e.Rung(0).IsSelected());
    e.editor.SelectRung(&e.Rung(3));
    // A range is measured from the anchor. It is set by hand here because this test selects the
    // rung without the Shift keys that set it above.
    e.main->SetAnchorRung(&e.Rung(3));
    e.editor.SelectRungRange(&e.Rung(1));
    // The list keeps the order of the walk, from the anchor to the target, and not the order of
    // the rungs in the block. Code that reads the list can't take it as sorted.
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(3), &e.Rung(2), &e.Rung(1)}));
    // A new range replaces the former one: ending at the anchor itself, it shrinks from three
    // rungs to one.
    e.editor.SelectRungRange(&e.Rung(3));
    EXPECT_EQ(e.main->SelectedRungs(), (std::vector<CRung*>{&e.Rung(3)}));
    e.editor.DeselectRung(&e.Rung(3));
    EXPECT_FALSE(e.editor.HasRungSelection());
    // The view adds one for each busy start and takes one off for each end, so zero shows that the
    // calls were paired.
    EXPECT_EQ(e.view.busy, 0);
}

// Within a rung a drag moves the element, between rungs it copies it. The part of the target cell
// under the mouse decides whether the cell itself is used or a new row or column beside it.
TEST_F(Editing, DragAndDrop)
{
    struct Case {
        std::vector<std::vector<std::string>> rungs;
        int sr, sc;       // source rung and column (row 0)
        int tr, tc, part; // target
        bool accepted;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        // Onto an empty cell of its own rung: moved.
        {{{"K F F O"}}, 0, 0, 0, 1, HitPart::Cell, true, {"F K F O"}, {}},
        // Onto an instruction of its own rung: refused.
        {{{"K C F O"}}, 0, 0, 0, 1, HitPart::Cell, false, {"K C F O"}, {}},
        // Onto another rung: copied.
        {{{"K F F O"}, {"F F F N"}}, 0, 0, 1, 1, HitPart::Cell, true, {"K F F O"}, {"F K F N"}},
        // Onto the output column only as an output.
        {{{"K F F O"}, {"F F F N"}}, 0, 0, 1, 3, HitPart::Cell, false, {"K F F O"}, {"F F F N"}},
        {{{"K F F O"}, {"F F F N"}}, 0, 3, 1, 3, HitPart::Cell, true, {"K F F O"}, {"F F F O"}},
        {{{"K F F O"}, {"F F F N"}}, 0, 3, 1, 1, HitPart::Cell, false, {"K F F O"}, {"F F F N"}},
        // An insertion part: a new column, then the copy.
        {{{"K F F O"}, {"F F F N"}}, 0, 0, 1, 1, HitPart::Left, true, {"K F F O"}, {"F K F F N"}},
        {{{"K F F O"}, {"F F F N"}}, 0, 0, 1, 1, HitPart::Below, true, {"K F F O"}, {"F F F N", "F K F F"}},
        // An output dropped left of an inner cell goes to the row's end with a wire.
        {{{"K F F O"}, {"F F F N"}}, 0, 3, 1, 1, HitPart::Above, true, {"K F F O"}, {"F H H O", "F F F N"}},
        {{{"K F F O"}}, 0, 0, 0, 1, HitPart::None, false, {"K F F O"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        e.SetRungs(c.rungs, {"I0.7", "Q0.7"});
        CElement* source = e.At(c.sr, 0, c.sc);
        CElement* target = e.At(c.tr, 0, c.tc);
        // The part is state of the target cell that both calls below read. With None the drop is
        // refused, even on an empty cell.
        target->SetDropPart(c.part);
        EXPECT_EQ(e.editor.CanDrop(source, target), c.accepted);
        // Called for refused cases too, so DropDragged has to check for itself and can't rely on a
        // caller having asked CanDrop first.
        e.editor.DropDragged(source, target);
        EXPECT_EQ(e.Picture(0), c.first);
        // An empty second picture stands for a block with one rung, where Rung(1) doesn't exist.
        if (!c.second.empty()) {
            EXPECT_EQ(e.Picture(1), c.second);
        }
        EXPECT_EQ(e.Steps(), c.accepted ? 1u : 0u);
    }
    // The moved element keeps its operand.
    e.SetRungs({{"K F F O"}}, {"I0.7", "Q0.7"});
    e.At(0, 0, 1)->SetDropPart(HitPart::Cell);
    e.editor.DropDragged(e.At(0, 0, 0), e.At(0, 0, 1));
    EXPECT_EQ(e.At(0, 0, 1)->GetParam(0)->GetText(), "I0.7");
    // The target now holds the contact and can be dragged. The source became an empty cell, which
    // can't be.
    EXPECT_TRUE(CLadderEditor::IsDraggable(e.At(0, 0, 1)));
    EXPECT_FALSE(CLadderEditor::IsDraggable(e.At(0, 0, 0)));
}

TEST_F(Editing, DeletingAllRungsAndUndo)
{
    e.SetRungs({{"K H O"}, {"K H D", "K F P", "C F P"}, {"C O"}}, {"I0.0", "C5", "10", "I0.1"});
    // A local symbol lives in the same network list as the rungs, so a deletion that emptied the
    // whole list would lose it.
    e.List().SymbolHash().Append("Start", "I0.0", "");
    const std::string bytes = Bytes(*e.main);
    for (int i = 0; i < 3; ++i)
        e.editor.SelectRung(&e.Rung(i));
    // There is a cursor as well as a rung selection. Delete takes the selected rungs in that case,
    // whereas Cut and Copy take the element under the cursor.
    e.Cursor(1, 0, 0);
    e.editor.DeleteAtCursor();
    // Deleting all three leaves one rung in the list, so the block doesn't end up without any.
    ASSERT_EQ(e.List().GetRungCount(), 1);
    EXPECT_EQ(e.main->GetSelectedElement(), nullptr);
    EXPECT_FALSE(e.editor.HasRungSelection());
    EXPECT_EQ(e.List().SymbolHash().GetCount(), 1); // the local symbols stay
    EXPECT_EQ(e.Steps(), 1u);
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), bytes);

    // Some of them: the cursor lands on the rung now at the first one's place.
    e.editor.SelectRung(&e.Rung(2));
    // Selected from the bottom up, so the result must not depend on the order of selection.
    e.editor.SelectRung(&e.Rung(1));
    e.editor.DeleteAtCursor();
    ASSERT_EQ(e.List().GetRungCount(), 1);
    // Rungs 1 and 2 are gone and index 1 no longer exists, so the cursor falls back to the last
    // rung left, index 0.
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 0, 0));
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), bytes);
}

// Large selections deleted or cut and undone through the editor: the saved
// project is back byte for byte, with the rungs numbered from 1.
TEST_F(Editing, UndoOfLargeDeletesGivesTheSavedProjectBack)
{
    // Five shapes repeated to 60 rungs, so that boxes with their pin cells and vertical links lie
    // on both sides of the gaps a deletion makes.
    const std::vector<std::vector<std::string>> pictures = {
        {"K H O"}, {"K H D", "K F P", "C F P"}, {"C Hv O", "F K^ O"}, {"K H S", "C H P"}, {"T H N"}};
    std::vector<std::vector<std::string>> rungs;
    for (int i = 0; i < 60; ++i)
        rungs.push_back(pictures[i % pictures.size()]);
    e.SetRungs(rungs, {"I0.0", "C5", "10", "I0.1", "Q0.2"});
    e.List().SymbolHash().Append("Start", "I0.0", "");
    // The stream of the whole project, not just this block's rungs as Bytes gives, so a side
    // effect elsewhere in the document would show too.
    const std::string before = doctest::StreamOf(*e.doc, 6);
    const int n = e.List().GetRungCount();
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing and so convert to this plain function pointer.
        bool (*selected)(int i, int n);
    };
    const Case cases[] = {
        {"every other", [](int i, int) { return i % 2 == 0; }},
        {"first half", [](int i, int n) { return i < n / 2; }},
        {"middle half", [](int i, int n) { return i >= n / 4 && i < 3 * n / 4; }},
        {"all", [](int, int) { return true; }},
    };
    for (const Case& c : cases)
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (cut ? ", cut" : ", deleted"));
            // Cut prefers a current element over selected rungs. With a cursor left standing, the
            // cut rounds would remove one cell and the rung count would not fall.
            e.editor.SetCurrentElement(nullptr);
            for (int i = 0; i < n; ++i)
                if (c.selected(i, n))
                    e.editor.SelectRung(&e.Rung(i));
            if (cut)
                e.editor.Cut();
            else
                e.editor.DeleteAtCursor();
            // Guards the undo check: without a real deletion the comparison below would pass for
            // nothing. It holds for "all" too, where a single rung is left of 60.
            ASSERT_LT(e.List().GetRungCount(), n);
            ASSERT_TRUE(e.editor.Undo());
            EXPECT_EQ(doctest::StreamOf(*e.doc, 6), before);
            ASSERT_EQ(e.List().GetRungCount(), n);
            // The numbers are checked rung by rung in addition to the stream, as a deletion in the
            // middle shifts those behind it.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(e.Rung(i).GetNumber(), i + 1);
        }
    // Eight rounds ran, four selections each deleted and cut. Each undo must have used up the one
    // step of its round.
    EXPECT_EQ(e.Steps(), 0u);
}

TEST_F(Editing, RowColumnAndRungDeletion)
{
    // "NetWork 删除块" does nothing while rungs are selected.
    e.SetRungs({{"K H O"}, {"C H O"}}, {"I0.0", "Q0.0"});
    e.editor.SelectRung(&e.Rung(1));
    e.Cursor(0, 0, 0);
    e.editor.PopupCommand(LadderCommand::DeleteRung, false);
    EXPECT_EQ(e.List().GetRungCount(), 2);
    e.editor.ClearRungSelection(false);
    // The same command with the selection cleared takes the rung under the cursor, so the one
    // starting with C remains.
    e.editor.PopupCommand(LadderCommand::DeleteRung, false);
    EXPECT_EQ(e.List().GetRungCount(), 1);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"C H O"}));

    // A row whose last cell is a box's pin: the box goes first.
    e.SetRungs({{"K H O", "K H D", "K F P", "C F P"}}, {"I0.0", "Q0.0", "I0.1", "C5", "10"});
    const std::string bytes = Bytes(*e.main);
    // Row 2 is the box's first pin row. Removing it alone would leave a box without one of its
    // cells, so the box in row 1 and the pin in the last row become free first, and then row 2
    // goes.
    e.Cursor(0, 2, 0);
    e.editor.PopupCommand(LadderCommand::DeleteRow, false);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K H O", "K H F", "C F F"}));
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 1, 0));
    // Clearing the box and removing the row share one undo step.
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), bytes);

    // The output column is only cleared, with a beep.
    e.SetRungs({{"K H O"}}, {"I0.0", "Q0.0"});
    e.Cursor(0, 0, 2);
    e.editor.PopupCommand(LadderCommand::DeleteColumn, false);
    EXPECT_EQ(e.view.beeps, 1);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K H F"}));
    e.Cursor(0, 0, 1);
    // An inner column really disappears: "K H F" becomes "K F". The cursor keeps its index 1 and
    // so stands on the cell that was the last column before.
    e.editor.PopupCommand(LadderCommand::DeleteColumn, false);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K F"}));
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(0, 0, 1));

    // Delete clears an element; a FREE cell records nothing.
    e.SetRungs({{"K F O"}}, {"I0.0", "Q0.0"});
    e.Cursor(0, 0, 1);
    e.editor.DeleteAtCursor();
    EXPECT_EQ(e.Steps(), 0u);
    e.Cursor(0, 0, 2);
    e.editor.DeleteAtCursor();
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K F F"}));
    EXPECT_EQ(e.Steps(), 1u);
}

// The three arguments are what to insert, whether after or before the cursor, and how many. Each
// insertion is one undo step whatever the count.
TEST_F(Editing, Insertions)
{
    e.SetRungs({{"K H O"}, {"C H O"}, {"K F O"}}, {"I0.0", "Q0.0"});
    const std::string bytes = Bytes(*e.main);
    e.Cursor(1, 0, 1);
    // Nothing for 0 rows or columns; 0 rungs leaves one empty step.
    e.editor.InsertRowsColumnsRungs(InsertObject::Rows, 1, 0);
    e.editor.InsertRowsColumnsRungs(InsertObject::Columns, 1, 0);
    EXPECT_EQ(e.Steps(), 0u);
    e.editor.InsertRowsColumnsRungs(InsertObject::Rungs, 1, 0);
    EXPECT_EQ(e.Steps(), 1u);
    EXPECT_EQ(Bytes(*e.main), bytes);
    // Undoing the step of an insertion of 0 rungs must work like any other undo and leave the
    // block as it is.
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), bytes);

    struct Case {
        int what, after, count;
        int rungs;
        std::vector<std::string> picture; // of rung 1 (its number 2 before)
        int cursorRung;                   // index of the rung holding the cursor after
    };
    // With the cursor in rung index 1, two rungs after it take indexes 2 and 3 and the cursor ends
    // on 3. Two before it take 1 and 2, so Picture(1) is then a new rung, "H H N", and the old one
    // has moved to 3. Columns inserted into a wire continue it, while new rows start empty.
    const Case cases[] = {
        {InsertObject::Rows, 1, 2, 3, {"C H O", "F F F", "F F F"}, 1},
        {InsertObject::Rows, 0, 1, 3, {"F F F", "C H O"}, 1},
        {InsertObject::Columns, 1, 2, 3, {"C H H H O"}, 1},
        {InsertObject::Columns, 0, 1, 3, {"C H H O"}, 1},
        {InsertObject::Rungs, 1, 2, 5, {"C H O"}, 3}, // the lowest new rung
        {InsertObject::Rungs, 0, 2, 5, {"H H N"}, 1}, // the topmost new rung
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what * 100 + c.after * 10 + c.count);
        e.SetRungs({{"K H O"}, {"C H O"}, {"K F O"}}, {"I0.0", "Q0.0"});
        const std::string start = Bytes(*e.main);
        e.Cursor(1, 0, 1);
        // The scripted dialog hands this back as the user's choice, so the same insertions are now
        // reached through InsertDialog.
        e.view.insertAnswer = {c.what, c.after, c.count};
        e.editor.InsertDialog();
        EXPECT_EQ(e.List().GetRungCount(), c.rungs);
        EXPECT_EQ(e.Picture(1), c.picture);
        // Compares the rung and not the cell, because the column of the cursor is not part of this
        // check.
        EXPECT_EQ(e.main->GetSelectedElement()->GetRung(), &e.Rung(c.cursorRung));
        EXPECT_EQ(e.Steps(), 1u);
        ASSERT_TRUE(e.editor.Undo());
        EXPECT_EQ(Bytes(*e.main), start);
    }
    // A cancelled dialog inserts nothing.
    e.view.insertOk = false;
    e.editor.InsertDialog();
    EXPECT_EQ(e.Steps(), 0u);
}

// The clipboard holds either one element or whole rungs, and the state of cursor and selection
// decides which one Copy writes and whether Paste may run.
TEST_F(Editing, ClipboardOfElementsAndRungs)
{
    e.SetRungs({{"K H O"}, {"C H O"}, {"K F N"}, {"C F N"}}, {"I0.0", "Q0.0"});
    e.Rung(1).GetTitleText().SetText("second");
    // Copy with a current element copies the element even with rungs selected.
    e.editor.SelectRung(&e.Rung(0));
    e.Cursor(1, 0, 0);
    EXPECT_TRUE(e.editor.Copy());
    ASSERT_EQ(e.view.clipboard.count(ElementClipFormat), 1u);
    // Paste is ignored while rungs are selected, and without a cursor.
    const std::string before = Bytes(*e.main);
    // The cursor is on a cell that could take the contact, and rung 0 is still selected, so the
    // selection alone is what stops this paste.
    e.Cursor(2, 0, 1);
    e.editor.Paste();
    EXPECT_EQ(Bytes(*e.main), before);
    e.editor.ClearRungSelection(false);
    e.editor.SetCurrentElement(nullptr);
    e.editor.Paste();
    EXPECT_EQ(Bytes(*e.main), before);

    // The element onto an inner cell; a contact onto the output column beeps.
    e.Cursor(2, 0, 1);
    e.editor.Paste();
    EXPECT_EQ(e.Picture(2), (std::vector<std::string>{"K C N"}));
    // The paste moves the cursor on to the output column. The next Paste therefore hits that
    // column without any move by the test, and a contact is refused there.
    EXPECT_EQ(e.main->GetSelectedElement(), e.At(2, 0, 2));
    e.editor.Paste();
    EXPECT_EQ(e.view.beeps, 1);
    // An output onto a row that is not free beeps and changes nothing.
    e.Cursor(0, 0, 2);
    EXPECT_TRUE(e.editor.Copy());
    e.Cursor(2, 0, 1);
    const std::string blocked = Bytes(*e.main);
    // The output would have to travel to the end of the row from column 1, where the contact
    // pasted before now stands in the way.
    e.editor.Paste();
    EXPECT_EQ(e.view.beeps, 2);
    EXPECT_EQ(Bytes(*e.main), blocked);
    e.Cursor(3, 0, 1);
    e.editor.Paste();
    // Here column 1 is free, so the output goes to the last column and the cell it was pasted on
    // becomes wire.
    EXPECT_EQ(e.Picture(3), (std::vector<std::string>{"C H O"}));

    // Two rungs pasted with the cursor in rung 3 become rungs 3 and 4.
    e.SetRungs({{"K H O"}, {"C H O"}, {"K F N"}, {"C F N"}}, {"I0.0", "Q0.0"});
    e.Rung(0).GetTitleText().SetText("one");
    e.Rung(1).GetTitleText().SetText("two");
    const std::string start = Bytes(*e.main);
    e.editor.SelectRung(&e.Rung(1));
    // Selected in reverse order, yet the rungs are pasted below as "one", then "two": the copy
    // follows their order in the block.
    e.editor.SelectRung(&e.Rung(0));
    EXPECT_TRUE(e.editor.Copy());
    // A reference into the view's map, good only until the next Copy or Cut, because ClipboardPut
    // clears the map.
    const std::string& blob = e.view.clipboard.at(RungClipFormat);
    ASSERT_GE(blob.size(), 4u);
    EXPECT_EQ(Get32LE(blob.data()), 2u);
    // Held as a pointer to show that pasting shifts the existing rung object from index 2 to 4 and
    // doesn't rebuild it.
    CRung* former3 = &e.Rung(2);
    e.editor.ClearRungSelection(false);
    e.Cursor(2, 0, 1);
    e.editor.Paste();
    ASSERT_EQ(e.List().GetRungCount(), 6);
    EXPECT_EQ(e.Rung(2).GetTitleText().GetText(), "one");
    EXPECT_EQ(e.Rung(3).GetTitleText().GetText(), "two");
    EXPECT_EQ(&e.Rung(4), former3);
    // The pasted rungs and the ones moved down are numbered in one run from 1 to 6.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.Rung(i).GetNumber(), i + 1);
    EXPECT_EQ(e.Steps(), 1u);
    ASSERT_TRUE(e.editor.Undo());
    EXPECT_EQ(Bytes(*e.main), start);

    // Cut of the rungs removes them.
    e.editor.SelectRung(&e.Rung(1));
    // This reaches the rungs because no cell is current at this point; with a current cell Cut
    // would clear that cell instead.
    e.editor.Cut();
    EXPECT_EQ(e.List().GetRungCount(), 3);
    // A clipboard that cannot be opened copies nothing.
    e.view.clipboardOpens = false;
    e.Cursor(0, 0, 0);
    EXPECT_FALSE(e.editor.Copy());
    // The failed copy must also end its busy state, which is why this is checked last.
    EXPECT_EQ(e.view.busy, 0);
}

TEST_F(Editing, PastedRungsOfUnevenRowsOrABoxWithoutPinsAreRefused)
{
    e.SetRungs({{"K H O"}, {"C H O"}}, {"I0.0", "Q0.0"});
    // One rung with rows of different width and one box whose pin row is lacking. Both can be
    // built and encoded, so it is the decoder behind Paste that has to turn them down.
    for (const std::vector<std::string>& rows : {std::vector<std::string>{"K H O", "K"},
                                                 std::vector<std::string>{"K H U"}}) {
        SCOPED_TRACE(testing::PrintToString(rows));
        auto rung = laddertest::MakeRung(rows);
        std::string bytes;
        ASSERT_TRUE(LadderClip_EncodeRungs({rung.get()}, bytes));
        // Put straight into the view's map, since Copy could not produce these bytes from a block
        // that the editor holds.
        e.view.clipboard = {{RungClipFormat, bytes}};
        const std::string before = Bytes(*e.main);
        // The view isn't reset between the two rungs, so the beep is counted against this starting
        // value.
        const int beeps = e.view.beeps;
        e.Cursor(1, 0, 1);
        e.editor.Paste();
        EXPECT_EQ(Bytes(*e.main), before);
        EXPECT_EQ(e.List().GetRungCount(), 2);
        EXPECT_EQ(e.view.beeps, beeps + 1);
        EXPECT_EQ(e.Steps(), 0u);
    }
}

// The opposite of Delete, which prefers the selected rungs: Cut clears the contact under the
// cursor in rung 1 and leaves the selected rung 0 where it is.
TEST_F(Editing, CutWithACursorAndSelectedRungsRemovesTheElement)
{
    e.SetRungs({{"K H O"}, {"C H O"}}, {"I0.0", "Q0.0"});
    e.Cursor(1, 0, 0);
    e.editor.SelectRung(&e.Rung(0));
    e.editor.Cut();
    EXPECT_EQ(e.List().GetRungCount(), 2);
    EXPECT_EQ(e.Picture(1), (std::vector<std::string>{"F H O"}));
    EXPECT_EQ(e.view.clipboard.count(ElementClipFormat), 1u);
}

TEST_F(Editing, OperandEditsOfTheInPlaceEditor)
{
    e.SetRungs({{"K H O"}}, {"I0.0", "Q0.0"});
    // Kept as the in-place editor would keep it while open. The undo further down removes this
    // object from the block, after which the pointer serves as a search key and must not be read
    // through.
    CElementParam* operand = e.At(0, 0, 0)->GetParam(0);
    e.editor.SetElementText(operand, "m1.2");
    // The typed text is stored in capitals.
    EXPECT_EQ(operand->GetText(), "M1.2");
    EXPECT_EQ(e.Steps(), 1u);
    EXPECT_TRUE(e.doc->IsModified());
    // After an undo the operand is gone: a late commit does nothing.
    ASSERT_TRUE(e.editor.Undo());
    // The owner is found by searching the block for this address. Both calls below depend on that
    // search failing, which turns them into no-ops.
    EXPECT_EQ(e.editor.FindOperandOwner(operand), nullptr);
    const std::string bytes = Bytes(*e.main);
    e.editor.SetElementText(operand, "M9.9");
    e.editor.CancelElementEdit(operand);
    EXPECT_EQ(Bytes(*e.main), bytes);
    EXPECT_EQ(e.Steps(), 0u);
}

// Two ways to place an instruction without a drag: a picker that returns a type and a quick
// command that stands for one. Both work on the cell under the cursor.
TEST_F(Editing, PickersAndQuickInstructions)
{
    e.SetRungs({{"K H N"}}, {"I0.0"});
    e.editor.OpenPickerByCommand(LadderCommand::PickCoil);
    EXPECT_EQ(e.view.beeps, 1); // no cursor
    e.Cursor(0, 0, 2);
    e.view.pickAnswer = ElemId::SET;
    e.editor.OpenPickerByCommand(LadderCommand::PickCoil);
    EXPECT_EQ(e.view.pickPage, PickerPage::Coils);
    // The picker receives the type now under the cursor, so it can start from that entry.
    EXPECT_EQ(e.view.pickType, ElemId::NOP);
    EXPECT_EQ(e.At(0, 0, 2)->GetType(), ElemId::SET);
    e.view.pickAnswer = ElemId::FREE; // OK on an empty list places nothing
    e.Cursor(0, 0, 1);
    e.editor.OpenPickerByCommand(LadderCommand::PickContact);
    EXPECT_EQ(e.view.pickPage, PickerPage::Contacts);
    // The cell is still the wire it was: FREE as an answer means no choice, not a request to clear
    // the cell.
    EXPECT_EQ(e.At(0, 0, 1)->GetType(), ElemId::HLINE);

    // The order here is the order of the command ids from QuickFirst on, so inserting an id in
    // between shifts every later entry.
    const char* quick[] = {"||", "|/|", "|=B|", "|<>B|", "|<B|", "|>=B|", "|DP|", "|DF|"};
    for (int id = LadderCommand::QuickFirst; id <= LadderCommand::QuickLast; ++id)
        EXPECT_EQ(LadderEdit_QuickInstructionType(id), Type(quick[id - LadderCommand::QuickFirst]));
    e.editor.QuickInstruction(LadderCommand::QuickFirst + 1);
    EXPECT_EQ(e.At(0, 0, 1)->GetType(), ElemId::CONTACT_NOT);
    // The label cell takes nothing.
    e.editor.SetCurrentElement(e.Rung(0).GetHeadElement());
    e.editor.QuickInstruction(LadderCommand::QuickFirst);
    e.editor.WireCommand(LadderCommand::WireRight);
    e.editor.PopupCommand(LadderCommand::InsertRow, false);
    // All three cells and the row count are checked, because a command that took the head cell for
    // an ordinary one could act anywhere in the rung.
    EXPECT_EQ(e.At(0, 0, 0)->GetType(), ElemId::CONTACT);
    EXPECT_EQ(e.At(0, 0, 1)->GetType(), ElemId::CONTACT_NOT);
    EXPECT_EQ(e.At(0, 0, 2)->GetType(), ElemId::SET);
    EXPECT_EQ(e.Rung(0).GetRowCount(), 1);
}

TEST_F(Editing, PopupInsertionsGoAfterUnlessCtrl)
{
    e.SetRungs({{"K H O"}}, {"I0.0", "Q0.0"});
    e.Cursor(0, 0, 1);
    e.editor.PopupCommand(LadderCommand::InsertRung, true); // a single rung: after
    ASSERT_EQ(e.List().GetRungCount(), 2);
    EXPECT_EQ(e.Picture(0), (std::vector<std::string>{"K H O"}));
    // The insertion left the cursor in the new rung, so it is set back to the old one before the
    // next insertion.
    e.Cursor(0, 0, 1);
    // With two rungs Ctrl now means before: the new rung takes index 0 and "K H O" moves to index
    // 1.
    e.editor.PopupCommand(LadderCommand::InsertRung, true);
    ASSERT_EQ(e.List().GetRungCount(), 3);
    EXPECT_EQ(e.Picture(1), (std::vector<std::string>{"K H O"}));
    e.editor.PopupCommand(LadderCommand::InsertColumn, true);
    e.editor.PopupCommand(LadderCommand::StatusChart, false);
    // Picture has one string per row, so this checks that neither the column insertion nor the
    // chart command added a row.
    EXPECT_EQ(e.Picture(0).size(), 1u);
}

// A scripted series of random edits over a 20-rung block. Before every edit
// the block's rungs are saved; undoing the steps one by one must give each of
// those back byte for byte. The rung numbers are scrambled now and then, as
// an edit far below the painted band leaves them.
TEST_F(Editing, RandomEditsUndoByteForByte)
{
    std::vector<std::vector<std::string>> rungs;
    const std::vector<std::vector<std::string>> pictures = {
        {"K H O"}, {"K H D", "K F P", "C F P"}, {"C Hv O", "F K^ O"}, {"K H S", "C H P"}, {"T H N"}, {"K F F F N"}};
    for (int i = 0; i < 20; ++i)
        rungs.push_back(pictures[i % pictures.size()]);
    e.SetRungs(rungs, {"I0.0", "C5", "10", "I0.1", "Q0.2"});
    // The fixed seed repeats the series, so the edit number in a failure message leads back to the
    // same edit on the next run.
    std::mt19937 rng(20240611);
    // Gives 0 to n - 1, and 0 for an empty range, where the modulo would divide by zero.
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Draws from all cells of a row, pins and other box cells included, so edits also start on
    // cells a user would hardly aim at.
    auto randomCell = [&]() -> CElement* {
        CRung& r = e.Rung(pick(e.List().GetRungCount()));
        CRungRow* row = r.GetRow(pick(r.GetRowCount()));
        return row->GetAt(pick(row->GetCount()));
    };
    const int types[] = {20, 21, 24, 29, 35, 55, 57, 61, 76, 86, 88, 105, 121, 175, 403};
    const wxString texts[] = {"I0.1", "Q1.0", "M2.3", "VW10", "IW2", "C3", "100"};

    struct State {
        std::string bytes;
        size_t steps;
    };
    std::vector<State> before;
    int edits = 0;
    for (int n = 0; n < 200; ++n) {
        // Taken before the edit: it is the state that undoing this edit must bring back.
        const State s{Bytes(*e.main), e.Steps()};
        e.editor.ClearRungSelection(false);
        e.editor.SetCurrentElement(randomCell());
        // About one dialog in five is cancelled, which tests that cancelled placements leave
        // nothing behind.
        e.view.elementOk = pick(5) != 0;
        e.view.typed = {texts[pick(7)], texts[pick(7)]};
        switch (pick(14)) {
        case 0: e.editor.PlaceInstructionChecked(types[pick(15)]); break;
        case 1:
            e.main->GetSelectedElement()->SetDropPart(pick(6));
            e.editor.PlaceInstructionChecked(types[pick(15)]);
            break;
        case 2: e.editor.WireCommand(LadderCommand::WireFirst + pick(8)); break;
        // The count may be 0. For rungs that records a step with unchanged bytes, which the
        // bookkeeping below accepts as an edit like the others.
        case 3: e.editor.InsertRowsColumnsRungs(pick(3), pick(2), pick(3)); break;
        case 4: e.editor.DeleteAtCursor(); break;
        case 5: e.editor.DeleteRowColumnOrRung(pick(3)); break;
        case 6:
            // Up to three picks, and the same rung may come twice. The cursor is still set, so Cut
            // takes its element here while Delete takes the rungs.
            for (int k = pick(3) + 1; k > 0; --k)
                e.editor.SelectRung(&e.Rung(pick(e.List().GetRungCount())));
            if (pick(2))
                e.editor.Cut();
            else
                e.editor.DeleteAtCursor();
            break;
        case 7:
            e.editor.Copy();
            e.editor.SetCurrentElement(randomCell());
            e.editor.Paste();
            break;
        case 8:
            e.editor.SelectRung(&e.Rung(pick(e.List().GetRungCount())));
            // Copy takes the rung only without a current element, and Paste needs the reverse, a
            // cursor and no selected rungs. Hence the switch back before pasting.
            e.editor.SetCurrentElement(nullptr);
            e.editor.Copy();
            e.editor.ClearRungSelection(false);
            e.editor.SetCurrentElement(randomCell());
            e.editor.Paste();
            break;
        case 9: {
            CElement* cell = e.main->GetSelectedElement();
            if (cell->GetParamCount())
                e.editor.SetElementText(cell->GetParam(pick(cell->GetParamCount())), texts[pick(7)]);
            break;
        }
        case 10: e.editor.EditElementProperties(e.main->GetSelectedElement()); break;
        case 11:
            // The edit number makes the text differ from each earlier comment, so this edit is a
            // real change.
            e.view.commentAnswer = wxString::Format("comment %d", n);
            e.editor.EditRungComment(e.main->GetSelectedElement()->GetRung());
            break;
        case 12: {
            CElement* source = e.main->GetSelectedElement();
            CElement* target = randomCell();
            target->SetDropPart(pick(6));
            e.editor.DropDragged(source, target);
            break;
        }
        // The two cells often share neither row nor column. Such a wire is refused and has to pass
        // the check for edits without a step.
        default: e.editor.CompleteWire(e.main->GetSelectedElement(), randomCell(), pick(2) != 0); break;
        }
        e.editor.ClearRungSelection(false);
        // Unsigned, so a step count that fell would wrap to a huge value and fail the next check
        // as well.
        const size_t added = e.Steps() - s.steps;
        ASSERT_LE(added, 1u) << "edit " << n;
        if (added == 0) {
            ASSERT_EQ(Bytes(*e.main), s.bytes) << "edit " << n << " changed the block without an undo step";
        } else {
            // Only edits that recorded a step are kept, which pairs the last entry here with the
            // newest undo step.
            before.push_back(s);
            ++edits;
        }
        if (pick(4) == 0)
            for (int i = 0; i < e.List().GetRungCount(); ++i)
                e.Rung(i).SetNumber(1 + pick(5));
    }
    // Makes sure the series isn't mostly refused edits, which would leave the undo loop little to
    // prove.
    EXPECT_GT(edits, 100);
    while (!before.empty()) {
        // Scrambled again before each undo, with values from 1 to 5 that repeat over the rungs. An
        // undo that found its rungs by their stored numbers would put them back in the wrong
        // place.
        for (int i = 0; i < e.List().GetRungCount(); ++i)
            e.Rung(i).SetNumber(1 + pick(5));
        ASSERT_TRUE(e.editor.Undo());
        ASSERT_EQ(Bytes(*e.main), before.back().bytes) << "undo of edit " << before.size() - 1;
        before.pop_back();
    }
    EXPECT_EQ(e.Steps(), 0u);
}
