// The digital output module: one card per output byte of the device model
// ("DOCard%d": address[,present[,powerOnMask]], hexadecimal masks) and the
// 2-byte BaseIO.do record {powerOn, 0}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <wx/string.h>

constexpr int DamDo_CardRoom = 32;
constexpr size_t DamDo_NameBytes = 32;
constexpr size_t DamDoParam_Bytes = 2;

struct _damDoCard {
    char name[DamDo_NameBytes]; // CP936 address text, always ends with a zero
    uint8_t current;
    uint8_t present;
    uint8_t powerOn;
    uint8_t powerOnMask;
    int32_t address;
    uint16_t area; // 0: never polled

    wxString Name() const;
};

_damDoCard* DamDo_Cards();
// Held around every read and change of a card's current byte and every change
// of what the debug thread's replies read (the count, the present masks): the
// replies change the current bytes on the worker while the page's thread
// paints, forces outputs and rebuilds the cards.
std::recursive_mutex& DamDo_CardsLock();
int DamDo_CardCount();
uint8_t DamDo_HasPowerOn();
int DamDo_ChannelCount();

// -2 for an empty text; 0 otherwise (a card number of 32 or more stores nothing).
int DamDo_CardParse(int index, const wxString& text);
void DamDo_CardCountSet(int n);
// Completes the cards and writes the default records.
void DamDo_ChannelsBuild();
bool DamDo_IsCardFree(int index);

struct _damDoParam {
    uint8_t powerOn = 0;
};
void DamDoParam_Encode(const _damDoParam& p, uint8_t out[DamDoParam_Bytes]);
_damDoParam DamDoParam_Decode(const uint8_t in[DamDoParam_Bytes]);
