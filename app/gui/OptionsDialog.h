// The options dialog: the interface language of the next start.
#pragma once

#include "support/gui/DialogBase.h"

class wxComboBox;

class dlg_Options : public DialogBase
{
public:
    enum : int { ID_Language = 10085 };

    dlg_Options();
    dlg_Options(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Shows the stored language ("System Default" when none matches).
    void ReadLanguage();
    wxComboBox* LanguageBox() const { return m_language; }

private:
    void CreateControls();
    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);

    wxComboBox* m_language = nullptr;

    wxDECLARE_DYNAMIC_CLASS(dlg_Options);
    wxDECLARE_EVENT_TABLE();
};

// Shows the options dialog modally; OK stores the chosen language for the next start.
void ShowOptionsDialog(wxWindow* parent);
