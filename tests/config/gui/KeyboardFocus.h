// Keys pressed on the test display one at a time, with the window that holds
// the toolkit's focus after each.
#pragma once

#include <functional>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/FocusWalk.h"

namespace keyfocus {

using focuswalk::HoldsFocus;

// The window of `windows` that holds the focus, or null.
inline wxWindow* Holder(const std::vector<wxWindow*>& windows)
{
    for (wxWindow* w : windows)
        if (HoldsFocus(w))
            return w;
    return nullptr;
}

// One step of a keyboard session: the key, or the text typed, and the window
// expected to hold the focus afterwards.
struct Step {
    int key;             // 0: type `text` instead
    int modifiers;       // wxMOD_SHIFT and the like
    const char* text;
    wxWindow* expected;
};

inline Step Key(int key, wxWindow* expected, int modifiers = wxMOD_NONE) { return {key, modifiers, nullptr, expected}; }
inline Step Type(const char* text, wxWindow* expected) { return {0, wxMOD_NONE, text, expected}; }

// Presses the steps' keys on the test display's keyboard; `each` gets the
// step's index and the window of `windows` holding the focus after it.
inline void Press(const std::vector<Step>& steps, const std::vector<wxWindow*>& windows,
                  const std::function<void(size_t, wxWindow*)>& each)
{
    wxUIActionSimulator keys;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].key)
            keys.Char(steps[i].key, steps[i].modifiers);
        else
            keys.Text(steps[i].text);
        EXPECT_TRUE(guitest::SettleInput(keys));
        each(i, Holder(windows));
    }
}

} // namespace keyfocus
