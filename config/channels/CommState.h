// What the communication state page shows: the device's hardware text from a
// reply's payload, and one row per channel of the model with the protocol its
// record is set to and the protocols the model offers on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

// The payload of the hardware information block: at most 180 bytes.
constexpr size_t CommState_HwInfoBytes = 180;

// The bytes up to the first NUL, never more than `bytes`, as CP936 text.
wxString CommState_HwText(const uint8_t* payload, size_t bytes);

struct CommStateRow {
    wxString idx;       // counted from 1 over all rows
    wxString name;      // the channel's name
    wxString protocol;  // short name of the stored protocol (bit 0 cleared), empty when unknown
    wxString offered;   // every offered short name followed by "; "
};

// Serial channels first, then TCP channels, in the model's order; records read
// from `image` (a channel whose record cannot be read shows no protocol).
std::vector<CommStateRow> CommState_Rows(uint8_t* image);
