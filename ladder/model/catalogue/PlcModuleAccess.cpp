/*
 * Answers questions about a model by its type number, reading the records in the module table.
 * Each query looks its record up afresh and keeps no copy, so a reload of the table or a new
 * layout shows at once. An absent model yields a neutral value that depends on the query, such as
 * false, 0, -1 or empty text. The same functions back the limits object that plc_module_init
 * installs for the operand check.
 */
#include "ladder/model/catalogue/PlcModuleAccess.h"

#include <algorithm>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "support/text/Cp936.h"

namespace {

// Must equal the length of ProTxtOFFmenory and ProTxtRage and the bit count of ProTxt_Enable.
constexpr int kTypeSlots = 64;

const Str_PlcModule* Model(int id)
{
    return plc_module_At(id);
}

// Keeps the low 32 bits, the same reduction the layout applies to its stored bases.
int WrapInt32(int64_t v)
{
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
}

class TableLimits : public IPlcModelLimits
{
public:
    bool TypeEnabled(int model, int type) const override { return PlcModule_TypeEnabled(model, type); }
    bool AddrInRange(int model, int type, uint32_t value) const override
    {
        // The value widens to 64 bits without a sign, so 0xFFFFFFFF is compared as 4294967295 and
        // not as -1.
        return PlcModule_AddrInRange(model, type, value);
    }
    bool InstEnabled(int model, uint32_t elemType) const override
    {
        return PlcModule_InstEnabled(model, elemType);
    }
};

} // namespace

const Str_PlcModule* PlcModule_Get(int id)
{
    return Model(id);
}

bool PlcModule_Exists(int id)
{
    return Model(id) != nullptr;
}

// Searches in ascending type order, so of two models with the same name the lower type is found.
int PlcModule_FindIdByName(const wxString& name)
{
    for (int id = 0; id < plc_module_Count(); ++id) {
        const Str_PlcModule* m = Model(id);
        if (m && Cp936_FieldText(m->txtType, sizeof m->txtType) == name)
            return m->type;
    }
    return PlcModule_IdNoPlc();
}

wxString PlcModule_DisplayName(int id)
{
    // The two special ids are handled before the lookup, because they have no record in the table.
    if (id == PlcModule_IdNotSet())
        return wxString::FromUTF8("未设定");
    if (id == PlcModule_IdNoPlc())
        return "NoPlc";
    const Str_PlcModule* m = Model(id);
    return m ? Cp936_FieldText(m->txtType, sizeof m->txtType) : wxString();
}

wxString PlcModule_SeriesName(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? Cp936_FieldText(m->txtSerial, sizeof m->txtSerial) : wxString("UnKnowSerial");
}

// An absent model does not give 0, since 0 is a valid MCU kind.
int PlcModule_McuType(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->mcu : PlcModule_IdNoPlc();
}

// Uses -1 for failure because 0 is what the layout leaves for a type without an area.
int PlcModule_AreaBase(int id, int type)
{
    const Str_PlcModule* m = Model(id);
    return m && type >= 0 && type < kTypeSlots ? m->ProTxtOFFmenory[type] : -1;
}

int PlcModule_AreaSize(int id, int type)
{
    const Str_PlcModule* m = Model(id);
    return m && type >= 0 && type < kTypeSlots ? m->ProTxtRage[type] : 0;
}

bool PlcModule_AddrInRange(int id, int type, int64_t addr)
{
    const Str_PlcModule* m = Model(id);
    return m && type >= 0 && type < kTypeSlots && addr < m->ProTxtRage[type];
}

bool PlcModule_TypeEnabled(int id, int type)
{
    const Str_PlcModule* m = Model(id);
    return m && type >= 0 && type < kTypeSlots && ((m->ProTxt_Enable[type / 32] >> (type % 32)) & 1u);
}

bool PlcModule_InstEnabled(int id, uint32_t elemType)
{
    const Str_PlcModule* m = Model(id);
    if (!m || elemType >= static_cast<uint32_t>(ElemType_End))
        return false;
    // Structure ids have no bit in the table and are available on each model that exists. The test
    // also keeps the subtraction below from wrapping round.
    if (elemType < static_cast<uint32_t>(ElemType_First))
        return true;
    const uint32_t i = elemType - ElemType_First;
    return (m->Inst_Enable[i / 32] >> (i % 32)) & 1u;
}

// Gives the byte address of an operand. Bit types divide by 8, so bit 35 lies 4 bytes after the
// base. The others scale the low 24 bits of addr by the element width and add the top byte
// unscaled: AIW number 3 with base 1000 gives 1006.
int PlcModule_OperandAddr(int id, int type, uint32_t addr)
{
    const Str_PlcModule* m = Model(id);
    if (!m || type < 0 || type >= kTypeSlots)
        return -1;
    const int64_t base = m->ProTxtOFFmenory[type];
    if (OperandType_IsBit(type))
        return WrapInt32(base + static_cast<int32_t>(addr) / 8);
    using namespace OperandType;
    int width = 1;
    // Relies on the 2-byte types being consecutive in the enum. The widths must match the 2 and 4
    // bytes per element that plc_module_Layout reserves; VW and the like stay at 1 because their
    // addr already counts bytes.
    if (type >= Tcur && type <= AQW)
        width = 2;
    else if (type == HC || type == AC || type == PtrAC)
        width = 4;
    return WrapInt32(base + (addr & 0xFF000000u) + int64_t(width) * (addr & 0x00FFFFFFu));
}

// Address of the same bit one image further on. With base 100 and a distance of 192 bits, bit 10
// is at 100 + 202 / 8 = 125, against 101 in the first image.
int PlcModule_BitCopyAddr1(int id, int type, uint32_t addr)
{
    const Str_PlcModule* m = Model(id);
    if (!m || type < 0 || type >= kTypeSlots)
        return -1;
    return WrapInt32(m->ProTxtOFFmenory[type] + (int64_t(addr) + m->P1P2_Distance) / 8);
}

// As above but two images on: bit 10 is at 100 + 394 / 8 = 149.
int PlcModule_BitCopyAddr2(int id, int type, uint32_t addr)
{
    const Str_PlcModule* m = Model(id);
    if (!m || type < 0 || type >= kTypeSlots)
        return -1;
    return WrapInt32(m->ProTxtOFFmenory[type] + (int64_t(addr) + 2 * int64_t(m->P1P2_Distance)) / 8);
}

// Hands out the record's own array, valid until the table is reloaded or freed. The size covers
// all 32 entries, including the unnamed ones at the end, which stay 0.
const uint16_t* PlcModule_ApiOffRam(int id, int& bytes)
{
    const Str_PlcModule* m = Model(id);
    bytes = m ? static_cast<int>(sizeof m->ApiOffRam) : 0;
    return m ? m->ApiOffRam : nullptr;
}

// Like the plain getters that follow, down to the UART count, this gives 0 for an absent model.
int PlcModule_RamSize(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->ramSize : 0;
}

int PlcModule_SubCallLayers(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->ram.SubLay : 0;
}

int PlcModule_IntCallLayers(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->ram.IntSubLay : 0;
}

int PlcModule_RomBase(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.rombase : 0;
}

int PlcModule_PrgFlag(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.prgflag : 0;
}

int PlcModule_DptrLen(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.dptrlen : 0;
}

int PlcModule_PrgHeadBytes(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.ParamLen : 0;
}

int PlcModule_SubCount(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.subCnt : 0;
}

int PlcModule_IntSubCount(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->rom.intsubCnt : 0;
}

int PlcModule_UartCount(int id)
{
    const Str_PlcModule* m = Model(id);
    return m ? m->hw_uart : 0;
}

// The map's keys are upper-case CP936 names, as ReadApi stored them.
int PlcModule_InstApiIndex(int id, std::string_view mnemonic)
{
    const Str_PlcModule* m = Model(id);
    return m ? NameIndex_Lookup(mnemonic, m->HashMap_inst_api) : -1;
}

// Shows the raw resource counts, not the limits derived from them: AI and AQ count words, ACC
// counts 4-byte entries.
wxString PlcModule_AreaSummary(int id)
{
    const Str_PlcModule* m = Model(id);
    if (!m)
        return wxString();
    const PlcRamRes& r = m->ram;
    return wxString::Format("IB:%d\nQB:%d\nMB:%d\nSB:%d\nLB:%d\nVB:%d\nT:%d\nC:%d\nAI:%d\nAQ:%d\nACC:%d\n", r.ib,
                            r.qb, r.mb, r.sb, r.lb, r.vb, r.t, r.c, r.ai, r.aq, r.acc);
}

std::vector<wxString> PlcModule_SeriesNames()
{
    std::vector<wxString> names;
    for (int id = 0; id < plc_module_Count(); ++id) {
        // Empty slots must be skipped, or the placeholder name for absent models would be listed
        // as a series.
        if (!Model(id))
            continue;
        const wxString series = PlcModule_SeriesName(id);
        // A linear search keeps the names in the order of their lowest model type.
        if (std::find(names.begin(), names.end(), series) == names.end())
            names.push_back(series);
    }
    return names;
}

std::vector<std::pair<wxString, int>> PlcModule_ModelsOfSeries(const wxString& series)
{
    std::vector<std::pair<wxString, int>> models;
    // The existence test matters here too: without it, asking for the placeholder series would
    // return every empty slot.
    for (int id = 0; id < plc_module_Count(); ++id)
        if (Model(id) && PlcModule_SeriesName(id) == series)
            models.emplace_back(PlcModule_DisplayName(id), id);
    return models;
}

const IPlcModelLimits& PlcModule_Limits()
{
    // Created on first use and kept until the program ends, as the installed pointer requires. It
    // has no state, so reloading models does not call for a new object.
    static const TableLimits limits;
    return limits;
}
