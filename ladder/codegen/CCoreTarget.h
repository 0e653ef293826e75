// The byte-code target of the C-based core ("compile_c", target 4, and target
// 0 for models of MCU kind 4): the byte code of the byte-code target written
// into the C-core image, with the byte order of the chip family in its header,
// entry tables and marker. For every instruction it sets the feature flags of
// the core generation and records where the instruction's opcode lies; its
// ROM link assembles the image by the model's link flags, copies it into the
// program image, renumbers the opcodes for the generated routine table and
// runs the generation of the core's sources.
#pragma once

#include <cstdint>

#include "ladder/codegen/ByteCodeTarget.h"

struct CompileTargetFns;

class asmCompile_Normal_x_C : public asmCompile_Normal_x
{
public:
    // As the byte-code target's, but an indirect operand is refined only in
    // assembly mode; nothing is logged.
    int GetParamTypeEncdoe_x(const IlInsRec& rec, int i) const override;

protected:
    ByteBuf& Code(IlInsRec& rec) const override;
    void OnInstruction(IlInsRec& rec, const char* mnemonic, size_t position) const override;
};

// The parts of a reference word an instruction records besides its offset.
enum class CCoreRefParts { Offset, InputsAndMcs, All };
CCoreRefParts CCoreTarget_RefPartsOf(const char* mnemonic);

// The image of this target: 16-bit header fields, and the limit.
namespace CCoreHeader {
constexpr int Size = 32;
constexpr int MaxImageBytes = 65535;
// The header fields by byte offset.
enum : int {
    IntTable = 4,
    SbrTable = 6,
    CodeStart = 8,
    CodeEnd = 10,
    Const = 12,
    Param = 14,
    Length = 16,
    RamOffsets = 18,
    DevPm = 20,
    CodeSum = 28,
    HeaderSum = 30,
};
} // namespace CCoreHeader

// Big-endian for the family "c_stm8s" (exactly), little-endian otherwise.
bool CCoreTarget_BigEndian(const wxString& family);

// The seven functions of the target.
bool asmBlockBegin_Normal_x_C(IlInsRec* rec);
bool asmRomLink_Normal_x_C(IlInsRec* rec);
bool asmBlockCheck_Normal_x_C(IlInsRec* rec);
bool asmCompileRecord_Normal_x_C(IlInsRec* rec);
int asmImageFinish_Normal_x_C(IlInsRec* rec, wxString* log);
bool asmImagePatch16_Normal_x_C(IlInsRec* rec, int offset, int value);

const CompileTargetFns& CodeGen_CCoreTarget();
