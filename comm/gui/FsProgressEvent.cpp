/*
 * Turns upload progress into menu command events and queues them on a registered window. Reports
 * enter through g_sink or fs_PostProgress, Queue picks the target, and the receiver decodes the
 * event with fs_ReadProgressEvent. The target list is shared, so adding, removing and queueing
 * take the same mutex.
 */
#include "comm/gui/FsProgressEvent.h"

#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
// The extra long of a report without an entry.
constexpr long kNoEntry = -1;

struct Targets {
    std::mutex mx;
    std::vector<wxEvtHandler*> windows;  // in the order they were added
};
Targets& TheTargets()
{
    static Targets t;
    return t;
}

void Queue(wxEvtHandler* owner, const wxCommandEvent& event)
{
    Targets& t = TheTargets();
    // Held until the event is queued, so a window cannot be removed between the lookup and
    // wxQueueEvent.
    std::lock_guard<std::mutex> lk(t.mx);
    wxEvtHandler* to = nullptr;
    // The owner is compared by address alone and not dereferenced unless it is still in the list.
    if (owner && std::find(t.windows.begin(), t.windows.end(), owner) != t.windows.end())
        to = owner;
    else if (!t.windows.empty())
        to = t.windows.back();
    if (to)
        wxQueueEvent(to, event.Clone());
}

class WindowSink : public IFsProgressSink
{
public:
    void Report(wxEvtHandler* owner, int kind, uint32_t key, int percent) override
    {
        Queue(owner, fs_MakeProgressEvent(kind, key, percent));
    }
};
WindowSink g_sink;
} // namespace

wxCommandEvent fs_MakeProgressEvent(int kind, uint32_t key, int percent)
{
    wxCommandEvent event(wxEVT_MENU, FsProgress_Id);
    event.SetInt(kind);
    event.SetExtraLong(static_cast<long>(key));
    event.SetString(wxString::Format("%d", percent));
    return event;
}

wxCommandEvent fs_MakeProgressEvent(int kind, const Cfsname* entry)
{
    wxCommandEvent event = fs_MakeProgressEvent(kind, entry ? entry->key : 0u, entry ? static_cast<int>(entry->progress) : 0);
    // A null entry was encoded as key 0 just above; -1 replaces it, so the reader can tell it from
    // an entry whose key is 0.
    if (!entry)
        event.SetExtraLong(kNoEntry);
    return event;
}

void fs_PostProgress(wxEvtHandler* owner, int kind, const Cfsname* entry) { Queue(owner, fs_MakeProgressEvent(kind, entry)); }

FsProgressReport fs_ReadProgressEvent(const wxCommandEvent& event)
{
    FsProgressReport r;
    r.kind = event.GetInt();
    const long key = event.GetExtraLong();
    r.hasEntry = key >= 0;
    r.key = r.hasEntry ? static_cast<uint32_t>(key) : 0;
    long percent = 0;
    // Text that is not a number leaves the percent at 0.
    if (event.GetString().ToLong(&percent))
        r.percent = static_cast<int>(percent);
    return r;
}

void fs_AddProgressTarget(wxEvtHandler* window)
{
    Targets& t = TheTargets();
    {
        std::lock_guard<std::mutex> lk(t.mx);
        // Adding a window again moves it to the end instead of duplicating it: with A, B listed,
        // adding A gives B, A, and A becomes the fallback target.
        t.windows.erase(std::remove(t.windows.begin(), t.windows.end(), window), t.windows.end());
        t.windows.push_back(window);
    }
    InstallFsProgressSink(&g_sink);
}

void fs_RemoveProgressTarget(wxEvtHandler* window)
{
    Targets& t = TheTargets();
    std::lock_guard<std::mutex> lk(t.mx);
    t.windows.erase(std::remove(t.windows.begin(), t.windows.end(), window), t.windows.end());
}
