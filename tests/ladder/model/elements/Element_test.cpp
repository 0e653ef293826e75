// Ladder elements and their operands: operand lists, box cells below a multi-row
// box, wires to the end of a row, navigation and the cross-reference helpers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/ladder/model/LadderTestEnv.h"

namespace {

using laddertest::LadderEnv;
namespace E = ElemId;

// One cell of a test rung. Flags of 0 count as not given, which is what lets MakeRung supply the
// rail in column 0.
struct ElemCell {
    int type;
    int flags = 0;
};

// A rung from rows of cells; column 0 carries the rail unless given otherwise.
std::unique_ptr<CRung> MakeRung(std::initializer_list<std::vector<ElemCell>> rows)
{
    auto rung = std::make_unique<CRung>();
    for (const auto& cells : rows) {
        // The row is handed to the rung before it is filled, and the rung owns it from then on.
        // The plain pointer is only used to add the cells.
        auto* row = new CRungRow(rung.get());
        rung->AppendRow(row);
        for (size_t j = 0; j < cells.size(); ++j) {
            auto* e = new CElement;
            // Since 0 means not given, a cell of column 0 without any link cannot be requested
            // here. In {F, up, F} the first cell gets Rail, the second Up and the third 0. No
            // column cells exist, as these tests do no layout.
            e->Init(cells[j].type, row, nullptr, j == 0 && cells[j].flags == 0 ? ElemLink::Rail : cells[j].flags);
            row->InsertAt(static_cast<int>(j), e);
        }
    }
    return rung;
}

// Reads the types from top to bottom. Each row must have a cell at j, because the element is used
// without a null check.
std::vector<int> Column(const CRung& rung, int j)
{
    std::vector<int> types;
    for (int i = 0; i < rung.GetRowCount(); ++i)
        types.push_back(rung.GetElementAt(i, j)->GetType());
    return types;
}

// Goes by the row's own cell count, so the result also shows when a row has become longer or
// shorter.
std::vector<int> RowTypes(const CRung& rung, int i)
{
    std::vector<int> types;
    const CRungRow* row = rung.GetRow(i);
    for (int j = 0; j < row->GetCount(); ++j)
        types.push_back(row->GetAt(j)->GetType());
    return types;
}

// An instruction to place, as the editor hands it over.
std::unique_ptr<CElement> Instruction(int type, std::initializer_list<const char*> texts = {})
{
    auto e = std::make_unique<CElement>();
    e->Init(type, nullptr, nullptr, 0);
    // Texts fill the operands from index 0 on. Operands without a text keep the default from Init,
    // and surplus texts have no effect because SetParamText ignores an index out of range.
    int i = 0;
    for (const char* t : texts)
        e->SetParamText(i++, t);
    return e;
}

// Keeps a copy of each entry in the order of arrival, so a test can check both the content and the
// sequence after the calls.
class RecordingSink : public ICrossRefSink
{
public:
    std::vector<CCrossRefEntry> entries;
    void AddEntry(const CCrossRefEntry& e) override { entries.push_back(e); }
};

} // namespace

TEST(ElementParam, NewOperandsTakeTheirKindsDefaultText)
{
    LadderEnv env;
    // Runs through the whole type range, so a type whose operand list disagrees with its
    // descriptor is reported with its id.
    for (int id = 0; id < ElemType_End; ++id) {
        CElement e;
        e.Init(id, nullptr, nullptr, 0);
        ASSERT_EQ(e.GetParamCount(), static_cast<int>(ElemDesc_GetOperandCount(id))) << id;
        for (int i = 0; i < e.GetParamCount(); ++i)
            EXPECT_EQ(e.GetParam(i)->GetKind(), ElemDesc_OperandKind(id, i)) << id;
    }
    CElement contact;
    contact.Init(E::CONTACT, nullptr, nullptr, 0);
    const CElementParam* p = contact.GetParam(0);
    EXPECT_EQ(p->GetText(), "M0.0");
    EXPECT_EQ(p->GetArea(), OperandType::M);
    EXPECT_EQ(p->GetValue(), 0u);
    EXPECT_FALSE(p->IsMarkedInvalid());

    CElement ctu;
    ctu.Init(E::CTU, nullptr, nullptr, 0);
    EXPECT_EQ(ctu.GetParam(0)->GetText(), "C0");
    EXPECT_EQ(ctu.GetParam(1)->GetText(), "VW0");
    // These types have no operands, so Init must leave the list empty rather than add a
    // placeholder.
    for (int type : {E::NOP, E::EDGE_P}) {
        CElement none;
        none.Init(type, nullptr, nullptr, 0);
        EXPECT_EQ(none.GetParamCount(), 0) << type;
    }
}

TEST(ElementParam, InvalidTextsKeepTheirText)
{
    LadderEnv env;
    CElement move;
    move.Init(ElemType_FromName("MOV_B"), nullptr, nullptr, 0);
    // A valid text is stored in its normalised form: the outer and inner blanks go and the letters
    // become capitals.
    move.SetParamText(0, " vb 20 ");
    CElementParam* p = move.GetParam(0);
    EXPECT_EQ(p->GetText(), "VB20");
    EXPECT_EQ(p->GetArea(), OperandType::VB);
    // Only the address differs from the accepted text, and it is too large for the model. The text
    // then stays exactly as entered, and the value becomes 0xFFFFFFFF so that no earlier address
    // remains in use.
    move.SetParamText(0, "vb 2000");
    EXPECT_TRUE(p->IsMarkedInvalid());
    EXPECT_EQ(p->GetText(), "vb 2000");
    EXPECT_EQ(p->GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(p->GetArea(), OperandType::VB); // the area of the last valid parse stays

    // An operand that never parsed has no area and is no constant.
    InstallPlcModelLimits(nullptr);
    CElement alone;
    alone.Init(E::CONTACT, nullptr, nullptr, 0);
    // With no model limits installed even the default text of a contact fails to parse, which
    // gives an operand that has never had a valid area.
    EXPECT_TRUE(alone.GetParam(0)->IsMarkedInvalid());
    EXPECT_EQ(alone.GetParam(0)->GetArea(), OperandType_None());
    EXPECT_FALSE(alone.GetParam(0)->IsConstant());
}

TEST(ElementParam, OperandIndexesOutOfRangeChangeNothing)
{
    LadderEnv env;
    CElement coil;
    coil.Init(E::OUT, nullptr, nullptr, 0);
    // OUT has a single operand, so 1 is the first index past the end. The marker text shows that a
    // failed read leaves the caller's string alone.
    wxString text = "kept";
    EXPECT_FALSE(coil.GetParamText(-1, text));
    EXPECT_FALSE(coil.GetParamText(1, text));
    EXPECT_EQ(text, "kept");
    coil.SetParamText(-1, "Q0.1");
    coil.SetParamText(1, "Q0.1");
    // Both writes with a bad index were dropped, so operand 0 still has its default.
    ASSERT_TRUE(coil.GetParamText(0, text));
    EXPECT_EQ(text, "M0.0");
    EXPECT_EQ(coil.GetParam(1), nullptr);
}

TEST(ElementParam, CallNeedsItsSubroutine)
{
    LadderEnv env;
    CElement call;
    call.Init(E::CALL, nullptr, nullptr, 0);
    CElementParam* p = call.GetParam(0);
    EXPECT_EQ(p->GetText(), "0");
    EXPECT_TRUE(p->IsMarkedInvalid());
    // IsMarkedInvalid is the mark stored at the last parse, while IsInvalid also asks the project.
    // Adding or erasing a block therefore changes the answer without a new parse.
    env.project.subroutines = {0, 3};
    EXPECT_FALSE(p->IsInvalid());
    env.project.subroutines.erase(0);
    EXPECT_TRUE(p->IsInvalid());
    call.SetParamText(0, "3");
    EXPECT_FALSE(p->IsMarkedInvalid());
    // A text that does not parse names no subroutine, whatever blocks exist.
    call.SetParamText(0, "SBR3");
    EXPECT_TRUE(p->IsInvalid());
    // 0xFFFFFFFF is the value an unparsed operand holds. A block with that number would match if
    // IsInvalid compared numbers without first checking that the text had parsed.
    env.project.subroutines.insert(0xFFFFFFFFu);
    EXPECT_TRUE(p->IsInvalid());
}

TEST(ElementParam, CopiesParseForTheCurrentModel)
{
    LadderEnv env;
    CElement src;
    src.Init(ElemType_FromName("MOV_B"), nullptr, nullptr, 0);
    // VB500 fits the model in force here but not the 100 bytes of the one selected below, so the
    // parse result depends on when it is done.
    src.SetParamText(0, "VB500");
    src.SetExtra(0x1234);
    src.SetFlags(ElemLink::Down);
    ASSERT_FALSE(src.GetParam(0)->IsMarkedInvalid());

    env.project.model = 7; // 100 bytes of V
    CElement copy;
    // The copy takes over type, extra value and flags, but parses the operand text again under the
    // new model. The source keeps its old mark until Reparse is called on it.
    copy.CopyConstruct(src);
    EXPECT_EQ(copy.GetType(), src.GetType());
    EXPECT_EQ(copy.GetExtra(), 0x1234);
    EXPECT_EQ(copy.GetFlags(), ElemLink::Down);
    EXPECT_TRUE(copy.GetParam(0)->IsMarkedInvalid());
    EXPECT_EQ(copy.GetParam(0)->GetText(), "VB500");
    // The operand must refer to its new element: a pointer taken over from the source would dangle
    // once the source is gone.
    EXPECT_EQ(copy.GetParam(0)->GetOwner(), &copy);
    EXPECT_FALSE(src.GetParam(0)->IsMarkedInvalid());
    src.Reparse();
    EXPECT_TRUE(src.GetParam(0)->IsMarkedInvalid());
}

TEST(ElementParam, RangeTextFollowsTheKind)
{
    LadderEnv env;
    // The operands of this test stand alone, without an owning element. Here the text is an
    // address, and the range shown is that of an unsigned 32-bit value.
    CElementParam dword(OperandKind::TAB_DWORDINPUT, nullptr);
    dword.SetText("&VB100");
    dword.Parse();
    EXPECT_EQ(dword.GetArea(), OperandType::AddrVB);
    EXPECT_EQ(dword.GetRangeText(), DataType_RangeText(DataType::U32));
    CElementParam status(OperandKind::TAB_Status, nullptr);
    status.SetText("VW0");
    status.Parse();
    EXPECT_EQ(status.GetArea(), OperandType::VW);
    // The range comes from the operand kind and not from the area: VW0 is a word, yet the status
    // kind reports the range of a bit.
    EXPECT_EQ(status.GetRangeText(), DataType_RangeText(DataType::Bit));
    CElementParam local(OperandKind::TAB_INTINPUT, nullptr);
    local.SetText("lw4");
    local.Parse();
    // A local operand returns its normalised name, and one from another area returns an empty
    // string.
    EXPECT_EQ(local.GetLocalName(), "LW4");
    EXPECT_EQ(status.GetLocalName(), "");
}

TEST(Element, InstructionSupportFollowsTheModel)
{
    LadderEnv env;
    env.models.models[8].missingInstructions = {E::CALL};
    CElement call;
    call.Init(E::CALL, nullptr, nullptr, 0);
    // Init alone does not consult the model's list of missing instructions, so the call still
    // counts as enabled. Reparse is what brings the flag up to date, and it must run after a
    // change of model.
    EXPECT_TRUE(call.IsInstEnabled());
    call.Reparse();
    EXPECT_FALSE(call.IsInstEnabled());
    CElement hline;
    hline.Init(E::HLINE, nullptr, nullptr, 0);
    hline.Reparse();
    EXPECT_TRUE(hline.IsInstEnabled());
}

TEST(Element, Navigation)
{
    LadderEnv env;
    auto rung = MakeRung({{{E::CONTACT}, {E::HLINE}, {E::OUT}}, {{E::FREE}, {E::FREE}, {E::FREE}}});
    CElement* a = rung->GetElementAt(0, 0);
    CElement* b = rung->GetElementAt(0, 1);
    CElement* c = rung->GetElementAt(0, 2);
    CElement* d = rung->GetElementAt(1, 1);
    EXPECT_EQ(d->GetRow(), 1);
    EXPECT_EQ(d->GetColumn(), 1);
    EXPECT_EQ(d->GetRung(), rung.get());
    EXPECT_TRUE(a->IsFirstInRow());
    EXPECT_TRUE(c->IsLastInRow());
    EXPECT_FALSE(b->IsLastInRow());
    EXPECT_EQ(a->LastInRow(), c);
    bool atEnd = false;
    // The search starts from the cell passed in, not from the object it is called on, and the last
    // argument chooses the direction, true being left. atEnd tells whether the cell found is the
    // outermost one that way: from a to b it is false, from b to c true, and from b back to a true
    // as well.
    EXPECT_EQ(a->NextInRow(a, &atEnd, false), b);
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(a->NextInRow(b, &atEnd, false), c);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(a->NextInRow(b, &atEnd, true), a);
    EXPECT_EQ(a->NextInRow(c, &atEnd, false), nullptr);
    // Here true means the row above and false the row below; beyond the edge of the rung the
    // result is null.
    EXPECT_EQ(b->NeighbourInColumn(false), d);
    EXPECT_EQ(d->NeighbourInColumn(true), b);
    EXPECT_EQ(b->NeighbourInColumn(true), nullptr);

    // The head stands outside the cell grid. It reports row 0 and column -1, so code that indexes
    // cells by an element's position has to exclude it first.
    CElement* head = rung->GetHeadElement();
    EXPECT_EQ(head->GetType(), E::RUNLABLE);
    EXPECT_EQ(head->GetRung(), rung.get());
    EXPECT_EQ(head->GetRow(), 0);
    EXPECT_EQ(head->GetColumn(), -1);
    EXPECT_FALSE(head->IsFirstInRow());
    EXPECT_EQ(head->NeighbourInColumn(false), nullptr);
    EXPECT_FALSE(head->IsRowFreeAfter(true));
}

TEST(Element, PlacingMultiRowBoxesClaimsTheCellsBelow)
{
    LadderEnv env;
    const ElemCell F{E::FREE}, H{E::HLINE}, K{E::CONTACT}, N{E::NOP};
    const ElemCell up{E::FREE, ElemLink::Up};
    struct Case {
        const char* what;
        int box;
        std::unique_ptr<CRung> rung;
        std::vector<int> column; // output column afterwards
    };
    // CTUD needs two PIN rows below it, the other boxes here one. A row that joins the one above,
    // or an empty row before a busy one, is only passed with a BODY cell. A row whose output cell
    // is free can take a PIN, even if it holds a contact. An occupied output cell forces a new row
    // in front of it, and a missing row is appended: CTU over {K, H, N} gives CTU, PIN, NOP, three
    // rows from two.
    Case cases[] = {
        {"CTUD over two empty rows that end the rung", E::CTUD, MakeRung({{K, H, N}, {F, F, F}, {F, F, F}}),
         {E::CTUD, E::PIN, E::PIN}},
        {"CTU over a branch that joins the row above", E::CTU, MakeRung({{K, H, N}, {F, up, F}, {F, F, F}}),
         {E::CTU, E::BODY, E::PIN}},
        {"CTU over a joining branch at the end of the rung", E::CTU, MakeRung({{K, H, N}, {F, up, F}}),
         {E::CTU, E::BODY, E::PIN}},
        {"CTU over an occupied cell", E::CTU, MakeRung({{K, H, N}, {K, H, N}}), {E::CTU, E::PIN, E::NOP}},
        {"SR over a row holding a contact", E::SR, MakeRung({{K, H, N}, {K, F, F}}), {E::SR, E::PIN}},
        {"SR over an empty row before a busy one", E::SR, MakeRung({{K, H, N}, {F, F, F}, {K, H, F}}),
         {E::SR, E::BODY, E::PIN}},
        {"TONR where there is no row below", E::TONR, MakeRung({{K, H, N}}), {E::TONR, E::PIN}},
    };
    for (Case& c : cases) {
        CElement* dst = c.rung->GetElementAt(0, 2);
        // The same texts go to each box. An operand keeps its text even if its kind rejects it, so
        // C5 can be looked for whatever the type. The instruction remains owned here, as PlaceBox
        // only copies from it.
        auto src = Instruction(c.box, {"C5", "VW10"});
        CElement::PlaceBox(dst, src.get());
        EXPECT_EQ(Column(*c.rung, 2), c.column) << c.what;
        EXPECT_EQ(dst->GetType(), c.box) << c.what;
        wxString text;
        ASSERT_TRUE(dst->GetParamText(0, text)) << c.what;
        EXPECT_EQ(text, "C5") << c.what;
        for (int i = 1; i < c.rung->GetRowCount(); ++i) {
            const CElement* cell = c.rung->GetElementAt(i, 2);
            // The claimed cells must point to the cell in the rung and not to the source
            // instruction, which is destroyed at the end of this pass.
            if (IsBoxCellType(cell->GetType())) {
                EXPECT_EQ(cell->GetBoxOwner(), dst) << c.what << " row " << i;
                EXPECT_EQ(CElement::FindBoxOwner(const_cast<CElement*>(cell)), dst) << c.what;
                EXPECT_EQ(cell->GetParamCount(), 0) << c.what;
            }
        }
        // Every row keeps as many cells as the rung has columns.
        for (int i = 0; i < c.rung->GetRowCount(); ++i)
            EXPECT_EQ(c.rung->GetRow(i)->GetCount(), 3) << c.what;
    }
}

TEST(Element, InsertedRowsCarryWiresAndBoxes)
{
    LadderEnv env;
    // A CTU whose PIN row is pushed down by an occupied cell: the new row
    // continues the vertical wire of column 1 and gets the rail in column 0.
    auto rung = MakeRung({{{E::CONTACT}, {E::HLINE, ElemLink::Down}, {E::NOP}},
                          {{E::CONTACT}, {E::HLINE, ElemLink::Up}, {E::OUT}}});
    auto ctu = Instruction(E::CTU);
    CElement::PlaceBox(rung->GetElementAt(0, 2), ctu.get());
    // The output cell of row 1 was occupied by OUT, so a row was inserted between the two and the
    // old row 1 is now row 2.
    ASSERT_EQ(rung->GetRowCount(), 3);
    EXPECT_EQ(RowTypes(*rung, 1), (std::vector<int>{E::FREE, E::FREE, E::PIN}));
    EXPECT_EQ(rung->GetElementAt(1, 0)->GetFlags(), ElemLink::Rail);
    // Column 1 has a Down link above and an Up link below. The new cell between them must connect
    // both ways, or the vertical wire would be cut; it ends up with the same flags as the rail
    // cell.
    EXPECT_EQ(rung->GetElementAt(1, 1)->GetFlags(), ElemLink::Rail);
    EXPECT_EQ(rung->GetElementAt(1, 2)->GetFlags(), 0);
    EXPECT_EQ(RowTypes(*rung, 2), (std::vector<int>{E::CONTACT, E::HLINE, E::OUT}));

    // A row inserted above the PIN cell continues the box with a BODY cell.
    ASSERT_TRUE(rung->InsertRows(rung->GetElementAt(0, 0), 1, 1));
    EXPECT_EQ(Column(*rung, 2), (std::vector<int>{E::CTU, E::BODY, E::PIN, E::OUT}));
    // The inserted BODY cell needs its owner as well, and the PIN must still lead to the box
    // although it is now two rows away.
    EXPECT_EQ(rung->GetElementAt(1, 2)->GetBoxOwner(), rung->GetElementAt(0, 2));
    EXPECT_EQ(CElement::FindBoxOwner(rung->GetElementAt(2, 2)), rung->GetElementAt(0, 2));
    // This element belongs to no rung, so there is no row to count from; the call reports failure,
    // as it does for null.
    CElement stray;
    EXPECT_FALSE(rung->InsertRows(&stray, 1, 1));
    EXPECT_FALSE(rung->InsertRows(nullptr, 1, 1));
}

TEST(Element, ReplacingOrClearingABoxFreesItsCells)
{
    LadderEnv env;
    const ElemCell F{E::FREE}, K{E::CONTACT}, N{E::NOP};
    // Empty rows above a busy one only pass the box; the busy row's output is
    // occupied, so the box grows two new rows for its inputs.
    auto rung = MakeRung({{K, N}, {F, F}, {F, F}, {K, N}});
    CElement* dst = rung->GetElementAt(0, 1);
    auto ctud = Instruction(E::CTUD);
    CElement::PlaceBox(dst, ctud.get());
    ASSERT_EQ(Column(*rung, 1), (std::vector<int>{E::CTUD, E::BODY, E::BODY, E::PIN, E::PIN, E::NOP}));
    // Gives a claimed cell a value other than 0, so that the check for a cleared extra value below
    // can fail.
    rung->GetElementAt(1, 1)->SetExtra(7);

    auto out = Instruction(E::OUT, {"Q0.1"});
    CElement::PlaceBox(dst, out.get());
    // Only the cells are released. The two rows added for the inputs stay, so the rung keeps its
    // six rows.
    EXPECT_EQ(Column(*rung, 1), (std::vector<int>{E::OUT, E::FREE, E::FREE, E::FREE, E::FREE, E::NOP}));
    for (int i = 1; i <= 4; ++i) {
        const CElement* cell = rung->GetElementAt(i, 1);
        EXPECT_EQ(cell->GetExtra(), 0);
        EXPECT_EQ(cell->GetParamCount(), 0);
        EXPECT_EQ(cell->GetBoxOwner(), nullptr);
    }
    wxString text;
    ASSERT_TRUE(dst->GetParamText(0, text));
    EXPECT_EQ(text, "Q0.1");

    // The instruction was not consumed by the first placing and can be used again. The flag set
    // next differs from the cell's earlier 0, which makes its survival through Clear visible.
    CElement::PlaceBox(dst, ctud.get());
    dst->SetFlags(ElemLink::Up);
    dst->Clear();
    // The size is taken from the rung because placing a box may insert rows. Each cell is expected
    // to be free except the NOP of the last row, which the box never claimed.
    std::vector<int> cleared(rung->GetRowCount(), E::FREE);
    cleared.back() = E::NOP;
    EXPECT_EQ(Column(*rung, 1), cleared);
    EXPECT_EQ(dst->GetFlags(), ElemLink::Up);
    EXPECT_EQ(dst->GetParamCount(), 0);
}

TEST(Element, PlacingBeforeTheOutputColumnClaimsNothing)
{
    LadderEnv env;
    auto rung = MakeRung({{{E::FREE}, {E::FREE}, {E::NOP}}, {{E::FREE}, {E::FREE}, {E::FREE}}});
    auto ctu = Instruction(E::CTU, {"C9"});
    // Column 1 is not the output column, which is 2 here. The box then takes its type and operands
    // but claims no PIN cell, although the cell below is free.
    CElement* dst = rung->GetElementAt(0, 1);
    CElement::PlaceBox(dst, ctu.get());
    EXPECT_EQ(dst->GetType(), E::CTU);
    wxString text;
    ASSERT_TRUE(dst->GetParamText(0, text));
    EXPECT_EQ(text, "C9");
    EXPECT_EQ(Column(*rung, 1), (std::vector<int>{E::CTU, E::FREE}));
    EXPECT_EQ(rung->GetRowCount(), 2);
    // A cell placed onto itself keeps its operands.
    CElement::PlaceBox(dst, dst);
    // Source and destination were the same cell: clearing the destination before copying would
    // have lost the operand text.
    ASSERT_TRUE(dst->GetParamText(0, text));
    EXPECT_EQ(text, "C9");
}

TEST(Element, BoxOwnersAndHotState)
{
    LadderEnv env;
    const ElemCell F{E::FREE}, H{E::HLINE}, K{E::CONTACT}, N{E::NOP}, up{E::FREE, ElemLink::Up};
    // Row 1 joins the row above and is passed with a BODY cell. Rows 2 and 3 have free output
    // cells and become the two PINs, so no row is added and the NOP stays in row 4.
    auto rung = MakeRung({{K, H, N}, {F, up, F}, {K, F, F}, {K, F, F}, {K, H, N}});
    CElement* box = rung->GetElementAt(0, 2);
    auto ctud = Instruction(E::CTUD);
    CElement::PlaceBox(box, ctud.get());
    ASSERT_EQ(Column(*rung, 2), (std::vector<int>{E::CTUD, E::BODY, E::PIN, E::PIN, E::NOP}));
    EXPECT_EQ(CElement::FindBoxOwner(rung->GetElementAt(3, 2)), box);
    EXPECT_EQ(CElement::FindBoxOwner(rung->GetElementAt(1, 2)), box);
    // A cell that is not part of a box counts as its own owner, so callers may pass an ordinary
    // cell. Null gives null.
    EXPECT_EQ(CElement::FindBoxOwner(rung->GetElementAt(1, 0)), rung->GetElementAt(1, 0));
    EXPECT_EQ(CElement::FindBoxOwner(nullptr), nullptr);

    // The state set on the box spreads down to its PIN cells. It must go on past the BODY cell in
    // row 1 to reach rows 2 and 3, and stop before the NOP, which belongs to a different output.
    box->SetCellState(true);
    EXPECT_TRUE(box->IsHot());
    EXPECT_FALSE(rung->GetElementAt(1, 2)->IsHot()); // BODY cells are passed over
    EXPECT_TRUE(rung->GetElementAt(2, 2)->IsHot());
    EXPECT_TRUE(rung->GetElementAt(3, 2)->IsHot());
    EXPECT_FALSE(rung->GetElementAt(4, 2)->IsHot());
    box->SetCellState(false);
    EXPECT_FALSE(rung->GetElementAt(3, 2)->IsHot());

    // A PIN cell with no box above it has no owner.
    auto orphan = MakeRung({{K, F}, {F, {E::PIN}}});
    // The cell above is free, so the search ends without a box. Callers have to expect null for a
    // PIN, not only for a null argument.
    EXPECT_EQ(CElement::FindBoxOwner(orphan->GetElementAt(1, 1)), nullptr);
}

TEST(Element, WiresToTheEndOfTheRow)
{
    LadderEnv env;
    struct Case {
        const char* what;
        std::vector<ElemCell> row;
        int from;
        bool result;
        std::vector<int> after; // with fill
    };
    // A NOP at the end does not block the row, but a coil or a contact does. With fill, the
    // starting cell and the one right after it become wires, not the whole remainder: from column
    // 1 of four cells, column 3 stays free. From the last cell only that cell changes. A refused
    // row is left as it was.
    const Case cases[] = {
        {"from a wire", {{E::CONTACT}, {E::HLINE}, {E::FREE}, {E::FREE}}, 1, true,
         {E::CONTACT, E::HLINE, E::HLINE, E::FREE}},
        {"from the last cell", {{E::CONTACT}, {E::HLINE}, {E::FREE}, {E::FREE}}, 3, true,
         {E::CONTACT, E::HLINE, E::FREE, E::HLINE}},
        {"before a NOP", {{E::FREE}, {E::FREE}, {E::NOP}}, 0, true, {E::HLINE, E::HLINE, E::NOP}},
        {"before a coil", {{E::CONTACT}, {E::HLINE}, {E::FREE}, {E::OUT}}, 1, false,
         {E::CONTACT, E::HLINE, E::FREE, E::OUT}},
        {"across a contact", {{E::FREE}, {E::CONTACT}, {E::FREE}}, 0, false, {E::FREE, E::CONTACT, E::FREE}},
    };
    for (const Case& c : cases) {
        // Asks without fill first, on a rung of its own, so that the fill check below starts from
        // an untouched row.
        auto probe = MakeRung({c.row});
        EXPECT_EQ(probe->GetElementAt(0, c.from)->IsRowFreeAfter(false), c.result) << c.what;
        EXPECT_EQ(RowTypes(*probe, 0)[c.from], c.row[c.from].type) << c.what;
        auto rung = MakeRung({c.row});
        EXPECT_EQ(rung->GetElementAt(0, c.from)->IsRowFreeAfter(true), c.result) << c.what;
        EXPECT_EQ(RowTypes(*rung, 0), c.after) << c.what;
        // Turning a free cell into a wire must not drop its links, or column 0 would lose its
        // connection to the rail.
        EXPECT_EQ(rung->GetElementAt(0, 0)->GetFlags(), ElemLink::Rail) << c.what;
    }
}

TEST(Element, OperandCollectionsAndCrossReferences)
{
    LadderEnv env;
    auto rung = MakeRung({{{E::CONTACT}, {E::HLINE}, {ElemType_FromName("ADD_I")}}});
    CElement* contact = rung->GetElementAt(0, 0);
    CElement* add = rung->GetElementAt(0, 2);
    contact->SetParamText(0, "vw0");        // invalid for a bit kind
    add->SetParamText(0, "VW10");
    add->SetParamText(1, "100");            // a constant
    add->SetParamText(2, "vw10");           // normalised to VW10

    wxArrayString texts;
    // The list starts with VW10 already in it. The contact's invalid text and the constant are
    // skipped and both VW10 operands of the box are duplicates, so the size stays 1.
    texts.Add("VW10");
    contact->CollectOperandTexts(texts);
    add->CollectOperandTexts(texts);
    EXPECT_EQ(texts.size(), 1u);
    add->SetParamText(2, "VW12");
    add->CollectOperandTexts(texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "VW12");

    // A made-up address that serves only as an identity to compare; it must never be dereferenced.
    auto* block = reinterpret_cast<CProgramBlock*>(0x1000);
    std::vector<CCrossRefEntry> found;
    // The search ignores case but compares whole texts: vw10 finds operand 0, while VW1 does not
    // match VW10 as a prefix. Operand 2 is VW12 by now, so there is a single hit.
    add->AddCrossRefEntries(found, "vw10", block, 0, 2);
    add->AddCrossRefEntries(found, "VW1", block, 0, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "VW10");
    EXPECT_EQ(found[0].operandIndex, 0);
    EXPECT_EQ(found[0].element, add);
    EXPECT_EQ(found[0].rung, rung.get());
    EXPECT_EQ(found[0].block, block);
    EXPECT_EQ(found[0].column, 2);

    RecordingSink sink;
    add->RegisterCrossRefs(sink, 0, 2, block);
    // Unlike the text collection, registering also includes operands that failed to parse, so vw0
    // arrives last and in its original spelling.
    contact->RegisterCrossRefs(sink, 0, 0, block);
    ASSERT_EQ(sink.entries.size(), 3u); // the constant 100 is left out
    EXPECT_EQ(sink.entries[0].text, "VW10");
    EXPECT_EQ(sink.entries[1].text, "VW12");
    EXPECT_EQ(sink.entries[2].text, "vw0");
    EXPECT_EQ(sink.entries[2].element, contact);
    EXPECT_EQ(sink.entries[2].row, 0);
}

TEST(Element, ResetAndInitClearTransientStates)
{
    LadderEnv env;
    CElement e;
    e.Init(E::CONTACT, nullptr, nullptr, ElemLink::Down);
    // Moves the transient fields off their defaults, along with the extra value, which ResetStates
    // has to leave alone.
    e.SetHoverPart(3);
    e.SetDropPart(2);
    e.SetWireHit(6);
    e.SetMarked(true);
    e.SetShowHoverPart(true);
    e.SetExtra(9);
    e.GetPosition().ownWidth = 80;
    e.GetPosition().useOwnWidth = true;
    e.SetCellState(true);
    e.ResetStates();
    EXPECT_EQ(e.GetHoverPart(), 0);
    EXPECT_EQ(e.GetDropPart(), 0);
    EXPECT_EQ(e.GetWireHit(), 0);
    EXPECT_FALSE(e.IsMarked());
    EXPECT_FALSE(e.IsHot());
    EXPECT_FALSE(e.GetShowHoverPart());
    // 50 is the default width that a cell without a column also reports. The own width and its
    // switch go back together, so no old width can take effect later.
    EXPECT_EQ(e.GetPosition().ownWidth, 50);
    EXPECT_FALSE(e.GetPosition().useOwnWidth);
    EXPECT_EQ(e.GetExtra(), 9);
    // Starting over as another type goes further than ResetStates: the extra value 9 is cleared as
    // well, and the flags passed in replace the earlier Down link.
    e.Init(E::OUT, nullptr, nullptr, 0);
    EXPECT_EQ(e.GetExtra(), 0);
    EXPECT_EQ(e.GetFlags(), 0);
}
