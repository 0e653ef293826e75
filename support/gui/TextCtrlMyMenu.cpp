/*
 * Replaces the text control's context menu with Copy and Clear all, whose commands come back
 * through the event table. Copy takes the selection or, without one, the line the caret is on.
 */
#include "support/gui/TextCtrlMyMenu.h"

#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "support/gui/ClipboardOffers.h"

wxBEGIN_EVENT_TABLE(wxTextCtrl_MyMenu, wxTextCtrl)
    EVT_CONTEXT_MENU(wxTextCtrl_MyMenu::OnContextMenu)
    EVT_MENU(wxID_COPY, wxTextCtrl_MyMenu::OnCopy)
    EVT_MENU(wxTextCtrl_MyMenu::ID_CLEAR_ALL, wxTextCtrl_MyMenu::OnClearAll)
wxEND_EVENT_TABLE()

wxPoint wxTextCtrl_MyMenu::PopupPosition(const wxPoint& screenPos) const
{
    // A menu opened from the keyboard carries no mouse position, so it appears mid-control: at
    // (100, 50) for a size of 200 by 100.
    if (screenPos == wxDefaultPosition) {
        const wxSize size = GetSize();
        return wxPoint(size.x / 2, size.y / 2);
    }
    return ScreenToClient(screenPos);
}

bool wxTextCtrl_MyMenu::CopyText(wxString& text) const
{
    text = GetStringSelection();
    if (!text.empty())
        return true;
    long column = 0, line = 0;
    // On failure OnCopy leaves the clipboard as it was; an empty line still counts as success.
    if (!PositionToXY(GetInsertionPoint(), &column, &line))
        return false;
    text = GetLineText(line);
    return true;
}

void wxTextCtrl_MyMenu::OnContextMenu(wxContextMenuEvent& event)
{
    wxMenu menu;
    menu.Append(wxID_COPY, _("Copy"));
    menu.AppendSeparator();
    menu.Append(ID_CLEAR_ALL, _("Clear all"));
    // PopupMenu returns once the menu is closed, so the menu can live on the stack.
    PopupMenu(&menu, PopupPosition(event.GetPosition()));
}

void wxTextCtrl_MyMenu::OnCopy(wxCommandEvent&)
{
    // Selects the ordinary clipboard instead of X11's primary selection.
    wxTheClipboard->UsePrimarySelection(false);
    wxString text;
    if (!CopyText(text))
        return;
    Clipboard_Put(new wxTextDataObject(text));
}

void wxTextCtrl_MyMenu::OnClearAll(wxCommandEvent&)
{
    Clear();
}
