// The live polling worker against a fake link: the ask order, idling while
// off line or without requests, resuming without a restart, and Stop waiting
// for an outstanding ask with no handler after it.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <wx/log.h>

#include "config/io/DamDebugThread.h"

namespace {

// The worker calls OnLine and Ask on its own thread while the test changes the switches and reads
// the results, so the plain values are atomic and the vector has a mutex.
class FakeDamLink : public IDamLink
{
public:
    std::atomic<bool> online{true};
    std::atomic<int> delayMs{0};
    // Counted on entry, before the delay, while asked grows only after it. A test can therefore
    // tell that an ask is still in progress.
    std::atomic<int> begun{0};
    std::mutex lock;
    std::vector<int> asked;

    bool OnLine() override { return online; }
    bool Ask(DamRequest& r) override
    {
        ++begun;
        if (delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        {
            std::lock_guard<std::mutex> g(lock);
            asked.push_back(r.first);
        }
        // The reply is delivered inside Ask, before it returns and after the lock is released, so
        // a handler may call Asked() without a deadlock.
        const uint8_t data[2] = {1, 2};
        if (r.onReply)
            r.onReply(r, data);
        return true;
    }
    std::vector<int> Asked()
    {
        // The copy is made under the lock, so the caller can walk it while the worker goes on
        // appending.
        std::lock_guard<std::mutex> g(lock);
        return asked;
    }
};

// The field first holds the request's index, which is what the fake link records. The handler
// keeps the bare pointer, so the counter must outlive the list.
DamRequestList Requests(int n, std::atomic<int>* handled = nullptr)
{
    DamRequestList list;
    for (int i = 0; i < n; ++i) {
        auto r = std::make_unique<DamRequest>();
        r->first = i;
        if (handled)
            r->onReply = [handled](DamRequest&, const uint8_t*) { ++*handled; };
        list.push_back(std::move(r));
    }
    return list;
}

// The predicate is tested before the clock, so a condition that already holds succeeds even with
// ms = 0. A timeout answers false and leaves the failure to the caller's assertion.
template <typename Pred>
bool WaitFor(Pred pred, int ms = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST(DamDebugThread, AsksInTurnAndEnds)
{
    wxLogNull quiet;
    FakeDamLink link;
    std::atomic<int> handled{0};
    const DamRequestList list = Requests(3, &handled);
    std::atomic<int> ended{0};
    DamDebugThread t(link, list, "analog input", [&] { ++ended; });
    ASSERT_TRUE(t.Run());
    ASSERT_TRUE(WaitFor([&] { return link.Asked().size() >= 6; }));
    t.Stop();
    EXPECT_FALSE(t.Running());
    EXPECT_EQ(ended, 1);
    // Read after Stop, so the list no longer grows. Seven asks of three requests would read 0, 1,
    // 2, 0, 1, 2, 0.
    const std::vector<int> asked = link.Asked();
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], static_cast<int>(i % 3)) << i;
    EXPECT_EQ(handled, static_cast<int>(asked.size()));
    // Ten ms between asks: 6 asks take at least 50 ms, so Stop came well after.
    EXPECT_EQ(t.Cycles(), asked.size());
}

TEST(DamDebugThread, IdlesOffLineAndWithoutRequests)
{
    wxLogNull quiet;
    FakeDamLink link;
    // Set before Run, or the worker could get an ask in first.
    link.online = false;
    const DamRequestList list = Requests(2);
    DamDebugThread t(link, list, "digital input");
    ASSERT_TRUE(t.Run());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(link.Asked().empty());
    link.online = true; // resumes without a restart
    ASSERT_TRUE(WaitFor([&] { return link.Asked().size() >= 2; }));
    t.Stop();

    const DamRequestList none;
    FakeDamLink idle;
    DamDebugThread empty(idle, none, "analog output");
    ASSERT_TRUE(empty.Run());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    empty.Stop();
    EXPECT_TRUE(idle.Asked().empty());
    EXPECT_EQ(empty.Cycles(), 0u);
}

TEST(DamDebugThread, StopWaitsForTheOutstandingAsk)
{
    wxLogNull quiet;
    FakeDamLink link;
    // Half a second against the 2 ms polling of WaitFor leaves ample time to call Stop while the
    // first ask is still sleeping.
    link.delayMs = 500;
    std::atomic<int> handled{0};
    const DamRequestList list = Requests(1, &handled);
    DamDebugThread t(link, list, "analog input");
    ASSERT_TRUE(t.Run());
    ASSERT_TRUE(WaitFor([&] { return link.begun >= 1; })); // inside the first ask
    t.Stop();
    EXPECT_EQ(handled, 1); // its reply was handled before Stop returned
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handled, 1); // nothing after Stop returned
    // Destroying a running thread ends it first.
    {
        link.delayMs = 0;
        DamDebugThread other(link, list, "x");
        ASSERT_TRUE(other.Run());
        // The counter stands at 1 from the first thread, so 2 proves that this one has handled a
        // reply and is running when the scope ends.
        ASSERT_TRUE(WaitFor([&] { return handled >= 2; }));
    }
    const int after = handled;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handled, after);
}
