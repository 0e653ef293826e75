// Live polling of a 129-channel analogue input module and 64 analogue output
// channels against the controller simulator on loopback TCP: two page workers
// on the one link for a while, each ask timed. Per worker it prints the asks
// per second, the bound 1000 / (10 + mean ask time in ms) that the 10 ms pause
// between asks allows, and their ratio.
//
//   config_DamMonitor_bench [seconds]
#include "config/io/DamArea.h"
#include "config/io/DamDebugThread.h"
#include "comm/link/Rs232.h"
#include "tests/comm/sim/Simulator.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// The program's link, each ask timed.
class TimedLink : public IDamLink
{
public:
    bool OnLine() override { return DamLink().OnLine(); }
    bool Ask(DamRequest& request) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = DamLink().Ask(request);
        nanos += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
        ++asks;
        failed += !ok;
        return ok;
    }
    std::atomic<uint64_t> asks{0}, failed{0}, nanos{0};
};

// Read requests over `n` consecutive units of `area`, split as the pages split them.
DamRequestList Requests(uint16_t area, int n, std::atomic<uint64_t>& replies)
{
    DamRequestList list;
    for (const DamRun& run : DamArea_Runs(n, [area](int i, uint16_t& a, int64_t& address) {
             a = area;
             address = i;
             return true;
         })) {
        list.push_back(DamRequest_Read(run, nullptr, [&replies](DamRequest&, const uint8_t*) { ++replies; }));
    }
    return list;
}

void Report(const char* what, const DamRequestList& list, const TimedLink& link, uint64_t replies, double seconds)
{
    const double asks = static_cast<double>(link.asks.load());
    const double meanMs = asks > 0 ? static_cast<double>(link.nanos.load()) / asks / 1e6 : 0.0;
    const double rate = asks / seconds;
    const double bound = 1000.0 / (10.0 + meanMs);
    std::printf("%s: %zu requests, %.0f asks (%llu failed, %llu replies), %.1f asks/s, mean ask %.3f ms, "
                "bound %.1f asks/s, ratio %.3f\n",
                what, list.size(), asks, static_cast<unsigned long long>(link.failed.load()),
                static_cast<unsigned long long>(replies), rate, meanMs, bound, bound > 0 ? rate / bound : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    ctrlsim::Simulator sim;
    const int port = sim.ServeTcp(0);
    if (port <= 0) {
        std::fprintf(stderr, "the simulator did not listen\n");
        return 1;
    }
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.ioAreas[DamArea::AI].assign(2 * 129, 0x11);
        c.ioAreas[DamArea::AQ].assign(2 * 64, 0x22);
    });
    CRS232& link = GetRS232();
    LinkSettings& s = link.Settings();
    s.eMode = MB_MODE_TCP;
    s.TimerOutRec = 1000;
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(port);
    if (!link.TryOpen()) {
        std::fprintf(stderr, "the link did not open\n");
        return 1;
    }
    SetPlcOnLine(true);

    std::atomic<uint64_t> aiReplies{0}, aoReplies{0};
    const DamRequestList ai = Requests(DamArea::AI, 129, aiReplies);
    const DamRequestList ao = Requests(DamArea::AQ, 64, aoReplies);
    TimedLink aiLink, aoLink;
    DamDebugThread aiWorker(aiLink, ai, "analog input");
    DamDebugThread aoWorker(aoLink, ao, "analog output");
    const auto t0 = std::chrono::steady_clock::now();
    if (!aiWorker.Run() || !aoWorker.Run()) {
        std::fprintf(stderr, "a worker did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    aiWorker.Stop();
    aoWorker.Stop();
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("loopback TCP, %.1f s, simulator requests %zu\n", measured, sim.RequestCount());
    Report("analogue input, 129 channels", ai, aiLink, aiReplies.load(), measured);
    Report("analogue output, 64 channels", ao, aoLink, aoReplies.load(), measured);
    link.Close();
    sim.Stop();
    return aiLink.failed.load() + aoLink.failed.load() == 0 ? 0 : 1;
}
