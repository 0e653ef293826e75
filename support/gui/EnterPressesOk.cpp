/*
 * Turns an unmodified Enter into a click event for the dialog's OK button and tells the char hook
 * whether the key is used up.
 */
#include "support/gui/EnterPressesOk.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/window.h>

bool PressOkOnEnter(wxWindow* dialog, const wxKeyEvent& event, EnterWithoutOk withoutOk)
{
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE)
        return false;
    if (dynamic_cast<wxButton*>(wxWindow::FindFocus()))
        return false;
    wxWindow* ok = dialog ? dialog->FindWindow(wxID_OK) : nullptr;
    if (!ok || !ok->IsEnabled())
        return withoutOk == EnterWithoutOk::Swallow;
    // As a command event the click also travels up to handlers on the dialog; the answer is true
    // even when none takes it.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
    return true;
}
