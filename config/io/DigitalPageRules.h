// What the digital input and output pages do without windows: the byte text
// of their grids, the records they load and apply, the comparison with the
// device's copy, the live read runs and their replies, the counter write and
// the forced write of one output.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "config/io/DamArea.h"

struct DamRequest;

// "1010-0101 (0xA5)"
wxString DamDio_ByteText(uint8_t value);

void DamDi_LoadRecords(uint8_t* image);
void DamDi_ApplyRecords(uint8_t* image);
bool DamDi_ParamComp(uint8_t* image, uint8_t* reference);
void DamDo_LoadRecords(uint8_t* image);
void DamDo_ApplyRecords(uint8_t* image);
bool DamDo_ParamComp(uint8_t* image, uint8_t* reference);

// Live reads: runs of consecutive addresses of one area over the cards (one
// byte each) or the counters (four bytes each).
std::vector<DamRun> DamDi_CardRuns();
std::vector<DamRun> DamDi_CntRuns();
std::vector<DamRun> DamDo_CardRuns();
// Reply bytes of a card run, kept to the present inputs/outputs; true when one changed.
bool DamDi_OnCardBytes(int first, uint16_t count, const uint8_t* data);
bool DamDo_OnReadReply(int first, uint16_t count, const uint8_t* data);
// Reply values of a counter run (32-bit little-endian, signed).
bool DamDi_OnCntValues(int first, uint16_t count, const uint8_t* data);
void DamDi_ClearLive();
void DamDo_ClearLive();

// The four bytes a typed counter value is written as.
void DamDi_CntWriteData(int32_t value, uint8_t out[4]);

// The forced write of output `bit` of a card: the bit area, the bit address
// and the inverted current state. False (nothing to send) for an absent
// output, a card without a known area or an address beyond 16 bits.
struct DamDoForce {
    uint16_t area;
    uint16_t address;
    uint8_t value;
};
bool DamDo_ForceOf(int card, int bit, DamDoForce& force);
// That write as a request from `owner`, its reply handler DamDo_OnWriteReply;
// false as for DamDo_ForceOf.
bool DamDo_MakeWriteReq(DamRequest& request, int card, int bit, void* owner);
// The answered write: the card's current bit follows the written value.
void DamDo_OnWriteReply(int card, const DamDoForce& force);
