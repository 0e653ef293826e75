// The dialog that defines one recorded object of a data-log definition.
#pragma once

#include "comm/datalog/DlogCmdDef.h"
#include "support/gui/DialogBase.h"

class wxChoice;
class wxTextCtrl;

namespace DlgUserdefId {
enum : int { Dialog = 10057, Format = 10058, MemType = 10059, Address = 10060, Quantity = 10061 };
}

class Dlg_userdef : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(Dlg_userdef);

public:
    Dlg_userdef() = default;
    bool Create(dlogCmdDef* object, wxWindow* parent, wxWindowID id = DlgUserdefId::Dialog,
                const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // The formats the memory type allows, in code order; none for a type
    // without a row.
    void FillFormats(int memType);
    // Writes the controls into the object; false at the first field that is
    // not valid.
    bool TransferFromControls();

    wxChoice* FormatChoice() const { return m_format; }
    wxChoice* TypeChoice() const { return m_type; }
    wxTextCtrl* AddressText() const { return m_address; }
    wxTextCtrl* QuantityText() const { return m_quantity; }

    void OnTypeChoice(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    void CreateControls();

    wxChoice* m_format = nullptr;
    wxChoice* m_type = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxTextCtrl* m_quantity = nullptr;
    dlogCmdDef* m_object = nullptr;

    wxDECLARE_EVENT_TABLE();
};
