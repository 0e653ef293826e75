// The 8051 target ("compile_mcs51", target 1, and target 0 for models of MCU
// kind 0 or 1): native MCS-51 code for the controller's 8051 core. The image
// holds the big-endian entry tables of the interrupts and subroutines, a
// reserved area with the end address, the code of every block and the end
// mark 55 AA. Bit logic, the logic and branch stacks, coils, master control,
// jumps, loops, sequence steps and subroutine calls are encoded here; boxes
// and comparisons load fixed internal RAM cells and call service routines of
// the controller.
//
// Register conventions of the generated code: C the logic result; R6 the
// logic block stack; internal RAM 7Fh the output branch stack; R7 the master
// control stack; bit 0Eh the enable of the active step; PSW.5 a scratch bit;
// operand memory in external RAM through DPTR.
#pragma once

#include <cstdint>

#include "ladder/codegen/AsmCompile.h"
#include "ladder/codegen/ByteBuf.h"

struct CompileTargetFns;

// Code addresses of the controller's service routines: the first when the
// instruction stands outside any MCS section, the second inside one.
struct Mcs51ServiceAddr {
    uint16_t plain;
    uint16_t inMcs;
};
namespace Mcs51Service {
constexpr Mcs51ServiceAddr Timer = {0x1003, 0x1000};
constexpr Mcs51ServiceAddr Counter = {0x1009, 0x1006};
constexpr Mcs51ServiceAddr CompareOr = {0x100F, 0x100C};
constexpr Mcs51ServiceAddr CompareLd = {0x1012, 0x1012};
constexpr Mcs51ServiceAddr CompareAnd = {0x1018, 0x1015};
constexpr Mcs51ServiceAddr Move = {0x101E, 0x101B};
constexpr Mcs51ServiceAddr Logic = {0x1024, 0x1021};
constexpr Mcs51ServiceAddr Arithmetic = {0x1027, 0x102A};
constexpr Mcs51ServiceAddr Shift = {0x102D, 0x1030};
constexpr Mcs51ServiceAddr Convert = {0x1033, 0x1036};
// The subroutine call service, from a main or subroutine block and from an
// interrupt block.
constexpr Mcs51ServiceAddr Call = {0x108D, 0x108A};
constexpr Mcs51ServiceAddr CallFromInterrupt = {0x1093, 0x1090};
} // namespace Mcs51Service

// Internal RAM and bit addresses the generated code uses.
namespace Mcs51Ram {
constexpr uint8_t RegB = 0xF0;        // B: the service code
constexpr uint8_t Group0 = 0x70;      // operand 0, 0x70..0x73
constexpr uint8_t Group1 = 0x74;      // operand 1, 0x74..0x77
constexpr uint8_t Operand2 = 0x78;    // address of operand 2, 0x78 (high), 0x79
constexpr uint8_t BranchStack = 0x7F; // MPS / MPR / MPP
constexpr uint8_t StepEnable = 0x0E;  // bit: the active step's enable
constexpr uint8_t ScratchBit = 0xD5;  // bit PSW.5
constexpr uint8_t AccBit0 = 0xE0;     // bit ACC.0
} // namespace Mcs51Ram

// The image's end mark and the code of a block's end.
constexpr uint8_t Mcs51_Ret = 0x22;
constexpr uint8_t Mcs51_EndMark[2] = {0x55, 0xAA};

// Operand helpers: operand i of the record.
// The operand is a constant.
bool Mcs51_OpIsConst(const IlInsRec& rec, int i);
// A constant's value, else the operand's byte address in the controller's memory.
uint32_t Mcs51_OpAddr(const IlInsRec& rec, int i);
// The operand's bit number (its value modulo 8).
int Mcs51_OpBit(const IlInsRec& rec, int i);
// Byte addresses of the operand's first and second edge image.
uint32_t Mcs51_EdgeAddr1(const IlInsRec& rec, int i);
uint32_t Mcs51_EdgeAddr2(const IlInsRec& rec, int i);
// The operand's raw value.
uint32_t Mcs51_OpValue(const IlInsRec& rec, int i);

// The comparison contacts with a service call, by their handler names.
#define KAVEL_MCS51_COMPARES(X)                                                                                  \
    X(EQ_B) X(NE_B) X(GE_B) X(LE_B) X(GT_B) X(LT_B) X(EQ_W) X(NE_W) X(GE_W) X(LE_W) X(GT_W) X(LT_W) X(EQ_D)      \
    X(NE_D) X(GE_D) X(LE_D) X(GT_D) X(LT_D)

// The boxes with a service call.
#define KAVEL_MCS51_BOXES(X)                                                                                     \
    X(TON) X(CTU) X(B_I) X(I_B) X(I_DI) X(DI_I) X(BCD_I) X(I_BCD) X(DECO) X(ENCO) X(SEG) X(ADD_I) X(ADD_DI)      \
    X(SUB_I) X(SUB_DI) X(MUL) X(MUL_I) X(MUL_DI) X(DIV) X(DIV_I) X(DIV_DI) X(INC_B) X(INC_W) X(INC_DW)          \
    X(DEC_B) X(DEC_W) X(DEC_DW) X(INV_B) X(INV_W) X(INV_DW) X(AND_B) X(AND_W) X(AND_DW) X(OR_B) X(OR_W)          \
    X(OR_DW) X(XOR_B) X(XOR_W) X(XOR_DW) X(SHL_B) X(SHL_W) X(SHL_DW) X(SHR_B) X(SHR_W) X(SHR_DW) X(ROL_B)        \
    X(ROL_W) X(ROL_DW) X(ROR_B) X(ROR_W) X(ROR_DW) X(MOV_B) X(MOV_W) X(MOV_DW) X(MOV_R) X(BLKMOV_B)              \
    X(BLKMOV_W) X(BLKMOV_DW) X(MOV_BIR) X(MOV_BIW) X(SWAP)

class asmCompile_mcs51 : public CAsmCompile
{
public:
    // Bit contacts.
    bool Ld_NO(IlInsRec* rec) override;
    bool Or_NO(IlInsRec* rec) override;
    bool And_NO(IlInsRec* rec) override;
    bool Ld_NC(IlInsRec* rec) override;
    bool Or_NC(IlInsRec* rec) override;
    bool And_NC(IlInsRec* rec) override;
    bool Ld_DP(IlInsRec* rec) override;
    bool Or_DP(IlInsRec* rec) override;
    bool And_DP(IlInsRec* rec) override;
    bool Ld_DF(IlInsRec* rec) override;
    bool Or_DF(IlInsRec* rec) override;
    bool And_DF(IlInsRec* rec) override;
    bool And_NOT(IlInsRec* rec) override;

    // Stack instructions.
    bool Ins_ANDB(IlInsRec* rec) override;
    bool Ins_ORB(IlInsRec* rec) override;
    bool Ins_MPS(IlInsRec* rec) override;
    bool Ins_MPR(IlInsRec* rec) override;
    bool Ins_MPP(IlInsRec* rec) override;

    // Coils, master control, jumps, loops, steps and calls.
    bool Ins_OUT(IlInsRec* rec) override;
    bool Ins_SET(IlInsRec* rec) override;
    bool Ins_RST(IlInsRec* rec) override;
    bool Ins_NOP(IlInsRec* rec) override;
    bool Ins_SC(IlInsRec* rec) override;
    bool Ins_CLR_B(IlInsRec* rec) override;
    bool Ins_CLR_W(IlInsRec* rec) override;
    bool Ins_CLR_D(IlInsRec* rec) override;
    bool Ins_END(IlInsRec* rec) override;
    bool Ins_MCS(IlInsRec* rec) override;
    bool Ins_MCR(IlInsRec* rec) override;
    bool Ins_JMP(IlInsRec* rec) override;
    bool Ins_LBL(IlInsRec* rec) override;
    bool Ins_CALL(IlInsRec* rec) override;
    bool Ins_FOR(IlInsRec* rec) override;
    bool Ins_NEXT(IlInsRec* rec) override;
    bool Ins_LSCR(IlInsRec* rec) override;
    bool Ins_SCRT(IlInsRec* rec) override;
    bool Ins_SCRE(IlInsRec* rec) override;

    // Comparisons and boxes (service calls).
#define KAVEL_MCS51_COMPARE_DECL(name)                                                                           \
    bool Ld_##name(IlInsRec* rec) override { return Compare(rec); }                                             \
    bool Or_##name(IlInsRec* rec) override { return Compare(rec); }                                             \
    bool And_##name(IlInsRec* rec) override { return Compare(rec); }
#define KAVEL_MCS51_BOX_DECL(name)                                                                               \
    bool Ins_##name(IlInsRec* rec) override { return Box(rec); }
    KAVEL_MCS51_COMPARES(KAVEL_MCS51_COMPARE_DECL)
    KAVEL_MCS51_BOXES(KAVEL_MCS51_BOX_DECL)
#undef KAVEL_MCS51_COMPARE_DECL
#undef KAVEL_MCS51_BOX_DECL

private:
    bool Compare(IlInsRec* rec);
    bool Box(IlInsRec* rec);
};

// The target's six functions.
bool asmBlockBegin_mcs51(IlInsRec* rec);
bool asmRomLink_mcs51(IlInsRec* rec);
bool asmBlockCheck_mcs51(IlInsRec* rec);
bool asmCompileRecord_mcs51(IlInsRec* rec);
int asmImageFinish_mcs51(IlInsRec* rec, wxString* log);
bool asmImagePatch16_mcs51(IlInsRec* rec, int offset, int value);

const CompileTargetFns& CodeGen_Mcs51Target();
