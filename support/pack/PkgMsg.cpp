/*
 * Keeps the receivers in atomic slots, so one can be exchanged while another thread emits.
 */
#include "support/pack/PkgMsg.h"

#include <atomic>

#include "support/InstallPoints.h"

namespace {

std::atomic<PkgMsgReceiver> g_receivers[kPkgMsgSlots];

} // namespace

PkgMsgReceiver InstallPkgMsgReceiver(int slot, PkgMsgReceiver receiver)
{
    if (slot < 0 || slot >= kPkgMsgSlots)
        return nullptr;
    return g_receivers[slot].exchange(receiver);
}

void PkgMsg_Emit(const char* text)
{
    if (!text)
        return;
    // The slot is loaded once, so the receiver tested is the one called.
    for (auto& slot : g_receivers)
        if (PkgMsgReceiver r = slot.load()) {
            r(text);
            return;
        }
}
