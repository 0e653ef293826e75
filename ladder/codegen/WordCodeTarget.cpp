/*
 * Builds a word-code image from IL records and links it into its final layout. Main block 0 has to
 * begin first: it empties the image and reserves the entry tables and the header, and subroutine
 * and interrupt blocks then enter their start positions in those tables. Records compile through
 * the shared shapes, which come back to the overrides here for opcodes, operands and block
 * numbers. Linking comes last; it appends the parameter, constant and RAM offset sections and
 * fills in the header with its sums. The table and header offsets travel between these calls in
 * the record.
 */
#include "ladder/codegen/WordCodeTarget.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/BlockType.h"

namespace {

// Kept in the record's code generator state, so it outlasts a single call: the main block sets
// started, and linking refuses to run without it. header keeps a copy of the header bytes last
// written into the image.
struct WordCodeImage : CCodeGenState {
    uint8_t header[WordCodeHeader::Size] = {};
    bool started = false; // the main block began an image
};

// One generator for every compile: it keeps nothing between records.
asmCompile_stm32& WordCodeGenerator()
{
    static asmCompile_stm32 generator;
    return generator;
}

// Blocks that asmBlockCheck_stm32 closes with an END. A main block with a number other than 0 is
// not one of them and gets no END there.
bool EntryBlock(const IlInsRec& rec)
{
    return (rec.blockKind == BlockType::Main && rec.blockNo == 0) || rec.blockKind == BlockType::Subroutine ||
           rec.blockKind == BlockType::Interrupt;
}

} // namespace

int asmCompile_stm32::OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const
{
    std::string name = mnemonic;
    // MCS wins when a record is inside both: under Forms::All, mcsLayer 1 with scrState 1 gives
    // "_MCS". Under Forms::Mcs an SCR step alone leaves the name plain. A suffixed name that the
    // table lacks gives -1, with no fallback to the plain form.
    if (forms != Forms::One && rec.mcsLayer > 0)
        name += "_MCS";
    else if (forms == Forms::All && rec.scrState > 0)
        name += "_SCRT";
    return GetOpcodeId_stm32(static_cast<int>(rec.modelIndex), name);
}

int asmCompile_stm32::GetOpcodeId_stm32(int, const std::string& mnemonic)
{
    return IlOpEx_IdOf(mnemonic);
}

void asmCompile_stm32::AppendOpcode(ByteBuf& code, int opcode) const
{
    ByteBuf_AppendLE(code, static_cast<uint32_t>(opcode), 2);
}

int asmCompile_stm32::GetParamTypeCode_stm32(const IlInsRec& rec, int i) const
{
    return IlOperand::TypeCode(rec, i);
}

bool asmCompile_stm32::EmitParam_stm32(IlInsRec& rec, int i) const
{
    ByteBuf& code = Code(rec);
    code.push_back(static_cast<unsigned char>(GetParamTypeCode_stm32(rec, i)));
    // The address is as wide as the operand's value, low byte first: 2 bytes for an area, 4 for a
    // CONST32, so their operands take 3 and 5 bytes with the encoding byte.
    ByteBuf_AppendLE(code, static_cast<uint32_t>(IlOperand::GetParamAddr_x(rec, i)),
                     IlOperand::GetParamWidth_x(rec, i));
    return true;
}

bool asmCompile_stm32::EmitParams_stm32(IlInsRec& rec) const
{
    for (int i = 0; i < IlOperand::OperandCount(rec); ++i)
        EmitParam_stm32(rec, i);
    return true;
}

bool asmCompile_stm32::BlockByte(const IlInsRec& rec, bool interrupt, int& byte) const
{
    // The number itself, but only of a block the program has.
    const int number = IlOperand::GetParamAddr_x(rec, 0);
    // Subroutines and interrupts are numbered apart, so a CALL fails here even when an interrupt
    // has the same number.
    if (IlOperand::IndexOfNumber_x(interrupt ? rec.intNumbers : rec.sbrNumbers, number) < 0)
        return false;
    byte = number & 0xFF;
    return true;
}

bool asmCompileRecord_stm32(IlInsRec* rec)
{
    return rec && WordCodeGenerator().CompileIns(rec);
}

bool asmBlockBegin_stm32(IlInsRec* rec)
{
    // Forward references are patched as 2-byte positions counted from the start of the image, with
    // the tables and header included.
    rec->posBase = 0;
    rec->patchWidth = 2;
    ByteBuf& image = *rec->prgImage;
    const int model = static_cast<int>(rec->modelIndex);
    // With 4 interrupts and 8 subroutines, the interrupt table takes bytes 0 to 7, the subroutine
    // table 8 to 23 and the header 24 to 43, so code starts at 44. Entries of blocks that never
    // begin stay 0, and the header stays 0xFF until linking.
    if (rec->blockKind == BlockType::Main && rec->blockNo == 0) {
        ByteBuf().swap(image);
        WordCodeImage& state = CodeGen_StateOf<WordCodeImage>(*rec);
        std::memset(state.header, 0, sizeof state.header);
        state.started = true;
        rec->intTableOfs = 0;
        image.insert(image.end(), 2 * static_cast<size_t>(std::max(PlcModule_IntSubCount(model), 0)), 0);
        rec->sbrTableOfs = static_cast<int>(image.size());
        image.insert(image.end(), 2 * static_cast<size_t>(std::max(PlcModule_SubCount(model), 0)), 0);
        rec->headerOfs = static_cast<int>(image.size());
        image.insert(image.end(), WordCodeHeader::Size, 0xFF);
        return true;
    }
    if (rec->blockKind == BlockType::Subroutine || rec->blockKind == BlockType::Interrupt) {
        const bool sbr = rec->blockKind == BlockType::Subroutine;
        // Block n has entry n: a number past the model's table has none, and
        // its entry would land in the next table, the header or the code.
        const int count = sbr ? PlcModule_SubCount(model) : PlcModule_IntSubCount(model);
        if (rec->blockNo < 0 || rec->blockNo >= count)
            return false;
        // The entry is the present image length, so this has to run before the block's first
        // instruction is appended. In the layout above, subroutine 3 has its entry at 8 + 2 × 3 =
        // 14.
        ByteBuf_PutLE(image, static_cast<size_t>((sbr ? rec->sbrTableOfs : rec->intTableOfs) + 2 * rec->blockNo),
                      static_cast<uint32_t>(image.size()), 2);
    }
    return true;
}

bool asmBlockCheck_stm32(IlInsRec* rec)
{
    if (!EntryBlock(*rec))
        return true;
    const int end = IlOpEx_IdOf("END");
    if (end < 0)
        return false;
    ByteBuf_AppendLE(*rec->prgImage, static_cast<uint32_t>(end), 2);
    return true;
}

bool asmImagePatch16_stm32(IlInsRec* rec, int offset, int value)
{
    ByteBuf& image = *rec->prgImage;
    if (offset < 0 || static_cast<size_t>(offset) + 2 >= image.size())
        return false;
    ByteBuf_PutLE(image, static_cast<size_t>(offset), static_cast<uint32_t>(value), 2);
    return true;
}

int asmImageFinish_stm32(IlInsRec* rec, wxString* log)
{
    return rec->BuildParamImage(log, true);
}

// Copies the parameter and constant images as they stand, so both must be filled before this runs,
// and no block may be added afterwards.
bool asmRomLink_stm32(IlInsRec* rec)
{
    using namespace WordCodeHeader;
    ByteBuf& image = *rec->prgImage;
    WordCodeImage& state = CodeGen_StateOf<WordCodeImage>(*rec);
    const size_t headerOfs = static_cast<size_t>(rec->headerOfs);
    if (!state.started || headerOfs + Size > image.size())
        return false; // no main block began an image
    // Sections start at even offsets because the code sum reads the image as 16-bit words.
    ByteBuf_PadEven(image);
    const size_t p = image.size();
    ByteBuf_AppendLE(image, 0x55AA, 2);
    // All code lies before the mark, so this bound also keeps block entries and patched positions
    // within their 16 bits.
    if (image.size() > static_cast<size_t>(MaxMarkEnd))
        return false;
    image.insert(image.end(), 8, 0xFF);
    const char tag[8] = {'P', 'P', 'A', 'R', 'A', 'M', 0, 0};
    image.insert(image.end(), tag, tag + sizeof tag);
    const ByteBuf& param = *rec->paramImage;
    const size_t n = std::min<size_t>(rec->paramHeadSize, param.size());
    ByteBuf_AppendLE(image, rec->paramHeadSize, 2);
    image.insert(image.end(), param.begin(), param.begin() + static_cast<ptrdiff_t>(n));
    ByteBuf_PadEven(image);
    const size_t c = image.size();
    const ByteBuf& constants = *rec->constImage;
    // An empty constant image still gets a section of eight fixed bytes, so the constant offset
    // never coincides with the next section.
    if (!constants.empty())
        image.insert(image.end(), constants.begin(), constants.end());
    else
        image.insert(image.end(), {0x00, 0x00, 0xAA, 0x55, 0x00, 0x00, 0x00, 0x00});
    ByteBuf_PadEven(image);
    const size_t a = image.size();
    int bytes = 0;
    const uint16_t* offsets = PlcModule_ApiOffRam(static_cast<int>(rec->modelIndex), bytes);
    // The header keeps the block's offset in 16 bits.
    if (offsets && bytes > 0 && a > 0xFFFF) {
        wxLogInfo("ApiOffRam offset %u > 0xFFFF", static_cast<unsigned>(a));
        return false;
    }
    for (int k = 0; offsets && k < bytes / 2; ++k)
        ByteBuf_AppendLE(image, offsets[k], 2);
    ByteBuf_PadEven(image);
    const size_t e = image.size();

    // Fields are appended in the order of the WordCodeHeader offsets, 4 + 4 + 4 + 2 + 2 + 2 + 2 =
    // 20 bytes. The code sum has to precede the header sum, which covers the first nine words and
    // so includes it.
    ByteBuf h;
    ByteBuf_AppendLE(h, static_cast<uint32_t>(p), 4);
    ByteBuf_AppendLE(h, static_cast<uint32_t>(e), 4);
    ByteBuf_AppendLE(h, static_cast<uint32_t>(c), 4);
    ByteBuf_AppendLE(h, 0xAA00, 2);
    ByteBuf_AppendLE(h, static_cast<uint32_t>(a), 2);
    // The code sum leaves out the ten header words and the last ten words.
    uint32_t sum = 0;
    // For e = 200 this gives 90 words, bytes 0 to 179; with the header at byte 24, words 12 to 21
    // are skipped as well.
    const size_t words = e >= 20 ? (e - 20) / 2 : 0;
    const size_t headerWord = headerOfs / 2;
    for (size_t j = 0; j < words; ++j)
        if (j < headerWord || j >= headerWord + Size / 2)
            sum += image[2 * j] | (image[2 * j + 1] << 8);
    ByteBuf_AppendLE(h, sum & 0xFFFF, 2);
    uint32_t headerSum = 0;
    for (int j = 0; j < HeaderSum; j += 2)
        headerSum += h[j] | (h[j + 1] << 8);
    ByteBuf_AppendLE(h, headerSum & 0xFFFF, 2);
    std::memcpy(state.header, h.data(), Size);
    std::memcpy(image.data() + headerOfs, state.header, Size);
    return true;
}

const CompileTargetFns& CodeGen_WordCodeTarget()
{
    // The entries are positional, and the first four share one signature, so swapping two of them
    // would still compile.
    static const CompileTargetFns fns = {&asmBlockBegin_stm32,    &asmRomLink_stm32,      &asmBlockCheck_stm32,
                                         &asmCompileRecord_stm32, &asmImageFinish_stm32, &asmImagePatch16_stm32};
    return fns;
}
