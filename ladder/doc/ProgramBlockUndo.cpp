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
    if (static_cast<int>(selectedRungs_.size()) == active_->GetRungCount()) {
        auto* unit = new CUndoObjUnit(UndoKind::DeleteRung);
        unit->SetIndex(1);
        step->AddUnit(unit);
    }
    SortSelection();
    for (CRung* rung : selectedRungs_) {
        auto unit = std::make_unique<CUndoObjUnit>(UndoKind::InsertRung);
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
    std::unique_ptr<CUndoObj> step = std::move(undo_.front());
    undo_.erase(undo_.begin());
    while (std::unique_ptr<CUndoObjUnit> unit = step->TakeFirst()) {
        switch (unit->GetKind()) {
        case UndoKind::DeleteRung: UndoDeleteRung(*unit); break;
        case UndoKind::InsertRung: UndoInsertRung(*unit); break;
        case UndoKind::ReplaceRung: UndoReplaceRung(*unit); break;
        case UndoKind::DeleteRungs: UndoDeleteRungs(*unit, *step); break;
        default: break;
        }
    }
    SetModified(true);
    return true;
}

std::unique_ptr<CRung> CProgramBlock::RungFromUnit(const CUndoObjUnit& unit)
{
    auto rung = std::make_unique<CRung>(active_);
    ByteReader in(unit.GetData().data(), unit.GetData().size());
    if (!rung->Load(in))
        return nullptr;
    return rung;
}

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
    if (!element)
        return;
    selected_ = element;
    element->SetShowHoverPart(true);
}

void CProgramBlock::UndoDeleteRung(const CUndoObjUnit& unit)
{
    if (!active_)
        return;
    CRung* rung = active_->FindRungByNumber(unit.GetIndex());
    ForgetRung(rung);
    if (rung)
        active_->DeleteRung(rung);
}

void CProgramBlock::UndoInsertRung(const CUndoObjUnit& unit)
{
    if (!active_)
        return;
    std::unique_ptr<CRung> rung = RungFromUnit(unit);
    if (!rung || !active_->InsertRungAt(rung.get(), unit.GetIndex()))
        return;
    rung.release();
    active_->Renumber();
    active_->LayoutRungs();
}

void CProgramBlock::UndoReplaceRung(const CUndoObjUnit& unit)
{
    if (!active_)
        return;
    std::unique_ptr<CRung> rung = RungFromUnit(unit);
    CRung* old = active_->FindRungByNumber(unit.GetRung());
    if (!rung || !old)
        return;
    ForgetRung(old);
    CRung* fresh = rung.get();
    if (!active_->ReplaceRung(unit.GetRung(), fresh))
        return;
    rung.release();
    active_->LayoutRungs();
    if (unit.GetRow() >= 0)
        SelectForUndo(fresh->GetElementAt(unit.GetRow(), unit.GetColumn()));
}

void CProgramBlock::UndoDeleteRungs(const CUndoObjUnit& unit, const CUndoObj& step)
{
    if (!active_)
        return;
    const int first = unit.GetRung();
    for (int i = 0; i < unit.GetIndex() && first >= 1; ++i)
        ForgetRung(active_->GetRung(first - 1 + i));
    active_->DeleteRungs(first, unit.GetIndex());
    active_->Renumber();
    active_->LayoutRungs();
    SelectForUndo(active_->GetElementAt(step.GetCursorRung(), step.GetCursorRow(), step.GetCursorColumn()));
}
