// Operand types: where an operand lives (an area and width, a pointer, an
// address-of form or a constant class). 53 types, 0..52; 53 means none.
#pragma once

#include <string_view>

namespace OperandType {
enum : int {
    I = 0, Q, M, SM, S, L, V, T, C,           // bits (0..6 as byte.bit, T and C by number)
    IB = 9, QB, MB, SMB, SB, VB, LB,          // bytes
    IW = 16, QW, MW, SMW, SW, VW, LW,         // words
    Tcur = 23, Ccur = 24,                     // timer and counter current values
    AIW = 25, AQW = 26,
    ID = 27, QD, MD, SMD, SD, VD, LD,         // double words
    HC = 34, AC = 35,                         // high-speed counters, accumulators
    PtrLD = 36, PtrVD, PtrAC,                 // *LD *VD *AC
    AddrVB = 39, AddrIB, AddrQB, AddrMB, AddrSB, AddrT, AddrC, AddrSMB, AddrAIW, AddrAQW,
    CONST8 = 49, CONST16, CONST32, CONSTREAL,
    None = 53,
};
} // namespace OperandType

constexpr int OperandType_Count = 53;
constexpr int OperandType_None() { return OperandType::None; }

// The name of a type, which is also its text prefix ("" outside 0..52).
// Tcur and Ccur have no prefix of their own.
const char* OperandType_Name(int type);

inline bool OperandType_IsBit(int t) { return t >= 0 && t <= 8; }
inline bool OperandType_IsConst(int t) { return t >= 49 && t <= 52; }
// *LD, *VD, *AC.
inline bool OperandType_IsPointer(int t) { return t >= 36 && t <= 38; }
// &VB .. &AQW.
inline bool OperandType_IsAddressOf(int t) { return t >= 39 && t <= 48; }
// Pointers and address-of forms together.
inline bool OperandType_IsIndirect(int t) { return t >= 36 && t <= 48; }
// The block-local areas L, LB, LW, LD.
inline bool OperandType_IsLocal(int t)
{
    return t == OperandType::L || t == OperandType::LB || t == OperandType::LW || t == OperandType::LD;
}
// Byte width: 0 for bits, 2 for words, 4 for double words, pointers, &VB..&C
// and constants, 1 for the rest.
int OperandType_Size(int t);

// The type whose name equals the text exactly; 0 (I) for any other text.
int plc_AreaIdByName(std::string_view name);

// The start-up name lookups (operand types and MCU kinds); built on first use
// and kept for the life of the process.
void InitPlcHashTables();
void FreePlcHashTables();
