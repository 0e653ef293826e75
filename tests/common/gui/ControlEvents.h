// The events a control sends when the user works it, sent from the control
// itself so that they reach its own handlers first and then travel up to its
// parents as the real ones do. None of them runs the event loop.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/spinctrl.h>

namespace guitest {

// A click of `button`; true when a handler took it.
inline bool Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    return button->ProcessWindowEvent(event);
}

// A click of the button `id` inside `window`; with no such child (a command
// that only a menu or a tool offers) `window` sends it. True when a handler
// took it.
inline bool Click(wxWindow* window, int id)
{
    wxWindow* button = window->FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    return (button ? button : window)->ProcessWindowEvent(event);
}

// Item `n` chosen in a choice: the selection changes, then the choice tells.
inline void Pick(wxChoice* choice, int n)
{
    choice->SetSelection(n);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(n);
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

// Item `n` chosen in a drop-down list.
inline void Pick(wxComboBox* box, int n)
{
    box->SetSelection(n);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetInt(n);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

// A spin control set to `value`, then its change event.
inline void Spin(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->ProcessWindowEvent(event);
}

// A check box set to `on`, then its event.
inline void Check(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(on);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

// A check box clicked: its mark turns over, then it tells.
inline void Toggle(wxCheckBox* box) { Check(box, !box->GetValue()); }

} // namespace guitest
