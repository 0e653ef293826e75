// Walking a window's controls with real Tab presses on the test display: the
// controls that take the keyboard focus, where the toolkit's focus is, and
// the order in which Tab reaches them.
#pragma once

#include <algorithm>
#include <dlfcn.h>
#include <vector>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "tests/common/gui/GuiTestUtil.h"

namespace focuswalk {

// The shown, enabled controls below `root` that take the focus from the
// keyboard, in child order; the windows inside such a control are left out,
// and of a group of radio buttons only the selected one is Tab's stop.
inline void Focusable(wxWindow* root, std::vector<wxWindow*>& out)
{
    for (wxWindow* w : root->GetChildren()) {
        if (!w->IsShown() || !w->IsEnabled() || w->IsTopLevel())
            continue;
        auto* radio = dynamic_cast<wxRadioButton*>(w);
        if (radio && !radio->GetValue())
            continue;
        if (w->AcceptsFocusFromKeyboard() && !dynamic_cast<wxStaticBox*>(w))
            out.push_back(w);
        else
            Focusable(w, out);
    }
}

inline std::vector<wxWindow*> Focusable(wxWindow* root)
{
    std::vector<wxWindow*> out;
    Focusable(root, out);
    return out;
}

// Whether the toolkit's focus is in `w` or inside it (the button inside a
// choice, for one, which the window's own focus tracking does not see).
inline bool HoldsFocus(wxWindow* w)
{
    using Widget = void* (*)(void*);
    using Ancestor = int (*)(void*, void*);
    static const auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto focus = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static const auto ancestor = reinterpret_cast<Ancestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    if (!toplevel || !focus || !ancestor)
        return wxWindow::FindFocus() == w;
    void* widget = w->GetHandle();
    void* f = focus(toplevel(widget));
    return f && (f == widget || ancestor(f, widget));
}

// The toolkit's focus widget of the top-level window of `w`.
inline void* FocusWidget(wxWindow* w)
{
    using Widget = void* (*)(void*);
    static const auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto focus = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    if (!toplevel || !focus)
        return wxWindow::FindFocus();
    return focus(toplevel(w->GetHandle()));
}

// Puts the focus on `w` and runs the event loop until its top-level window is
// the active one and the focus is in `w`, so that keys sent now reach it.
inline bool FocusForKeys(wxWindow* w)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w));
    if (top)
        top->Raise();
    w->SetFocus();
    return guitest::YieldUntil([&] { return (!top || top->IsActive()) && HoldsFocus(w); });
}

// Puts the focus on the first of `controls` and presses Tab until each was
// reached (or twice their number and a few more), each press waited for until
// the focus has moved; the controls in the order Tab first reached them.
inline std::vector<wxWindow*> TabWalk(const std::vector<wxWindow*>& controls)
{
    std::vector<wxWindow*> reached;
    if (controls.empty() || !FocusForKeys(controls.front()))
        return reached;
    wxUIActionSimulator keys;
    for (size_t k = 0; k < 2 * controls.size() + 6 && reached.size() < controls.size(); ++k) {
        for (wxWindow* w : controls)
            if (HoldsFocus(w) && std::find(reached.begin(), reached.end(), w) == reached.end())
                reached.push_back(w);
        void* before = FocusWidget(controls.front());
        keys.Char(WXK_TAB);
        // A focus that stays where it was is a stuck walk: the bound ends it.
        guitest::YieldUntil([&] { return FocusWidget(controls.front()) != before; }, 10);
    }
    return reached;
}

} // namespace focuswalk
