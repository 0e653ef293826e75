// Timed run of KavelStudio's start-up (run it under tests/common/gui/run-on-xvfb.sh)
// with no bus to reach: the application's start-up until its event loop is
// idle, in turns without and with the session services, and the services'
// own start and the time until each has given up. Prints the medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include "app/gui/SessionServices.h"
#include "app/gui/ShellApp.h"
#include "app/gui/frame/MainFrame.h"
#include "support/platform/SessionBus.h"
#include "tests/app/common/ShellHome.h"
#include "tests/common/PrivateBus.h"
#include "tests/common/gui/GuiBench.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

using guibench::Clock;
using guibench::Median;
using guibench::Ms;

// Rounds of each kind; the first argument gives another number.
int g_rounds = 9;

// Counts the session services' lines that say a service is missing (the
// log-out inhibitor is asked for, and found missing, only once a project is modified).
class GiveUpCounter : public wxLog
{
public:
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        for (const char* line : {"Suspend and resume", "shut-down is not followed", "not kept awake"})
            if (msg.Contains(line))
                ++count;
    }
};

struct Round {
    double startUp = 0;   // start-up until idle
    double services = 0;  // SessionServices_Start alone
    double givenUp = 0;   // from the services' start until the three gave up
};

Round StartOnce(bool withServices)
{
    Round r;
    GiveUpCounter counter;
    SessionBus_Reset();
    const Clock::time_point t0 = Clock::now();
    CMainFrame* frame = ShellApp_Start(false);
    // Above the frame's own log target, which takes every line else.
    wxLog* previous = wxLog::SetActiveTarget(&counter);
    Clock::time_point servicesStarted = t0;
    if (withServices) {
        const Clock::time_point s0 = Clock::now();
        SessionServices_Start();
        servicesStarted = Clock::now();
        r.services = Ms(servicesStarted - s0);
    }
    guitest::Yield();
    r.startUp = Ms(Clock::now() - t0);
    if (withServices) {
        while (counter.count < 3 && Ms(Clock::now() - servicesStarted) < 60000)
            guitest::Yield();
        r.givenUp = Ms(Clock::now() - servicesStarted);
        SessionServices_Stop();
    }
    wxLog::SetActiveTarget(previous);
    frame->Destroy();
    guitest::Yield();
    ShellApp_Exit();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_rounds = std::max(1, std::atoi(argv[1]));
    if (!guibench::Start(argc, argv))
        return 2;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        shelltest::ShellHome home;
        testutil::BusEnvironment none("", "");
        wxLog::SetVerbose(true);
        ShellApp_Construct();
        std::vector<double> without, with, services, givenUp;
        StartOnce(false);  // the first start loads what later ones find loaded
        for (int i = 0; i < g_rounds; ++i) {
            without.push_back(StartOnce(false).startUp);
            const Round r = StartOnce(true);
            with.push_back(r.startUp);
            services.push_back(r.services);
            givenUp.push_back(r.givenUp);
            std::fprintf(stderr, "round %d: %.1f ms without, %.1f ms with (services %.3f ms, gave up after %.1f ms)\n",
                         i + 1, without.back(), r.startUp, r.services, r.givenUp);
        }
        ShellApp_Release();
        std::printf("start-up until idle, no bus: without the session services %.1f ms, with them %.1f ms "
                    "(median of %d each, alternating)\n",
                    Median(without), Median(with), g_rounds);
        std::printf("SessionServices_Start alone: %.3f ms; until the three started gave up: %.1f ms\n",
                    Median(services), Median(givenUp));
    }
    wxEntryCleanup();
    return 0;
}
