// A long random sequence of edits on a block, with "compiles" and monitor
// refreshes in between: no cell, column record, box, context element, message
// or symbol is ever reached after it was freed (the sanitizers watch), and the
// grid stays rectangular with every back pointer right.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

// Lets code that asks the installed project for symbol tables find those of the editor. The
// pointer is borrowed, so the tables must live as long as the project is installed.
class EditProject : public laddertest::TestProject
{
public:
    CSymbolTables* tables = nullptr;
    CSymbolTables* SymbolTables() const override { return tables; }
};

// Stands in for live values. The old operand state is saved before the new one is drawn, so edges
// come from two successive refreshes. The generator is borrowed and must be set before the first
// call.
struct RandomMonitor : IElementMonitor {
    std::mt19937* rng = nullptr;
    void Evaluate(CElement& e) override
    {
        CElementState& s = e.GetState();
        s.lastState = s.operandOn;
        s.operandOn = (*rng)() & 1;
    }
};

// Owns a block and its symbol tables and changes them at random. Every choice, the monitor values
// included, comes from one seeded generator, so a seed and a step number are enough to replay a
// failure.
class Editor
{
public:
    explicit Editor(unsigned seed) : rng_(seed)
    {
        tables_.Reset();
        project_.tables = &tables_;
        InstallLadderContext(&project_);
        list_.AppendRungs(3);
        list_.Renumber();
        monitor_.rng = &rng_;
    }
    // The destructor body runs before the members are destroyed, so the installed context never
    // points at a dead project.
    ~Editor() { InstallLadderContext(nullptr); }

    // Gives 0 to n - 1, and 0 when there is nothing to choose from. Callers that use the result as
    // an index must allow for the empty case.
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    CRung* AnyRung() { return list_.GetRung(Pick(list_.GetRungCount())); }
    CElement* AnyCell(CRung* rung)
    {
        if (!rung || rung->GetRowCount() == 0 || rung->GetColumnCount() == 0)
            return nullptr;
        return rung->GetElementAt(Pick(rung->GetRowCount()), Pick(rung->GetColumnCount()));
    }

    void Step()
    {
        CRung* rung = AnyRung();
        CElement* cell = AnyCell(rung);
        // Cases 9 and 10 share one body, so placing an instruction is twice as likely as any other
        // edit.
        switch (Pick(16)) {
        case 0:
            if (cell)
                rung->InsertRows(cell, Pick(2), 1 + Pick(3));
            break;
        case 1:
            if (cell)
                rung->InsertColumns(cell, Pick(2), 1 + Pick(3));
            break;
        case 2:
            if (cell) {
                // The call gets the address of the pointer and may aim it elsewhere, as the row it
                // lies in goes away. Touch then reads through it, so a stale pointer is caught at
                // once.
                rung->DeleteRow(&cell);
                Touch(cell);
            }
            break;
        case 3:
            if (cell) {
                rung->DeleteColumn(&cell);
                Touch(cell);
            }
            break;
        case 4:
            if (cell) {
                list_.InsertRungs(&cell, Pick(2), 1 + Pick(2));
                Touch(cell);
            }
            break;
        case 5:
            // The last rung is kept, so later steps still have something to edit.
            if (list_.GetRungCount() > 1)
                list_.DeleteRung(rung);
            break;
        case 6:
            if (cell) {
                auto* pasted = new CRung;
                pasted->InitGrid();
                // On success the list owns the pasted rung; on failure it stays with the caller,
                // who has to delete it.
                if (!list_.InsertRungList(cell, {pasted}))
                    delete pasted;
            }
            break;
        case 7: {
            auto* fresh = new CRung;
            fresh->InitGrid();
            if (!list_.ReplaceRung(rung ? rung->GetNumber() : 0, fresh))
                delete fresh;
            break;
        }
        case 8:
            list_.RemoveEmptyRungs();
            // All rungs may have been empty, in which case one is put back before the numbers are
            // assigned.
            if (list_.GetRungCount() == 0)
                list_.AppendRungs(1);
            list_.Renumber();
            break;
        case 9:
        case 10: {
            // Put an instruction at the end of a row (boxes claim cells below).
            if (!cell)
                break;
            static const int types[] = {ElemId::CTU, ElemId::CTUD, ElemId::SR, ElemId::OUT, ElemId::NOP,
                                        ElemId::CONTACT, ElemId::MCS};
            CElement src;
            src.Init(types[Pick(7)], nullptr, nullptr, 0);
            // Two times out of three the target is the end of the row, otherwise any cell, so
            // unsuitable places are tried too. The source element dies with this case, so the grid
            // must not keep a pointer to it.
            CElement::PlaceBox(Pick(3) ? cell->LastInRow() : cell, &src);
            break;
        }
        case 11:
            if (cell) {
                if (Pick(2))
                    cell->Clear();
                else
                    cell->SetFlags(Pick(4));
                // Asked after the change above, since a cleared cell may have no operand left.
                if (cell->GetParamCount())
                    cell->SetParamText(0, Names()[Pick(4)]);
            }
            break;
        case 12:
            Compile();
            break;
        case 13:
            list_.EvaluatePowerFlow(&monitor_);
            break;
        case 14:
            EditSymbols();
            break;
        case 15:
            if (rung)
                rung->UpdateSymbolRows(false);
            break;
        }
        Check();
    }

    // Plays the part of the compiler with random nets and contexts, which need not make sense
    // electrically. What counts is that the rungs then hold many pointers to cells that later
    // edits may delete.
    void Compile()
    {
        list_.ClearCompileMsg();
        CElement* mcs = nullptr;
        for (int k = 0; k < list_.GetRungCount(); ++k) {
            CRung* rung = list_.GetRung(k);
            for (int i = 0; i < rung->GetRowCount(); ++i)
                for (int j = 0; j < rung->GetColumnCount(); ++j) {
                    CElementState& s = rung->GetElementAt(i, j)->GetState();
                    // The first column always starts on the rail, net 0. The other sides get -1 to
                    // 2, where -1 means no net.
                    s.leftNet = j == 0 ? 0 : Pick(4) - 1;
                    s.rightNet = Pick(4) - 1;
                }
            // The element comes from an earlier rung, so deleting cells in one rung has to clear
            // pointers held by another.
            rung->SetMcsContext(mcs);
            rung->SetScrContext(Pick(4) == 0 ? AnyCell(rung) : nullptr);
            if (CElement* c = AnyCell(rung); c && c->GetType() == ElemId::MCS)
                mcs = c;
            else if (Pick(3) == 0)
                mcs = AnyCell(rung);
            rung->BuildRowArrays();
            rung->BuildCellArrays();
        }
        // The message keeps a pointer to a cell as well, which Check looks up in the list after
        // every step.
        list_.SetCompileMsg(Pick(74), AnyCell(AnyRung()));
        list_.EvaluatePowerFlow(&monitor_);
    }

    void EditSymbols()
    {
        // Skips the block table at index 0. Tables are removed only when there are four, so index
        // 1 is always present.
        CSymbolTable* table = tables_.GetTable(1 + Pick(tables_.GetCount() - 1));
        switch (Pick(4)) {
        case 0:
            table->Symbols().Append(Names()[Pick(4)], "VW0", "");
            table->Symbols().Rebuild();
            break;
        case 1:
            table->Clear();
            break;
        case 2:
            // The index may be one past the last symbol, so a removal that hits nothing is tried
            // as well.
            table->Symbols().Remove(Pick(table->Symbols().GetCount() + 1));
            break;
        case 3:
            if (tables_.GetCount() < 4)
                tables_.AddTable();
            else
                tables_.RemoveTable(table);
            break;
        }
        // Reads through every symbol that is still found, so a lookup entry left over from a
        // removed symbol would touch freed memory.
        for (const wxString& name : Names())
            if (CSymbol* s = tables_.FindByName(name))
                (void)s->GetUseCount();
    }

    static const std::vector<wxString>& Names()
    {
        static const std::vector<wxString> names = {"I0.0", "I0.1", "M1.0", "Q0.0"};
        return names;
    }

    // Reads through a pointer the editor holds.
    void Touch(const CElement* e)
    {
        if (e)
            (void)e->GetType();
    }

    void Check()
    {
        for (int k = 0; k < list_.GetRungCount(); ++k) {
            const CRung* rung = list_.GetRung(k);
            ASSERT_EQ(rung->GetOwner(), &list_);
            ASSERT_TRUE(CRung::IsSizeAllowed(rung->GetRowCount(), rung->GetColumnCount()));
            for (int i = 0; i < rung->GetRowCount(); ++i) {
                const CRungRow* row = rung->GetRow(i);
                ASSERT_EQ(row->GetCount(), rung->GetColumnCount());
                for (int j = 0; j < row->GetCount(); ++j) {
                    const CElement* e = row->GetAt(j);
                    ASSERT_EQ(e->GetParentRow(), row);
                    ASSERT_EQ(e->GetRung(), rung);
                    ASSERT_EQ(e->GetPosition().column, rung->GetColumnCell(j));
                    (void)e->GetPosition().column->GetWidth();
                    if (const CElement* box = e->GetBoxOwner()) {
                        ASSERT_TRUE(rung->ContainsElement(box));
                        (void)box->GetType();
                    }
                }
            }
            // A context may lie in any rung, so the whole list is searched and not just this rung.
            for (const CElement* c : {rung->GetMcsContext(), rung->GetScrContext()})
                if (c) {
                    ASSERT_TRUE(list_.ContainsElement(c));
                }
            // The arrays built by the last Compile outlive later edits, so they must not list a
            // cell that has left the rung.
            for (const ArrayCElementsOfRow& cells : rung->GetRowArrays())
                for (const CElement* e : cells)
                    ASSERT_TRUE(rung->ContainsElement(e));
        }
        if (const CElement* e = list_.CompileMsg().GetElement()) {
            ASSERT_TRUE(list_.ContainsElement(e));
        }
    }

    // Members are destroyed from the bottom up: the list goes before the tables and the project,
    // and the generator that the monitor borrows goes last.
    std::mt19937 rng_;
    EditProject project_;
    CSymbolTables tables_;
    CNetworkList list_;
    RandomMonitor monitor_;
};

} // namespace

TEST(RungEditSequence, NothingPointsAtFreedCells)
{
    laddertest::LadderEnv ladder;
    laddertest::LayoutEnv layout;
    for (unsigned seed : {1u, 7u, 2024u}) {
        Editor editor(seed);
        for (int step = 0; step < 1500; ++step) {
            editor.Step();
            // A failed ASSERT only leaves Check, not this loop. Stopping here avoids editing a
            // broken grid further, and the message names the step to replay.
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << step;
                return;
            }
        }
    }
}
