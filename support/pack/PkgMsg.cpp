#include "support/pack/PkgMsg.h"

#include <atomic>

namespace {

std::atomic<PkgMsgReceiver> g_receivers[kPkgMsgSlots];

} // namespace

void PkgMsg_SetReceiver(int slot, PkgMsgReceiver receiver)
{
    if (slot >= 0 && slot < kPkgMsgSlots)
        g_receivers[slot].store(receiver);
}

void PkgMsg_Emit(const char* text)
{
    if (!text)
        return;
    for (auto& slot : g_receivers)
        if (PkgMsgReceiver r = slot.load()) {
            r(text);
            return;
        }
}
