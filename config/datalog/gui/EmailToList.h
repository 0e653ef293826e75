// The receiver list of the e-mail page: one row per receiver of the page's
// vector (address, events, trigger mode, time), sorted by a click on the
// address or trigger mode column.
#pragma once

#include <vector>
#include <wx/listctrl.h>

#include "config/datalog/EmailBlocks.h"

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

    void OnColClick(wxListEvent& event);

private:
    // Tells the page the receivers changed.
    void Notify();

    std::vector<_str_eMailTox1>* m_receivers;
    long m_currentRow = -1;
    int m_sortColumn = -1;
    bool m_ascending = true;

    wxDECLARE_EVENT_TABLE();
};

// The trigger mode's name in the model's table; "<Unknown>" beyond it.
wxString EmailToList_TriggerText(uint8_t mode);
