// The communication state page: the hardware information text the connected
// device reports, read on demand or every second, and the table of the model's
// channels with their configured and offered protocols.
#pragma once

#include <cstdint>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "config/gui/WidgetsPage.h"

class wxCheckBox;
class wxMenu;
class wxTextCtrl;

namespace CommStateId {
enum : int {
    ReadHwInfo = 10000,
    List = 10001,
    HwInfo = 10177,
    ReadRunState = 10178,
    AutoHwInfo = 10179,
    AutoRunState = 10180,
    MenuTitle = 6254,
    SelectAll = 6255,
    Copy = 6256,
    RefreshAll = 6258,
};
}

// The channel table: four columns, a current row set by activation, Delete or
// F3 and the right-click, and a context menu.
class CommStateList : public wxListCtrl
{
public:
    CommStateList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    void Fill();
    long CurrentRow() const { return m_CurrentRow; }
    // The menu for the point `screen` (screen coordinates; -1/-1 the list's
    // centre): the row there becomes the current row, or none. The caller owns it.
    wxMenu* BuildMenu(const wxPoint& screen);
    void SelectAll();
    // The selected rows, one line each, cells separated by tabs.
    wxString SelectedText() const;
    // Puts SelectedText on the clipboard; false when it cannot.
    bool CopySelected();

private:
    void OnItemActivated(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateRowCommand(wxUpdateUIEvent& event);

    long m_CurrentRow = -1;
};

class CommunicationState : public _WidgetsPage
{
public:
    CommunicationState(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~CommunicationState() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    // Builds the controls once and starts the timer.
    void CreateControls() override;
    // The page edits nothing: a reload does nothing.
    void LoadFromDoc() override {}

    // Reads the hardware text once (on line only).
    void ReadHwInfo();
    void OnTimer(wxTimerEvent& event);

    wxTimer& Timer() { return m_timer; }
    CommStateList* List() const { return m_list; }
    wxTextCtrl* HwInfoText() const { return m_hwInfo; }

private:
    void OnReadHwInfo(wxCommandEvent&) { ReadHwInfo(); }

    wxTimer m_timer;
    wxTextCtrl* m_hwInfo = nullptr;
    wxCheckBox* m_autoHwInfo = nullptr;
    CommStateList* m_list = nullptr;
};
