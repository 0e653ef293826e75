/*
 * Adapts the local symbol model to the grid. A change goes to the model first, and only then is
 * the attached view told how many rows came or went, so that the grid's own row count keeps step
 * with the model. A refused change sends no message and returns false. The setup function at the
 * end works on the grid alone, giving it column sizes and text colours.
 */
#include "editor/gui/LadderSymbolGridTable.h"

#include <wx/grid.h>

#include "editor/gui/drawing/LadderViewStyle.h"

CLadderSymbolGridTable::CLadderSymbolGridTable(CNetworkList* networks) : model_(networks) {}

void CLadderSymbolGridTable::Tell(int message, int a, int b)
{
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage msg(this, message, a, b);
        grid->ProcessTableMessage(msg);
    }
}

void CLadderSymbolGridTable::SetValue(int row, int col, const wxString& text)
{
    // Writing a cell can make the model grow; without the message the grid would not show the new
    // rows.
    const int appended = model_.SetValue(row, col, text);
    if (appended > 0)
        Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, appended);
}

bool CLadderSymbolGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    return typeName == wxGRID_VALUE_STRING && (col == 0 || col == 2);
}

wxString CLadderSymbolGridTable::GetRowLabelValue(int row)
{
    return wxString::Format("%d", row + 1);
}

bool CLadderSymbolGridTable::AppendRows(size_t n)
{
    if (!model_.GetNetworks())
        return false;
    model_.AppendRows(static_cast<int>(n));
    Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(n));
    return true;
}

bool CLadderSymbolGridTable::InsertRows(size_t pos, size_t n)
{
    if (!model_.InsertRows(static_cast<int>(pos), static_cast<int>(n)))
        return false;
    Tell(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(n));
    return true;
}

bool CLadderSymbolGridTable::DeleteRows(size_t pos, size_t n)
{
    // The model answers with the rows it really removed, which is what the view must hear; a
    // negative answer is a refusal.
    const int removed = model_.DeleteRows(static_cast<int>(pos), static_cast<int>(n));
    if (removed < 0)
        return false;
    Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), removed);
    return true;
}

void CLadderSymbolGridTable::ClearAll()
{
    const int count = model_.ClearAll();
    if (count > 0)
        Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, count);
}

// Call this after the grid has its table: wxGrid sizes only existing columns and keeps column
// attributes with the table, so a new table needs the setup again.
void LadderSymbolGrid_Setup(wxGrid* grid)
{
    if (!grid)
        return;
    grid->SetRowLabelSize(grid->FromDIP(65));
    grid->SetColSize(0, grid->FromDIP(120));
    grid->SetColSize(1, grid->FromDIP(80));
    grid->SetColSize(2, grid->FromDIP(250));
    CLadderViewStyle* style = GetLadderViewStyle();
    const wxColour symbols = style ? style->GetColour(COLOR_ID_Symbols) : wxColour(128, 128, 255);
    const wxColour comment = style ? style->GetColour(COLOR_ID_PouComment) : wxColour(0, 128, 0);
    // SetColAttr takes over the reference, so the attribute is not released here.
    auto* symbolAttr = new wxGridCellAttr;
    symbolAttr->SetTextColour(symbols);
    grid->SetColAttr(0, symbolAttr);
    auto* commentAttr = new wxGridCellAttr;
    commentAttr->SetTextColour(comment);
    grid->SetColAttr(2, commentAttr);
}
