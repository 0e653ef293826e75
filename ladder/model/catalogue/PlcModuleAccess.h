// Read-only access to the loaded controller models. Every accessor takes the
// model id (the model's type, its index in the model table) first; an id without
// a model gives a fixed answer: -1 for addresses, 10000 for the MCU kind and the
// name lookup, 0 for counts and sizes, false for tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "ladder/model/catalogue/PlcModule.h"

class IPlcModelLimits;

constexpr int PlcModule_IdNotSet() { return 9999; }
constexpr int PlcModule_IdNoPlc() { return 10000; }

const Str_PlcModule* PlcModule_Get(int id);
bool PlcModule_Exists(int id);
// Type of the first model (in id order) whose name equals `name` exactly; 10000 when none.
int PlcModule_FindIdByName(const wxString& name);
// "未设定" for 9999, "NoPlc" for 10000, else the model name ("" without a model).
wxString PlcModule_DisplayName(int id);
// The series name; "UnKnowSerial" without a model.
wxString PlcModule_SeriesName(int id);
int PlcModule_McuType(int id);

// Area base and exclusive address limit of operand type `type` (0..63).
int PlcModule_AreaBase(int id, int type);
int PlcModule_AreaSize(int id, int type);
// `addr` lies below the limit of `type` (signed comparison).
bool PlcModule_AddrInRange(int id, int type, int64_t addr);
bool PlcModule_TypeEnabled(int id, int type);
// True for structure ids below 20, the model's set for 20..202, false from 203.
bool PlcModule_InstEnabled(int id, uint32_t elemType);

// Memory byte address of an operand of `type` with address value `addr`: bit
// types by bit address / 8; other types by element width, the top 8 bits of the
// value added unscaled.
int PlcModule_OperandAddr(int id, int type, uint32_t addr);
// The byte holding bit `addr` in the first and second copy of the bit image.
int PlcModule_BitCopyAddr1(int id, int type, uint32_t addr);
int PlcModule_BitCopyAddr2(int id, int type, uint32_t addr);
// The 32 RAM offset words; `bytes` gets 64 (0 and null without a model).
const uint16_t* PlcModule_ApiOffRam(int id, int& bytes);

int PlcModule_RamSize(int id);
int PlcModule_SubCallLayers(int id);
int PlcModule_IntCallLayers(int id);
int PlcModule_RomBase(int id);
int PlcModule_PrgFlag(int id);
int PlcModule_DptrLen(int id);
int PlcModule_PrgHeadBytes(int id);
int PlcModule_SubCount(int id);
int PlcModule_IntSubCount(int id);
int PlcModule_UartCount(int id);
// Index of an instruction in the model's routine table; -1 when it has none.
int PlcModule_InstApiIndex(int id, std::string_view mnemonic);
// "IB:%d\n" .. "ACC:%d\n": the model's area counts.
wxString PlcModule_AreaSummary(int id);

// The distinct series names of the loaded models in id order (exact case).
std::vector<wxString> PlcModule_SeriesNames();
// Name and id of every model of `series`, in id order.
std::vector<std::pair<wxString, int>> PlcModule_ModelsOfSeries(const wxString& series);

// The loaded models as the limits the operand check and the elements ask.
const IPlcModelLimits& PlcModule_Limits();
