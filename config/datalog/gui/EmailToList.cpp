/*
 * Shows the page's receivers as rows and edits them through dialogs, keys, a popup menu and a
 * private clipboard format. The vector belongs to the caller, and row i always stands for element
 * i, so each change to the vector is followed by a refill or by removal of the same row. Menu and
 * key commands pass the row to act on through m_currentRow. After a change, Notify queues a choice
 * event that tells the page it has been modified.
 */
#include "config/datalog/gui/EmailToList.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "config/datalog/gui/DlgEmailReceive.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/model/MachineComm.h"
#include "config/gui/ListRows.h"

// The two update ranges rely on consecutive ids, from Add to Sort and from wxID_CUT to wxID_PASTE.
// An id placed outside them would not be enabled or disabled through CanDo.
wxBEGIN_EVENT_TABLE(EmailToList, wxListCtrl)
    EVT_LIST_COL_CLICK(wxID_ANY, EmailToList::OnColClick)
    EVT_LIST_KEY_DOWN(wxID_ANY, EmailToList::OnKeyDown)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, EmailToList::OnItemActivated)
    EVT_CONTEXT_MENU(EmailToList::OnContextMenu)
    EVT_MENU(EmailToListId::Add, EmailToList::OnMenuAdd)
    EVT_MENU(EmailToListId::Edit, EmailToList::OnMenuEdit)
    EVT_MENU(EmailToListId::Delete, EmailToList::OnMenuDelete)
    EVT_MENU(wxID_CUT, EmailToList::OnCut)
    EVT_MENU(wxID_COPY, EmailToList::OnCopy)
    EVT_MENU(wxID_PASTE, EmailToList::OnPaste)
    EVT_UPDATE_UI_RANGE(EmailToListId::Add, EmailToListId::Sort, EmailToList::OnUpdateCommand)
    EVT_UPDATE_UI_RANGE(wxID_CUT, wxID_PASTE, EmailToList::OnUpdateCommand)
wxEND_EVENT_TABLE()

wxString EmailToList_TriggerText(uint8_t mode)
{
    const EmailCfg& email = cfgMachine().email;
    // The model's count is held between 0 and the size of the array, so a bad count cannot lead to
    // a read outside it. With a count of 0, every mode is shown as unknown.
    const int modes = std::min<int>(std::max(email.triggerCount, 0), static_cast<int>(std::size(email.triggers)));
    if (mode >= modes)
        return _("<Unknown>");
    return wxGetTranslation(email.triggers[mode].name);
}

// The vector is borrowed, not copied. It must not be null, because Fill reads it at once.
EmailToList::EmailToList(std::vector<_str_eMailTox1>* receivers, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style), m_receivers(receivers)
{
    InitColumns();
    Fill();
}

int EmailToList::Maximum()
{
    return ModelCount::ToCount();
}

void EmailToList::InitColumns()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Widths are multiples of a capital W in the list's own font, so they follow the font size. At
    // 11 pixels per W the address column is 176 wide.
    const int w = dc.GetTextExtent("W").GetWidth();
    InsertColumn(ColAddress, _("to address"), wxLIST_FORMAT_LEFT, 16 * w);
    InsertColumn(ColEvents, _("es8-edlog16"), wxLIST_FORMAT_LEFT, 20 * w);
    InsertColumn(ColTrigger, _("trigger mode"), wxLIST_FORMAT_LEFT, 8 * w);
    InsertColumn(ColTime, _("time"), wxLIST_FORMAT_LEFT, 6 * w);
}

// Rebuilds the rows in vector order, which restores the match between row and element numbers. The
// selection is lost with the old rows.
void EmailToList::Fill()
{
    DeleteAllItems();
    long row = 0;
    for (const _str_eMailTox1& r : *m_receivers) {
        InsertItem(row, EmailTo_Address(r));
        SetItem(row, ColEvents, EmailEvents_Text(r.eventMask));
        SetItem(row, ColTrigger, EmailToList_TriggerText(r.triggerMode));
        SetItem(row, ColTime, wxString::Format("%u", unsigned(r.triggerTime)));
        ++row;
    }
}

void EmailToList::Notify()
{
    // wxQueueEvent takes ownership of the event and delivers it later. The parent may be a box
    // inside the page, and a command event climbs from there to the page's handler.
    if (wxWindow* page = GetParent())
        wxQueueEvent(page, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

// Sorts the vector itself and not just the view, so the new order is what gets saved and the page
// must be told. A second click on a column turns the direction round, while a click on the other
// sortable column keeps the last direction.
void EmailToList::OnColClick(wxListEvent& event)
{
    const int col = event.GetColumn();
    if (col != ColAddress && col != ColTrigger)
        return;
    if (m_sortColumn == col)
        m_ascending = !m_ascending;
    else
        m_sortColumn = col;
    if (col == ColAddress)
        EmailTo_SortByAddress(*m_receivers, m_ascending);
    else
        EmailTo_SortByTrigger(*m_receivers, m_ascending);
    Fill();
    Notify();
}

// The rows come out in ascending order, which OnCut relies on when it erases from the back.
std::vector<long> EmailToList::SelectedRows() const
{
    std::vector<long> rows;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (ValidRow(i))
            rows.push_back(i);
    return rows;
}

// Gives the one answer used for both the popup items and the update events. Edit and Delete depend
// on the current row, while Cut and Copy depend on the selection.
bool EmailToList::CanDo(int id)
{
    switch (id) {
    case EmailToListId::Add:
        return !IsFull();
    case EmailToListId::Edit:
    case EmailToListId::Delete:
        return ValidRow(m_currentRow);
    case wxID_CUT:
    case wxID_COPY:
        return !SelectedRows().empty();
    case wxID_PASTE:
        return !IsFull() && PrivateClip_Has(EmailTo_ClipFormat);
    default:
        return false; // "Clear all" and "Sort" have no action
    }
}

void EmailToList::OnUpdateCommand(wxUpdateUIEvent& event)
{
    event.Enable(CanDo(event.GetId()));
}

void EmailToList::BuildMenu(wxMenu& menu)
{
    menu.Append(EmailToListId::Add, _("Add...\tF2"));
    menu.Append(EmailToListId::Edit, _("Edit...\tF3"));
    menu.AppendSeparator();
    menu.Append(EmailToListId::Delete, _("Delete\tDel"));
    menu.Append(EmailToListId::ClearAll, _("Clear all"));
    menu.AppendSeparator();
    menu.Append(wxID_CUT, _("Cu&t"));
    menu.Append(wxID_COPY, _("&Copy"));
    menu.Append(wxID_PASTE, _("&Paste"));
    menu.AppendSeparator();
    menu.Append(EmailToListId::Sort, _("Sort"));
    // The popup is built afresh each time, so its items get their state here. Separators are not
    // commands and are passed over.
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator())
            item->Enable(CanDo(item->GetId()));
}

void EmailToList::ShowMenu(wxMenu& menu, const wxPoint& at)
{
    PopupMenu(&menu, at);
}

void EmailToList::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint at = ListRows_MenuPoint(*this, event);
    // The current row must be set before BuildMenu, because CanDo uses it to enable Edit and
    // Delete.
    m_currentRow = ListRows_At(*this, at);
    wxMenu menu;
    BuildMenu(menu);
    ShowMenu(menu, at);
}

// Delete and F3 act on the focused row, which need not be the selected one. It is stored as the
// current row because DeleteItem and EditItem work on that.
void EmailToList::OnKeyDown(wxListEvent& event)
{
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        if (focused >= 0) {
            m_currentRow = focused;
            DeleteItem();
        }
        break;
    case WXK_F2:
        AddItem();
        break;
    case WXK_F3:
        if (focused >= 0) {
            m_currentRow = focused;
            EditItem();
        }
        break;
    default:
        event.Skip();
    }
}

void EmailToList::OnItemActivated(wxListEvent& event)
{
    m_currentRow = event.GetIndex();
    EditItem();
}

void EmailToList::AddItem()
{
    // A full list gets a message and no dialog. The answer is ignored, so nothing is added
    // whichever button is pressed.
    if (IsFull()) {
        wxMessageDialog box(this, wxString::Format("m_ArrayOfEmailTO Max Count:%d, remain:0", Maximum()), "Confirm",
                            wxYES_NO | wxCANCEL);
        box.ShowModal();
        return;
    }
    // The dialog starts from a receiver with its fields zeroed.
    _str_eMailTox1 receiver{};
    if (!dlg_emailrecive_Edit(this, receiver))
        return;
    m_receivers->push_back(receiver);
    Fill();
    Notify();
}

void EmailToList::EditItem()
{
    if (!ValidRow(m_currentRow))
        return;
    // The dialog works on a copy, so cancelling leaves the stored receiver and its row untouched.
    _str_eMailTox1 edited = (*m_receivers)[static_cast<size_t>(m_currentRow)];
    if (!dlg_emailrecive_Edit(this, edited))
        return;
    (*m_receivers)[static_cast<size_t>(m_currentRow)] = edited;
    Fill();
    Notify();
}

void EmailToList::DeleteItem()
{
    if (!ValidRow(m_currentRow))
        return;
    m_receivers->erase(m_receivers->begin() + m_currentRow);
    // The class's own DeleteItem hides the base method, so the base has to be named. Removing the
    // one row keeps the others in step with the vector without a refill.
    wxListCtrl::DeleteItem(m_currentRow);
    Notify();
}

void EmailToList::OnMenuAdd(wxCommandEvent&)
{
    AddItem();
}

void EmailToList::OnMenuEdit(wxCommandEvent&)
{
    EditItem();
}

void EmailToList::OnMenuDelete(wxCommandEvent&)
{
    DeleteItem();
}

bool EmailToList::CopySelected()
{
    const std::vector<long> rows = SelectedRows();
    // With nothing selected the clipboard is left alone, and the false result also stops OnCut.
    return !rows.empty() && PrivateClip_Put(EmailTo_ClipFormat, EmailToClip_Build(*m_receivers, rows));
}

void EmailToList::OnCopy(wxCommandEvent&)
{
    CopySelected();
}

void EmailToList::OnCut(wxCommandEvent&)
{
    const std::vector<long> rows = SelectedRows();
    // Rows are removed only once they are on the clipboard, so a failed copy loses nothing.
    if (!CopySelected())
        return;
    // Erasing from the back keeps the remaining row numbers valid. With rows 1 and 3 selected,
    // erasing 1 first would move the other receiver to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_receivers->erase(m_receivers->begin() + *row);
    Fill();
    Notify();
}

void EmailToList::OnPaste(wxCommandEvent&)
{
    std::string record;
    if (PrivateClip_Get(EmailTo_ClipFormat, record) != PrivateClipFetch::Fetched)
        return;
    std::vector<_str_eMailTox1> pasted;
    // The whole record is parsed before the vector is touched, so a malformed one changes nothing.
    if (!EmailToClip_Parse(record, pasted))
        return;
    // Receivers are appended in order until the list is full and the rest are dropped. With room
    // for 2, a paste of 4 adds the first 2.
    for (const _str_eMailTox1& r : pasted)
        if (!IsFull())
            m_receivers->push_back(r);
    Fill();
    Notify();
}
