/*
 * Encodes ladder instruction records as bytes appended to the code buffer: an opcode looked up by
 * mnemonic, then little-endian operand fields in one of a few shapes. Most instruction handlers
 * just pair a mnemonic with a shape method, and the shapes read their operands through the
 * IlOperand helpers. A shape method gets its opcode first and returns false without writing fields
 * when there is none. Forward references reserve a two-byte field and leave its offset in the
 * record, so FOR has to be compiled before its NEXT and LSCR before its SCRE, which fill those
 * fields in.
 */
#include "ladder/codegen/ShapeEmitter.h"

#include <algorithm>

#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/OperandTypes.h"

namespace IlOperand {

namespace {

int Model(const IlInsRec& rec)
{
    return static_cast<int>(rec.modelIndex);
}

} // namespace

bool IsParamConst_x(const IlInsRec& rec, int i)
{
    return OperandType_IsConst(static_cast<int>(rec.opType[i]));
}

// A constant operand yields its raw value instead of a memory address. JMP and LBL rely on this to
// get a label number from the same call that gives CLRB an address.
int GetParamAddr_x(const IlInsRec& rec, int i)
{
    if (IsParamConst_x(rec, i))
        return static_cast<int>(rec.opValue[i]);
    return PlcModule_OperandAddr(Model(rec), static_cast<int>(rec.opType[i]), rec.opValue[i]);
}

int GetParamBitNo_x(const IlInsRec& rec, int i)
{
    return static_cast<int>(rec.opValue[i] % 8);
}

// Packs byte address and bit number into one number: byte 100, bit 3 gives 100 * 8 + 3 = 803.
// Callers store it in two bytes, which reaches up to byte address 8191.
int BitAddr(const IlInsRec& rec, int i)
{
    return GetParamAddr_x(rec, i) * 8 + GetParamBitNo_x(rec, i);
}

// Same packing as BitAddr, but the byte is the operand's first edge image. The bit number stays
// that of the operand itself, and constants get no special treatment here.
int GetParamEdgeAddr_x(const IlInsRec& rec, int i)
{
    return PlcModule_BitCopyAddr1(Model(rec), static_cast<int>(rec.opType[i]), rec.opValue[i]) * 8 +
           GetParamBitNo_x(rec, i);
}

uint32_t GetParamValue_x(const IlInsRec& rec, int i)
{
    return rec.opValue[i];
}

// Constants take their own size; every other type numbered from 0 up to CONST8 takes two bytes,
// and the rest, negative types included, take none. The range test depends on the numeric order of
// the OperandType values, so renumbering them changes the encoding.
int GetParamWidth_x(const IlInsRec& rec, int i)
{
    const int type = static_cast<int>(rec.opType[i]);
    switch (type) {
    case OperandType::CONST8: return 1;
    case OperandType::CONST16: return 2;
    case OperandType::CONST32:
    case OperandType::CONSTREAL: return 4;
    default: return type >= 0 && type < OperandType::CONST8 ? 2 : 0;
    }
}

// The pointer and address-of tests come first and win over the range test. What remains is 1 for
// types from 0 up to PtrLD and 0 for anything else.
int TypeCode(const IlInsRec& rec, int i)
{
    const int type = static_cast<int>(rec.opType[i]);
    if (OperandType_IsPointer(type))
        return 2;
    if (OperandType_IsAddressOf(type))
        return 3;
    return type >= 0 && type < OperandType::PtrLD ? 1 : 0;
}

// Caps the stored count, so a loop over the operands never goes past IlInsRec_MaxOperands entries.
int OperandCount(const IlInsRec& rec)
{
    return std::min(static_cast<int>(rec.opCount), IlInsRec_MaxOperands);
}

// Each operand counts one byte more than its width. A two-byte operand followed by a CONST32 gives
// (1 + 2) + (1 + 4) = 8.
int GetParamsLength_x(const IlInsRec& rec)
{
    int length = 0;
    for (int i = 0; i < OperandCount(rec); ++i)
        length += 1 + GetParamWidth_x(rec, i);
    return length;
}

// With duplicates the first match counts: 7 in {4, 7, 7} gives 1. A missing number gives -1.
int IndexOfNumber_x(const std::vector<int>& numbers, int number)
{
    const auto it = std::find(numbers.begin(), numbers.end(), number);
    return it == numbers.end() ? -1 : static_cast<int>(it - numbers.begin());
}

} // namespace IlOperand

namespace {

// Fills a two-byte address field whose target is not known yet. The field's offset goes into the
// record so the real address can replace it.
constexpr uint32_t kPlaceholder = 0xFFFF;

} // namespace

bool CShapeEmitter::Opcode(IlInsRec& rec, const char* mnemonic, Forms forms)
{
    ByteBuf& code = Code(rec);
    // Called before anything is appended, so the size passed is the offset at which the opcode
    // will start. It also runs for a mnemonic whose lookup then fails.
    OnInstruction(rec, mnemonic, code.size());
    const int opcode = OpcodeOf(rec, mnemonic, forms);
    if (opcode < 0)
        return false;
    AppendOpcode(code, opcode);
    return true;
}

// Writes the address of the next byte to be emitted into the field at offset `at`, so the moment
// of the call decides the target. With 120 bytes of code and a posBase of 1000h the value is
// 1078h, stored low byte first.
void CShapeEmitter::PatchPosition(IlInsRec& rec, int at) const
{
    ByteBuf& code = Code(rec);
    ByteBuf_PutLE(code, static_cast<size_t>(at), static_cast<uint32_t>(code.size()) + rec.posBase, rec.patchWidth);
}

bool CShapeEmitter::Bit(IlInsRec* rec, const char* mnemonic, Forms forms)
{
    if (!Opcode(*rec, mnemonic, forms))
        return false;
    ByteBuf_AppendLE(Code(*rec), static_cast<uint32_t>(IlOperand::BitAddr(*rec, 0)), 2);
    return true;
}

bool CShapeEmitter::Edge(IlInsRec* rec, const char* mnemonic)
{
    if (!Opcode(*rec, mnemonic, Forms::One))
        return false;
    ByteBuf_AppendLE(Code(*rec), static_cast<uint32_t>(IlOperand::GetParamEdgeAddr_x(*rec, 0)), 2);
    return true;
}

// Unlike Edge, this reads no operand: the two-byte field is a number drawn from the record, by a
// different call for rising and falling edges.
bool CShapeEmitter::EdgeIndex(IlInsRec* rec, const char* mnemonic, bool rising)
{
    // The index is drawn even when the opcode is missing.
    const int index = rising ? rec->NextEuIndex() : rec->NextEdIndex();
    if (!Opcode(*rec, mnemonic, Forms::One))
        return false;
    ByteBuf_AppendLE(Code(*rec), static_cast<uint32_t>(index), 2);
    return true;
}

// The mnemonic fixes only the operand type and the contact kind. All six relations share it and
// differ in the condition byte, which comes after the operands.
bool CShapeEmitter::Compare(IlInsRec* rec, const char* mnemonic, int condition)
{
    if (!Opcode(*rec, mnemonic, Forms::One))
        return false;
    ByteBuf& code = Code(*rec);
    EmitOperands(*rec);
    code.push_back(static_cast<unsigned char>(condition));
    return true;
}

bool CShapeEmitter::Plain(IlInsRec* rec, const char* mnemonic, Forms forms)
{
    return Opcode(*rec, mnemonic, forms);
}

bool CShapeEmitter::Block(IlInsRec* rec, const char* mnemonic)
{
    if (!Opcode(*rec, mnemonic, Forms::All))
        return false;
    EmitOperands(*rec);
    return true;
}

// Block with a length byte between opcode and operands. The length is computed up front because it
// precedes what it measures, and is one more than the operand length: a CONST16 and a CONST8 give
// (1 + 2) + (1 + 1) + 1 = 6. It has to fit in one byte.
bool CShapeEmitter::Counted(IlInsRec* rec, const char* mnemonic)
{
    if (!Opcode(*rec, mnemonic, Forms::All))
        return false;
    ByteBuf& code = Code(*rec);
    code.push_back(static_cast<unsigned char>(IlOperand::GetParamsLength_x(*rec) + 1));
    EmitOperands(*rec);
    return true;
}

// Each pair is an operand index and the number of bytes to write for it. Fields go out in list
// order, not operand order: PID puts operand 1 before operand 0. Constants are written as their
// value.
bool CShapeEmitter::Addresses(IlInsRec* rec, const char* mnemonic, Forms forms,
                              std::initializer_list<std::pair<int, int>> fields)
{
    if (!Opcode(*rec, mnemonic, forms))
        return false;
    for (const auto& [operand, bytes] : fields)
        ByteBuf_AppendLE(Code(*rec), static_cast<uint32_t>(IlOperand::GetParamAddr_x(*rec, operand)), bytes);
    return true;
}

// Operand 0 goes out as its raw value, not as an address, cut to one byte: 37 becomes 25h, and
// only numbers up to 255 survive intact.
bool CShapeEmitter::NumberAndOperand(IlInsRec* rec, const char* mnemonic)
{
    if (!Opcode(*rec, mnemonic, Forms::All))
        return false;
    ByteBuf& code = Code(*rec);
    code.push_back(static_cast<unsigned char>(IlOperand::GetParamValue_x(*rec, 0)));
    EmitOperand(*rec, 1);
    return true;
}

// Contacts.
bool CShapeEmitter::Ld_NO(IlInsRec* r) { return Bit(r, "LD"); }
bool CShapeEmitter::Or_NO(IlInsRec* r) { return Bit(r, "OR"); }
bool CShapeEmitter::And_NO(IlInsRec* r) { return Bit(r, "AND"); }
bool CShapeEmitter::Ld_NC(IlInsRec* r) { return Bit(r, "LDN"); }
bool CShapeEmitter::Or_NC(IlInsRec* r) { return Bit(r, "ORN"); }
bool CShapeEmitter::And_NC(IlInsRec* r) { return Bit(r, "ANDN"); }
bool CShapeEmitter::Ld_DP(IlInsRec* r) { return Edge(r, "LDP"); }
bool CShapeEmitter::Or_DP(IlInsRec* r) { return Edge(r, "ORP"); }
bool CShapeEmitter::And_DP(IlInsRec* r) { return Edge(r, "ANDP"); }
bool CShapeEmitter::Ld_DF(IlInsRec* r) { return Edge(r, "LDF"); }
bool CShapeEmitter::Or_DF(IlInsRec* r) { return Edge(r, "ORF"); }
bool CShapeEmitter::And_DF(IlInsRec* r) { return Edge(r, "ANDF"); }
bool CShapeEmitter::And_P(IlInsRec* r) { return EdgeIndex(r, "PLS_P", true); }
bool CShapeEmitter::And_N(IlInsRec* r) { return EdgeIndex(r, "PLS_N", false); }
bool CShapeEmitter::And_NOT(IlInsRec* r) { return Plain(r, "INV"); }

// Compare contacts: the condition byte by relation (= 1, < 2, <= 3, > 4, >= 5, <> 6).
#define KAVEL_SHAPE_COMPARE(name, table, condition)                                                            \
    bool CShapeEmitter::Ld_##name(IlInsRec* r) { return Compare(r, table "_LD", condition); }                 \
    bool CShapeEmitter::Or_##name(IlInsRec* r) { return Compare(r, table "_OR", condition); }                 \
    bool CShapeEmitter::And_##name(IlInsRec* r) { return Compare(r, table "_AND", condition); }
// Defines 18 methods per operand type: six relations times Ld, Or and And. The table argument must
// be a string literal, since it is joined to the suffix by literal concatenation: And_GE_W uses
// "CMP_I16" "_AND", that is "CMP_I16_AND", with condition 5.
#define KAVEL_SHAPE_COMPARES(T, table)                                                                           \
    KAVEL_SHAPE_COMPARE(EQ_##T, table, 1)                                                                        \
    KAVEL_SHAPE_COMPARE(NE_##T, table, 6)                                                                        \
    KAVEL_SHAPE_COMPARE(GE_##T, table, 5)                                                                        \
    KAVEL_SHAPE_COMPARE(LE_##T, table, 3)                                                                        \
    KAVEL_SHAPE_COMPARE(GT_##T, table, 4)                                                                        \
    KAVEL_SHAPE_COMPARE(LT_##T, table, 2)
KAVEL_SHAPE_COMPARES(B, "CMP_U8")
KAVEL_SHAPE_COMPARES(W, "CMP_I16")
KAVEL_SHAPE_COMPARES(D, "CMP_I32")
KAVEL_SHAPE_COMPARES(R, "CMP_R32")
#undef KAVEL_SHAPE_COMPARES
#undef KAVEL_SHAPE_COMPARE

// Stack records.
bool CShapeEmitter::Ins_ANDB(IlInsRec* r) { return Plain(r, "ANDB"); }
bool CShapeEmitter::Ins_ORB(IlInsRec* r) { return Plain(r, "ORB"); }
bool CShapeEmitter::Ins_MPS(IlInsRec* r) { return Plain(r, "MPS"); }
bool CShapeEmitter::Ins_MPR(IlInsRec* r) { return Plain(r, "MPR"); }
bool CShapeEmitter::Ins_MPP(IlInsRec* r) { return Plain(r, "MPP"); }

// Coils and boxes with a shape of their own.
bool CShapeEmitter::Ins_OUT(IlInsRec* r) { return Bit(r, "OUT", Forms::All); }
bool CShapeEmitter::Ins_SET(IlInsRec* r) { return Bit(r, "SET", Forms::All); }
bool CShapeEmitter::Ins_RST(IlInsRec* r) { return Bit(r, "RST", Forms::All); }
// Succeeds without emitting a byte, and since it skips Opcode, OnInstruction is not called for it
// either.
bool CShapeEmitter::Ins_NOP(IlInsRec*) { return true; }

// Writes a byte address and a bit mask where the coils write a single bit address. Byte 100, bit 3
// becomes 64 00 08 after the opcode.
bool CShapeEmitter::Ins_SC(IlInsRec* r)
{
    if (!Opcode(*r, "SC", Forms::Mcs))
        return false;
    ByteBuf& code = Code(*r);
    ByteBuf_AppendLE(code, static_cast<uint32_t>(IlOperand::GetParamAddr_x(*r, 0)), 2);
    code.push_back(static_cast<unsigned char>(1u << IlOperand::GetParamBitNo_x(*r, 0)));
    return true;
}

bool CShapeEmitter::Ins_NEXT(IlInsRec* r)
{
    if (!Opcode(*r, "NEX", Forms::One))
        return false;
    // The jump back to the offset FOR saved as its start, turned into a code address by adding
    // posBase.
    ByteBuf_AppendLE(Code(*r), static_cast<uint32_t>(r->ForGetB() + r->posBase), 2);
    // Has to follow the append above: the loop's exit address is the current end of the code, and
    // patching earlier would send the exit into the middle of NEXT.
    PatchPosition(*r, r->ForGetA());
    return true;
}

bool CShapeEmitter::Ins_JMP(IlInsRec* r)
{
    if (!Opcode(*r, "JMP", Forms::All))
        return false;
    ByteBuf& code = Code(*r);
    // Taken after the opcode is appended, so the recorded jump site is the address field and not
    // the start of the instruction.
    const int at = static_cast<int>(code.size());
    ByteBuf_AppendLE(code, kPlaceholder, 2);
    r->Label_AddJumpSiteNo(IlOperand::GetParamAddr_x(*r, 0), at);
    return true;
}

// Writes two bit addresses: the step that LSCR stored in the record, then the step to change to,
// from operand 0.
bool CShapeEmitter::Ins_SCRT(IlInsRec* r)
{
    if (!Opcode(*r, "SCRT", Forms::One))
        return false;
    int step = 0;
    r->ScrGetFirst(&step);
    ByteBuf& code = Code(*r);
    ByteBuf_AppendLE(code, static_cast<uint32_t>(step), 2);
    ByteBuf_AppendLE(code, static_cast<uint32_t>(IlOperand::BitAddr(*r, 0)), 2);
    return true;
}

bool CShapeEmitter::Ins_SCRE(IlInsRec* r)
{
    // The LSCR placeholder gets the position of this instruction first.
    int placeholder = 0;
    r->ScrGetSecond(&placeholder);
    // Patching before Opcode makes the LSCR field lead to SCRE itself. In the opposite order, as
    // in NEXT, it would lead past it. The patch stays in place even if the opcode lookup then
    // fails.
    PatchPosition(*r, placeholder);
    return Opcode(*r, "SCRE", Forms::One);
}

bool CShapeEmitter::Ins_RET(IlInsRec* r) { return Plain(r, "CN_RET"); }
bool CShapeEmitter::Ins_END(IlInsRec* r) { return Plain(r, "CN_END"); }
bool CShapeEmitter::Ins_RETI(IlInsRec* r) { return Plain(r, "CN_RETI"); }
bool CShapeEmitter::Ins_MCS(IlInsRec* r) { return Plain(r, "MCS", Forms::Mcs); }
bool CShapeEmitter::Ins_MCR(IlInsRec* r) { return Plain(r, "MCR"); }
bool CShapeEmitter::Ins_ENI(IlInsRec* r) { return Plain(r, "ENI", Forms::All); }
bool CShapeEmitter::Ins_DISI(IlInsRec* r) { return Plain(r, "DISI", Forms::All); }

bool CShapeEmitter::Ins_FOR(IlInsRec* r)
{
    ByteBuf& code = Code(*r);
    // Noted before the opcode is written, so NEXT jumps back to the FOR instruction itself, not to
    // the first instruction of the body.
    const int start = static_cast<int>(code.size());
    if (!Opcode(*r, "FOR", Forms::All))
        return false;
    EmitOperands(*r);
    const int placeholder = static_cast<int>(code.size());
    ByteBuf_AppendLE(code, kPlaceholder, 2);
    r->ForSet(start, placeholder);
    return true;
}

// Emits nothing: the label stands for the offset of whatever is emitted next. The offset is stored
// without posBase.
bool CShapeEmitter::Ins_LBL(IlInsRec* r)
{
    r->Label_SetAddressNo(IlOperand::GetParamAddr_x(*r, 0), static_cast<int>(Code(*r).size()));
    return true;
}

// Leaves two values in the record for the rest of the step: its bit address, which SCRT writes as
// the step being left, and the offset of the placeholder, which SCRE patches.
bool CShapeEmitter::Ins_LSCR(IlInsRec* r)
{
    const int step = IlOperand::BitAddr(*r, 0);
    if (!Opcode(*r, "LSCR", Forms::One))
        return false;
    ByteBuf& code = Code(*r);
    ByteBuf_AppendLE(code, static_cast<uint32_t>(step), 2);
    const int placeholder = static_cast<int>(code.size());
    ByteBuf_AppendLE(code, kPlaceholder, 2);
    r->ScrSet(step, placeholder);
    return true;
}

bool CShapeEmitter::Ins_READ_RTC(IlInsRec* r) { return Addresses(r, "READ_RTC", Forms::All, {{0, 2}}); }
bool CShapeEmitter::Ins_SET_RTC(IlInsRec* r) { return Addresses(r, "SET_RTC", Forms::All, {{0, 2}}); }

bool CShapeEmitter::Ins_CALL(IlInsRec* r)
{
    int block = 0;
    // The block number is resolved first, so when that fails no opcode has been appended. ATCH
    // uses the same order.
    if (!BlockByte(*r, false, block) || !Opcode(*r, "CALL", Forms::All))
        return false;
    Code(*r).push_back(static_cast<unsigned char>(block));
    return true;
}

bool CShapeEmitter::Ins_ATCH(IlInsRec* r)
{
    int block = 0;
    if (!BlockByte(*r, true, block) || !Opcode(*r, "ATCH", Forms::All))
        return false;
    ByteBuf& code = Code(*r);
    code.push_back(static_cast<unsigned char>(block));
    // Only the low byte of operand 1's address, or of its value if constant, is kept.
    code.push_back(static_cast<unsigned char>(IlOperand::GetParamAddr_x(*r, 1)));
    return true;
}

bool CShapeEmitter::Ins_DTCH(IlInsRec* r) { return Addresses(r, "DTCH", Forms::All, {{0, 1}}); }
bool CShapeEmitter::Ins_CTU(IlInsRec* r) { return NumberAndOperand(r, "CTU"); }
bool CShapeEmitter::Ins_CTD(IlInsRec* r) { return NumberAndOperand(r, "CTD"); }
bool CShapeEmitter::Ins_CTUD(IlInsRec* r) { return NumberAndOperand(r, "CTUD"); }
bool CShapeEmitter::Ins_TOF(IlInsRec* r) { return NumberAndOperand(r, "TOFF"); }
bool CShapeEmitter::Ins_TON(IlInsRec* r) { return NumberAndOperand(r, "TON"); }
bool CShapeEmitter::Ins_TONR(IlInsRec* r) { return NumberAndOperand(r, "TONR"); }
bool CShapeEmitter::Ins_HDEF(IlInsRec* r) { return Addresses(r, "HDEF", Forms::All, {{0, 1}, {1, 1}}); }
bool CShapeEmitter::Ins_HSC(IlInsRec* r) { return Addresses(r, "HSC", Forms::All, {{0, 1}}); }

// Takes the operand's raw value, whatever its type, where HSC with the same one-byte layout goes
// through the address lookup.
bool CShapeEmitter::Ins_PLS(IlInsRec* r)
{
    if (!Opcode(*r, "PLS", Forms::All))
        return false;
    Code(*r).push_back(static_cast<unsigned char>(IlOperand::GetParamValue_x(*r, 0)));
    return true;
}

bool CShapeEmitter::Ins_PID(IlInsRec* r) { return Addresses(r, "PID", Forms::All, {{1, 1}, {0, 2}}); }
bool CShapeEmitter::Ins_CLR_B(IlInsRec* r) { return Addresses(r, "CLRB", Forms::All, {{0, 2}}); }
bool CShapeEmitter::Ins_CLR_W(IlInsRec* r) { return Addresses(r, "CLRW", Forms::All, {{0, 2}}); }
bool CShapeEmitter::Ins_CLR_D(IlInsRec* r) { return Addresses(r, "CLRD", Forms::All, {{0, 2}}); }
bool CShapeEmitter::Ins_SYSRD(IlInsRec* r) { return Addresses(r, "SYSRD", Forms::One, {{0, 2}, {1, 2}}); }
bool CShapeEmitter::Ins_SYSWR(IlInsRec* r) { return Addresses(r, "SYSWR", Forms::One, {{0, 2}, {1, 2}}); }

#define KAVEL_SHAPE_COUNTED_DEF(name, mnemonic)                                                                  \
    bool CShapeEmitter::Ins_##name(IlInsRec* r) { return Counted(r, mnemonic); }
#define KAVEL_SHAPE_BLOCK_DEF(name, mnemonic)                                                                    \
    bool CShapeEmitter::Ins_##name(IlInsRec* r) { return Block(r, mnemonic); }
// The list an instruction stands in decides its encoding: the counted list adds the length byte
// before the operands, the block list does not. Moving a name from one list to the other changes
// the emitted bytes.
KAVEL_SHAPE_COUNTED(KAVEL_SHAPE_COUNTED_DEF)
KAVEL_SHAPE_BLOCK(KAVEL_SHAPE_BLOCK_DEF)
#undef KAVEL_SHAPE_COUNTED_DEF
#undef KAVEL_SHAPE_BLOCK_DEF
