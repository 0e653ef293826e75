// The expression test dialog: six typed values, a function and Run, which shows
// the function's value or the expression library's message.
#pragma once

#include "support/gui/DialogBase.h"

class wxChoice;
class wxTextCtrl;

enum : int {
    ParserTest_IdDialog = 10188,
    ParserTest_IdFirstValue = 10189,  // 10189 .. 10194, x to w
    ParserTest_IdFunction = 10200,
    ParserTest_IdOutput = 10000,
    ParserTest_IdRun = 10199,
    ParserTest_IdClear = 10196
};

class parsertestdlg : public DialogBase
{
public:
    parsertestdlg();
    parsertestdlg(wxWindow* parent, wxWindowID id = ParserTest_IdDialog, const wxString& caption = wxString(),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    // Reads the six values, then parses and evaluates the function into the output.
    void ReadVars();
    void Evaluate();

    wxTextCtrl* ValueField(int i) const { return m_values[i]; }
    wxChoice* TypeChoice(int i) const { return m_types[i]; }
    wxTextCtrl* FunctionField() const { return m_function; }
    wxTextCtrl* OutputField() const { return m_output; }
    const double* Values() const { return m_vars; }

    // Shows the dialog modally over `parent` as the viewer frame and the converter page do.
    static void Run(wxWindow* parent);

private:
    void Init();
    void CreateControls();
    void OnRun(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    wxTextCtrl* m_values[6];
    wxChoice* m_types[6];
    wxTextCtrl* m_function;
    wxTextCtrl* m_output;
    double m_vars[6];

    wxDECLARE_DYNAMIC_CLASS(parsertestdlg);
    wxDECLARE_EVENT_TABLE();
};
