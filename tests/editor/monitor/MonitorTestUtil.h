// Doubles of the monitor thread's link, sleeper and log, run on the real
// monitoring request list of a controller memory image.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "comm/link/MonitorRequests.h"
#include "comm/modbus/ModbusTypes.h"
#include "editor/monitor/LadderDebugThread.h"
#include "tests/comm/sim/SimFrames.h"
#include "tests/common/WxText.h"

namespace monitortest {

// The real request list; the ask, the flags and the controller checks are the
// test's. A failed ask takes the link off line, as the main frame does on 6078.
class ScriptedLink : public IMonitorLink
{
public:
    struct Asked {
        std::string pdu;
        int reqLen;
        int expLen;
    };
    std::atomic<bool> online {true};
    std::atomic<bool> monitoring {true};
    std::atomic<bool> matches {true};
    std::atomic<bool> locked {false};
    // Answers an ask (true: the controller answered).
    std::function<bool(const StrModbusReq&)> answer = [](const StrModbusReq&) { return true; };
    std::vector<Asked> asked;
    std::atomic<int> askCount {0};
    int builds = 0;
    int clears = 0;

    void BuildRequests() override
    {
        ++builds;
        MonReq_Build();
    }
    StrModbusReq* NextRequest(StrModbusReq* current) override { return MonReq_Next(current); }
    bool AskRequest(StrModbusReq* r, unsigned) override
    {
        asked.push_back({ctrlsim::Hex(r->pdu, r->reqLen), r->reqLen, r->expLen});
        ++askCount;
        const bool ok = answer(*r);
        if (!ok)
            online = false;
        return ok;
    }
    void ClearRequests() override
    {
        ++clears;
        MonReq_Clear();
    }
    bool IsOnLine() override { return online; }
    bool IsMonitoring() override { return monitoring; }
    bool ModelMatches() override { return matches; }
    bool IsLocked() override { return locked; }

    std::vector<std::string> Pdus() const
    {
        std::vector<std::string> out;
        for (const Asked& a : asked)
            out.push_back(a.pdu);
        return out;
    }
};

// Records each pause and lets the test act on it; sleeps `realMs` per call.
class ScriptedSleeper : public IMonitorSleeper
{
public:
    std::function<void(int ms)> onSleep;
    std::vector<int> sleeps;
    int realMs = 0;

    void Sleep(int ms) override
    {
        sleeps.push_back(ms);
        if (onSleep)
            onSleep(ms);
        if (realMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
    }
    int Count(int ms) const
    {
        int n = 0;
        for (int s : sleeps)
            n += s == ms;
        return n;
    }
};

// The system's pauses, except that a step of the link wait takes 1 ms, and a
// count of those steps.
class FastWaitSleeper : public IMonitorSleeper
{
public:
    std::atomic<int> waitSteps {0};
    void Sleep(int ms) override
    {
        if (ms == MonitorPause::WaitStep) {
            ++waitSteps;
            ms = 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// Log lines with the time they came, from any thread.
class RecordingMonitorLog : public IMonitorLog
{
public:
    struct Entry {
        wxString text;
        std::chrono::steady_clock::time_point at;
    };
    void Line(const wxString& text) override
    {
        std::lock_guard<std::mutex> lk(mx_);
        entries_.push_back({text, std::chrono::steady_clock::now()});
    }
    std::vector<Entry> Entries()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return entries_;
    }
    std::vector<wxString> Lines()
    {
        std::vector<wxString> out;
        for (const Entry& e : Entries())
            out.push_back(e.text);
        return out;
    }
    int Count(const wxString& text)
    {
        int n = 0;
        for (const Entry& e : Entries())
            n += e.text == text;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lk(mx_);
        entries_.clear();
    }

private:
    std::mutex mx_;
    std::vector<Entry> entries_;
};

// Waits for a condition; the bound only guards against a hang, so a loaded
// machine never meets it.
template <class F>
bool WaitFor(F condition, int ms = 60000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

using testutil::U8;

} // namespace monitortest
