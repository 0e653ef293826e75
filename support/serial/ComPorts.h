// The serial ports of this machine as a numbered list, and the busy test.
//
// The list holds /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* and /dev/serial/by-id/*, in that
// group order, each group sorted with numbers compared by value (ttyS2 before ttyS10);
// ttyS entries without a UART behind them are left out. Ports given explicitly (a
// pseudo-terminal, a link to one) follow in the order given, when they exist as character
// devices and are not listed already. Numbers run from 1 in list order; settings that
// store a port number should also store its path (ComPorts_NumberOf finds it again).
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

struct ComPortInfo
{
    int number = 0;   // 1, 2, ... in list order
    wxString path;    // device path as listed, e.g. "/dev/ttyUSB0"
    bool busy = false;  // only filled when the list was asked with the busy test
    bool denied = false;  // with the busy test: busy because this user may not open it
};

// The current port list; with `testBusy` every entry also gets its busy flag.
std::vector<ComPortInfo> ComPorts_List(bool testBusy = false);

// Path of port `number`, or "" when there is no such port now.
wxString ComPorts_PathOf(int number);
// Number of the port listed under exactly this path, or 0 when it is not listed.
int ComPorts_NumberOf(const wxString& path);

// Ports listed after the scanned ones (process-wide; safe from any thread): the list
// installed with InstallComPortExtraPaths (support/InstallPoints.h), to which a
// path is added once.
void ComPorts_AddExtraPath(const wxString& path);
std::vector<wxString> ComPorts_ExtraPaths();

// True when the device cannot be taken for a link now: it is missing, not a terminal,
// not openable for reading and writing (access, exclusive mode), held open by a process
// (this one included; the creator of a pseudo-terminal does not count), locked with
// flock, or named in a lock file of a live process (/run/lock/LCK..name).
bool ComPort_IsBusy(const wxString& path);

// Why the permissions refuse this process reading and writing a device.
struct ComPortRefusal
{
    enum class Kind {
        None,       // they allow it, or there is no device
        Group,      // the device's group may read and write it: `group` names it
        OwnerOnly,  // its mode lets only its owner read and write it: `owner` names them
    };
    Kind kind = Kind::None;
    wxString group;    // the group's name, else its number
    wxString owner;    // the owner's name, else their number
    unsigned mode = 0;  // the permission bits, e.g. 0600
};
ComPortRefusal ComPort_Refusal(const wxString& path);

// Busy test of port `number`; true also when there is no such port.
bool IsComPortBusy(int number);

// Orders device paths as the list does within a group: digit runs compare by value.
bool ComPorts_PathLess(const std::string& a, const std::string& b);
