// The BASEIO group of a device model: the base I/O section of the loaded
// model, the analogue-output description the output page reads, and the
// reader that fills both and drives the I/O module type model.
#pragma once

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/string.h>

constexpr int BaseIo_FormatRoom = 16;
constexpr int BaseIo_GroupRoom = 16;
constexpr int BaseIo_AoRoom = 128;

// The default value format, first choice of every format group.
extern const char* const BaseIo_DacFormat; // "DAC Format"

struct AoChnDesc {
    int32_t group = 0;
    wxString format;
    int32_t dacMin = 0;
    int32_t dacMax = 0;
};

// The analogue-output description of the model loaded last.
struct BaseIoDescRec {
    int32_t ntcCount = 0;
    int32_t aoCount = 0;
    int32_t fmtCount = 0;
    wxString fmtName[BaseIo_FormatRoom];
    double fmtMin[BaseIo_FormatRoom] = {};
    double fmtMax[BaseIo_FormatRoom] = {};
    wxString fmtUnit[BaseIo_FormatRoom];
    int32_t groupCount = 0;
    wxArrayString groups[BaseIo_GroupRoom];
    uint8_t aoFlag[BaseIo_AoRoom] = {};
    AoChnDesc aoChn[BaseIo_AoRoom];
};

// The converter range of a resolution r: 1 to 31 an unsigned converter of r
// bits, -1 to -32 a signed one of -r bits, 0 the full signed 32-bit range.
// False for any other r; the range is then 0 to 0.
bool DamAo_ResolutionRange(int64_t r, int32_t& dacMin, int32_t& dacMax);

BaseIoDescRec& BaseIoDesc();
void BaseIoDesc_Clear();

int32_t BaseIO_AoChnCount();
// The value formats offered for output channel n: its group's entry; only
// "DAC Format" when the channel or its group is outside the description.
wxArrayString BaseIO_AoChnChoices(int n);

struct BaseIoCfg;
// Reads /BASEIO/ into the section and the description.
void cfgMachine_ReadBaseIo(wxFileConfig& ini, BaseIoCfg& section);
