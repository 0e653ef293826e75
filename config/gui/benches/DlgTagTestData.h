// The tag test-data dialog: fills the codec's value memory with test data of a
// chosen type and switches test-data mode.
#pragma once

#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;

class dlg_tag_test_data : public DialogBase
{
public:
    enum { ID_TYPE = 10001, ID_STRING = 10002, ID_NUMBER = 10003, ID_TAG = 10004, ID_MODE = 10005, ID_ACC = 10006 };

    dlg_tag_test_data(wxWindow* parent, wxWindowID id, const wxString& caption,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    void Apply();

    wxRadioBox* m_Type = nullptr;
    wxTextCtrl* m_String = nullptr;
    wxTextCtrl* m_Number = nullptr;
    wxTextCtrl* m_Tag = nullptr;
    wxCheckBox* m_Mode = nullptr;
    wxCheckBox* m_Acc = nullptr;

private:
    // Builds the controls (DlgTagTestDataControls.cpp).
    void CreateControls();
    void OnApply(wxCommandEvent& event);
    void OnMode(wxCommandEvent& event);
    void OnUpdateString(wxUpdateUIEvent& event);
    void OnUpdateNumber(wxUpdateUIEvent& event);
};
