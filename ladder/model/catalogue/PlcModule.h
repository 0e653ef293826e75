// Controller model modules: one package per controller model in the program's
// Module folder, read at start-up into records of one process-wide table indexed
// by the model type. The table is read-only afterwards, except for what a
// project's RAM-resource block applies to a model.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "ladder/model/codes/IlTables.h"

// Link flags of a model (from the project's RAM-resource block).
namespace PlcLink {
enum : uint32_t {
    plcParam = 0x01,
    ApiOff = 0x02,
    plcConst = 0x04,
    prghead = 0x08,
    plcRev = 0x10,
    DevPm = 0x20,
    UserModel = 0x40, // set for the user-configured model 240
};
}

// Model types with a meaning of their own.
constexpr int PlcModule_UserModelType = 240;
// Types of loaded models lie below this (9999 and 10000 mean "no model").
constexpr int PlcModule_TypeLimit = 9999;

// Entries of the RAM offset block handed to the controller core.
namespace ApiOff {
enum : int {
    Off_PlcType = 0, Off_HCB, Off_ACB, Off_LB, Off_IB, Off_QB, Off_MB, Off_TB, Off_CB, Off_SB,
    Off_TSB, Off_CUB, Off_CDB, Off_SMB, Off_AIB, Off_AQB, Off_TCURB, Off_CCURB, Off_VB,
    Off_PN_P, Off_PN_N, Off_irq_IMR, Off_irqAtchI, Size_Ram0, Size_Ram1,
    P1P2_Distance, SP1S_Distance, Size_LB, Size_PN_PB,
    NamedCount = 29,
    Count = 32,
};
}
// "Off_PlcType" .. "Size_PN_PB" for entries 0..28; "" otherwise.
const char* ApiOffRam_Name(int entry);

// The RAM resources of a model ("RamRes.csv"), in their table order.
struct PlcRamRes {
    int32_t rambase, rev0, rev1, ZeroR, ZeroW, hc, acc, lb, ib, qb, mb, t, c, sb, smb, ai, aq, vb,
        PN_P, PN_N, irq_event, PLCState, SubLay, IntSubLay;
};
// The ROM values of a model ("RomRes.csv"), in their table order.
struct PlcRomRes {
    int32_t CodeBytes, PrgBytes, rombase, prgflag, dptrlen, ParamLen, subCnt, intsubCnt;
};

struct Str_PlcModule {
    uint32_t Inst_Enable[8] = {};      // bit (id - 20): instruction id available
    uint32_t ProTxt_Enable[2] = {};    // bit t: operand type t usable
    int32_t ProTxtOFFmenory[64] = {};  // RAM base of each operand type's area
    int32_t ProTxtRage[64] = {};       // exclusive address limit of each operand type
    uint8_t hw_di = 0, hw_do = 0, hw_ai = 0, hw_ao = 0, hw_rtc = 0, hw_uart = 0, hw_eNet = 0,
            hw_usb = 0, hw_can = 0, hw_extbus = 0;
    uint16_t ApiOffRam[ApiOff::Count] = {};
    int32_t type = 0;
    int32_t mcu = 0;                   // MCU kind id 0..4
    char txtType[32] = {};             // model name, CP936
    char txtSerial[32] = {};           // series name, CP936
    uint32_t link = 0;
    PlcRamRes ram = {};
    int32_t ramSize = 0;
    PlcRomRes rom = {};
    int32_t P1P2_Distance = 0;         // both: the bit count of the bit image
    int32_t SP1S_Distance = 0;
    IlNameMap HashMap_inst_api;        // routine name (upper case, CP936) -> address
    wxString cpath;                    // C output path of the project's RAM-resource block
    char mcuText[32] = {};             // controller core name of that block
};

// Loads every model package ("*.datz", exact case) of `folder` in name order into
// the model table, replacing what was loaded before, and installs the table as
// the model limits of the operand check. A missing folder leaves the table empty.
// Packages that cannot be used are left out with a log line; of two packages of
// one type the first is kept.
void plc_module_init(const wxString& folder);
// Reads one package; null when it cannot be used (`why` then tells why).
std::unique_ptr<Str_PlcModule> plc_module_Load(const wxString& path, wxString* why = nullptr);
// Reads a record from an unpacked payload; null when a member is missing, a table
// is not valid text or the type is outside 0..9998.
std::unique_ptr<Str_PlcModule> plc_module_Parse(const std::string& payload, wxString* why = nullptr);
// Computes the derived fields from the RAM resources.
void plc_module_Layout(Str_PlcModule& m);
// Reads "RamRes.csv" text into the record's RAM resources (keys outside the table
// are ignored). -1 when the text is not valid.
int plc_module_ReadRamRes(Str_PlcModule& m, const char* text);
void plc_module_Free(std::unique_ptr<Str_PlcModule>& m);
// Frees every record and the table.
void plc_module_FreeAll();

// Table size (largest loaded type + 1; 0 when nothing is loaded) and the record of
// an index (null past the end or for an index without a model).
int plc_module_Count();
Str_PlcModule* plc_module_At(int index);

uint32_t plc_module_GetLinkFlags(int index);
wxString plc_module_GetCPath(int index);
