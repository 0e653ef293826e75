// A choice control listing the serial ports: each entry is a port path ("**" appended
// when the port is busy, " (no access)" when this user may not open it) with the port
// number as its client data.
#pragma once

#include <wx/string.h>

#include "support/serial/ComPorts.h"
#include "support/time/LocalTimeText.h"

class wxChoice;

// Fills the choice with the port list (ComPorts_List), marking busy ports with "**"
// and those this user may not open with " (no access)".
void EnumComPorts(wxChoice* choice);
// Port number of the selected entry; 1 when the choice is empty, 0 when nothing is selected.
int GetSelComPort(const wxChoice* choice);
// Device path of the selected entry (without its mark); "" when nothing is selected.
wxString GetSelComPortPath(const wxChoice* choice);
// Selects the first entry with this port number, else the first entry.
void SelectComPort(wxChoice* choice, int number);

// The helpers under the utility type that callers name them by.
struct Cmylib
{
    static void EnumComPorts(wxChoice* choice) { ::EnumComPorts(choice); }
    static bool IsComPortBusy(int number) { return ::IsComPortBusy(number); }
    static int GetSelComPort(const wxChoice* choice) { return ::GetSelComPort(choice); }
    static void SelectComPort(wxChoice* choice, int number) { ::SelectComPort(choice, number); }
    static wxString GetLocalTimeText() { return ::GetLocalTimeText(); }
};
