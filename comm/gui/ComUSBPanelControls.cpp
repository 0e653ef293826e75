// The controls of the USB link panel.
#include "comm/gui/ComUSBPanel.h"

#include "comm/gui/LinkDialogIds.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void CComUSBPanel::CreateControls()
{
    SetLabel(_("CComUSBPanel"));
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    wxStaticBoxSizer* remote = new wxStaticBoxSizer(wxVERTICAL, this, _("Remote Slave/PLC"));
    main->Add(remote, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Controls laid out by a static box sizer are made children of its box. Their command events
    // still travel up the parent chain, so the panel's event table receives the combo box
    // selection.
    wxWindow* box = remote->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
    remote->Add(grid, 0, 0, 0);
    const wxSize wide(FromDIP(260), -1);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("usb device")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Starts with no rows, and wxCB_READONLY keeps the user from typing a name that is not in the
    // list.
    m_device = new wxComboBox(box, UsbPanelId::Device, wxEmptyString, wxDefaultPosition, wide, 0, nullptr,
                              wxCB_DROPDOWN | wxCB_READONLY);
    grid->Add(m_device, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The device row has no unit, so a spacer fills its third cell; without it the next label
    // would slide up into this row.
    grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("Response timeout")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_timeout = new wxTextCtrl(box, UsbPanelId::Timeout, wxEmptyString, wxDefaultPosition, wide);
    grid->Add(m_timeout, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_STATIC, _("(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}
