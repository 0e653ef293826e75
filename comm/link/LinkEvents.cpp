/*
 * Keeps the sink for window events in an atomic pointer, so it can be swapped while other threads
 * fetch it; null falls back to a silent sink.
 */
#include "comm/link/LinkEvents.h"

#include <atomic>

#include "comm/InstallPoints.h"

namespace {

class SilentEvents : public IMainWindowEvents
{
public:
    void Post(int, int) override {}
};

SilentEvents g_silent;
std::atomic<IMainWindowEvents*> g_windowEvents {nullptr};

} // namespace

IMainWindowEvents& MainWindowEvents()
{
    IMainWindowEvents* s = g_windowEvents.load();
    return s ? *s : g_silent;
}

IMainWindowEvents* InstallMainWindowEvents(IMainWindowEvents* sink) { return g_windowEvents.exchange(sink); }
