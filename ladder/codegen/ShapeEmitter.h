// The instruction shapes the byte-code and word-code targets share: every
// supported IL form becomes an opcode and the bytes of its shape (bit, edge,
// compare, plain, operand block, counted block, and the coils and boxes with a
// shape of their own), with the forward references of FOR/NEXT, JMP/LBL and
// LSCR/SCRT/SCRE. A target says how wide its opcode is, which table and which
// form of a mnemonic it uses, how it encodes an operand and what CALL and ATCH
// carry. The emitter keeps nothing between records: its state is the record's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ladder/codegen/AsmCompile.h"
#include "ladder/codegen/ByteBuf.h"

// Operand values of a record, as every target reads them.
namespace IlOperand {
bool IsParamConst_x(const IlInsRec& rec, int i);
// The constant itself, else the operand's memory byte address in the record's model.
int GetParamAddr_x(const IlInsRec& rec, int i);
int GetParamBitNo_x(const IlInsRec& rec, int i);
// Memory byte address × 8 + bit number.
int BitAddr(const IlInsRec& rec, int i);
// The byte of the model's edge memory that shadows the operand × 8 + bit number.
int GetParamEdgeAddr_x(const IlInsRec& rec, int i);
uint32_t GetParamValue_x(const IlInsRec& rec, int i);
// Bytes of the operand's value: 2 for areas, 1 / 2 / 4 for CONST8 / CONST16 /
// CONST32 and CONSTREAL, 0 without an operand.
int GetParamWidth_x(const IlInsRec& rec, int i);
// The fixed encoding byte: 1 areas, 2 indirect, 3 address-of, 0 constants.
int TypeCode(const IlInsRec& rec, int i);
// Operands the record carries (at most IlInsRec_MaxOperands).
int OperandCount(const IlInsRec& rec);
// Operand count plus the value widths.
int GetParamsLength_x(const IlInsRec& rec);
// Position of a block number in a block-number vector; -1 when absent.
int IndexOfNumber_x(const std::vector<int>& numbers, int number);
} // namespace IlOperand

class CShapeEmitter : public CAsmCompile
{
public:
    // Forms of a mnemonic: one; plain or inside MCS ("_MCS"); plain, inside
    // MCS or inside an SCR step ("_MCS", "_SCRT").
    enum class Forms { One, Mcs, All };

protected:
    // The opcode of a mnemonic in the form the record asks for; -1 when the
    // target's table lacks it.
    virtual int OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const = 0;
    virtual void AppendOpcode(ByteBuf& code, int opcode) const = 0;
    // One operand of the record, and its whole operand block, in the target's
    // encoding: each operand's encoding byte, then its address in its value width.
    virtual bool EmitOperand(IlInsRec& rec, int i) const = 0;
    virtual bool EmitOperands(IlInsRec& rec) const = 0;
    // The byte CALL (interrupt false) or ATCH (interrupt true) carries for the
    // block number of operand 0; false when that block is not in the program.
    virtual bool BlockByte(const IlInsRec& rec, bool interrupt, int& byte) const = 0;
    // The image the instructions go into.
    virtual ByteBuf& Code(IlInsRec& rec) const { return *rec.prgImage; }
    // Before the opcode of `mnemonic` is looked up for an instruction that
    // starts at `position` (the C-core target sets its feature flags and
    // records its references here, so a failed lookup still leaves them).
    virtual void OnInstruction(IlInsRec&, const char* /*mnemonic*/, size_t /*position*/) const {}

    // Shapes; each looks up the opcode first and returns false, appending
    // nothing, when the table lacks it.
    bool Opcode(IlInsRec& rec, const char* mnemonic, Forms forms);
    bool Bit(IlInsRec* rec, const char* mnemonic, Forms forms = Forms::One);
    bool Edge(IlInsRec* rec, const char* mnemonic);
    bool EdgeIndex(IlInsRec* rec, const char* mnemonic, bool rising);
    bool Compare(IlInsRec* rec, const char* mnemonic, int condition);
    bool Plain(IlInsRec* rec, const char* mnemonic, Forms forms = Forms::One);
    bool Block(IlInsRec* rec, const char* mnemonic);
    bool Counted(IlInsRec* rec, const char* mnemonic);
    // Operand address of each listed operand in the given number of bytes.
    bool Addresses(IlInsRec* rec, const char* mnemonic, Forms forms, std::initializer_list<std::pair<int, int>> fields);
    // One byte of the raw value of operand 0, then operand 1 encoded (timers, counters).
    bool NumberAndOperand(IlInsRec* rec, const char* mnemonic);
    // Writes an image position (length + posBase) at `at` in patchWidth bytes.
    void PatchPosition(IlInsRec& rec, int at) const;

public:
#define KAVEL_SHAPE_CONTACT(id, name)                                                                            \
    bool Ld_##name(IlInsRec* r) override;                                                                       \
    bool Or_##name(IlInsRec* r) override;                                                                       \
    bool And_##name(IlInsRec* r) override;
    KAVEL_SHAPE_CONTACT(20, NO)
    KAVEL_SHAPE_CONTACT(21, NC)
    KAVEL_SHAPE_CONTACT(24, DP)
    KAVEL_SHAPE_CONTACT(25, DF)
#undef KAVEL_SHAPE_CONTACT
    bool And_P(IlInsRec* r) override;
    bool And_N(IlInsRec* r) override;
    bool And_NOT(IlInsRec* r) override;
#define KAVEL_SHAPE_COMPARE(name)                                                                               \
    bool Ld_##name(IlInsRec* r) override;                                                                       \
    bool Or_##name(IlInsRec* r) override;                                                                       \
    bool And_##name(IlInsRec* r) override;
#define KAVEL_SHAPE_COMPARES(T)                                                                                 \
    KAVEL_SHAPE_COMPARE(EQ_##T)                                                                                 \
    KAVEL_SHAPE_COMPARE(NE_##T)                                                                                 \
    KAVEL_SHAPE_COMPARE(GE_##T)                                                                                 \
    KAVEL_SHAPE_COMPARE(LE_##T)                                                                                 \
    KAVEL_SHAPE_COMPARE(GT_##T)                                                                                 \
    KAVEL_SHAPE_COMPARE(LT_##T)
    KAVEL_SHAPE_COMPARES(B)
    KAVEL_SHAPE_COMPARES(W)
    KAVEL_SHAPE_COMPARES(D)
    KAVEL_SHAPE_COMPARES(R)
#undef KAVEL_SHAPE_COMPARES
#undef KAVEL_SHAPE_COMPARE

#define KAVEL_SHAPE_INS(name, ...) bool Ins_##name(IlInsRec* r) override;
    KAVEL_SHAPE_INS(ANDB)
    KAVEL_SHAPE_INS(ORB)
    KAVEL_SHAPE_INS(MPS)
    KAVEL_SHAPE_INS(MPR)
    KAVEL_SHAPE_INS(MPP)
    KAVEL_SHAPE_INS(OUT)
    KAVEL_SHAPE_INS(SET)
    KAVEL_SHAPE_INS(RST)
    KAVEL_SHAPE_INS(NOP)
    KAVEL_SHAPE_INS(SC)
    KAVEL_SHAPE_INS(NEXT)
    KAVEL_SHAPE_INS(JMP)
    KAVEL_SHAPE_INS(SCRT)
    KAVEL_SHAPE_INS(SCRE)
    KAVEL_SHAPE_INS(RET)
    KAVEL_SHAPE_INS(END)
    KAVEL_SHAPE_INS(RETI)
    KAVEL_SHAPE_INS(MCS)
    KAVEL_SHAPE_INS(MCR)
    KAVEL_SHAPE_INS(ENI)
    KAVEL_SHAPE_INS(DISI)
    KAVEL_SHAPE_INS(FOR)
    KAVEL_SHAPE_INS(LBL)
    KAVEL_SHAPE_INS(LSCR)
    KAVEL_SHAPE_INS(READ_RTC)
    KAVEL_SHAPE_INS(SET_RTC)
    KAVEL_SHAPE_INS(CALL)
    KAVEL_SHAPE_INS(ATCH)
    KAVEL_SHAPE_INS(DTCH)
    KAVEL_SHAPE_INS(CTU)
    KAVEL_SHAPE_INS(CTD)
    KAVEL_SHAPE_INS(CTUD)
    KAVEL_SHAPE_INS(TOF)
    KAVEL_SHAPE_INS(TON)
    KAVEL_SHAPE_INS(TONR)
    KAVEL_SHAPE_INS(HDEF)
    KAVEL_SHAPE_INS(HSC)
    KAVEL_SHAPE_INS(PLS)
    KAVEL_SHAPE_INS(PID)
    KAVEL_SHAPE_INS(CLR_B)
    KAVEL_SHAPE_INS(CLR_W)
    KAVEL_SHAPE_INS(CLR_D)
    KAVEL_SHAPE_INS(SYSRD)
    KAVEL_SHAPE_INS(SYSWR)
// Boxes with a counted operand block (element, mnemonic).
#define KAVEL_SHAPE_COUNTED(X)                                                                                   \
    X(B_I, "B_I") X(DI_I, "DI_I") X(DI_R, "DI_R") X(ROUND, "ROUND") X(TRUNC, "TRUNC") X(DECO, "DECO")            \
    X(SEG, "SEG") X(ADD_DI, "ADD_DI") X(SUB_DI, "SUB_DI") X(MUL_DI, "MUL_DI") X(DIV_DI, "DIV_DI")               \
    X(INC_B, "INC_B") X(INC_DW, "INC_DW") X(DEC_B, "DEC_B") X(DEC_DW, "DEC_DW") X(INV_B, "INV_B")               \
    X(INV_DW, "INV_DW") X(AND_B, "AND_B") X(AND_DW, "AND_DW") X(OR_B, "OR_B") X(OR_DW, "OR_DW")                 \
    X(XOR_B, "XOR_B") X(XOR_DW, "XOR_DW") X(SHL_B, "SHL_B") X(SHL_W, "SHL_W") X(SHL_DW, "SHL_DW")               \
    X(SHR_B, "SHR_B") X(SHR_W, "SHR_W") X(SHR_DW, "SHR_DW") X(ROL_B, "ROL_B") X(ROL_W, "ROL_W")                 \
    X(ROL_DW, "ROL_DW") X(ROR_B, "ROR_B") X(ROR_W, "ROR_W") X(ROR_DW, "ROR_DW") X(ADD_R, "ADD_R")               \
    X(SUB_R, "SUB_R") X(MUL_R, "MUL_R") X(DIV_R, "DIV_R") X(SQRT, "SQRT") X(SIN, "SIN") X(COS, "COS")            \
    X(TAN, "TAN") X(LN, "LN") X(EXP, "EXP") X(MOV_B, "MOVB") X(MOV_DW, "MOVD") X(MOV_R, "MOVD")                 \
    X(BLKMOV_B, "BLKMOVB") X(BLKMOV_W, "BLKMOVW") X(BLKMOV_DW, "BLKMOVD")
// Boxes with a plain operand block (element, mnemonic).
#define KAVEL_SHAPE_BLOCK(X)                                                                                     \
    X(I_B, "I_B") X(I_DI, "I_DI") X(BCD_I, "BCD_I") X(I_BCD, "I_BCD") X(ENCO, "ENCO") X(ADD_I, "ADD_I")          \
    X(SUB_I, "SUB_I") X(MUL, "MUL") X(MUL_I, "MUL_I") X(DIV, "DIV") X(DIV_I, "DIV_I") X(INC_W, "INC_W")          \
    X(DEC_W, "DEC_W") X(INV_W, "INV_W") X(AND_W, "AND_W") X(OR_W, "OR_W") X(XOR_W, "XOR_W") X(MOV_W, "MOVW")     \
    X(SWAP, "SWAP")
    KAVEL_SHAPE_COUNTED(KAVEL_SHAPE_INS)
    KAVEL_SHAPE_BLOCK(KAVEL_SHAPE_INS)
#undef KAVEL_SHAPE_INS
};
