/*
 * Owns the project's symbol tables, kept in number order with the program block table in front,
 * and links them to the host and their panels. An edit arrives in OnChanged, which has the host
 * recount symbol use, commits the counts, refreshes the panels and then notifies the blocks. Name
 * lookups and recounts start at index 1 and so pass over the block table, whose rows are generated
 * from the host's block names. Before a table is deleted, its panel is detached.
 */
#include "ladder/model/symbols/SymbolTables.h"

#include <algorithm>

#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"

CSymbolTables::CSymbolTables(ISymbolTablesHost* host) : host_(host) {}

CSymbolTables::~CSymbolTables()
{
    DeleteTables(false);
}

void CSymbolTables::DeleteTables(bool closePages)
{
    // Views and pages let go of a table before it is deleted.
    std::vector<CSymbolTable*> tables;
    // The member list is emptied first, so a callback from a view or the host during the loop
    // finds no table that is about to be deleted.
    tables.swap(tables_);
    for (CSymbolTable* t : tables) {
        if (ISymbolTableView* view = t->GetView()) {
            t->SetView(nullptr);
            view->SetTable(nullptr);
        }
        // The destructor passes false, so the host is not called while the list is being
        // destroyed.
        if (closePages && host_)
            host_->CloseSymbolTablePage(*t);
        delete t;
    }
}

CSymbolTable* CSymbolTables::GetTable(int index) const
{
    return index >= 0 && index < GetCount() ? tables_[index] : nullptr;
}

CSymbolTable* CSymbolTables::FindTable(int number) const
{
    for (CSymbolTable* t : tables_)
        if (t->GetNumber() == number)
            return t;
    return nullptr;
}

int CSymbolTables::IndexOf(const CSymbolTable* table) const
{
    auto it = std::find(tables_.begin(), tables_.end(), table);
    return it == tables_.end() ? -1 : static_cast<int>(it - tables_.begin());
}

void CSymbolTables::Reset()
{
    DeleteTables(true);
    tables_.push_back(new CSymbolTable(this, 0, SymbolTableKind::Blocks));
    tables_.push_back(new CSymbolTable(this, 1, SymbolTableKind::User));
}

int CSymbolTables::LowestFreeNumber() const
{
    int n = 0;
    // Numbers 0, 1 and 3 give 2; without gaps the result is one past the highest.
    while (FindTable(n))
        ++n;
    return n;
}

bool CSymbolTables::InsertTable(CSymbolTable* table)
{
    // On false the list has not taken the table, and the caller still owns it.
    if (!table || table->GetNumber() < 0 || FindTable(table->GetNumber()) || IndexOf(table) >= 0)
        return false;
    // Inserts before the first higher number: 2 goes between 1 and 3. Other methods rely on this
    // order to find table 0 at index 0.
    auto it = std::find_if(tables_.begin(), tables_.end(),
                           [table](const CSymbolTable* t) { return t->GetNumber() > table->GetNumber(); });
    tables_.insert(it, table);
    return true;
}

CSymbolTable* CSymbolTables::AddTable()
{
    CSymbolTable* table = new CSymbolTable(this, LowestFreeNumber(), SymbolTableKind::User);
    InsertTable(table);
    return table;
}

bool CSymbolTables::RemoveTable(CSymbolTable* table)
{
    if (!table)
        return true;
    if (ISymbolTableView* view = table->GetView()) {
        // Both sides of the link are cleared before the host closes the page, while the table is
        // still alive for the host to read.
        table->SetView(nullptr);
        view->SetTable(nullptr);
    }
    if (host_)
        host_->CloseSymbolTablePage(*table);
    const int index = IndexOf(table);
    if (index >= 0)
        tables_.erase(tables_.begin() + index);
    // The table is deleted whether or not it was in the list, so the caller's pointer is dead
    // afterwards.
    delete table;
    return true;
}

CSymbol* CSymbolTables::FindByName(const wxString& name) const
{
    if (name.empty())
        return nullptr;
    // The first table in number order that has the name wins.
    for (size_t i = 1; i < tables_.size(); ++i)
        if (CSymbol* s = tables_[i]->Symbols().FindByName(name))
            return s;
    return nullptr;
}

void CSymbolTables::RebuildBlockTable()
{
    CSymbolTable* blocks = GetTable(0);
    if (!blocks)
        return;
    blocks->Clear();
    if (!host_)
        return;
    // The rows are appended without a Rebuild, so they are reached by position and not through the
    // indexes.
    for (const auto& [name, shortName] : host_->ProgramBlockNames())
        blocks->Symbols().Append(name, shortName, wxString());
    // Attaching the same table again makes the panel rebuild its grid, whose old symbols were
    // deleted by Clear.
    if (ISymbolTableView* view = blocks->GetView())
        view->SetTable(blocks);
}

void CSymbolTables::CommitRecount()
{
    for (size_t i = 1; i < tables_.size(); ++i)
        tables_[i]->CommitRecount();
    NotifyViews(2);
}

void CSymbolTables::OnChanged(bool modified)
{
    if (host_) {
        host_->SetModified(modified);
        // Must come before CommitRecount, which turns the counters into use counts and sets them
        // back to 0.
        host_->RecountAllSymbolUse();
    }
    CommitRecount();
    if (host_)
        host_->NotifyAllBlocks(ViewCode::SymbolsChanged);
}

void CSymbolTables::AfterLoad()
{
    for (size_t i = 1; i < tables_.size(); ++i)
        tables_[i]->Symbols().Rebuild();
    NotifyViews(2);
}

void CSymbolTables::NotifyViews(int hint)
{
    for (CSymbolTable* t : tables_)
        if (ISymbolTableView* view = t->GetView())
            view->OnViewHint(hint);
}

void CSymbolTables::OpenView(CSymbolTable* table)
{
    if (!host_)
        return;
    if (host_->IsLocked()) {
        host_->EnsureSymbolView();
        return;
    }
    // All pages are shown unactivated first, so the requested one is activated last and ends up in
    // front.
    for (CSymbolTable* t : tables_)
        host_->ShowSymbolTablePage(*t, false);
    if (table)
        host_->ShowSymbolTablePage(*table, true);
    // Runs after the pages are shown, so a panel attached to table 0 by then gets the current
    // block names.
    RebuildBlockTable();
}

void CSymbolTables::DetachViews()
{
    for (CSymbolTable* t : tables_)
        if (ISymbolTableView* view = t->GetView()) {
            t->SetView(nullptr);
            view->SetTable(nullptr);
        }
    if (host_)
        host_->CloseSymbolView();
}

void CSymbolTables::DestroyAll()
{
    // Closes the whole view first; DeleteTables then finds no panels attached and still has the
    // host close each table's page before deleting it.
    DetachViews();
    DeleteTables(true);
}
