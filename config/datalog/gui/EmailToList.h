// The receiver list of the e-mail page: one row per receiver of the page's
// vector (address, events, trigger mode, time), sorted by a click on the
// address or trigger mode column, edited through its popup and keys, and cut,
// copied and pasted in a clipboard record of its own. Every change is told to
// the parent as a choice event with id -1.
#pragma once

#include <vector>
#include <wx/listctrl.h>

#include "config/datalog/EmailBlocks.h"

class wxMenu;

namespace EmailToListId {
enum : int { Add = 6249, Edit = 6250, Delete = 6251, ClearAll = 6252, Sort = 6253 };
}

class EmailToList : public wxListCtrl
{
public:
    enum : int { ColAddress, ColEvents, ColTrigger, ColTime };

    EmailToList(std::vector<_str_eMailTox1>* receivers, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxLC_REPORT);

    void InitColumns();
    // Rows again from the vector, in its order.
    void Fill();
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }
    long CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(long row) { m_currentRow = row; }
    // The most receivers the list takes.
    static int Maximum();
    bool IsFull() const { return static_cast<int>(m_receivers->size()) >= Maximum(); }
    // The popup with its items enabled as they would show (tests look at it).
    void BuildMenu(wxMenu& menu);
    bool CanDo(int id);

    void AddItem();
    void EditItem();
    void DeleteItem();

    void OnColClick(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuAdd(wxCommandEvent& event);
    void OnMenuEdit(wxCommandEvent& event);
    void OnMenuDelete(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

protected:
    virtual void ShowMenu(wxMenu& menu, const wxPoint& at);

private:
    // Tells the page the receivers changed.
    void Notify();
    std::vector<long> SelectedRows() const;
    bool CopySelected();
    bool ValidRow(long row) const { return row >= 0 && static_cast<size_t>(row) < m_receivers->size(); }

    std::vector<_str_eMailTox1>* m_receivers;
    long m_currentRow = -1;
    int m_sortColumn = -1;
    bool m_ascending = true;

    wxDECLARE_EVENT_TABLE();
};

// The trigger mode's name in the model's table; "<Unknown>" beyond it.
wxString EmailToList_TriggerText(uint8_t mode);
