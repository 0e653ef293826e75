/*
 * Keeps a project's program blocks in three owning lists, one per type, and drives the child
 * frames that show them. ListOf turns a block's type into its list, and a null result is how
 * unknown types are refused throughout. Blocks enter through AddBlock, which picks a number, or
 * AdoptBlock, which keeps the number read and leaves sorting to SortLists. Renumbering and
 * deleting end in AfterBlocksChanged, so the symbol tables follow the lists. Views must be
 * detached before a block is deleted, because the frames work on the same block objects.
 */
#include "ladder/doc/ProgramBlocks.h"

#include <algorithm>

#include "ladder/doc/BlockPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/symbols/SymbolTables.h"

namespace {

// The sort is stable, so blocks with equal numbers keep the order in which they were appended.
void SortByNumber(CProgramBlocks::List& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const CProgramBlock* a, const CProgramBlock* b) { return a->GetNumber() < b->GetNumber(); });
}

} // namespace

CProgramBlocks::CProgramBlocks(CLadderDoc* document) : document_(document) {}

CProgramBlocks::~CProgramBlocks()
{
    DeleteAllBlocks();
}

// Returns a copy, so callers can walk it while the member lists change; the pointers in it are
// still owned by the lists.
CProgramBlocks::List CProgramBlocks::AllBlocks() const
{
    List all = main_;
    all.insert(all.end(), interrupts_.begin(), interrupts_.end());
    all.insert(all.end(), subroutines_.begin(), subroutines_.end());
    return all;
}

int CProgramBlocks::Capacity(int type)
{
    switch (type) {
    case BlockType::Main: return 1;
    case BlockType::Subroutine:
    case BlockType::Interrupt: return 128;
    default: return 0;
    }
}

// Shares the const overload's switch; casting the constness away is sound because this object is
// itself not const here.
CProgramBlocks::List* CProgramBlocks::ListOf(int type)
{
    return const_cast<List*>(static_cast<const CProgramBlocks*>(this)->ListOf(type));
}

const CProgramBlocks::List* CProgramBlocks::ListOf(int type) const
{
    switch (type) {
    case BlockType::Main: return &main_;
    case BlockType::Subroutine: return &subroutines_;
    case BlockType::Interrupt: return &interrupts_;
    default: return nullptr;
    }
}

// The type is tested before anything is allocated. When AddBlock refuses a full list the block is
// still owned here, hence the delete.
CProgramBlock* CProgramBlocks::CreateBlock(int type)
{
    if (!ListOf(type))
        return nullptr;
    auto* block = new CProgramBlock(type, this);
    if (!AddBlock(block)) {
        delete block;
        return nullptr;
    }
    return block;
}

bool CProgramBlocks::AddBlock(CProgramBlock* block)
{
    List* list = block ? ListOf(block->GetType()) : nullptr;
    if (!list || std::find(list->begin(), list->end(), block) != list->end())
        return false;
    // Numbers run from 0 to capacity - 1 and the first gap is taken: with subroutines 0, 1 and 3
    // the search stops at 2. If 0 to 127 are all used, it reaches 128 and the block is refused.
    const int capacity = Capacity(block->GetType());
    uint32_t number = 0;
    while (static_cast<int>(number) < capacity && IsNumberUsed(block->GetType(), number))
        ++number;
    if (static_cast<int>(number) >= capacity)
        return false;
    block->SetNumber(number);
    list->push_back(block);
    // A number that fills a gap lands at the end of the list (0, 1, 3, 2), so the order has to be
    // restored before the symbol table is rebuilt from the blocks.
    SortByNumber(*list);
    if (document_ && document_->GetSymbolTables())
        document_->GetSymbolTables()->RebuildBlockTable();
    return true;
}

// Does not sort or touch the symbol tables, so a loader can append many blocks cheaply and do that
// work once at the end.
bool CProgramBlocks::AdoptBlock(CProgramBlock* block)
{
    List* list = block ? ListOf(block->GetType()) : nullptr;
    if (!list || static_cast<int>(list->size()) >= Capacity(block->GetType()) ||
        std::find(list->begin(), list->end(), block) != list->end())
        return false;
    list->push_back(block);
    return true;
}

void CProgramBlocks::SortLists()
{
    SortByNumber(main_);
    SortByNumber(interrupts_);
    SortByNumber(subroutines_);
}

bool CProgramBlocks::IsNumberUsed(int type, uint32_t number) const
{
    const List* list = ListOf(type);
    return list && std::any_of(list->begin(), list->end(), [number](const CProgramBlock* b) {
               return b->GetNumber() == number;
           });
}

CProgramBlock* CProgramBlocks::FindSubroutine(uint32_t number) const
{
    for (CProgramBlock* b : subroutines_)
        if (b->GetNumber() == number)
            return b;
    return nullptr;
}

// Without a document or its tables there is nothing to refresh. The block table is rebuilt first;
// a full refresh then updates the blocks' symbol rows and finally runs the tables' own after-load
// pass.
void CProgramBlocks::AfterBlocksChanged(bool full)
{
    CSymbolTables* tables = document_ ? document_->GetSymbolTables() : nullptr;
    if (!tables)
        return;
    tables->RebuildBlockTable();
    if (!full)
        return;
    UpdateSymbolRows();
    tables->AfterLoad();
}

bool CProgramBlocks::ChangeBlockNumber(CProgramBlock* block)
{
    List* list = block ? ListOf(block->GetType()) : nullptr;
    if (!list)
        return false;
    // The highest number is one below the capacity: 127 for subroutines and interrupts, 0 for the
    // main block.
    const long max = Capacity(block->GetType()) - 1;
    // A block list without a document still gets a host to ask, the silent one.
    ILadderDocHost& host = document_ ? document_->GetHost() : SilentLadderDocHost();
    long number = 0;
    if (!host.AskNumber("message", "prompt", "caption", static_cast<long>(block->GetNumber()), 0, max, number))
        return false;
    // The answer is range-checked again here, so the list's limits do not depend on the dialog
    // enforcing them. The cast to unsigned is only reached for values from 0 to max.
    if (number < 0 || number > max || IsNumberUsed(block->GetType(), static_cast<uint32_t>(number)))
        return false;
    block->SetNumber(static_cast<uint32_t>(number));
    SortByNumber(*list);
    AfterBlocksChanged(true);
    return true;
}

bool CProgramBlocks::DeleteBlock(CProgramBlock* block)
{
    List* list = block ? ListOf(block->GetType()) : nullptr;
    if (!list)
        return false;
    block->DetachViews();
    auto it = std::find(list->begin(), list->end(), block);
    if (it == list->end())
        return false;
    list->erase(it);
    delete block;
    AfterBlocksChanged(true);
    return true;
}

bool CProgramBlocks::CreateDefaultBlocks()
{
    for (int type : {BlockType::Main, BlockType::Subroutine, BlockType::Interrupt})
        if (CProgramBlock* block = CreateBlock(type))
            block->CreateNetworks();
    return true;
}

// Each list is swapped into a local one before its blocks are deleted, so the member list is
// already empty and never holds a dangling pointer while destructors run.
void CProgramBlocks::DeleteAllBlocks()
{
    for (List* list : {&main_, &interrupts_, &subroutines_}) {
        List blocks;
        blocks.swap(*list);
        for (CProgramBlock* b : blocks)
            delete b;
    }
}

// The order is fixed: pages detach, the instruction-list frame closes, then the ladder frame, and
// only then are the blocks freed. Freeing them earlier would leave open pages pointing at deleted
// blocks.
void CProgramBlocks::RemoveAll()
{
    // The pages let go of the blocks before their frames go.
    for (CProgramBlock* b : AllBlocks())
        b->DetachViews();
    if (document_) {
        ILadderDocHost& host = document_->GetHost();
        if (host.IsViewOpen(ViewKey::Stl))
            host.DestroyView(ViewKey::Stl);
        if (host.IsViewOpen(ViewKey::Ladder)) {
            // A locked project only opens frames without adding block pages (see ShowBlockIn), so
            // the find window and page teardown are skipped for it.
            if (!document_->IsLocked()) {
                host.SendViewCode(ViewKey::Ladder, ViewCode::CloseFind);
                host.DestroyViewPages(ViewKey::Ladder);
            }
            host.DestroyView(ViewKey::Ladder);
        }
    }
    DeleteAllBlocks();
}

void CProgramBlocks::NotifyAll(int code)
{
    for (CProgramBlock* b : AllBlocks())
        b->NotifyView(code);
}

// An open ladder view is told to refresh its find state before the flag reaches the document.
// Without a document the call does nothing.
void CProgramBlocks::SetModified(bool modified)
{
    if (!document_)
        return;
    ILadderDocHost& host = document_->GetHost();
    if (host.IsViewOpen(ViewKey::Ladder))
        host.SendViewCode(ViewKey::Ladder, ViewCode::RefreshFind);
    document_->SetModified(modified);
}

void CProgramBlocks::UpdateSymbolRows()
{
    for (CProgramBlock* b : AllBlocks())
        b->UpdateSymbolRows();
}

// Needs a document; ShowBlockIn checks for one before calling.
void CProgramBlocks::ShowInFrame(const char* key, CProgramBlock* block, bool select)
{
    ILadderDocHost& host = document_->GetHost();
    if (host.IsViewOpen(key)) {
        host.AddBlockPage(key, *block, select);
        return;
    }
    // A new frame is kept hidden until its first page is in, then shown.
    host.OpenView(key);
    host.ShowView(key, false);
    host.AddBlockPage(key, *block, select);
    host.ShowView(key, true);
}

void CProgramBlocks::ShowBlockIn(const char* key, const char* otherKey, CProgramBlock* block)
{
    if (!document_)
        return;
    ILadderDocHost& host = document_->GetHost();
    if (document_->IsLocked()) {
        if (!host.IsViewOpen(key))
            host.OpenView(key);
        else if (key == ViewKey::Ladder)
            host.ActivateView(key);
        return;
    }
    // Pages for all blocks are added unselected first; the chosen block is then passed again with
    // selection on, so it ends up in front whatever its place in the list.
    for (CProgramBlock* b : AllBlocks())
        ShowInFrame(key, b, false);
    // Fallbacks apply in turn: the block given, the one shown in the other frame, then the main
    // block. If all fail, the pages are added but none is selected.
    if (!block && host.IsViewOpen(otherKey))
        block = host.ShownBlock(otherKey);
    if (!block && !main_.empty())
        block = main_.front();
    if (block)
        ShowInFrame(key, block, true);
}

void CProgramBlocks::ShowBlock(CProgramBlock* block)
{
    ShowBlockIn(ViewKey::Ladder, ViewKey::Stl, block);
}

void CProgramBlocks::ShowBlockStl(CProgramBlock* block)
{
    ShowBlockIn(ViewKey::Stl, ViewKey::Ladder, block);
}
