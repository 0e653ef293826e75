/*
 * Holds the names of operand types and controller kinds and searches both by text. Each table is
 * an array indexed by id, with a reverse map built from it on first use or by the start-up call.
 * The two searches report failure differently: an unknown operand type becomes 0, which is also
 * the valid type I, while an unknown controller kind becomes -1.
 */
#include "ladder/model/codes/OperandTypes.h"

#include <string>
#include <unordered_map>

#include "ladder/model/codes/McuKind.h"

namespace {

const char* const kTypeNames[OperandType_Count] = {
    "I", "Q", "M", "SM", "S", "L", "V", "T", "C",
    "IB", "QB", "MB", "SMB", "SB", "VB", "LB",
    "IW", "QW", "MW", "SMW", "SW", "VW", "LW", "Tcur", "Ccur", "AIW", "AQW",
    "ID", "QD", "MD", "SMD", "SD", "VD", "LD", "HC", "AC",
    "*LD", "*VD", "*AC",
    "&VB", "&IB", "&QB", "&MB", "&SB", "&T", "&C", "&SMB", "&AIW", "&AQW",
    "CONST8", "CONST16", "CONST32", "CONSTREAL",
};

const char* const kMcuNames[McuKind::Count] = {
    "mcu_51_1dptr", "mcu_51_2dptr", "mcu_stm32", "mcu_Normal", "mcu_c",
};

using NameMap = std::unordered_map<std::string, int>;

NameMap MakeTypeMap(const char* const* names, int count)
{
    NameMap map;
    for (int i = 0; i < count; ++i)
        map.emplace(names[i], i);
    return map;
}

const NameMap& TypeMap()
{
    static const NameMap map = MakeTypeMap(kTypeNames, OperandType_Count);
    return map;
}

const NameMap& McuMap()
{
    static const NameMap map = MakeTypeMap(kMcuNames, McuKind::Count);
    return map;
}

} // namespace

const char* OperandType_Name(int type)
{
    return type >= 0 && type < OperandType_Count ? kTypeNames[type] : "";
}

// Works on the numeric ranges of the type ids, so renumbering them breaks it. Words include Tcur,
// Ccur, AIW and AQW (23..26); T and C themselves (7, 8) count as bits. The final 1 also covers
// None and ids out of range, so it does not show that a type is valid.
int OperandType_Size(int t)
{
    if (t >= 0 && t <= 8)
        return 0;
    if (t >= 16 && t <= 26)
        return 2;
    if ((t >= 27 && t <= 45) || (t >= 49 && t <= 52))
        return 4;
    return 1;
}

int plc_AreaIdByName(std::string_view name)
{
    auto it = TypeMap().find(std::string(name));
    return it == TypeMap().end() ? 0 : it->second;
}

const char* McuKind_Name(int id)
{
    return id >= 0 && id < McuKind::Count ? kMcuNames[id] : "";
}

int McuKind_IdOf(std::string_view name)
{
    auto it = McuMap().find(std::string(name));
    return it == McuMap().end() ? -1 : it->second;
}

void InitPlcHashTables()
{
    TypeMap();
    McuMap();
}

void FreePlcHashTables()
{
    // The lookups live in static storage and go with the process.
}
