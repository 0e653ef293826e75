/*
 * Turns the core catalogues into Modbus address maps and finds the holding register of VW0 for the
 * current device. Loading parses a catalogue, walks its cores in order and builds a map from the
 * segments of each, or takes the default map when none is usable. The process-wide table then owns
 * the map under the core's CP936 name, so a lookup has to encode its name the same way first. A
 * pointer taken from the table is good only until that core's map is replaced or the table is
 * freed.
 */
#include "config/doc/model/RomMap.h"

#include <climits>
#include <cstring>
#include <wx/filename.h>
#include <wx/log.h>

#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"

namespace {

// "%d": blanks, an optional sign, digits; a number beyond 32 bits is none.
bool ReadDecimal(const wxString& text, int32_t& value)
{
    size_t at = 0;
    while (at < text.length() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.length() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const size_t digits = at;
    int64_t v = 0;
    for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at) {
        v = v * 10 + (text[at].GetValue() - '0');
        // Checked at each digit, so a long run cannot overflow the 64-bit sum. One more than
        // INT32_MAX is let through because -2147483648 is valid; the range test after the sign
        // refuses +2147483648. Text behind the digits is ignored.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (at == digits)
        return false;
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Points at the first of the kind's three numbers, so the caller can copy all three at once. Null
// means an unknown kind; ReadPart accepts just these four names, so the two lists must be kept in
// step.
int32_t* KindField(RomArea& area, const wxString& kind)
{
    if (kind == "di")
        return area.di;
    if (kind == "coil")
        return area.coil;
    if (kind == "ireg")
        return area.ireg;
    if (kind == "hreg")
        return area.hreg;
    return nullptr;
}

// A part "kind,first,second,third" into its kind and three numbers.
bool ReadPart(const wxString& part, wxString& kind, int32_t numbers[3])
{
    wxArrayString fields;
    StrSplitComma(fields, part);
    // Exactly four fields are needed: "hreg,2,288,2560" gives the kind hreg and the numbers 2, 288
    // and 2560.
    if (fields.size() != 4)
        return false;
    kind = fields[0];
    if (kind != "di" && kind != "coil" && kind != "ireg" && kind != "hreg")
        return false;
    for (int k = 0; k < 3; ++k) {
        numbers[k] = -1;
        if (!ReadDecimal(fields[k + 1], numbers[k]))
            numbers[k] = -1;
        // -1 marks a number that did not parse, so a written -1 makes the part unusable as well.
        if (numbers[k] == -1)
            return false;
    }
    return true;
}

void LoadCatalogue(const wxString& path)
{
    // A catalogue that is not there is no error and leaves the table as it was.
    if (!wxFileName::FileExists(path))
        return;
    std::string payload;
    if (!cfgMachine_ReadModelText(path, payload))
        return;
    wxString repeated;
    std::unique_ptr<wxFileConfig> ini = cfgMachine_ParseModelText(payload, &repeated);
    payload.clear();
    if (!ini) {
        cfgMachine_TellRepeatedSection(path, repeated);
        return;
    }
    const int n = ModelIni_Int(*ini, "/PlcCore/Cnt", 0);
    // The count comes from /PlcCore but the names from /PlcCores, two different sections.
    const int listed = ModelIni_ListedEnd(*ini, "/PlcCores", "type", n);
    for (int i = 0; i < listed; ++i) {
        const wxString name = ModelIni_Text(*ini, wxString::Format("/PlcCores/type%d", i));
        if (name.empty())
            continue;
        std::string name8;
        if (!Cp936_Encode(name, name8)) {
            wxLogInfo("%s: the core name %s has no 8-bit form; it is skipped", path, name);
            continue;
        }
        std::unique_ptr<RomMap> map = cfgMachine_ReadMbAddr(name, *ini);
        // The fallback is chosen before storing, so a core listed in a later catalogue without
        // usable segments replaces its earlier map with the default one.
        if (!map)
            map = RomMap_CreateDefault();
        RomMapTbl_Set(RomMapTbl(), name8, std::move(map));
    }
}

} // namespace

RomMapTable& RomMapTbl()
{
    static RomMapTable table;
    return table;
}

void RomMapTbl_Free()
{
    RomMapTable& t = RomMapTbl();
    // Goes through the whole room and not just `count`, so no entry keeps a map or a name.
    for (RomMapEntry& e : t.entries) {
        e.map.reset();
        e.name.clear();
    }
    t.count = 0;
}

RomMapEntry* RomMapTbl_Find(RomMapTable& table, const std::string& name)
{
    // Names are compared byte by byte, so case matters.
    for (int i = 0; i < table.count && i < RomMapTbl_Room; ++i)
        if (table.entries[i].name == name)
            return &table.entries[i];
    return nullptr;
}

RomMap* RomMapTbl_Set(RomMapTable& table, const std::string& name, std::unique_ptr<RomMap> map)
{
    RomMapEntry* e = RomMapTbl_Find(table, name);
    // The length and room checks concern new names only; a known core can still get a new map when
    // the table is full.
    if (!e) {
        if (name.size() >= RomMapTbl_NameBytes) {
            wxLogInfo("Devices.datz: a core name of %d bytes is longer than %d; its map is not kept",
                      static_cast<int>(name.size()), static_cast<int>(RomMapTbl_NameBytes - 1));
            return nullptr;
        }
        if (table.count >= RomMapTbl_Room) {
            wxLogInfo("Devices.datz: more than %d cores; the map of %s is not kept", RomMapTbl_Room,
                      wxString(name.c_str(), Cp936_Conv()));
            return nullptr;
        }
        e = &table.entries[table.count++];
        e->name = name;
    }
    // Frees the map the entry held, so pointers handed out for it earlier end here.
    e->map = std::move(map);
    return e->map.get();
}

std::unique_ptr<RomMap> RomMap_CreateDefault()
{
    auto map = std::make_unique<RomMap>();
    // All mappings start at zero, and RomMap_GetVBHregBase takes a zero hreg[0] as no mapping.
    std::memset(map.get(), 0, sizeof(RomMap));
    map->count = 1;
    std::strcpy(map->areas[0].name, "VB");
    map->areas[0].hreg[0] = 2;
    // This is the number RomMap_GetVBHregBase returns, so a device on the default map has its base
    // at 288.
    map->areas[0].hreg[1] = 288;
    map->areas[0].hreg[2] = 2560;
    return map;
}

std::unique_ptr<RomMap> cfgMachine_ReadMbAddr(const wxString& name, wxFileConfig& ini)
{
    const wxString s = name + ".MBADDR";
    // The count is looked up under the path of the group itself; without a whole number there, up
    // to 16 segments are read.
    const int segs = ModelIni_ListedEnd(ini, "/" + s, "seg", ModelIni_Int(ini, "/" + s, 16));
    std::unique_ptr<RomMap> map;
    bool full = false;
    for (int l = 0; l < segs; ++l) {
        const wxString text = ModelIni_Text(ini, wxString::Format("/%s/seg%d", s, l));
        if (text.empty())
            continue;
        wxArrayString pieces, parts;
        StrSplitAt(pieces, text);
        // A segment is an area name, "@", and one to four parts parted by ";".
        // "VB@hreg,2,288,2560" maps the holding registers of VB. Any other shape is skipped
        // without a message.
        if (pieces.size() != 2)
            continue;
        StrSplitTrim(parts, pieces[1], ";");
        if (parts.empty() || parts.size() > 4)
            continue;
        std::string area8;
        if (!Cp936_Encode(pieces[0], area8) || area8.size() >= RomArea_NameBytes) {
            wxLogInfo("Devices.datz: %s/seg%d: the area name \"%s\" has no 8-bit form of at most %d bytes; "
                      "the segment is skipped",
                      s, l, pieces[0], static_cast<int>(RomArea_NameBytes - 1));
            continue;
        }
        // The next free place. `count` grows only after a usable part was stored, so skipped
        // segments leave no gaps.
        const int slot = map ? map->count : 0;
        bool stored = false;
        for (const wxString& part : parts) {
            wxString kind;
            int32_t numbers[3];
            if (!ReadPart(part, kind, numbers))
                continue;
            // Reached only with a usable part, so broken segments behind a full map do not raise
            // the message.
            if (slot >= RomMap_AreaRoom) {
                full = true;
                break;
            }
            // Made on the first usable part, so that null can tell LoadCatalogue to use the
            // default map.
            if (!map) {
                map = std::make_unique<RomMap>();
                std::memset(map.get(), 0, sizeof(RomMap));
            }
            // A kind given twice in one segment keeps the later numbers.
            std::memcpy(KindField(map->areas[slot], kind), numbers, sizeof(numbers));
            stored = true;
        }
        if (full) {
            wxLogInfo("Devices.datz: %s has more than %d usable segments; seg%d and the ones behind it are skipped", s,
                      RomMap_AreaRoom, l);
            break;
        }
        if (stored) {
            // The length check above leaves room for the ending zero, which is copied along.
            std::memcpy(map->areas[slot].name, area8.c_str(), area8.size() + 1);
            ++map->count;
        }
    }
    return map;
}

void cfgMachine_LoadDevices()
{
    // Sets up the paths before the two calls below ask for them.
    cfgPath_Init();
    LoadCatalogue(cfgPath_ShippedMachinez() + "Devices.datz");
    LoadCatalogue(cfgPath_Machinez() + "Devices.datz");
}

int32_t RomMap_GetVBHregBase()
{
    std::string device;
    // The table holds CP936 names, so a device name without that form cannot be in it.
    if (!Cp936_Encode(cfgMachine().deviceName, device))
        return 0;
    const RomMapEntry* e = RomMapTbl_Find(RomMapTbl(), device);
    if (!e || !e->map)
        return 0;
    const RomArea* vb = nullptr;
    for (int i = 0; i < e->map->count && i < RomMap_AreaRoom; ++i)
        if (std::strcmp(e->map->areas[i].name, "VB") == 0)
            vb = &e->map->areas[i];
    if (!vb || vb->hreg[0] == 0)
        return 0;
    return vb->hreg[1];
}
