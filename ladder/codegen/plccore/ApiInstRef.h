// API references of the generated controller cores. Every instruction of the
// compiled program starts with a one-byte routine number (its API number);
// while the C-core target emits the program it records, per instruction name,
// where those bytes lie (reference words) and sets feature flags that say
// which optional parts of the core the program needs. After the image is
// linked, the link step numbers the used instructions densely in opcode-table
// order and writes the numbers into the image; the generators walk the same
// records to emit the routines and their table in the same order.
//
// Reference word: bits 0..15 the offset of the API-number byte in the image,
// 16..23 the input-pin count of the element (coils and boxes), bit 30 inside
// an MCS block, bit 31 inside an SCRT step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

struct RamResCfg;

// The 36 feature flags: the 27 that every generated header defines, in the
// order of its define lines, then the nine shared assembly subroutine groups.
namespace ApiFlag {
enum : int {
    g_api_f_mcs,
    g_api_f_scrt,
    g_api_f_timer,
    g_api_f_counter,
    g_api_f_df,
    g_api_f_dp,
    g_api_f_pn_p,
    g_api_f_pn_n,
    g_api_f_call,
    g_api_f_pid,
    g_api_f_rtc_rd,
    g_api_f_rtc_wr,
    g_api_f_sysRD,
    g_api_f_sysWR,
    g_api_f_pls,
    g_api_f_hsc,
    g_api_f_for,
    g_api_f_2_BCD,
    g_api_f_BCD_2,
    g_api_f_cmp_u8,
    g_api_f_cmp_i16,
    g_api_f_cmp_i32,
    g_api_f_cmp_float,
    g_api_f_float,
    g_api_f_u32,
    g_api_f_dmPt,
    g_api_f_dmADR,
    HeaderCount,
    asmSub_Logic_U8 = HeaderCount,
    asmSub_Logic_U16,
    asmSub_Logic_U32,
    asmSub_Shift_U8,
    asmSub_Shift_U16,
    asmSub_Shift_U32,
    asmSub_math_U16,
    asmSub_math_U32,
    asmSub_math_float,
    Count,
};
} // namespace ApiFlag

// The flag's name ("g_api_f_mcs" .. "asmSub_math_float"); "" outside 0..35.
const char* ApiFlag_Name(int flag);

namespace ApiRef {
constexpr uint32_t OffsetMask = 0xFFFFu;
constexpr int PinsShift = 16;
constexpr uint32_t PinsMask = 0xFFu;
constexpr uint32_t InMcs = 1u << 30;
constexpr uint32_t InScrt = 1u << 31;
// Variants: bits 31..30 as a number.
enum Variant : int { Plain = 0, Mcs = 1, Scrt = 2, Both = 3 };
constexpr uint32_t OffsetOf(uint32_t word) { return word & OffsetMask; }
constexpr unsigned PinsOf(uint32_t word) { return (word >> PinsShift) & PinsMask; }
constexpr int VariantOf(uint32_t word) { return static_cast<int>(word >> 30); }
} // namespace ApiRef

// Instruction name -> its reference words in recording order.
using ApiInstRefMap = std::unordered_map<std::string, std::vector<uint32_t>>;

// What one compile records for the core generation. The compile session owns
// one; ApiInstRef_Reset empties it at the start and at the end of a compile.
struct ApiInstRefs {
    ApiInstRefMap map;
    bool flags[ApiFlag::Count] = {};
    // Routines are named after their instructions ("PLC_LD") rather than by
    // fresh identifiers.
    bool apiNamesReadable = false;
    // References are recorded, linked and generated only in the developer mode.
    bool developerMode = false;
    // A recorder met an image offset that does not fit 16 bits.
    bool offsetOverflow = false;
    std::string overflowName;
    size_t overflowOffset = 0;
    // The last link step refused the references (its reasons are in the
    // record's message list); the generation then does not run.
    bool linkFailed = false;

    bool Flag(int flag) const { return flag >= 0 && flag < ApiFlag::Count && flags[flag]; }
};

// The debug level that keeps routine names readable.
constexpr int ApiInstRef_ReadableNamesLevel = 96523;

// Empties the map, clears the 36 flags and the failure marks, and sets the
// readable-names switch (debug level 96523) and the developer mode.
void ApiInstRef_Reset(ApiInstRefs& refs, int debugLevel, bool developerMode);
// Appends a reference word to the instruction's list (developer mode only).
void ApiInstRef_Add(ApiInstRefs& refs, const char* name, uint32_t word);
// The recorders' form: the word from the API-number byte's offset, the pin
// count and the variant bits. An offset of 65,536 or more is not recorded; it
// marks the references as overflowing, and the link step then fails.
void ApiInstRef_AddAt(ApiInstRefs& refs, const char* name, size_t offset, unsigned pins = 0, bool inMcs = false,
                      bool inScrt = false);

// Sets one flag, and the three groups of the flag table: a float comparison
// or float function sets cmp_float and float, a 32-bit comparison cmp_i32 and
// u32, PID pid, float and u32.
void ApiInstRef_SetFlag(ApiInstRefs& refs, int flag);
void ApiInstRef_SetCmpFloat(ApiInstRefs& refs);
void ApiInstRef_SetCmpI32(ApiInstRefs& refs);
void ApiInstRef_SetPid(ApiInstRefs& refs);
// Sets the flags the instruction `mnemonic` needs (none for an instruction
// outside the flag table).
void ApiInstRef_SetFlagsOf(ApiInstRefs& refs, std::string_view mnemonic);
// The flags `mnemonic` sets, in flag order.
std::vector<int> ApiInstRef_FlagsOf(std::string_view mnemonic);
// Sets the operand-type flags: a pointer operand (*LD, *VD, *AC) dmPt, an
// address-of operand (&VB .. &AQW) dmADR.
void ApiInstRef_SetOperandFlags(ApiInstRefs& refs, int operandType);

// One used instruction in opcode-table order and the API numbers of its
// variants (-1: none).
struct ApiUsedInst {
    int opcode = 0;
    std::string name;
    int number[3] = {-1, -1, -1}; // plain, MCS, SCRT
    unsigned pins = 0;            // of the first reference word
};
// An entry of the routine table: the used instruction and the variant.
struct ApiTableEntry {
    size_t used = 0;
    int variant = ApiRef::Plain;
};
// The numbering of the references: per instruction ("c_cortex_asm" and the C
// families) or per instruction and variant ("c2_cortex_asm").
struct ApiNumbering {
    std::vector<ApiUsedInst> used;
    std::vector<ApiTableEntry> table; // position = API number
    // Words with both variant bits (per-variant numbering only; they get no number).
    std::vector<std::string> bothBitNames;
};
ApiNumbering ApiInstRef_Number(const ApiInstRefs& refs, bool perVariant);

// The text logged (and put into the message list) for a word with both bits.
wxString ApiInstRef_BothBitsText();

// The link step of the record's chip family on the record's image: nothing
// outside the developer mode (true); otherwise clears `ok` and `msgs`, and
// writes every reference's API number. False, with the reasons in `msgs`, when
// a reference overflowed 16 bits, lies past the image, more than 256 numbers
// would be needed, or (per-variant numbering) a word carries both variant bits.
bool ApiInstRef_Link(RamResCfg& cfg, ApiInstRefs& refs);
// The steps themselves: the C families, "c_cortex_asm" (the same numbering),
// and "c2_cortex_asm".
bool ApiInstRef_Link_step0_c(RamResCfg& cfg, ApiInstRefs& refs);
bool ApiInstRef_Link_step0_asm(RamResCfg& cfg, ApiInstRefs& refs);
bool ApiInstRef_Link_step0(RamResCfg& cfg, ApiInstRefs& refs);
