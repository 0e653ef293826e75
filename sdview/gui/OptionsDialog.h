// KavelSdView's options dialog: the interface language for the next start.
#pragma once

#include "support/gui/DialogBase.h"

class wxComboBox;

enum : int { Options_IdLanguage = 10085 };

class vn5OptionsDialog : public DialogBase
{
public:
    vn5OptionsDialog();
    vn5OptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxSize(400, 300),
                     long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Selects the row of the stored "Language" of the language file.
    void ReadLanguage();
    wxComboBox* LanguageBox() const { return m_language; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxComboBox* m_language = nullptr;

    wxDECLARE_DYNAMIC_CLASS(vn5OptionsDialog);
    wxDECLARE_EVENT_TABLE();
};
