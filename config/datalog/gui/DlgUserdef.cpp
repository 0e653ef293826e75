/*
 * Edits the memory type, address, quantity and data format of one data-log object. The memory type
 * decides which formats are offered, so the format list is rebuilt when the type changes. On OK
 * the controls are checked and stored one after another, and the dialog closes when all four are
 * valid. The object is borrowed and written directly, so a caller that must keep the old values on
 * failure hands in a copy.
 */
#include "config/datalog/gui/DlgUserdef.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/datalog/DlogDefinition.h"

wxIMPLEMENT_DYNAMIC_CLASS(Dlg_userdef, DialogBase);

wxBEGIN_EVENT_TABLE(Dlg_userdef, DialogBase)
    EVT_BUTTON(wxID_OK, Dlg_userdef::OnOK)
wxEND_EVENT_TABLE()

bool Dlg_userdef::Create(dlogCmdDef* object, wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style)
{
    m_object = object;
    return CreateFromSizer(parent, id, title, pos, size, style, [&] {
        CreateControls();
        if (m_object) {
            m_address->SetValue(wxString::Format("%d", m_object->start));
            m_quantity->SetValue(wxString::Format("%d", m_object->count));
            // An unlisted memory type shows no selection, and OK is refused until one is chosen.
            const int type = m_object->memType < DlogMem_Count ? m_object->memType : wxNOT_FOUND;
            m_type->SetSelection(type);
            // The format choice is created empty, so it has to be filled before a format can be
            // selected by name.
            FillFormats(m_object->memType);
            if (m_object->valType < DlogVal_Count)
                m_format->SetStringSelection(DlogVal_DisplayName(m_object->valType));
            // Bound without an id, so choices from both lists arrive at OnTypeChoice.
            Bind(wxEVT_CHOICE, &Dlg_userdef::OnTypeChoice, this);
        }
    });
}

void Dlg_userdef::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Datalog object"));
    auto* grid = new wxFlexGridSizer(2, wxSize(5, 5));
    grid->AddGrowableCol(1);
    wxWindow* in = box->GetStaticBox();
    const wxSize width(FromDIP(150), -1);
    auto row = [&](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(in, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
    };
    m_format = new wxChoice(in, DlgUserdefId::Format, wxDefaultPosition, width);
    row(_("Data format:"), m_format);
    wxArrayString types;
    // Added in code order, which makes the selection index the memType that TransferFromControls
    // stores.
    for (int t = 0; t < DlogMem_Count; ++t)
        types.Add(DlogMem_Name(t));
    m_type = new wxChoice(in, DlgUserdefId::MemType, wxDefaultPosition, width, types);
    row(_("Menory Type:"), m_type);
    m_address = new wxTextCtrl(in, DlgUserdefId::Address, wxEmptyString, wxDefaultPosition, width);
    row(_("Menory Address:"), m_address);
    m_quantity = new wxTextCtrl(in, DlgUserdefId::Quantity, wxEmptyString, wxDefaultPosition, width);
    row(_("Quantity:"), m_quantity);
    box->Add(grid, 1, wxEXPAND);
    top->Add(box, 1, wxEXPAND | wxALL, 5);

    top->Add(CreateOkCancelRow({.okIsDefault = true}), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
}

void Dlg_userdef::FillFormats(int memType)
{
    if (!m_format)
        return;
    m_format->Clear();
    // Bit f stands for format code f. A mask of 5 lists codes 0 and 2, so code 2 sits at position
    // 1; that is why formats are selected and read back by name and not by position.
    const unsigned allowed = DlogFormatsAllowed(memType);
    for (int f = 0; f < DlogVal_Count; ++f)
        if (allowed & (1u << f))
            m_format->Append(DlogVal_DisplayName(f));
}

void Dlg_userdef::OnTypeChoice(wxCommandEvent& event)
{
    // Sorts out the format list's own events, which must not rebuild that list.
    if (event.GetEventObject() != m_type) {
        event.Skip();
        return;
    }
    const wxString kept = m_format->GetStringSelection();
    FillFormats(m_type->GetSelection());
    // Keeps the user's format if the new type offers it too; otherwise the choice is left without
    // a selection.
    if (!kept.empty())
        m_format->SetStringSelection(kept);
}

void Dlg_userdef::OnOK(wxCommandEvent& event)
{
    // Without Skip the click ends here and the dialog stays open with the entries as typed.
    if (m_object && TransferFromControls())
        event.Skip();
}

// Fields are stored as they pass, so a bad quantity returns false with the new address already in
// the object.
bool Dlg_userdef::TransferFromControls()
{
    uint16_t address = 0, quantity = 0;
    if (!DlogScanWord(m_address->GetValue(), address))
        return false;
    m_object->start = address;
    if (!DlogScanWord(m_quantity->GetValue(), quantity))
        return false;
    m_object->count = quantity;
    const int type = m_type->GetSelection();
    if (type == wxNOT_FOUND)
        return false;
    m_object->memType = static_cast<uint8_t>(type);
    const int format = Dlg_userdef_FormatIndex(m_format->GetStringSelection());
    if (format < 0)
        return false;
    m_object->valType = static_cast<uint8_t>(format);
    return true;
}
