// The object list of the data-log definition page: one row per recorded
// object of the page's objects, edited in place; every change is told to the
// parent as a choice event with id -1.
#pragma once

#include <wx/listctrl.h>

#include "config/datalog/DlogDefinition.h"

class wxMenu;

namespace DlogCmdListId {
enum : int { List = 10022, Add = 6254, Edit = 6255, Delete = 6256, ClearAll = 6257, Sort = 6258 };
}
constexpr int DlogCmdList_ClipFormat = 73;

class DlogCmdList : public wxListCtrl
{
public:
    DlogCmdList(DlogObjects* objects, wxWindow* parent, wxWindowID id = DlogCmdListId::List,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxLC_REPORT);

    void ListRefresh();
    void SetCapacity(int capacity) { m_capacity = capacity; }
    int Capacity() const { return m_capacity; }
    long CurrentRow() const { return m_current; }
    void SetCurrentRow(long row) { m_current = row; }
    // The row under a point of the list, -1 when none.
    long RowAt(const wxPoint& point);
    // The popup with its items enabled as they would show (tests look at it).
    void BuildMenu(wxMenu& menu);
    // Whether a popup command can act now.
    bool CanDo(int id);

    // The texts of a row of an object.
    static wxString CellText(const dlogCmdDef& object, int column);

    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnColClick(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Add while below the capacity; Edit and Delete with a current row (Clear
    // all and Sort never); Cut and Copy with a selection; Paste with room and
    // objects on the clipboard.
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnUpdateItemCmd(wxUpdateUIEvent& event);
    void OnUpdateCut(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);

protected:
    virtual void ShowMenu(wxMenu& menu, const wxPoint& at);

private:
    void InitColumns();
    void Changed();
    std::vector<long> SelectedRows() const;
    bool CopySelected();
    // Opens the object dialog on `object`; true on OK.
    bool EditObject(dlogCmdDef& object);

    DlogObjects* m_objects;
    long m_current = -1;
    int m_sortColumn = -1;
    bool m_ascending = true;
    int m_capacity = 0;

    wxDECLARE_EVENT_TABLE();
};
