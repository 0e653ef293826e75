#include "editor/gui/InsertDlg.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

namespace {
constexpr int IdObject = 9999;
constexpr int IdPosition = 10000;
constexpr int IdCount = 10001;
} // namespace

wxBEGIN_EVENT_TABLE(CInsertDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CInsertDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CInsertDlg::OnCancel)
    EVT_CLOSE(CInsertDlg::OnClose)
wxEND_EVENT_TABLE()

CInsertDlg::CInsertDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Insert"), wxDefaultPosition, wxSize(250, 190),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    CreateControls();
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void CInsertDlg::CreateControls()
{
    const wxString objects[] = {_(wxString::FromUTF8("块")), _(wxString::FromUTF8("行")),
                                _(wxString::FromUTF8("列"))};
    objectBox = new wxRadioBox(this, IdObject, _(wxString::FromUTF8("对象")), wxPoint(10, 10), wxSize(90, 82), 3,
                               objects, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
    objectBox->SetSelection(0);
    const wxString positions[] = {_(wxString::FromUTF8("光标之前")), _(wxString::FromUTF8("光标之后"))};
    positionBox = new wxRadioBox(this, IdPosition, _(wxString::FromUTF8("位置")), wxPoint(110, 10), wxSize(110, 82),
                                 2, positions, 1, wxRA_SPECIFY_COLS);
    positionBox->SetSelection(0);
    new wxStaticBox(this, wxID_ANY, _(wxString::FromUTF8("数量")), wxPoint(10, 102), wxSize(90, 55), 0,
                    "groupBox");
    countCtrl = new wxSpinCtrl(this, IdCount, wxString(), wxPoint(20, 122), wxSize(80, -1), wxSP_ARROW_KEYS, 1, 1000,
                               count, "wxSpinCtrl");
    auto* insert = new wxButton(this, wxID_OK, _(wxString::FromUTF8("插入")), wxPoint(140, 102), wxSize(80, 25), 0,
                                wxDefaultValidator, "button");
    insert->SetDefault();
    new wxButton(this, wxID_CANCEL, _(wxString::FromUTF8("取消")), wxPoint(140, 132), wxSize(80, 25), 0,
                 wxDefaultValidator, "button");
    SetDefaultItem(insert);
    SetEscapeId(wxID_CANCEL);
    objectBox->SetFocus();
}

void CInsertDlg::OnOK(wxCommandEvent& /*event*/)
{
    const int o = objectBox->GetSelection();
    if (o >= 0 && o <= 2)
        object = o;
    const int p = positionBox->GetSelection();
    if (p == 0 || p == 1)
        position = p;
    count = countCtrl->GetValue();
    EndModal(wxID_OK);
}

void CInsertDlg::OnCancel(wxCommandEvent& /*event*/)
{
    EndModal(wxID_CANCEL);
}

void CInsertDlg::OnClose(wxCloseEvent& /*event*/)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}
