// The analogue input module's blocks: the 12-byte BaseIO.ai record of a
// channel and the 52-byte BaseIO.ntc record of a user NTC table, and the
// default records a freshly loaded device model writes into the image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/io/AiChannels.h"

constexpr size_t DamAiParam_Bytes = 12;
constexpr size_t DamAiNtc_Bytes = 52;
constexpr uint8_t DamAiParam_Disabled = 0x80; // in the type byte
constexpr int32_t DamAi_CjcType = 100;

struct _damAiParam {
    uint8_t type = 0;    // bits 0-6
    bool disabled = false;
    uint8_t sub = 0;
    uint8_t format = 0;  // a cold-junction channel always carries 1
    float offsetMv = 0;
    float customValue = 100;
};

void DamAiParam_Encode(const _damAiParam& p, uint8_t out[DamAiParam_Bytes]);
_damAiParam DamAiParam_Decode(const uint8_t in[DamAiParam_Bytes]);
// The record of a channel as its working record holds it.
_damAiParam DamAiParam_FromChannel(const DamAiChannel& ch);

void DamAiNtc_Encode(const NtcTable& t, uint8_t out[DamAiNtc_Bytes]);
NtcTable DamAiNtc_Decode(const uint8_t in[DamAiNtc_Bytes]);

// Writes the record of every channel below the count and every NTC table
// below the NTC count into the live image.
void DamAi_DefaultParamWrite();
