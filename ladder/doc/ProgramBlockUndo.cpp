// Undo steps of a program block: building the step for a rung selection and
// applying steps, each unit from the rung record of the project stream.
#include <algorithm>
#include <memory>

#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/bytes/ByteIO.h"

// The unit keeps the rung's number and serialised bytes, not a pointer, so it outlives the rung.
// It is filled only after the rung has been saved.
bool CProgramBlock::MakeUndoUnit(CUndoObjUnit& unit, CRung& rung)
{
    ByteWriter out;
    if (!rung.Save(out))
        return false;
    unit.SetIndex(rung.GetNumber());
    unit.SetData(out.buffer());
    return true;
}

bool CProgramBlock::MakeUndoStep()
{
    if (selectedRungs_.empty() || !active_)
        return false;
    auto step = std::make_unique<CUndoObj>();
    // With all of three rungs selected, the units are delete 1, then insert 1, 2 and 3. Undo thus
    // removes the empty rung before it restores the others.
    if (static_cast<int>(selectedRungs_.size()) == active_->GetRungCount()) {
        auto* unit = new CUndoObjUnit(UndoKind::DeleteRung);
        unit->SetIndex(1);
        step->AddUnit(unit);
    }
    // Positions must rise for the inserts to fit. If rungs 2 and 5 of five are deleted, three
    // remain and position 5 is out of range until rung 2 is back.
    SortSelection();
    for (CRung* rung : selectedRungs_) {
        auto unit = std::make_unique<CUndoObjUnit>(UndoKind::InsertRung);
        // Nothing has been pushed yet, so a failure discards the partly built step.
        if (!MakeUndoUnit(*unit, *rung))
            return false;
        step->AppendUnit(unit.release());
    }
    PushUndo(std::move(step));
    return true;
}

bool CProgramBlock::Undo()
{
    if (undo_.empty())
        return false;
    // The step leaves the stack before its units are applied, so undo_ no longer holds it while
    // the rungs change.
    std::unique_ptr<CUndoObj> step = std::move(undo_.front());
    undo_.erase(undo_.begin());
    UndoOwed owed;
    const int count = step->GetUnitCount();
    // The loop head has no increment because a run of inserts moves i past all its units itself;
    // the other kinds advance at the bottom.
    for (int i = 0; i < count;) {
        const CUndoObjUnit& unit = *step->GetUnit(i);
        switch (unit.GetKind()) {
        case UndoKind::DeleteRung: ApplyDeleteRung(unit, owed); break;
        case UndoKind::InsertRung: {
            std::vector<const CUndoObjUnit*> run;
            for (; i < count && step->GetUnit(i)->GetKind() == UndoKind::InsertRung; ++i)
                run.push_back(step->GetUnit(i));
            ApplyInsertRungs(run, owed);
            continue;
        }
        case UndoKind::ReplaceRung: ApplyReplaceRung(unit, owed); break;
        case UndoKind::DeleteRungs: ApplyDeleteRungs(unit, *step, owed); break;
        default: break;
        }
        ++i;
    }
    SettleUndo(owed);
    step.reset();
    SetModified(true);
    return true;
}

// This action and the three after it settle at once, so numbers and layout are current when they
// return.
void CProgramBlock::UndoDeleteRung(const CUndoObjUnit& unit)
{
    UndoOwed owed;
    ApplyDeleteRung(unit, owed);
    SettleUndo(owed);
}

void CProgramBlock::UndoInsertRung(const CUndoObjUnit& unit)
{
    UndoOwed owed;
    ApplyInsertRungs({&unit}, owed);
    SettleUndo(owed);
}

void CProgramBlock::UndoReplaceRung(const CUndoObjUnit& unit)
{
    UndoOwed owed;
    ApplyReplaceRung(unit, owed);
    SettleUndo(owed);
}

void CProgramBlock::UndoDeleteRungs(const CUndoObjUnit& unit, const CUndoObj& step)
{
    UndoOwed owed;
    ApplyDeleteRungs(unit, step, owed);
    SettleUndo(owed);
}

// The rung is created with active_ as its parent but is not in the list yet, so the caller owns it
// until an insert or replace succeeds.
std::unique_ptr<CRung> CProgramBlock::RungFromUnit(const CUndoObjUnit& unit)
{
    auto rung = std::make_unique<CRung>(active_);
    ByteReader in(unit.GetData().data(), unit.GetData().size());
    if (!rung->Load(in))
        return nullptr;
    return rung;
}

// This has to run while the rung still exists, because it follows the selected elements to their
// rung.
void CProgramBlock::ForgetRung(const CRung* rung)
{
    if (!rung)
        return;
    if (selected_ && selected_->GetRung() == rung)
        selected_ = nullptr;
    if (previous_ && previous_->GetRung() == rung)
        previous_ = nullptr;
    if (anchorRung_ == rung)
        anchorRung_ = nullptr;
    selectedRungs_.erase(std::remove(selectedRungs_.begin(), selectedRungs_.end(), rung), selectedRungs_.end());
}

void CProgramBlock::SelectForUndo(CElement* element)
{
    // A null element leaves the current selection as it is.
    if (!element)
        return;
    selected_ = element;
    element->SetShowHoverPart(true);
}

// Until a unit looks a rung up by number the numbers can wait: no unit reads
// them otherwise, and numbering them later gives what numbering them at once
// gives. No unit reads the layout.
void CProgramBlock::NumberForLookup(UndoOwed& owed)
{
    if (owed.numbers && active_)
        active_->Renumber();
    owed.numbers = false;
}

void CProgramBlock::SettleUndo(UndoOwed& owed)
{
    NumberForLookup(owed);
    if (owed.layout && active_)
        active_->LayoutRungs();
    owed.layout = false;
}

void CProgramBlock::ApplyDeleteRung(const CUndoObjUnit& unit, UndoOwed& owed)
{
    if (!active_)
        return;
    // Earlier inserts may have left the numbers out of date, and the lookup below goes by number.
    NumberForLookup(owed);
    CRung* rung = active_->FindRungByNumber(unit.GetIndex());
    if (!rung)
        return;
    ForgetRung(rung);
    // DeleteRungs takes a position counted from 1, so index 0 becomes 1.
    active_->DeleteRungs(active_->IndexOfRung(rung) + 1, 1);
    owed.layout = true;
}

// Each unit inserts its rung at its position in the list as the units before
// it left it. While the positions rise, an inserted rung keeps its position
// through the inserts after it, so such a run goes in in one pass.
void CProgramBlock::ApplyInsertRungs(const std::vector<const CUndoObjUnit*>& units, UndoOwed& owed)
{
    if (!active_)
        return;
    std::vector<std::unique_ptr<CRung>> made;
    std::vector<CNetworkList::RungAt> pass;
    // count includes the rungs waiting in the pass, so each position is checked as if they were
    // already in the list.
    int count = active_->GetRungCount();
    auto putIn = [&] {
        if (pass.empty())
            return;
        if (active_->InsertRungsAt(pass)) {
            // Ownership passes to the list only when the whole pass has gone in. Otherwise the
            // clear below deletes the rungs, and count is taken back.
            for (auto& rung : made)
                rung.release();
            owed.numbers = true;
            owed.layout = true;
        } else {
            count -= static_cast<int>(pass.size());
        }
        made.clear();
        pass.clear();
    };
    for (const CUndoObjUnit* unit : units) {
        std::unique_ptr<CRung> rung = RungFromUnit(*unit);
        if (!rung)
            continue;
        const int position = unit->GetIndex();
        // With three rungs and units at 2, 4 and 4, the first two share a pass. The second 4 does
        // not rise, so that pass goes in first and a new one begins.
        if (!pass.empty() && position <= pass.back().position)
            putIn();
        // Position count + 1 appends: with three rungs, 4 is accepted and 5 is dropped. A dropped
        // unit does not stop the ones after it.
        if (position <= 0 || position > count + 1 || !CRung::IsSizeAllowed(rung->GetRowCount(), rung->GetColumnCount()))
            continue;
        // The raw pointer is taken before the move below empties the unique_ptr.
        pass.push_back({rung.get(), position});
        made.push_back(std::move(rung));
        ++count;
    }
    // The last pass is still waiting when the loop ends.
    putIn();
}

void CProgramBlock::ApplyReplaceRung(const CUndoObjUnit& unit, UndoOwed& owed)
{
    if (!active_)
        return;
    std::unique_ptr<CRung> rung = RungFromUnit(unit);
    NumberForLookup(owed);
    CRung* old = active_->FindRungByNumber(unit.GetRung());
    // The replacement must be readable and the old rung present, or the list stays unchanged.
    if (!rung || !old)
        return;
    ForgetRung(old);
    // The plain pointer is still needed for the selection after release() has emptied the
    // unique_ptr.
    CRung* fresh = rung.get();
    if (!active_->ReplaceRung(unit.GetRung(), fresh))
        return;
    rung.release();
    owed.layout = true;
    // A negative row means the unit carries no element to select.
    if (unit.GetRow() >= 0)
        SelectForUndo(fresh->GetElementAt(unit.GetRow(), unit.GetColumn()));
}

void CProgramBlock::ApplyDeleteRungs(const CUndoObjUnit& unit, const CUndoObj& step, UndoOwed& owed)
{
    if (!active_)
        return;
    const int first = unit.GetRung();
    // GetIndex is the number of rungs here, and GetRung counts from 0: first 3 with a count of 2
    // forgets entries 2 and 3. This is done before the deletion, while the rungs exist.
    for (int i = 0; i < unit.GetIndex() && first >= 1; ++i)
        ForgetRung(active_->GetRung(first - 1 + i));
    active_->DeleteRungs(first, unit.GetIndex());
    // Renumbering here also covers what earlier inserts owed, so that flag is cleared.
    active_->Renumber();
    owed.numbers = false;
    owed.layout = true;
    // The cursor position is kept in the step, not in the unit, and is looked up in the list as it
    // stands after the deletion.
    SelectForUndo(active_->GetElementAt(step.GetCursorRung(), step.GetCursorRow(), step.GetCursorColumn()));
}
