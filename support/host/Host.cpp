#include "support/host/Host.h"

namespace {

class SilentHost : public IHost
{
public:
    void OutputLine(const wxString&) override {}
    int Message(const wxString&, const wxString&, int style) override
    {
        return (style & StyleYesNo) == StyleYesNo ? No : Ok;
    }
    bool Progress(int, const wxString&) override { return true; }
    void Busy(bool, const wxString&) override {}
};

SilentHost g_silent;
IHost* g_host = &g_silent;

} // namespace

IHost& Host()
{
    return *g_host;
}

void SetHost(IHost* host)
{
    g_host = host ? host : &g_silent;
}
