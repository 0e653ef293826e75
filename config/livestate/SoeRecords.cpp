/*
 * Collects the controller's event records by reading them in pages of 20 and having each page
 * parsed onto the end of the caller's list, and keeps one process-wide list for such texts.
 */
#include "config/livestate/SoeRecords.h"

#include "comm/device/DeviceRequests.h"
#include "support/host/Host.h"

#include <cstdint>
#include <wx/intl.h>

namespace {
// What one read copies at most, with room to spare.
constexpr size_t kSoeBuffer = 300;
} // namespace

wxArrayString& SoeRecords_Texts()
{
    static wxArrayString texts;
    return texts;
}

int SoeRecords_ReadAll(wxArrayString& list)
{
    uint8_t buffer[kSoeBuffer];
    int pages = 0;
    for (;; ++pages) {
        if (pages == kSoeMaxPages) {
            Host().OutputLine(wxString::Format(_("The event records were read up to the last start index (%d pages)."),
                                               kSoeMaxPages));
            break;
        }
        std::fill(buffer, buffer + kSoeBuffer, 0);
        size_t copied = 0;
        // The start index counts records, not pages: page 3 starts at 60. The last page, 3276,
        // starts at 65520, which still fits 16 bits, while 3277 * 20 = 65540 would wrap.
        const uint16_t start = static_cast<uint16_t>(pages * kSoePageRecords);
        if (!comApp_FifoRead(buffer, start, &copied))
            break;
        const int n = comApp_ParseEventRecords(list, buffer, copied);
        if (n < kSoePageRecords)
            break;
        if (!Host().Progress(static_cast<int>(static_cast<int64_t>(pages + 1) * 100 / kSoeMaxPages),
                             wxString::Format(_("%d record read."), static_cast<int>(list.size()))))
            break;
    }
    if (pages > 0)
        Host().Progress(100, wxString());
    return static_cast<int>(list.size());
}
