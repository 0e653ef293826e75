/*
 * Lets the user settle a name and one of two save modes, and hands both back in the public fields
 * name and saveMode. The constructor stores the name before Create runs, because CreateControls
 * copies it into the text field. Renaming changes the name at once, but the checks and the reading
 * of the radio buttons wait for OK. A refused name returns from OnOK without Skip, so the click
 * goes no further.
 */
#include "sdlog/gui/SdFormatSaveDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "sdlog/file/SdCfg.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"

// Lets wxWidgets make the dialog by its class name, which needs the default constructor. An object
// made that way has no window until Create is called.
wxIMPLEMENT_DYNAMIC_CLASS(sdformatsavedlg, DialogBase);

wxBEGIN_EVENT_TABLE(sdformatsavedlg, DialogBase)
    EVT_BUTTON(SdFormatSave_IdRename, sdformatsavedlg::OnRename)
    EVT_BUTTON(wxID_OK, sdformatsavedlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, sdformatsavedlg::OnCancel)
    EVT_RADIOBUTTON(SdFormatSave_IdByRecordCount, sdformatsavedlg::OnModeRadio)
wxEND_EVENT_TABLE()

sdformatsavedlg::sdformatsavedlg() = default;

sdformatsavedlg::sdformatsavedlg(wxWindow* parent, const wxString& deviceName, wxWindowID id,
                                 const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
    : name(deviceName)
{
    Create(parent, id, caption, pos, size, style);
}

bool sdformatsavedlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    // Matches the radio button that CreateControls switches on.
    saveMode = 0;
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void sdformatsavedlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticBoxSizer* device = new wxStaticBoxSizer(wxVERTICAL, this, _("Device Name"));
    top->Add(device, 0, wxGROW | wxALL, 5);
    wxFlexGridSizer* nameRow = new wxFlexGridSizer(2, 0, 0);
    device->Add(nameRow, 0, wxGROW | wxALL, 5);
    // Read-only, because the field is only a copy of name; typing here would not reach the value
    // that OnOK checks.
    m_nameText = new wxTextCtrl(device->GetStaticBox(), SdFormatSave_IdName, wxString(), wxDefaultPosition,
                                wxSize(FromDIP(200), -1), wxTE_READONLY);
    nameRow->Add(m_nameText, 0, wxALIGN_CENTER | wxALL, 5);
    nameRow->Add(new wxButton(device->GetStaticBox(), SdFormatSave_IdRename, _("ReName...")), 0,
                 wxALIGN_CENTER | wxALL, 5);

    wxStaticBoxSizer* mode = new wxStaticBoxSizer(wxVERTICAL, this, _("Save Mode"));
    top->Add(mode, 0, wxGROW | wxALL, 5);
    wxFlexGridSizer* modeRow = new wxFlexGridSizer(2, 0, 0);
    mode->Add(modeRow, 0, wxGROW | wxALL, 5);
    // wxRB_GROUP starts a new group and the next button joins it, so switching one on switches the
    // other off.
    m_byRecordCount = new wxRadioButton(mode->GetStaticBox(), SdFormatSave_IdByRecordCount, _("By Record Count"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_byRecordCount->SetValue(true);
    modeRow->Add(m_byRecordCount, 0, wxALIGN_CENTER | wxALL, 5);
    m_byMaxCount = new wxRadioButton(mode->GetStaticBox(), SdFormatSave_IdByMaxCount, _("By MaxCount"));
    m_byMaxCount->SetValue(false);
    modeRow->Add(m_byMaxCount, 0, wxALIGN_CENTER | wxALL, 5);

    wxFlexGridSizer* buttons = new wxFlexGridSizer(2, 0, 0);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancel(buttons, wxALIGN_CENTER | wxALL, 5);

    m_nameText->SetValue(name);
}

void sdformatsavedlg::OnRename(wxCommandEvent&)
{
    name = wxGetTextFromUser(_("Enter an new device name to save."), _("Text input"), name, nullptr);
    // The field does not follow name by itself and has to be refreshed after each change.
    m_nameText->SetValue(name);
}

void sdformatsavedlg::OnOK(wxCommandEvent& event)
{
    // A name that is not one plain file name would write a hidden ".txls" or a file
    // elsewhere: the dialog stays open.
    if (!SafeName_IsComponent(name)) {
        Host().Message(name.empty() ? _("Enter a name for the format set.")
                                    : wxString::Format(_("\"%s\" cannot be a format set name: use a name "
                                                         "without '/' or '\\'."),
                                                       name),
                       _("Save Advanced"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // Such a name may be a good file name and still be read as "no format set", so it is refused
    // separately.
    if (SdCfg_IsNoSetName(name)) {
        Host().Message(wxString::Format(_("\"%s\" stands for no format set: choose another name."), name),
                       _("Save Advanced"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // Reached only after both checks, so a refused OK leaves saveMode as it was.
    if (m_byRecordCount->GetValue())
        saveMode = 0;
    else if (m_byMaxCount->GetValue())
        saveMode = 1;
    // Passes the click on to the standard handling of wxID_OK, which closes the dialog; without
    // Skip it would stay open.
    event.Skip();
}

void sdformatsavedlg::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}

void sdformatsavedlg::OnModeRadio(wxCommandEvent& event)
{
    // Nothing is stored here, since OnOK reads the buttons itself.
    event.Skip();
}
