// Enter in a dialog's field presses its OK button; a focused button, other
// keys and a dialog without an enabled OK keep the default handling.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "support/gui/EnterPressesOk.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// A dialog with a field, a button of its own and (optionally) OK, counting
// the clicks OK gets.
struct EnterDialog {
    explicit EnterDialog(bool withOk)
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "enter");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        field = new wxTextCtrl(dialog, wxID_ANY);
        other = new wxButton(dialog, wxID_ANY, "Other");
        sizer->Add(field);
        sizer->Add(other);
        if (withOk) {
            ok = new wxButton(dialog, wxID_OK, "OK");
            sizer->Add(ok);
        }
        dialog->SetSizerAndFit(sizer);
        // Button clicks travel up from the button to the dialog, so one handler sees them all; a
        // click on the other button adds 0. The event is not skipped, so wxDialog's own handling
        // of wxID_OK does not run and the dialog stays open for the next case.
        dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { okClicks += e.GetId() == wxID_OK; });
        dialog->Show();
    }
    // The handler above holds a pointer to this struct, so the deferred deletion of the dialog is
    // given its turn while the struct still exists.
    ~EnterDialog() { dialog->Destroy(); guitest::Yield(); }

    // Focus may arrive only after events are processed, so this waits until wxWidgets reports it.
    // Without the wait, a key could be judged by the previous case's focus.
    void FocusOn(wxWindow* w)
    {
        w->SetFocus();
        ASSERT_TRUE(guitest::YieldUntil([w] { return wxWindow::FindFocus() == w; }));
    }

    wxDialog* dialog;
    wxTextCtrl* field;
    wxButton* other;
    // Stays null when the dialog is made without OK.
    wxButton* ok = nullptr;
    int okClicks = 0;
};

// Builds the key event by hand and hands it straight to the tested function, so no real key press
// or window manager is involved.
wxKeyEvent CharHookKey(int code, int modifiers = wxMOD_NONE)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetAltDown(modifiers & wxMOD_ALT);
    return event;
}

struct EnterCase {
    const char* what;
    int key;
    int modifiers;
    bool focusOnButton;
    bool okEnabled;
    EnterWithoutOk withoutOk;
    // The expected return value, kept apart from the clicks: a swallowed Enter with OK disabled is
    // taken (true) yet gives 0 clicks.
    bool taken;
    int clicks;
};

TEST(EnterPressesOk, EnterInAFieldClicksAnEnabledOk)
{
    const EnterCase cases[] = {
        {"Enter in the field", WXK_RETURN, wxMOD_NONE, false, true, EnterWithoutOk::PassOn, true, 1},
        {"keypad Enter in the field", WXK_NUMPAD_ENTER, wxMOD_NONE, false, true, EnterWithoutOk::PassOn, true, 1},
        {"Enter, swallowing dialog", WXK_RETURN, wxMOD_NONE, false, true, EnterWithoutOk::Swallow, true, 1},
        {"Ctrl+Enter", WXK_RETURN, wxMOD_CONTROL, false, true, EnterWithoutOk::Swallow, false, 0},
        {"Shift+Enter", WXK_RETURN, wxMOD_SHIFT, false, true, EnterWithoutOk::PassOn, false, 0},
        {"another key", 'A', wxMOD_NONE, false, true, EnterWithoutOk::Swallow, false, 0},
        {"Escape", WXK_ESCAPE, wxMOD_NONE, false, true, EnterWithoutOk::Swallow, false, 0},
        {"Enter on a button", WXK_RETURN, wxMOD_NONE, true, true, EnterWithoutOk::Swallow, false, 0},
        {"Enter, OK disabled, passed on", WXK_RETURN, wxMOD_NONE, false, false, EnterWithoutOk::PassOn, false, 0},
        {"Enter, OK disabled, swallowed", WXK_RETURN, wxMOD_NONE, false, false, EnterWithoutOk::Swallow, true, 0},
    };
    // One dialog serves all the cases, so each pass sets the counter, OK's enabled state and the
    // focus anew; otherwise the disabled OK of one case would leak into the next.
    EnterDialog d(true);
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        d.okClicks = 0;
        d.ok->Enable(c.okEnabled);
        // The cast gives both branches a common pointer type, as wxButton and wxTextCtrl pointers
        // do not convert to each other.
        d.FocusOn(c.focusOnButton ? static_cast<wxWindow*>(d.other) : d.field);
        const wxKeyEvent key = CharHookKey(c.key, c.modifiers);
        EXPECT_EQ(PressOkOnEnter(d.dialog, key, c.withoutOk), c.taken);
        // Read without yielding first: the click has to be delivered before PressOkOnEnter
        // returns.
        EXPECT_EQ(d.okClicks, c.clicks);
    }
}

TEST(EnterPressesOk, ADialogWithoutOkPassesEnterOnOrSwallowsIt)
{
    EnterDialog d(false);
    d.FocusOn(d.field);
    // Called without a third argument, the function must behave as with PassOn: nothing is pressed
    // and the key is left to others.
    EXPECT_FALSE(PressOkOnEnter(d.dialog, CharHookKey(WXK_RETURN)));
    EXPECT_TRUE(PressOkOnEnter(d.dialog, CharHookKey(WXK_RETURN), EnterWithoutOk::Swallow));
    EXPECT_EQ(d.okClicks, 0);
}

} // namespace
