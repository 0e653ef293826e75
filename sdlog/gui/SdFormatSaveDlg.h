// The dialog that saves the current format set under another name: the name
// (changed through "ReName..."), a save mode, OK and Cancel.
#pragma once

#include "support/gui/DialogBase.h"

class wxRadioButton;
class wxTextCtrl;

enum : int {
    SdFormatSave_IdDialog = 10204,
    SdFormatSave_IdName = 10205,
    SdFormatSave_IdRename = 10206,
    SdFormatSave_IdByRecordCount = 10207,
    SdFormatSave_IdByMaxCount = 10208
};

class sdformatsavedlg : public DialogBase
{
public:
    sdformatsavedlg();
    sdformatsavedlg(wxWindow* parent, const wxString& deviceName, wxWindowID id = SdFormatSave_IdDialog,
                    const wxString& caption = wxString(), const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxSize(400, 300),
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    wxTextCtrl* NameField() const { return m_nameText; }
    wxRadioButton* ByRecordCount() const { return m_byRecordCount; }
    wxRadioButton* ByMaxCount() const { return m_byMaxCount; }

    wxString name;     // the device name, as given and as renamed
    int saveMode = 0;  // 0 "By Record Count", 1 "By MaxCount"

private:
    void CreateControls();
    void OnRename(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnModeRadio(wxCommandEvent& event);

    wxTextCtrl* m_nameText = nullptr;
    wxRadioButton* m_byRecordCount = nullptr;
    wxRadioButton* m_byMaxCount = nullptr;

    wxDECLARE_DYNAMIC_CLASS(sdformatsavedlg);
    wxDECLARE_EVENT_TABLE();
};
