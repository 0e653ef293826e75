/*
 * Runs the find and replace window: three pages of inputs above a grid of hits and a status line.
 * The dialog's session searches and replaces, and the grid's table holds no hits itself but asks
 * that session for row count and texts. A search goes through DoSearch, which refills the history
 * boxes, gives the grid a new table and goes to the first hit; FindNext then steps on from there.
 * Single replacements act on the grid's current row, which must also be selected. Create has to
 * run before the other operations, because it makes the controls they use.
 */
#include "editor/gui/LadderFindDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/LadderColours.h"
#include "ladder/model/rungs/CrossRefEntry.h"
#include "support/gui/FitSize.h"
#include "support/gui/FitToSizer.h"
#include "support/text/SourceText.h"

namespace {

const char* const kColumnTitles[4] = {"元件", "程序块", "位置", "符号表述"};
const int kColumnWidths[4] = {70, 90, 100, 200};

} // namespace

// Grid table.

int CLadderFindTable::GetNumberRows()
{
    return dialog_ ? dialog_->Session().GetCount() : 0;
}

// The text is fetched when the grid asks for it, so a repaint is enough to show hits that a
// replacement has altered.
wxString CLadderFindTable::GetValue(int row, int col)
{
    return dialog_ ? dialog_->Session().CellText(row, col) : wxString();
}

wxString CLadderFindTable::GetColLabelValue(int col)
{
    return col >= 0 && col < 4 ? Tr(kColumnTitles[col]) : wxString();
}

// The column is ignored: each cell of a row leads to the same hit.
bool CLadderFindTable::GoToRow(int row, int)
{
    return dialog_ && dialog_->Session().GoTo(row);
}

// The caller receives a counted reference and releases it, so a new attribute is made when the
// base class has none. Colours are looked up at each call, so a changed style shows at the next
// repaint.
wxGridCellAttr* CLadderFindTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind)
{
    wxGridCellAttr* attr = wxGridTableBase::GetAttr(row, col, kind);
    if (!attr)
        attr = new wxGridCellAttr;
    attr->SetReadOnly(true);
    if (col == 0)
        attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    // Indexed by column. The -1 only fills the place of column 0, which the test below leaves out,
    // so that column keeps the default text colour.
    static const int colours[4] = {-1, COLOR_ID_Block_Cross, COLOR_ID_Location_Cross, COLOR_ID_Context_Cross};
    if (col > 0 && col < 4)
        if (CLadderViewStyle* style = GetLadderViewStyle())
            attr->SetTextColour(style->GetColour(colours[col]));
    return attr;
}

// Result grid.

CLadderFindGrid::CLadderFindGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS, "grid")
{
    // The columns must exist before they can be sized. The table made here is a placeholder that
    // SetResults replaces.
    CreateGrid(0, 4);
    SetRowLabelSize(0);
    SetColLabelSize(22);
    SetSelectionMode(wxGridSelectRows);
    DisableDragRowSize();
    DisableDragGridSize();
    DisableDragCell();
    DisableDragColMove();
    EnableEditing(false);
    SetDefaultCellFont(wxFont(wxFontInfo(9)));
    SetColMinimalAcceptableWidth(30);
    for (int c = 0; c < 4; ++c) {
        // The starting width is also the minimum, so the user can widen a column but not drag it
        // narrower.
        SetColSize(c, kColumnWidths[c]);
        SetColMinimalWidth(c, kColumnWidths[c]);
    }
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CLadderFindGrid::OnCellClick, this);
    Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CLadderFindGrid::OnCellClick, this);
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CLadderFindGrid::OnCellRightClick, this);
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CLadderFindGrid::OnLabelClick, this);
    Bind(wxEVT_KEY_DOWN, &CLadderFindGrid::OnKeyDown, this);
    // Cells are painted in the inner grid window, so the handler is bound there. It runs ahead of
    // that window's own paint handler, which is reached through Skip.
    GetGridWindow()->Bind(wxEVT_PAINT, &CLadderFindGrid::OnGridWindowPaint, this);
}

// The grid takes the row count from a table when it is set, so new results need a new table.
// Passing true makes the grid the table's owner, and it deletes the previous one. With built false
// the hint is painted in place of the cells.
void CLadderFindGrid::SetResults(CladderFindReplaceDialog* dialog, bool built)
{
    searchBuilt = built;
    ClearSelection();
    SetTable(new CLadderFindTable(dialog), true, wxGridSelectRows);
    // SetTable drops the column sizes, including those the user has dragged, so the starting
    // widths are set again.
    for (int c = 0; c < 4; ++c)
        SetColSize(c, kColumnWidths[c]);
    ForceRefresh();
}

// Returns false when the session cannot go to the row or the grid still has its placeholder table.
// After a successful jump the focus comes back to the grid, so the arrow keys keep stepping
// through the hits.
bool CLadderFindGrid::DoGoTo(int row)
{
    auto* table = dynamic_cast<CLadderFindTable*>(GetTable());
    if (!table)
        return false;
    if (IsCellEditControlEnabled())
        DisableCellEditControl();
    const bool done = table->GoToRow(row);
    if (done)
        SetFocus();
    return done;
}

// Puts the cursor and the selection on the same row, the state CurrentRowSelected asks for before
// a single replacement. A row out of range is ignored, and a failed jump still leaves the row
// selected.
void CLadderFindGrid::ShowRow(int row)
{
    if (row < 0 || row >= GetNumberRows())
        return;
    SetGridCursor(row, 0);
    SelectRow(row);
    MakeCellVisible(row, 0);
    DoGoTo(row);
}

// The jump comes first; Skip then lets the grid move its cursor and selection as usual.
void CLadderFindGrid::OnCellClick(wxGridEvent& event)
{
    DoGoTo(event.GetRow());
    event.Skip();
}

// Moves the cursor without going to the hit in the ladder.
void CLadderFindGrid::OnCellRightClick(wxGridEvent& event)
{
    SetGridCursor(event.GetRow(), event.GetCol());
}

// A column label leads to the first hit instead of selecting the column. A negative column means a
// row label or the corner, and the corner has a negative row as well, so the cursor stays where it
// is.
void CLadderFindGrid::OnLabelClick(wxGridEvent& event)
{
    if (GetNumberRows() == 0)
        return;
    if (event.GetCol() < 0) {
        if (event.GetRow() >= 0)
            SetGridCursor(event.GetRow(), 0);
        event.Skip();
        return;
    }
    ClearSelection();
    SetGridCursor(0, event.GetCol());
    SelectRow(0);
    MakeCellVisible(0, event.GetCol());
    DoGoTo(0);
}

// Hits are whole rows, so left and right step like up and down. Other keys go on to the grid.
void CLadderFindGrid::OnKeyDown(wxKeyEvent& event)
{
    int step = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_UP: step = -1; break;
    case WXK_RIGHT:
    case WXK_DOWN: step = 1; break;
    default: event.Skip(); return;
    }
    const int rows = GetNumberRows();
    if (rows == 0)
        return;
    // The row is clamped to the list: with 5 rows and the cursor on 4, down gives min(4, 5) = 4.
    // Without a cursor the row is -1, and both directions end on row 0.
    const int row = std::max(0, std::min(rows - 1, GetGridCursorRow() + step));
    ClearSelection();
    ShowRow(row);
}

void CLadderFindGrid::OnGridWindowPaint(wxPaintEvent& event)
{
    if (searchBuilt) {
        event.Skip();
        return;
    }
    // No search yet: the space as the grid paints it, with the hint over it.
    wxWindow* area = GetGridWindow();
    wxPaintDC dc(area);
    PrepareDCFor(dc, m_gridWin);
    DrawGridSpace(dc, m_gridWin);
    int w = 0, h = 0;
    area->GetClientSize(&w, &h);
    // PrepareDCFor shifts the DC by the scroll position. Starting the rectangle at the unscrolled
    // place of the visible corner keeps the hint in view when the grid is scrolled.
    const wxPoint origin = CalcGridWindowUnscrolledPosition(wxPoint(0, 0), m_gridWin);
    // The hint is aligned like the column labels; the centred values are just starting values for
    // the call.
    int hAlign = wxALIGN_CENTRE, vAlign = wxALIGN_CENTRE;
    GetColLabelAlignment(&hAlign, &vAlign);
    dc.SetFont(wxFont(wxFontInfo(9)));
    dc.SetTextForeground(GetLabelTextColour());
    dc.DrawLabel(Tr("未建立搜索，在查找框中输入需要的元件，然后按Enter键"),
                 wxRect(origin.x + 2, origin.y + 2, w - GetRowLabelSize() - 4, h - 4), hAlign | vAlign);
}

// Dialog.

wxIMPLEMENT_DYNAMIC_CLASS(CladderFindReplaceDialog, DialogBase);

// The combo box and Enter entries take any id, so they also receive events from the replace box,
// and their handlers sort out the sender. The enabled state of the replace buttons comes from the
// update entries.
wxBEGIN_EVENT_TABLE(CladderFindReplaceDialog, DialogBase)
    EVT_BUTTON(LadderFindId::NextFind, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::NextReplace, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::NextContact, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::Replace, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::ReplaceAll, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::ContactReplace, CladderFindReplaceDialog::OnButton)
    EVT_BUTTON(LadderFindId::ContactReplaceAll, CladderFindReplaceDialog::OnButton)
    EVT_UPDATE_UI(LadderFindId::Replace, CladderFindReplaceDialog::OnUpdateReplace)
    EVT_UPDATE_UI(LadderFindId::ReplaceAll, CladderFindReplaceDialog::OnUpdateReplace)
    EVT_UPDATE_UI(LadderFindId::ContactReplace, CladderFindReplaceDialog::OnUpdateContactReplace)
    EVT_UPDATE_UI(LadderFindId::ContactReplaceAll, CladderFindReplaceDialog::OnUpdateContactReplaceAll)
    EVT_COMBOBOX(wxID_ANY, CladderFindReplaceDialog::OnComboSelected)
    EVT_TEXT_ENTER(wxID_ANY, CladderFindReplaceDialog::OnTextEnter)
    EVT_NOTEBOOK_PAGE_CHANGING(wxID_ANY, CladderFindReplaceDialog::OnPageChanging)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, CladderFindReplaceDialog::OnPageChanged)
    EVT_CLOSE(CladderFindReplaceDialog::OnClose)
wxEND_EVENT_TABLE()

CladderFindReplaceDialog::CladderFindReplaceDialog() : session_([this] { return source_ ? source_() : nullptr; }) {}

// Clearing the owner's pointer keeps it from pointing at a deleted window. The table has to be
// detached here because child windows are destroyed by the base class, after session_ and the
// other members are gone.
CladderFindReplaceDialog::~CladderFindReplaceDialog()
{
    if (ownerSlot_)
        *ownerSlot_ = nullptr;
    // The lists outlive the window.
    LadderFind_FindHistory() = session_.findHistory;
    LadderFind_ReplaceHistory() = session_.replaceHistory;
    // The grid's table asks this dialog; it goes first.
    if (grid_)
        grid_->SetTable(nullptr);
}

// Page 1 opens the replace page and any other number the find page. A text that is not empty is
// searched at once, so the window can open with its hits already listed.
bool CladderFindReplaceDialog::Create(wxWindow* parent, const wxString& text, const wxString& title, int page)
{
    if (!wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"))
        return false;
    // The shared lists are copied in before FillHistoryBoxes shows them; the destructor writes
    // them back.
    session_.findHistory = LadderFind_FindHistory();
    session_.replaceHistory = LadderFind_ReplaceHistory();
    CreateControls();
    FillHistoryBoxes();
    if (page == 1) {
        // ChangeSelection sends no page events, so OnPageChanged does not run and the current box
        // and focus are set by hand.
        notebook_->ChangeSelection(1);
        currentFindBox_ = findBox1_;
        findBox1_->SetFocus();
    } else {
        currentFindBox_ = findBox0_;
        findBox0_->SetFocus();
    }
    findBox0_->SetValue(text);
    findBox1_->SetValue(text);
    if (!text.empty())
        DoSearch(text);
    return true;
}

void CladderFindReplaceDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    notebook_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    notebook_->AddPage(CreateFindPage(notebook_), Tr("查找"));
    notebook_->AddPage(CreateReplacePage(notebook_), Tr("替换"));
    notebook_->AddPage(CreateContactPage(notebook_), Tr("触点替换"));
    top->Add(notebook_, 0, wxEXPAND | wxTOP | wxBOTTOM | wxLEFT, 2);
    grid_ = new CLadderFindGrid(this, wxID_ANY, wxDefaultPosition, wxSize(580, 200));
    // No search has run yet, so the grid starts with the hint.
    grid_->SetResults(this, false);
    top->Add(grid_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    statusLine_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(580, -1), wxTE_READONLY,
                                 wxDefaultValidator, "text");
    top->Add(statusLine_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    SetSizer(top);
    FitToSizerAndCentre(this);
}

wxWindow* CladderFindReplaceDialog::CreateFindPage(wxWindow* book)
{
    auto* page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, Tr("查找"), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxTE_PROCESS_ENTER is needed for Enter to arrive at OnTextEnter.
    findBox0_ = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    row->Add(Grown(findBox0_), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(page, LadderFindId::NextFind, Tr("下一个"), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "button"),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    page->SetSizer(row);
    return page;
}

wxWindow* CladderFindReplaceDialog::CreateReplacePage(wxWindow* book)
{
    auto* page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, Tr("查找"), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    findBox1_ = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    row->Add(Grown(findBox1_), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 25), wxLI_VERTICAL, "staticLine"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(page, wxID_ANY, Tr("替换为"), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Without wxTE_PROCESS_ENTER, unlike the find boxes, so Enter in this box does not start a
    // search.
    replaceBox_ = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                                 wxCB_DROPDOWN, wxDefaultValidator, "comboBox");
    row->Add(Grown(replaceBox_), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (auto [id, label] : {std::pair{LadderFindId::NextReplace, "下一个"}, {LadderFindId::Replace, "替换"},
                             {LadderFindId::ReplaceAll, "全部替换"}})
        row->Add(new wxButton(page, id, Tr(label), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    page->SetSizer(row);
    return page;
}

wxWindow* CladderFindReplaceDialog::CreateContactPage(wxWindow* book)
{
    auto* page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, Tr("选择"), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    contactFindChoice_ = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxSize(80, -1), 0, nullptr, 0,
                                      wxDefaultValidator, "choice");
    // The type number itself is stored in the client data pointer. Nothing is allocated or freed,
    // and ContactType casts it back.
    for (const LadderContactKind& k : LadderFind_ContactFindKinds())
        contactFindChoice_->Append(Tr(k.label), reinterpret_cast<void*>(static_cast<intptr_t>(k.type)));
    // Preselects the last kind. An empty list gives 0 - 1 = -1, which is wxNOT_FOUND and selects
    // nothing.
    contactFindChoice_->SetSelection(static_cast<int>(contactFindChoice_->GetCount()) - 1);
    row->Add(Grown(contactFindChoice_), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 25), wxLI_VERTICAL, "staticLine"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(page, wxID_ANY, Tr("替换为"), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    contactReplaceChoice_ = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxSize(80, -1), 0, nullptr, 0,
                                         wxDefaultValidator, "choice");
    for (const LadderContactKind& k : LadderFind_ContactReplaceKinds())
        contactReplaceChoice_->Append(Tr(k.label), reinterpret_cast<void*>(static_cast<intptr_t>(k.type)));
    contactReplaceChoice_->SetSelection(0);
    row->Add(Grown(contactReplaceChoice_), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (auto [id, label] : {std::pair{LadderFindId::NextContact, "下一个"}, {LadderFindId::ContactReplace, "替换"},
                             {LadderFindId::ContactReplaceAll, "全部替换"}})
        row->Add(new wxButton(page, id, Tr(label), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    page->SetSizer(row);
    return page;
}

// Clear also empties the edit field, so the typed text is saved first and put back. ChangeValue
// does this without sending a text event.
void CladderFindReplaceDialog::FillHistoryBoxes()
{
    for (wxComboBox* box : {findBox0_, findBox1_}) {
        const wxString text = box->GetValue();
        box->Clear();
        for (const wxString& s : session_.findHistory)
            box->Append(s);
        box->ChangeValue(text);
    }
    const wxString text = replaceBox_->GetValue();
    replaceBox_->Clear();
    for (const wxString& s : session_.replaceHistory)
        replaceBox_->Append(s);
    replaceBox_->ChangeValue(text);
    FitToHistory();
}

void CladderFindReplaceDialog::FitToHistory()
{
    // A longer entry widens its box; the pages and the dialog grow with it.
    GrowToBestSize({findBox0_, findBox1_, replaceBox_});
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i) {
        // Best sizes are cached. The pages and then the notebook must drop theirs before the
        // dialog is fitted, or it would be measured with the old widths.
        notebook_->GetPage(i)->InvalidateBestSize();
        notebook_->GetPage(i)->Layout();
    }
    notebook_->InvalidateBestSize();
    FitToSizer(this, GetSize());
    Layout();
}

// An empty replacement text is not remembered. The list is rebuilt from the session and its first
// entry becomes the shown text.
void CladderFindReplaceDialog::AddReplaceHistory()
{
    const wxString text = replaceBox_->GetValue();
    if (text.empty())
        return;
    LadderFind_AddHistory(session_.replaceHistory, text);
    replaceBox_->Clear();
    for (const wxString& s : session_.replaceHistory)
        replaceBox_->Append(s);
    replaceBox_->SetSelection(0);
    FitToHistory();
}

// Every number but 0 means the replace page. The search text travels along from the page being
// left; the contact page has no find box, so from there nothing is copied.
void CladderFindReplaceDialog::SelectPage(int page)
{
    const int target = page == 0 ? 0 : 1;
    const int shown = notebook_->GetSelection();
    if (target == shown)
        return;
    if (shown == 1)
        findBox0_->ChangeValue(findBox1_->GetValue());
    else if (shown == 0)
        findBox1_->ChangeValue(findBox0_->GetValue());
    // SetSelection, unlike ChangeSelection, sends the page events, so OnPageChanged sets the
    // current box and the focus.
    notebook_->SetSelection(static_cast<size_t>(target));
}

// The boxes are refilled whether or not the session accepts the text. When it refuses, the grid,
// the status line and freshSearch_ stay as they were.
void CladderFindReplaceDialog::DoSearch(const wxString& text)
{
    const bool searched = session_.Search(text);
    FillHistoryBoxes();
    if (!searched)
        return;
    // Tells FindNext not to trust the grid cursor, since the new table replaces the rows it
    // belonged to.
    freshSearch_ = true;
    grid_->SetResults(this, true);
    const int n = session_.GetCount();
    if (n > 0) {
        grid_->SelectRow(0);
        grid_->DoGoTo(0);
    }
    statusLine_->ChangeValue(wxString::Format(Tr("找到%d个元件"), n));
}

// No row is selected and DoGoTo is not called. When Redo returns false the old table and count
// stay.
void CladderFindReplaceDialog::RedoSearch()
{
    // The project changed: the hits again, without moving the ladder cursor.
    if (!session_.Redo())
        return;
    freshSearch_ = true;
    grid_->SetResults(this, true);
    statusLine_->ChangeValue(wxString::Format(Tr("找到%d个元件"), session_.GetCount()));
}

// Can be called before the controls exist, hence the test of grid_. The grid falls back to its
// hint, while the status line keeps its last text.
void CladderFindReplaceDialog::InvalidateSearch()
{
    session_.Invalidate();
    if (grid_)
        grid_->SetResults(this, false);
}

// A text that differs from the last search is searched first, so the button also starts a search.
// On the contact page currentFindBox_ is null, and the step goes through the hits already listed.
void CladderFindReplaceDialog::FindNext()
{
    if (currentFindBox_ && currentFindBox_->GetValue() != session_.SearchText()) {
        DoSearch(currentFindBox_->GetValue());
        // Both find boxes are set to the first history entry, so the two pages show the same text.
        if (findBox0_->GetCount() > 0) {
            findBox0_->SetSelection(0);
            findBox1_->SetSelection(0);
        }
    }
    const int n = session_.GetCount();
    if (n == 0)
        return;
    // Right after a search the grid has no current row of its own.
    const int current = freshSearch_ ? -1 : grid_->GetGridCursorRow();
    freshSearch_ = false;
    // The old selection is cleared before ShowRow selects the next row, so one hit at a time is
    // marked.
    grid_->ClearSelection();
    grid_->ShowRow(LadderFind_NextRow(current, n));
}

// A cursor alone is not enough: it can stand on a row that is not selected, for example after
// ClearSelection. Both are required, so a single replacement acts on the row the user sees marked.
bool CladderFindReplaceDialog::CurrentRowSelected() const
{
    const int row = grid_->GetGridCursorRow();
    return row >= 0 && grid_->IsSelection() && grid_->IsInSelection(row, grid_->GetGridCursorCol());
}

// The grid keeps its table. Repainting makes it ask for the cell texts again, and then the session
// is told of the change.
void CladderFindReplaceDialog::AfterReplace()
{
    grid_->ForceRefresh();
    session_.Changed();
}

// The text enters the history once the session has made the replacement; a refused one leaves no
// trace.
void CladderFindReplaceDialog::ReplaceOne()
{
    if (!CurrentRowSelected())
        return;
    if (!session_.ReplaceOne(grid_->GetGridCursorRow(), replaceBox_->GetValue()))
        return;
    AddReplaceHistory();
    AfterReplace();
}

// The text is remembered even when no hit was changed, unlike in ReplaceOne, but the refresh and
// the change notice need at least one.
void CladderFindReplaceDialog::ReplaceAll()
{
    const int n = session_.ReplaceAll(replaceBox_->GetValue());
    AddReplaceHistory();
    if (n > 0)
        AfterReplace();
}

// Undoes the cast made when the lists were filled. -1 means that nothing is selected.
int CladderFindReplaceDialog::ContactType(const wxChoice* choice) const
{
    const int i = choice->GetSelection();
    return i == wxNOT_FOUND ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(i)));
}

// The type to look for is not passed: the selected row already fixes the element, and the
// right-hand list gives its new type.
void CladderFindReplaceDialog::ReplaceContactOne()
{
    if (!CurrentRowSelected())
        return;
    if (session_.ReplaceContactOne(grid_->GetGridCursorRow(), ContactType(contactReplaceChoice_)))
        AfterReplace();
}

void CladderFindReplaceDialog::ReplaceContactAll()
{
    const int n = session_.ReplaceContactAll(ContactType(contactFindChoice_), ContactType(contactReplaceChoice_));
    if (n == 0)
        return;
    // Overwrites the number of hits with the number of changes; with no change the earlier text
    // stays.
    statusLine_->ChangeValue(wxString::Format(Tr("修改了%d个元件"), n));
    AfterReplace();
}

// Without a view style the editor counts as not monitoring.
bool CladderFindReplaceDialog::Monitoring() const
{
    CLadderViewStyle* style = GetLadderViewStyle();
    return style && style->monitorMode;
}

// The page test keeps these buttons disabled unless the replace page is showing. The session is
// given the texts as they stand in the boxes, so the answer follows typing without a text handler.
bool CladderFindReplaceDialog::CanReplace() const
{
    return notebook_->GetSelection() == 1 &&
           session_.CanReplace(findBox1_->GetValue(), replaceBox_->GetValue(), Monitoring());
}

// Takes the row and its selected state along, since this button changes a single hit;
// CanReplaceContactAll needs neither.
bool CladderFindReplaceDialog::CanReplaceContact() const
{
    return notebook_->GetSelection() == 2 &&
           session_.CanReplaceContact(grid_->GetGridCursorRow(), CurrentRowSelected(),
                                      ContactType(contactReplaceChoice_), Monitoring());
}

bool CladderFindReplaceDialog::CanReplaceContactAll() const
{
    return notebook_->GetSelection() == 2 && session_.CanReplaceContactAll(Monitoring());
}

// The three "next" buttons share one action, because FindNext learns from currentFindBox_ which
// page is showing.
void CladderFindReplaceDialog::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case LadderFindId::NextFind:
    case LadderFindId::NextReplace:
    case LadderFindId::NextContact: FindNext(); break;
    case LadderFindId::Replace: ReplaceOne(); break;
    case LadderFindId::ReplaceAll: ReplaceAll(); break;
    case LadderFindId::ContactReplace: ReplaceContactOne(); break;
    case LadderFindId::ContactReplaceAll: ReplaceContactAll(); break;
    default: break;
    }
}

// wxWidgets sends update events repeatedly while idle, so the button follows page, text and mode
// by itself, and CanReplace is called often.
void CladderFindReplaceDialog::OnUpdateReplace(wxUpdateUIEvent& event)
{
    event.Enable(CanReplace());
}

void CladderFindReplaceDialog::OnUpdateContactReplace(wxUpdateUIEvent& event)
{
    event.Enable(CanReplaceContact());
}

void CladderFindReplaceDialog::OnUpdateContactReplaceAll(wxUpdateUIEvent& event)
{
    event.Enable(CanReplaceContactAll());
}

// Choosing an entry in the replace box also arrives here and must not start a search.
void CladderFindReplaceDialog::OnComboSelected(wxCommandEvent& event)
{
    auto* box = dynamic_cast<wxComboBox*>(event.GetEventObject());
    if (box != findBox0_ && box != findBox1_)
        return;
    DoSearch(box->GetValue());
    // Refilling put the chosen text back as plain text; this selects the first list entry in both
    // find boxes.
    if (findBox0_->GetCount() > 0) {
        findBox0_->SetSelection(0);
        findBox1_->SetSelection(0);
    }
}

// Enter searches even when the text is unchanged, while FindNext would step to the next hit.
void CladderFindReplaceDialog::OnTextEnter(wxCommandEvent& event)
{
    auto* box = dynamic_cast<wxComboBox*>(event.GetEventObject());
    if (box != findBox0_ && box != findBox1_)
        return;
    DoSearch(box->GetValue());
}

// Runs before the switch, while the old page's text is still the one to keep. Text typed on page 0
// is copied to findBox1_ on leaving for page 2, which copies nothing when left, so page 1 then
// shows that text.
void CladderFindReplaceDialog::OnPageChanging(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != notebook_)
        return;
    if (event.GetOldSelection() == 1)
        findBox0_->ChangeValue(findBox1_->GetValue());
    else if (event.GetOldSelection() == 0)
        findBox1_->ChangeValue(findBox0_->GetValue());
}

// The contact page has no find box, so the current box becomes null and FindNext skips its text
// comparison.
void CladderFindReplaceDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != notebook_)
        return;
    switch (event.GetSelection()) {
    case 0:
        currentFindBox_ = findBox0_;
        findBox0_->SetFocus();
        break;
    case 1:
        currentFindBox_ = findBox1_;
        findBox1_->SetFocus();
        break;
    default: currentFindBox_ = nullptr; break;
    }
}

void CladderFindReplaceDialog::OnClose(wxCloseEvent& event)
{
    // The close box hides the window; it keeps its state.
    if (event.CanVeto()) {
        Hide();
        return;
    }
    // A close that cannot be vetoed really ends the window, and the destructor then saves the
    // histories and clears the owner's pointer.
    Destroy();
}
