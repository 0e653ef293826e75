// The analogue output module: the DAC value formats of the device model, the
// output channel table built from the model's channel descriptions, the
// conversions between DAC values and output values, and the BaseIO.ao record.
// Process-wide, rebuilt at every device-model load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <wx/string.h>

constexpr int DamAo_FormatRoom = 256;  // formats and the end entry
constexpr int32_t DamAo_EndCode = 255; // the end entry, "DAC Format"
constexpr int DamAo_ChannelRoom = 128;
constexpr size_t DamAo_NameChars = 63;
constexpr size_t DamAo_UnitChars = 31;
constexpr size_t DamAo_LabelChars = 31;
constexpr uint16_t DamAo_AreaTag = 0x5141; // "AQ"
constexpr size_t DamAo_RecordBytes = 6;

struct _damAoDacFormat {
    int32_t code = 0;
    wxString name;
    double min = 0;
    double max = 0;
    wxString unit;
};

struct _damAoChn {
    uint8_t used = 0;
    int32_t dac = 0;
    double real = 0;
    int32_t format = DamAo_EndCode;
    double newValue = 0;
    int32_t dacMin = 0;
    int32_t dacMax = 0;
    double low = 0;
    double high = 0;
    wxString unit;
    wxString label;
    int32_t address = 0;
    uint16_t area = 0;
};

_damAoDacFormat* DamAo_DacFormats();
void DamAo_DacFormatClear();
// Name and unit as CP936 bytes. False for a code outside 0 to 254 or a full table.
bool DamAo_DacFormatAdd(int32_t code, const std::string& name, double min, double max, const std::string& unit);
int DamAo_DacFormatCount();
const _damAoDacFormat& DamAo_DacFormatFind(int32_t code);
int32_t DamAo_DacFormatCode(const wxString& name);
wxString DamAo_DacFormatName(int32_t code);

_damAoChn* DamAo_Channels();
int DamAo_ChnCount();
// Held around every change and every multi-field read of a channel while a
// page monitors, and around every change of what the debug thread's replies
// read (the channel table and its count, the format table): the replies change
// dac, real and newValue while the GUI thread paints, converts typed values,
// changes formats and rebuilds the tables at a device-model load.
std::recursive_mutex& DamAo_ChannelsLock();
// Rebuilds the channel table from the model's output channel descriptions and
// writes a zero BaseIO.ao record for every channel.
void DamAo_ChannelsBuild();
bool DamAo_IsChannelFree(int n);

// DAC value to output value.
void DamAo_SetDacValue(_damAoChn& ch, int32_t dac);
// New output value to DAC value, limited to the range; false (nothing
// computed, nothing to send) for an empty range or a value that is no number.
bool DamAo_SetNewValue(int n, double value);
void DamAo_SetFormat(int n, int32_t newCode, int32_t oldCode);

// The BaseIO.ao record: a 32-bit and a 16-bit field, little-endian.
struct DamAoParam {
    uint32_t value32 = 0;
    uint16_t value16 = 0;
};
void DamAoParam_Encode(const DamAoParam& p, uint8_t out[DamAo_RecordBytes]);
DamAoParam DamAoParam_Decode(const uint8_t in[DamAo_RecordBytes]);
