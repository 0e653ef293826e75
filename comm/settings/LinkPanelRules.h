// How the link settings panels read their number fields and their lists: each
// rule takes the field's text and gives the value stored in the settings
// record, or refuses it with a message that names the field and its range.
#pragma once

#include <cstdint>
#include <wx/string.h>

// The leading decimal integer of a text as "%ld" reads it: blanks skipped, a
// sign allowed, the rest ignored. False when no integer can be read.
bool LeadingLong(const wxString& text, long& value);

// Serial panel: response time-out 5..65535 (5 without a number), delay 0..1000
// (0 without a number or when negative).
uint16_t SerialResponseTimeoutOf(const wxString& text);
uint16_t SerialDelayOf(const wxString& text);

// TCP panel. Port: 502 without a number; outside 1..65535 refused (false,
// `why` set). Connect time-out: 3000 without a number, clamped to 100..60000.
// Delay: 0 without a number or when negative, at most 1000. Response time-out:
// 1 without a number or below 1, at most 8000.
bool TcpPortOf(const wxString& text, uint16_t& port, wxString& why);
uint32_t TcpConnectTimeoutOf(const wxString& text);
uint16_t TcpDelayOf(const wxString& text);
uint16_t TcpResponseTimeoutOf(const wxString& text);

// USB panel: time-out 100..3000 (100 without a number).
uint32_t UsbTimeoutOf(const wxString& text);

// The serial panel's baud-rate list: entry texts and rates, in list order.
constexpr int kSerialBaudCount = 10;
extern const char* const SerialBaudEntries[kSerialBaudCount];
extern const uint32_t SerialBaudRates[kSerialBaudCount];
// List index of a rate; index 1 (9600) for a rate not in the list.
int SerialBaudIndexOf(uint32_t baud);
// Rate of a list index; 9600 for no selection or an index outside the list.
uint32_t SerialBaudOfIndex(int index);
