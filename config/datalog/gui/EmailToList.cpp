#include "config/datalog/gui/EmailToList.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

#include "config/doc/MachineComm.h"

wxBEGIN_EVENT_TABLE(EmailToList, wxListCtrl)
    EVT_LIST_COL_CLICK(wxID_ANY, EmailToList::OnColClick)
wxEND_EVENT_TABLE()

wxString EmailToList_TriggerText(uint8_t mode)
{
    const EmailCfg& email = cfgMachine().email;
    const int modes = std::min<int>(std::max(email.triggerCount, 0), static_cast<int>(std::size(email.triggers)));
    if (mode >= modes)
        return _("<Unknown>");
    return wxGetTranslation(email.triggers[mode].name);
}

EmailToList::EmailToList(std::vector<_str_eMailTox1>* receivers, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style), m_receivers(receivers)
{
    InitColumns();
    Fill();
}

void EmailToList::InitColumns()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int w = dc.GetTextExtent("W").GetWidth();
    InsertColumn(ColAddress, _("to address"), wxLIST_FORMAT_LEFT, 16 * w);
    InsertColumn(ColEvents, _("es8-edlog16"), wxLIST_FORMAT_LEFT, 20 * w);
    InsertColumn(ColTrigger, _("trigger mode"), wxLIST_FORMAT_LEFT, 8 * w);
    InsertColumn(ColTime, _("time"), wxLIST_FORMAT_LEFT, 6 * w);
}

void EmailToList::Fill()
{
    DeleteAllItems();
    m_currentRow = -1;
    long row = 0;
    for (const _str_eMailTox1& r : *m_receivers) {
        InsertItem(row, EmailTo_Address(r));
        SetItem(row, ColEvents, EmailEvents_Text(r.eventMask));
        SetItem(row, ColTrigger, EmailToList_TriggerText(r.triggerMode));
        SetItem(row, ColTime, wxString::Format("%u", unsigned(r.triggerTime)));
        ++row;
    }
}

void EmailToList::Notify()
{
    if (wxWindow* page = GetParent())
        wxQueueEvent(page, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

void EmailToList::OnColClick(wxListEvent& event)
{
    const int col = event.GetColumn();
    if (col != ColAddress && col != ColTrigger)
        return;
    if (m_sortColumn == col)
        m_ascending = !m_ascending;
    else
        m_sortColumn = col;
    if (col == ColAddress)
        EmailTo_SortByAddress(*m_receivers, m_ascending);
    else
        EmailTo_SortByTrigger(*m_receivers, m_ascending);
    Fill();
    Notify();
}
