/*
 * Edits one route row in a modal dialog, with a check box for each slave uid and a choice for the
 * master station. The opening function finds the owning channel's name, then the dialog builds its
 * controls and fills them from the row text. OK packs the boxes and the choice back into text,
 * which is copied to the caller; any other ending leaves the caller's string as it was.
 */
#include "config/channels/gui/RouteEditDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/doc/model/ChnLookup.h"
#include "support/gui/EnterPressesOk.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlg_routerEdit, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_routerEdit, DialogBase)
    EVT_BUTTON(RouteEditId::ClearAll, dlg_routerEdit::OnClearAllClick)
    EVT_BUTTON(RouteEditId::SelectAll, dlg_routerEdit::OnSelectAllClick)
    EVT_BUTTON(wxID_OK, dlg_routerEdit::OnOkClick)
    EVT_CHAR_HOOK(dlg_routerEdit::OnCharHook)
wxEND_EVENT_TABLE()

dlg_routerEdit::dlg_routerEdit() = default;

bool dlg_routerEdit::Create(int row, const wxString& routeText, const wxString& ownName, wxWindow* parent,
                            wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                            long style)
{
    row_ = row;
    // Rows count from 0 and uids from 1, so with 32 uids a row, row 2 starts at uid 65.
    firstUid_ = Route_UidsPerRow * row + 1;
    ownName_ = ownName;
    // The controls come before the route text because loading it writes to the boxes and the
    // choice. The members above are set first: the labels need firstUid_ and the master list needs
    // ownName_.
    return CreateFromSizer(parent, id, caption, pos, size, style, [&] {
        CreateControls();
        LoadRoute(routeText);
    });
}

void dlg_routerEdit::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* masterBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("master station selete"));
    top->Add(masterBox, 0, wxGROW | wxALL, 5);
    masterBox->Add(new wxStaticText(masterBox->GetStaticBox(), wxID_STATIC, _("selete port:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    master_ = new wxChoice(masterBox->GetStaticBox(), RouteEditId::Master);
    masterBox->Add(master_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* uidBox = new wxStaticBoxSizer(wxVERTICAL, this, _("enable slave uid (1-32, 33-64, 65-96, 97-128)"));
    top->Add(uidBox, 0, wxGROW | wxALL, 5);
    wxWindow* box = uidBox->GetStaticBox();
    // 16 columns of uids with a spacer column after every fourth.
    auto* grid = new wxFlexGridSizer(0, 19, 0, 0);
    uidBox->Add(grid, 0, wxALL, 5);
    boxes_.assign(Route_UidsPerRow, nullptr);
    // For row 0 this gives four grid lines: labels 1 to 16, their boxes, labels 17 to 32, their
    // boxes. Each line adds 16 cells and spacers before columns 4, 8 and 12, which fills the 19
    // columns exactly; one cell more or less would shift all that follow.
    for (int half = 0; half < 2; ++half) {
        for (int line = 0; line < 2; ++line) {
            for (int col = 0; col < 16; ++col) {
                if (col && col % 4 == 0)
                    grid->Add(5, 5);
                const int i = 16 * half + col;
                if (line == 0) {
                    grid->Add(new wxStaticText(box, wxID_STATIC, wxString::Format("%d", firstUid_ + i)), 0,
                              wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 2);
                } else {
                    // All the boxes share one window id, so code reaches a box by its index in
                    // boxes_.
                    boxes_[i] = new wxCheckBox(box, RouteEditId::UidBox, wxString());
                    grid->Add(boxes_[i], 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 2);
                }
            }
        }
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, RouteEditId::ClearAll, _("Clear all")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, RouteEditId::SelectAll, _("Selete all")), 0, wxALL, 5);
    AddOkCancel(buttons, wxALL, 5, {.okIsDefault = true});
}

void dlg_routerEdit::LoadRoute(const wxString& routeText)
{
    routerEdit_ParseRoute(routeText, mask_, masterName_);
    UpdateControls();
}

void dlg_routerEdit::UpdateControls()
{
    // Bit i stands for uid firstUid_ + i: mask 0x5 on row 0 ticks uids 1 and 3.
    for (int i = 0; i < Route_UidsPerRow; ++i)
        boxes_[i]->SetValue((mask_ >> i) & 1);
    wxArrayString names;
    Chn_FillNames(names);
    if (!ownName_.empty()) {
        const int own = names.Index(ownName_);
        if (own != wxNOT_FOUND)
            names.RemoveAt(static_cast<size_t>(own));
    }
    master_->Set(names);
    // A master that is not offered is not found, which leaves the choice without a selection; OK
    // then writes it as "<None>".
    master_->SetSelection(master_->FindString(masterName_, true));
}

void dlg_routerEdit::OnOkClick(wxCommandEvent& event)
{
    // The mask is rebuilt from zero, so an unticked box clears its bit. The shift is unsigned
    // because the last box uses bit 31.
    mask_ = 0;
    for (int i = 0; i < Route_UidsPerRow; ++i)
        if (boxes_[i]->GetValue())
            mask_ |= 1u << i;
    const int sel = master_->GetSelection();
    masterName_ = sel == wxNOT_FOUND ? wxString("<None>") : master_->GetString(static_cast<unsigned>(sel));
    result_ = routerEdit_RouteText(mask_, masterName_);
    // Skipping lets the dialog's standard OK handling close it, by which time result_ is already
    // filled.
    event.Skip();
}

void dlg_routerEdit::OnClearAllClick(wxCommandEvent& event)
{
    for (wxCheckBox* b : boxes_)
        b->SetValue(false);
    event.Skip();
}

void dlg_routerEdit::OnSelectAllClick(wxCommandEvent& event)
{
    for (wxCheckBox* b : boxes_)
        b->SetValue(true);
    event.Skip();
}

void dlg_routerEdit::OnCharHook(wxKeyEvent& event)
{
    // Keys that were not used to press OK go on to the focused control.
    if (!PressOkOnEnter(this, event))
        event.Skip();
}

bool RouteEditDialog_Open(int index, const wxString& rowText, wxWindow* parent, wxString& result)
{
    // The protocol page above the route choice carries the channel's name;
    // outside one, the choice's own parent does.
    wxWindow* named = parent ? parent->GetParent() : nullptr;
    for (wxWindow* w = named; w; w = w->GetParent())
        if (dynamic_cast<ProtocolPanel*>(w)) {
            named = w;
            break;
        }
    // Without a window to name the channel the name is empty, and no entry is taken out of the
    // master list.
    const wxString ownName = named ? named->GetLabel() : wxString();
    dlg_routerEdit dlg;
    dlg.Create(index, rowText, ownName, parent, RouteEdit_WindowId, RouteEdit_Title(), wxDefaultPosition,
               RouteEdit_Size(), RouteEdit_Style());
    if (dlg.ShowModal() != wxID_OK)
        return false;
    result = dlg.Result();
    return true;
}
