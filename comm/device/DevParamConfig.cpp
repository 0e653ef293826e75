/*
 * Keeps the installed configuration in an atomic pointer, null until one is installed, and the one
 * lock for parameter images.
 */
#include "comm/device/DevParamConfig.h"

#include <atomic>

#include "comm/InstallPoints.h"

namespace {
std::atomic<IDevParamConfig*> g_config {nullptr};
}

IDevParamConfig* DevParamConfig() { return g_config.load(); }
IDevParamConfig* InstallDevParamConfig(IDevParamConfig* config) { return g_config.exchange(config); }

std::mutex& DevParamImageLock()
{
    static std::mutex lock;
    return lock;
}
