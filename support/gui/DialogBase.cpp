/*
 * Creates dialogs in a fixed order: the window, then its controls through a callback, then the fit
 * to the sizer and the centring. Both button helpers take their buttons from MakeOkCancel and
 * differ only in the sizer that receives them. The buttons are made as children of the dialog, so
 * the helpers need the window to exist already, as it does inside the callback.
 */
#include "support/gui/DialogBase.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "support/gui/FitToSizer.h"

wxIMPLEMENT_ABSTRACT_CLASS(DialogBase, wxDialog);

namespace {

struct OkCancelButtons {
    wxButton* ok;
    wxButton* cancel;
};

OkCancelButtons MakeOkCancel(wxWindow* dialog, const wxString& ok, const wxString& cancel, bool okIsDefault)
{
    OkCancelButtons made{new wxButton(dialog, wxID_OK, ok.empty() ? _("OK") : ok),
                         new wxButton(dialog, wxID_CANCEL, cancel.empty() ? _("Cancel") : cancel)};
    if (okIsDefault)
        made.ok->SetDefault();
    return made;
}

} // namespace

bool DialogBase::CreateFromSizer(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style, const std::function<void()>& buildControls,
                                 int direction)
{
    // Or-ed onto the current value so that extra styles set earlier stay.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr))
        return false;
    // Calling an empty std::function would throw. The callback has to give the dialog its sizer,
    // since without one the next step only centres the window.
    if (buildControls)
        buildControls();
    FitToSizerAndCentre(this, wxDefaultSize, direction);
    return true;
}

wxButton* DialogBase::AddOkCancel(wxSizer* row, int flag, int border, const OkCancelLabels& labels)
{
    const OkCancelButtons made = MakeOkCancel(this, labels.ok, labels.cancel, labels.okIsDefault);
    row->Add(made.ok, 0, flag, border);
    row->Add(made.cancel, 0, flag, border);
    return made.ok;
}

wxStdDialogButtonSizer* DialogBase::CreateOkCancelRow(const OkCancelLabels& labels)
{
    const OkCancelButtons made = MakeOkCancel(this, labels.ok, labels.cancel, labels.okIsDefault);
    auto* row = new wxStdDialogButtonSizer;
    row->AddButton(made.ok);
    row->AddButton(made.cancel);
    // AddButton only notes each button's role; Realize places them in the platform's order, so it
    // comes after both. The caller must put the returned row into a sizer.
    row->Realize();
    return row;
}
