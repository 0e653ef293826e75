/*
 * Labels buttons and message boxes with texts that OwnText looks up in one named catalogue. The
 * button keeps its stock id away from the toolkit while a label is being set, and the message box
 * replaces the label of each button it shows.
 */
#include "support/gui/OwnLabelButton.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

wxString OwnText(const char* key)
{
    // A key without a translation comes back as it is, so the English text is shown.
    return wxGetTranslation(wxString::FromUTF8(key), "lang");
}

OwnLabelButton::OwnLabelButton(wxWindow* parent, wxWindowID id, const char* key, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxButton(parent, wxID_ANY, OwnText(key), pos, size, style, validator, name)
{
    SetId(id);
}

void OwnLabelButton::SetLabel(const wxString& label)
{
    // A stock id would bring the stock text back.
    const wxWindowID id = GetId();
    SetId(wxID_NONE);
    wxButton::SetLabel(label);
    // Put back so that the button's events and searches by id find the stock id again.
    SetId(id);
}

int OwnLabelMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // As wxMessageBox: OK when no button is named, an icon when none is.
    if (!(style & (wxOK | wxYES_NO | wxCANCEL)))
        style |= wxOK;
    // Without an icon in the style, wxYES_NO gets the question icon and a plain wxOK the
    // information icon.
    if (!(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog dialog(parent, text, caption, style);
    // wxTRANSLATE only marks the literal for the catalogue tools; OwnText does the lookup at run
    // time.
    const wxString ok = OwnText(wxTRANSLATE("OK"));
    const wxString yes = OwnText(wxTRANSLATE("&Yes"));
    const wxString no = OwnText(wxTRANSLATE("&No"));
    const wxString cancel = OwnText(wxTRANSLATE("Cancel"));
    // Tested first, because the wxYES_NO test below would match as well and leave Cancel with its
    // stock text.
    if ((style & wxYES_NO) && (style & wxCANCEL))
        dialog.SetYesNoCancelLabels(yes, no, cancel);
    else if (style & wxYES_NO)
        dialog.SetYesNoLabels(yes, no);
    else if (style & wxCANCEL)
        dialog.SetOKCancelLabels(ok, cancel);
    else
        dialog.SetOKLabel(ok);
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    case wxID_CANCEL:
        return wxCANCEL;
    default:
        return wxOK;
    }
}
