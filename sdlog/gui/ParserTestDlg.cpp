/*
 * Tries out a column expression on six values the user types in. Run, or Enter in a value field,
 * makes ReadVars convert the fields into m_vars, and Evaluate then parses the function and
 * computes it from those numbers. Both use the controls without a null test, so Create must have
 * succeeded first. The parser is the shared g_ParserTestInstance, which is given the function anew
 * on each run.
 */
#include "sdlog/gui/ParserTestDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/expr/ColumnExpression.h"
#include "sdlog/expr/ParserTestValue.h"

namespace {
// Type choice ids for x to w. They cannot be counted up from the first one, because 10196, 10199
// and 10200 between them belong to Clear, Run and the function field.
const int kTypeIds[6] = {10195, 10197, 10198, 10201, 10202, 10203};
// Used twice, as the example label and as the function first shown. With x = 3 it gives 3*3*2 =
// 18; with x = 0 the condition fails and it gives 1.
const char kSample[] = "if(x>1, x*x*(x-1), 1)";
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(parsertestdlg, DialogBase);

wxBEGIN_EVENT_TABLE(parsertestdlg, DialogBase)
    EVT_BUTTON(ParserTest_IdRun, parsertestdlg::OnRun)
    EVT_BUTTON(ParserTest_IdClear, parsertestdlg::OnClear)
    EVT_BUTTON(wxID_EXIT, parsertestdlg::OnExit)
wxEND_EVENT_TABLE()

parsertestdlg::parsertestdlg()
{
    // First half of a two-step creation, also used by the wxWidgets class factory: there is no
    // window and no control until Create is called.
    Init();
}

parsertestdlg::parsertestdlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void parsertestdlg::Init()
{
    // The members have no initial values of their own. This has to run before Create, since
    // afterwards it would wipe the pointers CreateControls has stored.
    for (int i = 0; i < 6; ++i) {
        m_values[i] = nullptr;
        m_types[i] = nullptr;
        m_vars[i] = 0;
    }
    m_function = nullptr;
    m_output = nullptr;
}

bool parsertestdlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void parsertestdlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticBoxSizer* vars = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Vars"));
    top->Add(vars, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxStaticBox* varsBox = vars->GetStaticBox();
    // Six columns filled row by row: names, then value fields, then type choices. Each of the
    // three loops must add its items in the order x to w, or a field ends up under the wrong name.
    wxFlexGridSizer* grid = new wxFlexGridSizer(6, 0, 0);
    vars->Add(grid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const char* names[6] = {"x", "y", "z", "u", "v", "w"};
    for (const char* n : names)
        grid->Add(new wxStaticText(varsBox, wxID_STATIC, n), 0, wxALIGN_CENTER | wxALL, 5);
    for (int i = 0; i < 6; ++i) {
        m_values[i] = new wxTextCtrl(varsBox, ParserTest_IdFirstValue + i, "0", wxDefaultPosition, wxDefaultSize,
                                     wxTE_PROCESS_ENTER);
        // wxEVT_TEXT_ENTER is sent only because the field has wxTE_PROCESS_ENTER.
        m_values[i]->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& e) { OnRun(e); });
        grid->Add(m_values[i], 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    wxArrayString types;
    // Entries are added in type number order, so the selected index is itself the type that
    // ReadVars passes on. Sorting this list would give values the wrong type.
    for (int t = 0; t < DlogVal_Count; ++t)
        types.Add(wxGetTranslation(wxString(DlogVal_Name(t))));
    for (int i = 0; i < 6; ++i) {
        m_types[i] = new wxChoice(varsBox, kTypeIds[i], wxDefaultPosition, wxDefaultSize, types);
        // The entry is found by its text, so it needs the same translation as the list. Without a
        // match nothing is selected and GetSelection returns -1.
        m_types[i]->SetStringSelection(wxGetTranslation(wxString("float")));
        grid->Add(m_types[i], 0, wxALIGN_CENTER | wxALL, 5);
    }

    wxStaticBoxSizer* fun = new wxStaticBoxSizer(wxVERTICAL, this, _("parser fun"));
    top->Add(fun, 0, wxGROW | wxALL, 5);
    fun->Add(new wxStaticText(fun->GetStaticBox(), wxID_STATIC, wxString(kSample) + "\n"), 0, wxGROW | wxALL, 5);
    m_function = new wxTextCtrl(fun->GetStaticBox(), ParserTest_IdFunction, kSample, wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE);
    fun->Add(m_function, 0, wxGROW | wxALL, 5);

    wxStaticBoxSizer* out = new wxStaticBoxSizer(wxVERTICAL, this, _("parser out"));
    top->Add(out, 0, wxGROW | wxALL, 5);
    m_output = new wxTextCtrl(out->GetStaticBox(), ParserTest_IdOutput, wxString(), wxDefaultPosition,
                              wxSize(-1, FromDIP(200)), wxTE_MULTILINE | wxTE_READONLY);
    out->Add(m_output, 0, wxGROW | wxALL, 5);

    wxFlexGridSizer* buttons = new wxFlexGridSizer(4, 0, 0);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->Add(new wxButton(this, ParserTest_IdRun, _("Run")), 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, ParserTest_IdClear, _("Clear")), 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_EXIT, _("&Exit")), 0, wxALIGN_CENTER | wxALL, 5);
    // Escape ends the dialog as "&Exit" does.
    SetEscapeId(wxID_EXIT);
}

void parsertestdlg::ReadVars()
{
    for (int i = 0; i < 6; ++i)
        m_vars[i] = ParserTest_ConvertValue(m_values[i]->GetValue(), m_types[i]->GetSelection());
}

void parsertestdlg::Evaluate()
{
    // Cleared first, so that no earlier result remains beside the new one.
    m_output->Clear();
    const wxString function = m_function->GetValue();
    if (function.empty()) {
        m_output->SetValue("Function is Empty!");
        return;
    }
    // ErrorMsg is asked right after Parse, and Eval is reached only when the message is empty.
    g_ParserTestInstance.Parse(function, SD_EXPRESSION_VARS, false);
    const wxString error = g_ParserTestInstance.ErrorMsg();
    if (!error.empty()) {
        m_output->SetValue(error);
        return;
    }
    // Uses m_vars as ReadVars last left it, so a changed field counts only after another read. %g
    // keeps six significant digits: 1234567 is shown as 1.23457e+06.
    m_output->AppendText(wxString::Format("%g", g_ParserTestInstance.Eval(m_vars)));
}

void parsertestdlg::OnRun(wxCommandEvent&)
{
    ReadVars();
    Evaluate();
}

void parsertestdlg::OnClear(wxCommandEvent&)
{
    m_output->Clear();
}

// EndModal is valid only during a modal run. Otherwise the window is just hidden and keeps its
// contents.
void parsertestdlg::OnExit(wxCommandEvent&)
{
    // The close box and Escape arrive here too (the escape id is wxID_EXIT).
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void parsertestdlg::Run(wxWindow* parent)
{
    // Can live on the stack because ShowModal returns only after the dialog has ended; each call
    // starts again with the sample and zeros.
    parsertestdlg dlg(parent, ParserTest_IdDialog, _("parsertestdlg"), wxDefaultPosition, wxSize(400, 300),
                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dlg.ShowModal();
}
