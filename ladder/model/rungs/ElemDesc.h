// Element descriptors: one per instruction id 20..202, telling how many input rows
// the element spans, its operands and their kinds, its wiring rule and its group.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Wiring rules the compiler checks on every output of a rung.
namespace ElemWiring {
enum : uint32_t {
    Contact = 0,        // sits in series or parallel inside the rung
    NeedsCondition = 1, // output that may not stand directly between the rails
    RailToRail = 2,     // output that must stand directly between the rails
    NoRule = 3,         // NOP
};
}

struct ElemDesc {
    uint32_t inputs;       // rows spanned on the left side (power-flow inputs)
    uint32_t operandCount; // 0..4
    uint32_t firstSlot;    // first entry in the operand-slot table
    uint32_t kind;         // wiring rule (ElemWiring)
    uint32_t classCode;    // high byte category (0 contact, 1 coil, 2 box), low byte group
    const char* name;      // mnemonic, as in the element name table
};

// The descriptor of an instruction id; null outside 20..202.
const ElemDesc* ElemDesc_Get(int id);

// Descriptor fields; 0 for an id outside 20..202.
uint32_t ElemDesc_GetInputs(int id);
uint32_t ElemDesc_GetOperandCount(int id);
uint32_t ElemDesc_GetFirstSlot(int id);
uint32_t ElemDesc_GetKind(int id);
uint32_t ElemDesc_GetClass(int id);
inline uint32_t ElemDesc_GetCategory(int id) { return ElemDesc_GetClass(id) >> 8; }
inline uint32_t ElemDesc_GetGroup(int id) { return ElemDesc_GetClass(id) & 0xFF; }

// The operand kind of one operand-slot table entry; -1 outside the table.
int OperandSlot_Kind(int slot);
// Number of entries of the operand-slot table.
int OperandSlot_Count();
// Kind of operand `index` of element `id`; -1 when the element has no such operand.
int ElemDesc_OperandKind(int id, int index);

// A box that spans more than one row (SR, RS, CTU, CTD, TONR, SR_B, CTUD).
bool ElemType_IsMultiInput(int id);

// Glyph and description shown by the editor and the views; "" outside 20..202.
wxString ElemType_GetDescription(int id);

// Group name of a class code ("ContactsBit", "BoxsMove" ..); "" for other codes.
const char* ElemClass_Name(uint32_t classCode);
// The class codes of the groups, in the order the instruction picker lists them.
const uint32_t* ElemClass_Codes(int* count);
