/*
 * Turns the used-byte mask of the memory image into a list of RAM reads, hands them out in turn
 * and asks them on the link. The mutex guards the list, not the requests: MonReq_Next gives a raw
 * pointer that is valid only until the next clear or build. Null marks the end of a pass, and
 * passing it back in starts the next one.
 */
#include "comm/link/MonitorRequests.h"

#include "comm/image/PlcMemImage.h"
#include "comm/link/CommandSet.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/Rs232.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kMonitorAttempts = 3;
constexpr int kMonitorRetryPauseMs = 2;

std::mutex g_mx;
std::vector<std::unique_ptr<StrModbusReq>> g_list;

} // namespace

void MonReq_Clear()
{
    std::lock_guard<std::mutex> lk(g_mx);
    g_list.clear();
}

size_t MonReq_Count()
{
    std::lock_guard<std::mutex> lk(g_mx);
    return g_list.size();
}

void MonReq_Build()
{
    // Runs before the lock below is taken, because it locks the same non-recursive mutex.
    MonReq_Clear();
    std::vector<uint8_t> mask;
    if (!MemImage_GetUsedMask(mask))
        return;
    std::lock_guard<std::mutex> lk(g_mx);
    const int ram = static_cast<int>(mask.size());
    // An unused byte ends a run, and so does the length limit: 300 used bytes in a row become
    // reads of 128, 128 and 44.
    for (int a = 0; a < ram;) {
        if (!mask[static_cast<size_t>(a)]) {
            ++a;
            continue;
        }
        int n = 0;
        while (a + n < ram && n < kMonitorRunLength && mask[static_cast<size_t>(a + n)])
            ++n;
        auto req = std::make_unique<StrModbusReq>();
        if (ModbusReq_RamRead(*req, static_cast<uint16_t>(a), static_cast<uint8_t>(n)))
            g_list.push_back(std::move(req));
        a += n;
    }
}

StrModbusReq* MonReq_Next(StrModbusReq* current)
{
    {
        std::lock_guard<std::mutex> lk(g_mx);
        if (g_list.empty())
            return nullptr;
        // Only addresses are compared, so a `current` that is null or already deleted is not
        // dereferenced.
        auto it = std::find_if(g_list.begin(), g_list.end(),
                               [current](const std::unique_ptr<StrModbusReq>& r) { return r.get() == current; });
        if (it == g_list.end())
            return g_list.front().get();
        if (++it != g_list.end())
            return it->get();
    }
    // Posted after the inner block has released the mutex, so a sink may call the list functions.
    MainWindowEvents().Post(CMD_MONITOR_PASS, 0);
    return nullptr;
}

bool MonReq_Ask(StrModbusReq* req)
{
    return MonReq_Ask(req, GetRS232().Opens());
}

bool MonReq_Ask(StrModbusReq* req, uint32_t opens)
{
    if (!req)
        return false;
    CRS232& link = GetRS232();
    for (int attempt = 0; attempt < kMonitorAttempts; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(kMonitorRetryPauseMs));
        if (link.AskOnOpen(*req, 0, opens))
            return true;
        // AskOnOpen also gives false when the link was opened again; that case ends here, without
        // further attempts or the off-line event.
        if (link.Opens() != opens)
            return false;
    }
    MainWindowEvents().Post(CMD_PLC_OFFLINE, 0);
    return false;
}
