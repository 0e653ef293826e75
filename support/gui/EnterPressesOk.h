// Enter in a dialog's fields presses its OK button, from the dialog's
// wxEVT_CHAR_HOOK handler.
#pragma once

class wxKeyEvent;
class wxWindow;

// What an Enter press that finds no enabled OK button does.
enum class EnterWithoutOk {
    PassOn,  // the event goes on as it would without the hook
    Swallow  // the event ends here: the key does nothing
};

// For a key event of `dialog`'s char hook: Enter (main or keypad, without
// modifiers) while the focus is not on a button sends a click of the
// dialog's enabled wxID_OK button, and answers true (the event is taken).
// A focused button keeps Enter for itself. When there is no enabled OK
// button, answers `withoutOk == EnterWithoutOk::Swallow`. Other keys answer
// false: the hook skips the event then.
bool PressOkOnEnter(wxWindow* dialog, const wxKeyEvent& event, EnterWithoutOk withoutOk = EnterWithoutOk::PassOn);
