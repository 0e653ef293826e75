/*
 * Keeps the table of DAC formats and the analogue output channels, and converts between DAC values
 * and real values. The format table ends with a marker entry that also answers for unknown codes,
 * so lookups always yield an entry. Formats must be added before DamAo_ChannelsBuild, which
 * resolves each channel's format name and copies the range into the channel; later table changes
 * reach a channel only through another build or DamAo_SetFormat. Both tables are guarded by
 * DamAo_ChannelsLock, which the functions that change them take, except DamAo_SetDacValue, whose
 * caller must hold it.
 */
#include "config/io/AoTables.h"

#include <algorithm>
#include <cmath>
#include <wx/translation.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/BaseIoModel.h"
#include "support/text/Cp936.h"

namespace {

// Allocated on first use and not freed, so references handed out stay valid, though the entry
// behind them can be overwritten.
_damAoDacFormat* Formats()
{
    static _damAoDacFormat* table = new _damAoDacFormat[DamAo_FormatRoom];
    return table;
}

_damAoChn* Channels()
{
    static _damAoChn* table = new _damAoChn[DamAo_ChannelRoom];
    return table;
}

int g_chnCount = 0;

void MakeEnd(_damAoDacFormat& f)
{
    f = _damAoDacFormat();
    f.code = DamAo_EndCode;
    f.name = BaseIo_DacFormat;
}

int EndIndex()
{
    const _damAoDacFormat* t = Formats();
    for (int i = 0; i < DamAo_FormatRoom; ++i)
        if (t[i].code == DamAo_EndCode)
            return i;
    return DamAo_FormatRoom - 1;
}

// Decodes before cutting, so the limit counts characters and a double-byte character is not split.
wxString WideLeft(const std::string& bytes, size_t chars)
{
    wxString text;
    if (!bytes.empty())
        Cp936_Decode(bytes, text);
    return text.Left(chars);
}

bool IsEnd(const _damAoDacFormat& f)
{
    return f.code == DamAo_EndCode;
}

// Without a known format the range is the DAC range itself, so real values are plain DAC values.
void SetRange(_damAoChn& c, const _damAoDacFormat& f)
{
    c.unit = f.unit;
    if (IsEnd(f)) {
        c.low = c.dacMin;
        c.high = c.dacMax;
    } else {
        c.low = f.min;
        c.high = f.max;
    }
}

// Counts the DAC steps with both ends included: 0 to 4095 gives 4096. The 64-bit arithmetic keeps
// a full 32-bit range from overflowing.
double Span(const _damAoChn& c)
{
    return static_cast<double>(int64_t(c.dacMax) - int64_t(c.dacMin) + 1);
}

} // namespace

_damAoDacFormat* DamAo_DacFormats()
{
    return Formats();
}

void DamAo_DacFormatClear()
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    _damAoDacFormat* t = Formats();
    for (int i = 0; i < DamAo_FormatRoom; ++i)
        t[i] = _damAoDacFormat();
    MakeEnd(t[0]);
}

// Replaces the entry that has this code, or else puts a new one where the marker stands and moves
// the marker on by one. False for a code outside 0 to DamAo_EndCode - 1, or when the marker is
// already in the last slot.
bool DamAo_DacFormatAdd(int32_t code, const std::string& name, double min, double max, const std::string& unit)
{
    if (code < 0 || code >= DamAo_EndCode)
        return false;
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    _damAoDacFormat* t = Formats();
    for (int i = 0; i < DamAo_FormatRoom; ++i) {
        _damAoDacFormat& f = t[i];
        if (f.code == code && !IsEnd(f)) {
            f.name = WideLeft(name, DamAo_NameChars);
            f.min = min;
            f.max = max;
            f.unit = WideLeft(unit, DamAo_UnitChars);
            return true;
        }
        if (IsEnd(f)) {
            if (i + 1 >= DamAo_FormatRoom)
                return false;
            // The marker must be copied on before its slot is overwritten, or the table would lose
            // its end.
            t[i + 1] = f;
            f.code = code;
            f.name = WideLeft(name, DamAo_NameChars);
            f.min = min;
            f.max = max;
            f.unit = WideLeft(unit, DamAo_UnitChars);
            return true;
        }
    }
    return false;
}

int DamAo_DacFormatCount()
{
    // The marker's index equals the number of formats before it.
    return EndIndex();
}

const _damAoDacFormat& DamAo_DacFormatFind(int32_t code)
{
    const _damAoDacFormat* t = Formats();
    const int end = EndIndex();
    for (int i = 0; i < end; ++i)
        if (t[i].code == code)
            return t[i];
    return t[end];
}

int32_t DamAo_DacFormatCode(const wxString& name)
{
    const _damAoDacFormat* t = Formats();
    const int end = EndIndex();
    for (int i = 0; i < end; ++i)
        if (t[i].name == name)
            return t[i].code;
    // An unknown name gets the marker's code, which later leads to the raw DAC range. Names must
    // match exactly, and the first match wins.
    return DamAo_EndCode;
}

wxString DamAo_DacFormatName(int32_t code)
{
    return DamAo_DacFormatFind(code).name;
}

std::recursive_mutex& DamAo_ChannelsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

_damAoChn* DamAo_Channels()
{
    return Channels();
}

int DamAo_ChnCount()
{
    return g_chnCount;
}

// Resets every slot, so channels of a previous model do not linger, then fills those below the
// count from the device description. Finally it writes a zero record for each of them into the
// live image.
void DamAo_ChannelsBuild()
{
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    _damAoChn* t = Channels();
    for (int n = 0; n < DamAo_ChannelRoom; ++n) {
        t[n] = _damAoChn();
        t[n].format = 0;
    }
    const BaseIoDescRec& d = BaseIoDesc();
    // Limited by both rooms, since the count indexes the channel table and the description's
    // arrays alike.
    g_chnCount = std::clamp<int>(BaseIO_AoChnCount(), 0, std::min(DamAo_ChannelRoom, BaseIo_AoRoom));
    for (int n = 0; n < g_chnCount; ++n) {
        _damAoChn& c = t[n];
        const AoChnDesc& desc = d.aoChn[n];
        c.used = d.aoFlag[n] ? 1 : 0;
        c.format = DamAo_DacFormatCode(desc.format);
        c.dacMin = desc.dacMin;
        c.dacMax = desc.dacMax;
        SetRange(c, DamAo_DacFormatFind(c.format));
        const wxString head = wxString::Format(wxGetTranslation("CH%d"), n);
        // Channel 3 reads "CH3 ( AQ003 )" when "CH%d" is untranslated.
        c.label = wxString::Format("%s ( AQ%03d )", head, n).Left(DamAo_LabelChars);
        c.address = n;
        c.area = DamAo_AreaTag;
    }
    uint8_t zero[DamAo_RecordBytes];
    DamAoParam_Encode(DamAoParam(), zero);
    for (int n = 0; n < g_chnCount; ++n) {
        DevParamOpReq req(DevBlk::BaseIOAo | static_cast<uint32_t>(n), DevOp::ap_w, zero);
        DevParam_Operate(DevParam_LiveImage(), req);
    }
}

bool DamAo_IsChannelFree(int n)
{
    return n < 0 || n >= DamAo_ChannelRoom || Channels()[n].used == 0;
}

// Scales by the number of steps, not by the distance between the ends. With 0 to 10 on DAC 0 to
// 4095, 2048 gives 2048 * 10 / 4096 = 5, while 4095 gives about 9.9976 and not 10.
void DamAo_SetDacValue(_damAoChn& c, int32_t dac)
{
    c.dac = dac;
    if (IsEnd(DamAo_DacFormatFind(c.format)))
        c.real = dac;
    else
        c.real = c.low + (static_cast<double>(dac) - c.dacMin) * (c.high - c.low) / Span(c);
    c.newValue = c.real;
}

// Limits the value to the range and derives the DAC value, but keeps the entered value as the real
// one. On 0 to 10 with DAC 0 to 4095, 3.333 gives 1365.19, cut to 1365; converting that back would
// show 3.3325. False, with nothing stored, for a value that is not finite.
bool DamAo_SetNewValue(int n, double value)
{
    if (n < 0 || n >= DamAo_ChannelRoom || !std::isfinite(value))
        return false;
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    _damAoChn& c = Channels()[n];
    // An empty range would divide by zero below.
    if (c.high == c.low || !std::isfinite(c.high - c.low))
        return false;
    const double v = value > c.high ? c.high : (value < c.low ? c.low : value);
    c.newValue = v;
    c.real = v;
    double dac = std::trunc(c.dacMin + (v - c.low) / (c.high - c.low) * Span(c));
    // Needed at the top of the range: the value 10 of 0 to 10 comes out as 4096, one step past
    // dacMax 4095.
    dac = std::clamp(dac, static_cast<double>(c.dacMin), static_cast<double>(c.dacMax));
    c.dac = static_cast<int32_t>(dac);
    return true;
}

void DamAo_SetFormat(int n, int32_t newCode, int32_t oldCode)
{
    if (n < 0 || n >= DamAo_ChannelRoom)
        return;
    const _damAoDacFormat& to = DamAo_DacFormatFind(newCode);
    // Compares entries, not codes, so a switch between two unknown codes, which both find the
    // marker, changes nothing.
    if (&to == &DamAo_DacFormatFind(oldCode))
        return;
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    _damAoChn& c = Channels()[n];
    c.format = newCode;
    SetRange(c, to);
    // The DAC value stays as it is and only its real value is worked out anew in the new range.
    DamAo_SetDacValue(c, c.dac);
}

// Six bytes, low byte first: the 32-bit value, then the 16-bit one.
void DamAoParam_Encode(const DamAoParam& p, uint8_t out[DamAo_RecordBytes])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(p.value32 >> (8 * i));
    out[4] = static_cast<uint8_t>(p.value16);
    out[5] = static_cast<uint8_t>(p.value16 >> 8);
}

DamAoParam DamAoParam_Decode(const uint8_t in[DamAo_RecordBytes])
{
    DamAoParam p;
    p.value32 = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    p.value16 = static_cast<uint16_t>(in[4] | in[5] << 8);
    return p;
}
