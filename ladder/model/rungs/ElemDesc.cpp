/*
 * Answers, by instruction id, how many inputs an element has, how it is wired, which class it
 * belongs to, which operand kinds it takes and what its description says. The hand-written rows
 * become descriptors plus one shared table of operand kinds at compile time; a descriptor refers
 * to its part of that table by first slot and count. Lookups by id check the range and then index
 * by id minus ElemType_First, so rows, descriptions and ids must stay in step. The data is
 * constant, so the functions need no setup and no order of calls.
 */
#include "ladder/model/rungs/ElemDesc.h"

#include <array>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/operands/OperandKinds.h"

namespace {

namespace K = OperandKind;
// The first X ends the operand list of a row, and a kind written after it would be dropped.
// Lookups also return -1 for a missing operand, so no real kind may have this value.
constexpr int8_t X = -1; // no operand

// One hand-written row for each instruction. BuildTables turns it into an ElemDesc, where a count
// and a slot index replace the four fixed operand places. The row carries no id, because its
// position gives it: row 0 is id 20 and row 35 is id 55. The compiler does not check the numbers
// written beside the rows.
struct DescRow {
    // The mnemonic. It points to a string literal, so the descriptor that takes it over owns
    // nothing and the text lasts as long as the program.
    const char* name;
    // Counted apart from the operands: CTUD has 3 inputs but 2 operands, and |P| has 1 input and
    // no operand. A value above 1 makes ElemType_IsMultiInput true.
    uint8_t inputs;
    // The wiring rule, not an operand kind. In the rows, 0 goes with the contacts 20 to 54, 2 with
    // NEXT, SCRE, MCR, LBL and LSCR, 3 with NOP, and 1 with the rest.
    uint8_t kind;
    // The high byte tells the family: 0 for contacts, 1 for coils, 2 for boxes. The low byte tells
    // the group, so 0x10D and 0x20D are the PC groups of coils and boxes. A new code also needs an
    // entry in kClassNames, or ElemClass_Name gives an empty string for it.
    uint16_t classCode;
    // int8_t has room for the -1 mark and for kinds up to 127; a larger constant is refused by the
    // compiler as narrowing. SSTR_CPY and TBL_FIND fill all four places and so have no X to end
    // their list.
    int8_t operands[4]; // kinds in operand order, X after the last
};

// ElemType_End is one past the last id, so ids 20 to 202 make 183 entries. The same number sizes
// the rows and the descriptions. One entry too many in either does not compile, but one too few
// does: the tail is then filled with zeros, which gives a null description, and a row whose
// operands are 0 rather than X and therefore count as four.
constexpr int kDescCount = ElemType_End - ElemType_First;

// Instruction ids 20..202 in order: name, inputs, wiring rule, class, operand kinds.
constexpr DescRow kRows[kDescCount] = {
    /*  20 */ {"||",         1, 0, 0x001, {K::TAB_BOOLINPUT, X, X, X}},
    /*  21 */ {"|/|",        1, 0, 0x001, {K::TAB_BOOLINPUT, X, X, X}},
    /*  22 */ {"|I|",        1, 0, 0x001, {K::TAB_BOOLINPUT, X, X, X}},
    /*  23 */ {"|NI|",       1, 0, 0x001, {K::TAB_BOOLINPUT, X, X, X}},
    /*  24 */ {"|DP|",       1, 0, 0x001, {K::TAB_BOOLPLUS, X, X, X}},
    /*  25 */ {"|DF|",       1, 0, 0x001, {K::TAB_BOOLPLUS, X, X, X}},
    /*  26 */ {"|P|",        1, 0, 0x001, {X, X, X, X}},
    /*  27 */ {"|N|",        1, 0, 0x001, {X, X, X, X}},
    /*  28 */ {"|NOT|",      1, 0, 0x001, {X, X, X, X}},
    /*  29 */ {"|=B|",       1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  30 */ {"|<>B|",      1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  31 */ {"|>=B|",      1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  32 */ {"|<=B|",      1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  33 */ {"|>B|",       1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  34 */ {"|<B|",       1, 0, 0x005, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, X, X}},
    /*  35 */ {"|=W|",       1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  36 */ {"|<>W|",      1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  37 */ {"|>=W|",      1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  38 */ {"|<=W|",      1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  39 */ {"|>W|",       1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  40 */ {"|<W|",       1, 0, 0x005, {K::TAB_INTINPUT, K::TAB_INTINPUT, X, X}},
    /*  41 */ {"|=D|",       1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  42 */ {"|<>D|",      1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  43 */ {"|>=D|",      1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  44 */ {"|<=D|",      1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  45 */ {"|>D|",       1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  46 */ {"|<D|",       1, 0, 0x005, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, X, X}},
    /*  47 */ {"|=R|",       1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  48 */ {"|<>R|",      1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  49 */ {"|>=R|",      1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  50 */ {"|<=R|",      1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  51 */ {"|>R|",       1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  52 */ {"|<R|",       1, 0, 0x005, {K::TAB_REALINPUT, K::TAB_REALINPUT, X, X}},
    /*  53 */ {"|=S|",       1, 0, 0x005, {K::TAB_STRING_CMP, K::TAB_STRING_CMP, X, X}},
    /*  54 */ {"|<>S|",      1, 0, 0x005, {K::TAB_STRING_CMP, K::TAB_STRING_CMP, X, X}},
    /*  55 */ {"OUT",        1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  56 */ {"OUTI",       1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  57 */ {"SET",        1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  58 */ {"SETI",       1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  59 */ {"RST",        1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  60 */ {"RSTI",       1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  61 */ {"NOP",        1, 3, 0x102, {X, X, X, X}},
    /*  62 */ {"SC",         1, 1, 0x102, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  63 */ {"NEXT",       1, 2, 0x10D, {X, X, X, X}},
    /*  64 */ {"JMP",        1, 1, 0x10D, {K::TAB_U8_CONST, X, X, X}},
    /*  65 */ {"SCRT",       1, 1, 0x10D, {K::TAB_STATE_CONTROL, X, X, X}},
    /*  66 */ {"SCRE",       1, 2, 0x10D, {X, X, X, X}},
    /*  67 */ {"RET",        1, 1, 0x10D, {X, X, X, X}},
    /*  68 */ {"END",        1, 1, 0x10D, {X, X, X, X}},
    /*  69 */ {"STOP",       1, 1, 0x10D, {X, X, X, X}},
    /*  70 */ {"WDR",        1, 1, 0x10D, {X, X, X, X}},
    /*  71 */ {"MCS",        1, 1, 0x10D, {X, X, X, X}},
    /*  72 */ {"MCR",        1, 2, 0x10D, {X, X, X, X}},
    /*  73 */ {"ENI",        1, 1, 0x10A, {X, X, X, X}},
    /*  74 */ {"DISI",       1, 1, 0x10A, {X, X, X, X}},
    /*  75 */ {"RETI",       1, 1, 0x10A, {X, X, X, X}},
    /*  76 */ {"SR",         2, 1, 0x202, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  77 */ {"RS",         2, 1, 0x202, {K::TAB_BOOLOUTPUT, X, X, X}},
    /*  78 */ {"FOR",        1, 1, 0x20D, {K::TAB_INTOUTPUT1, K::TAB_INTINPUT, K::TAB_INTINPUT, X}},
    /*  79 */ {"LBL",        1, 2, 0x20D, {K::TAB_U8_CONST, X, X, X}},
    /*  80 */ {"LSCR",       1, 2, 0x20D, {K::TAB_STATE_CONTROL, X, X, X}},
    /*  81 */ {"READ_RTC",   1, 1, 0x203, {K::TAB_BYTEOUTPUT1, X, X, X}},
    /*  82 */ {"SET_RTC",    1, 1, 0x203, {K::TAB_BYTEOUTPUT, X, X, X}},
    /*  83 */ {"CALL",       1, 1, 0x20D, {K::TAB_U8_CONST, X, X, X}},
    /*  84 */ {"ATCH",       1, 1, 0x20A, {K::TAB_U8_CONST, K::TAB_U8_CONST, X, X}},
    /*  85 */ {"DTCH",       1, 1, 0x20A, {K::TAB_U8_CONST, X, X, X}},
    /*  86 */ {"CTU",        2, 1, 0x207, {K::TAB_CNTINDEX, K::TAB_INTINPUT, X, X}},
    /*  87 */ {"CTD",        2, 1, 0x207, {K::TAB_CNTINDEX, K::TAB_INTINPUT, X, X}},
    /*  88 */ {"CTUD",       3, 1, 0x207, {K::TAB_CNTINDEX, K::TAB_INTINPUT, X, X}},
    /*  89 */ {"HDEF",       1, 1, 0x207, {K::TAB_U8_CONST, K::TAB_U8_CONST, X, X}},
    /*  90 */ {"HSC",        1, 1, 0x207, {K::TAB_U8_CONST, X, X, X}},
    /*  91 */ {"PLS",        1, 1, 0x207, {K::TAB_QPLUS, X, X, X}},
    /*  92 */ {"TOF",        1, 1, 0x211, {K::TAB_TIMINDEX, K::TAB_INTINPUT, X, X}},
    /*  93 */ {"TON",        1, 1, 0x211, {K::TAB_TIMINDEX, K::TAB_INTINPUT, X, X}},
    /*  94 */ {"TONR",       2, 1, 0x211, {K::TAB_TIMINDEX, K::TAB_INTINPUT, X, X}},
    /*  95 */ {"B_I",        1, 1, 0x206, {K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X, X}},
    /*  96 */ {"I_B",        1, 1, 0x206, {K::TAB_INTINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /*  97 */ {"I_DI",       1, 1, 0x206, {K::TAB_INTINPUT, K::TAB_DINTOUTPUT, X, X}},
    /*  98 */ {"DI_I",       1, 1, 0x206, {K::TAB_DINTINPUT, K::TAB_INTOUTPUT, X, X}},
    /*  99 */ {"DI_R",       1, 1, 0x206, {K::TAB_DINTINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 100 */ {"BCD_I",      1, 1, 0x206, {K::TAB_WORDINPUT, K::TAB_WORDOUTPUT, X, X}},
    /* 101 */ {"I_BCD",      1, 1, 0x206, {K::TAB_WORDINPUT, K::TAB_WORDOUTPUT, X, X}},
    /* 102 */ {"ROUND",      1, 1, 0x206, {K::TAB_REALINPUT, K::TAB_DINTOUTPUT, X, X}},
    /* 103 */ {"TRUNC",      1, 1, 0x206, {K::TAB_REALINPUT, K::TAB_DINTOUTPUT, X, X}},
    /* 104 */ {"ITA",        1, 1, 0x206, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 105 */ {"DTA",        1, 1, 0x206, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 106 */ {"RTA",        1, 1, 0x206, {K::TAB_REALINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 107 */ {"DECO",       1, 1, 0x206, {K::TAB_BYTEINPUT, K::TAB_WORDOUTPUT, X, X}},
    /* 108 */ {"ENCO",       1, 1, 0x206, {K::TAB_WORDOUTPUT, K::TAB_BYTEINPUT, X, X}},
    /* 109 */ {"ATH",        1, 1, 0x206, {K::TAB_BYTEOUTPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 110 */ {"SEG",        1, 1, 0x206, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 111 */ {"GRAY",       1, 1, 0x206, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 112 */ {"HTA",        1, 1, 0x206, {K::TAB_BYTEOUTPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 113 */ {"I_S",        1, 1, 0x206, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT1, X}},
    /* 114 */ {"DI_S",       1, 1, 0x206, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT1, X}},
    /* 115 */ {"R_S",        1, 1, 0x206, {K::TAB_REALINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT1, X}},
    /* 116 */ {"S_I",        1, 1, 0x206, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 117 */ {"S_DI",       1, 1, 0x206, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 118 */ {"S_R",        1, 1, 0x206, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEINPUT, K::TAB_REALOUTPUT, X}},
    /* 119 */ {"STR_LEN",    1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT, X, X}},
    /* 120 */ {"STR_CPY",    1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT1, X, X}},
    /* 121 */ {"SSTR_CPY",   1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT1}},
    /* 122 */ {"SSR_CAT",    1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT1, X, X}},
    /* 123 */ {"STR_FIND",   1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT, X}},
    /* 124 */ {"CHR_FIND",   1, 1, 0x20F, {K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT1, K::TAB_BYTEOUTPUT, X}},
    /* 125 */ {"ADD_I",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 126 */ {"ADD_DI",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 127 */ {"SUB_I",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 128 */ {"SUB_DI",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 129 */ {"MUL",        1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 130 */ {"MUL_I",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 131 */ {"MUL_DI",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 132 */ {"DIV",        1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 133 */ {"DIV_I",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 134 */ {"DIV_DI",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X}},
    /* 135 */ {"INC_B",      1, 1, 0x209, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 136 */ {"INC_W",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTOUTPUT, X, X}},
    /* 137 */ {"INC_DW",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X, X}},
    /* 138 */ {"DEC_B",      1, 1, 0x209, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 139 */ {"DEC_W",      1, 1, 0x209, {K::TAB_INTINPUT, K::TAB_INTOUTPUT, X, X}},
    /* 140 */ {"DEC_DW",     1, 1, 0x209, {K::TAB_DINTINPUT, K::TAB_DINTOUTPUT, X, X}},
    /* 141 */ {"INV_B",      1, 1, 0x20B, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 142 */ {"INV_W",      1, 1, 0x20B, {K::TAB_INTINPUT, K::TAB_INTOUTPUT, X, X}},
    /* 143 */ {"INV_DW",     1, 1, 0x20B, {K::TAB_DWORDINPUT, K::TAB_DWORDINPUT, X, X}},
    /* 144 */ {"AND_B",      1, 1, 0x20B, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 145 */ {"AND_W",      1, 1, 0x20B, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 146 */ {"AND_DW",     1, 1, 0x20B, {K::TAB_DWORDINPUT, K::TAB_DWORDINPUT, K::TAB_DWORDOUTPUT, X}},
    /* 147 */ {"OR_B",       1, 1, 0x20B, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 148 */ {"OR_W",       1, 1, 0x20B, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 149 */ {"OR_DW",      1, 1, 0x20B, {K::TAB_DWORDINPUT, K::TAB_DWORDINPUT, K::TAB_DWORDOUTPUT, X}},
    /* 150 */ {"XOR_B",      1, 1, 0x20B, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 151 */ {"XOR_W",      1, 1, 0x20B, {K::TAB_INTINPUT, K::TAB_INTINPUT, K::TAB_INTOUTPUT, X}},
    /* 152 */ {"XOR_DW",     1, 1, 0x20B, {K::TAB_DWORDINPUT, K::TAB_DWORDINPUT, K::TAB_DWORDOUTPUT, X}},
    /* 153 */ {"SHL_B",      1, 1, 0x20E, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 154 */ {"SHL_W",      1, 1, 0x20E, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 155 */ {"SHL_DW",     1, 1, 0x20E, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 156 */ {"SHR_B",      1, 1, 0x20E, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 157 */ {"SHR_W",      1, 1, 0x20E, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 158 */ {"SHR_DW",     1, 1, 0x20E, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 159 */ {"ROL_B",      1, 1, 0x20E, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 160 */ {"ROL_W",      1, 1, 0x20E, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 161 */ {"ROL_DW",     1, 1, 0x20E, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 162 */ {"ROR_B",      1, 1, 0x20E, {K::TAB_BYTEINPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 163 */ {"ROR_W",      1, 1, 0x20E, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 164 */ {"ROR_DW",     1, 1, 0x20E, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 165 */ {"ADD_R",      1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALINPUT, K::TAB_REALOUTPUT, X}},
    /* 166 */ {"SUB_R",      1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALINPUT, K::TAB_REALOUTPUT, X}},
    /* 167 */ {"MUL_R",      1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALINPUT, K::TAB_REALOUTPUT, X}},
    /* 168 */ {"DIV_R",      1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALINPUT, K::TAB_REALOUTPUT, X}},
    /* 169 */ {"SQRT",       1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 170 */ {"SIN",        1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 171 */ {"COS",        1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 172 */ {"TAN",        1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 173 */ {"LN",         1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 174 */ {"EXP",        1, 1, 0x208, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 175 */ {"PID",        1, 1, 0x208, {K::TAB_VBONLY, K::TAB_U8_CONST, X, X}},
    /* 176 */ {"MOV_B",      1, 1, 0x20C, {K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X, X}},
    /* 177 */ {"MOV_W",      1, 1, 0x20C, {K::TAB_WORDINPUT, K::TAB_WORDOUTPUT, X, X}},
    /* 178 */ {"MOV_DW",     1, 1, 0x20C, {K::TAB_DWORDINPUT, K::TAB_DWORDOUTPUT, X, X}},
    /* 179 */ {"MOV_R",      1, 1, 0x20C, {K::TAB_REALINPUT, K::TAB_REALOUTPUT, X, X}},
    /* 180 */ {"BLKMOV_B",   1, 1, 0x20C, {K::TAB_BYTEOUTPUT, K::TAB_BYTEINPUT, K::TAB_BYTEOUTPUT, X}},
    /* 181 */ {"BLKMOV_W",   1, 1, 0x20C, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 182 */ {"BLKMOV_DW",  1, 1, 0x20C, {K::TAB_DINTINPUT, K::TAB_BYTEINPUT, K::TAB_DINTOUTPUT, X}},
    /* 183 */ {"MOV_BIR",    1, 1, 0x20C, {K::TAB_IBIMMD, K::TAB_BYTEOUTPUT, X, X}},
    /* 184 */ {"MOV_BIW",    1, 1, 0x20C, {K::TAB_BYTEINPUT, K::TAB_QBIMMD, X, X}},
    /* 185 */ {"SWAP",       1, 1, 0x20C, {K::TAB_WORDOUTPUT, X, X, X}},
    /* 186 */ {"LIFO",       1, 1, 0x210, {K::TAB_WORDOUTPUT, K::TAB_INTOUTPUT, X, X}},
    /* 187 */ {"FIFO",       1, 1, 0x210, {K::TAB_WORDOUTPUT, K::TAB_INTOUTPUT, X, X}},
    /* 188 */ {"ADD_T_TBL",  1, 1, 0x210, {K::TAB_INTINPUT, K::TAB_WORDOUTPUT, X, X}},
    /* 189 */ {"FILL_N",     1, 1, 0x210, {K::TAB_INTINPUT, K::TAB_BYTEINPUT, K::TAB_INTOUTPUT, X}},
    /* 190 */ {"TBL_FIND",   1, 1, 0x210, {K::TAB_DWORDINPUT, K::TAB_INTINPUT, K::TAB_WORDOUTPUT, K::TAB_U8_CONST}},
    /* 191 */ {"XMT",        1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 192 */ {"RCV",        1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 193 */ {"NETR",       1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 194 */ {"NETW",       1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 195 */ {"GET_ADDR",   1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 196 */ {"SET_ADDR",   1, 1, 0x204, {K::TAB_BYTEOUTPUT, K::TAB_U8_CONST, X, X}},
    /* 197 */ {"CLR_B",      1, 1, 0x212, {K::TAB_BYTEOUTPUT1, X, X, X}},
    /* 198 */ {"SR_B",       2, 1, 0x212, {K::TAB_BYTEOUTPUT1, X, X, X}},
    /* 199 */ {"CLR_W",      1, 1, 0x212, {K::TAB_WORDOUTPUT, X, X, X}},
    /* 200 */ {"CLR_D",      1, 1, 0x212, {K::TAB_DWORDOUTPUT, X, X, X}},
    /* 201 */ {"SYSRD",      1, 1, 0x212, {K::TAB_U16_CONST, K::TAB_VBONLY, X, X}},
    /* 202 */ {"SYSWR",      1, 1, 0x212, {K::TAB_U16_CONST, K::TAB_VBONLY, X, X}},
};

// Upper bound of the slot table, reached only if every row used four operands: 4 * 183 = 732. Most
// rows use fewer, so slotCount marks the end of the real data, not this size.
constexpr int kMaxSlots = 4 * kDescCount;

// Holds descriptors and slots together, so one constant evaluation fills both and the slot indexes
// in the descriptors belong to the slots beside them.
struct Tables {
    // In row order, indexed by id minus ElemType_First. The empty braces here and below matter:
    // before C++20 a constexpr function may not create an object with uninitialised members.
    std::array<ElemDesc, kDescCount> desc{};
    // Operand kinds of all instructions, one run after another. Places from slotCount on hold 0,
    // not -1, so they must not be read as kinds.
    std::array<int8_t, kMaxSlots> slots{};
    // The number of slots filled. While the tables are being built it is also the first slot of
    // the next descriptor.
    int slotCount = 0;
};

// Lays the operands of all descriptors end to end into one slot table.
constexpr Tables BuildTables()
{
    // This runs in the compiler, where an index outside an array is an error, so a mistake in the
    // filling stops the build. Writing to std::array elements in a constant expression needs
    // C++17.
    Tables t;
    for (int i = 0; i < kDescCount; ++i) {
        const DescRow& r = kRows[i];
        uint32_t n = 0;
        // The bound is tested before the element is read. A full row such as TBL_FIND has no X,
        // and without this order operands[4] would be read past the end.
        while (n < 4 && r.operands[n] != X)
            ++n;
        // The first slot is recorded before the loop below moves slotCount on. Ids 20 to 25 have
        // one operand each and take slots 0 to 5. Ids 26 to 28 have none and record first slot 6
        // with count 0. Id 29 then takes slots 6 and 7, and id 30 starts at 8. The values are
        // passed by position, so their order must match the members of ElemDesc.
        t.desc[i] = ElemDesc{r.inputs, n, static_cast<uint32_t>(t.slotCount), r.kind, r.classCode, r.name};
        // slotCount is both write index and running total, which leaves no gaps: operand k of a
        // row ends up at its first slot plus k. ElemDesc_OperandKind relies on this.
        for (uint32_t k = 0; k < n; ++k)
            t.slots[t.slotCount++] = r.operands[k];
    }
    // slotCount is now the sum of all operand counts, the bound that OperandSlot_Kind checks
    // against.
    return t;
}

// Evaluated at compile time, so the tables are ready before the constructor of any global object
// runs, and threads can read them without a lock. ElemDesc_Get hands out pointers into this
// object, which stay valid until the program ends.
constexpr Tables kTables = BuildTables();

// UTF-8 texts in the order of kRows, found by the same subtraction: id 55 is entry 35. A line
// inserted here but not in kRows, or the other way round, shifts the texts of the ids after it.
// The name in a text can differ from the mnemonic of the row: id 35 is |=W| there and |= I| here.
const char* const kDescriptions[kDescCount] = {
    /*  20 */ "-| |- 常开触点",
    /*  21 */ "-|/|- 常闭触点",
    /*  22 */ "-| I |- 立即输出触点",
    /*  23 */ "-| I/ |- 立即输出非触点",
    /*  24 */ "-|↑|- 上升沿触点",
    /*  25 */ "-|↓|- 下降沿触点",
    /*  26 */ "-|P|- 上升沿转化",
    /*  27 */ "-|N|- 下降沿转化",
    /*  28 */ "-|NOT|- 非触点",
    /*  29 */ "-|= B|- 无符号8位数等于触点",
    /*  30 */ "-|<>B|- 无符号8位数不等触点",
    /*  31 */ "-|>=B|- 无符号8位数大于等于触点",
    /*  32 */ "-|<=B|- 无符号8位数小于等于触点",
    /*  33 */ "-|> B|- 无符号8位数大于触点",
    /*  34 */ "-|< B|- 无符号8位数小于触点",
    /*  35 */ "-|= I|- 有符合16位数等于触点",
    /*  36 */ "-|<>I|- 有符合16位数不等触点",
    /*  37 */ "-|>=I|- 有符合16位数大于等于触点",
    /*  38 */ "-|<=I|- 有符合16位数小于等于触点",
    /*  39 */ "-|> I|- 有符合16位数大于触点",
    /*  40 */ "-|< I|- 有符合16位数小于触点",
    /*  41 */ "-|= D|- 有符合32位数等于触点",
    /*  42 */ "-|<>D|- 有符合32位数不等触点",
    /*  43 */ "-|>=D|- 有符合32位数大于等于触点",
    /*  44 */ "-|<=D|- 有符合32位数小于等于触点",
    /*  45 */ "-|> D|- 有符合32位数大于触点",
    /*  46 */ "-|< D|- 有符合32位数小于触点",
    /*  47 */ "-|= R|- 浮点数等于触点",
    /*  48 */ "-|<>R|- 浮点数不等触点",
    /*  49 */ "-|>=R|- 浮点数大于等于触点",
    /*  50 */ "-|<=R|- 浮点数小于等于触点",
    /*  51 */ "-|> R|- 浮点数大于触点",
    /*  52 */ "-|< R|- 浮点数小于触点",
    /*  53 */ "-|==S|- Ascii字符串等于触点",
    /*  54 */ "-|<>S|- Ascii字符串不等触点",
    /*  55 */ "-( OUT ) 输出线圈",
    /*  56 */ "-(OUTI ) 立即输出线圈",
    /*  57 */ "-( SET ) 置位线圈",
    /*  58 */ "-(SETI ) 立即置位线圈",
    /*  59 */ "-( RST ) 复位线圈",
    /*  60 */ "-(RSTI ) 立即复位线圈",
    /*  61 */ "-( NOP ) 空操作",
    /*  62 */ "-( SC ) 步控指令",
    /*  63 */ "-( NEXT) Next (和FOR配合使用)",
    /*  64 */ "-( JMP ) 跳转",
    /*  65 */ "-(SCRT) 顺序控制",
    /*  66 */ "-(SCRE) 顺序控制结束",
    /*  67 */ "-(RET) 子程序返回",
    /*  68 */ "-( END ) 主程序结束",
    /*  69 */ "-( STOP) 停止PLC运行",
    /*  70 */ "-( WDR ) PLC时钟监测",
    /*  71 */ "-( MCS ) 主控母线开始",
    /*  72 */ "-( MCR ) 主控母线结束",
    /*  73 */ "-(ENI) 允许中断",
    /*  74 */ "-(DISI) 禁止中断",
    /*  75 */ "-(RETI) 中断程序返回",
    /*  76 */ "-[ SR ] SR触发器",
    /*  77 */ "-[ RS ] RS触发器",
    /*  78 */ "-[ FOR ] For循环 (和 NEXT 配合使用)",
    /*  79 */ "-[LBL] 程序分支标签 (n)",
    /*  80 */ "-[LSCR] 装载顺序控制",
    /*  81 */ "-[READ_RTC] 读实时时钟",
    /*  82 */ "-[SET_RTC] 设置实时时钟",
    /*  83 */ "-[CALL] 调用子程序",
    /*  84 */ "-[ATCH] 关联中断子程序",
    /*  85 */ "-[DTCH] 释放中断子程序",
    /*  86 */ "-[CTU] 上计数器",
    /*  87 */ "-[CTD] 下计数器",
    /*  88 */ "-[CTUD] 双向计数器",
    /*  89 */ "-[HDEF] 设置高速计数器",
    /*  90 */ "-[HSC] 高速计数器",
    /*  91 */ "-[PLS] 高速脉冲输出 (Q0.0 and Q0.1).",
    /*  92 */ "-[TOF] 延时OFF定时器",
    /*  93 */ "-[TON] 延时ON定时器",
    /*  94 */ "-[TONR] 保持型延时ON定时器",
    /*  95 */ "-[B_I] byte转化成16位符号数",
    /*  96 */ "-[I_B] 16位符号数转化成8为无符号数",
    /*  97 */ "-[I_DI] 16位符号数转化成32为无符号数",
    /*  98 */ "-[DI_I] 32位符号数转化成16为无符号数",
    /*  99 */ "-[DI_R] 32位符号数转化成浮点数",
    /* 100 */ "-[BCD_I] BCD码转16位无符号数",
    /* 101 */ "-[I_BCD] 16位无符号数转化成BCD码",
    /* 102 */ "-[ROUND] 取整（四舍五入）",
    /* 103 */ "-[TRUNC] 取整（舍去小数",
    /* 104 */ "-[ITA] 整数至 ASCII",
    /* 105 */ "-[DTA] 32位整数至 ASCII",
    /* 106 */ "-[RTA] 实数至 ASCII",
    /* 107 */ "-[DECO] 8bit解码",
    /* 108 */ "-[ENCO] 16bit编码",
    /* 109 */ "-[ATH] ASCII 至十六进制数",
    /* 110 */ "-[SEG] 7段LED码转化",
    /* 111 */ "-[GRAY] 格雷码转BCD",
    /* 112 */ "-[HTA] 十六进制数至 ASCII",
    /* 113 */ "-[I_S] 整数至字符串",
    /* 114 */ "-[DI_S] 32位整数至字符串",
    /* 115 */ "-[R_S] 实数至字符串",
    /* 116 */ "-[S_I] 字符串至整数",
    /* 117 */ "-[S_DI] 字符串至32位整数",
    /* 118 */ "-[S_R] 字符串至实数",
    /* 119 */ "-[STR_LEN] 查找字符串长度",
    /* 120 */ "-[STR_CPY] 将字符串 1 复制至字符串 2",
    /* 121 */ "-[SSTR_CPY] 从字符串复制子字符串",
    /* 122 */ "-[SSR_CAT] 连接字符串",
    /* 123 */ "-[STR_FIND]在字符串 1 中查找字符串 2",
    /* 124 */ "-[CHR_FIND] 在字符串中查找字符",
    /* 125 */ "-[ADD_I] 16位符号数加",
    /* 126 */ "-[ADD_DI] 32位符合数加",
    /* 127 */ "-[SUB_I] 16位符号数减",
    /* 128 */ "-[SUB_DI] 32位符合数减",
    /* 129 */ "-[MUL] 16位符号数乘结果为32位符合数",
    /* 130 */ "-[MUL_I] 6位符号数乘结果为16位符合数",
    /* 131 */ "-[MUL_DI] 32位符号数乘结果为32位符合数",
    /* 132 */ "-[DIV] 16位符号数除结果为除数和余数",
    /* 133 */ "-[DIV_I] 16位符号数除舍弃余数",
    /* 134 */ "-[DIV_DI] 32位符号数除舍弃余数",
    /* 135 */ "-[INC_B] 8位无符号数加1",
    /* 136 */ "-[INC_W] 16位无符号数加1",
    /* 137 */ "-[INC_DW] 32位无符号数加1",
    /* 138 */ "-[DEC_B] 8位无符号数减1",
    /* 139 */ "-[DEC_W] 16位无符号数减1",
    /* 140 */ "-[DEC_DW] 32位无符号数减1",
    /* 141 */ "-[INV_B] 8位无符号数取反",
    /* 142 */ "-[INV_W] 16位无符号数取反",
    /* 143 */ "-[INV_DW] 16位无符号数取反",
    /* 144 */ "-[AND_B] 8位无符号数位与",
    /* 145 */ "-[AND_W] 16位无符号数位与",
    /* 146 */ "-[AND_DW] 32位无符号数位与",
    /* 147 */ "-[OR_B] 8位无符号数位或",
    /* 148 */ "-[OR_W] 16位无符号数位或",
    /* 149 */ "-[OR_DW] 32位无符号数位或",
    /* 150 */ "-[XOR_B] 8位无符号数异或",
    /* 151 */ "-[XOR_W] 16位无符号数异或",
    /* 152 */ "-[XOR_DW] 32位无符号数异或",
    /* 153 */ "-[SHL_B] 8位无符号数左移位",
    /* 154 */ "-[SHL_W] 16位无符号数左移位",
    /* 155 */ "-[SHL_DW] 32位无符号数左移位",
    /* 156 */ "-[SHR_B] 8位无符号数右移位",
    /* 157 */ "-[SHR_W] 16位无符号数右移位",
    /* 158 */ "-[SHR_DW] 32位无符号数右移位",
    /* 159 */ "-[ROL_B] 8位无符号数循环左移位",
    /* 160 */ "-[ROL_W] 16位无符号数循环左移位",
    /* 161 */ "-[ROL_DW] 32位无符号数循环左移位",
    /* 162 */ "-[ROR_B] 8位无符号数循环右移位",
    /* 163 */ "-[ROR_W] 16位无符号数循环右移位",
    /* 164 */ "-[ROR_DW] 32位无符号数循环右移位",
    /* 165 */ "-[ADD_R] 32位浮点加",
    /* 166 */ "-[SUB_R] 32位浮点减",
    /* 167 */ "-[MUL_R] 32位浮点乘",
    /* 168 */ "-[DIV_R] 32位浮点除",
    /* 169 */ "-[SQRT] 平方根",
    /* 170 */ "-[SIN] 正弦",
    /* 171 */ "-[COS] 余弦",
    /* 172 */ "-[TAN] 正切",
    /* 173 */ "-[LN] 自然对数",
    /* 174 */ "-[EXP] 自然指数",
    /* 175 */ "-[PID] PID控制",
    /* 176 */ "-[MOV_B] 传送字节",
    /* 177 */ "-[MOV_W] 传送字",
    /* 178 */ "-[MOV_DW] 传送双字",
    /* 179 */ "-[MOV_R] 传送浮点数",
    /* 180 */ "-[BLKMOV_B] 批量传送字节",
    /* 181 */ "-[BLKMOV_W] 批量传送字",
    /* 182 */ "-[BLKMOV_DW] 批量传送双字",
    /* 183 */ "-[MOV_BIR] 立即从输入点读入字节",
    /* 184 */ "-[MOV_BIW] 立即传送字到输出点",
    /* 185 */ "-[SWAP] 16位数高低位互换",
    /* 186 */ "-[LIFO] 后进先出",
    /* 187 */ "-[FIFO] 先进先出",
    /* 188 */ "-[ADD_T_TBL] 表格增加",
    /* 189 */ "-[FILL_N] 存储区填充",
    /* 190 */ "-[TBL_FIND] 表格查找",
    /* 191 */ "-[XMT] 发送",
    /* 192 */ "-[RCV] 接收",
    /* 193 */ "-[NETR] 读指定网络",
    /* 194 */ "-[NETW] 写指定网络 ",
    /* 195 */ "-[GET_ADDR] 获取网络地址",
    /* 196 */ "-[SET_ADDR] 设置网络地址",
    /* 197 */ "-[CLR_B] 清除字节",
    /* 198 */ "-[SR_B] 字节移位指令",
    /* 199 */ "-[CLR_W] 清除字",
    /* 200 */ "-[CLR_D] 清除双字",
    /* 201 */ "-[SYSRD] 系统数据读取",
    /* 202 */ "-[SYSWR] 系统数据写入",
};

// Pairs a class code with its name. The code is 32 bits wide like the result of ElemDesc_GetClass,
// although the rows hold it in 16.
struct ClassName {
    uint32_t code;
    const char* name;
};

// The 21 classes in rising order of code. ElemClass_Codes hands the codes out in this order, so
// moving an entry is visible to its callers. Each code used in kRows occurs here once; with a
// repeated code the search in ElemClass_Name would find only the first entry.
const ClassName kClassNames[] = {
    {0x001, "ContactsBit"},   {0x005, "ContactsCompare"}, {0x102, "CoilsBit"},
    {0x10A, "CoilsInterrupt"}, {0x10D, "CoilsPC"},        {0x202, "BoxsBit"},
    {0x203, "BoxsClock"},     {0x204, "BoxsComm"},        {0x206, "BoxsConvert"},
    {0x207, "BoxsCounter"},   {0x208, "BoxsfMath"},       {0x209, "BoxsMath"},
    {0x20A, "BoxsInterrupt"}, {0x20B, "BoxsLogical"},     {0x20C, "BoxsMove"},
    {0x20D, "BoxsPC"},        {0x20E, "BoxsSft_R"},       {0x20F, "BoxsString"},
    {0x210, "BoxsTable"},     {0x211, "BoxsTimers"},      {0x212, "BoxsOther"},
};

// Taken from the array itself, so a new class is counted without a second edit.
constexpr int kClassCount = sizeof kClassNames / sizeof kClassNames[0];

// Supplies the codes as a plain uint32_t array. kClassNames cannot serve as one, because a name
// pointer lies beside each code there. Code i belongs to entry i of kClassNames.
const uint32_t* ClassCodes()
{
    // Filled on the first call and kept, so the returned pointer stays valid and is the same on
    // later calls. The language guarantees that a local static is initialised once, even when two
    // threads arrive together.
    static const auto codes = [] {
        std::array<uint32_t, kClassCount> c{};
        for (int i = 0; i < kClassCount; ++i)
            c[i] = kClassNames[i].code;
        return c;
    }();
    return codes.data();
}

} // namespace

// Turns an id into its descriptor; the getters below build on it and replace null by a default. A
// caller that uses the pointer directly must test it, since an id outside the table gives null.
// The descriptor belongs to kTables and must not be freed.
const ElemDesc* ElemDesc_Get(int id)
{
    // The range is half open: 19 and 203 are refused, and 202 gives entry 182. Without this test
    // such ids would index outside the array.
    if (id < ElemType_First || id >= ElemType_End)
        return nullptr;
    return &kTables.desc[id - ElemType_First];
}

// Gives 0 for an unknown id. No row has 0 inputs, so here the result also tells whether the id
// exists.
uint32_t ElemDesc_GetInputs(int id)
{
    const ElemDesc* d = ElemDesc_Get(id);
    return d ? d->inputs : 0;
}

// 0 has two meanings: an unknown id, or an instruction without operands such as NOP or END.
// ElemDesc_Get tells them apart.
uint32_t ElemDesc_GetOperandCount(int id)
{
    const ElemDesc* d = ElemDesc_Get(id);
    return d ? d->operandCount : 0;
}

// Start of the instruction's run of slots, to be used together with ElemDesc_GetOperandCount.
// Alone it can mislead: id 26 has no operands and gives 6, a slot that belongs to id 29, and an
// unknown id gives 0, the slot of id 20.
uint32_t ElemDesc_GetFirstSlot(int id)
{
    const ElemDesc* d = ElemDesc_Get(id);
    return d ? d->firstSlot : 0;
}

// The wiring rule; ElemDesc_OperandKind gives the kinds of operands. An unknown id gives 0, which
// is also the rule of the contacts, so a caller that must tell them apart has to check the id
// first.
uint32_t ElemDesc_GetKind(int id)
{
    const ElemDesc* d = ElemDesc_Get(id);
    return d ? d->kind : 0;
}

// An unknown id gives 0, a code that no class has. Id 125 gives 0x209, which ElemClass_Name turns
// into BoxsMath; id 5 gives 0, which it turns into an empty string.
uint32_t ElemDesc_GetClass(int id)
{
    const ElemDesc* d = ElemDesc_Get(id);
    return d ? d->classCode : 0;
}

// Takes an absolute slot of the shared table, while ElemDesc_OperandKind counts from the start of
// an instruction. The upper bound is slotCount and not the array size, because the unused places
// hold 0 and could be taken for a kind. Outside the bounds the result is -1.
int OperandSlot_Kind(int slot)
{
    return slot >= 0 && slot < kTables.slotCount ? kTables.slots[slot] : -1;
}

// Slots in use over all instructions, not the capacity of the array. A loop over OperandSlot_Kind
// runs from 0 to one less than this.
int OperandSlot_Count()
{
    return kTables.slotCount;
}

// The index counts from 0 within the instruction. For id 29, |=B|, index 1 reads slot 6 + 1 = 7.
int ElemDesc_OperandKind(int id, int index)
{
    const ElemDesc* d = ElemDesc_Get(id);
    // The index is held against the instruction's own count. Index 2 of id 29 would otherwise read
    // slot 8, which is in range but belongs to id 30, so the check in OperandSlot_Kind would not
    // catch it.
    if (!d || index < 0 || static_cast<uint32_t>(index) >= d->operandCount)
        return -1;
    return OperandSlot_Kind(static_cast<int>(d->firstSlot) + index);
}

// True for SR, RS, CTU, CTD, CTUD, TONR and SR_B. An unknown id has 0 inputs and so gives false.
bool ElemType_IsMultiInput(int id)
{
    return ElemDesc_GetInputs(id) > 1;
}

// Checks the range itself, because the descriptions are kept apart from the descriptors. An
// unknown id gives an empty text.
wxString ElemType_GetDescription(int id)
{
    if (id < ElemType_First || id >= ElemType_End)
        return wxString();
    // FromUTF8 names the encoding, so the Chinese text does not depend on the locale of the
    // running program.
    return wxString::FromUTF8(kDescriptions[id - ElemType_First]);
}

// Searches the entries one by one for the exact code; a bare family value such as 0x200 is not
// found. An unknown code gives an empty string and not null, so the result can be used as text
// without a test.
const char* ElemClass_Name(uint32_t classCode)
{
    for (const ClassName& c : kClassNames)
        if (c.code == classCode)
            return c.name;
    return "";
}

// The array has no end mark, so a caller that walks it needs the count. `count` may be null when
// only the pointer is wanted. The array is owned by ClassCodes and must not be freed.
const uint32_t* ElemClass_Codes(int* count)
{
    if (count)
        *count = kClassCount;
    return ClassCodes();
}
