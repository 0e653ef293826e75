/*
 * Keeps one atomic flag that threads can read and set without a lock.
 */
#include "sdlog/file/SdExcelRunning.h"

#include <atomic>

namespace {

std::atomic<bool> g_running{false};

} // namespace

bool SdExcel_IsRunning()
{
    return g_running.load();
}

void SdExcel_SetRunning(bool running)
{
    g_running.store(running);
}
