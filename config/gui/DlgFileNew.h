// The new configuration dialog: a device series of the installed catalogue,
// then one device type of it, for the project New starts.
#pragma once

#include "support/gui/DialogBase.h"

class wxListBox;

class dlgFileNew : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlgFileNew);
    wxDECLARE_EVENT_TABLE();

public:
    enum : int { ID_SeriesList = 10241, ID_TypeList = 10242 };

    dlgFileNew() = default;
    dlgFileNew(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    wxListBox* SeriesList() const { return m_series; }
    wxListBox* TypeList() const { return m_types; }

    // The chosen device type; empty until OK.
    wxString devType;

    void OnSeriesSelected(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnListActivated(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    void CreateControls();
    void FillTypes();
    // OK as its button gives it, when a type is chosen.
    void ChooseOK();

    wxListBox* m_series = nullptr;
    wxListBox* m_types = nullptr;
};

// The device type for a new project, chosen modally on `parent` with the
// shell's title and size; false when cancelled.
bool dlgFileNew_Choose(wxWindow* parent, wxString& deviceType);
