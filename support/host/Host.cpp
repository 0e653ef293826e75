/*
 * Keeps the current host in an atomic pointer, where null stands for the silent one. InstallHost
 * returns the previous pointer, so passing that back restores it.
 */
#include "support/host/Host.h"

#include <atomic>

#include "support/InstallPoints.h"

namespace {

class SilentHost : public IHost
{
public:
    void OutputLine(const wxString&) override {}
    int Message(const wxString&, const wxString&, int style) override
    {
        // StyleYesNoCancel (0x1A) contains both bits of 0xA, so it also answers No.
        return (style & StyleYesNo) == StyleYesNo ? No : Ok;
    }
    bool Progress(int, const wxString&, const wxString&) override { return true; }
    void Busy(bool, const wxString&) override {}
};

SilentHost g_silent;
std::atomic<IHost*> g_host{nullptr};

} // namespace

IHost& Host()
{
    IHost* host = g_host.load();
    return host ? *host : g_silent;
}

IHost* InstallHost(IHost* host)
{
    return g_host.exchange(host);
}
