// The list of the device's SD files (FsFileList) with its menu: start and stop
// the upload, delete the chosen files, copy files to the SD card.
#pragma once

#include <cstdint>
#include <wx/listctrl.h>

class Cfsname;

namespace SdListId {
enum : int {
    List = 10022,
    StartUpload = 6254,
    StopUpload = 6255,
    DeleteFiles = 6256,
    CopyToSd = 6257,
};
}

class SdFileListCtrl : public wxListCtrl
{
public:
    SdFileListCtrl(wxWindow* parent, wxWindowID id = SdListId::List, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // The current row: -1, the activated row, the row under the menu, or the
    // focused row at F3. Selecting a row does not change it.
    long CurrentRow() const { return m_current; }
    void SetCurrentRow(long row) { m_current = row; }
    // Whether a menu command is enabled now (the menu's update rules).
    bool IsCommandEnabled(int id) const;

    void OnStartUpload(wxCommandEvent& event);
    void OnStopUpload(wxCommandEvent& event);
    void OnDeleteFiles(wxCommandEvent& event);
    void OnCopyToSd(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);

private:
    void DeleteChosenFiles();

    long m_current = -1;
};

// Rebuilds every row from the list ("sd:" before the names of entries listed by path).
void fs_ListFill(SdFileListCtrl* list);
// Refreshes the progress column of the entry's row.
void fs_ListUpdateItem(SdFileListCtrl* list, const Cfsname* entry);
// The queue becomes the keys of the selected rows in row order.
void fs_QueueFromSelection(SdFileListCtrl* list);
// Removes the file's row and its entry.
void fs_RemoveEntry(SdFileListCtrl* list, uint32_t key);
