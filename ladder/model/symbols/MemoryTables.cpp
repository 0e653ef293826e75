/*
 * Keeps a project's memory tables and status tables in two owning lists and ties each table to the
 * page that shows it. Both lists run through the same templates, which find, remove, open and
 * detach tables; the lists differ in the view key they pass and in how they add tables. A table
 * reaches the host through its owning list, so without an owner or host showing it does nothing.
 * Removing or destroying a table first breaks the link to its page, because the page holds a plain
 * pointer to the table.
 */
#include "ladder/model/symbols/MemoryTables.h"

#include <algorithm>

#include <wx/intl.h>

#include "ladder/model/codes/OperandTypes.h"

namespace {

const char* const kMemoryView = "memory";
const char* const kStatusView = "status";

// The list operations both kinds of table share.
template <typename Table>
int IndexIn(const std::vector<std::unique_ptr<Table>>& tables, const Table* table)
{
    // Compares addresses only, so a pointer that is not in the list is never dereferenced.
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].get() == table)
            return static_cast<int>(i);
    return -1;
}

template <typename Table>
bool RemoveFrom(std::vector<std::unique_ptr<Table>>& tables, Table* table)
{
    // The lookup comes before any use of the table: a null or foreign pointer gives -1 and leaves
    // the list and the page alone.
    const int i = IndexIn(tables, static_cast<const Table*>(table));
    if (i < 0)
        return false;
    // The page is detached now and removed when the posted close arrives.
    table->CloseView();
    // Erasing the entry deletes the table, so the caller's pointer is dead after a true result.
    tables.erase(tables.begin() + i);
    return true;
}

template <typename Table>
void CloseAll(std::vector<std::unique_ptr<Table>>& tables)
{
    // Every page is detached before clear() deletes the first table, so no page is left pointing
    // at a deleted one.
    for (auto& t : tables)
        t->CloseView();
    tables.clear();
}

template <typename Table>
void OpenIn(ITableViewsHost* host, const std::vector<std::unique_ptr<Table>>& tables, Table* table, const char* key)
{
    if (!host)
        return;
    // While locked only the view itself is requested; no table is handed to the host, so none is
    // shown.
    if (host->IsLocked()) {
        host->EnsureTableView(key);
        return;
    }
    for (auto& t : tables)
        t->ShowInView(false);
    // The given table is shown a second time, now activated, after all the pages exist. A null or
    // foreign table just leaves every page unactivated.
    if (table && IndexIn(tables, static_cast<const Table*>(table)) >= 0)
        table->ShowInView(true);
}

template <typename Table>
void DetachAll(ITableViewsHost* host, const std::vector<std::unique_ptr<Table>>& tables, const char* key)
{
    // Tables let go of their pages before the host closes the view, so pages torn down with it
    // have no table left to reach. This also works without a host.
    for (auto& t : tables)
        t->DetachView();
    if (host)
        host->CloseTableView(key);
}

} // namespace

void CViewedTable::DetachView()
{
    if (ITablePage* view = view_) {
        // Cleared before the page is called, so a call back into this table during DetachTable
        // finds no view and the detaching runs once.
        view_ = nullptr;
        view->DetachTable();
    }
}

void CViewedTable::CloseView()
{
    if (ITablePage* view = view_) {
        // DetachView sets view_ to null, which is why the page is kept in a local for the
        // PostClose that follows.
        DetachView();
        view->PostClose();
    }
}

// Memory tables.

wxString CMemoryTable::GetTitle() const
{
    // The second number is the end of the range, not its size: start 200 with count 50 gives
    // "200:250", and address 249 is the last one shown.
    return wxString::Format("%s%d:%d", OperandType_Name(range_.area), range_.start, range_.start + range_.count);
}

void CMemoryTable::ShowInView(bool activate)
{
    if (owner_ && owner_->GetHost())
        owner_->GetHost()->ShowTablePage(*this, activate);
}

bool CMemoryTable::UpdateTitle()
{
    if (!owner_ || !owner_->GetHost())
        return false;
    owner_->GetHost()->RetitleTable(*this);
    return true;
}

CMemoryTables::~CMemoryTables()
{
    // Links are cut while all the tables are still alive. The base destructor of each table then
    // finds no view and has nothing more to do.
    for (auto& t : tables_)
        t->DetachView();
}

CMemoryTable* CMemoryTables::GetTable(int index) const
{
    return index >= 0 && index < GetCount() ? tables_[index].get() : nullptr;
}

int CMemoryTables::IndexOf(const CMemoryTable* table) const
{
    return IndexIn(tables_, table);
}

void CMemoryTables::Reset()
{
    // The old pages are only asked to close, and the new default table is not shown here; that
    // takes OpenView or ShowInView.
    CloseAll(tables_);
    AddTable(MemoryRange());
}

CMemoryTable* CMemoryTables::AddTable()
{
    // Starts with the default range, which the host gets by reference and may change. A missing
    // host counts as cancelled.
    MemoryRange range;
    if (!host_ || !host_->AskMemoryRange(range))
        return nullptr;
    return AddTable(range);
}

CMemoryTable* CMemoryTables::AddTable(const MemoryRange& range)
{
    // The list holds pointers, so the returned table keeps its address when the vector grows or
    // other tables are removed.
    tables_.push_back(std::make_unique<CMemoryTable>(range, this));
    return tables_.back().get();
}

bool CMemoryTables::RemoveTable(CMemoryTable* table)
{
    return RemoveFrom(tables_, table);
}

void CMemoryTables::OpenView(CMemoryTable* table)
{
    OpenIn(host_, tables_, table, kMemoryView);
}

void CMemoryTables::DetachViews()
{
    DetachAll(host_, tables_, kMemoryView);
}

void CMemoryTables::DestroyAll()
{
    DetachViews();
    tables_.clear();
}

// Status tables.

wxString CStatusTable::GetTitle() const
{
    const wxString code = wxString::Format(wxGetTranslation("CHT%d"), number_);
    // An empty name leaves the bare code as the title.
    return name_.empty() ? code : wxString::Format(wxGetTranslation("%s(%s)"), name_, code);
}

void CStatusTable::ShowInView(bool activate)
{
    if (owner_ && owner_->GetHost())
        owner_->GetHost()->ShowTablePage(*this, activate);
}

CStatusTables::~CStatusTables()
{
    for (auto& t : tables_)
        t->DetachView();
}

CStatusTable* CStatusTables::GetTable(int index) const
{
    return index >= 0 && index < GetCount() ? tables_[index].get() : nullptr;
}

int CStatusTables::IndexOf(const CStatusTable* table) const
{
    return IndexIn(tables_, table);
}

void CStatusTables::Reset()
{
    CloseAll(tables_);
    AddTable();
}

CStatusTable* CStatusTables::AddTable()
{
    // The list is in number order, so the first gap is the lowest free number.
    int number = 0;
    auto at = tables_.begin();
    // With numbers 0, 1 and 3 the walk stops at 3 with number 2, and the new table goes in front
    // of 3. Inserting there keeps the number order that the next search relies on.
    while (at != tables_.end() && (*at)->GetNumber() == number) {
        ++number;
        ++at;
    }
    return tables_.insert(at, std::make_unique<CStatusTable>(number, this))->get();
}

bool CStatusTables::RemoveTable(CStatusTable* table)
{
    return RemoveFrom(tables_, table);
}

void CStatusTables::OpenView(CStatusTable* table)
{
    OpenIn(host_, tables_, table, kStatusView);
}

void CStatusTables::DetachViews()
{
    DetachAll(host_, tables_, kStatusView);
}

void CStatusTables::DestroyAll()
{
    DetachViews();
    tables_.clear();
}
