/*
 * Converts logged-object records between their 6 bytes and dlogCmdDef, and looks up names and
 * sizes by code. The decoder accepts any codes; callers test them with DlogCmdDef_IsKnown, while
 * the lookups answer an empty text or 0 for a code outside the tables.
 */
#include "comm/datalog/DlogCmdDef.h"

#include <wx/translation.h>

namespace {

// The codes index these tables directly, so rows must keep the order of the enums.
const char* const kMemNames[DlogMem_Count] = {"IB", "QB", "MB", "VB", "AIW", "AQW", "TIM", "CNT"};
// wxTRANSLATE only marks the texts for the catalogue; DataTypeNames_Init does the translating.
const char* const kValNames[DlogVal_Count] = {
    wxTRANSLATE("uint_8"), wxTRANSLATE("int_8"), wxTRANSLATE("uint_16"), wxTRANSLATE("int_16"),
    wxTRANSLATE("uint_32"), wxTRANSLATE("int_32"), wxTRANSLATE("float")};
const int kValSizes[DlogVal_Count] = {1, 1, 2, 2, 4, 4, 4};

} // namespace

wxString g_DataTypeNames[DlogVal_Count];

dlogCmdDef DlogCmdDef_Decode(const uint8_t* b)
{
    dlogCmdDef d;
    d.memType = b[0];
    d.valType = b[1];
    // Low byte first: 0x2C, 0x01 gives 0x012C, which is 300.
    d.start = static_cast<uint16_t>(b[2] | (b[3] << 8));
    d.count = static_cast<uint16_t>(b[4] | (b[5] << 8));
    return d;
}

void DlogCmdDef_Encode(const dlogCmdDef& d, uint8_t* b)
{
    b[0] = d.memType;
    b[1] = d.valType;
    b[2] = static_cast<uint8_t>(d.start & 0xFF);
    b[3] = static_cast<uint8_t>(d.start >> 8);
    b[4] = static_cast<uint8_t>(d.count & 0xFF);
    b[5] = static_cast<uint8_t>(d.count >> 8);
}

bool DlogCmdDef_IsKnown(const dlogCmdDef& d)
{
    return d.memType < DlogMem_Count && d.valType < DlogVal_Count;
}

const char* DlogMem_Name(int memType)
{
    return memType >= 0 && memType < DlogMem_Count ? kMemNames[memType] : "";
}

const char* DlogVal_Name(int valType)
{
    return valType >= 0 && valType < DlogVal_Count ? kValNames[valType] : "";
}

int DlogVal_Size(int valType)
{
    return valType >= 0 && valType < DlogVal_Count ? kValSizes[valType] : 0;
}

void DataTypeNames_Init()
{
    for (int i = 0; i < DlogVal_Count; ++i)
        g_DataTypeNames[i] = wxGetTranslation(wxString(kValNames[i]));
}

wxString DlogVal_DisplayName(int valType)
{
    if (valType < 0 || valType >= DlogVal_Count)
        return wxString();
    // Before DataTypeNames_Init has run the entry is empty and the source name is used.
    if (!g_DataTypeNames[valType].empty())
        return g_DataTypeNames[valType];
    return wxString(kValNames[valType]);
}
