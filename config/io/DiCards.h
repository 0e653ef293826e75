// The digital input module: one card per input byte of the device model
// ("DICard%d": address[,present[,reversible[,countable]]], hexadecimal masks),
// the counters of its countable "IB" inputs, the bit helpers of the page's
// grids, and the 4-byte BaseIO.di record {reverse, countEnable, FF, FF}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <wx/string.h>

constexpr int DamDi_CardRoom = 32;
constexpr int DamDi_CntRoom = 256;
constexpr size_t DamDi_AddressBytes = 32;
constexpr size_t DamDi_LabelChars = 31;
constexpr size_t DamDiParam_Bytes = 4;

// Kinds of the bit bytes of a card, in their order.
enum : int { DamDiBit_Live = 0, DamDiBit_Present, DamDiBit_Reverse, DamDiBit_Reversible, DamDiBit_CountEnable,
             DamDiBit_Countable };
// Answer bits of DamDi_SetBit.
enum : int { DamDiSet_Repaint = 1, DamDiSet_Setting = 2 };
constexpr int DamDi_NoImage = -1;

struct _damDiCard {
    char address[DamDi_AddressBytes]; // CP936, always ends with a zero
    uint8_t live;
    uint8_t present;
    uint8_t reverse;
    uint8_t reversible;
    uint8_t countEnable;
    uint8_t countable;
    int32_t byteAddress;
    uint16_t area; // 0: never polled

    wxString Address() const;
    uint8_t& Byte(int kind);
};

struct _damDiCnt {
    wxString label; // "I%d.%d ( c%03d )"
    int32_t channel;
    int32_t bit;
    int32_t card;
    int32_t live;
    int32_t number; // the counter's address on the device
    uint16_t area;  // "cc"
};

_damDiCard* DamDi_Cards();
_damDiCnt* DamDi_Cnts();
// Held around every read and change of the live values (a card's live byte, a
// counter's value) and every change of what the debug thread's replies read
// (the counts, the present masks): the replies change the live values on the
// worker while the page's thread paints, edits and rebuilds the cards.
std::recursive_mutex& DamDi_CardsLock();
int DamDi_CardCount();
int DamDi_CntCount();
int DamDi_ChnCount();
bool DamDi_AnyReversible();
bool DamDi_AnyCountable();
bool DamDi_StateIcons();

// -2 for an empty text; 0 otherwise (a card number of 32 or more stores nothing).
int DamDi_CardParse(int k, const wxString& text);
void DamDi_CardCountSet(int n);
// Completes the cards, builds the counters and writes the default records.
void DamDi_ChannelsBuild();
bool DamDi_IsCardFree(int k);

bool DamDi_GetBit(int card, int col, int kind);
int DamDi_SetBit(int card, int col, bool value, int kind);
int DamDi_BitImage(int card, int col);

struct _damDiParam {
    uint8_t reverse = 0;
    uint8_t countEnable = 0;
};
void DamDiParam_Encode(const _damDiParam& p, uint8_t out[DamDiParam_Bytes]);
_damDiParam DamDiParam_Decode(const uint8_t in[DamDiParam_Bytes]);
