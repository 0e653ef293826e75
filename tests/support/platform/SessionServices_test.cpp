// The session services against stand-ins of the login manager and the desktop
// portal on a private D-Bus daemon: the inhibitors each takes and lets go, the
// order of the suspend and shut-down handlers against their delays, grants
// that come when nothing wants them any more, what each does without its
// bus or service and when the bus or the services go away and come back, and
// the termination signals' action once the watch is gone.
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/log.h>

#include "support/platform/DbusServices.h"
#include "support/platform/KeepAwake.h"
#include "support/platform/PowerEvents.h"
#include "support/platform/SessionBus.h"
#include "support/platform/SessionEnd.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/PrivateBus.h"

using testutil::BusEnvironment;
using testutil::BusInhibitorEvent;
using testutil::PrivateBus;
using testutil::RunMainContextUntil;

namespace {

// The events of one inhibitor kind in the stand-ins' record, as "take" or "release".
std::vector<std::string> EventsOf(PrivateBus& bus, const std::string& service, const std::string& what)
{
    // Entries keep the order of the record, so a test can compare the whole history. Asks are left
    // out: a request that is still waiting for its grant does not count as a take.
    std::vector<std::string> out;
    for (const BusInhibitorEvent& e : bus.Events())
        if (e.inhibitor.service == service && e.inhibitor.what == what && e.event != "ask")
            out.push_back(e.event + " " + e.inhibitor.reason);
    return out;
}

int LinesWith(const testutil::LogRecorder& log, const char* text)
{
    // Counts lines, not occurrences. Some callers use the result as a condition, where 0 means
    // that the line has not been logged yet.
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                          [&](const wxString& l) { return l.Contains(text); }));
}

class SessionServices : public ::testing::Test
{
protected:
    // The members are built before SetUp runs, so the reset happens with the private bus addresses
    // already in place.
    void SetUp() override
    {
        ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
        SessionBus_Reset();
    }
    // Runs before the members are destroyed, so the connection is reset while the daemon and its
    // environment still exist.
    void TearDown() override { SessionBus_Reset(); }

    // Grants and signals arrive through the main context, so a test waits here for a state instead
    // of checking it right after the call that causes it.
    bool Until(const std::function<bool()>& done) { return RunMainContextUntil(done); }

    // The order matters: env takes its addresses from bus, so bus has to be built first, and it is
    // destroyed last. Both addresses name the same daemon, which therefore carries the login
    // manager and the portal together.
    PrivateBus bus;
    BusEnvironment env{bus.address(), bus.address()};
};

TEST_F(SessionServices, SuspendingRunsWhileTheSleepDelayIsHeldAndTheDelayGoesAfterIt)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    // Stays -1 if the handler never runs, which differs from 0, a handler that ran with the delay
    // already gone.
    int heldWhileSuspending = -1;
    int suspends = 0;
    int resumes = 0;
    SleepWatch watch("KavelStudio", {[&] {
                                         ++suspends;
                                         // Counted inside the handler, since by the time the test
                                         // looks the delay has been released.
                                         heldWhileSuspending = bus.HeldCount("logind", "sleep");
                                     },
                                     [&] { ++resumes; }});
    watch.HoldSleepDelay(true, "the link closes first");
    ASSERT_TRUE(Until([&] { return bus.HeldCount("logind", "sleep") == 1; }));
    const testutil::BusInhibitor held = bus.Held().front();
    EXPECT_EQ(held.mode, "delay");
    EXPECT_EQ(held.who, "KavelStudio");
    EXPECT_EQ(held.reason, "the link closes first");

    bus.EmitPrepareForSleep(true);
    ASSERT_TRUE(Until([&] { return suspends == 1 && bus.HeldCount("logind", "sleep") == 0; }));
    EXPECT_EQ(heldWhileSuspending, 1) << "the delay went before the handler ran";
    EXPECT_EQ(resumes, 0);

    // Wanted again while the machine sleeps: taken once it is awake.
    watch.HoldSleepDelay(true, "the link closes first");
    bus.EmitPrepareForSleep(false);
    ASSERT_TRUE(Until([&] { return resumes == 1 && bus.HeldCount("logind", "sleep") == 1; }));
    EXPECT_EQ(suspends, 1);
    // Three entries mean that the second hold, made with the same reason during the sleep, led to
    // one take and not two.
    EXPECT_EQ(EventsOf(bus, "logind", "sleep"),
              (std::vector<std::string>{"take the link closes first", "release the link closes first",
                                        "take the link closes first"}));

    watch.HoldSleepDelay(false, wxString());
    ASSERT_TRUE(Until([&] { return bus.HeldCount("logind", "sleep") == 0; }));
}

TEST_F(SessionServices, NoSleepDelayIsTakenWhileNoneIsWantedAndTheHandlersStillRun)
{
    ASSERT_TRUE(bus.StartStandIns(true, false));
    int suspends = 0;
    int resumes = 0;
    SleepWatch watch("KavelStudio", {[&] { ++suspends; }, [&] { ++resumes; }});
    // The signals need the subscription, which needs the bus: a delay wanted
    // and let go first shows that the bus is up.
    watch.HoldSleepDelay(true, "probe");
    ASSERT_TRUE(Until([&] { return bus.HeldCount("logind", "sleep") == 1; }));
    watch.HoldSleepDelay(false, wxString());
    ASSERT_TRUE(Until([&] { return bus.HeldCount("logind", "sleep") == 0; }));

    bus.EmitPrepareForSleep(true);
    bus.EmitPrepareForSleep(false);
    // Signals of one sender arrive in order, so once the resume handler has run the suspend
    // announcement has been dealt with too, and its count can be checked without another wait.
    ASSERT_TRUE(Until([&] { return resumes == 1; }));
    EXPECT_EQ(suspends, 1);
    // The sleep cycle added nothing: a delay that was let go is not taken again on waking.
    EXPECT_EQ(EventsOf(bus, "logind", "sleep"), (std::vector<std::string>{"take probe", "release probe"}));
}

TEST_F(SessionServices, GrantsThatComeWhenNothingWantsThemAreLetGo)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    // With the replies held back a request stays pending, which gives the test time to withdraw
    // the wish before its grant arrives.
    bus.HoldReplies(true);
    // Let go before the grant came.
    SleepWatch watch("KavelStudio", {});
    watch.HoldSleepDelay(true, "early");
    ASSERT_TRUE(Until([&] { return bus.Pending() == 1; }));
    watch.HoldSleepDelay(false, wxString());
    // Gone before the grant came.
    auto end = std::make_unique<SessionEndWatch>("KavelStudio", SessionEndWatch::Handlers{});
    end->HoldLogout(true, "gone");
    ASSERT_TRUE(Until([&] { return bus.Pending() == 2; }));
    // Destroys the watch with its request still open. The grant then arrives for an object that no
    // longer exists and must still be released, or the log-out would stay inhibited.
    end.reset();
    bus.HoldReplies(false);
    // Two events are the late take and its release. Waiting for an empty Held() instead could
    // succeed before the grants were even given.
    ASSERT_TRUE(Until([&] { return EventsOf(bus, "logind", "sleep").size() == 2; }));
    ASSERT_TRUE(Until([&] { return EventsOf(bus, "portal", "1").size() == 2; }));
    EXPECT_EQ(EventsOf(bus, "logind", "sleep"), (std::vector<std::string>{"take early", "release early"}));
    EXPECT_EQ(EventsOf(bus, "portal", "1"), (std::vector<std::string>{"take gone", "release gone"}));
    EXPECT_TRUE(bus.Held().empty());
}

TEST_F(SessionServices, ShuttingDownRunsWhileTheShutdownDelayIsHeldAndACalledOffShutdownTakesItAgain)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    int heldWhileShuttingDown = -1;
    int shutdowns = 0;
    int cancels = 0;
    // The first handler is left null, which the watch has to accept. The second runs when a
    // shutdown is announced, the third when it is called off.
    SessionEndWatch watch("KavelStudio", {nullptr,
                                          [&] {
                                              ++shutdowns;
                                              heldWhileShuttingDown = bus.HeldCount("logind", "shutdown");
                                          },
                                          [&] { ++cancels; }});
    watch.HoldShutdownDelay(true, "settings to write");
    ASSERT_TRUE(Until([&] { return bus.HeldCount("logind", "shutdown") == 1; }));
    EXPECT_EQ(bus.Held().front().mode, "delay");

    bus.EmitPrepareForShutdown(true);
    ASSERT_TRUE(Until([&] { return shutdowns == 1 && bus.HeldCount("logind", "shutdown") == 0; }));
    EXPECT_EQ(heldWhileShuttingDown, 1);
    // The same announcement twice runs the handler once.
    bus.EmitPrepareForShutdown(true);
    bus.EmitPrepareForShutdown(false);
    // The delay comes back without another HoldShutdownDelay call: the wish outlives the release
    // that let the shutdown go on.
    ASSERT_TRUE(Until([&] { return cancels == 1 && bus.HeldCount("logind", "shutdown") == 1; }));
    // Checked after the cancel, which was sent behind the repeated announcement, so a second
    // handler run would have been counted by now.
    EXPECT_EQ(shutdowns, 1);
}

TEST_F(SessionServices, TheLogoutInhibitorFollowsItsReasonThroughThePortal)
{
    ASSERT_TRUE(bus.StartStandIns(true, true));
    SessionEndWatch watch("KavelStudio", {});
    watch.HoldLogout(true, "A.devx not saved");
    ASSERT_TRUE(Until([&] { return bus.HeldCount("portal", "1") == 1; }));
    EXPECT_EQ(bus.Held().front().reason, "A.devx not saved");
    // Another reason: the inhibitor with the old one goes.
    watch.HoldLogout(true, "B.devx not saved");
    // The held count alone is already 1 through the old inhibitor, so the wait also asks for three
    // events: take A, release A, take B.
    ASSERT_TRUE(Until([&] { return EventsOf(bus, "portal", "1").size() == 3 && bus.HeldCount("portal", "1") == 1; }));
    EXPECT_EQ(bus.Held().front().reason, "B.devx not saved");
    watch.HoldLogout(false, wxString());
    ASSERT_TRUE(Until([&] { return bus.HeldCount("portal", "1") == 0; }));
    EXPECT_EQ(EventsOf(bus, "portal", "1"),
              (std::vector<std::string>{"take A.devx not saved", "release A.devx not saved", "take B.devx not saved",
                                        "release B.devx not saved"}));
    EXPECT_EQ(EventsOf(bus, "logind", "shutdown").size(), 0u) << "the log-out goes through the portal only";
}

// For the portal the second key is its flag number as text: "1" for log-out in the other tests,
// "4" for suspend here. For the login manager it is the name of what is inhibited. The portal is
// preferred when both are there, and its entry has no mode.
TEST_F(SessionServices, KeepAwakeHoldsThePortalsSuspendInhibitorOrElseTheLoginManagersIdleOne)
{
    struct Case {
        bool portal;
        const char* service;
        const char* what;
        const char* mode;
    };
    for (const Case c : {Case{true, "portal", "4", ""}, Case{false, "logind", "idle", "block"}}) {
        SCOPED_TRACE(c.service);
        // The next case changes which services exist, so the connection starts anew and the choice
        // between them is made again.
        SessionBus_Reset();
        ASSERT_TRUE(bus.StartStandIns(true, c.portal));
        {
            KeepAwake awake("KavelStudio", "monitoring and transfers");
            ASSERT_TRUE(Until([&] { return bus.HeldCount(c.service, c.what) == 1; }));
            // Exactly one inhibitor: the login manager runs in both cases but must not be asked as
            // well when the portal has granted.
            EXPECT_EQ(bus.Held().size(), 1u);
            EXPECT_EQ(bus.Held().front().mode, c.mode);
            EXPECT_EQ(bus.Held().front().reason, "monitoring and transfers");
        }
        // KeepAwake has no call to let go here; the end of the scope above does it.
        ASSERT_TRUE(Until([&] { return bus.Held().empty(); }));
    }
}

TEST_F(SessionServices, WhatAServiceThatWentAwayHeldIsLetGoAndWhatIsWantedIsTakenAgainOnceItIsBack)
{
    // The whole bus goes and comes back, or only the services on it.
    for (const bool wholeBus : {true, false}) {
        SCOPED_TRACE(wholeBus ? "the bus restarts" : "the services restart");
        SessionBus_Reset();
        ASSERT_TRUE(bus.StartStandIns(true, true));
        testutil::LogRecorder log;
        int suspends = 0;
        SleepWatch sleep("KavelStudio", {[&] { ++suspends; }, nullptr});
        SessionEndWatch end("KavelStudio", {});
        KeepAwake awake("KavelStudio", "monitoring");
        SessionInhibitor lid = SessionInhibitor::Logind("handle-lid-switch", "block", "KavelStudio", nullptr);
        SessionInhibitor idle = SessionInhibitor::Portal(8, nullptr);
        sleep.HoldSleepDelay(true, "on line");
        end.HoldShutdownDelay(true, "settings");
        end.HoldLogout(true, "A.devx not saved");
        lid.Hold(true, "lid");
        idle.Hold(true, "idle");
        ASSERT_TRUE(Until([&] { return bus.Held().size() == 6 && lid.Held() && idle.Held(); }));

        if (wholeBus)
            bus.StopDaemon();
        else
            bus.StopStandIns();
        // The client has to notice the loss before the test goes on, or the changes below would be
        // made while it still believes that it holds the old grants.
        ASSERT_TRUE(Until([&] { return !lid.Held() && !idle.Held(); })) << "still held with the service gone";
        // Changes meanwhile hold for their return.
        end.HoldLogout(true, "B.devx not saved");
        // Withdrawn while the service is away, so it must not be taken when the service returns.
        idle.Hold(false, wxString());
        if (wholeBus) {
            ASSERT_TRUE(bus.StartDaemon());
        }
        ASSERT_TRUE(bus.StartStandIns(true, true));

        // Five of the six return, without idle. None of the others is asked for again by the test;
        // each has to remember its own wish.
        ASSERT_TRUE(Until([&] { return bus.Held().size() == 5 && lid.Held(); }));
        EXPECT_EQ(bus.HeldCount("logind", "sleep"), 1);
        EXPECT_EQ(bus.HeldCount("logind", "shutdown"), 1);
        EXPECT_EQ(bus.HeldCount("logind", "handle-lid-switch"), 1);
        EXPECT_EQ(bus.HeldCount("portal", "4"), 1);
        EXPECT_EQ(EventsOf(bus, "portal", "1"), (std::vector<std::string>{"take B.devx not saved"}));
        EXPECT_EQ(bus.HeldCount("portal", "8"), 0);
        // A service that went away is not a failure; a failed inhibitor would give up, as the last
        // test shows for the watches.
        EXPECT_FALSE(idle.HasFailed());
        // The login manager's announcements come through again.
        bus.EmitPrepareForSleep(true);
        ASSERT_TRUE(Until([&] { return suspends == 1 && bus.HeldCount("logind", "sleep") == 0; }));
        // The last line is read only if the sum is not 0, and then at least one line exists.
        EXPECT_EQ(LinesWith(log, "not followed") + LinesWith(log, "not held") + LinesWith(log, "not kept awake"), 0)
            << log.lines.back();
    }
}

// The action the process takes on a signal now: true for the default one.
bool SignalHasDefaultAction(int signal)
{
    // The keyword is needed because the function of the same name hides the type. With no new
    // action given, the call below only reads the present one.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    // With SA_SIGINFO the handler is stored in the other member, which may share its storage with
    // sa_handler, so the flag has to be looked at first.
    return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL;
}

TEST_F(SessionServices, OnceTheWatchIsGoneTheTerminationSignalsHaveTheirDefaultActionAgain)
{
    ASSERT_NE(wxTheApp, nullptr);
    // The case without kept signals comes first and ends with the default actions, so the second
    // one starts from these as well.
    for (const bool keptFirst : {false, true}) {
        SCOPED_TRACE(keptFirst ? "kept before the watch" : "taken by the watch");
        if (keptFirst) {
            // Takes the signals before any watch exists. The watch then takes them over and on its
            // end sets the default action, not the one it found.
            SessionEnd_KeepSignals();
            EXPECT_FALSE(SignalHasDefaultAction(SIGTERM));
            EXPECT_FALSE(SignalHasDefaultAction(SIGHUP));
        }
        {
            SessionEndWatch watch("KavelStudio", {});
            EXPECT_FALSE(SignalHasDefaultAction(SIGTERM));
            EXPECT_FALSE(SignalHasDefaultAction(SIGHUP));
        }
        EXPECT_TRUE(SignalHasDefaultAction(SIGTERM));
        EXPECT_TRUE(SignalHasDefaultAction(SIGHUP));
    }
}

TEST_F(SessionServices, WithoutTheServicesEachPartSaysWhyInOneLineAndDoesNothing)
{
    // A bus without the login manager and the portal, then no bus at all.
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "a bus without the services" : "no bus");
        SessionBus_Reset();
        bus.StopStandIns();
        // Declared before the watches, so it is destroyed after them and they spend their whole
        // life in this environment.
        std::unique_ptr<BusEnvironment> none;
        if (!withBus)
            none = std::make_unique<BusEnvironment>("", "");
        testutil::LogRecorder log;
        int handled = 0;
        SleepWatch sleep("KavelStudio", {[&] { ++handled; }, [&] { ++handled; }});
        SessionEndWatch end("KavelStudio", {nullptr, [&] { ++handled; }, [&] { ++handled; }});
        KeepAwake awake("KavelStudio", "why");
        sleep.HoldSleepDelay(true, "why");
        end.HoldShutdownDelay(true, "why");
        end.HoldLogout(true, "why");
        // All four lines have to be there before the second round of requests, or a late first
        // line could not be told from a repeated one. The message guards against an empty log,
        // since a timeout may come with nothing logged.
        ASSERT_TRUE(Until([&] {
            return LinesWith(log, "Suspend and resume") && LinesWith(log, "shut-down is not followed") &&
                   LinesWith(log, "Log-out") && LinesWith(log, "not kept awake");
        })) << (log.lines.empty() ? wxString() : log.lines.back());
        // Asked again, they do not try again.
        sleep.HoldSleepDelay(false, wxString());
        sleep.HoldSleepDelay(true, "why again");
        end.HoldLogout(false, wxString());
        end.HoldLogout(true, "why again");
        // The condition is false on its first call and true on the second, so the main context
        // gets a chance to run in between and deliver what the repeated requests may have caused.
        RunMainContextUntil([pumped = false]() mutable { return std::exchange(pumped, true); });
        // Still one line each: after the first failure a new reason neither starts another attempt
        // nor logs again.
        EXPECT_EQ(LinesWith(log, "Suspend and resume"), 1);
        EXPECT_EQ(LinesWith(log, "shut-down is not followed"), 1);
        EXPECT_EQ(LinesWith(log, "Log-out"), 1);
        EXPECT_EQ(LinesWith(log, "not kept awake"), 1);
        EXPECT_EQ(handled, 0);
    }
}

} // namespace
