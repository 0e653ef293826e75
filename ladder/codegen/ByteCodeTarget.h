// The byte-code target ("compile_normal", target 3, and target 0 for models of
// MCU kind 3): one opcode byte per instruction from the 190-name opcode table,
// indirect operands encoded by their data type, CALL and ATCH carrying the
// block's place in the block list; and the image around the code: 32-byte
// header, the model's RAM offset block, the entry tables, the code, and the
// Const, Param, DevPm and source sections with the code and header sums.
#pragma once

#include <cstdint>

#include "ladder/codegen/ShapeEmitter.h"

struct CompileTargetFns;

class asmCompile_Normal_x : public CShapeEmitter
{
public:
    // The id of a mnemonic in the 190-name opcode table; -1 when absent. The
    // model index is not used.
    static int GetOpcodeId_x(int modelIndex, const char* mnemonic);
    // The encoding byte of operand i: the fixed code of its type, an indirect
    // operand refined by its data type (4 + dt, or 14 + dt as an output's last
    // operand).
    virtual int GetParamTypeEncdoe_x(const IlInsRec& rec, int i) const;
    // Operand i (encoding byte, then its address in its value width), and the
    // operand block of every operand of the record; always true.
    bool EmitParam_x(IlInsRec& rec, int i) const;
    bool EmitParams_x(IlInsRec& rec) const;

protected:
    int OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const override;
    void AppendOpcode(ByteBuf& code, int opcode) const override;
    bool EmitOperand(IlInsRec& rec, int i) const override { return EmitParam_x(rec, i); }
    bool EmitOperands(IlInsRec& rec) const override { return EmitParams_x(rec); }
    bool BlockByte(const IlInsRec& rec, bool interrupt, int& byte) const override;
};

// The image header: field offsets, and the image limit.
namespace ByteCodeHeader {
enum : int {
    Size = 32,
    Flags = 2,
    IntTable = 4,
    SbrTable = 6,
    CodeStart = 8,
    CodeEnd = 10,
    Const = 12,
    Param = 14,
    Source = 16,
    RamOffsets = 18,
    DevPm = 20,
    Length = 22,
    CodeSum = 28,
    HeaderSum = 30,
};
enum : uint8_t { FlagRamOffsets = 1, FlagR = 2, FlagParam = 4, FlagDevPm = 8, FlagSource = 0x10 };
constexpr int MaxImageBytes = 65535;
} // namespace ByteCodeHeader

// The six functions of the target.
bool asmBlockBegin_Normal_x(IlInsRec* rec);
bool asmRomLink_Normal_x(IlInsRec* rec);
bool asmBlockCheck_Normal_x(IlInsRec* rec);
bool asmCompileRecord_Normal_x(IlInsRec* rec);
int asmImageFinish_Normal_x(IlInsRec* rec, wxString* log);
bool asmImagePatch16_Normal_x(IlInsRec* rec, int offset, int value);

const CompileTargetFns& CodeGen_ByteCodeTarget();
