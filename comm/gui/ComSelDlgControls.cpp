// The controls of the communication settings dialog.
#include "comm/gui/ComSelDlg.h"

#include "comm/gui/LinkDialogIds.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

// Leaves the slot with a placeholder; Create replaces it through ShowLinkPanel right after this
// method.
void CComSelDlg::CreateControls()
{
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);

    wxStaticBoxSizer* select = new wxStaticBoxSizer(wxHORIZONTAL, this, _("port select"));
    main->Add(select, 0, wxALL, 5);
    // Starts the radio group that the next two buttons join.
    m_serial = new wxRadioButton(select->GetStaticBox(), ComSelId::SerialRadio, _("Serial port"), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_tcp = new wxRadioButton(select->GetStaticBox(), ComSelId::TcpRadio, _("TCP/IP"));
    m_usb = new wxRadioButton(select->GetStaticBox(), ComSelId::UsbRadio, _("USB"));
    for (wxRadioButton* r : {m_serial, m_tcp, m_usb}) {
        // Clears the default selection of the group; the switch at the end picks the button.
        r->SetValue(false);
        select->Add(r, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    m_slot = new wxBoxSizer(wxHORIZONTAL);
    main->Add(m_slot, 0, 0, 0);
    // A plain panel, so m_linkPanel stays null and OK would have nothing to apply.
    m_panel = new wxPanel(this, ComSelId::PanelSlot, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_slot->Add(m_panel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancel(buttons, wxALIGN_CENTER_VERTICAL | wxALL, 5, {.okIsDefault = true});

    // SetValue on a radio button sends no event, so this does not trigger ShowLinkPanel. Both
    // serial modes, RTU and ASCII, select the same button.
    switch (PanelOfWorkingType()) {
    case PanelSerial:
        m_serial->SetValue(true);
        break;
    case PanelUsb:
        m_usb->SetValue(true);
        break;
    default:
        m_tcp->SetValue(true);
        break;
    }
}
