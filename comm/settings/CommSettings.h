// The link settings in the run settings file: the "/commSel/" keys of the one
// link's settings record, the cloud relay's user name, and the recently used
// TCP hosts under "/commSet/". Also the copy of a wide text into one of the
// record's 8-bit text fields.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <cstddef>
#include <vector>
#include <wx/string.h>

class wxConfigBase;

// The recently used TCP hosts, the most recent first, at most `limit` of them.
struct RecentHosts {
    std::vector<wxString> items;
    int limit = 16;
};
// The one recent host list (GUI thread).
RecentHosts& RecentHostList();
// Puts `host` at the front; an equal entry (exact comparison) moves there, and
// the last entry goes when the list is full.
void RecentHostList_Add(const wxString& host);

// Fills the link's settings record, the cloud user name and the recent host
// list from the open run settings. A missing key or one that is not a number
// gives its default; a number outside its field's range, or a text that does
// not fit its field, falls back to the default with a line in the output pane.
void LoadCommSettings(wxConfigBase& config);
// Writes the same keys back; host keys beyond the list's count are removed.
void SaveCommSettings(wxConfigBase& config);

// Connect time-outs outside this range are clamped (ms).
constexpr uint32_t kConnectTimeoutMin = 100;
constexpr uint32_t kConnectTimeoutMax = 60000;

// Stores `text` in code page 936 with its terminating zero in a field of
// `size` bytes. A text without a CP936 form, or one that does not fit, is
// refused: false, the field keeps what it held, and `why` (when given) says
// which of the two it was.
bool CopyWxStrToChar(char* destination, size_t size, const wxString& text, wxString* why = nullptr);
template <size_t N>
bool CopyWxStrToChar(char (&destination)[N], const wxString& text, wxString* why = nullptr)
{
    return CopyWxStrToChar(destination, N, text, why);
}
// The text of an 8-bit field (CP936, up to its zero); "" when it is not CP936.
wxString CharFieldToWxStr(const char* field, size_t size);
template <size_t N>
wxString CharFieldToWxStr(const char (&field)[N])
{
    return CharFieldToWxStr(field, N);
}
