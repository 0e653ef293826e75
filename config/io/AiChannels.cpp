/*
 * Holds what each analogue input channel may measure and converts its raw words into readings. The
 * texts build on each other: range lists come first, then type lists that refer to them by key,
 * then channel texts that name a type list. DamAi_ChannelsBuild finally turns the descriptions in
 * g_desc into the channel records of DamAiModel. Descriptions point into the lists of AIChns, so
 * they have to be parsed again when the lists are replaced. The conversion lock covers the build,
 * the channel count and range changes, and each channel has a lock of its own for its readings.
 */
#include "config/io/AiChannels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <wx/translation.h>

#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"

namespace {

// An empty key matches nothing, so an entry stored without a key is not found by one.
bool KeyIs(const char* field, const std::string& key)
{
    return !key.empty() && SType_FieldBytes(field, AiList_KeyBytes) == key;
}

wxString Translated(const wxString& text)
{
    // Empty text bypasses the catalogue, where the empty key belongs to the header entry.
    return text.empty() ? text : wxGetTranslation(text);
}

void SetText(char* field, size_t size, const wxString& text)
{
    SType_SetField(field, size, Cp936_Text(text));
}

wxString FieldText(const char* field, size_t size)
{
    return SType_Wide(SType_FieldBytes(field, size));
}

AiChDesc g_desc[DamAi_ChannelRoom];

bool ChannelNumber(int ch)
{
    return ch >= 0 && ch < DamAi_ChannelRoom;
}

} // namespace

AiTypeSubInfo* AiTypeInfo::FindSubInfo(const wxString& typeName) const
{
    // The name is compared with case and must be in its translated form, as typeNames holds
    // translated texts. Its position is also the index into subInfo.
    const int at = typeNames.Index(typeName, true);
    if (at == wxNOT_FOUND || at >= AiList_Room)
        return nullptr;
    return subInfo[at];
}

void AIChnsLists::init()
{
    // Resets just the counts. Old entries stay in the arrays, but the searches stop at the count,
    // and a new entry overwrites its slot.
    subCount = 0;
    typeCount = 0;
}

// Reads names separated by commas and, after "@", an optional default. "A,B@B" offers A and B with
// default B; "A,B" takes the first name, A, as default.
int32_t AIChnsLists::AddTypeSubInfo(const std::string& text, const std::string& key)
{
    if (subCount >= AiList_Room)
        return AiList_Full;
    wxString wide;
    wxArrayString parts;
    if (!Cp936_Decode(text, wide))
        return AiList_BadText;
    StrSplitTrim(parts, wide, "@");
    if (parts.empty() || parts.size() > 2)
        return AiList_BadText;
    // Filled in place, but counted just at the end, so a refused text leaves the slot to the next
    // call.
    AiTypeSubInfo& s = sub[subCount];
    s.names.clear();
    wxArrayString names;
    StrSplitTrim(names, parts[0], ",");
    for (const wxString& n : names)
        s.names.push_back(Translated(n));
    SType_SetField(s.key, sizeof(s.key), key);
    const wxString def = parts.size() == 2 ? Translated(parts[1]) : (s.names.empty() ? wxString() : s.names[0]);
    // A list without a name and without a default offers nothing to choose.
    if (def.empty())
        return AiList_BadText;
    SetText(s.def, sizeof(s.def), def);
    ++subCount;
    return AiList_Ok;
}

// Reads pairs of type name and range list key, then an optional default after "@".
// "T1,k1;T2,k2@T2" offers T1 and T2 and starts with T2 and the default range of list k2. The lists
// k1 and k2 must have been added before.
int32_t AIChnsLists::AddTypeInfo(const std::string& text, const std::string& key)
{
    if (typeCount >= AiList_Room)
        return AiList_Full;
    wxString wide;
    wxArrayString parts;
    if (!Cp936_Decode(text, wide))
        return AiList_BadText;
    StrSplitTrim(parts, wide, "@");
    if (parts.empty() || parts.size() > 2)
        return AiList_BadText;
    AiTypeInfo& t = type[typeCount];
    SType_SetField(t.key, sizeof(t.key), key);
    t.typeNames.clear();
    std::fill(std::begin(t.subInfo), std::end(t.subInfo), nullptr);
    std::fill(std::begin(t.positions), std::end(t.positions), 0);

    wxArrayString pairs, f;
    StrSplitTrim(pairs, parts[0], ";");
    for (const wxString& p : pairs) {
        StrSplitTrim(f, p, ",");
        // A part that is not a pair is skipped, whereas a pair with an unknown key refuses the
        // whole text.
        if (f.size() != 2)
            continue;
        const int n = static_cast<int>(t.typeNames.size());
        if (n >= AiList_Room)
            break; // a list holds 16 pairs; the surplus is left out
        AiTypeSubInfo* si = FindTypeSubInfo(Cp936_Text(f[1]));
        if (!si)
            return AiList_UnknownSubKey;
        // subInfo, typeNames and positions share the index n. It is taken from the size of
        // typeNames, so skipped parts leave no holes.
        t.subInfo[n] = si;
        t.typeNames.push_back(Translated(f[0]));
        t.positions[n] = n;
    }
    if (t.typeNames.empty())
        return AiList_UnknownSubKey;

    wxString defType, defSub;
    if (parts.size() == 1) {
        // Without a default part, the first type and the default of its range list apply.
        defType = t.typeNames[0];
        defSub = FieldText(t.subInfo[0]->def, sizeof(t.subInfo[0]->def));
    } else {
        StrSplitTrim(f, parts[1], ",");
        if (f.empty() || f[0].empty())
            return AiList_BadText;
        // Translated before the search below, because typeNames holds translated names.
        defType = Translated(f[0]);
        if (f.size() >= 2 && !f[1].empty()) {
            defSub = Translated(f[1]);
        } else {
            const AiTypeSubInfo* si = t.FindSubInfo(defType);
            // A default type outside the list names no default range.
            if (!si)
                return AiList_BadText;
            defSub = FieldText(si->def, sizeof(si->def));
        }
    }
    SetText(t.defType, sizeof(t.defType), defType);
    SetText(t.defSub, sizeof(t.defSub), defSub);
    ++typeCount;
    return AiList_Ok;
}

AiTypeSubInfo* AIChnsLists::FindTypeSubInfo(const std::string& key)
{
    for (int i = 0; i < std::min(subCount, AiList_Room); ++i)
        if (KeyIs(sub[i].key, key))
            return &sub[i];
    return nullptr;
}

AiTypeInfo* AIChnsLists::FindTypeInfo(const std::string& key)
{
    for (int i = 0; i < std::min(typeCount, AiList_Room); ++i)
        if (KeyIs(type[i].key, key))
            return &type[i];
    return nullptr;
}

AIChnsLists& AIChns()
{
    // Created at the first call and not deleted, so pointers into the lists stay valid until the
    // program ends. DamAiModel works the same way.
    static AIChnsLists* lists = new AIChnsLists();
    return *lists;
}

DamAiModelRec& DamAiModel()
{
    static DamAiModelRec* model = new DamAiModelRec();
    return *model;
}

AiChDesc& DamAi_Desc(int ch)
{
    // A number outside the room is clamped, so -1 gives the description of channel 0; the
    // reference is to a real entry in every case.
    return g_desc[std::clamp(ch, 0, DamAi_ChannelRoom - 1)];
}

void DamAi_DescClearAll()
{
    for (AiChDesc& d : g_desc)
        d = AiChDesc();
}

// Reads a type list key with an optional converter width after "&", then an optional type and
// range after "@". "K&12@T,R" means list K, 12 bits, type T, range R. The type lists must be
// loaded first, since the key is looked up at once.
int32_t DamAi_ChannelParse(int ch, const std::string& text)
{
    if (!ChannelNumber(ch))
        return DamAi_BadChannel;
    wxString wide;
    wxArrayString parts, head;
    if (!Cp936_Decode(text, wide))
        return DamAi_BadAtParts;
    StrSplitTrim(parts, wide, "@");
    if (parts.empty() || parts.size() > 2)
        return DamAi_BadAtParts;
    StrSplitTrim(head, parts[0], "&");
    if (head.empty() || head.size() > 2)
        return DamAi_BadAmpParts;
    AiChDesc& d = g_desc[ch];
    d.adcBits = head.size() == 2 ? SType_ToInt(head[1]) : DamAi_DefaultAdcBits;
    AiTypeInfo* list = AIChns().FindTypeInfo(Cp936_Text(head[0]));
    if (!list)
        return DamAi_UnknownList;
    d.typeInfo = list;
    wxArrayString names;
    if (parts.size() == 2)
        StrSplitTrim(names, parts[1], ",");
    // Type and range count as a pair; one name alone or three fall back to the defaults of the
    // list.
    if (names.size() == 2) {
        SetText(d.typeName, sizeof(d.typeName), Translated(names[0]));
        SetText(d.subName, sizeof(d.subName), Translated(names[1]));
    } else {
        // The defaults are already encoded and are copied as bytes. The size is that of the
        // channel's field, so the list's field must not be smaller.
        std::memcpy(d.typeName, list->defType, sizeof(d.typeName));
        std::memcpy(d.subName, list->defSub, sizeof(d.subName));
    }
    return DamAi_Ok;
}

void DamAi_ChannelCountSet(int n)
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    DamAiModel().channelCount = std::clamp(n, 0, DamAi_ChannelRoom);
}

void DamAi_NtcCountSet(int n)
{
    DamAiModel().ntcCount = std::clamp(n, 0, DamAi_NtcRoom);
}

// Expects three parts separated by "@": the number of segments, a part that is not evaluated here,
// and the segments separated by "|" with four values each. A count of 2 therefore needs exactly
// two segments.
int32_t DamAi_NtcDataParse(int index, const wxString& text)
{
    if (index < 0 || index >= DamAi_NtcRoom)
        return DamAiNtc_BadIndex;
    wxArrayString parts, segments, values;
    StrSplitTrim(parts, text, "@");
    if (parts.size() != 3)
        return DamAiNtc_BadParts;
    long count = 0;
    if (!parts[0].ToLong(&count, 10) || count < 1 || count > DamAi_NtcSegmentRoom)
        return DamAiNtc_BadCount;
    StrSplitTrim(segments, parts[2], "|");
    if (static_cast<long>(segments.size()) != count)
        return DamAiNtc_SegmentCount;
    NtcTable& table = DamAiModel().ntc[index];
    for (long s = 0; s < count; ++s) {
        StrSplitTrim(values, segments[s], ",");
        if (values.size() != 4)
            return DamAiNtc_BadSegment;
        for (int v = 0; v < 4; ++v)
            table.values[s][v] = SType_ToFloat(values[v]);
    }
    // Set after the last segment has been read, so a new count is not stored for a text refused on
    // the way.
    table.segments = static_cast<uint32_t>(count);
    return DamAiNtc_Ok;
}

// Rebuilds the whole channel table from the descriptions, so it has to run after the channel texts
// are parsed and the count is set. It resets type codes, ranges, editors and readings, so changes
// made to the records since the last build are lost.
void DamAi_ChannelsBuild()
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    DamAiModelRec& m = DamAiModel();
    for (int n = 0; n < DamAi_ChannelRoom; ++n) {
        DamAiChannel& c = m.channels[n];
        // The reset covers the channels beyond the count too; otherwise a smaller count would
        // leave old ones marked as used.
        c.ClearReadings();
        c.used = 0;
        c.range = nullptr;
        c.typeEditor = nullptr;
        c.rangeEditor = nullptr;
        c.valueFormat = DamAiFormat_Adc;
        c.typeCode = 0;
        c.subCode = 0;
        c.disabled = 0;
        c.customValue = 100.0;
        c.offsetMv = 0.0;
        c.adcBits = DamAi_DefaultAdcBits;
        std::memset(c.label, 0, sizeof(c.label));
        c.address = 0;
        c.area = 0;
        if (n >= m.channelCount)
            continue;
        const AiChDesc& d = g_desc[n];
        c.address = static_cast<uint32_t>(n);
        c.area = DamAi_AreaTag;
        c.adcBits = d.adcBits;
        // A refused channel inside the count stays free, with no list.
        if (!d.typeInfo)
            continue;
        c.used = 1;
        // The type code comes first, because the range name is looked up within that type and the
        // range item by both codes.
        c.typeCode = STypeCodeByName(SType_FieldBytes(d.typeName, sizeof(d.typeName)));
        c.subCode = STypeSubCodeByName(c.typeCode, SType_FieldBytes(d.subName, sizeof(d.subName)));
        c.range = FindSTypeSub(c.typeCode, c.subCode);
        const wxString head =
            c.typeCode == 100 ? wxGetTranslation("CJC") : wxString::Format(wxGetTranslation("CH%d"), n);
        // Untranslated, channel 5 reads "CH5 ( AI005 )".
        SetText(c.label, sizeof(c.label), wxString::Format("%s ( AI%03d )", head, n));
    }
}

DamAiReadings DamAiChannel::Readings() const
{
    // The copy is made under the lock, so a reader gets the fields of one conversion and not a mix
    // of two.
    std::lock_guard<std::mutex> lock(readingsLock_);
    return readings_;
}

void DamAiChannel::ClearReadings()
{
    std::lock_guard<std::mutex> lock(readingsLock_);
    readings_ = DamAiReadings();
}

// Has to follow a change of typeCode or subCode; until then conversions go on with the old range
// item.
void DamAiChannel::UpdateRange()
{
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    range = FindSTypeSub(typeCode, subCode);
}

wxString DamAiChannel::Label() const
{
    return FieldText(label, sizeof(label));
}

// A number outside the room also counts as free, so callers need no check of their own.
bool DamAi_IsChannelFree(int ch)
{
    return !ChannelNumber(ch) || DamAiModel().channels[ch].used == 0;
}

wxString DamAi_ChannelTypeName(int ch)
{
    if (!ChannelNumber(ch))
        return wxString();
    return FieldText(g_desc[ch].typeName, sizeof(g_desc[ch].typeName));
}

int32_t DamAi_ChannelTypeCode(int ch)
{
    if (!ChannelNumber(ch))
        return 0;
    // Found from the type name in the description, independent of the typeCode in the channel
    // record.
    return STypeCodeByName(SType_FieldBytes(g_desc[ch].typeName, sizeof(g_desc[ch].typeName)));
}

AiTypeSubInfo* DamAi_ChannelSubInfo(int ch, int32_t type)
{
    if (!ChannelNumber(ch) || !g_desc[ch].typeInfo)
        return nullptr;
    return g_desc[ch].typeInfo->FindSubInfo(STypeNameByCode(type));
}

int32_t DamAi_ChannelSubCode(int ch, int32_t type)
{
    if (!ChannelNumber(ch))
        return 0;
    const AiChDesc& d = g_desc[ch];
    // The configured type keeps its configured range. Another type gets the default of its range
    // list, or 0 when the channel does not offer that type.
    if (FindSTypeByCode(type)->NameBytes() == SType_FieldBytes(d.typeName, sizeof(d.typeName)) && d.typeInfo)
        return STypeSubCodeByName(type, SType_FieldBytes(d.subName, sizeof(d.subName)));
    const AiTypeSubInfo* si = DamAi_ChannelSubInfo(ch, type);
    return si ? STypeSubCodeByName(type, SType_FieldBytes(si->def, sizeof(si->def))) : 0;
}

bool DamAi_ChannelSubOffered(int ch, int32_t type, const wxString& name)
{
    const AiTypeSubInfo* si = DamAi_ChannelSubInfo(ch, type);
    if (!si)
        return false;
    // Looks at no more than the first AiList_Room names, even if the list holds more.
    const size_t n = std::min<size_t>(si->names.size(), AiList_Room);
    for (size_t i = 0; i < n; ++i)
        if (si->names[i] == name)
            return true;
    return false;
}

wxArrayString DamAi_TypeChoices(int ch)
{
    if (!ChannelNumber(ch) || !g_desc[ch].typeInfo)
        return wxArrayString();
    return g_desc[ch].typeInfo->typeNames;
}

wxArrayString DamAi_RangeChoices(int ch, int32_t type, bool* offered)
{
    const AiTypeSubInfo* si = DamAi_ChannelSubInfo(ch, type);
    // Tells a type the channel does not offer from one whose list has no names; the returned array
    // is empty in both cases.
    if (offered)
        *offered = si != nullptr;
    return si ? si->names : wxArrayString();
}

namespace {

// The engineering value and the span are single precision; the per-cent is not.
double PerCentOfSpan(float engineering, float span, float factor)
{
    return double(engineering) / double(span) * 100.0 * double(factor);
}

} // namespace

// Takes one raw word, reads it as valueFormat says, and derives the other two of converter count,
// engineering value and per cent. The results are gathered in a local record and stored together
// at the end. An unknown format returns early and leaves the previous readings as they are.
void DamAiData_convert(DamAiChannel& ch, int32_t rawWord)
{
    const STypeItem* r = ch.range;
    const int32_t format = ch.valueFormat;
    if (format < DamAiFormat_Adc || format > DamAiFormat_PerCent)
        return;
    DamAiReadings out;
    out.raw = rawWord;
    const bool unsignedAdc = ch.adcBits > 0;
    const uint16_t word = static_cast<uint16_t>(rawWord);
    // Unsigned just for converter counts of an unsigned converter: 0xFFFF is then 65535, and -1 in
    // the other cases.
    const int32_t v = format == DamAiFormat_Adc && unsignedAdc ? word : static_cast<int16_t>(word);
    out.asRead = v;

    // Full scale of the converter; a width it cannot have converts nothing.
    const int64_t width = unsignedAdc ? int64_t(ch.adcBits) : -int64_t(ch.adcBits) - 1;
    // A positive width is unsigned: 12 bits give 4095. A negative one is signed and gives up a bit
    // for the sign: -16 leaves 15 bits and 32767.
    const float full = width >= 0 && width <= 32 ? static_cast<float>(std::ldexp(1.0, static_cast<int>(width)) - 1.0) : 0.0f;

    float span = 0, offset = 0;
    bool bipolar = false;
    if (r) {
        const float lo = r->min, hi = r->max;
        if (unsignedAdc) {
            // A range at or above zero is scaled from 0 and not from its minimum: for 4 to 20 the
            // span is 20 and the offset 0.
            if (lo >= 0) {
                span = hi;
            } else if (hi <= 0) {
                span = hi - lo;
                offset = lo;
            } else {
                // A range across zero is widened to be symmetric: -5 to 10 gives m = 10, span 20
                // and offset -10, so count 0 stands for -10.
                const float m = std::max(-lo, hi);
                span = 2 * m;
                offset = -m;
                bipolar = true;
            }
        } else {
            // The word carries the sign itself, so the span is one side only and the offset stays
            // 0: -5 to 10 gives 10.
            span = lo >= 0 ? hi : (hi <= 0 ? -lo : std::max(-lo, hi));
        }
    }
    // Keeps the divisions below from a zero span, full scale or scale factor, and covers a channel
    // without a range item.
    const bool usable = r && span != 0 && std::isfinite(span) && full > 0 &&
                        !(format == DamAiFormat_Engineering && r->scale == 0);
    if (!usable) {
        out.convertible = false;
        if (format == DamAiFormat_Adc)
            out.adc = v;
    } else {
        // The span of a symmetric range covers both sides, while per cent refers to one: value 5
        // in span 20 is 25, doubled to 50 per cent.
        const float factor = bipolar ? 2.0f : 1.0f;
        auto adcOf = [&](float eng) {
            // Reverses the ADC formula below; the 0.5 rounds before the cast cuts off the
            // fraction. Value 5 with offset -10, span 20 and full scale 4095 gives 3071. A result
            // beyond int32 becomes 0, since casting it would be undefined.
            const float a = (eng - offset) / span * full + 0.5f;
            return std::isfinite(a) && std::fabs(a) < 2147483647.0f ? static_cast<int32_t>(a) : 0;
        };
        float eng = 0;
        switch (format) {
        case DamAiFormat_Adc:
            out.adc = v;
            eng = static_cast<float>(v) * span / full + offset;
            out.perCent = PerCentOfSpan(eng, span, factor);
            break;
        case DamAiFormat_Engineering:
            // The word holds the value times the scale: 253 with scale 10 is 25.3.
            eng = static_cast<float>(v) / static_cast<float>(r->scale);
            out.perCent = PerCentOfSpan(eng, span, factor);
            out.adc = adcOf(eng);
            break;
        default: {
            // 10000 stands for 100 per cent. A word of 5000 gives t = 0.5, which in the symmetric
            // span 20 is 10, halved below to 5.
            const float t = static_cast<float>(v) / 10000.0f;
            eng = t * span;
            if (bipolar)
                eng /= 2.0f;
            out.perCent = double(t) * 100.0;
            out.adc = adcOf(eng);
            break;
        }
        }
        out.engineering = eng;
    }
    // Locked for the assignment alone, so a reader calling Readings() does not wait for the
    // calculation.
    std::lock_guard<std::mutex> lock(ch.readingsLock_);
    ch.readings_ = out;
}
