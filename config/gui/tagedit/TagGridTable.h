// The grid table through which the tag page shows and edits a tag list: one
// row per tag and ten empty rows behind them; columns duplicate mark, name,
// value name, description. Every change posts a choice event with id -1 to
// the grid's parent.
#pragma once

#include "support/gui/grid/TagGridTableBase.h"

class CTagList;

class CTagGridTable : public TagGridTableBase
{
public:
    explicit CTagGridTable(CTagList* list) : m_List(list) {}

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    bool GetValueAsBool(int row, int col) override;
    bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
    bool AppendRows(size_t numRows = 1) override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;

    int GetTagFlag(int index, int flag);
    int LoadFile(const char* path) override;
    int LoadText(const char* text) override;
    void Clear() override;
    int GetTagCount();
    bool IsCopyColumn(int col);

    // The shared grid's questions.
    bool IsCellFlagged(int row, int col) override;
    void ClearRecords() override { Clear(); }
    int GetRecordCount() override { return GetTagCount(); }
    bool IsClipboardColumn(int col) override { return IsCopyColumn(col); }
    bool IsReadOnly() override { return false; }

    CTagList* List() const { return m_List; }

private:
    // Appends empty tags and tells the grid, without the change notification.
    void Append(size_t numRows);
    void NotifyChanged();
    void Refresh();

    CTagList* m_List;
};

// Clear, then LoadText.
void CTagGridTable_LoadText(CTagGridTable& table, const char* text);
