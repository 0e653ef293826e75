/*
 * Loads the /BASEIO/ group of a model file into three places: the section passed in, the one
 * shared description record and the I/O type model. cfgMachine_ReadBaseIo drives it: it clears the
 * record, reads the counts and then runs the readers for sensor types, analogue inputs, NTC
 * tables, value formats, format groups, output channels and digital cards. Later steps use what
 * earlier ones stored, so their order matters. Many faulty entries are logged and left out while
 * the loading goes on. The output page afterwards asks the record through BaseIO_AoChnCount and
 * BaseIO_AoChnChoices.
 */
#include "config/doc/model/BaseIoModel.h"

#include <algorithm>
#include <utility>

#include "config/doc/model/IoTypeModel.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"

const char* const BaseIo_DacFormat = "DAC Format";

// The powers of two are formed in 64 bits because 1 << 31 does not fit a signed 32-bit value. For
// r = 12 the range is 0 to 4095; for r = -12, s is 11 and the range is -2048 to 2047. Both 0 and
// -32 give s = 31.
bool DamAo_ResolutionRange(int64_t r, int32_t& dacMin, int32_t& dacMax)
{
    dacMin = dacMax = 0;
    if (r >= 1 && r <= 31) {
        dacMax = static_cast<int32_t>((int64_t(1) << r) - 1);
        return true;
    }
    if (r <= 0 && r >= -32) {
        const int s = r == 0 ? 31 : static_cast<int>(-r - 1);
        dacMin = static_cast<int32_t>(-(int64_t(1) << s));
        dacMax = static_cast<int32_t>((int64_t(1) << s) - 1);
        return true;
    }
    return false;
}

namespace {

const wxString kGroup = "/BASEIO/";

wxString IniText(wxFileConfig& ini, const wxString& name)
{
    return ModelIni_Text(ini, kGroup + name);
}

int Number(wxFileConfig& ini, const wxString& name)
{
    return ModelIni_Int(ini, kGroup + name, 0);
}

// The 8-bit form a text takes to the type model; a text without one is
// reported and not passed on.
bool To8(const wxString& key, const wxString& text, std::string& out)
{
    if (Cp936_Encode(text, out))
        return true;
    ModelIni_LogError(wxString::Format("%s%s has characters without an 8-bit form; it is not read", kGroup, key));
    return false;
}

// Blanks around the number are accepted but nothing else: " 12 " gives 12, while "12a" and an
// empty text fail.
bool WholeNumber(const wxString& text, long& value)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    return !t.empty() && t.ToLong(&value, 10);
}

// Keys "<prefix>0", "<prefix>1", ... up to the first empty text.
template <typename Fn>
void EachListed(wxFileConfig& ini, const char* prefix, Fn fn)
{
    // The numbering must have no gap: with type0, type1 and type3 present, type3 is not reached.
    for (int i = 0;; ++i) {
        const wxString key = wxString::Format("%s%d", prefix, i);
        const wxString text = IniText(ini, key);
        if (text.empty())
            break;
        fn(key, text);
    }
}

void ReadSensorTypes(wxFileConfig& ini, IIoTypeModel& io)
{
    io.STypeInit();
    io.AIChns_init();
    std::string text8, key8;
    EachListed(ini, "STypeAdd", [&](const wxString& key, const wxString& text) {
        if (To8(key, text, text8))
            io.STypeAdd(text8);
    });
    EachListed(ini, "STypeSubAdd", [&](const wxString& key, const wxString& text) {
        if (To8(key, text, text8))
            io.STypeSubAdd(text8);
    });
    // The key itself, such as stype0, goes to the type model together with its text, so both need
    // an 8-bit form.
    EachListed(ini, "stype", [&](const wxString& key, const wxString& text) {
        if (To8(key, text, text8) && To8(key, key, key8))
            io.AIChns_AddTypeSubInfo(text8, key8);
    });
    EachListed(ini, "type", [&](const wxString& key, const wxString& text) {
        if (To8(key, text, text8) && To8(key, key, key8))
            io.AIChns_AddTypeInfo(text8, key8);
    });
}

// The count is the highest accepted channel number + 1, so a rejected channel
// stays free and the channels behind it keep their numbers.
void ReadAiChannels(wxFileConfig& ini, BaseIoCfg& section, IIoTypeModel& io)
{
    int count = 0;
    // AIChns is just a switch here: a value other than 0 starts the scan, and the AICh keys decide
    // how many channels there are.
    if (Number(ini, "AIChns") != 0) {
        for (int i = 0;; ++i) {
            const wxString key = wxString::Format("AICh%d", i);
            const wxString text = IniText(ini, key);
            if (text.empty())
                break;
            // Tested after the empty text, so the message appears only when a channel is really
            // listed beyond the room.
            if (i >= IoAi_ChannelRoom) {
                ModelIni_ErrorBox(wxString::Format("%sAICh%d and the channels behind it are outside 0 to %d; "
                                                   "they are not read.",
                                                   kGroup, i, IoAi_ChannelRoom - 1));
                break;
            }
            std::string text8;
            // With AICh0 and AICh2 accepted and AICh1 refused, count ends as 3.
            if (To8(key, text, text8) && io.DamAi_ChannelParse(i, text8) == 0)
                count = i + 1;
        }
    }
    section.AIChns = count;
    io.DamAi_ChannelCountSet(static_cast<uint32_t>(count));
    // ReadNtcTables sets the count again only when its whole set was accepted.
    io.DamAi_NtcCountSet(0);
}

void ReadNtcTables(wxFileConfig& ini, IIoTypeModel& io)
{
    const int n = std::max(0, Number(ini, "NTCxDatsCnt"));
    int accepted = 0;
    while (accepted < n) {
        const wxString text = IniText(ini, wxString::Format("NTCxDats%d", accepted));
        if (text.empty() || io.DamAi_NtcDataParse(accepted, text) != 0)
            break;
        ++accepted;
    }
    // All or nothing: with NTCxDatsCnt = 3 and the second table refused, accepted stops at 1 and
    // both counts stay 0, so no partial set is announced.
    if (accepted == n) {
        io.DamAi_NtcCountSet(static_cast<uint32_t>(n));
        BaseIoDesc().ntcCount = n;
    }
}

void ReadValueFormats(wxFileConfig& ini, BaseIoDescRec& d)
{
    for (int i = 0; i < d.fmtCount; ++i) {
        const wxString key = wxString::Format("ValFormatType%d", i);
        wxArrayString pieces, range;
        StrSplitAt(pieces, IniText(ini, key));
        if (pieces.size() >= 2 && pieces.size() <= 3)
            StrSplitComma(range, pieces[1]);
        // range stays empty when the number of pieces is wrong, so this one test covers both
        // cases. Slot i is kept though unfilled, since groups refer to formats by index.
        if (range.size() != 2) {
            ModelIni_LogError(wxString::Format("%s%s is not name@lowest,highest[@unit]; the format stays empty",
                                               kGroup, key));
            continue;
        }
        d.fmtName[i] = pieces[0];
        if (pieces.size() == 3)
            d.fmtUnit[i] = pieces[2];
        // ToCDouble expects a decimal point whatever the locale; a bound that does not convert
        // becomes 0.
        if (!range[0].ToCDouble(&d.fmtMin[i]))
            d.fmtMin[i] = 0;
        if (!range[1].ToCDouble(&d.fmtMax[i]))
            d.fmtMax[i] = 0;
    }
}

void ReadFormatGroups(wxFileConfig& ini, BaseIoDescRec& d)
{
    for (int k = 0; k < d.groupCount; ++k) {
        // Put in before the key is read, so a group without any listed format still offers one
        // choice.
        d.groups[k].push_back(BaseIo_DacFormat);
        const wxString key = wxString::Format("ValFormatTypeG%d", k);
        wxArrayString pieces;
        StrSplitComma(pieces, IniText(ini, key));
        for (const wxString& p : pieces) {
            long j = -1;
            if (!WholeNumber(p, j) || j < 0 || j >= d.fmtCount) {
                ModelIni_LogError(wxString::Format("%s%s: \"%s\" is not a value format of 0 to %d; it is left out",
                                                   kGroup, key, p, d.fmtCount - 1));
                continue;
            }
            // Copies the name, so ReadValueFormats must have run before. With three formats, "0,2"
            // gives the default followed by names 0 and 2, while a "3" is logged and skipped.
            d.groups[k].push_back(d.fmtName[j]);
        }
    }
}

void ReadAoChannels(wxFileConfig& ini, BaseIoDescRec& d)
{
    // The fields are bits, group, format and a flag. With two groups, "12|1" gives a range of 0 to
    // 4095, group 1 and the default format. Bits or a group left out keep the cleared values,
    // range 0 to 0 and group 0.
    for (int i = 0; i < d.aoCount; ++i) {
        const wxString key = wxString::Format("AoCh%d", i);
        wxArrayString f;
        StrSplitBar(f, IniText(ini, key));
        AoChnDesc& c = d.aoChn[i];
        long v = 0;
        if (f.size() >= 1 && !(WholeNumber(f[0], v) && DamAo_ResolutionRange(v, c.dacMin, c.dacMax)))
            ModelIni_LogError(
                wxString::Format("%s%s: the bits \"%s\" are not a whole number of -32 to 31", kGroup, key, f[0]));
        if (f.size() >= 2) {
            if (WholeNumber(f[1], v) && v >= 0 && v < d.groupCount)
                c.group = static_cast<int32_t>(v);
            else
                ModelIni_LogError(wxString::Format("%s%s: the group \"%s\" is not a format group of 0 to %d", kGroup,
                                                   key, f[1], d.groupCount - 1));
        }
        c.format = f.size() >= 3 ? f[2] : wxString(BaseIo_DacFormat);
        // The presence of a fourth field sets the flag; its text is not looked at.
        if (f.size() >= 4)
            d.aoFlag[i] = 1;
    }
}

// Cards "<prefix>0" .. up to `cards`, ending at the first the model refuses.
template <typename Parse>
int ReadCards(wxFileConfig& ini, const char* prefix, int cards, Parse parse)
{
    int count = 0;
    for (int i = 0; i < cards; ++i) {
        // An empty text is handed over too, and the parser decides whether it is a card. With four
        // cards and the third refused, the result is 2.
        if (parse(i, IniText(ini, wxString::Format("%s%d", prefix, i))) != 0)
            break;
        ++count;
    }
    return count;
}

} // namespace

BaseIoDescRec& BaseIoDesc()
{
    static BaseIoDescRec desc;
    return desc;
}

void BaseIoDesc_Clear()
{
    // Assigns into the same object, so a reference taken earlier, like d in cfgMachine_ReadBaseIo,
    // sees the emptied record.
    BaseIoDesc() = BaseIoDescRec();
    for (AoChnDesc& c : BaseIoDesc().aoChn)
        c.format.clear();
}

int32_t BaseIO_AoChnCount()
{
    return BaseIoDesc().aoCount;
}

wxArrayString BaseIO_AoChnChoices(int n)
{
    const BaseIoDescRec& d = BaseIoDesc();
    // The counts are capped by the array rooms as well, because BaseIoDesc hands out the record
    // for writing.
    if (n >= 0 && n < std::min(d.aoCount, BaseIo_AoRoom)) {
        const int g = d.aoChn[n].group;
        if (g >= 0 && g < std::min(d.groupCount, BaseIo_GroupRoom))
            return d.groups[g];
    }
    return wxArrayString(1, wxString(BaseIo_DacFormat));
}

// Counts come first because they bound the loops below. The analogue-input and card counts in the
// section are afterwards replaced by what the type model accepted.
void cfgMachine_ReadBaseIo(wxFileConfig& ini, BaseIoCfg& s)
{
    BaseIoDescRec& d = BaseIoDesc();
    IIoTypeModel& io = IoTypeModel();
    BaseIoDesc_Clear();

    s.DICards = ModelIni_Bounded(kGroup + "DICards", Number(ini, "DICards"), 0, IoDi_CardRoom);
    s.DOCards = ModelIni_Bounded(kGroup + "DOCards", Number(ini, "DOCards"), 0, IoDo_CardRoom);
    s.AIChns = Number(ini, "AIChns");
    s.AOChns = ModelIni_Bounded(kGroup + "AOChns", Number(ini, "AOChns"), 0, BaseIo_AoRoom);
    s.state = Number(ini, "state");
    d.aoCount = s.AOChns;

    // A missing title repeats the one before it.
    wxString title;
    const std::pair<const char*, wxString*> titles[] = {
        {"diname", &s.diname}, {"doname", &s.doname}, {"ainame", &s.ainame}, {"aoname", &s.aoname}};
    for (const auto& [key, field] : titles) {
        wxString read;
        // Read fails only for an absent key. A key that is present but empty gives an empty title,
        // which the following absent ones then repeat.
        if (ini.Read(kGroup + key, &read))
            title = read;
        *field = title;
    }

    ReadSensorTypes(ini, io);
    ReadAiChannels(ini, s, io);
    // Has to follow ReadAiChannels, which sets the NTC count back to 0.
    ReadNtcTables(ini, io);
    io.DamAi_ChannelsBuild();
    io.DamAi_DefaultParamWrite();

    io.DamAo_DacFormatClear();
    d.fmtCount = ModelIni_Bounded(kGroup + "ValFormatTypeCout", Number(ini, "ValFormatTypeCout"), 0, BaseIo_FormatRoom);
    d.groupCount =
        ModelIni_Bounded(kGroup + "ValFormatTypeGCount", Number(ini, "ValFormatTypeGCount"), 0, BaseIo_GroupRoom);
    // Formats come first, then the groups that copy their names, then the channels, whose group
    // numbers are checked against groupCount.
    ReadValueFormats(ini, d);
    ReadFormatGroups(ini, d);
    if (s.AOChns > 0)
        ReadAoChannels(ini, d);
    // Each format is passed with its own index i, so one whose name or unit has no 8-bit form is
    // skipped without renumbering those after it.
    for (int i = 0; i < d.fmtCount; ++i) {
        std::string name8, unit8;
        if (To8(wxString::Format("ValFormatType%d", i), d.fmtName[i], name8) &&
            To8(wxString::Format("ValFormatType%d", i), d.fmtUnit[i], unit8))
            io.DamAo_DacFormatAdd(i, name8, d.fmtMin[i], d.fmtMax[i], unit8);
    }
    io.DamAo_ChannelsBuild();

    // From here on DICards is the number of cards accepted in a row from card 0; the type model
    // gets it before it builds the channels.
    s.DICards = ReadCards(ini, "DICard", s.DICards, [&](int i, const wxString& t) { return io.DamDi_CardParse(i, t); });
    io.DamDi_CardCountSet(static_cast<uint32_t>(s.DICards));
    io.DamDi_ChannelsBuild();
    s.DOCards = ReadCards(ini, "DOCard", s.DOCards, [&](int i, const wxString& t) { return io.DamDo_CardParse(i, t); });
    io.DamDo_CardCountSet(static_cast<uint32_t>(s.DOCards));
    io.DamDo_ChannelsBuild();
}
