// The online monitor's worker: it walks the monitoring request list over and
// over while monitoring runs, so that the controller memory image follows the
// running controller, and waits for the link when it drops. It never touches a
// window: the request list posts the pass and off-line events to the main
// window's queue, and its log lines go to the GUI thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <wx/string.h>

struct StrModbusReq;

// What the loop uses of the link, the flags and the online controller.
class IMonitorLink
{
public:
    virtual ~IMonitorLink() = default;
    // MonReq_Build, MonReq_Next, MonReq_Ask, MonReq_Clear. A request is asked
    // on the open of the link that `opens` (LinkOpens()) counts only.
    virtual void BuildRequests() = 0;
    virtual StrModbusReq* NextRequest(StrModbusReq* current) = 0;
    virtual bool AskRequest(StrModbusReq* request, unsigned opens) = 0;
    virtual void ClearRequests() = 0;
    virtual bool IsOnLine() = 0;
    // The user has monitoring switched on.
    virtual bool IsMonitoring() = 0;
    // The connected controller's model matches the project (no report).
    virtual bool ModelMatches() = 0;
    // The controller refuses monitoring (no message box).
    virtual bool IsLocked() = 0;
    // Changes each time the link is opened again: the controller polled may
    // not be the one checked then.
    virtual unsigned LinkOpens() { return 0; }
    // The count LinkOpens() had when the last open sequence ended: what the
    // model and lock checks look at was read on that open.
    virtual unsigned CompletedOpens() { return LinkOpens(); }
};

class IMonitorSleeper
{
public:
    virtual ~IMonitorSleeper() = default;
    virtual void Sleep(int ms) = 0;
};

class IMonitorLog
{
public:
    virtual ~IMonitorLog() = default;
    // Called on the monitor's thread.
    virtual void Line(const wxString& text) = 0;
};

// The real link, the system's sleep, and lines handed to the GUI thread for the
// output pane.
IMonitorLink& DefaultMonitorLink();
IMonitorSleeper& DefaultMonitorSleeper();
IMonitorLog& DefaultMonitorLog();

// Pauses of the loop, in milliseconds.
namespace MonitorPause {
enum : int {
    AfterRead = 1,    // after each read that succeeded
    EndOfPass = 2,    // after the last request, or with an empty list
    WaitStep = 10,    // one step of the wait for the link
};
}
// Steps of one wait period (about 2 s).
constexpr int kMonitorWaitSteps = 200;

class CLadderDebugThread
{
public:
    // Null arguments take the defaults.
    explicit CLadderDebugThread(IMonitorLink* link = nullptr, IMonitorSleeper* sleeper = nullptr,
                                IMonitorLog* log = nullptr);
    // Stops and joins.
    ~CLadderDebugThread();
    CLadderDebugThread(const CLadderDebugThread&) = delete;
    CLadderDebugThread& operator=(const CLadderDebugThread&) = delete;

    // Creates the system thread running Entry; false when it cannot be created.
    bool Start();
    // Asks the body to end at its next check (one request or one wait step).
    void RequestStop() { stop_.store(true); }
    // Waits until the body has returned (nothing when it never started).
    void Join();
    // The body has not returned yet.
    bool IsRunning() const { return running_.load(); }

    // The body: builds the list, binds the thread to the first processor, polls
    // and waits for the link until monitoring is off or a stop is asked, then
    // frees the list; 0.
    int Entry();

    // Requests taken from the list and requests that failed after their retries.
    int RequestsSent() const { return sent_.load(); }
    int RequestsFailed() const { return failed_.load(); }
    // The kernel's id of the running thread (0 before it ran), and whether the
    // binding to the first processor was accepted.
    long SystemThreadId() const { return tid_.load(); }
    bool BoundToFirstProcessor() const { return bound_.load(); }
    // Bodies of any thread object running now in the process.
    static int RunningBodies();

private:
    bool StopAsked();
    // The link-wait procedure: returns when the controller is acceptable again,
    // monitoring is off or a stop is asked.
    // `opens` is set to the link's opens at the check that let polling go on.
    void WaitForLink(unsigned& opens);
    void Log(const char* utf8);
    void BindAndRaise();

    IMonitorLink& link_;
    IMonitorSleeper& sleeper_;
    IMonitorLog& log_;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> running_ {false};
    std::atomic<int> sent_ {0};
    std::atomic<int> failed_ {0};
    std::atomic<long> tid_ {0};
    std::atomic<bool> bound_ {false};
};

// The one monitor thread of the program (GUI thread only).
// Stops and joins the previous thread, then starts a new one on the real link;
// null when the system thread cannot be created.
CLadderDebugThread* CreatLadderDebugThread();
// Asks the thread to end; with wait, joins it (at most one request or wait step).
void StopLadderDebugThread(bool wait);
// The thread object while one exists (it may have ended by itself).
CLadderDebugThread* GetLadderDebugThread();

class CLadderDoc;

// Monitoring on, once the link and the controller were checked: the document
// shows the monitor canvases, "Starting Debug.........." is logged and the
// thread starts through `create`. When no thread starts, the line "Can't
// create CLadderDebugThread!" is logged and monitoring is switched off again
// (the flag and the document's monitor mode); false then.
bool LadderDebug_Start(CLadderDoc& doc, CLadderDebugThread* (*create)() = CreatLadderDebugThread);
// Monitoring off: the flag, the document's monitor mode, "Stopping
// Debug..........", and the thread asked to end (joined later: on the next
// start or when the project's memory image goes).
void LadderDebug_Stop(CLadderDoc* doc);
