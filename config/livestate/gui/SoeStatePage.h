// The event record reading page and its record list.
#pragma once

#include "config/gui/WidgetsPage.h"

#include <wx/listctrl.h>

class wxButton;
class wxStaticText;

namespace SoeStateId {
enum : int {
    List = 10022,
    Read = 10175,
    MenuTitle = 6254,
    SelectAll = 6255,
    Copy = 6256,
    ClearAll = 6257,
};
}

// The list's height for a display of the given height.
int SoeState_ListHeight(int displayHeight);

// The record texts as rows "index" and "Soe Records"; the texts stay the
// caller's.
class SoeList : public wxListCtrl
{
public:
    SoeList(wxWindow* parent, const wxArrayString* texts, wxWindowID id = SoeStateId::List,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
    void Refill(const wxArrayString* texts);

    long CurrentRow() const { return m_current; }
    // The popup as it would show at a point of the list (tests look at it).
    void BuildMenu(wxMenu& menu);
    // The row under a point of the list, -1 when none.
    long RowAt(const wxPoint& point);
    // The selected rows as lines of index and text separated by a tab.
    wxString SelectedText() const;

    void OnContextMenu(wxContextMenuEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);

protected:
    virtual void ShowMenu(wxMenu& menu, const wxPoint& at);

private:
    const wxArrayString* m_texts;
    long m_current = -1;

    wxDECLARE_EVENT_TABLE();
};

class SoeState : public _WidgetsPage
{
public:
    SoeState(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    // Builds the controls once.
    void CreateControls() override;
    void LoadFromDoc() override {}

    wxStaticText* Status() const { return m_status; }
    wxButton* ReadButton() const { return m_read; }
    SoeList* List() const { return m_list; }

    void OnReadClick(wxCommandEvent& event);

private:
    wxStaticText* m_status = nullptr;
    wxButton* m_read = nullptr;
    SoeList* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
