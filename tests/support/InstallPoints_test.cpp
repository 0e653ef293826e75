// The installation points of the support layer and the scoped helper the tests
// install their fakes with.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "support/InstallPoints.h"
#include "support/host/Host.h"
#include "support/pack/PkgMsg.h"
#include "support/time/Clock.h"
#include "tests/common/FixedClock.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/ScopedInstall.h"

namespace {
std::string g_got;
void Keep(const char* text) { g_got += text; }
void KeepTwice(const char* text) { g_got += std::string(text) + text; }
} // namespace

TEST(InstallPoints, ScopesNestAndGiveBackWhatWasInstalled)
{
    RecordingHost outer;
    {
        RecordingHost inner;
        Host().OutputLine("inner");
        {
            ScopedInstall none(InstallHost, nullptr);  // the silent host
            EXPECT_EQ(none.Previous(), &inner);
            Host().OutputLine("nobody");
        }
        Host().OutputLine("inner again");
        EXPECT_EQ(inner.lines.size(), 2u);
    }
    Host().OutputLine("outer");
    ASSERT_EQ(outer.lines.size(), 1u);
    EXPECT_EQ(outer.lines[0], "outer");

    // A point with a slot goes through a lambda.
    g_got.clear();
    {
        ScopedInstall<PkgMsgReceiver> first([](PkgMsgReceiver r) { return InstallPkgMsgReceiver(0, r); }, Keep);
        EXPECT_EQ(first.Previous(), nullptr);
        {
            ScopedInstall<PkgMsgReceiver> again([](PkgMsgReceiver r) { return InstallPkgMsgReceiver(0, r); },
                                                KeepTwice);
            EXPECT_EQ(again.Previous(), &Keep);
            PkgMsg_Emit("a");
        }
        PkgMsg_Emit("b");
    }
    PkgMsg_Emit("c");
    EXPECT_EQ(g_got, "aab");
    EXPECT_EQ(InstallPkgMsgReceiver(kPkgMsgSlots, Keep), nullptr);  // no such slot
    PkgMsg_Emit("d");
    EXPECT_EQ(g_got, "aab");
}

TEST(InstallPoints, OneClockForEveryTimeStamp)
{
    const std::time_t before = std::time(nullptr);
    const std::time_t now = Clock_Seconds();
    EXPECT_LE(before, now);
    // time() reads the coarse clock, which may still show the second before.
    EXPECT_LE(now, std::time(nullptr) + 1);
    {
        FixedClock clock(1700000000, 123);
        EXPECT_EQ(Clock_Seconds(), 1700000000);
        EXPECT_EQ(Clock_Milliseconds(), 1700000000123);
        {
            FixedClock inner(86400);
            EXPECT_EQ(Clock_Seconds(), 86400);
        }
        clock.Advance(1877);
        EXPECT_EQ(Clock_Milliseconds(), 1700000002000);
        EXPECT_EQ(Clock_Seconds(), 1700000002);
    }
    EXPECT_GE(Clock_Seconds(), before);  // the system clock is back
}
