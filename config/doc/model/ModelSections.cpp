// The MACHINE, MCU, EMAIL, SOE, DLOGFS and rom_map sections of a device model.
#include <wx/log.h>
#include <wx/translation.h>

#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "config/doc/model/TextFields.h"

namespace {

// The leading "%d" of a text from `at`; false when there is no number.
bool LeadingInt(const wxString& s, size_t& at, int& value)
{
    // Blanks are skipped for good: when no number follows, `at` already stands behind them, while
    // `value` keeps what the caller put there.
    while (at < s.length() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    size_t p = at;
    if (p < s.length() && (s[p] == '+' || s[p] == '-'))
        ++p;
    const size_t digits = p;
    long v = 0;
    while (p < s.length() && s[p] >= '0' && s[p] <= '9') {
        // Further digits are dropped once v reaches 100000000, so at most nine significant digits
        // count and the int cannot overflow: "12345678901" gives 123456789. The dropped digits are
        // still stepped over, so `at` ends behind the whole number.
        if (v < 100000000)
            v = v * 10 + (s[p].GetValue() - '0');
        ++p;
    }
    if (p == digits)
        return false;
    value = static_cast<int>(s[at] == '-' ? -v : v);
    at = p;
    return true;
}

// Steps over one comma standing exactly at `at`. Blanks before it are not skipped, so "10 ,1000"
// stops after the 10.
bool Comma(const wxString& s, size_t& at)
{
    if (at < s.length() && s[at] == ',') {
        ++at;
        return true;
    }
    return false;
}

// "%[^,],%d,%d": a name up to the first comma and two numbers (0 when they do not parse).
TriggerMode ReadNameTwo(const wxString& item)
{
    TriggerMode t;
    const int comma = item.Find(',');
    t.name = comma == wxNOT_FOUND ? item : item.Left(comma);
    if (comma == wxNOT_FOUND)
        return t;
    // "Minute_Ex,10,1000" gives the name Minute_Ex, lowest 10 and highest 1000. A first number
    // that does not parse ends the reading, so the second is then not looked at either.
    size_t at = static_cast<size_t>(comma) + 1;
    if (!LeadingInt(item, at, t.lowest))
        return t;
    if (Comma(item, at))
        LeadingInt(item, at, t.highest);
    return t;
}

// The trigger names of the defaults below and of the shipped models, which the
// data-log and e-mail pages show through the translation lookup.
[[maybe_unused]] const char* const kTriggerNamesShownTranslated[] = {
    wxTRANSLATE("ExTrigger"), wxTRANSLATE("ms_Ex"), wxTRANSLATE("Second_Ex"),
    wxTRANSLATE("Minute_Ex"), wxTRANSLATE("Hour_Ex"),
};

// The defaults below are written like the model's own values and go through the same parsing: "|"
// parts the entries, "," the fields of one entry.
const char* const kEmailTriggers = "<None>,0,0|ExTrigger,0,0|Minute_Ex,10,1000|Hour_Ex,1,1000";
const char* const kEmailSources = "0,sys log|1,controller log";
const char* const kSoeDiAreas = "IB,2|QB,2|MB,8";
const char* const kSoeAiAreas = "<None>,0,0|AIW,1,32|VW,2,5120";
// Four "|" fields: trigger modes parted by "@", time marks, file modes, and the object limit (16
// here, 1 in kDlogN).
const char* const kDlog0 =
    "<None>,0,0@ExTrigger,0,0@ms_Ex,100,30000@Second_Ex,1,10000|<None>,YYMMDD-HHMMSS,YYMMSS-HHMMSS-ms|<None> ,YYMMDD|16";
const char* const kDlogN =
    "<None>,0,0@ExTrigger,0,0@ms_Ex,100,30000@Second_Ex,1,10000|<None>,YYMMDD-HHMMSS,YYMMSS-HHMMSS-ms|<None> ,|1";

} // namespace

// A missing switch reads as 0, so a model has to name what it offers. MCU_EN is used again by the
// MCU reader, which is why this section is read first.
void ConfiglMachineInit_machine(wxFileConfig& ini, MachineEn& s)
{
    s.MCU_EN = ModelIni_Int(ini, "/MACHINE/MCU_EN", 0);
    s.PUBLIC_EN = ModelIni_Int(ini, "/MACHINE/PUBLIC_EN", 0);
    s.COMM_EN = ModelIni_Int(ini, "/MACHINE/COMM_EN", 0);
    s.EMAIL_EN = ModelIni_Int(ini, "/MACHINE/EMAIL_EN", 0);
    s.SOE_EN = ModelIni_Int(ini, "/MACHINE/SOE_EN", 0);
    s.DLOGFS_EN = ModelIni_Int(ini, "/MACHINE/DLOGFS_EN", 0);
    s.IO_EN = ModelIni_Int(ini, "/MACHINE/IO_EN", 0);
    s.BOARD_EN = ModelIni_Int(ini, "/MACHINE/BOARD_EN", 0);
    s.BASEIO_EN = ModelIni_Int(ini, "/MACHINE/BASEIO_EN", 0);
}

void ConfiglMachineInit_mcu(wxFileConfig& ini, McuCfg& s)
{
    static const char* const items[McuItem_Count] = {"mcuEn", "RetenRage", "infillter", "outFreeze", "secret"};
    // The view flags default to 1 and the values to 0: an item the model does not mention is
    // viewable but has no value.
    for (int i = 0; i < McuItem_Count; ++i)
        s.view[i] = ModelIni_Int(ini, wxString("/MCU/view_") + items[i], 1);
    for (int i = 0; i < McuItem_Count; ++i)
        s.value[i] = ModelIni_Int(ini, wxString("/MCU/") + items[i], 0);
    s.state = ModelIni_Int(ini, "/MCU/state", 0);
    s.sysVoltageMin = ModelIni_Int(ini, "/MCU/sysVoltageMin", 12);
    s.sysVoltageMax = ModelIni_Int(ini, "/MCU/sysVoltageMax", 21);

    // This looks at the loaded model and not only at the INI text, so deviceName and MCU_EN must
    // already be set when the section is read.
    const MachineComm& m = cfgMachine();
    const bool plc = !m.deviceName.empty() && m.deviceName.CmpNoCase("NoPlc") != 0 && m.machine.MCU_EN > 0;
    // An item is forced only on a real controller whose model gives it the value 0. With MCU_EN=1
    // and no /MCU/secret key, the value is 0 and force becomes 1; with secret=1 it stays 0.
    for (int i = 0; i < McuItem_Count; ++i)
        s.force[i] = plc && s.value[i] == 0 ? 1 : 0;

    // 0 stands for V and 1 for x0.1V. The comparison is exact, so "v" counts as unknown: it is
    // logged and V is used. An empty unit means V without a log line.
    const wxString unit = ModelIni_Text(ini, "/MCU/sysVoltageUnit");
    s.voltageUnit = 0;
    if (unit == "x0.1V")
        s.voltageUnit = 1;
    else if (!unit.empty() && unit != "V")
        wxLogInfo("%s", "sysVoltageUnit not V or x0.1V, set default unit V!!");
}

void ConfiglMachineInit_email(wxFileConfig& ini, EmailCfg& s)
{
    s.viewEn = ModelIni_Int(ini, "/EMAIL/viewEn", 1);
    s.emailEn = ModelIni_Int(ini, "/EMAIL/emailEn", 0);
    s.lenService = ModelIni_Int(ini, "/EMAIL/lenService", 32);
    s.lenName = ModelIni_Int(ini, "/EMAIL/lenName", 32);
    s.lenPassword = ModelIni_Int(ini, "/EMAIL/lenPassword", 16);
    s.lenFrom = ModelIni_Int(ini, "/EMAIL/lenFrom", 32);
    s.lenFoot = ModelIni_Int(ini, "/EMAIL/lenFoot", 200);
    s.LenToAddr = ModelIni_Int(ini, "/EMAIL/LenToAddr", 32);
    // The bound keeps toCount within Email_ToRoom, whatever number the model gives; the other
    // limits of this section are taken as read.
    s.toCount = ModelIni_Bounded("/EMAIL/toCount", ModelIni_Int(ini, "/EMAIL/toCount", 4), 0, Email_ToRoom);
    s.state = ModelIni_Int(ini, "/EMAIL/state", 0);

    wxArrayString items;
    StrSplitBar(items, ModelIni_Text(ini, "/EMAIL/toTriggerProp", kEmailTriggers));
    s.triggerCount = 0;
    for (const wxString& item : items) {
        // Entries after the fourth are dropped without a message.
        if (s.triggerCount == 4)
            break;
        s.triggers[s.triggerCount++] = ReadNameTwo(item);
    }
    // Names are stored by their own index, not in list order, so an index the list leaves out
    // would otherwise keep the name of the model loaded before.
    for (wxString& name : s.eventSources)
        name.clear();
    StrSplitBar(items, ModelIni_Text(ini, "/EMAIL/toEs", kEmailSources));
    for (size_t i = 0; i < items.size() && i < 8; ++i) {
        size_t at = 0;
        int index = 0;
        // "1,controller log" puts "controller log" at index 1. An entry without a number, without
        // a comma right behind it, or with an index outside 0..7 is skipped, yet still uses up one
        // of the eight entries looked at. Of two entries with one index the later wins.
        if (!LeadingInt(items[i], at, index) || !Comma(items[i], at) || index < 0 || index > 7)
            continue;
        // The name ends at the next comma, so further fields of the entry are ignored.
        s.eventSources[index] = items[i].Mid(at).BeforeFirst(',');
    }
}

void ConfiglMachineInit_soe(wxFileConfig& ini, SoeCfg& s)
{
    s.view_diEn = ModelIni_Int(ini, "/SOE/view_diEn", 1);
    s.view_aiEn = ModelIni_Int(ini, "/SOE/view_aiEn", 1);
    s.dien = ModelIni_Int(ini, "/SOE/dien", 0);
    s.aien = ModelIni_Int(ini, "/SOE/aien", 0);
    // Both channel counts are bounded to their room before they are stored, so a reader of the
    // section may use them as loop ends.
    s.diChannelCount =
        ModelIni_Bounded("/SOE/diChannelCount", ModelIni_Int(ini, "/SOE/diChannelCount", 12), 0, Soe_DiRoom);
    s.aiChannelCount =
        ModelIni_Bounded("/SOE/aiChannelCount", ModelIni_Int(ini, "/SOE/aiChannelCount", 32), 0, Soe_AiRoom);
    s.state = ModelIni_Int(ini, "/SOE/state", 0);

    wxArrayString items;
    StrSplitBar(items, ModelIni_Text(ini, "/SOE/diChannelNameProp", kSoeDiAreas));
    s.diAreaCount = 0;
    for (const wxString& item : items) {
        if (s.diAreaCount == 12)
            break;
        // An input area has only a name and one number, so the three-field reader serves here too
        // and its second number is left unused: "MB,8" gives MB and 8.
        const TriggerMode t = ReadNameTwo(item);
        s.diAreas[s.diAreaCount++] = {t.name, t.lowest};
    }
    StrSplitBar(items, ModelIni_Text(ini, "/SOE/aiDataAreaProp", kSoeAiAreas));
    s.aiAreaCount = 0;
    for (const wxString& item : items) {
        if (s.aiAreaCount == 3)
            break;
        // Here both numbers are kept: "VW,2,5120" gives the area VW with 2 and 5120.
        const TriggerMode t = ReadNameTwo(item);
        s.aiAreas[s.aiAreaCount++] = {t.name, t.lowest, t.highest};
    }
}

void DlogDef_ReadTriggers(DlogDef& def, const wxString& item)
{
    wxArrayString parts;
    StrSplitAt(parts, item);
    // Parts beyond the fourth are passed over silently. The default text has exactly four, from
    // <None> to Second_Ex.
    for (const wxString& p : parts)
        if (def.triggerCount < 4)
            def.triggers[def.triggerCount++] = ReadNameTwo(p);
}

void DlogDef_ReadMarks(DlogDef& def, const wxString& item)
{
    wxArrayString parts;
    StrSplitComma(parts, item);
    for (const wxString& p : parts)
        if (def.markCount < 3)
            def.marks[def.markCount++] = p;
}

void DlogDef_ReadModes(DlogDef& def, const wxString& item)
{
    wxArrayString parts;
    StrSplitComma(parts, item);
    for (const wxString& p : parts)
        if (def.modeCount < 3)
            def.modes[def.modeCount++] = p;
}

// Reads the data-log definitions, handing the first three fields of each value to the DlogDef
// readers. Only the first `count` definitions are rewritten; those behind keep their old content,
// so `count` is the limit for users of the array.
void ConfiglMachineInit_dlogfs(wxFileConfig& ini, DlogCfg& s)
{
    s.viewEn = ModelIni_Int(ini, "/DLOGFS/viewEn", 1);
    s.count = ModelIni_Bounded("/DLOGFS/count", ModelIni_Int(ini, "/DLOGFS/count", 4), 0, Dlog_Room);
    s.state = ModelIni_Int(ini, "/DLOGFS/state", 0);
    for (int d = 0; d < s.count; ++d) {
        DlogDef& def = s.dlog[d];
        const wxString key = wxString::Format("/DLOGFS/dlog%d", d);
        wxArrayString items;
        // Only the first log takes kDlog0 when its key is missing; the others take kDlogN.
        StrSplitBar(items, ModelIni_Text(ini, key, d == 0 ? kDlog0 : kDlogN));
        // The three readers append to these counts, so without the reset a second load would add
        // its entries behind those of the first.
        def.triggerCount = def.markCount = def.modeCount = 0;
        if (items.size() > 0)
            DlogDef_ReadTriggers(def, items[0]);
        if (items.size() > 1)
            DlogDef_ReadMarks(def, items[1]);
        if (items.size() > 2)
            DlogDef_ReadModes(def, items[2]);
        // One object is the answer both when the fourth field is missing and when it holds no
        // number. With kDlog0 the field is "16", so 16 goes on to the bound check.
        int objects = 1;
        if (items.size() > 3) {
            size_t at = 0;
            if (!LeadingInt(items[3], at, objects))
                objects = 1;
        }
        // The name given here only labels the message, as in "/DLOGFS/dlog2 objects"; the model
        // has no such key of its own.
        def.maxObjects = ModelIni_Bounded(key + " objects", objects, 0, Dlog_ObjectRoom);
    }
}

void cfgMachine_ReadRomMapList(wxFileConfig& ini)
{
    RomMapListRec& list = RomMapList();
    // The list is shared by the whole program, so it is emptied first; a model without /rom_map
    // then leaves it empty and not filled with the blocks of the previous one.
    list = RomMapListRec();
    const int k = ModelIni_ListedEnd(ini, "/rom_map", "map", ModelIni_Int(ini, "/rom_map/cnt", 0));
    for (int i = 0; i < k; ++i) {
        const wxString name = ModelIni_Text(ini, wxString::Format("/rom_map/map%d", i));
        // An empty or missing name takes no place: with map0 and map2 only, their ids land at 0
        // and 1. A name that no block has does take a place, with id 0.
        if (name.empty())
            continue;
        // Tested after the empty-name check, so blank keys behind a full list cause no log line.
        if (list.count >= RomMapList_Room) {
            ModelIni_LogError(wxString::Format("/rom_map lists more than %d blocks; map%d and the ones behind it "
                                               "are left out",
                                               RomMapList_Room, i));
            break;
        }
        list.ids[list.count++] = SubBlock_IdByKeyName(name);
    }
}
