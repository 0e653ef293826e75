#include "ladder/model/symbols/MemoryTables.h"

#include <algorithm>

#include <wx/intl.h>

#include "ladder/model/operands/OperandTypes.h"

wxString CMemoryTable::GetTitle() const
{
    return wxString::Format("%s%d:%d", OperandType_Name(range_.area), range_.start, range_.start + range_.count);
}

CMemoryTable* CMemoryTables::GetTable(int index) const
{
    return index >= 0 && index < GetCount() ? tables_[index].get() : nullptr;
}

void CMemoryTables::Reset()
{
    tables_.clear();
    AddTable(MemoryRange());
}

CMemoryTable* CMemoryTables::AddTable(const MemoryRange& range)
{
    tables_.push_back(std::make_unique<CMemoryTable>(range));
    return tables_.back().get();
}

bool CMemoryTables::RemoveTable(CMemoryTable* table)
{
    auto it = std::find_if(tables_.begin(), tables_.end(), [table](const auto& t) { return t.get() == table; });
    if (it == tables_.end())
        return false;
    tables_.erase(it);
    return true;
}

wxString CStatusTable::GetTitle() const
{
    const wxString code = wxString::Format(wxGetTranslation("CHT%d"), number_);
    return name_.empty() ? code : wxString::Format(wxGetTranslation("%s(%s)"), name_, code);
}

CStatusTable* CStatusTables::GetTable(int index) const
{
    return index >= 0 && index < GetCount() ? tables_[index].get() : nullptr;
}

int CStatusTables::IndexOf(const CStatusTable* table) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (tables_[i].get() == table)
            return i;
    return -1;
}

void CStatusTables::Reset()
{
    tables_.clear();
    AddTable();
}

CStatusTable* CStatusTables::AddTable()
{
    // The list is in number order, so the first gap is the lowest free number.
    int number = 0;
    auto at = tables_.begin();
    while (at != tables_.end() && (*at)->GetNumber() == number) {
        ++number;
        ++at;
    }
    return tables_.insert(at, std::make_unique<CStatusTable>(number))->get();
}

bool CStatusTables::RemoveTable(CStatusTable* table)
{
    const int i = IndexOf(table);
    if (i < 0)
        return false;
    tables_.erase(tables_.begin() + i);
    return true;
}
