// Element type ids: what a cell of a rung holds, from wires to instructions.
// 203 ids, each with its 8-bit mnemonic; the ids are indexes into the name table,
// which is a file format and never changes.
#pragma once

#include <cstdint>
#include <string_view>

#include <wx/string.h>

// Ids that other code refers to by name.
namespace ElemId {
enum : int {
    FREE = 0,      // empty cell, no wire
    HLINE = 1,     // horizontal wire
    PIN = 2,       // further input row of a multi-row box, below the box
    BODY = 3,      // row covered by a multi-row box without an input
    ANDB = 10,     // instruction-list block and stack operations, never in a rung
    ORB = 11,
    MPS = 12,
    MPR = 13,
    MPP = 14,
    NETWORK = 15,
    RUNLABLE = 17, // the rung head element

    CONTACT = 20,  // "||", the first instruction
    CONTACT_NOT = 21,
    CONTACT_I = 22,
    CONTACT_NI = 23,
    CONTACT_DP = 24,
    CONTACT_DF = 25,
    EDGE_P = 26,
    EDGE_N = 27,
    NOT = 28,
    CMP_FIRST = 29, // "|=B|"
    CMP_S_EQ = 53,
    CMP_S_NE = 54,
    OUT = 55,
    OUTI = 56,
    SET = 57,
    SETI = 58,
    RST = 59,
    RSTI = 60,
    NOP = 61,
    SC = 62,
    NEXT = 63,
    JMP = 64,
    SCRT = 65,
    SCRE = 66,
    RET = 67,
    END = 68,
    STOP = 69,
    WDR = 70,
    MCS = 71,
    MCR = 72,
    ENI = 73,
    DISI = 74,
    RETI = 75,
    SR = 76,
    RS = 77,
    FOR = 78,
    LBL = 79,
    LSCR = 80,
    CALL = 83,
    ATCH = 84,
    DTCH = 85,
    CTU = 86,
    CTD = 87,
    CTUD = 88,
    TONR = 94,
    SSTR_CPY = 121,
    PID = 175,
    SR_B = 198,
    SYSRD = 201,
    SYSWR = 202,
};
} // namespace ElemId

// First instruction id and one past the last id; model modules index their
// instruction-enable set by (id - ElemType_First).
constexpr int ElemType_First = 20;
constexpr int ElemType_End = 203;

// Number of element ids (203); code that walks all ids runs up to it.
int ElemType_Count();

// The mnemonic of an id; "" for an id outside 0..202.
const char* ElemType_NameOf(int id);

// The id of a mnemonic (exact case); 0 (FREE) for a name that is not in the table.
int ElemType_FromName(std::string_view name);
int ElemType_FromName(const wxString& name);
inline int ElemType_FromName(const char* name)
{
    return ElemType_FromName(std::string_view(name ? name : ""));
}

// The name lookup is built on first use and kept for the life of the process;
// these make the start-up and exit steps explicit (both may be called any time).
void ElemType_BuildNameHash();
void ElemType_FreeNameHash();

// Id classes. Ids are taken as unsigned, so a negative id is in no class but the
// outputs.
inline bool ElemType_IsBitContact(uint32_t id) { return id >= 20 && id <= 28; }
inline bool ElemType_IsCmpContact(uint32_t id) { return id >= 29 && id <= 54; }
inline bool ElemType_IsContact(uint32_t id) { return id >= 20 && id <= 54; }
inline bool ElemType_IsCoil(uint32_t id) { return id >= 55 && id <= 75; }
// Boxes are 76..202; 203 is one past the table and no element.
inline bool ElemType_IsBox(uint32_t id) { return id >= 76 && id <= 202; }
// Coils and boxes: every id above 54.
inline bool ElemType_IsOutput(uint32_t id) { return id > 54; }
inline bool ElemType_IsFreeOrBody(uint32_t id) { return id == ElemId::FREE || id == ElemId::BODY; }
// The cells below a multi-row box.
inline bool IsBoxCellType(uint32_t id) { return id == ElemId::PIN || id == ElemId::BODY; }
