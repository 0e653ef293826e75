/*
 * Shows a borrowed list of data-log objects as table rows, row i being object i, and lets the user
 * edit it. Menu commands, keys and row activation end in the same handlers, which change the
 * objects first, then the rows, and then call Changed to tell the parent. Edit and Delete act on
 * m_current, which has to be set before they run, while cut and copy go by the selection. CanDo
 * answers for both the popup menu and the update events which commands are enabled.
 */
#include "config/datalog/gui/DlogCmdList.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "config/datalog/gui/DlgUserdef.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/gui/ListRows.h"

wxBEGIN_EVENT_TABLE(DlogCmdList, wxListCtrl)
    EVT_LIST_COL_CLICK(wxID_ANY, DlogCmdList::OnColClick)
    EVT_LIST_KEY_DOWN(wxID_ANY, DlogCmdList::OnKeyDown)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, DlogCmdList::OnItemSelected)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, DlogCmdList::OnItemActivated)
    EVT_CONTEXT_MENU(DlogCmdList::OnContextMenu)
    EVT_MENU(DlogCmdListId::Add, DlogCmdList::OnAdd)
    EVT_MENU(DlogCmdListId::Edit, DlogCmdList::OnEdit)
    EVT_MENU(DlogCmdListId::Delete, DlogCmdList::OnDelete)
    EVT_MENU(wxID_CUT, DlogCmdList::OnCut)
    EVT_MENU(wxID_COPY, DlogCmdList::OnCopy)
    EVT_MENU(wxID_PASTE, DlogCmdList::OnPaste)
    EVT_UPDATE_UI(DlogCmdListId::Add, DlogCmdList::OnUpdateAdd)
    EVT_UPDATE_UI_RANGE(DlogCmdListId::Edit, DlogCmdListId::Sort, DlogCmdList::OnUpdateItemCmd)
    EVT_UPDATE_UI(wxID_CUT, DlogCmdList::OnUpdateCut)
    EVT_UPDATE_UI(wxID_COPY, DlogCmdList::OnUpdateCopy)
    EVT_UPDATE_UI(wxID_PASTE, DlogCmdList::OnUpdatePaste)
wxEND_EVENT_TABLE()

DlogCmdList::DlogCmdList(DlogObjects* objects, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"), m_objects(objects)
{
    // The columns must exist before ListRefresh fills cells. It reads through m_objects at once,
    // so the list passed in must not be null and must outlive the control.
    InitColumns();
    ListRefresh();
}

void DlogCmdList::InitColumns()
{
    // Widths are counted in widths of a "W", so the columns follow the control's font.
    const int w = GetTextExtent("W").x;
    // wxTRANSLATE just marks the titles for the catalogue; they are translated when the columns
    // are inserted.
    const struct {
        const char* title;
        int width;
    } columns[] = {{wxTRANSLATE("MType"), 6}, {wxTRANSLATE("Address"), 8}, {wxTRANSLATE("Qty"), 6},
                   {wxTRANSLATE("Format"), 10}, {wxTRANSLATE("Bytes"), 6}};
    int c = 0;
    for (const auto& column : columns)
        InsertColumn(c++, wxGetTranslation(column.title), wxLIST_FORMAT_LEFT, column.width * w);
}

// A memory type or format code outside the known ones is shown as its number, so such an object
// can still be told apart in the table.
wxString DlogCmdList::CellText(const dlogCmdDef& d, int column)
{
    switch (column) {
    case 0:
        return d.memType < DlogMem_Count ? wxString(DlogMem_Name(d.memType)) : wxString::Format("%d", d.memType);
    case 1:
        return wxString::Format("%d", d.start);
    case 2:
        return wxString::Format("%d", d.count);
    case 3:
        return d.valType < DlogVal_Count ? DlogVal_DisplayName(d.valType) : wxString::Format("%d", d.valType);
    case 4:
        // The object's total size: 10 values of a 2-byte format show 20.
        return wxString::Format("%d", d.count * DlogVal_Size(d.valType));
    default:
        return wxString();
    }
}

// Rebuilds all rows from the objects, which also drops the selection.
void DlogCmdList::ListRefresh()
{
    DeleteAllItems();
    long row = 0;
    for (const dlogCmdDef& d : *m_objects) {
        // Creates the row with its first cell; SetItem can fill the others only once the row
        // exists.
        InsertItem(row, CellText(d, 0));
        for (int c = 1; c < 5; ++c)
            SetItem(row, c, CellText(d, c));
        ++row;
    }
}

// Queued rather than sent, so the parent handles it after the current handler has returned.
// wxQueueEvent takes ownership of the event, which must therefore not be deleted here.
void DlogCmdList::Changed()
{
    if (wxWindow* parent = GetParent()) {
        auto* event = new wxCommandEvent(wxEVT_CHOICE, wxID_ANY);
        wxQueueEvent(parent, event);
    }
}

std::vector<long> DlogCmdList::SelectedRows() const
{
    std::vector<long> rows;
    // Searches downwards from the top, so the rows come out in ascending order.
    for (long r = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
         r = GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(r);
    return rows;
}

long DlogCmdList::RowAt(const wxPoint& point)
{
    return ListRows_At(*this, point);
}

bool DlogCmdList::CanDo(int id)
{
    // m_current isn't reset when rows go, so it is checked against the size: after the last of 4
    // objects is deleted it is still 3 with 3 objects left, and Edit and Delete are off.
    const bool hasCurrent = m_current >= 0 && static_cast<size_t>(m_current) < m_objects->size();
    const bool room = static_cast<int>(m_objects->size()) < m_capacity;
    switch (id) {
    case DlogCmdListId::Add:
        return room;
    case DlogCmdListId::Edit:
    case DlogCmdListId::Delete:
        return hasCurrent;
    case wxID_CUT:
    case wxID_COPY:
        return GetSelectedItemCount() > 0;
    case wxID_PASTE:
        return room && PrivateClip_Has(DlogCmdList_ClipFormat);
    default:
        return false; // "Clear all" and "Sort" have no action
    }
}

void DlogCmdList::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(DlogCmdListId::Add));
}

void DlogCmdList::OnUpdateItemCmd(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(event.GetId()));
}

void DlogCmdList::OnUpdateCut(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(wxID_CUT));
}

void DlogCmdList::OnUpdateCopy(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(wxID_COPY));
}

void DlogCmdList::OnUpdatePaste(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(wxID_PASTE));
}

void DlogCmdList::OnItemSelected(wxListEvent& event)
{
    // Selecting a row leaves m_current alone; the event is just passed on.
    event.Skip();
}

void DlogCmdList::BuildMenu(wxMenu& menu)
{
    menu.Append(DlogCmdListId::Add, _("Add...\tF2"));
    menu.Append(DlogCmdListId::Edit, _("Edit...\tF3"));
    menu.AppendSeparator();
    menu.Append(DlogCmdListId::Delete, _("Delete\tDel"));
    menu.Append(DlogCmdListId::ClearAll, _("Clear all"));
    menu.AppendSeparator();
    menu.Append(wxID_CUT, _("Cu&t"));
    menu.Append(wxID_COPY, _("&Copy"));
    menu.Append(wxID_PASTE, _("&Paste"));
    menu.AppendSeparator();
    menu.Append(DlogCmdListId::Sort, _("Sort"));
    // Runs after all entries are appended, so each command gets its state from CanDo before the
    // menu is shown.
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator())
            item->Enable(CanDo(item->GetId()));
}

void DlogCmdList::ShowMenu(wxMenu& menu, const wxPoint& at)
{
    PopupMenu(&menu, at);
}

void DlogCmdList::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint at = ListRows_MenuPoint(*this, event);
    // Set before BuildMenu, which asks CanDo about this row. Edit and Delete then act on the row
    // under the menu, whatever is selected.
    m_current = RowAt(at);
    wxMenu menu;
    BuildMenu(menu);
    ShowMenu(menu, at);
}

void DlogCmdList::OnKeyDown(wxListEvent& event)
{
    // The keys work on the focused row, so Delete removes that one row even when several are
    // selected.
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        if (focused >= 0) {
            m_current = focused;
            // The handlers ignore their event, so an empty one is enough.
            wxCommandEvent e;
            OnDelete(e);
        }
        break;
    case WXK_F2: {
        wxCommandEvent e;
        OnAdd(e);
        break;
    }
    case WXK_F3:
        if (focused >= 0) {
            m_current = focused;
            wxCommandEvent e;
            OnEdit(e);
        }
        break;
    default:
        // Keys not handled here go on to the list's default handling.
        event.Skip();
    }
}

void DlogCmdList::OnItemActivated(wxListEvent& event)
{
    m_current = event.GetIndex();
    wxCommandEvent e;
    OnEdit(e);
}

// The dialog writes straight into `object`, possibly in part before a refusal or a cancel, so
// OnAdd and OnEdit pass a local object and store it after an OK.
bool DlogCmdList::EditObject(dlogCmdDef& object)
{
    Dlg_userdef dialog;
    if (!dialog.Create(&object, this, DlgUserdefId::Dialog, _("datalog object definition")))
        return false;
    return dialog.ShowModal() == wxID_OK;
}

void DlogCmdList::OnAdd(wxCommandEvent&)
{
    // F2 gets here without asking CanDo, so a full list is turned away before the dialog opens.
    if (static_cast<int>(m_objects->size()) >= m_capacity)
        return;
    dlogCmdDef object{DlogMem_VB, DlogVal_Uint16, 0, 1};
    if (!EditObject(object) || !DlogObjects_Add(*m_objects, m_capacity, object))
        return;
    ListRefresh();
    Changed();
}

void DlogCmdList::OnEdit(wxCommandEvent&)
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_objects->size())
        return;
    // Held in a local because the modal dialog runs its own event loop; the edit goes back to the
    // row it was read from.
    const long row = m_current;
    dlogCmdDef copy = (*m_objects)[static_cast<size_t>(row)];
    if (!EditObject(copy) || !DlogObjects_Replace(*m_objects, row, copy))
        return;
    ListRefresh();
    Changed();
}

void DlogCmdList::OnDelete(wxCommandEvent&)
{
    if (!DlogObjects_Delete(*m_objects, m_current))
        return;
    // Takes out the single row, so the others keep their selection. m_current now stands for the
    // object that followed, if there is one.
    DeleteItem(m_current);
    Changed();
}

bool DlogCmdList::CopySelected()
{
    const std::vector<long> rows = SelectedRows();
    if (rows.empty())
        return false;
    return PrivateClip_Put(DlogCmdList_ClipFormat, DlogCmdClip_Build(*m_objects, rows));
}

void DlogCmdList::OnCopy(wxCommandEvent&)
{
    CopySelected();
}

void DlogCmdList::OnCut(wxCommandEvent&)
{
    // Read before anything is removed, since the row numbers refer to the list as it stands now.
    const std::vector<long> rows = SelectedRows();
    // Nothing is removed unless the copy reached the clipboard, so a failed cut loses no objects.
    if (!CopySelected())
        return;
    DlogObjects_Remove(*m_objects, rows);
    ListRefresh();
    Changed();
}

void DlogCmdList::OnPaste(wxCommandEvent&)
{
    std::string record;
    if (PrivateClip_Get(DlogCmdList_ClipFormat, record) != PrivateClipFetch::Fetched)
        return;
    // Parsed into a list of its own, so a record that is refused leaves the objects unchanged.
    DlogObjects pasted;
    if (!DlogCmdClip_Parse(record, pasted))
        return;
    DlogObjects_Append(*m_objects, m_capacity, pasted);
    ListRefresh();
    Changed();
}

void DlogCmdList::OnColClick(wxListEvent& event)
{
    // Sorting is by memory type, so clicks on the other column headers do nothing.
    if (event.GetColumn() != 0)
        return;
    // A click while the list is already sorted by this column turns the direction round.
    if (m_sortColumn == 0)
        m_ascending = !m_ascending;
    m_sortColumn = 0;
    // Reorders the objects themselves and not just the view, which keeps row i on object i and
    // makes the sort a change the parent has to hear of.
    DlogObjects_SortByType(*m_objects, m_ascending);
    ListRefresh();
    Changed();
}
