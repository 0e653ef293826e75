// The controller type dialog: the series, then the model of that series,
// among the loaded controller models; "Read controller" selects the model of
// the connected controller, "Communications..." asks the main frame for the
// link settings. The caller reads the chosen model after OK.
#pragma once

#include "support/gui/DialogBase.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

class dlg_PlcType : public DialogBase
{
public:
    enum { ID_ReadController = 6075, ID_Communications = 6076 };

    dlg_PlcType(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    // The model index: the open project's at creation, the selection after OK.
    int ChosenModel() const { return m_model; }

    // Controls, for the tests.
    wxChoice* SeriesChoice() const { return m_series; }
    wxChoice* ModelChoice() const { return m_models; }
    wxTextCtrl* Summary() const { return m_summary; }
    wxButton* ReadButton() const { return m_read; }
    wxButton* CommButton() const { return m_comm; }

    // The summary of a model with the series of the chosen model.
    wxString SummaryText(int model) const;

private:
    void CreateControls();
    void FillFor(int model);
    int SelectedModel() const;
    void OnOk(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnReadController(wxCommandEvent& event);
    void OnCommunications(wxCommandEvent& event);
    void OnUpdateCommunications(wxUpdateUIEvent& event);

    int m_model = 8;
    wxTextCtrl* m_summary = nullptr;
    wxChoice* m_series = nullptr;
    wxChoice* m_models = nullptr;
    wxButton* m_read = nullptr;
    wxButton* m_comm = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The model of the connected controller (opens the link, reads the extended status).
// "Read controller" asks through InstallPlcModelReader (app/InstallPoints.h), this
// one by default.
int ReadOnlinePlcModel();
