/*
 * Packs channel settings and NTC tables into fixed little-endian records and unpacks them again. A
 * working channel is first narrowed by DamAiParam_FromChannel and then encoded;
 * DamAi_DefaultParamWrite does this for the whole model, which must be built by then, and writes
 * the results to the live image.
 */
#include "config/io/AiParam.h"

#include <cstring>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "support/bytes/ByteIO.h"

namespace {

void PutF32(uint8_t* p, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32LE(p, v);
}

float GetF32(const uint8_t* p)
{
    const uint32_t v = Get32LE(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

void DamAiParam_Encode(const _damAiParam& p, uint8_t out[DamAiParam_Bytes])
{
    // The type and the disabled flag share a byte: type 100 (0x64) when disabled becomes 0xE4.
    out[0] = static_cast<uint8_t>((p.type & 0x7F) | (p.disabled ? DamAiParam_Disabled : 0));
    out[1] = p.sub;
    out[2] = (p.type & 0x7F) == DamAi_CjcType ? 1 : p.format;
    // Set here so that no caller can store another format for a cold junction.
    out[3] = 0;
    // The unused byte is written too, since callers pass uninitialised buffers and records are
    // compared byte by byte.
    PutF32(out + 4, p.offsetMv);
    PutF32(out + 8, p.customValue);
}

_damAiParam DamAiParam_Decode(const uint8_t in[DamAiParam_Bytes])
{
    _damAiParam p;
    p.type = in[0] & 0x7F;
    p.disabled = (in[0] & DamAiParam_Disabled) != 0;
    p.sub = in[1];
    p.format = in[2];
    p.offsetMv = GetF32(in + 4);
    p.customValue = GetF32(in + 8);
    return p;
}

_damAiParam DamAiParam_FromChannel(const DamAiChannel& ch)
{
    _damAiParam p;
    p.type = static_cast<uint8_t>(ch.typeCode & 0x7F);
    p.disabled = ch.disabled != 0;
    p.sub = static_cast<uint8_t>(ch.subCode);
    p.format = static_cast<uint8_t>(ch.valueFormat);
    p.offsetMv = static_cast<float>(ch.offsetMv);
    p.customValue = static_cast<float>(ch.customValue);
    return p;
}

void DamAiNtc_Encode(const NtcTable& t, uint8_t out[DamAiNtc_Bytes])
{
    Put32LE(out, t.segments);
    // All twelve values are written whatever the segment count is. The last one (s = 2, v = 3)
    // starts at 4 + 32 + 12 = 48 and ends the 52 bytes.
    for (int s = 0; s < DamAi_NtcSegmentRoom; ++s)
        for (int v = 0; v < 4; ++v)
            PutF32(out + 4 + 16 * s + 4 * v, t.values[s][v]);
}

NtcTable DamAiNtc_Decode(const uint8_t in[DamAiNtc_Bytes])
{
    NtcTable t;
    t.segments = Get32LE(in);
    for (int s = 0; s < DamAi_NtcSegmentRoom; ++s)
        for (int v = 0; v < 4; ++v)
            t.values[s][v] = GetF32(in + 4 + 16 * s + 4 * v);
    return t;
}

void DamAi_DefaultParamWrite()
{
    DamAiModelRec& m = DamAiModel();
    uint8_t record[DamAiNtc_Bytes];
    for (int i = 0; i < m.channelCount; ++i) {
        _damAiParam p = DamAiParam_FromChannel(m.channels[i]);
        // Default records start at format 0; the encoder still turns it into 1 for a cold
        // junction.
        p.format = 0;
        DamAiParam_Encode(p, record);
        DevParamOpReq req(DevBlk::BaseIOAi | static_cast<uint32_t>(i), DevOp::ap_w, record);
        DevParam_Operate(DevParam_LiveImage(), req);
    }
    for (int i = 0; i < m.ntcCount; ++i) {
        DamAiNtc_Encode(m.ntc[i], record);
        DevParamOpReq req(DevBlk::BaseIONtc | static_cast<uint32_t>(i), DevOp::ap_w, record);
        DevParam_Operate(DevParam_LiveImage(), req);
    }
}
