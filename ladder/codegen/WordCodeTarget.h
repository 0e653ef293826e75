// The 32-bit word-code target ("compile_stm32", target 2, and target 0 for
// models of MCU kind 2): 16-bit opcodes from the 462-name table with the
// "_MCS" and "_SCRT" forms of the output instructions, a fixed operand
// encoding, CALL and ATCH carrying the block number itself; and the image:
// entry tables by block number, a 20-byte header, the code, the PPARAM,
// constant and RAM offset sections, with the code and header sums.
#pragma once

#include <cstdint>
#include <string>

#include "ladder/codegen/ShapeEmitter.h"

struct CompileTargetFns;

class asmCompile_stm32 : public CShapeEmitter
{
public:
    // The id of a mnemonic in the 462-name extended opcode table; -1 when
    // absent. The model is not used.
    static int GetOpcodeId_stm32(int modelIndex, const std::string& mnemonic);
    // The encoding byte of operand i: the fixed code of its type, never refined.
    int GetParamTypeCode_stm32(const IlInsRec& rec, int i) const;
    // Operand i (encoding byte, then its address in its value width), and the
    // operand block of every operand of the record; always true.
    bool EmitParam_stm32(IlInsRec& rec, int i) const;
    bool EmitParams_stm32(IlInsRec& rec) const;

protected:
    // The "_MCS" or "_SCRT" form of the mnemonic where the record asks for it.
    int OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const override;
    void AppendOpcode(ByteBuf& code, int opcode) const override;
    bool EmitOperand(IlInsRec& rec, int i) const override { return EmitParam_stm32(rec, i); }
    bool EmitOperands(IlInsRec& rec) const override { return EmitParams_stm32(rec); }
    bool BlockByte(const IlInsRec& rec, bool interrupt, int& byte) const override;
};

// The image header at headerOfs: field offsets.
namespace WordCodeHeader {
enum : int {
    Size = 20,
    ParamMark = 0, // P, 32 bits
    Length = 4,    // E, 32 bits
    Const = 8,     // C, 32 bits
    Magic = 12,    // 0xAA00
    RamOffsets = 14,
    CodeSum = 16,
    HeaderSum = 18,
};
// The mark that opens the parameter section may lie at most here.
constexpr int MaxMarkEnd = 0xFFFE;
} // namespace WordCodeHeader

bool asmBlockBegin_stm32(IlInsRec* rec);
bool asmRomLink_stm32(IlInsRec* rec);
bool asmBlockCheck_stm32(IlInsRec* rec);
bool asmCompileRecord_stm32(IlInsRec* rec);
int asmImageFinish_stm32(IlInsRec* rec, wxString* log);
bool asmImagePatch16_stm32(IlInsRec* rec, int offset, int value);

const CompileTargetFns& CodeGen_WordCodeTarget();
