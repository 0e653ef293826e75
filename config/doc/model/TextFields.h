// Parsers shared by the model loader and the configuration pages: trimmed
// splits, IPv4 addresses, ports, e-mail addresses and host names, and the copy
// of a text into a fixed 8-bit field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

// Splits at any character of `separators`, then trims every piece (rules in
// the .cpp). The output is cleared first.
void StrSplitTrim(wxArrayString& out, const wxString& text, const wxString& separators);
void StrSplitBar(wxArrayString& out, const wxString& text);
void StrSplitAt(wxArrayString& out, const wxString& text);
void StrSplitComma(wxArrayString& out, const wxString& text);

// Dotted IPv4 text into four bytes in the order written.
bool StrToIpv4(const wxString& text, uint8_t address[4]);
// Port 1 to 65534; trims `text` in place first.
bool StrToPort(wxString& text, uint16_t& port);
// Checks an e-mail address and copies it with its zero into a field of
// `fieldSize` bytes; a text that does not fit is refused.
bool StrCheckEmail(const wxString& text, char* field, size_t fieldSize);
// Checks a host name (not an IPv4 address) and copies it like StrCheckEmail.
bool StrCheckHostName(const wxString& text, char* field, size_t fieldSize);

wxString Ipv4ToStr(const uint8_t address[4]);
// The 8-bit form of `text` into n bytes: zero-padded when shorter, no zero when
// it fills them. A text without an 8-bit form leaves the field all zero and
// answers false.
bool StrToCharArray(char* field, const wxString& text, size_t n);
