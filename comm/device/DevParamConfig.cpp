#include "comm/device/DevParamConfig.h"

#include <atomic>

namespace {
std::atomic<IDevParamConfig*> g_config {nullptr};
}

IDevParamConfig* DevParamConfig() { return g_config.load(); }
void SetDevParamConfig(IDevParamConfig* config) { g_config.store(config); }

std::mutex& DevParamImageLock()
{
    static std::mutex lock;
    return lock;
}
