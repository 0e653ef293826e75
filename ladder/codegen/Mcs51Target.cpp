#include "ladder/codegen/Mcs51Target.h"

#include <algorithm>

#include "ladder/codegen/CompileResult.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/Mcs51Code.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/project/BlockType.h"

namespace {

// What the target keeps for one compile besides the image.
struct Mcs51Image : CCodeGenState {
    bool started = false; // the main block began an image
};

asmCompile_mcs51& Mcs51Generator()
{
    static asmCompile_mcs51 generator;
    return generator;
}

int ModelOf(const IlInsRec& rec)
{
    return static_cast<int>(rec.modelIndex);
}

// A code address of the image: base + offset.
uint32_t CodeAddr(const IlInsRec& rec, size_t offset)
{
    return static_cast<uint32_t>(rec.posBase) + static_cast<uint32_t>(offset);
}

// Points an LJMP's address field at `offset` of the image; the field holds
// two bytes whatever the width of the entry tables.
void PatchJump(IlInsRec& rec, int field, size_t offset)
{
    ByteBuf_PutBE(*rec.prgImage, static_cast<size_t>(field), CodeAddr(rec, offset), 2);
}

} // namespace

bool Mcs51_OpIsConst(const IlInsRec& rec, int i)
{
    return OperandType_IsConst(static_cast<int>(rec.opType[i]));
}

uint32_t Mcs51_OpAddr(const IlInsRec& rec, int i)
{
    if (Mcs51_OpIsConst(rec, i))
        return rec.opValue[i];
    return static_cast<uint32_t>(
        PlcModule_OperandAddr(ModelOf(rec), static_cast<int>(rec.opType[i]), rec.opValue[i]));
}

int Mcs51_OpBit(const IlInsRec& rec, int i)
{
    return static_cast<int>(rec.opValue[i] % 8);
}

uint32_t Mcs51_EdgeAddr1(const IlInsRec& rec, int i)
{
    return static_cast<uint32_t>(
        PlcModule_BitCopyAddr1(ModelOf(rec), static_cast<int>(rec.opType[i]), rec.opValue[i]));
}

uint32_t Mcs51_EdgeAddr2(const IlInsRec& rec, int i)
{
    return static_cast<uint32_t>(
        PlcModule_BitCopyAddr2(ModelOf(rec), static_cast<int>(rec.opType[i]), rec.opValue[i]));
}

uint32_t Mcs51_OpValue(const IlInsRec& rec, int i)
{
    return rec.opValue[i];
}

// ---- Bit contacts ----------------------------------------------------------

namespace {

// XCH A,R6; RLC A; XCH A,R6: a new logic block, C pushed.
void PushLogic(Mcs51Code& c)
{
    c.Bytes({0xCE, 0x33, 0xCE});
}

// MOV DPTR,#addr; MOVX A,@DPTR.
void LoadByte(Mcs51Code& c, uint32_t addr)
{
    c.MovDptr(addr);
    c.Byte(0xE0);
}

// C = the edge of the operand: p.b AND NOT q.b for "|DP|", q.b AND NOT p.b for "|DF|".
void EdgeCode(Mcs51Code& c, const IlInsRec& rec, bool rising)
{
    const uint32_t p = Mcs51_EdgeAddr1(rec, 0), q = Mcs51_EdgeAddr2(rec, 0);
    const uint8_t b = Mcs51Code::AccBit(Mcs51_OpBit(rec, 0));
    LoadByte(c, rising ? p : q);
    c.Bytes({0xA2, b}); // MOV C,b
    LoadByte(c, rising ? q : p);
    c.Bytes({0xB0, b}); // ANL C,/b
}

// A bit contact: a new logic block when `push`, the operand's byte, then
// SETB C when `setCarry` and `op` b.
bool Contact(IlInsRec* rec, bool push, bool setCarry, uint8_t op)
{
    Mcs51Code c(*rec);
    if (push)
        PushLogic(c);
    LoadByte(c, Mcs51_OpAddr(*rec, 0));
    if (setCarry)
        c.Byte(0xD3);
    c.Bytes({op, Mcs51Code::AccBit(Mcs51_OpBit(*rec, 0))});
    return true;
}

bool EdgeContact(IlInsRec* rec, bool rising, int form)
{
    Mcs51Code c(*rec);
    if (form == IlKind::Ld) {
        PushLogic(c);
        EdgeCode(c, *rec, rising);
        return true;
    }
    c.Bytes({0x92, Mcs51Ram::ScratchBit}); // MOV PSW.5,C
    EdgeCode(c, *rec, rising);
    c.Bytes({static_cast<uint8_t>(form == IlKind::Or ? 0x72 : 0x82), Mcs51Ram::ScratchBit}); // ORL / ANL C,PSW.5
    return true;
}

} // namespace

bool asmCompile_mcs51::Ld_NO(IlInsRec* rec)
{
    return Contact(rec, true, false, 0xA2); // MOV C,b
}

bool asmCompile_mcs51::Ld_NC(IlInsRec* rec)
{
    return Contact(rec, true, true, 0xB0); // SETB C; ANL C,/b
}

bool asmCompile_mcs51::Or_NO(IlInsRec* rec)
{
    return Contact(rec, false, false, 0x72); // ORL C,b
}

bool asmCompile_mcs51::Or_NC(IlInsRec* rec)
{
    return Contact(rec, false, false, 0xA0); // ORL C,/b
}

bool asmCompile_mcs51::And_NO(IlInsRec* rec)
{
    return Contact(rec, false, false, 0x82); // ANL C,b
}

bool asmCompile_mcs51::And_NC(IlInsRec* rec)
{
    return Contact(rec, false, false, 0xB0); // ANL C,/b
}

bool asmCompile_mcs51::Ld_DP(IlInsRec* rec)
{
    return EdgeContact(rec, true, IlKind::Ld);
}

bool asmCompile_mcs51::Or_DP(IlInsRec* rec)
{
    return EdgeContact(rec, true, IlKind::Or);
}

bool asmCompile_mcs51::And_DP(IlInsRec* rec)
{
    return EdgeContact(rec, true, IlKind::And);
}

bool asmCompile_mcs51::Ld_DF(IlInsRec* rec)
{
    return EdgeContact(rec, false, IlKind::Ld);
}

bool asmCompile_mcs51::Or_DF(IlInsRec* rec)
{
    return EdgeContact(rec, false, IlKind::Or);
}

bool asmCompile_mcs51::And_DF(IlInsRec* rec)
{
    return EdgeContact(rec, false, IlKind::And);
}

bool asmCompile_mcs51::And_NOT(IlInsRec* rec)
{
    Mcs51Code(*rec).Byte(0xB3); // CPL C
    return true;
}

// ---- Stack instructions ----------------------------------------------------

bool asmCompile_mcs51::Ins_ANDB(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xCE, 0x82, 0xE0, 0x03, 0xCE}); // XCH A,R6; ANL C,ACC.0; RR A; XCH A,R6
    return true;
}

bool asmCompile_mcs51::Ins_ORB(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xCE, 0x72, 0xE0, 0x03, 0xCE}); // XCH A,R6; ORL C,ACC.0; RR A; XCH A,R6
    return true;
}

bool asmCompile_mcs51::Ins_MPS(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xC5, 0x7F, 0x33, 0xA2, 0xE0, 0xC5, 0x7F}); // XCH A,7Fh; RLC A; MOV C,ACC.0; XCH A,7Fh
    return true;
}

bool asmCompile_mcs51::Ins_MPR(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xC5, 0x7F, 0xA2, 0xE0, 0xC5, 0x7F}); // XCH A,7Fh; MOV C,ACC.0; XCH A,7Fh
    return true;
}

bool asmCompile_mcs51::Ins_MPP(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xC5, 0x7F, 0xC3, 0x13, 0xC5, 0x7F}); // XCH A,7Fh; CLR C; RRC A; XCH A,7Fh
    return true;
}

// ---- Coils and simple outputs ----------------------------------------------

namespace {

// The bit of operand 0 set from C, set or cleared when C: SCR and MCS prefix,
// then the read-modify-write of its byte.
void BitCoil(IlInsRec* rec, uint8_t op, bool conditional)
{
    Mcs51Code c(*rec);
    c.ScrPrefix();
    c.McsPrefix();
    if (conditional)
        c.Bytes({0x50, 0x07}); // JNC past the write
    LoadByte(c, Mcs51_OpAddr(*rec, 0));
    c.Bytes({op, Mcs51Code::AccBit(Mcs51_OpBit(*rec, 0)), 0xF0}); // MOV b,C / SETB b / CLR b; MOVX @DPTR,A
}

// Clears `bytes` bytes of operand 0 when C.
void ClearBytes(IlInsRec* rec, int bytes)
{
    Mcs51Code c(*rec);
    c.ScrPrefix();
    c.McsPrefix();
    c.Bytes({0x50, static_cast<uint8_t>(5 + 2 * (bytes - 1))}); // JNC past the clear
    c.MovDptr(Mcs51_OpAddr(*rec, 0));
    c.Bytes({0xE4, 0xF0}); // CLR A; MOVX @DPTR,A
    for (int k = 1; k < bytes; ++k)
        c.Bytes({0xA3, 0xF0}); // INC DPTR; MOVX @DPTR,A
}

} // namespace

bool asmCompile_mcs51::Ins_OUT(IlInsRec* rec)
{
    BitCoil(rec, 0x92, false);
    return true;
}

bool asmCompile_mcs51::Ins_SET(IlInsRec* rec)
{
    BitCoil(rec, 0xD2, true);
    return true;
}

bool asmCompile_mcs51::Ins_RST(IlInsRec* rec)
{
    BitCoil(rec, 0xC2, true);
    return true;
}

bool asmCompile_mcs51::Ins_NOP(IlInsRec*)
{
    return true;
}

bool asmCompile_mcs51::Ins_SC(IlInsRec* rec)
{
    // The whole byte becomes the one bit; no step prefix.
    Mcs51Code c(*rec);
    c.McsPrefix();
    c.Bytes({0x50, 0x06});
    c.MovDptr(Mcs51_OpAddr(*rec, 0));
    c.Bytes({0x74, static_cast<uint8_t>(1u << Mcs51_OpBit(*rec, 0)), 0xF0}); // MOV A,#m; MOVX @DPTR,A
    return true;
}

bool asmCompile_mcs51::Ins_CLR_B(IlInsRec* rec)
{
    ClearBytes(rec, 1);
    return true;
}

bool asmCompile_mcs51::Ins_CLR_W(IlInsRec* rec)
{
    ClearBytes(rec, 2);
    return true;
}

bool asmCompile_mcs51::Ins_CLR_D(IlInsRec* rec)
{
    ClearBytes(rec, 4);
    return true;
}

bool asmCompile_mcs51::Ins_END(IlInsRec* rec)
{
    Mcs51Code(*rec).Byte(Mcs51_Ret);
    return true;
}

bool asmCompile_mcs51::Ins_MCS(IlInsRec* rec)
{
    Mcs51Code c(*rec);
    if (rec->mcsLayer > 0)
        c.Bytes({0xCF, 0x82, 0xE0, 0x33, 0xCF}); // XCH A,R7; ANL C,ACC.0; RLC A; XCH A,R7
    else
        c.Bytes({0xCF, 0x33, 0xCF}); // XCH A,R7; RLC A; XCH A,R7
    return true;
}

bool asmCompile_mcs51::Ins_MCR(IlInsRec* rec)
{
    Mcs51Code(*rec).Bytes({0xCF, 0x03, 0xCF}); // XCH A,R7; RR A; XCH A,R7
    return true;
}

// ---- Jumps, labels and calls -----------------------------------------------

bool asmCompile_mcs51::Ins_JMP(IlInsRec* rec)
{
    Mcs51Code c(*rec);
    c.Bytes({0x50, 0x03, 0x02}); // JNC +3; LJMP
    const int field = c.Offset();
    c.Bytes({0xFF, 0xFF});
    rec->Label_AddJumpSiteNo(static_cast<int>(Mcs51_OpAddr(*rec, 0)), field);
    return true;
}

bool asmCompile_mcs51::Ins_LBL(IlInsRec* rec)
{
    rec->Label_SetAddressNo(static_cast<int>(Mcs51_OpAddr(*rec, 0)), static_cast<int>(rec->prgImage->size()));
    return true;
}

bool asmCompile_mcs51::Ins_CALL(IlInsRec* rec)
{
    Mcs51Code c(*rec);
    c.ScrPrefix();
    c.MovDirect(Mcs51Ram::RegB, static_cast<uint8_t>(Mcs51_OpAddr(*rec, 0) & 0xFF));
    const Mcs51ServiceAddr service =
        rec->blockKind == BlockType::Interrupt ? Mcs51Service::CallFromInterrupt : Mcs51Service::Call;
    c.Call(service);
    return true;
}

// ---- Loop ------------------------------------------------------------------
//
// FOR INDX, INIT, FINAL runs its body for INDX = INIT .. FINAL (signed 16-bit
// words, high byte at the lower address), not at all when INIT > FINAL or
// without power flow:
//
//          [prefixes] JC +3
//   exit:  LJMP past NEXT
//          INDX = INIT
//          SJMP test
//   head:  INDX = INDX + 1            <- NEXT jumps here
//   test:  R4:R5 = FINAL, sign bit flipped in R4
//          SETB C; INDX - FINAL - 1   (sign bit flipped)
//          JNC exit                   no borrow: INDX > FINAL
//          body

bool asmCompile_mcs51::Ins_FOR(IlInsRec* rec)
{
    Mcs51Code c(*rec);
    const uint32_t x = Mcs51_OpAddr(*rec, 0), x1 = x + 1;
    c.ScrPrefix();
    c.McsPrefix();
    c.Bytes({0x40, 0x03}); // JC past the exit jump
    const int exitJump = c.Offset();
    c.Byte(0x02); // LJMP
    const int exitField = c.Offset();
    c.Bytes({0xFF, 0xFF});

    // INIT into INDX.
    if (Mcs51_OpIsConst(*rec, 1)) {
        const uint32_t v = Mcs51_OpValue(*rec, 1);
        c.MovDptr(x);
        c.Bytes({0x74, ByteBuf_ByteOf(v, 2), 0xF0});       // MOV A,#high; MOVX @DPTR,A
        c.Bytes({0x74, ByteBuf_ByteOf(v, 1), 0xA3, 0xF0}); // MOV A,#low; INC DPTR; MOVX @DPTR,A
    } else {
        c.MovDptr(Mcs51_OpAddr(*rec, 1));
        c.Bytes({0xE0, 0xFD, 0xA3, 0xE0}); // MOVX A,@DPTR; MOV R5,A; INC DPTR; MOVX A,@DPTR
        c.MovDptr(x);
        c.Bytes({0xCD, 0xF0, 0xA3, 0xED, 0xF0}); // XCH A,R5; MOVX @DPTR,A; INC DPTR; MOV A,R5; MOVX @DPTR,A
    }

    // The increment, jumped over the first time.
    Mcs51Code increment(*rec, nullptr);
    increment.MovDptr(x1);
    increment.Bytes({0xE0, 0x04, 0xF0, 0x70, 0x06}); // MOVX A,@DPTR; INC A; MOVX @DPTR,A; JNZ +6
    increment.MovDptr(x);
    increment.Bytes({0xE0, 0x04, 0xF0}); // MOVX A,@DPTR; INC A; MOVX @DPTR,A
    c.Bytes({0x80, static_cast<uint8_t>(increment.Size())}); // SJMP test
    const int head = c.Offset();
    c.Append(increment);

    // FINAL into R4 (high, sign bit flipped) and R5 (low).
    if (Mcs51_OpIsConst(*rec, 2)) {
        const uint32_t v = Mcs51_OpValue(*rec, 2);
        c.Bytes({0x74, static_cast<uint8_t>(ByteBuf_ByteOf(v, 2) ^ 0x80), 0xFC}); // MOV A,#high^80h; MOV R4,A
        c.Bytes({0x74, ByteBuf_ByteOf(v, 1), 0xFD});                           // MOV A,#low; MOV R5,A
    } else {
        c.MovDptr(Mcs51_OpAddr(*rec, 2));
        c.Bytes({0xE0, 0x64, 0x80, 0xFC}); // MOVX A,@DPTR; XRL A,#80h; MOV R4,A
        c.Bytes({0xA3, 0xE0, 0xFD});       // INC DPTR; MOVX A,@DPTR; MOV R5,A
    }

    // INDX - FINAL - 1, the borrow set first.
    c.Byte(0xD3); // SETB C
    c.MovDptr(x1);
    c.Bytes({0xE0, 0x9D}); // MOVX A,@DPTR; SUBB A,R5
    c.MovDptr(x);
    c.Bytes({0xE0, 0x64, 0x80, 0x9C}); // MOVX A,@DPTR; XRL A,#80h; SUBB A,R4
    c.Bytes({0x50, static_cast<uint8_t>(exitJump - (c.Offset() + 2))}); // JNC exit

    rec->ForSet(head, exitField);
    return true;
}

bool asmCompile_mcs51::Ins_NEXT(IlInsRec* rec)
{
    const int head = rec->ForGetB();
    const int exitField = rec->ForGetA();
    if (head < 0 || exitField < 0)
        return false; // no loop of this target is open
    Mcs51Code c(*rec);
    c.Byte(0x02); // LJMP head
    c.Addr16(CodeAddr(*rec, static_cast<size_t>(head)));
    PatchJump(*rec, exitField, rec->prgImage->size());
    return true;
}

// ---- Sequence steps --------------------------------------------------------

bool asmCompile_mcs51::Ins_LSCR(IlInsRec* rec)
{
    Mcs51Code c(*rec);
    const uint32_t s = Mcs51_OpAddr(*rec, 0), e = Mcs51_EdgeAddr1(*rec, 0);
    const int bit = Mcs51_OpBit(*rec, 0);
    const uint8_t b = Mcs51Code::AccBit(bit);
    LoadByte(c, s);
    c.Bytes({0xA2, b}); // MOV C,b
    LoadByte(c, e);
    c.Bytes({0x40, 0x09, 0x10, b, 0x09, 0x92, b, 0xF0, 0x02}); // JC; JBC b; MOV b,C; MOVX @DPTR,A; LJMP
    const int field = c.Offset();
    c.Bytes({0xFF, 0xFF, 0x30, b, 0xF7, 0xF0, 0x92, Mcs51Ram::StepEnable}); // JNB b; MOVX @DPTR,A; MOV 0Eh,C
    rec->ScrSet(static_cast<int>(((s & 0xFFFF) << 8) | static_cast<uint32_t>(bit)), field);
    return true;
}

bool asmCompile_mcs51::Ins_SCRT(IlInsRec* rec)
{
    int step = 0;
    rec->ScrGetFirst(&step);
    const uint32_t v = static_cast<uint32_t>(step);
    const uint32_t t = Mcs51_OpAddr(*rec, 0), e = Mcs51_EdgeAddr1(*rec, 0);
    const uint8_t b = Mcs51Code::AccBit(Mcs51_OpBit(*rec, 0));
    Mcs51Code c(*rec);
    c.ScrPrefix();
    c.Bytes({0x50, 0x15}); // JNC past the hand-over
    LoadByte(c, (v >> 8) & 0xFFFF);
    c.Bytes({0xC2, Mcs51Code::AccBit(static_cast<int>(v & 0x07)), 0xF0}); // the current step off
    LoadByte(c, t);
    c.Bytes({0xD2, b, 0xF0}); // step t on
    LoadByte(c, e);
    c.Bytes({0xC2, b, 0xF0}); // t's first edge image bit off
    return true;
}

bool asmCompile_mcs51::Ins_SCRE(IlInsRec* rec)
{
    int field = -1;
    rec->ScrGetSecond(&field);
    if (field < 0)
        return false; // no step of this target is open
    PatchJump(*rec, field, rec->prgImage->size());
    Mcs51Code(*rec).Bytes({0xC2, Mcs51Ram::StepEnable}); // CLR 0Eh
    return true;
}

// ---- The target's functions ------------------------------------------------

bool asmCompileRecord_mcs51(IlInsRec* rec)
{
    return rec && Mcs51Generator().CompileIns(rec);
}

bool asmBlockBegin_mcs51(IlInsRec* rec)
{
    const int model = ModelOf(*rec);
    const int width = PlcModule_DptrLen(model);
    rec->posBase = PlcModule_RomBase(model);
    rec->patchWidth = width;
    ByteBuf& image = *rec->prgImage;
    const size_t entry = static_cast<size_t>(std::max(width, 0));
    if (rec->blockKind == BlockType::Main && rec->blockNo == 0) {
        ByteBuf().swap(image);
        CodeGen_StateOf<Mcs51Image>(*rec).started = true;
        rec->intTableOfs = 0;
        image.insert(image.end(), entry * static_cast<size_t>(std::max(PlcModule_IntSubCount(model), 0)), 0);
        rec->sbrTableOfs = static_cast<int>(image.size());
        image.insert(image.end(), entry * static_cast<size_t>(std::max(PlcModule_SubCount(model), 0)), 0);
        rec->headerOfs = static_cast<int>(image.size());
        image.insert(image.end(), static_cast<size_t>(std::max(PlcModule_PrgFlag(model), 0)), 0xFF);
        return true;
    }
    if (rec->blockKind == BlockType::Subroutine || rec->blockKind == BlockType::Interrupt) {
        const bool sbr = rec->blockKind == BlockType::Subroutine;
        // Block n has entry n: a number past the model's table has none, and
        // its entry would land in the next table, the reserved area or the code.
        const int count = sbr ? PlcModule_SubCount(model) : PlcModule_IntSubCount(model);
        if (rec->blockNo < 0 || rec->blockNo >= count)
            return false;
        const size_t at = static_cast<size_t>(sbr ? rec->sbrTableOfs : rec->intTableOfs) +
                          entry * static_cast<size_t>(rec->blockNo);
        ByteBuf_PutBE(image, at, CodeAddr(*rec, image.size()), width);
    }
    return true;
}

bool asmBlockCheck_mcs51(IlInsRec* rec)
{
    const bool entryBlock = (rec->blockKind == BlockType::Main && rec->blockNo == 0) ||
                            rec->blockKind == BlockType::Subroutine || rec->blockKind == BlockType::Interrupt;
    if (entryBlock)
        rec->prgImage->push_back(Mcs51_Ret);
    return true;
}

bool asmRomLink_mcs51(IlInsRec* rec)
{
    ByteBuf& image = *rec->prgImage;
    const size_t reservedEnd = static_cast<size_t>(rec->headerOfs) + 2;
    if (!CodeGen_StateOf<Mcs51Image>(*rec).started || image.size() < reservedEnd)
        return false; // no main block began an image
    const size_t s = image.size();
    // The code and the end mark must lie in the 8051's 64 KiB code space.
    if (CodeAddr(*rec, s) + sizeof Mcs51_EndMark > 0x10000)
        return false;
    image.insert(image.end(), Mcs51_EndMark, Mcs51_EndMark + sizeof Mcs51_EndMark);
    ByteBuf_PutBE(image, static_cast<size_t>(rec->headerOfs), CodeAddr(*rec, s), 2);
    return true;
}

bool asmImagePatch16_mcs51(IlInsRec* rec, int offset, int value)
{
    ByteBuf& image = *rec->prgImage;
    // A label whose address was never set has nothing to jump to.
    if (offset < 0 || value < 0 || static_cast<size_t>(offset) + 2 >= image.size())
        return false;
    ByteBuf_PutBE(image, static_cast<size_t>(offset), CodeAddr(*rec, static_cast<size_t>(value)), 2);
    return true;
}

int asmImageFinish_mcs51(IlInsRec* rec, wxString* log)
{
    if (!rec->BuildParamImage)
        return Compile_Failed;
    return rec->BuildParamImage(log, true);
}

const CompileTargetFns& CodeGen_Mcs51Target()
{
    static const CompileTargetFns fns = {&asmBlockBegin_mcs51,    &asmRomLink_mcs51,      &asmBlockCheck_mcs51,
                                         &asmCompileRecord_mcs51, &asmImageFinish_mcs51, &asmImagePatch16_mcs51};
    return fns;
}
