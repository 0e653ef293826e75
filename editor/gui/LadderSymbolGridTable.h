// The grid table of a block's local symbol grid.
#pragma once

#include "editor/symbols/LadderSymbolTableModel.h"
#include "support/gui/grid/TagGridTableBase.h"

class wxGrid;

// Owns the model by value and forwards the plain questions to it. The calls that can change the
// number of rows are written out separately, because the view has to be told after them.
class CLadderSymbolGridTable : public TagGridTableBase
{
public:
    explicit CLadderSymbolGridTable(CNetworkList* networks);

    int GetNumberRows() override { return model_.GetNumberRows(); }
    int GetNumberCols() override { return CLadderSymbolTableModel::ColumnCount; }
    // The grid lets long text run over into empty neighbours; answering false keeps each text
    // inside its own cell.
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override { return model_.GetValue(row, col); }
    void SetValue(int row, int col, const wxString& text) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool GetValueAsBool(int, int) override { return false; }
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override { return CLadderSymbolTableModel::ColumnTitle(col); }
    bool AppendRows(size_t n = 1) override;
    bool InsertRows(size_t pos = 0, size_t n = 1) override;
    bool DeleteRows(size_t pos = 0, size_t n = 1) override;
    void ClearAll();
    int GetCount() const { return model_.GetCount(); }
    void MarkModified() { model_.MarkModified(); }

    // The tag grid's questions.
    bool IsCellFlagged(int, int) override { return false; }
    void ClearRecords() override { ClearAll(); }
    int GetRecordCount() override { return model_.GetCount(); }
    // The range check turns away a negative column as well as one past the last.
    bool IsClipboardColumn(int col) override { return col >= 0 && col < CLadderSymbolTableModel::ColumnCount; }
    bool IsReadOnly() override { return false; }

private:
    // For appended rows, a is the count and b stays -1; for inserted and deleted rows, a is the
    // position and b the count.
    void Tell(int message, int a, int b = -1);

    CLadderSymbolTableModel model_;
};

// Row labels 65 and columns 120, 80, 250 device-independent pixels; the symbol
// column in the symbol colour, the comment column in the comment colour.
void LadderSymbolGrid_Setup(wxGrid* grid);
