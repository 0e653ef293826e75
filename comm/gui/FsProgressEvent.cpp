#include "comm/gui/FsProgressEvent.h"

#include "comm/device/DeviceFs.h"

namespace {
// The extra long of a report without an entry.
constexpr long kNoEntry = -1;
} // namespace

wxCommandEvent fs_MakeProgressEvent(int kind, const Cfsname* entry)
{
    wxCommandEvent event(wxEVT_MENU, FsProgress_Id);
    event.SetInt(kind);
    event.SetExtraLong(entry ? static_cast<long>(entry->key) : kNoEntry);
    event.SetString(wxString::Format("%d", entry ? static_cast<int>(entry->progress) : 0));
    return event;
}

void fs_PostProgress(wxEvtHandler* owner, int kind, const Cfsname* entry)
{
    if (owner)
        wxQueueEvent(owner, fs_MakeProgressEvent(kind, entry).Clone());
}

FsProgressReport fs_ReadProgressEvent(const wxCommandEvent& event)
{
    FsProgressReport r;
    r.kind = event.GetInt();
    const long key = event.GetExtraLong();
    r.hasEntry = key >= 0;
    r.key = r.hasEntry ? static_cast<uint32_t>(key) : 0;
    long percent = 0;
    if (event.GetString().ToLong(&percent))
        r.percent = static_cast<int>(percent);
    return r;
}
