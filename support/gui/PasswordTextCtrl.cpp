#include "support/gui/PasswordTextCtrl.h"

wxBEGIN_EVENT_TABLE(PasswordTextCtrl, wxTextCtrl)
    EVT_CHAR(PasswordTextCtrl::OnChar)
    EVT_CONTEXT_MENU(PasswordTextCtrl::OnContextMenu)
    EVT_MIDDLE_DOWN(PasswordTextCtrl::OnMiddleButton)
    EVT_MIDDLE_UP(PasswordTextCtrl::OnMiddleButton)
wxEND_EVENT_TABLE()

PasswordTextCtrl::PasswordTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
}

PasswordTextCtrl::~PasswordTextCtrl() = default;

namespace {
// Keys that type no character but only move the caret.
bool MovesCaret(int key)
{
    switch (key) {
    case WXK_LEFT: case WXK_RIGHT: case WXK_UP: case WXK_DOWN: case WXK_HOME: case WXK_END:
    case WXK_NUMPAD_LEFT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_UP: case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
        return true;
    default:
        return false;
    }
}
} // namespace

void PasswordTextCtrl::OnChar(wxKeyEvent& event)
{
    // A typed character comes with its Unicode value; other keys only with a key code.
    const wxChar uni = event.GetUnicodeKey();
    long k = uni != WXK_NONE ? static_cast<long>(uni) : static_cast<long>(event.GetKeyCode());
    if (k == WXK_NUMPAD_ENTER)
        k = WXK_RETURN;

    if (event.ControlDown() || event.AltDown() || k == WXK_SPACE || k == WXK_CONTROL_C)
        return;
    // Code 128 and above: non-ASCII characters and special keys (Shift+Insert pastes),
    // except the keys that only move the caret.
    if (k >= 128 && (uni != WXK_NONE || !MovesCaret(static_cast<int>(k))))
        return;

    if (k == WXK_TAB) {
        if (HasFlag(wxTE_PROCESS_TAB)) {
            WriteText("\t");
            return;
        }
        if (HasFocus() && GetParent()) {
            const int flags = event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                                : wxNavigationKeyEvent::IsForward;
            if (Navigate(flags))
                return;
        }
        event.Skip();
        return;
    }

    if (k == WXK_RETURN) {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
        enter.SetEventObject(this);
        enter.SetString(GetValue());
        if (!HandleWindowEvent(enter) || IsMultiLine())
            event.Skip();
        return;
    }

    if (typedLimit_ != 0 && k > WXK_SPACE && k < WXK_DELETE) {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (GetValue().length() - static_cast<size_t>(to - from) >= typedLimit_)
            return;
    }

    event.Skip();
}

void PasswordTextCtrl::OnContextMenu(wxContextMenuEvent&)
{
}

// On X11 the middle button pastes the primary selection.
void PasswordTextCtrl::OnMiddleButton(wxMouseEvent&)
{
}
