// The controls of the serial link panel.
#include "comm/gui/ComRS232Panel.h"

#include "comm/gui/LinkDialogIds.h"
#include "comm/settings/LinkPanelRules.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Creates and arranges the controls only; their values come afterwards from ShowSettings. The
// panel owns the sizer tree through SetSizer, and each control belongs to its parent window, so
// nothing is deleted by hand.
void CComRS232Panel::CreateControls()
{
    // FromDIP scales the 150 units to the display's resolution; -1 leaves the height to the
    // control.
    const wxSize wide(FromDIP(150), -1);
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    main->Add(top, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    wxStaticBoxSizer* serial = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Serial Port"));
    top->Add(serial, 0, wxALL, 5);
    // Controls laid out by a static box sizer are made children of the box itself, not of the
    // panel, as wxWidgets advises for correct drawing and stacking.
    wxWindow* box = serial->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    serial->Add(grid, 0, 0, 0);
    // Each call adds two cells, caption and control, which make up one row of the two-column grid.
    // The order of the calls is therefore the order on screen.
    auto row = [&](const wxString& caption, wxWindow* control) {
        grid->Add(new wxStaticText(box, wxID_STATIC, caption), 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(control, 0, wxALIGN_CENTER | wxALL, 5);
    };
    m_port = new wxChoice(box, SerialPanelId::PortList, wxDefaultPosition, wide);
    row(_("port"), m_port);
    wxArrayString bauds;
    // ShowSettings and ApplySettings convert between rate and list index, so the entries have to
    // stay in the order those conversions use.
    for (const char* entry : SerialBaudEntries)
        bauds.Add(entry);
    m_baud = new wxChoice(box, SerialPanelId::BaudRate, wxDefaultPosition, wide, bauds);
    row(_("boudrate"), m_baud);
    // The index is stored as the setting: 0 means 7 bits and 1 means 8. Reordering the entries
    // would change what stored values mean.
    const wxString dataBits[] = {_("7 Data bits"), _("8 Data bits")};
    m_dataBits = new wxChoice(box, SerialPanelId::DataBits, wxDefaultPosition, wide, 2, dataBits);
    row(_("Bits"), m_dataBits);
    // The order fixes the stored parity: 0 none, 1 odd, 2 even. ApplySettings relies on exactly
    // these numbers.
    const wxString parities[] = {_("None Parity"), _("Odd  Parity"), _("Even Parity")};
    m_parity = new wxChoice(box, SerialPanelId::Parity, wxDefaultPosition, wide, 3, parities);
    row(_("Parity"), m_parity);
    // The stored value is one less than the number of stop bits: "2 bits" is index 1.
    const wxString stopBits[] = {_("1 bit"), _("2 bits")};
    m_stopBits = new wxChoice(box, SerialPanelId::StopBits, wxDefaultPosition, wide, 2, stopBits);
    row(_("StopBit"), m_stopBits);
    // An empty left cell, which pushes the button into the right column under the choices.
    grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    m_advance = new wxButton(box, SerialPanelId::Advance, _("Advence..."));
    grid->Add(m_advance, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 0, 0, 0);
    wxStaticBoxSizer* mode = new wxStaticBoxSizer(wxHORIZONTAL, this, _("mode"));
    column->Add(mode, 0, wxALL, 5);
    // wxRB_GROUP starts a new group, and the ASCII button created next joins it, so selecting one
    // clears the other.
    m_rtu = new wxRadioButton(mode->GetStaticBox(), SerialPanelId::Rtu, _("RTU"), wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP);
    m_ascii = new wxRadioButton(mode->GetStaticBox(), SerialPanelId::Ascii, _("ASCII"));
    mode->Add(m_rtu, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mode->Add(m_ascii, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* uid = new wxStaticBoxSizer(wxHORIZONTAL, this, _("uid"));
    column->Add(uid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // The range 1 to 255 fits the single byte to which ApplySettings casts the value; the TCP
    // panel's station control starts at 0 instead.
    m_station = new wxSpinCtrl(uid->GetStaticBox(), SerialPanelId::Station, "1", wxDefaultPosition, wide,
                               wxSP_ARROW_KEYS, 1, 255, 1, "wxSpinCtrl");
    uid->Add(m_station, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* timeout = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Response timeout"));
    column->Add(timeout, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // Left empty here. ShowSettings writes the number, and ApplySettings passes the text through
    // SerialResponseTimeoutOf, so the field itself does not restrict what is typed.
    m_timeout = new wxTextCtrl(timeout->GetStaticBox(), SerialPanelId::ResponseTimeout, wxEmptyString);
    timeout->Add(m_timeout, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    timeout->Add(new wxStaticText(timeout->GetStaticBox(), wxID_STATIC, _("(ms)")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* delay = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Delay Between two cmds(ms)"));
    column->Add(delay, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_delay = new wxTextCtrl(delay->GetStaticBox(), SerialPanelId::Delay, wxEmptyString);
    delay->Add(m_delay, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    delay->Add(new wxStaticText(delay->GetStaticBox(), wxID_STATIC, _("(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
               5);

    wxStaticBoxSizer* check = new wxStaticBoxSizer(wxHORIZONTAL, this, _("check controller"));
    main->Add(check, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_automaticAddress = new wxCheckBox(check->GetStaticBox(), SerialPanelId::AutomaticAddress, _("Automatic Adress"));
    check->Add(m_automaticAddress, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    check->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This button and the check box beside it are disabled together when the port list is empty.
    m_detect = new wxButton(check->GetStaticBox(), SerialPanelId::Detect, _("detection..."));
    check->Add(m_detect, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}
