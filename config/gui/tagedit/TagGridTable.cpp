/*
 * Maps grid cells straight onto a tag list that the table points to but does not own, so an edit
 * lands in the list at once and no cell text is cached. Operations that change the number of tags
 * alter the list first and then send the attached grid a table message with the matching count,
 * which keeps the grid's own row count in step with GetNumberRows. Cell edits, inserts, appends,
 * deletions and file loads end with a notification to the grid's parent, while Clear and LoadText
 * stay silent. Without a list, cells read as empty and edits are dropped.
 */
#include "config/gui/tagedit/TagGridTable.h"

#include <wx/event.h>
#include <wx/grid.h>

#include "config/tag/TagModel.h"
#include "support/file/SafeFile.h"

namespace {

// With 3 tags the grid shows 13 rows; typing into one of the spare rows creates the tags up to it.
constexpr int kSpareRows = 10;

const char* const kColTitles[4] = {"", "tag name", "value name", "description"};

} // namespace

int CTagGridTable::GetNumberRows()
{
    return GetTagCount() + kSpareRows;
}

int CTagGridTable::GetNumberCols()
{
    return 4;
}

int CTagGridTable::GetTagCount()
{
    return m_List ? static_cast<int>(m_List->Count()) : 0;
}

bool CTagGridTable::IsCopyColumn(int col)
{
    return col > 0;
}

wxString CTagGridTable::GetValue(int row, int col)
{
    const CTag* t = m_List && row >= 0 ? m_List->At(static_cast<size_t>(row)) : nullptr;
    if (!t)
        return wxString();
    switch (col) {
    // Worked out on each read and not stored in the tag, so renaming one tag can change this mark
    // in other rows.
    case 0: return m_List->IsDuplicate(static_cast<size_t>(row)) ? "Y" : "";
    case 1: return t->m_TagName;
    case 2: return t->m_ValueName;
    case 3: return t->m_Description;
    default: return wxString();
    }
}

void CTagGridTable::SetValue(int row, int col, const wxString& value)
{
    if (!m_List || row < 0 || col < 1 || col > 3)
        return;
    // An edit in a spare row first creates the missing tags. With 3 tags, row 5 asks for 5 - 3 + 1
    // = 3 new ones, at 3, 4 and 5.
    if (row >= GetTagCount())
        Append(static_cast<size_t>(row - GetTagCount() + 1));
    CTag* t = m_List->At(static_cast<size_t>(row));
    switch (col) {
    case 1:
        // The name goes through the list, not the tag as the other texts do. The whole grid is
        // redrawn because the duplicate marks of other rows may change.
        m_List->SetName(value, static_cast<size_t>(row));
        Refresh();
        break;
    case 2:
        t->SetValueName(value);
        Refresh();
        break;
    default:
        t->SetDescription(value);
        break;
    }
    NotifyChanged();
}

bool CTagGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    if (typeName == wxGRID_VALUE_STRING)
        return true;
    // The duplicate mark is the one column that can also be had as a bool.
    return typeName == wxGRID_VALUE_BOOL && col == 0;
}

bool CTagGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

bool CTagGridTable::GetValueAsBool(int row, int col)
{
    return col == 0 && m_List && row >= 0 && m_List->IsDuplicate(static_cast<size_t>(row));
}

bool CTagGridTable::IsCellFlagged(int row, int col)
{
    if (row < 0 || row >= GetTagCount())
        return false;
    if (col == 1)
        return GetTagFlag(row, 1) != 0;
    if (col == 2)
        return GetTagFlag(row, 2) != 0;
    return false;
}

bool CTagGridTable::InsertRows(size_t pos, size_t numRows)
{
    // Spare rows count as valid positions. With 3 tags, position 7 is accepted and the new tag
    // goes to the end of the list, while position 13 does nothing; both return true.
    if (!m_List || pos >= static_cast<size_t>(GetNumberRows()))
        return true;
    for (size_t k = 0; k < numRows; ++k)
        m_List->InsertEmpty(pos < m_List->Count() ? pos : m_List->Count());
    if (GetView()) {
        wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(numRows));
        GetView()->ProcessTableMessage(msg);
        Refresh();
    }
    NotifyChanged();
    return true;
}

bool CTagGridTable::AppendRows(size_t numRows)
{
    if (!m_List)
        return true;
    Append(numRows);
    NotifyChanged();
    return true;
}

// Leaves the notification to SetValue and AppendRows, so typing into a spare row posts one event
// and not two.
void CTagGridTable::Append(size_t numRows)
{
    for (size_t k = 0; k < numRows; ++k)
        m_List->InsertEmpty(m_List->Count());
    if (GetView()) {
        wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(numRows));
        GetView()->ProcessTableMessage(msg);
        if (numRows)
            Refresh();
    }
}

bool CTagGridTable::DeleteRows(size_t pos, size_t numRows)
{
    if (!m_List || pos >= m_List->Count())
        return true;
    const size_t before = m_List->Count();
    m_List->DeleteAt(pos, numRows);
    // The grid is told how many tags really went, as a request may run past the last tag: 10 rows
    // from position 3 of 5 tags can remove just 2.
    const size_t removed = before - m_List->Count();
    if (GetView()) {
        wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(removed));
        GetView()->ProcessTableMessage(msg);
    }
    NotifyChanged();
    return true;
}

wxString CTagGridTable::GetRowLabelValue(int row)
{
    return wxString::Format("%d", row + 1);
}

wxString CTagGridTable::GetColLabelValue(int col)
{
    return col >= 0 && col < 4 ? wxString(kColTitles[col]) : wxString();
}

int CTagGridTable::GetTagFlag(int index, int flag)
{
    return m_List && index >= 0 ? m_List->GetTagFlag(static_cast<size_t>(index), flag) : 0;
}

// Takes a UTF-8 path and returns -1 when it is null or the file cannot be read. The tags already
// in the list are not cleared first; CTagGridTable_LoadText does that for a text.
int CTagGridTable::LoadFile(const char* path)
{
    if (!path)
        return -1;
    std::string text;
    if (!SafeFile_Read(wxString::FromUTF8(path), text))
        return -1;
    LoadText(text.c_str());
    NotifyChanged();
    return 0;
}

int CTagGridTable::LoadText(const char* text)
{
    if (!m_List)
        return 0;
    const size_t before = m_List->Count();
    m_List->LoadText(text);
    if (GetView() && m_List->Count() > 0) {
        wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(m_List->Count() - before));
        GetView()->ProcessTableMessage(msg);
        Refresh();
    }
    return 0;
}

void CTagGridTable::Clear()
{
    if (!m_List)
        return;
    // Taken before the list is emptied, because the message needs the old number of rows.
    const size_t count = m_List->Count();
    m_List->Clear();
    if (GetView() && count) {
        wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, static_cast<int>(count));
        GetView()->ProcessTableMessage(msg);
    }
}

void CTagGridTable::NotifyChanged()
{
    wxGrid* grid = GetView();
    if (!grid || !grid->GetParent())
        return;
    // Queued, not processed at once, so the parent's handler runs after the current grid operation
    // has returned. The queue takes ownership of the event.
    wxQueueEvent(grid->GetParent(), new wxCommandEvent(wxEVT_CHOICE, -1));
}

void CTagGridTable::Refresh()
{
    if (GetView())
        GetView()->ForceRefresh();
}

void CTagGridTable_LoadText(CTagGridTable& table, const char* text)
{
    table.Clear();
    table.LoadText(text);
}
