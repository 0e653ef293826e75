// The controls of the serial auto-detection dialog.
#include "comm/gui/RS232AutoTestDlg.h"

#include "comm/gui/LinkDialogIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

void CRS232AutoTestDlg::CreateControls()
{
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    // Three columns: label, control and its option. Cells fill in the order of the Add calls, so
    // each row needs exactly three.
    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
    main->Add(grid, 0, wxALL, 5);
    const int flags = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL;

    grid->Add(new wxStaticText(this, wxID_STATIC, _("port")), 0, flags, 5);
    // Created empty; the constructor fills it and selects the caller's port once this method has
    // returned.
    m_port = new wxChoice(this, AutoTestId::PortList, wxDefaultPosition, wxSize(FromDIP(200), -1));
    grid->Add(m_port, 0, flags, 5);
    m_portSearch = new wxCheckBox(this, AutoTestId::PortSearch, _("Automatic detection of serial port"));
    // Fixed at off: a scan stays on the one port chosen in the list.
    m_portSearch->SetValue(false);
    m_portSearch->Disable();
    grid->Add(m_portSearch, 0, flags, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("mode")), 0, flags, 5);
    // The order matters, because NextAttempt selects these entries by index.
    const wxString framings[] = {"RTU", "AscII"};
    m_framing = new wxChoice(this, AutoTestId::Mode, wxDefaultPosition, wxDefaultSize, 2, framings);
    m_framing->SetSelection(0);
    grid->Add(m_framing, 0, flags, 5);
    m_framingSearch = new wxCheckBox(this, AutoTestId::ModeSearch, _("Automatic detection protocol model"));
    // Fixed at on, and OnStart does not read it: the framing of each trial comes from m_scan.
    m_framingSearch->SetValue(true);
    m_framingSearch->Disable();
    grid->Add(m_framingSearch, 0, flags, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("uid")), 0, flags, 5);
    // The range 1 to 254 fits the uint8_t that OnStart casts the value to. During a scan
    // NextAttempt overwrites it with the station being tried.
    m_station = new wxSpinCtrl(this, AutoTestId::Station, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                               254, 1);
    grid->Add(m_station, 0, flags, 5);
    m_stationSearch = new wxCheckBox(this, AutoTestId::StationSearch, _("Automatic detection of uid"));
    m_stationSearch->SetValue(false);
    grid->Add(m_stationSearch, 0, flags, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("boudrate")), 0, flags, 5);
    // Stays blank until the first trial, when NextAttempt writes the baud rate into it.
    m_baudText = new wxStaticText(this, AutoTestId::BaudText, wxEmptyString);
    grid->Add(m_baudText, 0, flags, 5);
    m_closeWhenFound =
        new wxCheckBox(this, AutoTestId::CloseWhenFound, _("Close the window when the device is successfully detected"));
    // Ticked by default, so a successful detection closes the dialog unless the user clears it.
    m_closeWhenFound->SetValue(true);
    grid->Add(m_closeWhenFound, 0, flags, 5);

    wxFlexGridSizer* lower = new wxFlexGridSizer(2, 0, 0);
    main->Add(lower, 0, wxALL, 5);
    // wxST_NO_AUTORESIZE holds the label at 400 DIP; otherwise SetLabel would resize it to fit
    // each new message during a scan.
    m_progress = new wxStaticText(this, AutoTestId::Progress, wxEmptyString, wxDefaultPosition,
                                  wxSize(FromDIP(400), -1), wxST_NO_AUTORESIZE);
    lower->Add(m_progress, 0, flags, 5);
    // Its label switches to "Stop" while a scan runs, and EndScan sets it back.
    m_start = new wxButton(this, AutoTestId::Start, _("Start"));
    lower->Add(m_start, 0, flags, 5);
    m_status = new wxStaticText(this, AutoTestId::Status, wxEmptyString, wxDefaultPosition,
                                wxSize(FromDIP(400), -1), wxST_NO_AUTORESIZE);
    lower->Add(m_status, 0, flags, 5);
    // The standard id links this button to both the OnCancel and OnUpdateUI table entries, and
    // lets the Escape key trigger it.
    m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    lower->Add(m_cancel, 0, flags, 5);
}
