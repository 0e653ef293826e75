/*
 * Turns a thread start into a plain yes or no: a joinable target is refused beforehand, because
 * assigning over it would end the program.
 */
#include "comm/device/DeviceThreads.h"

#include <atomic>
#include <system_error>

namespace {
std::atomic<bool> g_refused {false};
}

bool StartDeviceThread(std::thread& thread, std::function<void()> body)
{
    if (g_refused.load() || thread.joinable())
        return false;
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void SetDeviceThreadStartsRefused(bool refused) { g_refused.store(refused); }
