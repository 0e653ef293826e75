/*
 * Extends wxGrid with clipboard commands, row insertion, a popup menu and pictures in the column
 * labels. Accelerators and menu items arrive as menu commands, and the handlers at the end pass
 * them to the public editing methods. Those ask the table, when it is a TagGridTableBase, which
 * columns take part in the clipboard and whether it is read-only. Copy, delete and paste work from
 * the grid's selection and cursor, so the mouse handlers set the cursor before a menu opens. Bulk
 * changes run inside a batch to hold back repainting.
 */
#include "support/gui/grid/TagGrid.h"

#include <vector>
#include <wx/accel.h>
#include <wx/dataobj.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/numdlg.h>

#include "support/grid/GridClipText.h"
#include "support/gui/ClipboardOffers.h"
#include "support/gui/grid/TagGridTableBase.h"
#include "support/gui/images/ImageBitmaps.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TagGrid, wxGrid)
    EVT_UPDATE_UI(wxID_UNDO, TagGrid::OnUpdateConsumed)
    EVT_UPDATE_UI(wxID_CUT, TagGrid::OnUpdateConsumed)
    EVT_UPDATE_UI(wxID_COPY, TagGrid::OnUpdateConsumed)
    EVT_UPDATE_UI(wxID_PASTE, TagGrid::OnUpdateConsumed)
    EVT_MENU(wxID_UNDO, TagGrid::OnIgnored)
    EVT_MENU(wxID_CUT, TagGrid::OnCut)
    EVT_MENU(wxID_COPY, TagGrid::OnCopy)
    EVT_MENU(wxID_PASTE, TagGrid::OnPaste)
    EVT_GRID_LABEL_LEFT_CLICK(TagGrid::OnLabelLeftClick)
    EVT_GRID_LABEL_RIGHT_CLICK(TagGrid::OnLabelRightClick)
    EVT_GRID_CELL_RIGHT_CLICK(TagGrid::OnCellRightClick)
    EVT_GRID_CELL_LEFT_CLICK(TagGrid::OnCellLeftClick)
    EVT_MENU(TagGrid::ID_INSERT_ROW, TagGrid::OnInsertRow)
    EVT_MENU(TagGrid::ID_INSERT_ROWS, TagGrid::OnInsertRows)
    EVT_MENU(wxID_DELETE, TagGrid::OnDelete)
    EVT_MENU(TagGrid::ID_IGNORED, TagGrid::OnIgnored)
wxEND_EVENT_TABLE()
// clang-format on

TagGrid::TagGrid(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, wxID_ANY, pos, size, wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxWANTS_CHARS,
             "grid")
{
    m_labelBitmaps[0] = myXpm_GetBitmap16(97);
    SetRowLabelSize(FromDIP(50));
    DisableDragRowSize();

    // The accelerators send the same ids as the popup menu, so both ways end in the same handlers.
    wxAcceleratorEntry keys[5];
    keys[0].Set(wxACCEL_CTRL, 'X', wxID_CUT);
    keys[1].Set(wxACCEL_CTRL, 'C', wxID_COPY);
    keys[2].Set(wxACCEL_CTRL, 'V', wxID_PASTE);
    keys[3].Set(wxACCEL_CTRL, 'A', wxID_SELECTALL);
    keys[4].Set(wxACCEL_NORMAL, WXK_DELETE, wxID_DELETE);
    SetAcceleratorTable(wxAcceleratorTable(5, keys));
}

TagGrid::~TagGrid() = default;

void TagGrid::SetColLabelBitmap(const wxBitmap& bmp, int col)
{
    // Columns outside the bitmap array are ignored here and simply have no picture.
    if (col < 0 || col >= LABEL_BITMAPS)
        return;
    m_labelBitmaps[col] = bmp;
    if (GetGridColLabelWindow())
        GetGridColLabelWindow()->Refresh();
}

const wxBitmap& TagGrid::GetColLabelBitmap(int col) const
{
    // Returning the global null bitmap keeps the reference valid for a column outside the array.
    if (col < 0 || col >= LABEL_BITMAPS)
        return wxNullBitmap;
    return m_labelBitmaps[col];
}

TagGridTableBase* TagGrid::GetTagTable() const
{
    // Null when no table is set or the table is of another class; callers have to check.
    return dynamic_cast<TagGridTableBase*>(GetTable());
}

bool TagGrid::TableReadOnly() const
{
    TagGridTableBase* t = GetTagTable();
    // Another kind of table counts as writable here, whereas delete and paste refuse to work
    // without a tag table.
    return t && t->IsReadOnly();
}

// Tries three cases in order: no selection copies the cursor cell, selected rows copy their
// clipboard columns, and otherwise the selected blocks are copied cell by cell.
void TagGrid::CopySelection()
{
    TagGridTableBase* table = GetTagTable();
    auto isClip = [table](int c) { return table && table->IsClipboardColumn(c); };
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    // Without a cursor this still returns a bare line end, so the result is never empty.
    auto current = [&]() {
        return (row >= 0 && col >= 0 ? GetCellValue(row, col) : wxString()) + "\r\n";
    };

    wxString text;
    if (!IsSelection()) {
        text = current();
    } else {
        const int cols = GetNumberCols();
        int lastClip = 0;
        for (int c = 0; c < cols; ++c)
            if (isClip(c))
                lastClip = c;
        bool anyRow = false;
        for (int r = 0; r < GetNumberRows(); ++r) {
            // Column 0 stands for the row, so a block that includes column 0 is copied as rows,
            // limited to the clipboard columns.
            if (!IsInSelection(r, 0))
                continue;
            anyRow = true;
            std::vector<wxString> cells;
            for (int c = 0; c <= lastClip && c < cols; ++c)
                if (isClip(c))
                    cells.push_back(GetCellValue(r, c));
            text += GridClip_JoinRow(cells);
        }
        // Reached without rows when the selection leaves column 0 out. A block from (2, 1) to (3,
        // 2) then becomes two lines of two cells, whatever the clipboard columns are.
        if (!anyRow) {
            if (!GetSelectedCells().empty())
                text = current();
            const wxGridCellCoordsArray tl = GetSelectionBlockTopLeft();
            const wxGridCellCoordsArray br = GetSelectionBlockBottomRight();
            for (size_t i = tl.size(); i-- > 0;) {
                // The two corner arrays are read as pairs, so an entry without a partner is passed
                // over.
                if (i >= br.size())
                    continue;
                const int top = tl[i].GetRow(), left = tl[i].GetCol();
                const int bottom = br[i].GetRow(), right = br[i].GetCol();
                if (top == bottom && left == right) {
                    text = current();
                    continue;
                }
                for (int r = top; r <= bottom; ++r) {
                    std::vector<wxString> cells;
                    for (int c = left; c <= right; ++c)
                        cells.push_back(GetCellValue(r, c));
                    text += GridClip_JoinRow(cells);
                }
            }
        }
    }
    // With nothing gathered the clipboard keeps its content.
    if (!text.empty())
        Clipboard_Put(new wxTextDataObject(text));
}

// Removes selected rows where there are any, and otherwise empties the selected cells. With no
// selection it empties the cursor cell. A read-only table, or one that is not a tag table, is left
// alone.
void TagGrid::DeleteSelection()
{
    TagGridTableBase* table = GetTagTable();
    if (!table || table->IsReadOnly())
        return;
    if (!IsSelection()) {
        if (GetGridCursorRow() >= 0 && GetGridCursorCol() >= 0)
            SetCellValue(GetGridCursorRow(), GetGridCursorCol(), wxString());
        return;
    }
    // Holds back repainting until the method returns, by whichever path.
    wxGridUpdateLocker batch(this);
    // Rows from this index on have no record behind them and are not deleted. The count falls with
    // each deletion so that the limit follows the shrinking table.
    int records = table->GetRecordCount();
    bool anyRow = false;
    int r = 0;
    while (r < GetNumberRows()) {
        if (IsInSelection(r, 0)) {
            anyRow = true;
            // A table that cannot delete rows keeps them; move on then.
            if (r < records && DeleteRows(r, 1, true)) {
                if (records > 0)
                    --records;
                // The following row has moved up to index r, so r must not advance; stepping on
                // would miss it.
                continue;
            }
        }
        ++r;
    }
    // When rows were selected, no single cells are emptied, even if a row could not be deleted.
    if (anyRow)
        return;

    const wxGridCellCoordsArray cells = GetSelectedCells();
    for (size_t i = 0; i < cells.size(); ++i)
        SetCellValue(cells[i].GetRow(), cells[i].GetCol(), wxString());
    const bool hasCursor = GetGridCursorRow() >= 0 && GetGridCursorCol() >= 0;
    if (GetSelectionMode() == wxGridSelectCells && !cells.empty() && hasCursor)
        SetCellValue(GetGridCursorRow(), GetGridCursorCol(), wxString());
    // Selected blocks are reported separately from single cells, so they need their own pass.
    const wxGridCellCoordsArray tl = GetSelectionBlockTopLeft();
    const wxGridCellCoordsArray br = GetSelectionBlockBottomRight();
    for (size_t i = tl.size(); i-- > 0;) {
        if (i >= br.size())
            continue;
        const int top = tl[i].GetRow(), left = tl[i].GetCol();
        const int bottom = br[i].GetRow(), right = br[i].GetCol();
        if (top == bottom && left == right) {
            if (hasCursor)
                SetCellValue(GetGridCursorRow(), GetGridCursorCol(), wxString());
            continue;
        }
        for (int rr = top; rr <= bottom; ++rr)
            for (int cc = left; cc <= right; ++cc)
                SetCellValue(rr, cc, wxString());
    }
    ClearSelection();
}

void TagGrid::CutSelection()
{
    // Copying has to come first, as deleting empties the cells. On a read-only table the copy
    // still happens and the delete does nothing.
    CopySelection();
    DeleteSelection();
}

// Writes the clipboard lines downwards from the cursor row, adding rows as needed. Without a
// cursor row nothing is pasted; without a cursor column the paste starts at column 0.
void TagGrid::PasteClipboard()
{
    // A read-only table is not changed from the grid, by paste either.
    TagGridTableBase* table = GetTagTable();
    if (!table || table->IsReadOnly())
        return;
    if (IsSelection())
        ClearSelection();
    const int startRow = GetGridCursorRow();
    if (startRow < 0)
        return;
    const int startCol = GetGridCursorCol() < 0 ? 0 : GetGridCursorCol();
    const int cols = GetNumberCols();

    wxTextDataObject data;
    // Any outcome other than a successful read leaves the cells as they are.
    if (Clipboard_Read(data) != ClipboardRead::Read)
        return;
    wxGridUpdateLocker batch(this);
    const std::vector<wxString> lines = GridClip_SplitLines(data.GetText());
    // With the cursor in row 8 of 10 rows, five lines need 8 + 5 - 10 = 3 more rows. Zero or a
    // negative number means they already fit.
    const int needed = startRow + static_cast<int>(lines.size()) - GetNumberRows();
    if (needed > 0)
        AppendRows(needed, true);
    auto isClip = [table](int c) { return table->IsClipboardColumn(c); };
    int row = startRow;
    for (const wxString& line : lines) {
        if (row >= GetNumberRows())
            break; // the table could not append the rows
        // The column test goes along with the start column and the column count, and each returned
        // cell names the column it is written to.
        for (const GridClipCell& cell :
             GridClip_PlaceCells(GridClip_SplitCells(line), startCol, cols, isClip))
            SetCellValue(row, cell.col, cell.text);
        ++row;
    }
}

void TagGrid::NotifyChanged()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Allocated on the heap because wxQueueEvent takes ownership; it must not be deleted here. The
    // parent handles it later from the event loop, not during this call.
    wxCommandEvent* ev = new wxCommandEvent(wxEVT_MENU, ID_CHANGED);
    ev->SetString(wxString());
    ev->SetInt(0);
    wxQueueEvent(parent->GetEventHandler(), ev);
}

// Returns -1 without a tag table, otherwise whatever LoadFile returns. The old records are cleared
// before loading, so they are not kept if the load fails.
int TagGrid::ImportFile(const char* path)
{
    TagGridTableBase* table = GetTagTable();
    if (!table)
        return -1;
    BeginBatch();
    table->ClearRecords();
    const int rc = table->LoadFile(path);
    // Has to balance BeginBatch on every path, or the grid would stay without repaints.
    EndBatch();
    ForceRefresh();
    return rc;
}

void TagGrid::InsertRowsAtCursor(int count)
{
    if (count <= 0)
        return;
    // Without a cursor the rows go in at the top.
    const int row = GetGridCursorRow() < 0 ? 0 : GetGridCursorRow();
    InsertRows(row, count, true);
}

// Returns null for a read-only table. Otherwise the caller owns the menu and must delete it.
wxMenu* TagGrid::CreatePopupMenu()
{
    if (TableReadOnly())
        return nullptr;
    wxMenu* menu = new wxMenu;
    auto add = [menu](int id, const wxString& label, const wxString& help, int image) {
        wxMenuItem* item = new wxMenuItem(menu, id, label, help);
        // An image number of 0 stands for an item without a picture.
        if (image > 0)
            item->SetBitmap(myXpm_GetBitmap16(image));
        menu->Append(item);
    };
    add(wxID_CUT, L"Cu&t(剪切)\tCtrl+X", L"剪切选定的内容到剪切板。", 62);
    add(wxID_COPY, L"&Copy(拷贝)\tCtrl+C", L"拷贝选定的内容到剪切板。", 61);
    add(wxID_PASTE, L"&Paste(粘贴)\tCtrl+V", L"粘贴剪切板内容到当前光标处。", 72);
    add(wxID_SELECTALL, L"&Select All(全选)\tCtrl+A", L"全部选择。", 0);
    menu->AppendSeparator();
    wxMenu* insert = new wxMenu;
    insert->Append(ID_INSERT_ROW, L"&Row(行)");
    insert->AppendSeparator();
    insert->Append(ID_INSERT_ROWS, L"&Rows 多行...");
    // From here on the submenu belongs to the menu and is deleted with it.
    menu->AppendSubMenu(insert, L"&Insert插入");
    menu->AppendSeparator();
    add(wxID_DELETE, L"&Delete Selection(删除选定)\tDel", wxString(), 0);
    return menu;
}

void TagGrid::ShowPopupMenu(int x, int y)
{
    wxMenu* menu = CreatePopupMenu();
    if (!menu)
        return;
    // PopupMenu returns after the menu has closed, so the menu can be deleted right away.
    PopupMenu(menu, x, y);
    delete menu;
}

void TagGrid::DrawColLabels(wxDC& dc, const wxArrayInt& cols)
{
    wxGrid::DrawColLabels(dc, cols);
}

void TagGrid::DrawColLabel(wxDC& dc, int col)
{
    wxGrid::DrawColLabel(dc, col);
    // The picture goes on after the base class has painted the label, or the label would cover it.
    DrawColLabelBitmap(dc, col);
}

void TagGrid::DrawColLabelBitmap(wxDC& dc, int col)
{
    if (col < 0 || col >= LABEL_BITMAPS)
        return;
    const wxBitmap& bmp = m_labelBitmaps[col];
    const int width = GetColWidth(col);
    const int height = GetColLabelSize();
    if (width <= 0 || height <= 0 || !bmp.IsOk())
        return;
    const int bw = wxRound(bmp.GetLogicalWidth());
    const int bh = wxRound(bmp.GetLogicalHeight());
    // In a column starting at 100 and 80 wide, a picture 16 wide is drawn at 100 + 32 - 1 = 131.
    dc.DrawBitmap(bmp, GetColLeft(col) + (width - bw) / 2 - 1, (height - bh) / 2 + 1, true);
}

// A column label has row -1 and moves the cursor to the top of that column; a row label moves it
// to column 0. The corner has both at -1 and just takes the focus.
void TagGrid::OnLabelLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (col >= 0 && row < 0) {
        ClearSelection();
        if (GetNumberRows() > 0)
            SetGridCursor(0, col);
    } else if (row >= 0 && GetNumberCols() > 0) {
        SetGridCursor(row, 0);
    }
    GetGridWindow()->SetFocus();
    // Skipping lets wxGrid's own label handling run afterwards.
    event.Skip();
}

// A column label moves the cursor but opens no menu. A row label selects its row first, so that
// the menu's commands act on it.
void TagGrid::OnLabelRightClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (col >= 0 && row < 0) {
        ClearSelection();
        if (GetNumberRows() > 0)
            SetGridCursor(0, col);
    } else {
        // A row label, or the corner (row -1): only a real row moves the cursor.
        if (row >= 0 && GetNumberCols() > 0) {
            ClearSelection();
            SetGridCursor(row, 0);
            SelectRow(row, event.ControlDown());
        }
        ShowPopupMenu(event.GetPosition().x, event.GetPosition().y);
    }
    event.Skip();
}

// With Ctrl held, the old selection is dropped and the cursor moved before wxGrid handles the
// click itself.
void TagGrid::OnCellLeftClick(wxGridEvent& event)
{
    if (event.ControlDown()) {
        ClearSelection();
        SetGridCursor(event.GetRow(), event.GetCol());
    }
    event.Skip();
}

void TagGrid::OnCellRightClick(wxGridEvent& event)
{
    GetGridWindow()->SetFocus();
    // Moving the cursor before the menu opens makes paste and insert start at the clicked cell.
    SetGridCursor(event.GetRow(), event.GetCol());
    ShowPopupMenu(event.GetPosition().x, event.GetPosition().y);
    event.Skip();
}

// Handling the event without Skip stops it here, so handlers in parent windows do not get to
// enable or disable these commands for the grid.
void TagGrid::OnUpdateConsumed(wxUpdateUIEvent&)
{
}

// Takes the command and does nothing, which keeps it from travelling on to the parent window.
void TagGrid::OnIgnored(wxCommandEvent&)
{
}

void TagGrid::OnCut(wxCommandEvent&)
{
    CutSelection();
}

void TagGrid::OnCopy(wxCommandEvent&)
{
    CopySelection();
}

void TagGrid::OnPaste(wxCommandEvent&)
{
    PasteClipboard();
}

void TagGrid::OnDelete(wxCommandEvent&)
{
    DeleteSelection();
}

void TagGrid::OnInsertRow(wxCommandEvent&)
{
    InsertRowsAtCursor(1);
}

void TagGrid::OnInsertRows(wxCommandEvent&)
{
    // The dialog starts at 10 and accepts 1 to 1000; cancelling inserts nothing.
    wxNumberEntryDialog dlg(this, _("how much rows do yo inster"), _("rows"), _("inster mulit rows"),
                            10, 1, 1000);
    if (dlg.ShowModal() == wxID_OK)
        InsertRowsAtCursor(static_cast<int>(dlg.GetValue()));
}
