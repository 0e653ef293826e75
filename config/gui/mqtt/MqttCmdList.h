// The publish command list of an MQTT channel: one row per command of the
// page's vector, which it edits in place; every change is posted to the parent
// as a choice event with id -1.
#pragma once

#include <wx/listctrl.h>

#include "config/mqtt/MqttBlock.h"

class wxMenu;

class MqttCmdList : public wxListCtrl
{
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_ADD = 6254, ID_EDIT = 6255, ID_DELETE = 6256, ID_CLEAR_ALL = 6257, ID_SORT = 6258 };

    MqttCmdList(MqttCmdVector* commands, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    void SetupColumns();
    void ListRefresh(MqttCmdVector* commands);
    void ListRefresh() { ListRefresh(m_Commands); }
    void NotifyOwner();
    int RemainCount() const { return 100; }

    void AddCmd();
    void EditCmd();
    void DeleteCmd();
    void ClearAll();
    void SortBy(int column);
    // The context menu for the row under `screen` (screen coordinates): the
    // current row becomes that row or -1. The caller owns the menu.
    wxMenu* BuildMenu(const wxPoint& screen);

    long CurrentRow() const { return m_CurrentRow; }
    void SetCurrentRow(long row) { m_CurrentRow = row; }

private:
    void OnColClick(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);
    // The edit dialog on `command`; true on OK.
    bool RunEditDialog(_MqttCmdStd* command);
    bool CurrentIsValid() const;

    MqttCmdVector* m_Commands;
    long m_CurrentRow = -1;
    int m_SortColumn = -1;
    bool m_Ascending = true;
};

// The clipboard format the list tests for before it offers Paste.
extern const char* const MqttCmdList_ClipboardFormat;
