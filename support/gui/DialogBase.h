// The base of the program's dialogs: the two-step creation of a dialog whose
// controls live in its sizer (fit to that sizer, then centred) and the OK and
// Cancel buttons most dialogs end with.
#pragma once

#include <functional>

#include <wx/dialog.h>

class wxButton;
class wxSizer;
class wxStdDialogButtonSizer;

// What a dialog's OK and Cancel buttons are labelled and whether OK is the
// default button. An empty label is the program's "OK" or "Cancel".
struct OkCancelLabels {
    wxString ok{};
    wxString cancel{};
    bool okIsDefault = false;
};

class DialogBase : public wxDialog
{
    wxDECLARE_ABSTRACT_CLASS(DialogBase);

public:
    DialogBase() = default;
    // Creates the window at once, for a dialog that builds its controls in
    // its constructor and fits itself after (FitToSizerAndCentre).
    DialogBase(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
               const wxString& name = wxDialogNameStr)
        : wxDialog(parent, id, caption, pos, size, style, name)
    {
    }

protected:
    // Creates the dialog window (its command events kept from the parent),
    // lets buildControls make the controls and fill them, then sets the
    // dialog's size and minimum size to what its sizer needs (that replaces
    // the size given for creating the window) and centres it. False, with
    // nothing built, when the window cannot be created.
    bool CreateFromSizer(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style, const std::function<void()>& buildControls,
                         int direction = wxBOTH);
    // Adds an OK then a Cancel button to `row`, each with the sizer flags and
    // border given; answers the OK button.
    wxButton* AddOkCancel(wxSizer* row, int flag, int border, const OkCancelLabels& labels = {});
    // The platform's button row with OK and Cancel, realised.
    wxStdDialogButtonSizer* CreateOkCancelRow(const OkCancelLabels& labels = {});
};
