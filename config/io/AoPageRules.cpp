/*
 * Feeds answers from the debug link into the analogue output channels and prepares the writes
 * going the other way. A write request carries its channel number and value into its reply
 * handler, and a failure restores the last read value. The handlers take DamAo_ChannelsLock and
 * check the channel number again, as the channels may have been rebuilt since the request.
 */
#include "config/io/AoPageRules.h"

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/io/AoTables.h"
#include "config/io/DamDebugThread.h"

std::vector<DamRun> DamAo_DebugRuns()
{
    return DamArea_Runs(DamAo_ChnCount(), [](int i, uint16_t& area, int64_t& address) {
        area = DamAo_Channels()[i].area;
        address = DamAo_Channels()[i].address;
        return true;
    });
}

bool DamAo_OnDebugReply(int first, uint16_t count, const uint8_t* words)
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    bool changed = false;
    for (int k = 0; k < count && first + k >= 0 && first + k < DamAo_ChnCount(); ++k) {
        // The cast restores the sign: bytes FE FF give 0xFFFE, which becomes -2.
        const int32_t v = static_cast<int16_t>(words[2 * k] | words[2 * k + 1] << 8);
        _damAoChn& c = DamAo_Channels()[first + k];
        // An unchanged word leaves the channel's real and new values alone; a changed one
        // overwrites both.
        if (v != c.dac) {
            DamAo_SetDacValue(c, v);
            changed = true;
        }
    }
    return changed;
}

void DamAo_MakeWriteReq(DamRequest& request, int n, int32_t dac, void* owner)
{
    const _damAoChn& c = DamAo_Channels()[n];
    request.read = 0;
    request.area = c.area;
    request.address = static_cast<uint16_t>(c.address);
    request.count = 1;
    request.value = static_cast<uint32_t>(dac) & 0xFFFF;
    request.first = n;
    request.owner = owner;
    request.onReply = [n, dac](DamRequest&, const uint8_t*) { DamAo_OnWriteReply(n, dac); };
}

void DamAo_OnWriteReply(int n, int32_t dac)
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    if (n < 0 || n >= DamAo_ChnCount())
        return;
    _damAoChn& c = DamAo_Channels()[n];
    // Skipped when equal, because recalculating from the DAC value would replace the exact value
    // entered with its rounded step.
    if (dac != c.dac)
        DamAo_SetDacValue(c, dac);
}

void DamAo_OnWriteFailed(int n, int32_t lastRead)
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    if (n < 0 || n >= DamAo_ChnCount())
        return;
    // Done without a comparison: even with the same DAC value, the real and new values may still
    // hold the rejected entry.
    DamAo_SetDacValue(DamAo_Channels()[n], lastRead);
}

void DamAo_ApplyRecords(uint8_t* image)
{
    uint8_t zero[DamAo_RecordBytes];
    DamAoParam_Encode(DamAoParam(), zero);
    for (int n = 0; n < DamAo_ChnCount(); ++n) {
        DevParamOpReq req(DevBlk::BaseIOAo | static_cast<uint32_t>(n), DevOp::ap_w, zero);
        DevParam_Operate(image, req);
    }
}

void DamAo_ClearLive()
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    for (int n = 0; n < DamAo_ChannelRoom; ++n) {
        _damAoChn& c = DamAo_Channels()[n];
        // The fields are set directly because DamAo_SetDacValue would scale: with a range of 4 to
        // 20 and dacMin 0, DAC 0 gives a real value of 4.
        c.dac = 0;
        c.real = 0;
        c.newValue = 0;
    }
}
