/*
 * Turns channel records into grid texts and typed edits back into the records, and carries records
 * and NTC tables between the model and a parameter image. Everything works on the one shared
 * DamAiModel, indexed by channel number. During monitoring, reply words go from DamAi_OnDebugReply
 * into DamAiData_convert, and the cell texts then show the readings it published. Loading and
 * reply handling hold DamAi_ConversionLock, so a channel's range is not replaced while a reply is
 * being converted with it.
 */
#include "config/io/AiPageRules.h"

#include <cctype>
#include <cstring>
#include <wx/translation.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/io/AiParam.h"

namespace {

bool ChannelExists(int ch)
{
    return ch >= 0 && ch < DamAiModel().channelCount;
}

wxString RangeUnit(const DamAiChannel& c, bool second)
{
    if (!c.range)
        return wxString();
    return second ? c.range->Unit2() : c.range->Unit();
}

} // namespace

// Takes the longest run of characters that can occur in a number, then drops characters from its
// end until the rest parses. "12.5(mV)" parses at once as 12.5; "3e(V)" gives the run "3e", which
// fails, and then "3". ToCDouble expects a decimal point whatever the user's locale. Use `value`
// only when the answer is true.
bool DamAi_LeadingNumber(const wxString& text, double& value)
{
    const wxString t = wxString(text).Trim(false);
    size_t n = 0;
    while (n < t.length()) {
        const wxUniChar c = t[n];
        // IsAscii comes first because std::isdigit is undefined for values beyond an unsigned
        // char.
        if (!(c.IsAscii() && (std::isdigit(static_cast<int>(c.GetValue())) || c == '.' || c == '+' || c == '-' ||
                              c == 'e' || c == 'E')))
            break;
        ++n;
    }
    for (; n > 0; --n)
        if (t.Left(n).ToCDouble(&value))
            return true;
    return false;
}

wxString DamAi_CellText(int ch, int col)
{
    if (!ChannelExists(ch))
        return wxString();
    const DamAiChannel& c = DamAiModel().channels[ch];
    switch (col) {
    case DamAiCol_Type:
        return STypeNameByCode(c.typeCode);
    case DamAiCol_Range:
        return STypeSubNameByCode(c.typeCode, c.subCode);
    case DamAiCol_Custom:
        if (STypeSubIsNtcTable(c.typeCode, c.subCode))
            return wxGetTranslation("Check?...");
        if (STypeSubIsCustom(c.typeCode, c.subCode)) {
            // Type codes 6 to 15 state the custom value in the type's raw unit, other types in the
            // unit of the range, which is empty while the channel has no range item.
            const wxString unit = c.typeCode >= 6 && c.typeCode <= 15 ? STypeRawUnit(c.typeCode) : RangeUnit(c, false);
            return wxString::Format("%g(%s)", c.customValue, unit);
        }
        return wxString();
    case DamAiCol_Offset:
        return wxString::Format("%g(%s)", c.offsetMv, RangeUnit(c, true));
    case DamAiCol_Disable:
        return c.disabled ? "1" : "0";
    case DamAiCol_Read: {
        const DamAiReadings r = c.Readings();
        // The mask keeps a negative value to four hex digits: -1 shows as "0xFFFF, -1" and not
        // with eight digits.
        return wxString::Format("0x%.4X, %d", static_cast<unsigned>(r.asRead) & 0xFFFF, r.asRead);
    }
    case DamAiCol_Value: {
        // One copy serves all the figures of the cell, so they stem from the same conversion even
        // if the debug thread publishes a new one meanwhile.
        const DamAiReadings r = c.Readings();
        if (!r.convertible)
            return "--";
        return wxString::Format("0x%.4X, %g%s, %g%%", static_cast<unsigned>(r.adc) & 0xFFFF, r.engineering,
                                RangeUnit(c, false), r.perCent);
    }
    default:
        return wxString();
    }
}

// A new type or range leaves the switch by break, because the range item must then be looked up
// again; a custom value or offset returns directly. Changing the type keeps the old sub-type code,
// so UpdateRange looks up that pair until a range is chosen.
bool DamAi_SetCellText(int ch, int col, const wxString& text)
{
    if (!ChannelExists(ch))
        return false;
    DamAiChannel& c = DamAiModel().channels[ch];
    double v = 0;
    switch (col) {
    case DamAiCol_Type:
        c.typeCode = STypeCodeByName(text);
        break;
    case DamAiCol_Range:
        c.subCode = STypeSubCodeByName(c.typeCode, text);
        break;
    case DamAiCol_Custom:
        if (!STypeSubIsCustom(c.typeCode, c.subCode) || !DamAi_LeadingNumber(text, v))
            return false;
        c.customValue = v;
        return true;
    case DamAiCol_Offset:
        if (!DamAi_LeadingNumber(text, v))
            return false;
        c.offsetMv = v;
        return true;
    default:
        return false;
    }
    c.UpdateRange();
    return true;
}

// A channel or table whose record cannot be read keeps what it had. The buffer has the size of the
// larger NTC record and serves both kinds.
int DamAi_LoadRecords(uint8_t* image)
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    DamAiModelRec& m = DamAiModel();
    int first = 0;
    uint8_t record[DamAiNtc_Bytes] = {};
    for (int i = 0; i < m.channelCount; ++i) {
        if (!DevParam_ReadParams(image, DevBlk::BaseIOAi | static_cast<uint32_t>(i), record))
            continue;
        const _damAiParam p = DamAiParam_Decode(record);
        DamAiChannel& c = m.channels[i];
        // A cold junction is held at format 1 whatever its record says; for other channels only
        // the low two bits count.
        c.valueFormat = DamAi_ChannelTypeCode(i) == DamAi_CjcType ? 1 : (p.format & 3);
        c.typeCode = p.type;
        c.disabled = p.disabled ? 1 : 0;
        c.subCode = p.sub;
        c.customValue = p.customValue;
        c.offsetMv = p.offsetMv;
        c.range = FindSTypeSub(c.typeCode, c.subCode);
        // Taken from the record and not from valueFormat, which may have been forced to 1. The
        // answer stays 0 when channel 0 has no readable record.
        if (i == 0)
            first = p.format & 3;
    }
    for (int i = 0; i < m.ntcCount; ++i)
        if (DevParam_ReadParams(image, DevBlk::BaseIONtc | static_cast<uint32_t>(i), record))
            m.ntc[i] = DamAiNtc_Decode(record);
    return first;
}

// The one format given replaces each channel's own valueFormat. With format 2, a channel of type
// 100 is still stored with 1, because DamAiParam_Encode sets that.
void DamAi_ApplyRecords(uint8_t* image, int format)
{
    DamAiModelRec& m = DamAiModel();
    uint8_t record[DamAiNtc_Bytes];
    for (int i = 0; i < m.channelCount; ++i) {
        _damAiParam p = DamAiParam_FromChannel(m.channels[i]);
        p.format = static_cast<uint8_t>(format & 3);
        DamAiParam_Encode(p, record);
        DevParam_WriteParams(image, DevBlk::BaseIOAi | static_cast<uint32_t>(i), record);
    }
    for (int i = 0; i < m.ntcCount; ++i) {
        DamAiNtc_Encode(m.ntc[i], record);
        DevParam_WriteParams(image, DevBlk::BaseIONtc | static_cast<uint32_t>(i), record);
    }
}

// Compares the encoded bytes, not the model, so edits must be applied to the image first to count.
// A record that cannot be read from either image counts as a difference.
bool DamAi_ParamComp(uint8_t* image, uint8_t* reference)
{
    DamAiModelRec& m = DamAiModel();
    uint8_t a[DamAiNtc_Bytes], b[DamAiNtc_Bytes];
    for (int i = 0; i < m.channelCount; ++i) {
        if (DamAi_IsChannelFree(i))
            continue;
        const uint32_t id = DevBlk::BaseIOAi | static_cast<uint32_t>(i);
        if (!DevParam_ReadParams(image, id, a) || !DevParam_ReadParams(reference, id, b) ||
            std::memcmp(a, b, DamAiParam_Bytes) != 0)
            return false;
    }
    for (int i = 0; i < m.ntcCount; ++i) {
        const uint32_t id = DevBlk::BaseIONtc | static_cast<uint32_t>(i);
        if (!DevParam_ReadParams(image, id, a) || !DevParam_ReadParams(reference, id, b) ||
            std::memcmp(a, b, DamAiNtc_Bytes) != 0)
            return false;
    }
    return true;
}

std::vector<DamRun> DamAi_DebugRuns()
{
    return DamArea_Runs(DamAiModel().channelCount, [](int i, uint16_t& area, int64_t& address) {
        area = DamAiModel().channels[i].area;
        address = DamAiModel().channels[i].address;
        return true;
    });
}

// Word k belongs to channel first + k, and words beyond the channel count are dropped. An
// unchanged word is not converted again, so after a change of range or format alone the
// one-argument DamAiData_convert is the way to refresh a channel.
bool DamAi_OnDebugReply(int first, uint16_t count, const uint8_t* words)
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    DamAiModelRec& m = DamAiModel();
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        const int ch = first + k;
        if (ch < 0 || ch >= m.channelCount)
            break;
        // Low byte first and unsigned: bytes 34 12 give 0x1234 = 4660, and FF FF gives 65535, not
        // -1.
        const int32_t word = words[2 * k] | words[2 * k + 1] << 8;
        DamAiChannel& c = m.channels[ch];
        if (c.Readings().raw == word)
            continue;
        DamAiData_convert(c, word);
        changed = true;
    }
    return changed;
}

void DamAi_ClearReadings()
{
    // Goes through the whole array, not just the channels below the count.
    for (DamAiChannel& c : DamAiModel().channels)
        c.ClearReadings();
}
