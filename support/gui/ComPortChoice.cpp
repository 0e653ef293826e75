/*
 * Fills a choice control with serial ports and reads the selection back. The control holds all the
 * state: the number as client data, the path inside the entry text. A mark appended while filling
 * must therefore be one that GetSelComPortPath strips.
 */
#include "support/gui/ComPortChoice.h"

#include <cstdint>
#include <wx/choice.h>
#include <wx/intl.h>

namespace {
const wxString kBusyMark = "**";

// After a port this user may not open: the permission is missing, not the port.
wxString DeniedMark()
{
    return " " + _("(no access)");
}

int NumberAt(const wxChoice* choice, unsigned int i)
{
    // The pointer value itself is the number; it must not be dereferenced or freed.
    return static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(i)));
}
} // namespace

void EnumComPorts(wxChoice* choice)
{
    choice->Clear();
    for (const ComPortInfo& port : ComPorts_List(true)) {
        wxString text = port.path;
        // Denied wins over busy, so an entry carries at most one mark.
        if (port.denied)
            text += DeniedMark();
        else if (port.busy)
            text += kBusyMark;
        choice->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(port.number)));
    }
}

int GetSelComPort(const wxChoice* choice)
{
    if (choice->GetCount() == 0)
        return 1;
    const int sel = choice->GetSelection();
    if (sel == wxNOT_FOUND)
        return 0;
    return NumberAt(choice, static_cast<unsigned int>(sel));
}

wxString GetSelComPortPath(const wxChoice* choice)
{
    const int sel = choice->GetSelection();
    if (sel == wxNOT_FOUND)
        return wxString();
    wxString text = choice->GetString(static_cast<unsigned int>(sel));
    // EndsWith changes `text` only on a match. The second mark is translated, so the language must
    // be the same as when filling.
    if (!text.EndsWith(kBusyMark, &text))
        text.EndsWith(DeniedMark(), &text);
    return text;
}

void SelectComPort(wxChoice* choice, int number)
{
    const unsigned int count = choice->GetCount();
    for (unsigned int i = 0; i < count; ++i) {
        if (NumberAt(choice, i) == number) {
            choice->SetSelection(static_cast<int>(i));
            return;
        }
    }
    if (count > 0)
        choice->SetSelection(0);
}
