/*
 * Translates between package kind bytes and their names through small fixed tables. A kind byte
 * holds a main code and a sub code under separate masks, and the main code decides which table the
 * sub code indexes. An unknown code gives a placeholder name and an unknown name gives a marker
 * code, so callers must compare against the marker before using a code.
 */
#include "support/firmware/PackKind.h"

#include <cstring>

namespace {

struct MainKind {
    uint8_t code;
    const char* name;
};

constexpr MainKind kMainKinds[] = {
    {kPackKindRom, "image_Rom"}, {kPackKindS19Exe, "imageS19_Exe"}, {kPackKindExe, "image_Exe"},
    {kPackKindIap, "image_Iap"}, {kPackKindApp, "image_App"},       {kPackKindPlc, "image_Plc"},
    {kPackKindRtu, "image_Rtu"},
};

// The position in a table is the sub code: prg is 0, src 1 and param 2. Reordering the names would
// change the kind bytes written into images.
constexpr const char* kDataSubNames[] = {"prg", "src", "param"};
constexpr const char* kMemSubNames[] = {"code", "e2rom"};

} // namespace

uint8_t PackKind_MainCode(const char* name)
{
    if (!name || !*name)
        return kPackKindUnknown;
    for (const MainKind& k : kMainKinds)
        if (std::strcmp(k.name, name) == 0)
            return k.code;
    return kPackKindUnknown;
}

const char* PackKind_MainName(uint8_t code)
{
    for (const MainKind& k : kMainKinds)
        if (k.code == code)
            return k.name;
    return "image_Unkonw";
}

const char* PackKind_DataSubName(uint8_t sub)
{
    return sub < std::size(kDataSubNames) ? kDataSubNames[sub] : "Data_Unkonw";
}

const char* PackKind_MemSubName(uint8_t sub)
{
    return sub < std::size(kMemSubNames) ? kMemSubNames[sub] : "Mem_Unkonw";
}

uint8_t PackKind_DataSubCode(const char* name)
{
    if (name)
        for (uint8_t i = 0; i < std::size(kDataSubNames); ++i)
            if (std::strcmp(kDataSubNames[i], name) == 0)
                return i;
    return kPackSubUnknown;
}

bool PackKind_IsData(uint8_t kind)
{
    const uint8_t main = kind & kPackKindMainMask;
    return main == kPackKindPlc || main == kPackKindRtu;
}

const char* PackKind_SubName(uint8_t kind)
{
    // Sub code 0 reads as prg under a data kind and as code under the others.
    const uint8_t sub = kind & kPackKindSubMask;
    return PackKind_IsData(kind) ? PackKind_DataSubName(sub) : PackKind_MemSubName(sub);
}

std::string PackKind_Text(uint8_t kind)
{
    return std::string(PackKind_MainName(kind & kPackKindMainMask)) + "," + PackKind_SubName(kind);
}
