/*
 * Renders one loaded model as line-oriented text and stores it as a file. The walk over the model
 * table hands each model to the single-model writer, which first derives the file name, then
 * builds the complete text in memory and writes it in one go. The model itself is only read. The
 * text also looks up a display name by the model's type, so the type has to match a loaded table
 * entry for that name to appear.
 */
#include "ladder/model/catalogue/PlcModuleDump.h"

#include <string>


#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/codes/McuKind.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

constexpr int kDumpedTypes = 49; // operand types 0..48: the areas, no constants

wxString SectionHead(const char* name)
{
    return wxString::Format("\r\n--Str_PlcModule.%s-------------------\r\n", name);
}

// Uses find, so a lookup leaves the map as it is. A missing name and a stored address of 0 both
// give 0, which the callers below take as "no routine".
int FieldAddress(const Str_PlcModule& m, const char* name)
{
    auto it = m.HashMap_inst_api.find(name);
    return it == m.HashMap_inst_api.end() ? 0 : it->second;
}

} // namespace

wxString plc_module_DumpText(const Str_PlcModule& m)
{
    const wxString name = Cp936_FieldText(m.txtType, sizeof m.txtType);
    wxString out = name + ".datz\r\n";
    out += wxString::Format("Size_Ram0,%d\r\n", m.ApiOffRam[ApiOff::Size_Ram0]);
    out += wxString::Format("Size_Ram1,%d\r\n", m.ApiOffRam[ApiOff::Size_Ram1]);
    out += wxString::Format("ramSize,%d\r\n", m.ramSize);

    out += SectionHead("ProTxtOFFmenory[]");
    for (int t = 0; t < kDumpedTypes; ++t)
        out += wxString::Format("%-5s,%d\r\n", OperandType_Name(t), m.ProTxtOFFmenory[t]);
    out += SectionHead("ProTxtRage[]");
    for (int t = 0; t < kDumpedTypes; ++t)
        out += wxString::Format("%-5s,%d\r\n", OperandType_Name(t), m.ProTxtRage[t]);
    out += SectionHead("ProTxt_Enable[]");
    // One bit per type: type 40 is bit 8 of word 1.
    for (int t = 0; t < kDumpedTypes; ++t)
        out += wxString::Format("%-5s,%d\r\n", OperandType_Name(t), (m.ProTxt_Enable[t / 32] >> (t % 32)) & 1u);

    // This word packs two bytes: 0x0305 gives low 5 and kind 3, written below as (5|((unsigned
    // short)3<<8)).
    const int low = m.ApiOffRam[ApiOff::Off_PlcType] & 0xFF;
    const int kind = m.ApiOffRam[ApiOff::Off_PlcType] >> 8;
    out += SectionHead("ApiOffRam[]");
    out += "static unsigned short x_ApiOffRam[]={\r\n";
    out += wxString::Format("//%s(%d), %s(%d)\r\n", PlcModule_DisplayName(m.type), m.type, McuKind_Name(kind), kind);
    out += wxString::Format("/*%-14s*/ (%d|((unsigned short)%d<<8)),\r\n", ApiOffRam_Name(0), low, kind);
    // Starts at 1 because word 0 has just been written in its split form.
    for (int e = 1; e < ApiOff::NamedCount; ++e)
        out += wxString::Format("/*%-14s*/ %d,\r\n", ApiOffRam_Name(e), m.ApiOffRam[e]);
    out += "};\r\n";

    out += SectionHead("Inst_Enable[]");
    for (int id = ElemType_First; id < ElemType_End; ++id) {
        // The bits count from ElemType_First, not from 0, so the element 33 places after it is bit
        // 1 of word 1.
        const int i = id - ElemType_First;
        out += wxString::Format("%-3d,%d,%s\r\n", id, (m.Inst_Enable[i / 32] >> (i % 32)) & 1u, ElemType_NameOf(id));
    }

    out += SectionHead("HashMap_inst_api");
    // The controller kind selects the instruction table to walk; a kind without a case leaves only
    // the section heading.
    switch (m.mcu) {
    case McuKind::Mcs51_1Dptr:
    case McuKind::Mcs51_2Dptr:
        out += wxString(McuKind_Name(m.mcu)) + "\r\n";
        out += wxString::FromUTF8("编译型PLC, 无API表\r\n");
        break;
    case McuKind::Stm32:
        out += wxString(McuKind_Name(m.mcu)) + "\r\n";
        for (const char* op : g_IlOpExTable)
            if (const int a = FieldAddress(m, op))
                out += wxString::Format("%-4d, %s\r\n", a, op);
        break;
    case McuKind::Normal:
        out += wxString(McuKind_Name(m.mcu)) + "\r\n";
        for (const char* op : g_IlOpTable) {
            const int a = FieldAddress(m, op);
            // Both tests must agree: "END" is listed only with address 0, every other instruction
            // only with a nonzero one.
            if ((std::string_view(op) == "END") == (a == 0))
                out += wxString::Format("%-4d, %s\r\n", a, op);
        }
        break;
    default:
        break;
    }
    return out;
}

wxString plc_module_DumpFileName(const Str_PlcModule& m)
{
    wxString name = Cp936_FieldText(m.txtType, sizeof m.txtType);
    for (size_t i = 0; i < name.length(); ++i) {
        const wxUniChar c = name[i];
        if (c == '/' || c == '\\' || c == ':' || c < 0x20)
            name[i] = '_';
    }
    return name + "_xRam.txt";
}

bool plc_module_DumpRamMap(const Str_PlcModule& m, const wxString& folder)
{
    const wxString file = plc_module_DumpFileName(m);
    // Refused before the disk is touched and without a message. An empty folder would otherwise
    // turn into "/" below and put the file in the root directory.
    if (!SafeName_IsComponent(file) || folder.empty())
        return false;
    wxString path = folder;
    if (!path.EndsWith("/"))
        path += "/";
    path += file;
    const std::string utf8(plc_module_DumpText(m).utf8_str());
    wxString error;
    if (!SafeFile_Write(path, utf8, 0644, &error)) {
        Host().OutputLine(wxString::Format("%s not written: %s", path, error));
        return false;
    }
    return true;
}

int plc_module_forEach(const wxString& folder)
{
    int written = 0;
    // An index without a model is passed over, and a failed write adds 0 without ending the walk.
    for (int id = 0; id < plc_module_Count(); ++id)
        if (const Str_PlcModule* m = plc_module_At(id))
            written += plc_module_DumpRamMap(*m, folder) ? 1 : 0;
    return written;
}
