#include "comm/link/StatusScan.h"

#include "comm/link/CommandSet.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <wx/log.h>

namespace {

constexpr int kWaitSteps = 50;
constexpr int kFailuresBeforeOffline = 3;

std::atomic<int> g_disable {0};
std::atomic<int> g_stepMs {20};
std::atomic<bool> g_stop {false};
// The running thread's object; the thread clears it when it ends.
std::atomic<PlcMsgScanThread*> g_thread {nullptr};

// Owns the thread objects; an ended thread is joined when the next is made, at
// the stop, or at the end of the program (before the link it uses is gone).
struct ScanThreads {
    std::mutex mx;
    std::unique_ptr<PlcMsgScanThread> object;
    std::thread os;
    ~ScanThreads()
    {
        g_stop.store(true);
        if (os.joinable())
            os.join();
    }
};

ScanThreads& Threads()
{
    GetRS232();
    static ScanThreads threads;
    return threads;
}

void PauseMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

void SetPlcMsgScanThreadDisable(int value) { g_disable.store(value); }
int PlcMsgScanThreadDisable() { return g_disable.load(); }
void SetPlcMsgScanStepMs(int ms) { g_stepMs.store(ms > 0 ? ms : 1); }

PlcMsgScanThread* CreatPlcMsgScanThread()
{
    if (g_disable.load() > 0)
        return nullptr;
    ScanThreads& th = Threads();
    std::lock_guard<std::mutex> lk(th.mx);
    if (PlcMsgScanThread* t = g_thread.load())
        return t;
    if (th.os.joinable())
        th.os.join();
    g_stop.store(false);
    th.object = std::make_unique<PlcMsgScanThread>();
    PlcMsgScanThread* t = th.object.get();
    g_thread.store(t);
    try {
        // Runs at the normal priority: a higher one needs privileges a desktop program lacks.
        th.os = std::thread([t] { t->Entry(); });
    } catch (...) {
        g_thread.store(nullptr);
        return nullptr;
    }
    wxLogInfo("PlcMsgScanThread creat ok!");
    return t;
}

void StopPlcMsgScanThread()
{
    if (!g_thread.load())
        return;
    g_stop.store(true);
    for (int i = 0; i < 200 && g_thread.load(); ++i)
        PauseMs(2);
    ScanThreads& th = Threads();
    std::lock_guard<std::mutex> lk(th.mx);
    if (!g_thread.load() && th.os.joinable())
        th.os.join();
}

void PlcMsgScanThread::Entry()
{
    int failures = 0;
    bool offlineReported = false;
    while (!g_stop.load()) {
        if (IsPlcOnLine()) {
            offlineReported = false;
            if (comm_PlcStatusRead()) {
                failures = 0;
                MainWindowEvents().Post(CMD_PLC_STATUS, LINK_STATUS_READ);
            } else if (++failures >= kFailuresBeforeOffline) {
                MainWindowEvents().Post(CMD_PLC_OFFLINE, 0);
            }
        } else if (!offlineReported) {
            offlineReported = true;
            // A new on-line period starts counting its failures afresh.
            failures = 0;
            MainWindowEvents().Post(CMD_PLC_STATUS, LINK_STATUS_OFFLINE);
        }
        for (int i = 0; i < kWaitSteps && !g_stop.load(); ++i)
            PauseMs(g_stepMs.load());
    }
    g_thread.store(nullptr);
}
