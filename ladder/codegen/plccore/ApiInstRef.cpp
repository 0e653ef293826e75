/*
 * Collects where API instructions are referenced in the image and which feature flags the program
 * needs, then writes a one-byte API number at each recorded place. ApiInstRef_Reset comes first,
 * since it sets the developer mode that gates the recording of references and the link; flags are
 * set regardless of it. During code generation references pile up by instruction name, each a word
 * that packs an image offset, pins and the MCS and SCRT bits. ApiInstRef_Link then picks a
 * numbering, checks it against the image and patches the bytes.
 */
#include "ladder/codegen/plccore/ApiInstRef.h"

#include <initializer_list>

#include <wx/log.h>

#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/codes/OperandTypes.h"

namespace {

// Indexed by flag value, so the order must follow ApiFlag. A name missing from the list would
// leave a null pointer at the end, which ApiFlag_Name would hand out.
const char* const kFlagNames[ApiFlag::Count] = {
    "g_api_f_mcs",       "g_api_f_scrt",     "g_api_f_timer",    "g_api_f_counter",   "g_api_f_df",
    "g_api_f_dp",        "g_api_f_pn_p",     "g_api_f_pn_n",     "g_api_f_call",      "g_api_f_pid",
    "g_api_f_rtc_rd",    "g_api_f_rtc_wr",   "g_api_f_sysRD",    "g_api_f_sysWR",     "g_api_f_pls",
    "g_api_f_hsc",       "g_api_f_for",      "g_api_f_2_BCD",    "g_api_f_BCD_2",     "g_api_f_cmp_u8",
    "g_api_f_cmp_i16",   "g_api_f_cmp_i32",  "g_api_f_cmp_float", "g_api_f_float",    "g_api_f_u32",
    "g_api_f_dmPt",      "g_api_f_dmADR",    "asmSub_Logic_U8",  "asmSub_Logic_U16",  "asmSub_Logic_U32",
    "asmSub_Shift_U8",   "asmSub_Shift_U16", "asmSub_Shift_U32", "asmSub_math_U16",   "asmSub_math_U32",
    "asmSub_math_float",
};

// Which instructions set which flag. The float and u32 rows repeat what the
// group setters add.
struct FlagRow {
    int flag;
    std::initializer_list<const char*> names;
};
// A name may stand in several rows and then sets all their flags: PID sets its own flag, the float
// flag and the u32 flag. Names are matched exactly, and a name without a row sets nothing.
const FlagRow kFlagRows[] = {
    {ApiFlag::g_api_f_mcs, {"MCS", "MCR"}},
    {ApiFlag::g_api_f_scrt, {"LSCR", "SCRT", "SCRE"}},
    {ApiFlag::g_api_f_timer, {"TON", "TOFF", "TONR"}},
    {ApiFlag::g_api_f_counter, {"CTU", "CTD", "CTUD"}},
    {ApiFlag::g_api_f_df, {"LDF", "ANDF", "ORF"}},
    {ApiFlag::g_api_f_dp, {"LDP", "ANDP", "ORP"}},
    {ApiFlag::g_api_f_pn_p, {"PLS_P"}},
    {ApiFlag::g_api_f_pn_n, {"PLS_N"}},
    {ApiFlag::g_api_f_call, {"CALL"}},
    {ApiFlag::g_api_f_pid, {"PID"}},
    {ApiFlag::g_api_f_rtc_rd, {"READ_RTC"}},
    {ApiFlag::g_api_f_rtc_wr, {"SET_RTC"}},
    {ApiFlag::g_api_f_sysRD, {"SYSRD"}},
    {ApiFlag::g_api_f_sysWR, {"SYSWR"}},
    {ApiFlag::g_api_f_pls, {"PLS"}},
    {ApiFlag::g_api_f_hsc, {"HDEF", "HSC"}},
    {ApiFlag::g_api_f_for, {"FOR", "NEX"}},
    {ApiFlag::g_api_f_2_BCD, {"I_BCD"}},
    {ApiFlag::g_api_f_BCD_2, {"BCD_I"}},
    {ApiFlag::g_api_f_cmp_u8, {"CMP_U8_LD", "CMP_U8_AND", "CMP_U8_OR"}},
    {ApiFlag::g_api_f_cmp_i16, {"CMP_I16_LD", "CMP_I16_AND", "CMP_I16_OR"}},
    {ApiFlag::g_api_f_cmp_i32, {"CMP_I32_LD", "CMP_I32_AND", "CMP_I32_OR"}},
    {ApiFlag::g_api_f_cmp_float,
     {"CMP_R32_LD", "CMP_R32_AND", "CMP_R32_OR", "ADD_R", "SUB_R", "MUL_R", "DIV_R", "SQRT", "SIN", "COS", "TAN",
      "LN", "EXP", "ROUND", "TRUNC"}},
    {ApiFlag::g_api_f_float,
     {"CMP_R32_LD", "CMP_R32_AND", "CMP_R32_OR", "ADD_R", "SUB_R", "MUL_R", "DIV_R", "SQRT", "SIN", "COS", "TAN",
      "LN", "EXP", "ROUND", "TRUNC", "DI_R", "PID"}},
    {ApiFlag::g_api_f_u32,
     {"CMP_I32_LD", "CMP_I32_AND", "CMP_I32_OR", "I_DI", "DI_I", "DI_R", "ADD_DI", "SUB_DI", "MUL_DI", "DIV_DI",
      "INC_DW", "DEC_DW", "INV_DW", "AND_DW", "OR_DW", "XOR_DW", "SHL_DW", "SHR_DW", "ROL_DW", "ROR_DW", "MOVD",
      "BLKMOVD", "PID"}},
    {ApiFlag::asmSub_Logic_U8, {"INV_B", "AND_B", "OR_B", "XOR_B"}},
    {ApiFlag::asmSub_Logic_U16, {"INV_W", "AND_W", "OR_W", "XOR_W"}},
    {ApiFlag::asmSub_Logic_U32, {"INV_DW", "AND_DW", "OR_DW", "XOR_DW"}},
    {ApiFlag::asmSub_Shift_U8, {"SHL_B", "SHR_B", "ROL_B", "ROR_B"}},
    {ApiFlag::asmSub_Shift_U16, {"SHL_W", "SHR_W", "ROL_W", "ROR_W"}},
    {ApiFlag::asmSub_Shift_U32, {"SHL_DW", "SHR_DW", "ROL_DW", "ROR_DW"}},
    {ApiFlag::asmSub_math_U16, {"ADD_I", "SUB_I", "MUL", "MUL_I", "DIV", "DIV_I"}},
    {ApiFlag::asmSub_math_U32, {"ADD_DI", "SUB_DI", "MUL", "MUL_I", "MUL_DI", "DIV_DI"}},
    {ApiFlag::asmSub_math_float, {"ADD_R", "SUB_R", "MUL_R", "DIV_R", "SQRT", "SIN", "COS", "TAN", "LN", "EXP"}},
};

using FlagsByName = std::unordered_map<std::string, std::vector<int>>;

// Turns the rows into a lookup by name, built once on first use. The outer loop runs over flag
// values, so each name's flags come out in ascending order however the rows are arranged.
const FlagsByName& FlagTable()
{
    static const FlagsByName table = [] {
        FlagsByName t;
        for (int flag = 0; flag < ApiFlag::Count; ++flag)
            for (const FlagRow& row : kFlagRows)
                if (row.flag == flag)
                    for (const char* name : row.names)
                        t[name].push_back(flag);
        return t;
    }();
    return table;
}

// Returns false so that a caller can record the message and leave in one statement.
bool Fail(RamResCfg& cfg, ApiInstRefs& refs, const wxString& message)
{
    cfg.msgs.Add(message);
    refs.linkFailed = true;
    return false;
}

// Shared body of the three link steps; step only labels the messages. All range checks come before
// the first write, so a failed check leaves the image untouched. References with both the MCS and
// SCRT bits are the exception: they are reported after the other bytes have been patched.
bool LinkStep(RamResCfg& cfg, ApiInstRefs& refs, bool perVariant, const char* step)
{
    cfg.ok = false;
    cfg.msgs.Clear();
    refs.linkFailed = false;
    // An overflowing reference was never stored, so its byte could not be patched; the whole link
    // fails instead of leaving it unnumbered.
    if (refs.offsetOverflow)
        return Fail(cfg, refs,
                    wxString::Format("%s: %s at image offset %zu: API references reach 65535 at most", step,
                                     refs.overflowName, refs.overflowOffset));
    const ApiNumbering numbering = ApiInstRef_Number(refs, perVariant);
    // Numbers start at 0, so a table of 256 entries uses 0 to 255 and still fits the byte.
    if (numbering.table.size() > 256)
        return Fail(cfg, refs,
                    wxString::Format("%s: %zu API numbers needed, one byte holds 256", step, numbering.table.size()));
    // Without an image the size is 0 and any numbered reference fails the check below, so the
    // writes further down never go through a null image.
    const size_t size = cfg.image ? cfg.image->size() : 0;
    for (const ApiUsedInst& u : numbering.used)
        for (uint32_t word : refs.map.at(u.name))
            if (ApiRef::OffsetOf(word) >= size)
                return Fail(cfg, refs,
                            wxString::Format("%s: %s at offset %u lies past the image (%zu bytes)", step, u.name,
                                             ApiRef::OffsetOf(word), size));

    for (const ApiUsedInst& u : numbering.used)
        for (uint32_t word : refs.map.at(u.name)) {
            int number = u.number[ApiRef::Plain];
            // One number serves all references of an instruction unless variants are numbered
            // apart; then the MCS and SCRT bits of the word choose which of its numbers is
            // written.
            if (perVariant) {
                const int variant = ApiRef::VariantOf(word);
                // Such a word has no number of its own, so its byte keeps what code generation put
                // there.
                if (variant == ApiRef::Both)
                    continue;
                number = u.number[variant];
            }
            (*cfg.image)[ApiRef::OffsetOf(word)] = static_cast<unsigned char>(number);
        }
    // One message per offending reference, not per instruction: an instruction with three such
    // references gives three identical lines.
    for (size_t i = 0; i < numbering.bothBitNames.size(); ++i) {
        wxLogInfo("%s", ApiInstRef_BothBitsText());
        cfg.msgs.Add(ApiInstRef_BothBitsText());
    }
    if (!numbering.bothBitNames.empty())
        refs.linkFailed = true;
    return !refs.linkFailed;
}

} // namespace

// An out-of-range flag gives an empty string, never null.
const char* ApiFlag_Name(int flag)
{
    return flag >= 0 && flag < ApiFlag::Count ? kFlagNames[flag] : "";
}

// Has to run before each code generation, or references and overflow data from the previous one
// would be linked into the new image.
void ApiInstRef_Reset(ApiInstRefs& refs, int debugLevel, bool developerMode)
{
    refs.apiNamesReadable = debugLevel == ApiInstRef_ReadableNamesLevel;
    refs.developerMode = developerMode;
    // Swapping with an empty map also gives up the old map's storage, which clearing might keep.
    ApiInstRefMap().swap(refs.map);
    for (bool& f : refs.flags)
        f = false;
    refs.offsetOverflow = false;
    refs.overflowName.clear();
    refs.overflowOffset = 0;
    refs.linkFailed = false;
}

// Takes a word that is already packed and stores it unchecked; ApiInstRef_AddAt is the one that
// packs and tests the offset.
void ApiInstRef_Add(ApiInstRefs& refs, const char* name, uint32_t word)
{
    if (!refs.developerMode || !name)
        return;
    refs.map[name].push_back(word);
}

void ApiInstRef_AddAt(ApiInstRefs& refs, const char* name, size_t offset, unsigned pins, bool inMcs, bool inScrt)
{
    if (!refs.developerMode || !name)
        return;
    // A larger offset would spill into the pins and variant bits. Only the first overflow is kept
    // for the message, and the reference itself is dropped; LinkStep turns this into a failure.
    if (offset > ApiRef::OffsetMask) {
        if (!refs.offsetOverflow) {
            refs.offsetOverflow = true;
            refs.overflowName = name;
            refs.overflowOffset = offset;
        }
        return;
    }
    // Pins are masked before the shift so that an excess value cannot reach the variant bits.
    uint32_t word = static_cast<uint32_t>(offset) | ((pins & ApiRef::PinsMask) << ApiRef::PinsShift);
    if (inMcs)
        word |= ApiRef::InMcs;
    if (inScrt)
        word |= ApiRef::InScrt;
    refs.map[name].push_back(word);
}

// Flags are only ever switched on here, so setting one twice is harmless; values out of range are
// ignored.
void ApiInstRef_SetFlag(ApiInstRefs& refs, int flag)
{
    if (flag >= 0 && flag < ApiFlag::Count)
        refs.flags[flag] = true;
}

// A float comparison needs general float support too, so both flags go together.
void ApiInstRef_SetCmpFloat(ApiInstRefs& refs)
{
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_cmp_float);
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_float);
}

void ApiInstRef_SetCmpI32(ApiInstRefs& refs)
{
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_cmp_i32);
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_u32);
}

void ApiInstRef_SetPid(ApiInstRefs& refs)
{
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_pid);
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_float);
    ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_u32);
}

// An unknown mnemonic gives an empty list, which makes ApiInstRef_SetFlagsOf do nothing for it.
std::vector<int> ApiInstRef_FlagsOf(std::string_view mnemonic)
{
    const FlagsByName& table = FlagTable();
    const auto it = table.find(std::string(mnemonic));
    return it == table.end() ? std::vector<int>() : it->second;
}

void ApiInstRef_SetFlagsOf(ApiInstRefs& refs, std::string_view mnemonic)
{
    for (int flag : ApiInstRef_FlagsOf(mnemonic))
        ApiInstRef_SetFlag(refs, flag);
}

// The flags follow from how an operand is addressed, not from the instruction; a type that is
// neither a pointer nor an address-of sets none.
void ApiInstRef_SetOperandFlags(ApiInstRefs& refs, int operandType)
{
    if (OperandType_IsPointer(operandType))
        ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_dmPt);
    else if (OperandType_IsAddressOf(operandType))
        ApiInstRef_SetFlag(refs, ApiFlag::g_api_f_dmADR);
}

// Walks the opcode table instead of the map, so instructions are numbered in table order and not
// in the order they were recorded. A recorded name that the table lacks gets no number, and
// LinkStep neither checks nor patches its references.
ApiNumbering ApiInstRef_Number(const ApiInstRefs& refs, bool perVariant)
{
    ApiNumbering n;
    for (int op = 0; op < IlOp_Count; ++op) {
        const auto it = refs.map.find(g_IlOpTable[op]);
        if (it == refs.map.end() || it->second.empty())
            continue;
        ApiUsedInst u;
        u.opcode = op;
        u.name = it->first;
        // The pins of the first reference stand for the whole instruction; later references are
        // not compared with it.
        u.pins = ApiRef::PinsOf(it->second.front());
        const size_t index = n.used.size();
        if (!perVariant) {
            u.number[ApiRef::Plain] = static_cast<int>(n.table.size());
            n.table.push_back({index, ApiRef::Plain});
        } else {
            for (uint32_t word : it->second) {
                const int variant = ApiRef::VariantOf(word);
                if (variant == ApiRef::Both) {
                    n.bothBitNames.push_back(u.name);
                    continue;
                }
                // A variant takes the next free number when it first appears. If the table holds 5
                // entries and an instruction's references are plain, MCS, plain, plain gets 5, MCS
                // gets 6, and the third reference reuses 5.
                if (u.number[variant] < 0) {
                    u.number[variant] = static_cast<int>(n.table.size());
                    n.table.push_back({index, variant});
                }
            }
        }
        n.used.push_back(std::move(u));
    }
    return n;
}

// The text says that MCS and SCRT cannot be enabled together. FromUTF8 keeps the literal readable
// whatever the current locale's encoding is.
wxString ApiInstRef_BothBitsText()
{
    return wxString::FromUTF8("ApiInstRef_Link_step0: 错误 mcs, scrt 不能一起使能");
}

// Outside developer mode nothing was recorded, so this succeeds without touching the image. Of the
// three steps, only the one for c2_cortex_asm in assembler mode numbers the variants apart.
bool ApiInstRef_Link(RamResCfg& cfg, ApiInstRefs& refs)
{
    if (!refs.developerMode)
        return true;
    if (!cfg.asmMode)
        return ApiInstRef_Link_step0_c(cfg, refs);
    if (cfg.c_mcu() == "c2_cortex_asm")
        return ApiInstRef_Link_step0(cfg, refs);
    return ApiInstRef_Link_step0_asm(cfg, refs);
}

// With one number per instruction the variant bits play no part, so a reference inside both MCS
// and an SCR step is patched like any other.
bool ApiInstRef_Link_step0_c(RamResCfg& cfg, ApiInstRefs& refs)
{
    return LinkStep(cfg, refs, false, "ApiInstRef_Link_step0_c");
}

bool ApiInstRef_Link_step0_asm(RamResCfg& cfg, ApiInstRefs& refs)
{
    return LinkStep(cfg, refs, false, "ApiInstRef_Link_step0_asm");
}

// Numbers plain, MCS and SCRT uses separately, so an instruction can take up to three of the 256
// numbers, and a reference with both bits makes the link fail.
bool ApiInstRef_Link_step0(RamResCfg& cfg, ApiInstRefs& refs)
{
    return LinkStep(cfg, refs, true, "ApiInstRef_Link_step0");
}
