/*
 * Shows three kinds of vector owned by a channel page as report lists and lets the user change
 * them in place. Row i of a list is always element i of its vector, so an action changes the
 * vector first and then redraws the rows, or removes the one row that went. Keys, menu commands
 * and activation mostly work on current_, which the event handlers set before they call an action.
 * A change ends in PostChange, which tells the parent window. Master commands also pass through a
 * replaceable editor function and a clipboard object, and the other two lists open their own
 * dialogs.
 */
#include "config/channels/gui/commands/CmdListCtrls.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "config/InstallPoints.h"
#include "config/channels/gui/commands/MbmCmdDialog.h"
#include "config/channels/gui/commands/PxmCmdEditDialog.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/RomMap.h"
#include "config/doc/model/TextFields.h"
#include "support/gui/ClipboardOffers.h"

// ---- clipboard and editor ---------------------------------------------------

namespace {

// Carries encoded master commands as raw bytes under one private format name. Put, Offers and Get
// must keep naming the same format, or what one list copies could not be found by another.
class SystemClipboard : public CmdClipboard
{
public:
    bool Put(const std::string& data) override
    {
        // The data object is handed over to Clipboard_Put and not deleted here. The size goes with
        // the bytes because the encoded text may hold zero bytes.
        auto* object = new wxCustomDataObject(wxDataFormat(MbmCmdClip_FormatName));
        object->SetData(data.size(), data.data());
        return Clipboard_Put(object) == ClipboardPut::Put;
    }
    bool Offers() override { return Clipboard_OffersLastHeard(wxDataFormat(MbmCmdClip_FormatName)); }
    bool Get(std::string& data) override
    {
        wxCustomDataObject object{wxDataFormat(MbmCmdClip_FormatName)};
        if (Clipboard_Read(object) != ClipboardRead::Read)
            return false;
        // Assigned with an explicit length, so a zero byte in the data does not cut the string
        // short. On a failed read above, the caller's string stays as it was.
        data.assign(static_cast<const char*>(object.GetData()), object.GetSize());
        return true;
    }
};

// Holds the one editor function that all master lists share. It is a local static, so it is ready
// at the first call even during program start, and it is returned by reference so that
// InstallMbmCmdEditor can replace it.
MbmCmdEditor& Editor()
{
    static MbmCmdEditor editor = &MbmCmdDialog_Edit;
    return editor;
}

// The keys of the lists: Del deletes and F3 edits the row the event names (it
// becomes the current row), F2 adds (a list without `add` swallows the key);
// every other key goes on.
void HandleListKey(wxListEvent& event, int& current, const std::function<void()>& add,
                   const std::function<void()>& edit, const std::function<void()>& remove)
{
    const int row = static_cast<int>(event.GetIndex());
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        if (row != -1) {
            // The row must be stored before remove() runs, since the delete actions take their row
            // from current_ and get no argument.
            current = row;
            remove();
        }
        return;
    case WXK_F2:
        if (add)
            add();
        return;
    case WXK_F3:
        if (row != -1) {
            current = row;
            edit();
        }
        return;
    default:
        // Without Skip the list control would lose its own keys, such as the arrows.
        event.Skip();
    }
}

} // namespace

std::unique_ptr<CmdClipboard> CmdClipboard_System() { return std::make_unique<SystemClipboard>(); }

// Returns the editor that was in use, so a caller can put it back later. An empty argument selects
// MbmCmdDialog_Edit again and does not leave the slot empty.
MbmCmdEditor InstallMbmCmdEditor(MbmCmdEditor editor)
{
    return std::exchange(Editor(), editor ? std::move(editor) : MbmCmdEditor(&MbmCmdDialog_Edit));
}

// ---- shared -----------------------------------------------------------------

CmdListBase::CmdListBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_REPORT, wxDefaultValidator, "listCtrl")
{
    // Bound here once for all derived lists; the handler reaches their menus through the virtual
    // BuildPopupMenu.
    Bind(wxEVT_CONTEXT_MENU, &CmdListBase::OnContextMenu, this);
}

// The event is queued, not sent at once, so the parent handles it after the running list action
// has returned. wxQueueEvent takes over the event object. A list without a parent reports nothing.
void CmdListBase::PostChange()
{
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

// The width of a capital W in the list's font is the unit for the columns, so they scale with the
// font: at 10 pixels, a column of 4 units is 40 pixels wide.
int CmdListBase::W() const { return GetTextExtent("W").x; }

// Walks forward from -1, which stands for "before the first row", so the result is in ascending
// order. The delete and cut loops depend on that order when they run through it backwards.
std::vector<int> CmdListBase::SelectedRows() const
{
    std::vector<int> rows;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

void CmdListBase::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint pos = event.GetPosition();
    // A menu opened from the keyboard has no mouse position, so the centre of the client area is
    // used. That point is already in client coordinates; a mouse position arrives in screen
    // coordinates and must be converted.
    if (pos == wxDefaultPosition) {
        const wxSize size = GetClientSize();
        pos = wxPoint(size.x / 2, size.y / 2);
    } else {
        pos = ScreenToClient(pos);
    }
    int flags = 0;
    // HitTest gives -1 over empty space, which makes the menus disable Edit and Delete. This must
    // come before ShowPopupMenu, because the menu is built from current_.
    current_ = static_cast<int>(HitTest(pos, flags));
    ShowPopupMenu(pos);
}

void CmdListBase::ShowPopupMenu(const wxPoint& pos)
{
    // PopupMenu does not take ownership of the menu, so the pointer frees it once the menu has
    // closed.
    std::unique_ptr<wxMenu> menu(BuildPopupMenu());
    PopupMenu(menu.get(), pos);
}

// ---- Modbus master commands -------------------------------------------------

MbmCmdList::MbmCmdList(std::vector<_mbmcmdShortStd>* commands, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : CmdListBase(parent, id, pos, size, style), commands_(commands), clipboard_(CmdClipboard_System())
{
    // The columns have to exist before ListRefresh can fill their cells. The vector is neither
    // copied nor owned, so it must outlive the list.
    CreateColumns();
    ListRefresh();
    Bind(wxEVT_LIST_COL_CLICK, &MbmCmdList::OnColClick, this);
    Bind(wxEVT_LIST_KEY_DOWN, &MbmCmdList::OnKeyDown, this);
    Bind(wxEVT_CHAR_HOOK, &MbmCmdList::OnCharHook, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &MbmCmdList::OnItemActivated, this);
    Bind(wxEVT_MENU, &MbmCmdList::OnMenu, this);
}

void MbmCmdList::CreateColumns()
{
    const int w = W();
    AppendColumn(_("uid"), wxLIST_FORMAT_LEFT, 4 * w);
    AppendColumn(_("function"), wxLIST_FORMAT_LEFT, 16 * w);
    AppendColumn(_("Description"), wxLIST_FORMAT_LEFT, 26 * w);
    AppendColumn(_("scan(ms)"), wxLIST_FORMAT_LEFT, 26 * w);
}

void MbmCmdList::ListRefresh()
{
    // Emptying the control also drops the selection, so actions that need the selected rows read
    // them before they refresh.
    DeleteAllItems();
    // The base is read anew on every refresh, so the scan texts follow a change of the memory map.
    const int32_t base = RomMap_GetVBHregBase();
    for (const _mbmcmdShortStd& c : *commands_) {
        const long row = InsertItem(GetItemCount(), wxString::Format("%d", c.slave));
        SetItem(row, 1, MbmCmd_FunctionText(c));
        SetItem(row, 2, MbmCmd_Description(c));
        SetItem(row, 3, MbmCmd_ScanText(c.scan, base));
    }
}

// Zero stops AddCmd, greys out Add and Paste in the menu, and is the limit OnPaste hands on when
// there is no room.
unsigned MbmCmdList::RemainCmds() const
{
    // A channel without a command group keeps no commands.
    if (group_ < 0 || group_ >= static_cast<int>(Mcmd_Heads))
        return 0;
    return MbmCmd_RemainCmdsInDoc(group_, commands_->size());
}

void MbmCmdList::AddCmd()
{
    if (RemainCmds() == 0)
        return;
    // The editor fills a fresh record that joins the vector only when it returns true, so a
    // cancelled dialog leaves no half-made command behind.
    _mbmcmdShortStd record;
    if (!Editor() || !Editor()(this, record))
        return;
    commands_->push_back(record);
    ListRefresh();
    PostChange();
}

void MbmCmdList::EditCmd()
{
    // current_ is not adjusted when rows are deleted, so it can point past the end; this check
    // covers that as well as -1.
    if (current_ < 0 || current_ >= static_cast<int>(commands_->size()))
        return;
    // The editor gets a copy, so a cancelled edit leaves the stored command untouched.
    _mbmcmdShortStd copy = (*commands_)[current_];
    if (!Editor() || !Editor()(this, copy))
        return;
    (*commands_)[current_] = copy;
    ListRefresh();
    PostChange();
}

void MbmCmdList::DeleteCmd()
{
    if (current_ < 0 || current_ >= static_cast<int>(commands_->size()))
        return;
    const std::vector<int> selected = SelectedRows();
    // With one row selected, the current row is the one deleted, and just its line is taken out,
    // so the rest of the list is not rebuilt.
    if (selected.size() == 1) {
        commands_->erase(commands_->begin() + current_);
        DeleteItem(current_);
        PostChange();
        return;
    }
    // Runs from the last row to the first so that the remaining indexes stay right. For rows 1 and
    // 3, erasing 3 first leaves 1 in place; erasing 1 first would move old row 3 to 2, and index 3
    // would then hit old row 4.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it < static_cast<int>(commands_->size()))
            commands_->erase(commands_->begin() + *it);
    ListRefresh();
    PostChange();
}

void MbmCmdList::ClearAll()
{
    commands_->clear();
    ListRefresh();
    PostChange();
}

// Copies the selected commands in list order. With nothing selected it returns false and leaves
// the clipboard alone; false also means that the clipboard did not take the data.
bool MbmCmdList::OnCopy()
{
    std::vector<_mbmcmdShortStd> copied;
    for (int row : SelectedRows())
        if (row < static_cast<int>(commands_->size()))
            copied.push_back((*commands_)[row]);
    if (copied.empty())
        return false;
    return clipboard_->Put(MbmCmdClip_Encode(copied));
}

void MbmCmdList::OnCut()
{
    const std::vector<int> selected = SelectedRows();
    // Rows are erased only after the clipboard has accepted them, so a failed copy loses no
    // commands.
    if (!OnCopy())
        return;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it < static_cast<int>(commands_->size()))
            commands_->erase(commands_->begin() + *it);
    ListRefresh();
    PostChange();
}

// The room is tested first, so the clipboard is not asked at all when the list is full.
bool MbmCmdList::CanPaste() { return RemainCmds() > 0 && clipboard_->Offers(); }

void MbmCmdList::OnPaste()
{
    std::string data;
    if (!clipboard_->Get(data))
        return;
    // The room is counted again here because Ctrl+V calls this method directly, without CanPaste.
    MbmCmd_AppendPasted(*commands_, MbmCmdClip_Decode(data.data(), data.size()), RemainCmds());
    ListRefresh();
    PostChange();
}

void MbmCmdList::ColumnClick(int column)
{
    // False means that the click leads to no sorting, and the list stays as it is.
    if (!ListSort_Click(sort_, column, 0, 1))
        return;
    // The vector itself is reordered, not just the display, so row numbers keep matching element
    // numbers. The new order is therefore a change the parent must hear of.
    MbmCmd_SortByColumn(*commands_, sort_.column, sort_.ascending);
    ListRefresh();
    PostChange();
}

// The caller owns the returned menu. Edit and Delete follow the row under the mouse, while Cut and
// Copy follow the selection, so the two pairs can differ. The key names after the tabs are the
// ones OnKeyDown handles.
wxMenu* MbmCmdList::BuildPopupMenu()
{
    auto* menu = new wxMenu;
    const unsigned remain = RemainCmds();
    const bool onRow = current_ != -1;
    const bool selected = GetSelectedItemCount() > 0;
    menu->Append(CmdListId::Add, wxString::Format(_("Add(remian %d cmds)...\tF2"), static_cast<int>(remain)));
    menu->Append(CmdListId::Edit, _("Edit...\tF3"));
    menu->AppendSeparator();
    menu->Append(CmdListId::Delete, _("Delete\tDel"));
    menu->Append(CmdListId::ClearAll, _("Clear all"));
    menu->AppendSeparator();
    menu->Append(wxID_CUT, _("Cu&t"));
    menu->Append(wxID_COPY, _("&Copy"));
    menu->Append(wxID_PASTE, _("&Paste"));
    menu->AppendSeparator();
    menu->Append(CmdListId::Sort, _("Sort"));
    menu->Enable(CmdListId::Add, remain > 0);
    menu->Enable(CmdListId::Edit, onRow);
    menu->Enable(CmdListId::Delete, onRow);
    menu->Enable(CmdListId::ClearAll, !commands_->empty());
    menu->Enable(wxID_CUT, selected);
    menu->Enable(wxID_COPY, selected);
    menu->Enable(wxID_PASTE, CanPaste());
    // Sorting is done by the column headers.
    menu->Enable(CmdListId::Sort, false);
    return menu;
}

void MbmCmdList::OnColClick(wxListEvent& event) { ColumnClick(event.GetColumn()); }

void MbmCmdList::OnKeyDown(wxListEvent& event)
{
    HandleListKey(event, current_, [this] { AddCmd(); }, [this] { EditCmd(); }, [this] { DeleteCmd(); });
}

void MbmCmdList::OnCharHook(wxKeyEvent& event)
{
    // Compared for equality, so Ctrl together with Shift or Alt is not taken. The hook sees the
    // key before the list does, and a return without Skip keeps it from going further.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (event.GetKeyCode()) {
        case 'X': OnCut(); return;
        case 'C': OnCopy(); return;
        case 'V': OnPaste(); return;
        default: break;
        }
    }
    event.Skip();
}

void MbmCmdList::OnItemActivated(wxListEvent& event)
{
    // Activation, by double-click or Enter, must name the row first, because EditCmd works on
    // current_.
    current_ = static_cast<int>(event.GetIndex());
    EditCmd();
}

void MbmCmdList::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CmdListId::Add: AddCmd(); break;
    case CmdListId::Edit: EditCmd(); break;
    case CmdListId::Delete: DeleteCmd(); break;
    case CmdListId::ClearAll: ClearAll(); break;
    case wxID_CUT: OnCut(); break;
    case wxID_COPY: OnCopy(); break;
    case wxID_PASTE: OnPaste(); break;
    case CmdListId::Sort: break;
    // Menu commands with other ids go on to the parent window.
    default: event.Skip();
    }
}

// ---- PXM4100 commands -------------------------------------------------------

PxmCmdList::PxmCmdList(std::vector<_PxmCmdStd>* commands, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : CmdListBase(parent, id, pos, size, style), commands_(commands)
{
    const int w = W();
    AppendColumn(_("Instruction"), wxLIST_FORMAT_LEFT, 6 * w);
    AppendColumn(_("op type"), wxLIST_FORMAT_LEFT, 13 * w);
    AppendColumn(_("mb adress"), wxLIST_FORMAT_LEFT, 10 * w);
    AppendColumn(_("mb func"), wxLIST_FORMAT_LEFT, 10 * w);
    AppendColumn(_("Description"), wxLIST_FORMAT_LEFT, 25 * w);
    // No base field is known yet, as SetBaseField can be called only after construction, so the
    // first rows count from base 0. The owner has to call ListRefresh after setting the field to
    // show its value.
    const uint16_t zero = 0;
    Fill(&zero);
    Bind(wxEVT_LIST_KEY_DOWN, &PxmCmdList::OnKeyDown, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &PxmCmdList::OnItemActivated, this);
    Bind(wxEVT_MENU, &PxmCmdList::OnMenu, this);
}

// A null base is passed on to PxmCmd_RowTexts and means that the base is unknown, which is
// different from a base of 0.
void PxmCmdList::Fill(const uint16_t* base)
{
    DeleteAllItems();
    for (const _PxmCmdStd& c : *commands_) {
        const PxmRowTexts t = PxmCmd_RowTexts(c, base);
        const long row = InsertItem(GetItemCount(), t.instruction);
        SetItem(row, 1, t.opType);
        SetItem(row, 2, t.address);
        SetItem(row, 3, t.function);
        SetItem(row, 4, t.description);
    }
}

void PxmCmdList::ListRefresh()
{
    uint16_t base = 0;
    // Without a field the list counts from 0. With one, its text must parse, and otherwise Fill
    // gets null.
    const bool valid = !base_ || ParseU16Text(base_->GetValue(), base);
    Fill(valid ? &base : nullptr);
}

void PxmCmdList::EditCmd()
{
    if (current_ < 0 || current_ >= static_cast<int>(commands_->size()))
        return;
    // This reference is held while the dialog is open, so nothing may add or remove commands until
    // it closes.
    _PxmCmdStd& c = (*commands_)[current_];
    // Only poll commands have something to edit here; activating a row of another kind does
    // nothing.
    if (c.kind != PxmKind::Poll)
        return;
    // Starts at 0 and the parse result is not tested, so the dialog opens whatever the field
    // holds.
    uint16_t base = 0;
    if (base_)
        ParseU16Text(base_->GetValue(), base);
    dlgpxmcmdedit dlg(PxmCmd_Describe(c, base), c.period, this, CmdListId::PxmCmdEditWindowId,
                      _("PXM4100 communication edit"), wxDefaultPosition, wxSize(400, 300),
                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL | wxBORDER_STATIC);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The period is the one value taken back from the dialog; the rest of the command is only
    // described there.
    c.period = dlg.GetScanTime();
    ListRefresh();
    PostChange();
}

void PxmCmdList::DeleteCmd()
{
    if (current_ < 0 || current_ >= static_cast<int>(commands_->size()))
        return;
    std::vector<int> selected = SelectedRows();
    // With none or one selected, the current row is what gets deleted: current row 2 with row 0
    // selected removes row 2. Two or more selected rows are deleted together, from the back so
    // that the indexes stay valid.
    if (selected.size() <= 1)
        selected = {current_};
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it < static_cast<int>(commands_->size()))
            commands_->erase(commands_->begin() + *it);
    ListRefresh();
    PostChange();
}

void PxmCmdList::ClearAll()
{
    commands_->clear();
    ListRefresh();
    PostChange();
}

// Replaces the whole vector and does not append, so a second call does not double the list.
// Periods edited before are lost with the old contents.
void PxmCmdList::AddAll()
{
    *commands_ = PxmCmd_AddAll();
    ListRefresh();
    PostChange();
}

wxMenu* PxmCmdList::BuildPopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(CmdListId::Edit, _("Edit...\tF3"));
    menu->AppendSeparator();
    menu->Append(CmdListId::Delete, _("Delete\tDel"));
    menu->Append(CmdListId::ClearAll, _("Clear all"));
    menu->AppendSeparator();
    // The Sort id carries "Add All" in this list, and OnMenu maps it to AddAll. The same id in the
    // master list belongs to a disabled item.
    menu->Append(CmdListId::Sort, _("Add All"));
    menu->Enable(CmdListId::Edit, current_ != -1);
    menu->Enable(CmdListId::Delete, current_ != -1);
    menu->Enable(CmdListId::ClearAll, !commands_->empty());
    return menu;
}

void PxmCmdList::OnKeyDown(wxListEvent& event)
{
    // Single poll commands come only from "Add All".
    HandleListKey(event, current_, nullptr, [this] { EditCmd(); }, [this] { DeleteCmd(); });
}

void PxmCmdList::OnItemActivated(wxListEvent& event)
{
    current_ = static_cast<int>(event.GetIndex());
    EditCmd();
}

void PxmCmdList::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CmdListId::Edit: EditCmd(); break;
    case CmdListId::Delete: DeleteCmd(); break;
    case CmdListId::ClearAll: ClearAll(); break;
    case CmdListId::Sort: AddAll(); break;
    default: event.Skip();
    }
}

// ---- data-centre addresses --------------------------------------------------

IpGroupList::IpGroupList(std::vector<IpGroupAddress>* addresses, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style)
    : CmdListBase(parent, id, pos, size, style), addresses_(addresses)
{
    // maximum_ is still 0 at this point, so no address can be added until the owner calls
    // SetMaximum.
    const int w = W();
    AppendColumn(_("index"), wxLIST_FORMAT_LEFT, 4 * w);
    AppendColumn(_("ip Address"), wxLIST_FORMAT_LEFT, 20 * w);
    ListRefresh();
    Bind(wxEVT_LIST_COL_CLICK, &IpGroupList::OnColClick, this);
    Bind(wxEVT_LIST_KEY_DOWN, &IpGroupList::OnKeyDown, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &IpGroupList::OnItemActivated, this);
    Bind(wxEVT_MENU, &IpGroupList::OnMenu, this);
}

void IpGroupList::ListRefresh()
{
    DeleteAllItems();
    int n = 0;
    for (const IpGroupAddress& a : *addresses_) {
        // The shown index is the position counted from 1, not a stored number: after the first of
        // three addresses is deleted, the others read 1 and 2.
        const long row = InsertItem(GetItemCount(), wxString::Format("%d", ++n));
        SetItem(row, 1, Ipv4ToStr(a.bytes));
    }
}

// Asks until the text parses or the user cancels. The address counts only when this returns true,
// so callers pass a temporary and not an element of the vector. `translated` chooses between the
// translated and the plain English texts.
bool IpGroupList::EnterAddress(const wxString& initial, bool translated, IpGroupAddress& address)
{
    const wxString message = (translated ? _("enter the static ip") : wxString("enter the static ip")) + "\n" +
                             (translated ? _("for example ") : wxString("for example ")) + "192.0.2.10";
    const wxString caption = translated ? _("Please enter a string") : wxString("Please enter a string");
    wxTextEntryDialog dlg(this, message, caption, initial);
    while (dlg.ShowModal() == wxID_OK) {
        const wxString text = dlg.GetValue();
        if (IpGroup_ParseEntry(text, address))
            return true;
        dlg.SetValue(text); // asked again with the text kept
    }
    return false;
}

void IpGroupList::AddIp()
{
    // The limit is checked here as well as in the menu, because F2 arrives without passing through
    // the menu.
    if (static_cast<int>(addresses_->size()) >= maximum_)
        return;
    IpGroupAddress a;
    if (!EnterAddress("0.0.0.0", true, a))
        return;
    addresses_->push_back(a);
    ListRefresh();
    PostChange();
}

void IpGroupList::EditIp()
{
    if (current_ < 0 || current_ >= static_cast<int>(addresses_->size()))
        return;
    IpGroupAddress a;
    if (!EnterAddress(Ipv4ToStr((*addresses_)[current_].bytes), false, a))
        return;
    (*addresses_)[current_] = a;
    ListRefresh();
    PostChange();
}

void IpGroupList::DeleteIp()
{
    if (current_ < 0 || current_ >= static_cast<int>(addresses_->size()))
        return;
    // Only the current row is removed; the list's default style allows a single selection.
    addresses_->erase(addresses_->begin() + current_);
    ListRefresh();
    PostChange();
}

void IpGroupList::ColumnClick(int column)
{
    // The bounds 1 and 1 leave the address column as the only one that sorts, so IpGroup_Sort
    // needs just the direction.
    if (!ListSort_Click(sort_, column, 1, 1))
        return;
    IpGroup_Sort(*addresses_, sort_.ascending);
    ListRefresh();
    PostChange();
}

wxMenu* IpGroupList::BuildPopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(CmdListId::IpAdd, _("Add...\tF2"));
    menu->Append(CmdListId::IpEdit, _("Edit...\tF3"));
    menu->AppendSeparator();
    menu->Append(CmdListId::IpDelete, _("Delete\tDel"));
    menu->Append(CmdListId::IpClearAll, _("Clear all"));
    menu->AppendSeparator();
    menu->Append(CmdListId::IpSort, _("Sort"));
    menu->Enable(CmdListId::IpAdd, static_cast<int>(addresses_->size()) < maximum_);
    menu->Enable(CmdListId::IpEdit, current_ != -1);
    menu->Enable(CmdListId::IpDelete, current_ != -1);
    // Clearing and sorting are done by Delete and the column header.
    menu->Enable(CmdListId::IpClearAll, false);
    menu->Enable(CmdListId::IpSort, false);
    return menu;
}

void IpGroupList::OnColClick(wxListEvent& event) { ColumnClick(event.GetColumn()); }

void IpGroupList::OnKeyDown(wxListEvent& event)
{
    HandleListKey(event, current_, [this] { AddIp(); }, [this] { EditIp(); }, [this] { DeleteIp(); });
}

void IpGroupList::OnItemActivated(wxListEvent& event)
{
    current_ = static_cast<int>(event.GetIndex());
    EditIp();
}

void IpGroupList::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CmdListId::IpAdd: AddIp(); break;
    case CmdListId::IpEdit: EditIp(); break;
    case CmdListId::IpDelete: DeleteIp(); break;
    // These items are disabled in the menu; their ids are still consumed here and do not travel on
    // to the parent.
    case CmdListId::IpClearAll:
    case CmdListId::IpSort: break;
    default: event.Skip();
    }
}
