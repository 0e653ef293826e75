// The JSON parse test bench: a list of JSON test texts kept for the program's
// run, their file, and the device codec's answers for one activated text.
#pragma once

#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The bench's file questions go through InstallJsonTestFileChooser (config/InstallPoints.h).

// Sets up the one column "json text" when needed and refills the list from
// JsonTest_Texts.
void JsonTest_FillList(wxListCtrl* list);

class dlg_json_parse_test : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlg_json_parse_test);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_OUTPUT = 10001, ID_FORMATTED = 10002, ID_ADD = 10003, ID_DELETE = 10004, ID_LIST = 10005,
        ID_OPEN = 10006, ID_SAVE = 10007, ID_INPUT = 10008
    };

    dlg_json_parse_test() { Init(); }
    dlg_json_parse_test(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // The test of entry `index`, as an activation of its item runs it.
    void ActivateItem(long index);
    const wxString& LastTest() const { return m_LastTest; }

    wxTextCtrl* m_Output;
    wxListCtrl* m_List;
    wxTextCtrl* m_Input;
    wxCheckBox* m_Formatted;
    wxWindow* m_SaveButton;

private:
    void Init();
    // Builds the controls (DlgJsonParseTestControls.cpp).
    void CreateControls();
    void OnAdd(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);

    wxString m_LastTest;
};
