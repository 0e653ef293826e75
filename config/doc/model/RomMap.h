// The Modbus address maps of the controller cores, read once at start-up from
// the catalogue Devices.datz: per core, where the bits and words of each named
// memory area can be reached as discrete inputs, coils, input registers and
// holding registers. The table owns one map per core name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/string.h>

constexpr int RomMap_AreaRoom = 32;
constexpr size_t RomArea_NameBytes = 32;
constexpr int RomMapTbl_Room = 128;
constexpr size_t RomMapTbl_NameBytes = 64;

struct RomArea {
    char name[RomArea_NameBytes]; // CP936, zero-ended
    int32_t coil[3];
    int32_t di[3];
    int32_t ireg[3];
    int32_t hreg[3];
};

struct RomMap {
    int32_t count;
    RomArea areas[RomMap_AreaRoom];
};
static_assert(sizeof(RomArea) == 80 && sizeof(RomMap) == 2564, "the map records keep their sizes");

struct RomMapEntry {
    std::string name; // CP936, below 64 bytes
    std::unique_ptr<RomMap> map;
};

struct RomMapTable {
    int count = 0;
    RomMapEntry entries[RomMapTbl_Room];
};

// The process-wide table of the catalogue.
RomMapTable& RomMapTbl();
// Frees every map and empties the table.
void RomMapTbl_Free();

// The first entry named exactly `name`, or null.
RomMapEntry* RomMapTbl_Find(RomMapTable& table, const std::string& name);
// Stores `map` under `name`, freeing the map the name had. A full table or a
// name of 64 bytes or more is refused with a log line: the map is freed and
// the answer is null; otherwise the stored map.
RomMap* RomMapTbl_Set(RomMapTable& table, const std::string& name, std::unique_ptr<RomMap> map);

// Count 1: area "VB" with holding registers 2, 288, 2560.
std::unique_ptr<RomMap> RomMap_CreateDefault();
// The map of core `name` from the catalogue text; null when no segment gives
// a usable part.
std::unique_ptr<RomMap> cfgMachine_ReadMbAddr(const wxString& name, wxFileConfig& ini);
// Reads the shipped catalogue, then the one in cfgPath_Machinez (a core listed
// again keeps the later map).
void cfgMachine_LoadDevices();

// The holding register that mirrors VW0 on the current device: the start of
// the last "VB" area's holding-register mapping when it is present; 0 when the
// device, its map, the area or the mapping is missing.
int32_t RomMap_GetVBHregBase();
