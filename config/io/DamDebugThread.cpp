/*
 * Polls a page's requests on one worker thread and brings each reply to the handler of its
 * request. The worker loop asks one request per cycle through the link, which sets DispatchReply
 * as the record's callback, and DispatchReply passes the data on to onReply. Stop sets an atomic
 * flag and joins; the loop and its pauses check that flag.
 */
#include "config/io/DamDebugThread.h"

#include <chrono>
#include <system_error>
#include <wx/log.h>

#include "comm/link/Rs232.h"

namespace {

void DispatchReply(_damComReq* record, const uint8_t* data)
{
    // The downcast holds because Ask sets this callback on DamRequest objects, whose base is the
    // record handed back here.
    auto* request = static_cast<DamRequest*>(record);
    if (request->onReply)
        request->onReply(*request, data);
}

class ProgramLink : public IDamLink
{
public:
    bool OnLine() override { return IsPlcOnLine(); }
    bool Ask(DamRequest& request) override
    {
        request.callback = DispatchReply;
        return comApp_DevRecordAsk(request);
    }
};

} // namespace

std::unique_ptr<DamRequest> DamRequest_Read(const DamRun& run, void* owner,
                                            std::function<void(DamRequest& request, const uint8_t* data)> onReply)
{
    auto r = std::make_unique<DamRequest>();
    r->read = 1;
    r->area = run.area;
    r->address = run.address;
    r->count = run.count;
    r->first = run.first;
    r->owner = owner;
    r->onReply = std::move(onReply);
    return r;
}

IDamLink& DamLink()
{
    static ProgramLink link;
    return link;
}

DamDebugThread::DamDebugThread(IDamLink& link, const DamRequestList& requests, const std::string& pageName,
                               std::function<void()> onEnd)
    : link_(link), requests_(requests), name_(pageName.substr(0, 127)), onEnd_(std::move(onEnd))
{
}

DamDebugThread::~DamDebugThread()
{
    Stop();
}

bool DamDebugThread::Run()
{
    // The worker stays joinable until Stop joins it, so a second Run keeps the existing worker and
    // its cycle count.
    if (worker_.joinable())
        return true;
    stop_ = false;
    try {
        worker_ = std::thread([this] { Entry(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void DamDebugThread::Stop()
{
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Steps of 1 ms aimed at t0 + k ms, so that a step woken late does not make the
// whole pause longer; the end is checked after every step.
bool DamDebugThread::Sleep(int ms)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 1; k <= ms; ++k) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(k));
        if (stop_)
            return false;
    }
    return true;
}

void DamDebugThread::Entry()
{
    wxLogMessage("\"%s\" debug thread starts.", wxString::FromUTF8(name_));
    size_t next = 0;
    while (!stop_) {
        const size_t n = requests_.size();
        if (n == 0 || !link_.OnLine()) {
            if (!Sleep(200))
                break;
            continue;
        }
        // The result is not looked at: after a failed ask the turn still passes on, and the
        // request comes round again after the others.
        link_.Ask(*requests_[next % n]);
        next = (next + 1) % n;
        ++cycles_;
        if (!Sleep(10))
            break;
    }
    wxLogMessage("\"%s\" debug thread ends.", wxString::FromUTF8(name_));
    // Still on the worker, so onEnd must not call Stop, which would make the thread join itself.
    if (onEnd_)
        onEnd_();
}

std::unique_ptr<DamDebugThread> DamDebugThread_Create(IDamLink& link, const DamRequestList& requests,
                                                      const std::string& pageName)
{
    return std::make_unique<DamDebugThread>(link, requests, pageName);
}
