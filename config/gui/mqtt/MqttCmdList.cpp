/*
 * Shows a vector of publish commands and edits it in place, on the rule that list row n is vector
 * element n. The menu, the keys and row activation set m_CurrentRow and then call an operation
 * that works from it. Each operation changes the vector first, brings the rows into line and posts
 * a choice event to the parent. Sorting reorders the vector itself, so the row rule survives it.
 * The vector holds raw pointers to commands, and the list keeps only a pointer to the vector,
 * which must outlive it.
 */
#include "config/gui/mqtt/MqttCmdList.h"

#include <algorithm>
#include <vector>

#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "config/gui/mqtt/MqttCmdEditDlog.h"
#include "support/gui/ClipboardOffers.h"

const char* const MqttCmdList_ClipboardFormat = "KavelStudio.Format75";

wxBEGIN_EVENT_TABLE(MqttCmdList, wxListCtrl)
    EVT_LIST_COL_CLICK(wxID_ANY, MqttCmdList::OnColClick)
    EVT_LIST_KEY_DOWN(wxID_ANY, MqttCmdList::OnKeyDown)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, MqttCmdList::OnItemActivated)
    EVT_CONTEXT_MENU(MqttCmdList::OnContextMenu)
    EVT_MENU(MqttCmdList::ID_ADD, MqttCmdList::OnMenu)
    EVT_MENU(MqttCmdList::ID_EDIT, MqttCmdList::OnMenu)
    EVT_MENU(MqttCmdList::ID_DELETE, MqttCmdList::OnMenu)
    EVT_MENU(MqttCmdList::ID_CLEAR_ALL, MqttCmdList::OnMenu)
wxEND_EVENT_TABLE()

MqttCmdList::MqttCmdList(MqttCmdVector* commands, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"), m_Commands(commands)
{
    SetupColumns();
    ListRefresh(m_Commands);
}

void MqttCmdList::SetupColumns()
{
    // Widths are counted in the width of a "W", so they follow the font.
    const int w = GetTextExtent("W").GetWidth();
    InsertColumn(0, _("Publish Time(s)"), wxLIST_FORMAT_LEFT, 10 * w);
    InsertColumn(1, _("Publish Topic"), wxLIST_FORMAT_LEFT, 90 * w);
}

void MqttCmdList::ListRefresh(MqttCmdVector* commands)
{
    DeleteAllItems();
    // A null vector leaves an empty list.
    if (!commands)
        return;
    for (const _MqttCmdStd* c : *commands) {
        const long row = InsertItem(GetItemCount(), wxString::Format("%d", c->PollTime));
        SetItem(row, 1, c->Tags);
    }
}

void MqttCmdList::NotifyOwner()
{
    // The event is queued rather than handled at once, so the parent reacts after the current
    // operation has returned. wxQueueEvent takes over the new event object.
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

// Tests the remembered row against the vector, since it may be -1 or left over from before a
// deletion. With three commands, rows 0 to 2 pass and 3 fails.
bool MqttCmdList::CurrentIsValid() const
{
    return m_Commands && m_CurrentRow >= 0 && static_cast<size_t>(m_CurrentRow) < m_Commands->size();
}

bool MqttCmdList::RunEditDialog(_MqttCmdStd* command)
{
    auto* dialog = new MqttCmdEditDlog;
    dialog->Create(command, this, 10000, _("MqttCmdEditDlog"), wxDefaultPosition, FromDIP(wxSize(400, 300)),
                   MqttCmdEditDlog::kStyle);
    // The result is read before Destroy, after which the dialog must not be touched.
    const bool ok = dialog->ShowModal() == wxID_OK;
    dialog->Destroy();
    return ok;
}

void MqttCmdList::AddCmd()
{
    if (RemainCount() == 0 || !m_Commands)
        return;
    // The dialog writes into this new command on OK. The vector takes the pointer then; on Cancel
    // it is deleted here, as nothing else holds it.
    auto* command = new _MqttCmdStd;
    if (!RunEditDialog(command)) {
        delete command;
        return;
    }
    m_Commands->push_back(command);
    ListRefresh();
    NotifyOwner();
}

void MqttCmdList::EditCmd()
{
    if (!CurrentIsValid())
        return;
    _MqttCmdStd* target = (*m_Commands)[static_cast<size_t>(m_CurrentRow)];
    // The dialog works on a copy, and the target changes only after OK. A further field in the
    // command would have to be copied in both directions.
    _MqttCmdStd copy;
    copy.PollTime = target->PollTime;
    copy.Tags = target->Tags;
    if (!RunEditDialog(&copy))
        return;
    target->PollTime = copy.PollTime;
    target->Tags = copy.Tags;
    ListRefresh();
    NotifyOwner();
}

void MqttCmdList::DeleteCmd()
{
    if (!CurrentIsValid())
        return;
    if (GetSelectedItemCount() == 1) {
        // The same index goes from the vector and from the list, so the other rows still match
        // without a refill.
        MqttCmd_Remove(*m_Commands, static_cast<size_t>(m_CurrentRow));
        DeleteItem(m_CurrentRow);
        NotifyOwner();
        return;
    }
    // The commands are collected as pointers before the first removal, because each removal shifts
    // the indices behind it: with rows 1 and 3 selected, removing 1 moves 3 to 2.
    std::vector<_MqttCmdStd*> chosen;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (static_cast<size_t>(row) < m_Commands->size())
            chosen.push_back((*m_Commands)[static_cast<size_t>(row)]);
    for (_MqttCmdStd* c : chosen) {
        // The position is looked up afresh for each command, as earlier removals may have moved
        // it.
        auto at = std::find(m_Commands->begin(), m_Commands->end(), c);
        if (at != m_Commands->end())
            MqttCmd_Remove(*m_Commands, static_cast<size_t>(at - m_Commands->begin()));
    }
    ListRefresh();
    NotifyOwner();
}

void MqttCmdList::ClearAll()
{
    if (!m_Commands)
        return;
    MqttCmd_Clear(*m_Commands);
    ListRefresh();
    NotifyOwner();
}

void MqttCmdList::SortBy(int column)
{
    if ((column != 0 && column != 1) || !m_Commands)
        return;
    // A second click on the same column turns the direction round, while another column keeps the
    // current one. Clicking column 0 twice gives ascending, then descending; column 1 after that
    // also starts descending.
    if (m_SortColumn == column)
        m_Ascending = !m_Ascending;
    else
        m_SortColumn = column;
    const bool up = m_Ascending;
    // Commands that compare equal keep their order. Both directions use a strict comparison, so
    // equal commands give false either way, as the sort requires.
    std::stable_sort(m_Commands->begin(), m_Commands->end(), [column, up](const _MqttCmdStd* a, const _MqttCmdStd* b) {
        const int order = column == 0 ? (a->PollTime < b->PollTime ? -1 : a->PollTime > b->PollTime ? 1 : 0)
                                      : a->Tags.compare(b->Tags);
        return up ? order < 0 : order > 0;
    });
    ListRefresh();
    NotifyOwner();
}

wxMenu* MqttCmdList::BuildMenu(const wxPoint& screen)
{
    // Row rectangles are in the list's own coordinates, header included, which a
    // plain hit test does not take on every port.
    const wxPoint point = ScreenToClient(screen);
    // Reset first, so that a click below the last row leaves -1 and the menu greys Edit and
    // Delete.
    m_CurrentRow = -1;
    const long top = std::max(0L, GetTopItem());
    // Only rows that can be on screen are tested, with a margin for partly visible ones: with top
    // row 10 and 20 rows per page, rows 10 to 31.
    for (long row = top; row < GetItemCount() && row <= top + GetCountPerPage() + 1; ++row) {
        wxRect rect;
        if (GetItemRect(row, rect) && rect.Contains(point)) {
            m_CurrentRow = row;
            break;
        }
    }
    auto* menu = new wxMenu;
    menu->Append(ID_ADD, wxString::Format(_("Add(remian %d bytes)...\tF2"), RemainCount()));
    menu->Append(ID_EDIT, _("Edit...\tF3"));
    menu->AppendSeparator();
    menu->Append(ID_DELETE, _("Delete\tDel"));
    menu->Append(ID_CLEAR_ALL, _("Clear all"));
    menu->AppendSeparator();
    menu->Append(wxID_CUT, _("Cu&t"));
    menu->Append(wxID_COPY, _("&Copy"));
    menu->Append(wxID_PASTE, _("&Paste"));
    menu->AppendSeparator();
    menu->Append(ID_SORT, _("Sort"));
    menu->Enable(ID_ADD, RemainCount() != 0);
    menu->Enable(ID_EDIT, m_CurrentRow != -1);
    menu->Enable(ID_DELETE, m_CurrentRow != -1);
    menu->Enable(ID_CLEAR_ALL, m_Commands && !m_Commands->empty());
    // Cut and Copy depend on the selection, whereas Edit and Delete depend on the row under the
    // pointer.
    const bool selected = GetSelectedItemCount() > 0;
    menu->Enable(wxID_CUT, selected);
    menu->Enable(wxID_COPY, selected);
    menu->Enable(wxID_PASTE,
                 RemainCount() != 0 && Clipboard_OffersLastHeard(wxDataFormat(MqttCmdList_ClipboardFormat)));
    return menu;
}

void MqttCmdList::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint screen = event.GetPosition();
    // A menu opened from the keyboard carries no position, so the middle of the list is used, and
    // the row there becomes the current one.
    if (screen == wxDefaultPosition)
        screen = ClientToScreen(wxPoint(GetClientSize().x / 2, GetClientSize().y / 2));
    wxMenu* menu = BuildMenu(screen);
    PopupMenu(menu, ScreenToClient(screen));
    // PopupMenu returns once the menu has closed and does not take ownership, so the menu is
    // deleted here.
    delete menu;
}

void MqttCmdList::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ADD: AddCmd(); break;
    case ID_EDIT: EditCmd(); break;
    case ID_DELETE: DeleteCmd(); break;
    case ID_CLEAR_ALL: ClearAll(); break;
    default: break;
    }
}

void MqttCmdList::OnColClick(wxListEvent& event)
{
    SortBy(event.GetColumn());
}

void MqttCmdList::OnKeyDown(wxListEvent& event)
{
    // The event's row is -1 when there is none. Delete and F3 then do nothing, while F2 needs no
    // row.
    const long row = event.GetIndex();
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        if (row != -1) {
            m_CurrentRow = row;
            DeleteCmd();
        }
        break;
    case WXK_F2: AddCmd(); break;
    case WXK_F3:
        if (row != -1) {
            m_CurrentRow = row;
            EditCmd();
        }
        break;
    // Skipped so that the list's own keys, such as the arrows, go on working.
    default: event.Skip(); break;
    }
}

void MqttCmdList::OnItemActivated(wxListEvent& event)
{
    // The operations work from m_CurrentRow, so it must be set before EditCmd.
    m_CurrentRow = event.GetIndex();
    EditCmd();
}
