/*
 * Compiles records into a separate C-core image and then has the PLC core generated from it.
 * Beginning the main block fixes the byte order and assembly mode, which later blocks and operand
 * encoding read from the target state. While code is emitted, the position of each instruction and
 * the operand features it needs are collected in the record's API references. The link appends the
 * sections the model's link flags ask for, copies the result to the program image, resolves the
 * references and runs the core generator, whose result decides success. The link must come after
 * all blocks.
 */
#include "ladder/codegen/CCoreTarget.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/project/BlockType.h"

namespace {

// What the target keeps for one compile: the header while the image grows,
// the byte order and assembly mode of the chip family, and the link flags.
struct CCoreImage : CCodeGenState {
    // Held as 16-bit values instead of bytes, so that the byte order matters only when the header
    // is written out.
    uint16_t fields[CCoreHeader::Size / 2] = {};
    bool bigEndian = false;
    bool asmMode = false;
    uint32_t link = 0;
    bool started = false; // the main block began an image
};

asmCompile_Normal_x_C& CCoreGenerator()
{
    static asmCompile_Normal_x_C generator;
    return generator;
}

CCoreImage& State(IlInsRec& rec)
{
    return CodeGen_StateOf<CCoreImage>(rec);
}

// Fields are named by byte offset, hence the halving: offset 10 is element 5. The value is cut to
// 16 bits, and the size limit in the link rejects images where that would lose anything.
void SetField(IlInsRec& rec, int field, size_t value)
{
    State(rec).fields[field / 2] = static_cast<uint16_t>(value & 0xFFFF);
}

// A 16-bit value in the family's byte order.
void Put16(ByteBuf& image, size_t at, uint32_t value, bool bigEndian)
{
    if (bigEndian)
        ByteBuf_PutBE(image, at, value, 2);
    else
        ByteBuf_PutLE(image, at, value, 2);
}

void Append16(ByteBuf& image, uint32_t value, bool bigEndian)
{
    if (bigEndian)
        ByteBuf_AppendBE(image, value, 2);
    else
        ByteBuf_AppendLE(image, value, 2);
}

// Without a RAM-resource record the family is empty, which selects little-endian order.
wxString FamilyOf(const IlInsRec& rec)
{
    return rec.ramRes ? rec.ramRes->c_mcu() : wxString();
}

// The header with its two sums over `image`: the code sum of the
// little-endian words from 32 up to the length field, then the byte sum of
// header bytes 0..29; bytes 4..31 go into the image in the family's order.
void WriteHeader(IlInsRec& rec, ByteBuf& image)
{
    CCoreImage& s = State(rec);
    uint16_t fields[CCoreHeader::Size / 2];
    // The sums go into a local copy, so this can run on two different images without one's sums
    // affecting the other's.
    std::copy(std::begin(s.fields), std::end(s.fields), fields);
    // The smaller bound keeps the sum inside the image and leaves out anything beyond the stored
    // length.
    const size_t end = std::min<size_t>(fields[CCoreHeader::Length / 2], image.size());
    uint32_t sum = 0;
    for (size_t i = CCoreHeader::Size; i + 1 < end; i += 2)
        sum += image[i] | (image[i + 1] << 8);
    fields[CCoreHeader::CodeSum / 2] = static_cast<uint16_t>(sum);
    uint32_t headerSum = 0;
    for (int f = 0; f < CCoreHeader::HeaderSum / 2; ++f)
        headerSum += (fields[f] & 0xFF) + (fields[f] >> 8);
    fields[CCoreHeader::HeaderSum / 2] = static_cast<uint16_t>(headerSum);
    // Starts at field 2, so image bytes 0..3 keep what they held, although fields 0 and 1 are
    // counted in the header sum.
    for (int f = 2; f < CCoreHeader::Size / 2; ++f)
        Put16(image, static_cast<size_t>(2 * f), fields[f], s.bigEndian);
}

void Report(IlInsRec& rec, const wxString& line)
{
    if (rec.OutputLine)
        rec.OutputLine(line);
    else
        wxLogInfo("%s", line);
}

} // namespace

// Decides how much is recorded with an instruction's reference: its offset alone, also its input
// count and whether it is inside an MCS layer, or the SCR state as well. Names not listed, and a
// null name, get the full set.
CCoreRefParts CCoreTarget_RefPartsOf(const char* mnemonic)
{
    static const std::set<std::string> offsetOnly = {
        "LD",   "LDN",  "AND",  "ANDN",  "OR",    "ORN",  "LDP",    "ANDP",    "ORP",     "LDF", "ANDF",
        "ORF",  "PLS_P", "PLS_N", "INV", "ANDB",  "ORB",  "MPS",    "MPR",     "MPP",     "NEX", "LSCR",
        "SCRT", "SCRE", "CN_RET", "CN_END", "CN_RETI", "MCR", "SYSRD", "SYSWR", "END"};
    const std::string name = mnemonic ? mnemonic : "";
    // The rfind at position 0 is a prefix test, so any mnemonic that starts with CMP_ counts as
    // offset only.
    if (offsetOnly.count(name) || name.rfind("CMP_", 0) == 0)
        return CCoreRefParts::Offset;
    if (name == "SC" || name == "MCS")
        return CCoreRefParts::InputsAndMcs;
    return CCoreRefParts::All;
}

bool CCoreTarget_BigEndian(const wxString& family)
{
    return family == "c_stm8s";
}

// Redirects the inherited emitting code: EmitParam_x writes through Code(), so its bytes land in
// the C image and not in prgImage.
ByteBuf& asmCompile_Normal_x_C::Code(IlInsRec& rec) const
{
    return *rec.cPrgImage;
}

// Does nothing when the record carries no reference list. Otherwise the flags for the mnemonic are
// set first, then the reference is added at the given position in as much detail as
// CCoreTarget_RefPartsOf chooses.
void asmCompile_Normal_x_C::OnInstruction(IlInsRec& rec, const char* mnemonic, size_t position) const
{
    if (!rec.apiRefs)
        return;
    ApiInstRefs& refs = *rec.apiRefs;
    ApiInstRef_SetFlagsOf(refs, mnemonic);
    switch (CCoreTarget_RefPartsOf(mnemonic)) {
    case CCoreRefParts::Offset: ApiInstRef_AddAt(refs, mnemonic, position); break;
    case CCoreRefParts::InputsAndMcs:
        ApiInstRef_AddAt(refs, mnemonic, position, ElemDesc_GetInputs(rec.elemId), rec.mcsLayer > 0);
        break;
    case CCoreRefParts::All:
        ApiInstRef_AddAt(refs, mnemonic, position, ElemDesc_GetInputs(rec.elemId), rec.mcsLayer > 0,
                         rec.scrState > 0);
        break;
    }
}

int asmCompile_Normal_x_C::GetParamTypeEncdoe_x(const IlInsRec& rec, int i) const
{
    const int code = IlOperand::TypeCode(rec, i);
    // The record is const here, so the state is only looked up, not created. If it is absent or
    // belongs to another target, the cast gives null and the plain type code is used.
    const auto* state = dynamic_cast<const CCoreImage*>(rec.targetState.get());
    if (code != 2 || !state || !state->asmMode)
        return code;
    const int dt = static_cast<int>(rec.opDataType[i]);
    const bool output = ElemType_IsOutput(static_cast<uint32_t>(rec.elemId)) && i == static_cast<int>(rec.opCount) - 1;
    // Only assembly mode gets this far. Data type 3 gives 7 for an input and 17 for the last
    // operand of an output.
    return (output ? 14 : 4) + dt;
}

bool asmCompileRecord_Normal_x_C(IlInsRec* rec)
{
    if (!rec)
        return false;
    // Operand flags are collected before the instruction is compiled, so they stay set even if its
    // handler refuses it. The loop stops at the operand array's limit whatever count the record
    // states.
    if (rec->apiRefs && rec->elemId >= ElemType_First && rec->elemId < ElemType_End)
        for (int i = 0; i < static_cast<int>(rec->opCount) && i < IlInsRec_MaxOperands; ++i)
            ApiInstRef_SetOperandFlags(*rec->apiRefs, static_cast<int>(rec->opType[i]));
    return CCoreGenerator().CompileIns(rec);
}

// The main block must begin first: it resets the state, makes the entry tables and fixes the byte
// order in which later blocks write their entries.
bool asmBlockBegin_Normal_x_C(IlInsRec* rec)
{
    CCoreImage& s = State(*rec);
    s.link = plc_module_GetLinkFlags(static_cast<int>(rec->modelIndex));
    rec->posBase = 0;
    rec->patchWidth = 2;
    ByteBuf& image = *rec->cPrgImage;
    if (IlInsRec_InMainBlock(*rec)) {
        ByteBuf().swap(image);
        const wxString family = FamilyOf(*rec);
        s.bigEndian = CCoreTarget_BigEndian(family);
        s.asmMode = CoreFamily_IsAsm(family);
        // The core generator receives the RAM-resource record and not this target's state, so the
        // mode is copied there.
        if (rec->ramRes)
            rec->ramRes->asmMode = s.asmMode;
        std::fill(std::begin(s.fields), std::end(s.fields), 0);
        s.started = true;
        const bool head = s.link & PlcLink::prghead;
        // The header space is reserved only for models whose link flags ask for one; otherwise
        // offsets count from the first byte of the image.
        if (head)
            image.assign(CCoreHeader::Size, 0);
        if (s.link & PlcLink::ApiOff) {
            SetField(*rec, CCoreHeader::RamOffsets, image.size());
            int bytes = 0;
            if (const uint16_t* offsets = PlcModule_ApiOffRam(static_cast<int>(rec->modelIndex), bytes))
                for (int k = 0; k < bytes / 2; ++k)
                    ByteBuf_AppendLE(image, offsets[k], 2);
        }
        rec->intTableOfs = static_cast<int>(image.size());
        if (head) {
            SetField(*rec, CCoreHeader::IntTable, image.size());
            image.insert(image.end(), 2 * rec->intNumbers.size(), 0);
            rec->sbrTableOfs = static_cast<int>(image.size());
            SetField(*rec, CCoreHeader::SbrTable, image.size());
            image.insert(image.end(), 2 * rec->sbrNumbers.size(), 0);
            SetField(*rec, CCoreHeader::CodeStart, image.size());
            return true;
        }
        // Without a header there are no entry tables: no subroutines, no interrupts.
        rec->sbrTableOfs = static_cast<int>(image.size());
        SetField(*rec, CCoreHeader::SbrTable, image.size());
        SetField(*rec, CCoreHeader::CodeStart, image.size());
        return rec->intNumbers.empty() && rec->sbrNumbers.empty();
    }
    if (rec->blockKind == BlockType::Subroutine || rec->blockKind == BlockType::Interrupt) {
        const bool sbr = rec->blockKind == BlockType::Subroutine;
        const int i = IlOperand::IndexOfNumber_x(sbr ? rec->sbrNumbers : rec->intNumbers, rec->blockNo);
        if (i < 0)
            return false;
        // Each entry is two bytes wide, so block i has its slot at table + 2 * i; the value
        // written there is the current image size, where the block's code will start.
        const size_t at = static_cast<size_t>((sbr ? rec->sbrTableOfs : rec->intTableOfs) + 2 * i);
        if (at + 2 > image.size())
            return false; // no table was made for it
        Put16(image, at, static_cast<uint32_t>(image.size()), s.bigEndian);
    }
    return true;
}

bool asmBlockCheck_Normal_x_C(IlInsRec* rec)
{
    if (!IlInsRec_InMainBlock(*rec) && rec->blockKind != BlockType::Subroutine &&
        rec->blockKind != BlockType::Interrupt)
        return true;
    ByteBuf& image = *rec->cPrgImage;
    // Recorded before the opcode is appended, so the offset is that of the END byte itself. This
    // END is not compiled from a record, so OnInstruction does not add it.
    if (rec->apiRefs)
        ApiInstRef_AddAt(*rec->apiRefs, "END", image.size());
    const int end = IlOp_IdOf("END");
    if (end < 0)
        return false;
    image.push_back(static_cast<unsigned char>(end));
    return true;
}

bool asmImagePatch16_Normal_x_C(IlInsRec* rec, int offset, int value)
{
    ByteBuf& image = *rec->cPrgImage;
    if (offset < 0 || static_cast<size_t>(offset) + 2 >= image.size())
        return false;
    ByteBuf_PutLE(image, static_cast<size_t>(offset), static_cast<uint32_t>(value), 2);
    return true;
}

// The parameter image is built just as for the byte-code target, so that function is reused.
int asmImageFinish_Normal_x_C(IlInsRec* rec, wxString* log)
{
    return asmImageFinish_Normal_x(rec, log);
}

// Section offsets are stored even for sections the flags leave out. Such a field then equals the
// next one: without plcConst, Const and Param hold the same offset.
bool asmRomLink_Normal_x_C(IlInsRec* rec)
{
    CCoreImage& s = State(*rec);
    ByteBuf& image = *rec->cPrgImage;
    if (!s.started)
        return false; // no main block began an image
    s.link = plc_module_GetLinkFlags(static_cast<int>(rec->modelIndex));
    const bool big = s.bigEndian;

    // The code sum works on 16-bit words, so the code is padded before its end is stored.
    ByteBuf_PadEven(image);
    SetField(*rec, CCoreHeader::CodeEnd, image.size());
    Append16(image, 0x55AA, big);
    if (s.link & PlcLink::plcRev)
        image.insert(image.end(), 16, 0x52);
    SetField(*rec, CCoreHeader::Const, image.size());
    if (s.link & PlcLink::plcConst) {
        ByteBuf_AppendText(image, "Const");
        const ByteBuf& constants = *rec->constImage;
        // An empty constant image is replaced by a fixed eight-byte block, so a requested section
        // has content after its name.
        if (!constants.empty())
            image.insert(image.end(), constants.begin(), constants.end());
        else
            image.insert(image.end(), {0x00, 0x00, 0xAA, 0x55, 0x00, 0x00, 0x00, 0x00});
    }
    ByteBuf_PadEven(image);
    SetField(*rec, CCoreHeader::Param, image.size());
    if (s.link & PlcLink::plcParam) {
        ByteBuf_AppendText(image, "Param");
        // With a head size of 64 and 40 parameter bytes, 40 are copied and 24 zeros follow, so the
        // stated length matches the data.
        const size_t n = std::min<size_t>(rec->paramHeadSize, rec->paramImage->size());
        ByteBuf_AppendLE(image, rec->paramHeadSize, 2);
        image.insert(image.end(), rec->paramImage->begin(), rec->paramImage->begin() + static_cast<ptrdiff_t>(n));
        // A head the parameter image cannot fill is padded to its stated size.
        image.insert(image.end(), rec->paramHeadSize - n, 0);
        ByteBuf_PadEven(image);
    }
    SetField(*rec, CCoreHeader::DevPm, image.size());
    if (s.link & PlcLink::DevPm) {
        ByteBuf_AppendText(image, "DevPm");
        const ByteBuf& devParam = *rec->devParamImage;
        ByteBuf_AppendLE(image, static_cast<uint32_t>(devParam.size()), 2);
        image.insert(image.end(), devParam.begin(), devParam.end());
        ByteBuf_PadEven(image);
    }
    // Header fields, table entries and reference offsets are 16 bits wide.
    if (image.size() > static_cast<size_t>(CCoreHeader::MaxImageBytes)) {
        Report(*rec, "w_all_bytes > 64K Bytes");
        return false;
    }
    SetField(*rec, CCoreHeader::Length, image.size());

    ByteBuf& program = *rec->prgImage;
    // The copy is made before the references are linked, so changes that linking makes to the C
    // image do not reach the program image.
    program.insert(program.end(), image.begin(), image.end());
    const bool head = s.link & PlcLink::prghead;
    if (head)
        WriteHeader(*rec, program);

    // Tested only now, so the program image is already filled when this fails.
    if (!rec->ramRes || !rec->apiRefs) {
        Report(*rec, "compile_c: no RAM-resource record for the core generation");
        return false;
    }
    RamResCfg& cfg = *rec->ramRes;
    cfg.model = static_cast<int32_t>(rec->modelIndex);
    // The configuration points at the record's own image, not at a copy, so linking and generation
    // work on that buffer.
    cfg.image = &image;
    cfg.msgs.Clear();
    ApiInstRef_Link(cfg, *rec->apiRefs);
    // The header is written again because linking may have changed bytes that the code sum covers.
    if (head)
        WriteHeader(*rec, image);
    // Cleared first so that a success left from an earlier run cannot be taken for this one's.
    cfg.ok = false;
    c_plc_Gen(cfg, *rec->apiRefs);
    if (cfg.ok)
        return true;
    // Generator messages are reported only on failure; after a success they stay in the
    // configuration until the next link clears them.
    for (const wxString& m : cfg.msgs)
        Report(*rec, m);
    return false;
}

const CompileTargetFns& CodeGen_CCoreTarget()
{
    // Matched by position, in the same order as the byte-code target's table; most of these
    // signatures are alike, so a swap would go unnoticed by the compiler.
    static const CompileTargetFns fns = {&asmBlockBegin_Normal_x_C,   &asmRomLink_Normal_x_C,
                                         &asmBlockCheck_Normal_x_C,   &asmCompileRecord_Normal_x_C,
                                         &asmImageFinish_Normal_x_C, &asmImagePatch16_Normal_x_C};
    return fns;
}
