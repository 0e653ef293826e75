/*
 * Edits and prints symbol tables, one notebook page per table. The grid table passes edits to a
 * model over the symbol table and then reports changed row counts to the grid, which keeps its own
 * count. The panel joins one grid to one symbol table, and the frame finds, adds and closes panels
 * and hands menu commands to the selected one. Table and panel point at each other, so both links
 * are cut before a page is deleted. Printing collects the grids of the attached pages, and each
 * grid draws itself from widths and marks prepared just before. An open preview is closed before
 * pages go.
 */
#include "editor/gui/views/SymbolChildFrame.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/print.h>
#include <wx/settings.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/style/LadderColours.h"
#include "support/gui/aui/WorkTabArt.h"
#include "support/gui/grid/MyBMPGridCellAttr.h"
#include "support/gui/grid/MyGridCellTextEditor.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/gui/images/ImageBitmaps.h"

namespace {

// CmdInsertRow to CmdDeleteTable must stay consecutive, because the frame binds them as a range in
// a loop. An id placed between them is forwarded to the page as well.
enum : int {
    SymbolCmdClosePage = 6131,
    CmdInsertRow = 6174,
    CmdNewTable = 6175,
    CmdSystemTable = 6176,
    CmdDeleteSelection = 6177,
    CmdDeleteTable = 6178,
    SymbolNotebookId = 9999,
};

// A mark picture drawn over a background colour.
wxBitmap MarkOver(int image, const wxColour& back)
{
    const wxBitmap mark = myXpm_GetBitmap16(image);
    // A missing picture falls back to 16 by 16, so the memory DC has a real bitmap to draw on and
    // the result is a plain square of the background colour.
    wxBitmap bmp(mark.GetWidth() > 0 ? mark.GetWidth() : 16, mark.GetHeight() > 0 ? mark.GetHeight() : 16, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    if (mark.IsOk())
        dc.DrawBitmap(mark, 0, 0, true);
    // The bitmap has to leave the DC before it is handed out, since wxWidgets does not allow one
    // that is still selected to be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

} // namespace

// Grid table.

void CSymbolGridTable::SetValue(int row, int col, const wxString& text)
{
    // An edit can make the model add records. The grid must then be told how many, or its row
    // count falls behind the model and the new rows do not appear.
    const CSymbolTableGridModel::Edit edit = model_.SetValue(row, col, text);
    if (edit.appended && GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, edit.appended);
        GetView()->ProcessTableMessage(message);
    }
}

// The type name decides which renderer and editor wxGrid picks by default: the mark columns, up to
// and including UnusedMark, count as booleans and the others as text.
wxString CSymbolGridTable::GetTypeName(int, int col)
{
    return col <= CSymbolTableGridModel::UnusedMark ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
}

bool CSymbolGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    if (typeName == wxGRID_VALUE_STRING)
        return true;
    return typeName == wxGRID_VALUE_BOOL && col <= CSymbolTableGridModel::UnusedMark;
}

// The model changes first and the grid is told afterwards. If the model refuses, no message goes
// out, so the two row counts stay equal. AppendRows follows the same order.
bool CSymbolGridTable::InsertRows(size_t pos, size_t n)
{
    if (!model_.InsertRows(static_cast<int>(pos), static_cast<int>(n)))
        return false;
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(n));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

bool CSymbolGridTable::AppendRows(size_t n)
{
    if (!model_.AppendRows(static_cast<int>(n)))
        return false;
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(n));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

// A negative result means the model refused. Otherwise the message carries the model's own count
// instead of n: if 3 rows are asked for and the model reports 2, the grid drops 2.
bool CSymbolGridTable::DeleteRows(size_t pos, size_t n)
{
    const int removed = model_.DeleteRows(static_cast<int>(pos), static_cast<int>(n));
    if (removed < 0)
        return false;
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), removed);
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

void CSymbolGridTable::ClearRecords()
{
    // The count has to be taken before DeleteAll, as the grid must hear how many rows went.
    const int rows = model_.SymbolCount();
    model_.DeleteAll();
    if (GetView() && rows > 0) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, rows);
        GetView()->ProcessTableMessage(message);
    }
}

// Grid.

CSymbolGrid::CSymbolGrid(wxWindow* parent, const wxPoint& pos, const wxSize& size) : TagGrid(parent, pos, size)
{
    if (CLadderViewStyle* style = GetLadderViewStyle())
        SetDefaultCellFont(style->GetTextFont());
    SetColLabelBitmap(myXpm_GetBitmap16(97), 0);
    SetColLabelBitmap(myXpm_GetBitmap16(98), 1);
    SetColLabelSize(FromDIP(22));
    SetRowLabelSize(FromDIP(50));
    // Cells start in the label colour. SetTable gives the text columns a white background when the
    // table can be edited, so read-only text keeps this colour.
    SetDefaultCellBackgroundColour(GetLabelBackgroundColour());
    DisableDragRowSize();
}

void CSymbolGrid::InsertRowAtCursor()
{
    // Without a current cell the cursor row is negative, and the new row goes to the top.
    // Otherwise it goes in at the cursor's row and pushes that row down.
    const int row = GetGridCursorRow() < 0 ? 0 : GetGridCursorRow();
    InsertRows(row, 1);
}

// Printing.

int CSymbolGrid::GetPrintWidth()
{
    // Adds up the column widths on screen; MeasuredPrintWidth works from widths computed for a
    // given dc instead.
    int w = 0;
    for (int c = 0; c < GetNumberCols(); ++c)
        w += GetColSize(c);
    return w;
}

// PrintRows advances by the same text height plus 3, so the two must change together.
int CSymbolGrid::GetPrintRowHeight()
{
    return ViewTextHeight() + 3;
}

// After the first entry is dropped, printWidths_[c] belongs to grid column c. PrintHeader and
// PrintRows index it that way.
void CSymbolGrid::CalcPrintColumnWidths(wxDC& dc)
{
    printWidths_ = Print_GridColumnWidths(*this, dc, 0);
    // No row-label column in this printout.
    printWidths_.erase(printWidths_.begin());
}

// Also replaces printWidths_ with the widths for this dc, as CalcPrintColumnWidths stores its
// result there.
int CSymbolGrid::MeasuredPrintWidth(wxDC& dc)
{
    CalcPrintColumnWidths(dc);
    int w = 0;
    for (int x : printWidths_)
        w += x;
    return w;
}

// Prints up to rowCount rows from firstRow. The range, style, marks and widths are left in members
// that PrintHeader and PrintRows read, so they have to be set before either is called. A null
// style is allowed and falls back to system and stock colours.
void CSymbolGrid::PrintTo(wxDC& dc, CLadderViewStyle* style, int firstRow, int rowCount)
{
    printFirst_ = firstRow;
    printCount_ = rowCount;
    printStyle_ = style;
    const wxColour face = style ? style->faceColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Header marks get the header's face colour behind them and cell marks get white, so each
    // needs its own bitmap.
    for (int i = 0; i < 2; ++i) {
        headerMarks_[i] = MarkOver(97 + i, face);
        cellMarks_[i] = MarkOver(97 + i, *wxWHITE);
    }
    CalcPrintColumnWidths(dc);
    PrintHeader(dc);
    PrintRows(dc);
}

void CSymbolGrid::PrintHeader(wxDC& dc)
{
    // Running column edges, one more than there are columns: widths 30, 30 and 100 give 0, 30, 60
    // and 160.
    std::vector<int> x{0};
    for (int w : printWidths_)
        x.push_back(x.back() + w);
    wxGridTableBase* table = GetTable();
    Print_DrawTableFrame(dc, printStyle_, x, printCount_, [&](size_t column, int cx, int cy) {
        if (column <= CSymbolTableGridModel::UnusedMark)
            dc.DrawBitmap(headerMarks_[column], cx, cy, false);
        else
            dc.DrawText(table ? table->GetColLabelValue(static_cast<int>(column)) : wxString(), cx, cy);
    });
}

void CSymbolGrid::PrintRows(wxDC& dc)
{
    // Saved here and restored at the end, so the brush, background mode and text colours set below
    // do not leak into later drawing. Both calls depend on the same style pointer.
    if (printStyle_)
        printStyle_->SaveDC(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    std::vector<int> x{0};
    for (int w : printWidths_)
        x.push_back(x.back() + w);
    const int th = ViewTextHeight();
    wxGridTableBase* table = GetTable();
    // One colour per text column, counted from Name. A further text column needs an entry here, or
    // the index i - Name runs past the end of the array.
    const wxColour colours[] = {
        printStyle_ ? printStyle_->GetColour(COLOR_ID_Symbols) : *wxBLACK,
        *wxBLACK,
        printStyle_ ? printStyle_->GetColour(COLOR_ID_PouComment) : *wxBLACK,
    };
    for (int k = 0; k < printCount_ && table; ++k) {
        const int row = printFirst_ + k;
        // The range may reach past the last record; printing then stops early, although the frame
        // was drawn for printCount_ rows.
        if (row >= table->GetNumberRows())
            break;
        // Rows start below the header line. With a text height of 12 the first row is at 16 and
        // the second at 12 + 4 + 15 = 31.
        const int y = th + 4 + k * (th + 3);
        for (size_t i = 0; i < printWidths_.size(); ++i) {
            const wxString value = table->GetValue(row, static_cast<int>(i));
            if (i <= CSymbolTableGridModel::UnusedMark) {
                // The model gives a set mark as the text "Y"; any other value leaves the cell
                // blank.
                if (value == "Y")
                    dc.DrawBitmap(cellMarks_[i], x[i] + 5, y, true);
                continue;
            }
            dc.SetTextForeground(colours[i - CSymbolTableGridModel::Name]);
            dc.DrawText(value, x[i] + 5, y);
        }
    }
    if (printStyle_)
        printStyle_->RestoreDC(dc);
}

// Panel.

CSymbolPanel::CSymbolPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxNO_BORDER, "panel")
{
    grid_ = new CSymbolGrid(this, wxPoint(0, 0), GetClientSize());
    // An empty grid to start with; SetTable later puts a CSymbolGridTable in place of this first
    // table.
    grid_->CreateGrid(0, 0);
    grid_->ForceRefresh();
    Bind(wxEVT_SIZE, &CSymbolPanel::OnSize, this);
    Bind(wxEVT_CHILD_FOCUS, &CSymbolPanel::OnChildFocus, this);
    // These commands are posted to the panel by the frame's OnTableCommand.
    Bind(wxEVT_MENU, &CSymbolPanel::OnInsertRow, this, CmdInsertRow);
    Bind(wxEVT_MENU, &CSymbolPanel::OnDeleteSelection, this, CmdDeleteSelection);
    Bind(wxEVT_MENU, &CSymbolPanel::OnNewTable, this, CmdNewTable);
    Bind(wxEVT_MENU, &CSymbolPanel::OnSystemTable, this, CmdSystemTable);
    Bind(wxEVT_MENU, &CSymbolPanel::OnDeleteTable, this, CmdDeleteTable);
}

void CSymbolPanel::OnInsertRow(wxCommandEvent&)
{
    if (!ReadOnly())
        grid_->InsertRowAtCursor();
}

void CSymbolPanel::OnDeleteSelection(wxCommandEvent&)
{
    if (!ReadOnly())
        grid_->DeleteSelection();
}

void CSymbolPanel::OnNewTable(wxCommandEvent&) {}

void CSymbolPanel::OnSystemTable(wxCommandEvent&) {}

void CSymbolPanel::OnDeleteTable(wxCommandEvent&) {}

// The table is told only if this panel is still its view, so a view set later is left in place.
CSymbolPanel::~CSymbolPanel()
{
    if (table_ && table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = nullptr;
}

// Joins the grid to a table, or to none when given null. owner_ is not cleared on null, so it goes
// on naming the last table. The grid owns the new grid table and deletes the one it replaces.
void CSymbolPanel::SetTable(CSymbolTable* table)
{
    table_ = table;
    if (table)
        owner_ = table;
    // A model over the table, or over none: nothing reaches a table that goes.
    grid_->SetTable(new CSymbolGridTable(table), true, wxGrid::wxGridSelectCells);
    if (!table) {
        grid_->ForceRefresh();
        return;
    }
    // Each width serves as both the initial and the least width, so a column can be dragged wider
    // but not narrower. FromDIP scales them to the display: 100 becomes 200 at double scale.
    const int widths[CSymbolTableGridModel::Columns] = {30, 30, 100, 120, 350};
    for (int c = 0; c < CSymbolTableGridModel::Columns; ++c) {
        grid_->SetColSize(c, FromDIP(widths[c]));
        grid_->SetColMinimalWidth(c, FromDIP(widths[c]));
    }
    // Column attributes belong to the grid table, so the ones set earlier went with the old table
    // and have to be set again on each call.
    grid_->SetColAttr(0, new MyBMPGridCellAttr(myXpm_GetBitmap16(97)));
    grid_->SetColAttr(1, new MyBMPGridCellAttr(myXpm_GetBitmap16(98)));
    CLadderViewStyle* style = GetLadderViewStyle();
    const bool readOnly = ReadOnly();
    for (int c = CSymbolTableGridModel::Name; c <= CSymbolTableGridModel::Comment; ++c) {
        // Each column gets its own attribute object, because SetColAttr takes over the reference
        // and the text colours differ.
        auto* attr = new wxGridCellAttr;
        attr->SetEditor(new MyGridCellTextEditor);
        if (readOnly)
            attr->SetReadOnly(true);
        else
            attr->SetBackgroundColour(*wxWHITE);
        if (style && c == CSymbolTableGridModel::Name)
            attr->SetTextColour(style->GetColour(COLOR_ID_Symbols));
        if (style && c == CSymbolTableGridModel::Comment)
            attr->SetTextColour(style->GetColour(COLOR_ID_PouComment));
        grid_->SetColAttr(c, attr);
    }
    grid_->ForceRefresh();
}

// Hint 2 merely repaints, for changed values. Hint 7 sets the table again, which rebuilds the
// model, the column attributes and the read-only state. Other hints are ignored.
void CSymbolPanel::OnViewHint(int hint)
{
    if (hint == 2)
        grid_->ForceRefresh();
    else if (hint == 7)
        SetTable(table_);
}

void CSymbolPanel::OnSize(wxSizeEvent& event)
{
    grid_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    grid_->Refresh();
    event.Skip();
}

void CSymbolPanel::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    ActivateViewFrameOf(this, "symbol");
}

// Notebook.

SymbolwxAuiNotebook::SymbolwxAuiNotebook(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, parent->GetClientSize(),
                    wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                        wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER)
{
    SetArtProvider(new wxAuiMyWorkTabArt);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, &SymbolwxAuiNotebook::OnPageChanging, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &SymbolwxAuiNotebook::OnPageChanged, this);
}

void SymbolwxAuiNotebook::OnPageChanging(wxAuiNotebookEvent& event)
{
    SelectClickedViewTab(this, event);
    event.Skip();
}

// Not skipped, so the page change stays inside this notebook and does not climb to the windows
// above, which could take it for a change of their own pages.
void SymbolwxAuiNotebook::OnPageChanged(wxAuiNotebookEvent&) {}

// Frame.

CSymbolChildFrame::CSymbolChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, "symbol")
{
    notebook_ = new SymbolwxAuiNotebook(this, SymbolNotebookId);
    Bind(wxEVT_MENU, &CSymbolChildFrame::OnClosePage, this, SymbolCmdClosePage);
    for (int cmd : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE}) {
        Bind(wxEVT_MENU, &CSymbolChildFrame::OnEditCommand, this, cmd);
        // An empty handler that does not skip: the edit items keep the state they have.
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, cmd);
    }
    for (int cmd = CmdInsertRow; cmd <= CmdDeleteTable; ++cmd)
        Bind(wxEVT_MENU, &CSymbolChildFrame::OnTableCommand, this, cmd);
    Bind(wxEVT_MENU, &CSymbolChildFrame::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &CSymbolChildFrame::OnPrintPreview, this, wxID_PREVIEW);
    Bind(wxEVT_SIZE, &CSymbolChildFrame::OnSize, this);
}

// The preview goes first, since its printouts draw from this frame's grids. The pages are only
// detached here and are deleted later with the notebook, as children of the frame; their table
// pointers are null by then, so the panel destructors do not touch the tables.
CSymbolChildFrame::~CSymbolChildFrame()
{
    ClosePreview();
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CSymbolPanel*>(notebook_->GetPage(i)))
            if (CSymbolTable* table = panel->Table()) {
                table->SetView(nullptr);
                panel->SetTable(nullptr);
            }
}

// Compares Owner() and not Table(), so the page found may have no table at the moment.
// PrintedGrids checks Table() for that reason.
CSymbolPanel* CSymbolChildFrame::PageOf(const CSymbolTable* table) const
{
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CSymbolPanel*>(notebook_->GetPage(i)))
            if (panel->Owner() == table)
                return panel;
    return nullptr;
}

// Keeps to one page per table: an existing page is reused, and the table learns of its view only
// after the panel shows it. Unlike the add itself, which never selects, the last step selects new
// and existing pages alike when asked.
CSymbolPanel* CSymbolChildFrame::AddTablePage(CSymbolTable& table, bool select)
{
    CSymbolPanel* panel = PageOf(&table);
    if (!panel) {
        panel = new CSymbolPanel(notebook_, wxID_ANY);
        notebook_->AddPage(panel, table.GetTitle(), false);
        panel->SetTable(&table);
        table.SetView(panel);
    }
    if (select)
        notebook_->SetSelection(static_cast<size_t>(notebook_->GetPageIndex(panel)));
    return panel;
}

CSymbolPanel* CSymbolChildFrame::GetCurrentPage() const
{
    const int selection = notebook_->GetSelection();
    return selection == wxNOT_FOUND ? nullptr
                                    : dynamic_cast<CSymbolPanel*>(notebook_->GetPage(static_cast<size_t>(selection)));
}

// The order matters: the page is looked up before it is used, the preview is closed while the grid
// it draws still exists, and table and panel are parted before the page is deleted. A null or
// unknown panel is ignored, and the frame closes with its last page.
void CSymbolChildFrame::ClosePage(CSymbolPanel* panel)
{
    const int index = panel ? notebook_->GetPageIndex(panel) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return;
    ClosePreview();
    if (CSymbolTable* table = panel->Table()) {
        table->SetView(nullptr);
        panel->SetTable(nullptr);
    }
    notebook_->DeletePage(static_cast<size_t>(index));
    if (notebook_->GetPageCount() == 0)
        Close();
}

// The frame holds no document pointer of its own. It takes the document from the first page that
// still has a table, and gives null when no page leads to one.
CLadderDoc* CSymbolChildFrame::Document() const
{
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CSymbolPanel*>(notebook_->GetPage(i)))
            if (CSymbolTable* table = panel->Table())
                if (CSymbolTables* tables = table->GetOwner())
                    if (auto* doc = dynamic_cast<CLadderDoc*>(tables->GetHost()))
                        return doc;
    return nullptr;
}

wxString CSymbolChildFrame::PrintTitle() const
{
    CLadderDoc* doc = Document();
    return doc && doc->IsOpen() ? wxString::Format("Ladder [%s]", doc->GetFilePath()) : wxString();
}

bool CSymbolChildFrame::Print(wxPrintDialogData& data, bool prompt)
{
    // The printout lives on the stack, so it must not be used once PrintViewPages has returned.
    // The callback reports whether a page failed.
    CSymbolPrintout printout(PrintTitle(), this);
    return PrintViewPages(this, printout, [&] { return printout.PageFailed(); }, data, prompt);
}

void CSymbolChildFrame::OnPrint(wxCommandEvent&)
{
    wxPrintDialogData data(ViewPrintData());
    Print(data, true);
}

void CSymbolChildFrame::OnPrintPreview(wxCommandEvent&)
{
    ClosePreview();
    const wxString title = PrintTitle();
    // Two printouts, in the way wxPrintPreview takes one to show and another to print from.
    preview_ = OpenViewPreview(this, new CSymbolPrintout(title, this), new CSymbolPrintout(title, this), title);
}

void CSymbolChildFrame::ClosePreview()
{
    if (wxFrame* preview = preview_) {
        // Cleared before the close, so that a call coming back here while the preview shuts finds
        // nothing left to close.
        preview_ = nullptr;
        // Closed as the user closes it: its close lets go of the windows it disabled.
        preview->Close(true);
    }
}

std::vector<CGridPrintout::PrintedGrid> CSymbolPrintout::PrintedGrids()
{
    std::vector<PrintedGrid> grids;
    CSymbolChildFrame* view = view_;
    CLadderDoc* doc = view ? view->Document() : nullptr;
    CSymbolTables* tables = doc ? doc->GetSymbolTables() : nullptr;
    if (!tables)
        return grids;
    // Follows the order of the document's tables, not of the tabs, so moving a tab does not change
    // the printout. Tables without a page, or whose page is detached, are left out.
    for (int i = 0; i < tables->GetCount(); ++i) {
        CSymbolTable* table = tables->GetTable(i);
        if (CSymbolPanel* page = view->PageOf(table))
            if (page->Table())
                grids.push_back({page->Grid(), wxString::Format("%s / %s", doc->GetTitle(), table->GetTitle())});
    }
    return grids;
}

void CSymbolChildFrame::OnClosePage(wxCommandEvent& event)
{
    ClosePage(static_cast<CSymbolPanel*>(event.GetClientData()));
}

// A read-only page takes none of these commands, copying included. Undo is bound to this handler
// too, but falls to the default case and changes nothing.
void CSymbolChildFrame::OnEditCommand(wxCommandEvent& event)
{
    CSymbolPanel* page = GetCurrentPage();
    if (!page || page->ReadOnly())
        return;
    switch (event.GetId()) {
    case wxID_CUT:
        page->Grid()->CutSelection();
        break;
    case wxID_COPY:
        page->Grid()->CopySelection();
        break;
    case wxID_PASTE:
        page->Grid()->PasteClipboard();
        break;
    default:
        break;
    }
}

// Passes the command on to the selected page as a new queued event. The panel handles each id of
// the range without skipping it, its empty handlers included; an id left unhandled there would
// climb back to this frame and be posted again without end.
void CSymbolChildFrame::OnTableCommand(wxCommandEvent& event)
{
    if (CSymbolPanel* page = GetCurrentPage()) {
        wxCommandEvent command(wxEVT_MENU, event.GetId());
        wxPostEvent(page, command);
    }
}

void CSymbolChildFrame::OnSize(wxSizeEvent& event)
{
    notebook_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}
