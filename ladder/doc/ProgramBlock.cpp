/*
 * Keeps the state of one program block and links its rungs to the pages that show them.
 * CreateNetworks and Load both install their list through SetNetworks, which resets the selection
 * and makes the block the receiver of the list's change codes. Those codes go on to the ladder
 * page. Page pointers may be null, in which case the calls do nothing. networks_ owns the list and
 * active_ is a plain pointer to it, so the two have to change together.
 */
#include "ladder/doc/ProgramBlock.h"

#include <algorithm>

#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/UndoObj.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"

CProgramBlock::CProgramBlock(int type, CProgramBlocks* owner) : owner_(owner), type_(type) {}

CProgramBlock::~CProgramBlock()
{
    // active_ points into the list that networks_ owns, so it is dropped before the list goes.
    active_ = nullptr;
    if (networks_)
        networks_->Clear();
    networks_.reset();
    ClearUndo();
}

bool CProgramBlock::CreateNetworks()
{
    auto list = std::make_unique<CNetworkList>(this, type_);
    list->SetOwnerSink(this);
    // A failure here leaves the block's present list and selection untouched.
    if (!list->AppendRungs(1))
        return false;
    SetNetworks(std::move(list));
    return true;
}

void CProgramBlock::SetNetworks(std::unique_ptr<CNetworkList> networks)
{
    // These point into the outgoing list, which the assignment to networks_ destroys, so they are
    // cleared first.
    selected_ = nullptr;
    previous_ = nullptr;
    anchorRung_ = nullptr;
    selectedRungs_.clear();
    networks_ = std::move(networks);
    if (networks_) {
        networks_->SetBlock(this, type_);
        // Load does not set the sink on the list it reads, so it has to be set here. A null list
        // simply leaves the block with active_ null.
        networks_->SetOwnerSink(this);
    }
    active_ = networks_.get();
}

wxString CProgramBlock::GetName() const
{
    if (!userName_.empty())
        return userName_;
    switch (type_) {
    // Main block 0 gives "Main" and main block 2 gives "OB-2"; the other kinds show their number
    // even when it is 0.
    case BlockType::Main: return number_ == 0 ? wxString("Main") : wxString::Format("OB-%u", number_);
    case BlockType::Subroutine: return wxString::Format("SBR-%u", number_);
    case BlockType::Interrupt: return wxString::Format("INT-%u", number_);
    default: return "ErrType";
    }
}

wxString CProgramBlock::GetShortName() const
{
    switch (type_) {
    case BlockType::Main: return wxString::Format("OB%u", number_);
    case BlockType::Subroutine: return wxString::Format("SBR%u", number_);
    case BlockType::Interrupt: return wxString::Format("INT%u", number_);
    default: return "ErrType";
    }
}

void CProgramBlock::NotifyView(int code)
{
    if (ladderPage_)
        ladderPage_->OnViewHint(code);
}

CLadderCanvas* CProgramBlock::GetLadderCanvas() const
{
    return ladderPage_ ? ladderPage_->GetLadderCanvas() : nullptr;
}

local_val_view* CProgramBlock::GetViewGrid() const
{
    return ladderPage_ ? ladderPage_->GetViewGrid() : nullptr;
}

void CProgramBlock::RefreshView()
{
    NotifyView(ViewCode::RedrawNoCursor);
}

void CProgramBlock::RefreshViews(bool ok)
{
    if (ok) {
        NotifyView(ViewCode::RestoreCursor);
        NotifyView(ViewCode::Refresh);
    } else {
        NotifyView(ViewCode::CompileFailed);
    }
    if (stlPage_)
        stlPage_->Regenerate();
}

CElement* CProgramBlock::ShowElement(CElement* element)
{
    return ladderPage_ ? ladderPage_->ShowElement(element) : nullptr;
}

void CProgramBlock::DetachViews()
{
    // The member is cleared before the page is called, so a call back into the block during
    // closing finds no page.
    if (ILadderPage* page = ladderPage_) {
        ladderPage_ = nullptr;
        page->SetProgramBlock(nullptr);
        page->PostClose();
    }
    if (IStlPage* page = stlPage_) {
        stlPage_ = nullptr;
        page->SetProgramBlock(nullptr);
        page->PostClose();
    }
}

bool CProgramBlock::CanCopy() const
{
    return selected_ || !selectedRungs_.empty();
}

bool CProgramBlock::CanPaste() const
{
    const CLadderDoc* doc = owner_ ? owner_->GetDocument() : nullptr;
    // The silent host stands in when the block has no owner or document, so the query below needs
    // no null check.
    ILadderDocHost& host = doc ? doc->GetHost() : SilentLadderDocHost();
    return host.ClipboardOffers({ElementClipFormat, RungClipFormat}) == 1;
}

void CProgramBlock::SortSelection()
{
    if (selectedRungs_.size() < 2)
        return;
    // The order comes from the stored rung numbers, so these must be current when this is called.
    std::stable_sort(selectedRungs_.begin(), selectedRungs_.end(),
                     [](const CRung* a, const CRung* b) { return a->GetNumber() < b->GetNumber(); });
}

void CProgramBlock::PushUndo(std::unique_ptr<CUndoObj> step)
{
    // The front is where Undo takes its next step from; a null step is ignored.
    if (step)
        undo_.insert(undo_.begin(), std::move(step));
}

void CProgramBlock::ClearUndo()
{
    undo_.clear();
}

void CProgramBlock::SetModified(bool modified)
{
    if (owner_)
        owner_->SetModified(modified);
}

void CProgramBlock::DeleteComments()
{
    if (!active_)
        return;
    // GetRung counts from 0, whereas rung numbers start at 1.
    for (int i = 0; i < active_->GetRungCount(); ++i)
        active_->GetRung(i)->GetTitleText().SetText(wxString());
}

void CProgramBlock::ReparseOperands()
{
    if (active_)
        active_->RevalidateElements();
}

void CProgramBlock::UpdateSymbolRows()
{
    if (active_)
        active_->UpdateAllSymbolRows();
}
