// What the analogue output page does without windows: its live read runs and
// their replies, the value a new output value is written as, the answer or
// failure of that write, its zero records and the stop.
#pragma once

#include <cstdint>
#include <vector>

#include "config/io/DamArea.h"

struct DamRequest;

std::vector<DamRun> DamAo_DebugRuns();
// One signed 16-bit little-endian word per channel of a run; true when a DAC
// value changed.
bool DamAo_OnDebugReply(int first, uint16_t count, const uint8_t* words);
// The one-unit write of DAC value `dac` to channel n (which must exist) from
// `owner`; its reply handler is DamAo_OnWriteReply with that value.
void DamAo_MakeWriteReq(DamRequest& request, int n, int32_t dac, void* owner);
// The write was answered: the channel shows the written value.
void DamAo_OnWriteReply(int n, int32_t dac);
// The write failed: the channel goes back to the DAC value last read.
void DamAo_OnWriteFailed(int n, int32_t lastRead);
// A zero record for every channel below the count.
void DamAo_ApplyRecords(uint8_t* image);
// DAC, real and new value of every channel to 0.
void DamAo_ClearLive();
