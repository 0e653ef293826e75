/*
 * Applies the key that opens the editor to its text control, while the test for which keys may
 * open it stays with the base class.
 */
#include "support/gui/grid/MyGridCellTextEditor.h"

#include <wx/textctrl.h>

// A maximum of 0 means no length limit.
MyGridCellTextEditor::MyGridCellTextEditor() : wxGridCellTextEditor(0)
{
}

MyGridCellTextEditor::~MyGridCellTextEditor() = default;

bool MyGridCellTextEditor::IsAcceptedKey(wxKeyEvent& event)
{
    return wxGridCellTextEditor::IsAcceptedKey(event);
}

void MyGridCellTextEditor::StartingKey(wxKeyEvent& event)
{
    wxTextCtrl* text = Text();
    if (!text)
        return;
    int k = event.GetKeyCode();
    // Characters beyond Latin-1 come with no key code, only as Unicode.
    if (k == WXK_NONE)
        k = static_cast<int>(event.GetUnicodeKey());
    if (k == WXK_NONE)
        return;
    // Such a key just empties the text: 233, for example, clears it and inserts nothing.
    if (k > 127) {
        text->Clear();
        return;
    }
    const long p = text->GetInsertionPoint();
    // The position checks leave the text alone for Backspace at the start and Delete at the end.
    if (k == WXK_BACK) {
        if (p > 0)
            text->Remove(p - 1, p);
    } else if (k == WXK_DELETE) {
        if (p < text->GetLastPosition())
            text->Remove(p, p + 1);
    } else {
        text->WriteText(wxString(static_cast<wxChar>(k)));
    }
}
