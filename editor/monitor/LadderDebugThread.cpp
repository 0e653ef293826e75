#include "editor/monitor/LadderDebugThread.h"

#include <chrono>
#include <system_error>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "comm/link/LinkEvents.h"
#include "comm/link/MonitorRequests.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "ladder/doc/LadderDoc.h"
#include "support/host/Host.h"
#include "support/text/SourceText.h"

namespace {

class RealMonitorLink : public IMonitorLink
{
public:
    void BuildRequests() override { MonReq_Build(); }
    StrModbusReq* NextRequest(StrModbusReq* current) override { return MonReq_Next(current); }
    bool AskRequest(StrModbusReq* request, unsigned opens) override
    {
        // A link that closed (a hang-up) fails at once: the ask would only
        // report "not open" three times.
        if (!GetRS232().IsLinkOpen()) {
            MainWindowEvents().Post(CMD_PLC_OFFLINE, 0);
            return false;
        }
        return MonReq_Ask(request, opens);
    }
    void ClearRequests() override { MonReq_Clear(); }
    bool IsOnLine() override { return IsPlcOnLine(); }
    bool IsMonitoring() override { return IsPlcDebugRun(); }
    bool ModelMatches() override { return GetVirtualPlc().IsOnlinePlcTypeMatch(false); }
    bool IsLocked() override { return GetVirtualPlc().CheckPlcLockForDebug(false) > CVirtualPlc::LOCK_FREE; }
    unsigned LinkOpens() override { return GetRS232().Opens(); }
    unsigned CompletedOpens() override { return GetRS232().CompletedOpens(); }
};

class SystemSleeper : public IMonitorSleeper
{
public:
    void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Lines of the worker reach the output pane on the GUI thread; without an
// application object (a program without windows) the host takes them at once.
class OutputPaneLog : public IMonitorLog
{
public:
    void Line(const wxString& text) override
    {
        if (wxAppConsole* app = wxAppConsole::GetInstance()) {
            app->CallAfter([text] { Host().OutputLine(text); });
            return;
        }
        Host().OutputLine(text);
    }
};

std::atomic<int> g_runningBodies {0};

std::mutex g_slotMx;
std::unique_ptr<CLadderDebugThread> g_thread;

} // namespace

IMonitorLink& DefaultMonitorLink()
{
    static RealMonitorLink link;
    return link;
}

IMonitorSleeper& DefaultMonitorSleeper()
{
    static SystemSleeper sleeper;
    return sleeper;
}

IMonitorLog& DefaultMonitorLog()
{
    static OutputPaneLog log;
    return log;
}

CLadderDebugThread::CLadderDebugThread(IMonitorLink* link, IMonitorSleeper* sleeper, IMonitorLog* log)
    : link_(link ? *link : DefaultMonitorLink()),
      sleeper_(sleeper ? *sleeper : DefaultMonitorSleeper()),
      log_(log ? *log : DefaultMonitorLog())
{
}

CLadderDebugThread::~CLadderDebugThread()
{
    RequestStop();
    Join();
}

bool CLadderDebugThread::Start()
{
    if (thread_.joinable())
        return false;
    stop_.store(false);
    running_.store(true);
    try {
        thread_ = std::thread([this] {
            Entry();
            running_.store(false);
        });
    } catch (const std::system_error& e) {
        running_.store(false);
        wxLogDebug("monitor thread: %s", e.what());
        return false;
    }
    return true;
}

void CLadderDebugThread::Join()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool CLadderDebugThread::StopAsked()
{
    return stop_.load();
}

void CLadderDebugThread::Log(const char* utf8)
{
    log_.Line(Tr(utf8));
}

void CLadderDebugThread::BindAndRaise()
{
    // Best effort: a machine may not offer the first processor, and raising the
    // priority needs privileges a desktop program does not have.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    bound_.store(pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0);
    sched_param param {};
    param.sched_priority = sched_get_priority_max(SCHED_RR);
    pthread_setschedparam(pthread_self(), SCHED_RR, &param);
}

int CLadderDebugThread::RunningBodies()
{
    return g_runningBodies.load();
}

int CLadderDebugThread::Entry()
{
    ++g_runningBodies;
    tid_.store(static_cast<long>(syscall(SYS_gettid)));
    link_.BuildRequests();
    BindAndRaise();
    sent_.store(0);
    failed_.store(0);
    StrModbusReq* current = nullptr;
    // The controller was checked on the last open whose sequence ended before
    // the thread started. A link closed and opened again between two looks of the loop
    // (during one request's retries, say) is not the controller checked: it
    // goes through the wait procedure's checks like a link that was seen off.
    unsigned opens = link_.CompletedOpens();
    if (link_.IsMonitoring()) {
        do {
            if (StopAsked())
                break;
            if (link_.IsOnLine() && link_.LinkOpens() == opens) {
                current = link_.NextRequest(current);
                if (!current) {
                    sleeper_.Sleep(MonitorPause::EndOfPass);
                } else {
                    ++sent_;
                    if (link_.AskRequest(current, opens)) {
                        sleeper_.Sleep(MonitorPause::AfterRead);
                    } else {
                        ++failed_;
                        log_.Line(wxString::Format(Tr("通讯超时,共发送:%d  错误包:%d"), sent_.load(), failed_.load()));
                    }
                }
            } else {
                WaitForLink(opens);
            }
        } while (link_.IsMonitoring());
    }
    link_.ClearRequests();
    --g_runningBodies;
    return 0;
}

void CLadderDebugThread::WaitForLink(unsigned& opens)
{
    // The current request stays: polling goes on after it.
    bool keepWaiting = true;
    bool restoredLogged = false;
    while (keepWaiting) {
        if (!link_.IsOnLine())
            Log(wxTRANSLATE("通讯断线.."));
        bool messageShown = false;
        for (int step = 0; step < kMonitorWaitSteps; ++step) {
            if (!keepWaiting || StopAsked())
                return;
            if (!link_.IsMonitoring()) {
                Log(wxTRANSLATE("Exit OnLine Mode.."));
                return;
            }
            // While an open sequence runs, the on-line flag may still stand for
            // the last open, and the controller seen is the last one: wait for
            // the sequence to read the new one.
            const unsigned checkedOpens = link_.LinkOpens();
            if (link_.IsOnLine() && link_.CompletedOpens() == checkedOpens) {
                if (!restoredLogged) {
                    restoredLogged = true;
                    Log(wxTRANSLATE("通讯恢复.."));
                }
                if (!link_.ModelMatches()) {
                    if (!messageShown) {
                        messageShown = true;
                        Log(wxTRANSLATE("PLC型号不匹配..."));
                    }
                } else if (link_.IsLocked()) {
                    if (!messageShown) {
                        messageShown = true;
                        Log(wxTRANSLATE("PLC加锁状态，在线监控功能受限制。"));
                    }
                } else {
                    keepWaiting = false;
                    opens = checkedOpens;
                    Log(wxTRANSLATE("在线监控功能恢复.."));
                }
            }
            sleeper_.Sleep(MonitorPause::WaitStep);
        }
    }
}

CLadderDebugThread* CreatLadderDebugThread()
{
    std::lock_guard<std::mutex> lk(g_slotMx);
    // Never two threads on the one request list.
    g_thread.reset();
    auto thread = std::make_unique<CLadderDebugThread>();
    if (!thread->Start())
        return nullptr;
    g_thread = std::move(thread);
    return g_thread.get();
}

void StopLadderDebugThread(bool wait)
{
    std::lock_guard<std::mutex> lk(g_slotMx);
    if (!g_thread)
        return;
    g_thread->RequestStop();
    if (wait)
        g_thread.reset();
}

CLadderDebugThread* GetLadderDebugThread()
{
    std::lock_guard<std::mutex> lk(g_slotMx);
    return g_thread.get();
}

bool LadderDebug_Start(CLadderDoc& doc, CLadderDebugThread* (*create)())
{
    doc.SetViewMode(true);
    Host().OutputLine(Tr("Starting Debug.........."));
    if (create && create())
        return true;
    // No thread, no polling: monitoring does not stay on.
    Host().OutputLine(Tr("Can't create CLadderDebugThread!"));
    SetPlcDebugRun(false);
    doc.SetViewMode(false);
    return false;
}

void LadderDebug_Stop(CLadderDoc* doc)
{
    SetPlcDebugRun(false);
    if (doc)
        doc->SetViewMode(false);
    Host().OutputLine(Tr("Stopping Debug.........."));
    StopLadderDebugThread(false);
}
