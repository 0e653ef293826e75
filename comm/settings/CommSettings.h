// What the link settings panels, the link and its settings file share: the
// recently used TCP hosts, the range of the connect time-out, and the copy of a
// wide text into one of the settings record's 8-bit text fields and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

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
