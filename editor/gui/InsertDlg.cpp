/*
 * Builds the insert form from two radio boxes and a spin control, and copies their state into
 * public fields when OK is pressed. The constructor creates and sizes everything before it centres
 * the window. OnOK is the one handler that writes the fields; Cancel and the close box leave them
 * as they were, so the answers count only after wxID_OK. The stored numbers are the radio indexes
 * themselves, so the order of the labels is part of the contract with the caller.
 */
#include "editor/gui/InsertDlg.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "support/gui/DisplayArea.h"
#include "support/gui/FitSize.h"

namespace {
constexpr int IdObject = 9999;
constexpr int IdPosition = 10000;
constexpr int IdCount = 10001;
} // namespace

wxBEGIN_EVENT_TABLE(CInsertDlg, DialogBase)
    EVT_BUTTON(wxID_OK, CInsertDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CInsertDlg::OnCancel)
    EVT_CLOSE(CInsertDlg::OnClose)
wxEND_EVENT_TABLE()

CInsertDlg::CInsertDlg(wxWindow* parent)
    : DialogBase(parent, wxID_ANY, _("Insert"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    CreateControls();
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void CInsertDlg::CreateControls()
{
    // Two columns: what and how many on the left, where and the buttons on
    // the right; every control takes at least its best size.
    const wxString objects[] = {_(wxString::FromUTF8("块")), _(wxString::FromUTF8("行")),
                                _(wxString::FromUTF8("列"))};
    objectBox = new wxRadioBox(this, IdObject, _(wxString::FromUTF8("对象")), wxDefaultPosition, FromDIP(wxSize(90, -1)),
                               3, objects, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
    objectBox->SetSelection(0);
    const wxString positions[] = {_(wxString::FromUTF8("光标之前")), _(wxString::FromUTF8("光标之后"))};
    positionBox = new wxRadioBox(this, IdPosition, _(wxString::FromUTF8("位置")), wxDefaultPosition,
                                 FromDIP(wxSize(110, -1)), 2, positions, 1, wxRA_SPECIFY_COLS);
    positionBox->SetSelection(0);
    auto* countBox = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _(wxString::FromUTF8("数量")), wxDefaultPosition, wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    // The spin control is a child of the static box, as its sizer expects, and its range of 1 to
    // 1000 rules out a zero or negative count.
    countCtrl = new wxSpinCtrl(countBox->GetStaticBox(), IdCount, wxString(), wxDefaultPosition, FromDIP(wxSize(80, -1)),
                               wxSP_ARROW_KEYS, 1, 1000, count, "wxSpinCtrl");
    countBox->Add(Grown(countCtrl), 0, wxEXPAND | wxALL, FromDIP(5));
    auto* insert = new wxButton(this, wxID_OK, _(wxString::FromUTF8("插入")), wxDefaultPosition, FromDIP(wxSize(80, 25)),
                                0, wxDefaultValidator, "button");
    insert->SetDefault();
    auto* cancel = new wxButton(this, wxID_CANCEL, _(wxString::FromUTF8("取消")), wxDefaultPosition,
                                FromDIP(wxSize(80, 25)), 0, wxDefaultValidator, "button");
    GrowToBestSize({objectBox, positionBox, insert, cancel});

    const int gap = FromDIP(10);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(objectBox, 0, wxEXPAND);
    left->Add(countBox, 0, wxEXPAND | wxTOP, gap);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(positionBox, 0, wxEXPAND);
    // The spacer takes the spare height and so pushes both buttons to the bottom of the column.
    right->AddStretchSpacer();
    right->Add(insert, 0, wxALIGN_RIGHT | wxTOP, gap);
    right->Add(cancel, 0, wxALIGN_RIGHT | wxTOP, FromDIP(5));
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND);
    columns->Add(right, 0, wxEXPAND | wxLEFT, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    // 250 by 190 is the least it takes.
    wxSize least = GetSize();
    // IncTo raises each side on its own: at normal scale a fitted size of 230 by 210 becomes 250
    // by 210.
    least.IncTo(FromDIP(wxSize(250, 190)));
    DisplayArea_SetLeastSize(this, least);
    SetSize(GetMinSize());
    SetDefaultItem(insert);
    SetEscapeId(wxID_CANCEL);
    objectBox->SetFocus();
}

void CInsertDlg::OnOK(wxCommandEvent& /*event*/)
{
    // With nothing selected the index is -1, and the field keeps its earlier value.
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
    // EndModal is valid only while the dialog runs modally; shown modeless, the window has to
    // destroy itself, because this handler replaces the default close.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}
