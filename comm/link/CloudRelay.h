// The cloud relay of the TCP link: a server at the link's host that forwards
// the Modbus traffic to a device after a login line ("***#user,device"), and
// lists a user's devices on the next port ("****?u:user"). The relay link is
// neither encrypted nor authenticated: the lines carry names only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

// The cloud options: the switch and the device start off and empty in every
// run; the user name is kept in the run settings. Written on the GUI thread
// while the link is closed.
extern bool g_cloud_enable;
extern wxString g_cloud_username;
extern wxString g_cloud_devname;
// The devices the last query listed.
extern std::vector<wxString> CloudDeviceList;

// Largest user or device name in bytes (code page 936), as a 100-byte field
// with its zero.
constexpr size_t kCloudNameMaxBytes = 99;

// True when `name` may go into a relay line: not empty, no ",", CR, LF or NUL,
// a CP936 form of at most kCloudNameMaxBytes. Otherwise `why` says what is wrong.
bool Cloud_NameAllowed(const wxString& name, wxString* why = nullptr);

// Why the login cannot be sent with the current options ("" when it can, or
// when the switch is off).
wxString Cloud_LoginProblem();
// After a TCP connect: true when the switch is off (nothing is sent) or the
// whole login line was written on the connected socket; false otherwise.
bool Cloud_SendLogin(int socketFd);

// The relay's device list reply: lines of four comma-separated fields whose
// fourth does not begin with ":0" name a device in their first; duplicates and
// names Cloud_NameAllowed refuses are left out.
std::vector<wxString> Cloud_ParseDeviceReply(const std::string& reply);

enum class CloudQuery {
    Listed,      // a reply came; CloudDeviceList holds what it named
    NoReply,     // connected, but no device list came
    Unreachable, // no connection within the connect time-out
    Refused,     // not asked: a port without a next port, or a bad user name
};
// Asks the relay at host, port + 1 for the user's devices: waits for the
// connection up to connectMs, for the greeting up to 5 s, for the reply up to
// 2 s. Fills CloudDeviceList after a connection, and says the outcome in the
// output pane.
CloudQuery Cloud_QueryDevices(const std::string& host, uint16_t port, uint32_t connectMs, const wxString& user);
