/*
 * Ties the visible rows to the entries of FsFileList: fs_ListFill stores an entry's address as
 * item data, and later lookups compare that address, because row numbers shift as rows are
 * deleted. Menu commands turn the selection into a queue of keys, then leave it to the upload
 * thread or work through it on the spot. The busy flag links the commands: it decides which menu
 * items are enabled, and the delete loop ends once it is cleared. Commands that refill the queue
 * first check that no upload is running.
 */
#include "comm/gui/SdFileListCtrl.h"

#include "comm/device/DeviceFs.h"
#include "comm/device/FsUpload.h"

#include <wx/intl.h>
#include <wx/menu.h>

SdFileListCtrl::SdFileListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_REPORT)
{
    const int w = GetTextExtent("W").GetWidth();
    InsertColumn(0, _("file name"), wxLIST_FORMAT_LEFT, 15 * w);
    InsertColumn(1, _("size(bytes)"), wxLIST_FORMAT_LEFT, 20 * w);
    InsertColumn(2, _("Process(%)"), wxLIST_FORMAT_LEFT, 15 * w);
    // The handlers are bound to this control, so the popup menu's commands must be sent through
    // it, as OnContextMenu does.
    Bind(wxEVT_MENU, &SdFileListCtrl::OnStartUpload, this, SdListId::StartUpload);
    Bind(wxEVT_MENU, &SdFileListCtrl::OnStopUpload, this, SdListId::StopUpload);
    Bind(wxEVT_MENU, &SdFileListCtrl::OnDeleteFiles, this, SdListId::DeleteFiles);
    Bind(wxEVT_MENU, &SdFileListCtrl::OnCopyToSd, this, SdListId::CopyToSd);
    // One handler serves the whole id range 6254 to 6257, so a new command needs an id inside it
    // and a case in IsCommandEnabled, whose default disables it.
    Bind(wxEVT_UPDATE_UI, &SdFileListCtrl::OnUpdateCommand, this, SdListId::StartUpload, SdListId::CopyToSd);
    Bind(wxEVT_CONTEXT_MENU, &SdFileListCtrl::OnContextMenu, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &SdFileListCtrl::OnItemActivated, this);
    Bind(wxEVT_LIST_KEY_DOWN, &SdFileListCtrl::OnListKeyDown, this);
}

bool SdFileListCtrl::IsCommandEnabled(int id) const
{
    const bool busy = comApp_IsFsBusy();
    switch (id) {
    case SdListId::StartUpload:
    case SdListId::DeleteFiles:
        // The current row only enables the command; the files it works on come from the selection.
        return !busy && m_current != -1;
    case SdListId::StopUpload:
        return busy;
    case SdListId::CopyToSd:
        return !busy;
    default:
        return false;
    }
}

void SdFileListCtrl::OnUpdateCommand(wxUpdateUIEvent& event) { event.Enable(IsCommandEnabled(event.GetId())); }

void SdFileListCtrl::OnStartUpload(wxCommandEvent&)
{
    // Refilling the queue clears it, which would take the keys away from an upload in progress.
    if (FsUploadRunning())
        return;
    // The flag is still set when this method returns, since the work goes on in the thread. The
    // queue is filled before the thread is created, so that its keys are ready.
    fs_SetBusy(true);
    fs_QueueFromSelection(this);
    Creat_FsUploadThread(GetParent());
}

// Does not wait for the thread; it just withdraws the busy flag.
void SdFileListCtrl::OnStopUpload(wxCommandEvent&) { fs_SetBusy(false); }

void SdFileListCtrl::OnDeleteFiles(wxCommandEvent&) { DeleteChosenFiles(); }

void SdFileListCtrl::DeleteChosenFiles()
{
    if (FsUploadRunning())
        return;
    fs_SetBusy(true);
    fs_QueueFromSelection(this);
    // Testing the flag before every file lets a cleared flag end the loop between two deletions.
    while (!FsUploadQueue().empty() && comApp_IsFsBusy()) {
        const uint32_t key = FsUploadQueue().front();
        if (comApp_FsDeleteFile(key))
            fs_RemoveEntry(this, key);
        // The key leaves the queue even when the device refused the deletion; otherwise the same
        // file would stay in front and the loop would not advance. A refused file keeps its row
        // and entry.
        fs_QueueRemove(key);
    }
    fs_SetBusy(false);
}

void SdFileListCtrl::OnCopyToSd(wxCommandEvent&)
{
    if (FsUploadRunning())
        return;
    fs_SetBusy(true);
    fs_QueueFromSelection(this);
    // More than one request's worth of keys go out in further requests.
    fs_CopyKeysToSd(FsUploadQueue());
    fs_SetBusy(false);
}

void SdFileListCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no mouse position, so it appears in the middle of the
    // client area.
    if (at == wxDefaultPosition) {
        const wxSize s = GetClientSize();
        at = wxPoint(s.x / 2, s.y / 2);
    } else {
        at = ScreenToClient(at);
    }
    int flags = 0;
    // Over empty space HitTest gives -1, which disables start and delete. The row is set before
    // the menu pops up because the update handler reads it.
    m_current = HitTest(at, flags);
    wxMenu menu;
    menu.Append(SdListId::StartUpload, _("Start updata"));
    menu.Append(SdListId::StopUpload, _("Stop updata"));
    menu.Append(SdListId::DeleteFiles, _("Delete Files"));
    menu.Append(SdListId::CopyToSd, _("Copy all Files to SD Card"));
    PopupMenu(&menu, at);
}

void SdFileListCtrl::OnItemActivated(wxListEvent& event) { m_current = event.GetIndex(); }

void SdFileListCtrl::OnListKeyDown(wxListEvent& event)
{
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (row < 0) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        DeleteChosenFiles();
        break;
    case WXK_F3:
        m_current = row;
        break;
    default:
        event.Skip();
        break;
    }
}

void fs_ListFill(SdFileListCtrl* list)
{
    list->DeleteAllItems();
    long row = 0;
    for (const auto& e : FsFileList()) {
        const wxString name = e->hasPath ? wxString::Format("sd:%s", e->GetFileName()) : e->GetFileName();
        const long at = list->InsertItem(row++, name);
        list->SetItem(at, 1, e->GetSizeText());
        list->SetItem(at, 2, e->GetProgressText());
        // The row borrows the pointer and does not own it, so an entry must lose its row before it
        // is destroyed.
        list->SetItemPtrData(at, reinterpret_cast<wxUIntPtr>(e.get()));
    }
}

namespace {
// Linear search by entry address; -1 when no row shows the entry.
long RowOf(SdFileListCtrl* list, const Cfsname* entry)
{
    for (long i = 0; i < list->GetItemCount(); ++i) {
        if (list->GetItemData(i) == reinterpret_cast<wxUIntPtr>(entry))
            return i;
    }
    return -1;
}
} // namespace

void fs_ListUpdateItem(SdFileListCtrl* list, const Cfsname* entry)
{
    const long row = RowOf(list, entry);
    if (row >= 0)
        list->SetItem(row, 2, entry->GetProgressText());
}

void fs_QueueFromSelection(SdFileListCtrl* list)
{
    // Earlier keys are dropped first, so an empty selection leaves an empty queue.
    fs_QueueClear();
    for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        if (const auto* e = reinterpret_cast<const Cfsname*>(list->GetItemData(i)))
            fs_QueueAdd(e->key);
    }
}

void fs_RemoveEntry(SdFileListCtrl* list, uint32_t key)
{
    const int at = fs_EntryIndexByKey(key);
    if (at < 0)
        return;
    CfsnameList& files = FsFileList();
    // The row is looked up while the entry still exists, because its address is the search key;
    // the entry is erased last.
    const long row = RowOf(list, files[static_cast<size_t>(at)].get());
    if (row >= 0) {
        list->DeleteItem(row);
        // Keeps the current row inside the list: with 3 rows and row 2 current, deleting one
        // leaves 2 rows and moves it to 1. Deleting the sole row gives -1, meaning no current row.
        if (list->CurrentRow() >= list->GetItemCount())
            list->SetCurrentRow(list->GetItemCount() - 1);
    }
    files.erase(files.begin() + at);
}
