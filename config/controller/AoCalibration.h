// The analogue output workbench's requests and rules: the four outputs of the
// module under test (registers 100-103, 400 counts a volt), its offsets (560-563)
// and scales (570-577), and the six inputs of a reference device that measures
// the outputs; stepping an output by whole volts and the line check of one
// output through 0 to 10 V.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <wx/arrstr.h>
#include <wx/string.h>

struct MbmRequestDesc;

constexpr int AoCal_Channels = 4;
constexpr int AoCal_RefInputs = 6;
constexpr int AoCal_Steps = 11;  // 0 V to 10 V
constexpr int AoCal_CountsPerVolt = 400;
constexpr int AoCal_SettleMs = 200;

namespace AoCalReg {
enum : uint16_t { Outputs = 100, Offsets = 560, Scales = 570, RefInputs = 0 };
}

// One standard request over the link: true on success (comApp_RecordRead's form).
using AoCalRecordRead = std::function<bool(const MbmRequestDesc&, uint16_t*)>;

class AoCalibration
{
public:
    // `moduleStation` answers the link's station, `refStation` the "UID:" value,
    // `wait` pauses the given milliseconds.
    AoCalibration(AoCalRecordRead read, std::function<uint8_t()> moduleStation,
                  std::function<uint8_t()> refStation, std::function<void(int)> wait);

    bool WriteOutput(int channel, uint16_t count, const uint16_t* values);
    bool ReadRefInput(uint16_t address, uint16_t count, uint16_t* values);
    // The cell texts of each read: "%d" signed, "%g" for the scales, "%.4d (%gv)"
    // for the outputs; false (texts untouched) when the read fails.
    bool ReadRefInputs(wxArrayString& texts);
    bool ReadOffsets(wxArrayString& texts);
    bool ReadScales(wxArrayString& texts);
    bool ReadOutputs(wxArrayString& texts);

    // Writes the next whole volt up or down from what the "set (V)" cell shows.
    bool StepOutput(int channel, const wxString& cell, bool up);
    // Drives the output through the eleven steps, reading the reference input of
    // the same number after each; false at the first failed request.
    bool LineCheck(int channel, std::array<int16_t, AoCal_Steps>& measured);

private:
    bool Read(uint8_t station, uint16_t start, uint16_t count, uint16_t* values);

    AoCalRecordRead m_read;
    std::function<uint8_t()> m_moduleStation;
    std::function<uint8_t()> m_refStation;
    std::function<void(int)> m_wait;
};

// "%.4d (%gv)" of an output count and its volts.
wxString AoCal_OutputText(uint16_t count);
// The count StepOutput writes for a cell: the volts its first four characters
// show, one up or down, within 0 to 10 V.
uint16_t AoCal_StepTarget(const wxString& cell, bool up);
