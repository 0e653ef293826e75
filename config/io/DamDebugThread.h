// The live polling of an I/O module page: one worker asks the page's requests
// in turn, one per cycle (10 ms apart), idles 200 ms while the link is off
// line or there is nothing to ask, and checks for its end after every 1 ms.
// Reply handlers run on the worker and may change only value fields, under the
// lock of their module's fields (DamDi_CardsLock, DamDo_CardsLock,
// DamAo_ChannelsLock, DamAi_ConversionLock); a page repaints on its own
// thread. Stop returns once the worker has ended, and no handler runs after it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/device/DeviceRequests.h"
#include "config/io/DamArea.h"

// One request of a page: the link's request record plus the page's own
// reply handler and the first item the request covers.
struct DamRequest : _damComReq {
    int first = 0;
    void* owner = nullptr;
    std::function<void(DamRequest& request, const uint8_t* data)> onReply;
};
using DamRequestList = std::vector<std::unique_ptr<DamRequest>>;

// A read request over a run; `onReply` runs on the worker.
std::unique_ptr<DamRequest> DamRequest_Read(const DamRun& run, void* owner,
                                            std::function<void(DamRequest& request, const uint8_t* data)> onReply);

// The way to the device: the link in the program, a fake in tests.
class IDamLink
{
public:
    virtual ~IDamLink() = default;
    virtual bool OnLine() = 0;
    // Asks once; calls the request's handler with the reply data on success.
    virtual bool Ask(DamRequest& request) = 0;
};
// The program's link (comApp_DevRecordAsk, IsPlcOnLine).
IDamLink& DamLink();

class DamDebugThread
{
public:
    // `requests` must outlive the thread; `onEnd` runs on the worker as its last step.
    DamDebugThread(IDamLink& link, const DamRequestList& requests, const std::string& pageName,
                   std::function<void()> onEnd = {});
    ~DamDebugThread();
    // False when the system thread cannot be started.
    bool Run();
    // Ends the worker and waits for it.
    void Stop();
    bool Running() const { return worker_.joinable(); }
    uint64_t Cycles() const { return cycles_.load(); }

private:
    void Entry();
    bool Sleep(int ms);

    IDamLink& link_;
    const DamRequestList& requests_;
    std::string name_;
    std::function<void()> onEnd_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> cycles_{0};
    std::thread worker_;
};

// A page's worker over its requests under the page's name, not yet running.
std::unique_ptr<DamDebugThread> DamDebugThread_Create(IDamLink& link, const DamRequestList& requests,
                                                      const std::string& pageName);
