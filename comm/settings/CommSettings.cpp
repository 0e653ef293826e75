/*
 * Holds the process-wide recent host list, which a newly used host enters at the front, and
 * converts text between wxString and fixed-size CP936 fields, refusing text that would not fit
 * whole with its zero.
 */
#include "comm/settings/CommSettings.h"

#include "support/text/Cp936.h"
#include "support/text/SourceText.h"

#include <algorithm>
#include <cstring>
#include <wx/intl.h>

RecentHosts& RecentHostList()
{
    static RecentHosts list;
    return list;
}

void RecentHostList_Add(const wxString& host)
{
    std::vector<wxString>& items = RecentHostList().items;
    const auto same = std::find(items.begin(), items.end(), host);
    if (same != items.end())
        items.erase(same);
    // A limit of 0 or less counts as 1; otherwise the loop would call pop_back on an empty list.
    const size_t limit = static_cast<size_t>(std::max(1, RecentHostList().limit));
    while (items.size() >= limit)
        items.pop_back();
    items.insert(items.begin(), host);
}

bool CopyWxStrToChar(char* destination, size_t size, const wxString& text, wxString* why)
{
    std::string bytes;
    if (!Cp936_Encode(text, bytes)) {
        if (why)
            *why = Tr("has a character that code page 936 cannot hold");
        return false;
    }
    // Size 0 never passes this test, so the subtraction in the memset cannot wrap; a 10-byte field
    // takes at most 9 bytes of text.
    if (bytes.find('\0') != std::string::npos || bytes.size() + 1 > size) {
        if (why)
            *why = wxString::Format(Tr("is longer than %u bytes"), static_cast<unsigned>(size ? size - 1 : 0));
        return false;
    }
    std::memcpy(destination, bytes.data(), bytes.size());
    std::memset(destination + bytes.size(), 0, size - bytes.size());
    return true;
}

wxString CharFieldToWxStr(const char* field, size_t size)
{
    wxString out;
    if (!Cp936_FromField(field, size, out))
        out.clear();
    return out;
}
