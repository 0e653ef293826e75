// Keyboard focus in page tests: the controls a page offers to Tab, and where
// the toolkit's focus is.
#pragma once

#include <dlfcn.h>
#include <vector>
#include <wx/statbox.h>
#include <wx/window.h>

namespace pagetest {

// The controls below `root` that take the focus from the keyboard; the
// windows inside such a control are left out.
inline void Focusable(wxWindow* root, std::vector<wxWindow*>& out)
{
    for (wxWindow* w : root->GetChildren()) {
        if (!w->IsShown() || !w->IsEnabled())
            continue;
        if (w->AcceptsFocusFromKeyboard() && !dynamic_cast<wxStaticBox*>(w))
            out.push_back(w);
        else
            Focusable(w, out);
    }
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

} // namespace pagetest
