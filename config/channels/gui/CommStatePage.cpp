/*
 * Shows a table of the channels' protocols and the hardware information read from the connected
 * device. The list fills itself from the live parameter image when it is built and again on the
 * refresh command, and its m_CurrentRow decides whether the select and copy commands are
 * available. The page reads the hardware information on a button press or, with the box ticked, at
 * each timer tick while the device is online; both ways go through ReadHwInfo.
 */
#include "config/channels/gui/CommStatePage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "comm/device/DeviceRequests.h"
#include "comm/link/Rs232.h"
#include "config/channels/CommState.h"
#include "config/doc/image/DevParam.h"
#include "config/gui/ListRows.h"
#include "support/gui/ClipboardOffers.h"

namespace {
constexpr int kStateTickMs = 1000;
// Multiples of the width of "W" in the list's font: a width of 10 pixels gives columns of 30, 50,
// 90 and 700.
constexpr int kColumnWidths[] = {3, 5, 9, 70};
} // namespace

// ---- the channel table ---------------------------------------------------------------

CommStateList::CommStateList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style)
{
    const int w = GetTextExtent("W").GetWidth();
    const char* const headers[] = {"Idx", "Name", "Now Protecal", "Supproted Protecals"};
    for (int c = 0; c < 4; ++c)
        InsertColumn(c, headers[c], wxLIST_FORMAT_LEFT, kColumnWidths[c] * w);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CommStateList::OnItemActivated, this);
    Bind(wxEVT_LIST_KEY_DOWN, &CommStateList::OnKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CommStateList::OnContextMenu, this);
    // Bound without an id, so OnMenu sees each menu command that reaches the list and has to skip
    // those it does not handle.
    Bind(wxEVT_MENU, &CommStateList::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CommStateList::OnUpdateRowCommand, this, CommStateId::SelectAll);
    Bind(wxEVT_UPDATE_UI, &CommStateList::OnUpdateRowCommand, this, CommStateId::Copy);
    Fill();
}

void CommStateList::Fill()
{
    DeleteAllItems();
    // Old row numbers mean nothing once the list is rebuilt; -1 keeps the row commands disabled
    // until a row is picked again.
    m_CurrentRow = -1;
    for (const CommStateRow& r : CommState_Rows(DevParam_LiveImage())) {
        const long row = InsertItem(GetItemCount(), r.idx);
        SetItem(row, 1, r.name);
        SetItem(row, 3, r.offered);
        SetItem(row, 2, r.protocol);
    }
}

wxMenu* CommStateList::BuildMenu(const wxPoint& screen)
{
    // wxDefaultPosition stands for no position, and the middle of the client area is used instead:
    // 400 by 200 gives (200, 100).
    const wxPoint at = screen == wxDefaultPosition ? wxPoint(GetClientSize().x / 2, GetClientSize().y / 2)
                                                   : ScreenToClient(screen);
    // A negative row disables both row entries below. The value outlives the menu, and OnMenu
    // tests it again when a command arrives.
    m_CurrentRow = ListRows_At(*this, at);
    auto* menu = new wxMenu;
    menu->Append(CommStateId::MenuTitle, "CommStateList Menu ");
    menu->Enable(CommStateId::MenuTitle, false);
    menu->Append(CommStateId::SelectAll, _("Select All"));
    menu->Append(CommStateId::Copy, _("Copy"));
    menu->Append(CommStateId::RefreshAll, _("Refesh all"));
    menu->Enable(CommStateId::SelectAll, m_CurrentRow >= 0);
    menu->Enable(CommStateId::Copy, m_CurrentRow >= 0);
    return menu;
}

void CommStateList::SelectAll()
{
    for (long i = 0; i < GetItemCount(); ++i)
        SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The search starts at -1, before the first row, and ends when -1 comes back. Tabs separate the
// cells and a newline ends each row, so two selected rows of four cells give six tabs and two
// newlines.
wxString CommStateList::SelectedText() const
{
    wxString text;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        for (int c = 0; c < GetColumnCount(); ++c)
            text += (c ? "\t" : "") + GetItemText(i, c);
        text += "\n";
    }
    return text;
}

bool CommStateList::CopySelected()
{
    const wxString text = SelectedText();
    // With nothing selected the clipboard keeps its content and no warning is logged.
    if (text.empty())
        return false;
    if (Clipboard_Put(new wxTextDataObject(text)) != ClipboardPut::Put) {
        wxLogWarning(_("The rows could not be put on the clipboard."));
        return false;
    }
    return true;
}

void CommStateList::OnItemActivated(wxListEvent& event)
{
    m_CurrentRow = event.GetIndex();
}

void CommStateList::OnKeyDown(wxListEvent& event)
{
    const int key = event.GetKeyCode();
    // These keys only make the focused row current; nothing is removed. Skipping the event lets
    // other handling go on.
    if ((key == WXK_DELETE || key == WXK_F3) && event.GetIndex() >= 0)
        m_CurrentRow = event.GetIndex();
    event.Skip();
}

void CommStateList::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint at = ListRows_MenuPoint(*this, event);
    // BuildMenu takes screen coordinates and PopupMenu client ones, hence the conversion.
    // PopupMenu does not take ownership, so the menu is deleted here once it has closed.
    wxMenu* menu = BuildMenu(ClientToScreen(at));
    PopupMenu(menu, at);
    delete menu;
}

void CommStateList::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CommStateId::SelectAll:
        if (m_CurrentRow >= 0)
            SelectAll();
        break;
    case CommStateId::Copy:
        // The current row only permits the command; what gets copied is the selection, which may
        // be several other rows.
        if (m_CurrentRow >= 0)
            CopySelected();
        break;
    case CommStateId::RefreshAll: Fill(); break;
    default: event.Skip(); break;
    }
}

void CommStateList::OnUpdateRowCommand(wxUpdateUIEvent& event)
{
    event.Enable(m_CurrentRow >= 0);
}

// ---- the page ------------------------------------------------------------------------------

CommunicationState::CommunicationState(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : _WidgetsPage(parent, id, nullptr), m_timer(this, wxID_ANY)
{
    InitPage(blockId, param, wxTRANSLATE("CommunicationState"));
    Bind(wxEVT_BUTTON, &CommunicationState::OnReadHwInfo, this, CommStateId::ReadHwInfo);
    Bind(wxEVT_TIMER, &CommunicationState::OnTimer, this);
}

CommunicationState::~CommunicationState()
{
    // No tick may arrive while the members that OnTimer uses are being destroyed.
    m_timer.Stop();
}

_WidgetsPage* CommunicationState::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new CommunicationState(parent, id, blockId, param);
}

void CommunicationState::CreateControls()
{
    // The list marks the page as built; a second pass would create the controls again.
    if (m_list)
        return;
    namespace Id = CommStateId;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("comm hardware info & comm run state..."));
    wxWindow* box = group->GetStaticBox();
    top->Add(group, 1, wxGROW | wxALL, 5);

    auto* row = new wxFlexGridSizer(1, 8, 0, 0);
    row->Add(new wxButton(box, Id::ReadHwInfo, _("Read HW Info")), 0, wxALIGN_CENTER | wxALL, 5);
    m_autoHwInfo = new wxCheckBox(box, Id::AutoHwInfo, _("Auto Read HW Info"));
    row->Add(m_autoHwInfo, 0, wxALIGN_CENTER | wxALL, 5);
    row->Add(20, 5, 0, wxALIGN_CENTER);
    // Nothing reads the run state: shown disabled.
    auto* readRun = new wxButton(box, Id::ReadRunState, _("Read Run State"));
    readRun->Disable();
    row->Add(readRun, 0, wxALIGN_CENTER | wxALL, 5);
    auto* autoRun = new wxCheckBox(box, Id::AutoRunState, _("Auto Read Run State"));
    autoRun->Disable();
    row->Add(autoRun, 0, wxALIGN_CENTER | wxALL, 5);
    group->Add(row, 0, wxALL, 0);

    m_hwInfo = new wxTextCtrl(box, Id::HwInfo, wxString(), wxDefaultPosition, FromDIP(wxSize(-1, 120)),
                              wxTE_MULTILINE | wxTE_READONLY);
    group->Add(m_hwInfo, 0, wxGROW | wxALL, 5);
    m_list = new CommStateList(box, Id::List, wxDefaultPosition, FromDIP(wxSize(-1, 400)), wxLC_REPORT);
    group->Add(m_list, 1, wxGROW | wxALL, 5);

    // Started once the controls exist. It ticks each second whether or not the box is ticked, and
    // OnTimer decides if a read is due.
    m_timer.Start(kStateTickMs);
}

void CommunicationState::ReadHwInfo()
{
    // m_hwInfo is null until CreateControls has run. When offline, or when the read below fails,
    // the text shown before stays.
    if (!m_hwInfo || !IsPlcOnLine())
        return;
    // The reader copies at most the block's 180 bytes into the 256-byte buffer.
    uint8_t payload[256] = {};
    if (!comApp_DevRead30F10(payload))
        return;
    // ChangeValue sets the text without sending a wxEVT_TEXT event, which SetValue would do.
    m_hwInfo->ChangeValue(CommState_HwText(payload, CommState_HwInfoBytes));
}

void CommunicationState::OnTimer(wxTimerEvent&)
{
    if (!m_autoHwInfo || !IsPlcOnLine())
        return;
    // The box is looked at on each tick, so unticking it stops the reads without touching the
    // timer.
    if (m_autoHwInfo->IsChecked())
        ReadHwInfo();
}
