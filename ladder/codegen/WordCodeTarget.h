// The 32-bit word-code target ("compile_stm32", target 2, and target 0 for
// models of MCU kind 2): 16-bit opcodes from the 462-name table with the
// "_MCS" and "_SCRT" forms of the output instructions, a fixed operand
// encoding, CALL and ATCH carrying the block number itself; and the image:
// entry tables by block number, a 20-byte header, the code, the PPARAM,
// constant and RAM offset sections, with the code and header sums.
#pragma once

#include <cstdint>

#include "ladder/codegen/ShapeEmitter.h"

struct CompileTargetFns;

class asmCompile_stm32 : public CShapeEmitter
{
protected:
    int OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const override;
    void AppendOpcode(ByteBuf& code, int opcode) const override;
    int EncodingByte(const IlInsRec& rec, int i) const override;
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
