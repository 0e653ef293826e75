/*
 * Turns the text of the link panels' number fields into settings values. NumberPrefix cuts out the
 * leading digits; the serial response time-out converts them itself, the other rules through
 * LeadingLong. Each rule then substitutes a default, limits the value or, for the TCP port,
 * refuses it. Text after the digits is ignored, so "300ms" reads as 300. The baud lookups map
 * between list index and rate, both falling back to 9600.
 */
#include "comm/settings/LinkPanelRules.h"

#include "comm/settings/CommSettings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <wx/intl.h>

// The two arrays run in parallel and the position is the list index, so an entry must be added or
// moved in both; 2400 and 1200 stand last, so the rates are not sorted.
const char* const SerialBaudEntries[kSerialBaudCount] = {"4800bps ", "9600bps ", "14400bps", "19200bps",
                                                         "28800bps", "38400bps", "57600bps", "115200bps",
                                                         "2400bps",  "1200bps"};
const uint32_t SerialBaudRates[kSerialBaudCount] = {4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 2400, 1200};

namespace {

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The digits at the start of `text` after blanks (and a sign when `sign`).
std::string NumberPrefix(const wxString& text, bool sign)
{
    std::string s;
    auto it = text.begin();
    while (it != text.end() && IsBlank(*it))
        ++it;
    if (sign && it != text.end() && (*it == '+' || *it == '-')) {
        s += static_cast<char>((*it).GetValue());
        ++it;
    }
    while (it != text.end() && *it >= '0' && *it <= '9') {
        s += static_cast<char>((*it).GetValue());
        ++it;
    }
    return s;
}

} // namespace

bool LeadingLong(const wxString& text, long& value)
{
    const std::string s = NumberPrefix(text, true);
    if (s.empty() || s == "+" || s == "-")
        return false;
    errno = 0;
    // strtol stops at LONG_MAX or LONG_MIN on overflow, so an overlong number still returns true
    // and meets the caller's range check.
    value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

uint16_t SerialResponseTimeoutOf(const wxString& text)
{
    // No sign is accepted here: "-3" and "+20" yield no digits and give 5.
    const std::string digits = NumberPrefix(text, false);
    if (digits.empty())
        return 5;
    // Any number above 65535, however long, gives 65535.
    const std::string trimmed = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    // Leading zeros are gone by now, so "0000120" counts as three digits and gives 120, while
    // "100000" has six and stops here before strtol.
    if (trimmed.size() > 5)
        return 65535;
    const long v = trimmed.empty() ? 0 : std::strtol(trimmed.c_str(), nullptr, 10);
    return static_cast<uint16_t>(std::clamp(v, 5L, 65535L));
}

uint16_t SerialDelayOf(const wxString& text)
{
    long v = 0;
    if (!LeadingLong(text, v) || v < 0)
        return 0;
    return static_cast<uint16_t>(std::min(v, 1000L));
}

bool TcpPortOf(const wxString& text, uint16_t& port, wxString& why)
{
    long v = 0;
    if (!LeadingLong(text, v)) {
        port = 502;
        return true;
    }
    // `port` keeps its value on refusal; "0" is refused, whereas an empty field took 502 above.
    if (v < 1 || v > 65535) {
        why = wxString::Format(wxGetTranslation("The port must be a number from 1 to 65535 (it is %s)."), text);
        return false;
    }
    port = static_cast<uint16_t>(v);
    return true;
}

uint32_t TcpConnectTimeoutOf(const wxString& text)
{
    long v = 0;
    if (!LeadingLong(text, v))
        return 3000;
    // A negative number is clamped too: "-5" gives 100, not the 3000 of an empty field.
    return static_cast<uint32_t>(
        std::clamp(v, static_cast<long>(kConnectTimeoutMin), static_cast<long>(kConnectTimeoutMax)));
}

uint16_t TcpDelayOf(const wxString& text)
{
    long v = 0;
    if (!LeadingLong(text, v) || v < 0)
        return 0;
    return static_cast<uint16_t>(std::min(v, 1000L));
}

uint16_t TcpResponseTimeoutOf(const wxString& text)
{
    long v = 0;
    if (!LeadingLong(text, v) || v < 1)
        return 1;
    return static_cast<uint16_t>(std::min(v, 8000L));
}

uint32_t UsbTimeoutOf(const wxString& text)
{
    long v = 0;
    if (!LeadingLong(text, v) || v < 100)
        return 100;
    return static_cast<uint32_t>(std::min(v, 3000L));
}

int SerialBaudIndexOf(uint32_t baud)
{
    for (int i = 0; i < kSerialBaudCount; ++i) {
        if (SerialBaudRates[i] == baud)
            return i;
    }
    return 1;
}

uint32_t SerialBaudOfIndex(int index)
{
    return index >= 0 && index < kSerialBaudCount ? SerialBaudRates[index] : 9600;
}
