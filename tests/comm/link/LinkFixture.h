// The one link against the controller simulator: a recording host, a recorder of
// the main window's events, the online controller object reset, and the link's
// settings pointed at the simulator on a pseudo-terminal (RTU, ASCII) or on
// 127.0.0.1. With KAVEL_CTRLSIM_TCP=host:port set, TCP cases talk to that
// controller instead; cases that change the simulator's state are skipped then.
#pragma once

#include "comm/InstallPoints.h"
#include "comm/link/CommandSet.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/operands/LadderContext.h"
#include "tests/comm/MasterFixture.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/RecordingHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace linktest {

class EventRecorder : public IMainWindowEvents
{
public:
    EventRecorder() { InstallMainWindowEvents(this); }
    ~EventRecorder() override { InstallMainWindowEvents(nullptr); }
    void Post(int id, int value) override
    {
        std::lock_guard<std::mutex> lk(mx_);
        events_.emplace_back(id, value);
    }
    std::vector<std::pair<int, int>> Events()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return events_;
    }
    int Count(int id, int value)
    {
        std::lock_guard<std::mutex> lk(mx_);
        int n = 0;
        for (const auto& e : events_)
            n += e.first == id && e.second == value;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lk(mx_);
        events_.clear();
    }

private:
    std::mutex mx_;
    std::vector<std::pair<int, int>> events_;
};

// A project of a given controller model for the model match.
class ProjectModel : public ILadderContext
{
public:
    explicit ProjectModel(int m) : model(m) { InstallLadderContext(this); }
    ~ProjectModel() override { InstallLadderContext(nullptr); }
    int CurPlcType() const override { return model; }
    bool HasSubroutine(uint32_t) const override { return false; }
    int model;
};

// A host on which `reopen` runs once, on the asking thread, when an ask finds
// the link closed ("通讯未打开"): as a user who connects again while the
// retries of a request run. Lines may come from any thread.
class ReopeningHost : public RecordingHost
{
public:
    std::function<bool()> reopen;
    std::atomic<bool> claimed {false};
    // Claims the one reopening; false when it was claimed before.
    bool Claim() { return !claimed.exchange(true); }
    void OutputLine(const wxString& line) override
    {
        if (reopen && line == wxString::FromUTF8("通讯未打开") && Claim())
            reopen();
        std::lock_guard<std::mutex> lk(mx_);
        RecordingHost::OutputLine(line);
    }

private:
    std::mutex mx_;
};

// "host:port" of another controller to test over TCP, when one is given.
inline const char* ExternalController() { return std::getenv("KAVEL_CTRLSIM_TCP"); }

class LinkOnSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        link().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        link().Settings() = LinkSettings();
        // The simulator's replies come well within it on a loaded machine; a
        // reply a test drops costs this much.
        link().Settings().TimerOutRec = 1000;
        SetPlcOnLine(false);
        events.Clear();
    }
    void TearDown() override
    {
        link().Close();
        SetPlcOnLine(false);
        link().Settings() = LinkSettings();
    }
    static CRS232& link() { return GetRS232(); }

    // Points the link at the simulator over `mode`.
    void Serve(uint32_t mode)
    {
        LinkSettings& s = link().Settings();
        s.eMode = mode;
        if (mode == MB_MODE_TCP) {
            if (const char* ext = ExternalController()) {
                const std::string a = ext;
                const size_t colon = a.rfind(':');
                std::strncpy(s.m_sHost, a.substr(0, colon).c_str(), sizeof s.m_sHost - 1);
                s.m_wPort = static_cast<uint16_t>(std::atoi(a.c_str() + colon + 1));
                external = true;
                return;
            }
            const int port = sim.ServeTcp(0);
            ASSERT_GT(port, 0);
            std::strcpy(s.m_sHost, "127.0.0.1");
            s.m_wPort = static_cast<uint16_t>(port);
            return;
        }
        const std::string path = sim.ServeSerial(mode == MB_MODE_RTU ? ctrlsim::Framing::Rtu : ctrlsim::Framing::Ascii);
        ASSERT_NE(path, "");
        std::strcpy(s.m_sComPath, path.c_str());
    }
    // Opens the link on a standard Modbus slave on 127.0.0.1:port at `station`
    // and sets it on line (such a slave does not greet).
    void OpenOnTcpPeer(int port, uint8_t station = 1)
    {
        LinkSettings& s = link().Settings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = 1000;
        s.nSlaveUid = station;
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        ASSERT_EQ(link().OpenLink(s), 0) << link().LastOpenError();
        SetPlcOnLine(true);
    }
    // Waits for a condition; false when it still does not hold after `ms`, a
    // bound against a hang far above what a loaded machine takes.
    template <class F>
    static bool WaitFor(F condition, int ms = 60000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    // Cases that set the simulator's state or read its log need it in process.
    bool InProcess() const { return !external; }

    // The function and sub-code of every request the simulator logged.
    std::vector<std::string> Wire()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            std::string s = ctrlsim::Hex(r.pdu.data(), std::min<size_t>(r.pdu.size(), r.pdu[0] == 0x45 ? 2 : 1));
            out.push_back(s);
        }
        return out;
    }

    RecordingHost host;
    EventRecorder events;
    ctrlsim::Simulator sim;
    bool external = false;
};

// Records the link's response time-out at every progress report of a transfer.
class TimeoutWatch : public RecordingHost
{
public:
    bool Progress(int percent, const wxString& text, const wxString& title) override
    {
        timeouts.push_back(GetRS232().ResponseTimeout());
        return RecordingHost::Progress(percent, text, title);
    }
    std::vector<uint32_t> timeouts;
};

// n bytes of a seeded random pattern (the content of a transferred file or image).
inline ctrlsim::Bytes Pattern(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    ctrlsim::Bytes b(n);
    for (uint8_t& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

} // namespace linktest
