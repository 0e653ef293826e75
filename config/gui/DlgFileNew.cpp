/*
 * Shows two lists, device series and the types of the selected series, and returns the type
 * chosen. Creation builds the controls and fills both lists; each new series selection fills the
 * types again. Button, double-click and Enter all end in OnOK, which stores the choice in devType
 * before the dialog closes, and dlgFileNew_Choose reads it from there.
 */
#include "config/gui/DlgFileNew.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/model/DevSeries.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgFileNew, DialogBase);

wxBEGIN_EVENT_TABLE(dlgFileNew, DialogBase)
    EVT_LISTBOX(dlgFileNew::ID_SeriesList, dlgFileNew::OnSeriesSelected)
    EVT_BUTTON(wxID_OK, dlgFileNew::OnOK)
    EVT_UPDATE_UI(wxID_OK, dlgFileNew::OnUpdateOK)
    EVT_LISTBOX_DCLICK(dlgFileNew::ID_TypeList, dlgFileNew::OnListActivated)
    EVT_CHAR_HOOK(dlgFileNew::OnCharHook)
wxEND_EVENT_TABLE()

dlgFileNew::dlgFileNew(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                       long style)
{
    Create(parent, id, title, pos, size, style);
}

bool dlgFileNew::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, title, pos, size, style, [&] {
        // The order matters: the lists must exist before they are filled, and FillTypes reads the
        // selected series, so it comes last.
        CreateControls();
        wxArrayString series;
        int selection = -1;
        DevSeries_FillList(series, selection);
        m_series->Set(series);
        if (selection >= 0)
            m_series->SetSelection(selection);
        FillTypes();
    });
}

void dlgFileNew::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_STATIC, _("Device Serial")), 0, wxALL, 5);
    m_series = new wxListBox(this, ID_SeriesList, wxDefaultPosition, FromDIP(wxSize(120, 400)), 0, nullptr,
                             wxLB_SINGLE);
    left->Add(m_series, 1, wxEXPAND | wxALL, 5);
    lists->Add(left, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_STATIC, _("Device Type")), 0, wxALL, 5);
    m_types = new wxListBox(this, ID_TypeList, wxDefaultPosition, FromDIP(wxSize(300, 400)), 0, nullptr,
                            wxLB_SINGLE);
    right->Add(m_types, 1, wxEXPAND | wxALL, 5);
    // Proportion 1 against 0 for the series column: extra width goes to the types.
    lists->Add(right, 1, wxEXPAND);
    top->Add(lists, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(buttons, wxALL, 5, {.okIsDefault = true});
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    m_series->SetFocus();
}

void dlgFileNew::FillTypes()
{
    wxArrayString types;
    int selection = -1;
    DevSeries_FillTypes(m_series->GetStringSelection(), types, selection);
    // Replacing the items drops the old selection, so without a preset from the catalogue no type
    // is selected and OK is disabled.
    m_types->Set(types);
    if (selection >= 0)
        m_types->SetSelection(selection);
}

void dlgFileNew::OnSeriesSelected(wxCommandEvent& event)
{
    FillTypes();
    event.Skip();
}

void dlgFileNew::OnOK(wxCommandEvent& event)
{
    // A series without types leaves nothing to start a project for.
    if (m_types->GetSelection() == wxNOT_FOUND)
        return;
    devType = m_types->GetStringSelection();
    // Skipping lets the dialog's own OK handling run and close it, so devType must be set by now.
    // The return above does not skip, which keeps the dialog open.
    event.Skip();
}

void dlgFileNew::OnUpdateOK(wxUpdateUIEvent& event)
{
    // The pointer is null until CreateControls has run, hence the test before its use.
    event.Enable(m_types && m_types->GetSelection() != wxNOT_FOUND);
}

void dlgFileNew::ChooseOK()
{
    wxWindow* ok = FindWindow(wxID_OK);
    if (!ok || m_types->GetSelection() == wxNOT_FOUND)
        return;
    // The event is sent from the OK button and travels up to the dialog, so OnOK runs just as for
    // a real click and the storing and closing are not repeated here.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->ProcessWindowEvent(click);
}

void dlgFileNew::OnListActivated(wxCommandEvent&)
{
    ChooseOK();
}

void dlgFileNew::OnCharHook(wxKeyEvent& event)
{
    // Enter in the lists is OK (they would take it for themselves); a focused
    // button keeps its own.
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    // Enter is consumed here even when no type is selected and ChooseOK does nothing. With Cancel
    // focused it goes on to that button.
    if (enter && !wxDynamicCast(FindFocus(), wxButton)) {
        ChooseOK();
        return;
    }
    event.Skip();
}

bool dlgFileNew_Choose(wxWindow* parent, wxString& deviceType)
{
    dlgFileNew dlg(parent, wxID_ANY, wxString::FromUTF8("新建文件选项"), wxDefaultPosition, wxSize(400, 300),
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // On cancel `deviceType` keeps the caller's value.
    if (dlg.ShowModal() != wxID_OK)
        return false;
    deviceType = dlg.devType;
    return true;
}
