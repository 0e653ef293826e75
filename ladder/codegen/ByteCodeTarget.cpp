/*
 * Compiles instruction records into byte code and builds the downloadable image around it. The
 * main block's begin clears the image and lays out header space, RAM offsets and empty entry
 * tables; each later subroutine or interrupt block then enters its start offset in its table.
 * Records pass through one shared generator, which appends to the image. The link adds the
 * remaining sections, computes the sums and copies the header in last, so it must follow all
 * blocks. The header and the started flag live in the record's target state between these calls.
 */
#include "ladder/codegen/ByteCodeTarget.h"

#include <algorithm>
#include <cstring>

#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/BlockType.h"

namespace {

// The header while the image grows; the ROM link copies it over bytes 0..31.
struct ByteCodeImage : CCodeGenState {
    uint8_t header[ByteCodeHeader::Size] = {};
    // Lets the link refuse a record whose main block was never begun, when the header would hold
    // no valid offsets.
    bool started = false; // the main block began an image
};

const char* const kRefinedNames[20] = {
    "*dm.in.bool = 4 ", "*dm.in.u8   = 5 ", "*dm.in.i8   = 6 ", "*dm.in.u16  = 7 ", "*dm.in.i16  = 8 ",
    "*dm.in.u32  = 9 ", "*dm.in.i32  = 10", "*dm.in.f32  = 11", "*dm.in.s8   = 12", "*dm.in.s16  = 13",
    "*dm.out.bool= 14", "*dm.out.u8  = 15", "*dm.out.i8  = 16", "*dm.out.u16 = 17", "*dm.out.i16 = 18",
    "*dm.out.u32 = 19", "*dm.out.i32 = 20", "*dm.out.f32 = 21", "*dm.out.s8  = 22", "*dm.out.s16 = 23",
};

// One generator for every compile: it keeps nothing between records.
asmCompile_Normal_x& ByteCodeGenerator()
{
    static asmCompile_Normal_x generator;
    return generator;
}

uint8_t* Header(IlInsRec& rec)
{
    return CodeGen_StateOf<ByteCodeImage>(rec).header;
}

// Stores the low 16 bits, low byte first. Larger offsets are cut here without notice; the size
// limit in the link is what rejects such an image.
void PutHeader16(IlInsRec& rec, int field, size_t value)
{
    uint8_t* h = Header(rec);
    h[field] = static_cast<uint8_t>(value & 0xFF);
    h[field + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

} // namespace

int asmCompile_Normal_x::GetOpcodeId_x(int, const char* mnemonic)
{
    return IlOp_IdOf(mnemonic);
}

int asmCompile_Normal_x::OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms) const
{
    return GetOpcodeId_x(static_cast<int>(rec.modelIndex), mnemonic);
}

// The 190 table ids fit in one byte. The mask would turn -1 into 0xFF, so an unknown mnemonic has
// to be refused before this call.
void asmCompile_Normal_x::AppendOpcode(ByteBuf& code, int opcode) const
{
    code.push_back(static_cast<unsigned char>(opcode & 0xFF));
}

// Only type code 2 is refined. With data type 3, an input gives 4 + 3 = 7, and the last operand of
// an output gives 14 + 3 = 17. A result outside 4..23 is still returned but not logged, because
// the name table has just 20 entries.
int asmCompile_Normal_x::GetParamTypeEncdoe_x(const IlInsRec& rec, int i) const
{
    const int code = IlOperand::TypeCode(rec, i);
    if (code != 2)
        return code;
    const int dt = static_cast<int>(rec.opDataType[i]);
    const bool output = ElemType_IsOutput(static_cast<uint32_t>(rec.elemId)) && i == static_cast<int>(rec.opCount) - 1;
    const int refined = (output ? 14 : 4) + dt;
    if (refined >= 4 && refined < 24)
        wxLogInfo("%s param%d %s", rec.ElemName(), i, kRefinedNames[refined - 4]);
    return refined;
}

// The encoding byte must come first, followed by the address in little-endian order. Only as many
// low bytes as the operand's width are written.
bool asmCompile_Normal_x::EmitParam_x(IlInsRec& rec, int i) const
{
    ByteBuf& code = Code(rec);
    code.push_back(static_cast<unsigned char>(GetParamTypeEncdoe_x(rec, i)));
    ByteBuf_AppendLE(code, static_cast<uint32_t>(IlOperand::GetParamAddr_x(rec, i)),
                     IlOperand::GetParamWidth_x(rec, i));
    return true;
}

bool asmCompile_Normal_x::EmitParams_x(IlInsRec& rec) const
{
    for (int i = 0; i < IlOperand::OperandCount(rec); ++i)
        EmitParam_x(rec, i);
    return true;
}

// The byte is the zero-based place of the block in its list, not its number: with subroutines 5
// and 9, a call to 9 yields 1.
bool asmCompile_Normal_x::BlockByte(const IlInsRec& rec, bool interrupt, int& byte) const
{
    // A block the program does not have has no place: refused, not 0xFF.
    byte = IlOperand::IndexOfNumber_x(interrupt ? rec.intNumbers : rec.sbrNumbers, IlOperand::GetParamAddr_x(rec, 0));
    return byte >= 0;
}

bool asmCompileRecord_Normal_x(IlInsRec* rec)
{
    return rec && ByteCodeGenerator().CompileIns(rec);
}

// The main block has to begin first, because it makes the entry tables and sets the table offsets
// that the other blocks write through.
bool asmBlockBegin_Normal_x(IlInsRec* rec)
{
    rec->posBase = 0;
    rec->patchWidth = 2;
    ByteBuf& image = *rec->prgImage;
    if (IlInsRec_InMainBlock(*rec)) {
        // Swapping with an empty buffer drops the old contents and also releases their memory.
        ByteBuf().swap(image);
        uint8_t* h = Header(*rec);
        std::memset(h, 0, ByteCodeHeader::Size);
        CodeGen_StateOf<ByteCodeImage>(*rec).started = true;
        h[1] = 3;
        // Reserving the header space now makes each later image.size() a final offset from the
        // image start.
        image.assign(ByteCodeHeader::Size, 0);
        h[ByteCodeHeader::Flags] |= ByteCodeHeader::FlagRamOffsets;
        PutHeader16(*rec, ByteCodeHeader::RamOffsets, image.size());
        int bytes = 0;
        // A model without an offset block adds nothing, and the field then holds the same offset
        // as the interrupt table.
        if (const uint16_t* offsets = PlcModule_ApiOffRam(static_cast<int>(rec->modelIndex), bytes))
            for (int k = 0; k < bytes / 2; ++k)
                ByteBuf_AppendLE(image, offsets[k], 2);
        rec->intTableOfs = static_cast<int>(image.size());
        PutHeader16(*rec, ByteCodeHeader::IntTable, image.size());
        // Two zero bytes per interrupt; a slot stays zero until that interrupt's block begins.
        image.insert(image.end(), 2 * rec->intNumbers.size(), 0);
        rec->sbrTableOfs = static_cast<int>(image.size());
        PutHeader16(*rec, ByteCodeHeader::SbrTable, image.size());
        image.insert(image.end(), 2 * rec->sbrNumbers.size(), 0);
        PutHeader16(*rec, ByteCodeHeader::CodeStart, image.size());
        return true;
    }
    if (rec->blockKind == BlockType::Subroutine || rec->blockKind == BlockType::Interrupt) {
        const bool sbr = rec->blockKind == BlockType::Subroutine;
        const int i = IlOperand::IndexOfNumber_x(sbr ? rec->sbrNumbers : rec->intNumbers, rec->blockNo);
        if (i < 0)
            return false;
        // The block's code starts at the current end of the image, so that size is its entry. With
        // a table at 40 and i = 2, bytes 44 and 45 are written.
        ByteBuf_PutLE(image, static_cast<size_t>((sbr ? rec->sbrTableOfs : rec->intTableOfs) + 2 * i),
                      static_cast<uint32_t>(image.size()), 2);
    }
    return true;
}

// Closes main, subroutine and interrupt blocks with the END opcode. Other block kinds succeed with
// nothing added.
bool asmBlockCheck_Normal_x(IlInsRec* rec)
{
    if (!IlInsRec_InMainBlock(*rec) && rec->blockKind != BlockType::Subroutine &&
        rec->blockKind != BlockType::Interrupt)
        return true;
    const int end = IlOp_IdOf("END");
    if (end < 0)
        return false;
    rec->prgImage->push_back(static_cast<unsigned char>(end));
    return true;
}

bool asmImagePatch16_Normal_x(IlInsRec* rec, int offset, int value)
{
    ByteBuf& image = *rec->prgImage;
    if (offset < 0 || static_cast<size_t>(offset) + 2 >= image.size())
        return false;
    ByteBuf_PutLE(image, static_cast<size_t>(offset), static_cast<uint32_t>(value), 2);
    return true;
}

int asmImageFinish_Normal_x(IlInsRec* rec, wxString* log)
{
    return rec->BuildParamImage(log, false);
}

// Each section's offset is stored just before the section is appended, so the order of these steps
// defines the layout. Nothing may be appended once the length is stored.
bool asmRomLink_Normal_x(IlInsRec* rec)
{
    using namespace ByteCodeHeader;
    ByteBuf& image = *rec->prgImage;
    if (!CodeGen_StateOf<ByteCodeImage>(*rec).started || image.size() < static_cast<size_t>(Size))
        return false; // no main block began an image
    uint8_t* h = Header(*rec);
    const uint32_t options = rec->romLinkFlags;
    // The code sum reads whole 16-bit words, so sections are padded to start on even offsets.
    ByteBuf_PadEven(image);
    PutHeader16(*rec, CodeEnd, image.size());
    // Little-endian order puts this marker in the image as AA 55. CodeEnd was stored before it and
    // points at it.
    ByteBuf_AppendLE(image, 0x55AA, 2);
    if (options & RomLinkOption::RBytes) {
        h[Flags] |= FlagR;
        image.insert(image.end(), 16, 0x52);
    }
    PutHeader16(*rec, Const, image.size());
    ByteBuf_AppendText(image, "Const");
    const ByteBuf& constants = *rec->constImage;
    // An empty constant image is replaced by a fixed eight-byte block, so the section always has
    // content after its name.
    if (!constants.empty())
        image.insert(image.end(), constants.begin(), constants.end());
    else
        image.insert(image.end(), {0x00, 0x00, 0xAA, 0x55, 0x00, 0x00, 0x00, 0x00});
    ByteBuf_PadEven(image);
    PutHeader16(*rec, Param, image.size());
    if (options & RomLinkOption::ParamHead) {
        h[Flags] |= FlagParam;
        ByteBuf_AppendText(image, "Param");
        const size_t n = std::min<size_t>(rec->paramHeadSize, rec->paramImage->size());
        ByteBuf_AppendLE(image, rec->paramHeadSize, 2);
        image.insert(image.end(), rec->paramImage->begin(), rec->paramImage->begin() + static_cast<ptrdiff_t>(n));
        ByteBuf_PadEven(image);
    }
    h[Flags] |= FlagDevPm;
    PutHeader16(*rec, DevPm, image.size());
    ByteBuf_AppendText(image, "DevPm");
    const ByteBuf& devParam = *rec->devParamImage;
    ByteBuf_AppendLE(image, static_cast<uint32_t>(devParam.size()), 2);
    image.insert(image.end(), devParam.begin(), devParam.end());
    ByteBuf_PadEven(image);
    // The offset is stored even when no source is included; it then equals the image length, and
    // FlagSource stays clear.
    PutHeader16(*rec, Source, image.size());
    if (options & RomLinkOption::Source) {
        h[Flags] |= FlagSource;
        image.insert(image.end(), rec->srcImage->begin(), rec->srcImage->end());
        ByteBuf_PadEven(image);
    }
    // This one check covers the offsets already stored, as none can exceed the final size. The
    // image is even here, so the largest that passes is 65534 bytes.
    if (image.size() > static_cast<size_t>(MaxImageBytes)) {
        wxLogInfo("w_all_bytes > 64K Bytes");
        return false;
    }
    PutHeader16(*rec, Length, image.size());
    uint32_t sum = 0;
    // Adds little-endian words after the header: bytes 01 02 03 04 give 0x0201 + 0x0403 = 0x0604.
    // The header is left out because its fields are not in the image yet.
    for (size_t i = Size; i + 1 < image.size(); i += 2)
        sum += image[i] | (image[i + 1] << 8);
    PutHeader16(*rec, CodeSum, sum & 0xFFFF);
    uint32_t headerSum = 0;
    // Covers header bytes 0..29, which include the code sum, so the code sum has to be stored
    // first.
    for (int i = 0; i < HeaderSum; ++i)
        headerSum += h[i];
    PutHeader16(*rec, HeaderSum, headerSum & 0xFFFF);
    std::memcpy(image.data(), h, Size);
    return true;
}

const CompileTargetFns& CodeGen_ByteCodeTarget()
{
    // The entries are matched by position. Four of the functions have the same signature, so
    // swapping two of them would still compile.
    static const CompileTargetFns fns = {&asmBlockBegin_Normal_x, &asmRomLink_Normal_x,  &asmBlockCheck_Normal_x,
                                         &asmCompileRecord_Normal_x, &asmImageFinish_Normal_x,
                                         &asmImagePatch16_Normal_x};
    return fns;
}
