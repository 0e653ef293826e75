/*
 * Carries out calibration steps as register requests to two stations, the module under test and a
 * reference device, and formats the replies as cell texts. Reads and writes alike go through
 * m_read, described by an MbmRequestDesc. The station callbacks are asked again for every request,
 * so a changed station applies from the next one. Nothing measured is kept in the object.
 */
#include "config/controller/AoCalibration.h"

#include <vector>

#include "comm/codes/FunctionCodes.h"
#include "comm/device/DeviceRequests.h"
#include "config/io/AiAdjRegisters.h"

namespace {
constexpr int TopVolt = 10;
} // namespace

AoCalibration::AoCalibration(AoCalRecordRead read, std::function<uint8_t()> moduleStation,
                             std::function<uint8_t()> refStation, std::function<void(int)> wait)
    : m_read(std::move(read)), m_moduleStation(std::move(moduleStation)), m_refStation(std::move(refStation)),
      m_wait(std::move(wait))
{
}

// `values` must have room for `count` words.
bool AoCalibration::Read(uint8_t station, uint16_t start, uint16_t count, uint16_t* values)
{
    MbmRequestDesc d;
    d.station = station;
    d.function = FC_READ_HOLDING_REGISTERS;
    d.start = start;
    d.quantity = count;
    return m_read(d, values);
}

bool AoCalibration::WriteOutput(int channel, uint16_t count, const uint16_t* values)
{
    MbmRequestDesc d;
    d.station = m_moduleStation();
    d.function = FC_WRITE_MULTIPLE_REGISTERS;
    // Channels count from 0, so channel 2 writes register 102; channel plus count must stay within
    // the four outputs.
    d.start = static_cast<uint16_t>(AoCalReg::Outputs + channel);
    d.quantity = count;
    // m_read takes a non-const buffer because it serves reads as well, so the const values are
    // copied first.
    std::vector<uint16_t> words(values, values + count);
    return m_read(d, words.data());
}

bool AoCalibration::ReadRefInput(uint16_t address, uint16_t count, uint16_t* values)
{
    return Read(m_refStation(), address, count, values);
}

bool AoCalibration::ReadRefInputs(wxArrayString& texts)
{
    std::vector<uint16_t> r(AoCal_RefInputs);
    if (!ReadRefInput(AoCalReg::RefInputs, AoCal_RefInputs, r.data()))
        return false;
    texts = AiAdj_Texts(AiAdjBlock::Raw, r);
    return true;
}

bool AoCalibration::ReadOffsets(wxArrayString& texts)
{
    std::vector<uint16_t> r(AoCal_Channels);
    if (!Read(m_moduleStation(), AoCalReg::Offsets, AoCal_Channels, r.data()))
        return false;
    texts = AiAdj_Texts(AiAdjBlock::Raw, r);
    return true;
}

bool AoCalibration::ReadScales(wxArrayString& texts)
{
    // Each scale takes two registers, which makes eight words for the four channels.
    std::vector<uint16_t> r(2 * AoCal_Channels);
    if (!Read(m_moduleStation(), AoCalReg::Scales, 2 * AoCal_Channels, r.data()))
        return false;
    texts = AiAdj_Texts(AiAdjBlock::FloatMv, r);
    return true;
}

bool AoCalibration::ReadOutputs(wxArrayString& texts)
{
    std::vector<uint16_t> r(AoCal_Channels);
    if (!Read(m_moduleStation(), AoCalReg::Outputs, AoCal_Channels, r.data()))
        return false;
    texts.clear();
    for (uint16_t v : r)
        texts.push_back(AoCal_OutputText(v));
    return true;
}

bool AoCalibration::StepOutput(int channel, const wxString& cell, bool up)
{
    // The step starts from the cell's text, not from a fresh read of the module, so the cell
    // should be up to date.
    const uint16_t value = AoCal_StepTarget(cell, up);
    return WriteOutput(channel, 1, &value);
}

// On failure the entries of `measured` from the failed step on are left unchanged. The output is
// not reset at the end: after a full run it stays at 4000 counts, which is 10 V.
bool AoCalibration::LineCheck(int channel, std::array<int16_t, AoCal_Steps>& measured)
{
    for (int k = 0; k < AoCal_Steps; ++k) {
        const uint16_t value = static_cast<uint16_t>(k * AoCal_CountsPerVolt);
        if (!WriteOutput(channel, 1, &value))
            return false;
        // The output needs time to settle before it is measured; the eleven pauses add up to 2.2
        // seconds.
        m_wait(AoCal_SettleMs);
        uint16_t got = 0;
        if (!ReadRefInput(static_cast<uint16_t>(channel), 1, &got))
            return false;
        // The register holds a signed value, so a reading slightly below zero such as 0xFFFF
        // becomes -1.
        measured[k] = static_cast<int16_t>(got);
    }
    return true;
}

wxString AoCal_OutputText(uint16_t count)
{
    // 10.24 / 4096 is 0.0025 V a count, the same 400 counts a volt: 400 gives "0400 (1v)". The
    // padding to four digits matters, since AoCal_StepTarget reads the first four characters.
    return wxString::Format("%.4d (%gv)", int(count), count * (10.24 / 4096.0));
}

uint16_t AoCal_StepTarget(const wxString& cell, bool up)
{
    unsigned v = 0;
    // Parsing stops at the first non-digit, and an empty cell counts as 0.
    for (wxUniChar c : cell.Left(4)) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + unsigned(c.GetValue() - '0');
    }
    // The division rounds down to a whole volt before stepping: "1000 (2.5v)" becomes 2, so up
    // writes 1200 and down writes 400. At the ends the value stays put, at 4000 or 0.
    int s = std::min<int>(int(v / AoCal_CountsPerVolt), TopVolt);
    s = up ? std::min(s + 1, TopVolt) : std::max(s - 1, 0);
    return static_cast<uint16_t>(s * AoCal_CountsPerVolt);
}
