/*
 * Supplies the instruction-list texts of contacts and turns instruction mnemonics into numeric
 * codes. The contact forms are three parallel arrays indexed by element id; the opcode and variant
 * tables are searched by name, through hash maps built from them on first use. Both name searches
 * end in one shared function that applies the rule for position 0. The number spaces are
 * independent: TON is element 93, opcode 47 and variant 77.
 */
#include "ladder/model/codes/IlTables.h"

namespace {

// Offset and length shared by the three form arrays. The string compares 53 and 54 are contacts
// too, but 20 + 33 = 53 is already past the last row.
constexpr int kFormFirst = 20;
constexpr int kFormCount = 33; // contacts 20..52

// Row i belongs to element id 20 + i, so the three arrays must stay aligned with the element name
// table and with each other. For example "|=W|" is id 35, row 15, which reads "LDI=" here, "ANDI="
// and "ORI=" in the others; word compares are spelled with I, not W.
const char* const kLdForm[kFormCount] = {
    "LD", "LDN", "LDI", "LDNI", "LDP", "LDF", "LD_EU_Err", "LD_ED_Err", "LD_INV_Err",
    "LDB=", "LDB<>", "LDB>=", "LDB<=", "LDB>", "LDB<",
    "LDI=", "LDI<>", "LDI>=", "LDI<=", "LDI>", "LDI<",
    "LDD=", "LDD<>", "LDD>=", "LDD<=", "LDD>", "LDD<",
    "LDR=", "LDR<>", "LDR>=", "LDR<=", "LDR>", "LDR<",
};

// Ids 26 to 28 (|P|, |N|, |NOT|) have a usable form only in series: EU, ED and INV. The other two
// arrays hold texts ending in _Err in these rows, and those are in neither name table, so looking
// one up gives -1.
const char* const kAndForm[kFormCount] = {
    "AND", "ANDN", "ANDI", "ANDNI", "ANDP", "ANDF", "EU", "ED", "INV",
    "ANDB=", "ANDB<>", "ANDB>=", "ANDB<=", "ANDB>", "ANDB<",
    "ANDI=", "ANDI<>", "ANDI>=", "ANDI<=", "ANDI>", "ANDI<",
    "ANDD=", "ANDD<>", "ANDD>=", "ANDD<=", "ANDD>", "ANDD<",
    "ANDR=", "ANDR<>", "ANDR>=", "ANDR<=", "ANDR>", "ANDR<",
};

// A form text is not always an opcode name: "OR" is opcode 5, but "ORB=" is in neither table,
// where byte compares appear as CMP_U8_OR. "ORB" without the sign is a different instruction,
// opcode 17.
const char* const kOrForm[kFormCount] = {
    "OR", "ORN", "ORI", "ORNI", "ORP", "ORF", "OR_EU_Err", "OR_ED_Err", "OR_INV_Err",
    "ORB=", "ORB<>", "ORB>=", "ORB<=", "ORB>", "ORB<",
    "ORI=", "ORI<>", "ORI>=", "ORI<=", "ORI>", "ORI<",
    "ORD=", "ORD<>", "ORD>=", "ORD<=", "ORD>", "ORD<",
    "ORR=", "ORR<>", "ORR>=", "ORR<=", "ORR>", "ORR<",
};

// The range test keeps wire ids and negative ids from indexing outside the array. The array length
// is lost in the pointer parameter, so `table` must have kFormCount entries.
const char* Form(const char* const* table, int id)
{
    return id >= kFormFirst && id < kFormFirst + kFormCount ? table[id - kFormFirst] : "";
}

// emplace keeps an entry that is already there, so of two equal names the first position would
// win. Each of the `count` slots must hold a name, since a null pointer cannot become a
// std::string key.
IlNameMap MakeIlMap(const char* const* names, int count)
{
    IlNameMap map;
    for (int i = 0; i < count; ++i)
        map.emplace(names[i], i);
    return map;
}

// Being a function-local static, the map is complete before a caller sees it, even during static
// initialisation, and concurrent first calls build it once.
const IlNameMap& OpcodeMap()
{
    static const IlNameMap map = MakeIlMap(g_IlOpTable, IlOp_Count);
    return map;
}

// Must not be swapped with the opcode map: positions agree up to OUT at 7 and then part. MPS is
// opcode 8 but variant 10, and variant 8 is OUT_MCS, so a mix-up gives a plausible but wrong code.
const IlNameMap& VariantMap()
{
    static const IlNameMap map = MakeIlMap(g_IlOpExTable, IlOpEx_Count);
    return map;
}

} // namespace

// The extern declaration in the header gives this const array external linkage; without it the
// array would be local to this source. Spellings differ from the element names in places: element
// "TOF" is "TOFF" here, at 48, and looking up "TOF" gives -1. As positions are codes, a new name
// belongs after the last one, with IlOp_Count raised.
const char* const g_IlOpTable[IlOp_Count] = {
    /*   0 */ "END", "LD", "LDN", "AND", "ANDN", "OR", "ORN", "OUT",
    /*   8 */ "MPS", "MPR", "MPP", "MCR", "MCS", "SET", "RST", "INV",
    /*  16 */ "ANDB", "ORB", "SC", "LDP", "ANDP", "ORP", "LDF", "ANDF",
    /*  24 */ "ORF", "LSCR", "SCRT", "SCRE", "CMP_U8_LD", "CMP_U8_AND", "CMP_U8_OR", "CMP_I16_LD",
    /*  32 */ "CMP_I16_AND", "CMP_I16_OR", "CMP_I32_LD", "CMP_I32_AND", "CMP_I32_OR", "MOVB", "MOVW", "MOVD",
    /*  40 */ "BLKMOVB", "BLKMOVW", "BLKMOVD", "SWAP", "MOV_BIW", "MOV_BIR", "CALL", "TON",
    /*  48 */ "TOFF", "TONR", "CTU", "CTD", "CTUD", "B_I", "I_B", "I_DI",
    /*  56 */ "DI_I", "BCD_I", "I_BCD", "ITA", "DTA", "DECO", "ENCO", "ATH",
    /*  64 */ "SEG", "GRAY", "HTA", "I_S", "DI_S", "S_I", "S_DI", "ADD_I",
    /*  72 */ "ADD_DI", "SUB_I", "SUB_DI", "MUL", "MUL_I", "MUL_DI", "DIV", "DIV_I",
    /*  80 */ "DIV_DI", "INC_B", "INC_W", "INC_DW", "DEC_B", "DEC_W", "DEC_DW", "INV_B",
    /*  88 */ "INV_W", "INV_DW", "AND_B", "AND_W", "AND_DW", "OR_B", "OR_W", "OR_DW",
    /*  96 */ "XOR_B", "XOR_W", "XOR_DW", "SHL_B", "SHL_W", "SHL_DW", "SHR_B", "SHR_W",
    /* 104 */ "SHR_DW", "ROL_B", "ROL_W", "ROL_DW", "ROR_B", "ROR_W", "ROR_DW", "CLRB",
    /* 112 */ "CLRW", "CLRD", "SR_B", "LIFO", "FIFO", "ADD_T_TBL", "FILL_N", "TBL_FIND",
    /* 120 */ "ENI", "DISI", "CN_RETI", "ATCH", "DTCH", "FOR", "NEX", "JMP",
    /* 128 */ "CN_RET", "CN_END", "STOP", "WDR", "DIAG_LED", "XMT", "RCV", "NETR",
    /* 136 */ "NETW", "GET_ADDR", "SET_ADDR", "READ_RTC", "SET_RTC", "STR_LEN", "STR_CPY", "SSTR_CPY",
    /* 144 */ "SSR_CAT", "STR_FIND", "CHR_FIND", "I_LD", "I_LDN", "I_AND", "I_ANDN", "I_OR",
    /* 152 */ "I_ORN", "PLS_P", "PLS_N", "SETN", "RSTN", "OUTI", "I_SETN", "I_RETN",
    /* 160 */ "SR", "RS", "CMP_STR_LD", "CMP_STR_AND", "CMP_STR_OR", "CMP_R32_LD", "CMP_R32_AND", "CMP_R32_OR",
    /* 168 */ "ADD_R", "SUB_R", "MUL_R", "DIV_R", "SQRT", "SIN", "COS", "TAN",
    /* 176 */ "LN", "EXP", "PID", "DI_R", "ROUND", "TRUNC", "RTA", "R_S",
    /* 184 */ "S_R", "HDEF", "HSC", "PLS", "SYSRD", "SYSWR",
};

// Many instructions take three neighbouring slots in the order _MCS, _SCRT, plain, such as TON_MCS
// 75, TON_SCRT 76, TON 77. The pattern is not uniform: OUT, SET and RST put the plain form first
// (OUT 7, OUT_MCS 8, OUT_SCRT 9), MCS and SC have no _SCRT form, and LD has a single slot. Find a
// variant by its full name, not by an offset from the plain one.
const char* const g_IlOpExTable[IlOpEx_Count] = {
    /*   0 */ "END", "LD", "LDN", "AND", "ANDN", "OR",
    /*   6 */ "ORN", "OUT", "OUT_MCS", "OUT_SCRT", "MPS", "MPR",
    /*  12 */ "MPP", "MCR", "MCS_MCS", "MCS", "SET", "SET_MCS",
    /*  18 */ "SET_SCRT", "RST", "RST_MCS", "RST_SCRT", "INV", "ANDB",
    /*  24 */ "ORB", "SC_MCS", "SC", "LDP", "ANDP", "ORP",
    /*  30 */ "LDF", "ANDF", "ORF", "LSCR", "SCRT", "SCRE",
    /*  36 */ "CMP_U8_LD", "CMP_U8_AND", "CMP_U8_OR", "CMP_I16_LD", "CMP_I16_AND", "CMP_I16_OR",
    /*  42 */ "CMP_I32_LD", "CMP_I32_AND", "CMP_I32_OR", "MOVB_MCS", "MOVB_SCRT", "MOVB",
    /*  48 */ "MOVW_MCS", "MOVW_SCRT", "MOVW", "MOVD_MCS", "MOVD_SCRT", "MOVD",
    /*  54 */ "BLKMOVB_MCS", "BLKMOVB_SCRT", "BLKMOVB", "BLKMOVW_MCS", "BLKMOVW_SCRT", "BLKMOVW",
    /*  60 */ "BLKMOVD_MCS", "BLKMOVD_SCRT", "BLKMOVD", "SWAP_MCS", "SWAP_SCRT", "SWAP",
    /*  66 */ "MOV_BIW_MCS", "MOV_BIW_SCRT", "MOV_BIW", "MOV_BIR_MCS", "MOV_BIR_SCRT", "MOV_BIR",
    /*  72 */ "CALL_MCS", "CALL_SCRT", "CALL", "TON_MCS", "TON_SCRT", "TON",
    /*  78 */ "TOFF_MCS", "TOFF_SCRT", "TOFF", "TONR_MCS", "TONR_SCRT", "TONR",
    /*  84 */ "CTU_MCS", "CTU_SCRT", "CTU", "CTD_MCS", "CTD_SCRT", "CTD",
    /*  90 */ "CTUD_MCS", "CTUD_SCRT", "CTUD", "B_I_MCS", "B_I_SCRT", "B_I",
    /*  96 */ "I_B_MCS", "I_B_SCRT", "I_B", "I_DI_MCS", "I_DI_SCRT", "I_DI",
    /* 102 */ "DI_I_MCS", "DI_I_SCRT", "DI_I", "BCD_I_MCS", "BCD_I_SCRT", "BCD_I",
    /* 108 */ "I_BCD_MCS", "I_BCD_SCRT", "I_BCD", "ITA_MCS", "ITA_SCRT", "ITA",
    /* 114 */ "DTA_MCS", "DTA_SCRT", "DTA", "DECO_MCS", "DECO_SCRT", "DECO",
    /* 120 */ "ENCO_MCS", "ENCO_SCRT", "ENCO", "ATH_MCS", "ATH_SCRT", "ATH",
    /* 126 */ "SEG_MCS", "SEG_SCRT", "SEG", "GRAY_MCS", "GRAY_SCRT", "GRAY",
    /* 132 */ "HTA_MCS", "HTA_SCRT", "HTA", "I_S_MCS", "I_S_SCRT", "I_S",
    /* 138 */ "DI_S_MCS", "DI_S_SCRT", "DI_S", "S_I_MCS", "S_I_SCRT", "S_I",
    /* 144 */ "S_DI_MCS", "S_DI_SCRT", "S_DI", "ADD_I_MCS", "ADD_I_SCRT", "ADD_I",
    /* 150 */ "ADD_DI_MCS", "ADD_DI_SCRT", "ADD_DI", "SUB_I_MCS", "SUB_I_SCRT", "SUB_I",
    /* 156 */ "SUB_DI_MCS", "SUB_DI_SCRT", "SUB_DI", "MUL_MCS", "MUL_SCRT", "MUL",
    /* 162 */ "MUL_I_MCS", "MUL_I_SCRT", "MUL_I", "MUL_DI_MCS", "MUL_DI_SCRT", "MUL_DI",
    /* 168 */ "DIV_MCS", "DIV_SCRT", "DIV", "DIV_I_MCS", "DIV_I_SCRT", "DIV_I",
    /* 174 */ "DIV_DI_MCS", "DIV_DI_SCRT", "DIV_DI", "INC_B_MCS", "INC_B_SCRT", "INC_B",
    /* 180 */ "INC_W_MCS", "INC_W_SCRT", "INC_W", "INC_DW_MCS", "INC_DW_SCRT", "INC_DW",
    /* 186 */ "DEC_B_MCS", "DEC_B_SCRT", "DEC_B", "DEC_W_MCS", "DEC_W_SCRT", "DEC_W",
    /* 192 */ "DEC_DW_MCS", "DEC_DW_SCRT", "DEC_DW", "INV_B_MCS", "INV_B_SCRT", "INV_B",
    /* 198 */ "INV_W_MCS", "INV_W_SCRT", "INV_W", "INV_DW_MCS", "INV_DW_SCRT", "INV_DW",
    /* 204 */ "AND_B_MCS", "AND_B_SCRT", "AND_B", "AND_W_MCS", "AND_W_SCRT", "AND_W",
    /* 210 */ "AND_DW_MCS", "AND_DW_SCRT", "AND_DW", "OR_B_MCS", "OR_B_SCRT", "OR_B",
    /* 216 */ "OR_W_MCS", "OR_W_SCRT", "OR_W", "OR_DW_MCS", "OR_DW_SCRT", "OR_DW",
    /* 222 */ "XOR_B_MCS", "XOR_B_SCRT", "XOR_B", "XOR_W_MCS", "XOR_W_SCRT", "XOR_W",
    /* 228 */ "XOR_DW_MCS", "XOR_DW_SCRT", "XOR_DW", "SHL_B_MCS", "SHL_B_SCRT", "SHL_B",
    /* 234 */ "SHL_W_MCS", "SHL_W_SCRT", "SHL_W", "SHL_DW_MCS", "SHL_DW_SCRT", "SHL_DW",
    /* 240 */ "SHR_B_MCS", "SHR_B_SCRT", "SHR_B", "SHR_W_MCS", "SHR_W_SCRT", "SHR_W",
    /* 246 */ "SHR_DW_MCS", "SHR_DW_SCRT", "SHR_DW", "ROL_B_MCS", "ROL_B_SCRT", "ROL_B",
    /* 252 */ "ROL_W_MCS", "ROL_W_SCRT", "ROL_W", "ROL_DW_MCS", "ROL_DW_SCRT", "ROL_DW",
    /* 258 */ "ROR_B_MCS", "ROR_B_SCRT", "ROR_B", "ROR_W_MCS", "ROR_W_SCRT", "ROR_W",
    /* 264 */ "ROR_DW_MCS", "ROR_DW_SCRT", "ROR_DW", "CLRB_MCS", "CLRB_SCRT", "CLRB",
    /* 270 */ "CLRW_MCS", "CLRW_SCRT", "CLRW", "CLRD_MCS", "CLRD_SCRT", "CLRD",
    /* 276 */ "SR_B_MCS", "SR_B_SCRT", "SR_B", "LIFO_MCS", "LIFO_SCRT", "LIFO",
    /* 282 */ "FIFO_MCS", "FIFO_SCRT", "FIFO", "ADD_T_TBL_MCS", "ADD_T_TBL_SCRT", "ADD_T_TBL",
    /* 288 */ "FILL_N_MCS", "FILL_N_SCRT", "FILL_N", "TBL_FIND_MCS", "TBL_FIND_SCRT", "TBL_FIND",
    /* 294 */ "ENI_MCS", "ENI_SCRT", "ENI", "DISI_MCS", "DISI_SCRT", "DISI",
    /* 300 */ "CN_RETI", "ATCH_MCS", "ATCH_SCRT", "ATCH", "DTCH_MCS", "DTCH_SCRT",
    /* 306 */ "DTCH", "FOR_MCS", "FOR_SCRT", "FOR", "NEX", "JMP_MCS",
    /* 312 */ "JMP_SCRT", "JMP", "CN_RET", "CN_END", "STOP", "WDR_MCS",
    /* 318 */ "WDR_SCRT", "WDR", "DIAG_LED_MCS", "DIAG_LED_SCRT", "DIAG_LED", "XMT_MCS",
    /* 324 */ "XMT_SCRT", "XMT", "RCV_MCS", "RCV_SCRT", "RCV", "NETR_MCS",
    /* 330 */ "NETR_SCRT", "NETR", "NETW_MCS", "NETW_SCRT", "NETW", "GET_ADDR_MCS",
    /* 336 */ "GET_ADDR_SCRT", "GET_ADDR", "SET_ADDR_MCS", "SET_ADDR_SCRT", "SET_ADDR", "READ_RTC_MCS",
    /* 342 */ "READ_RTC_SCRT", "READ_RTC", "SET_RTC_MCS", "SET_RTC_SCRT", "SET_RTC", "STR_LEN_MCS",
    /* 348 */ "STR_LEN_SCRT", "STR_LEN", "STR_CPY_MCS", "STR_CPY_SCRT", "STR_CPY", "SSTR_CPY_MCS",
    /* 354 */ "SSTR_CPY_SCRT", "SSTR_CPY", "SSR_CAT_MCS", "SSR_CAT_SCRT", "SSR_CAT", "STR_FIND_MCS",
    /* 360 */ "STR_FIND_SCRT", "STR_FIND", "CHR_FIND_MCS", "CHR_FIND_SCRT", "CHR_FIND", "I_LD",
    /* 366 */ "I_LDN", "I_AND", "I_ANDN", "I_OR", "I_ORN", "PLS_P",
    /* 372 */ "PLS_N", "SETN_MCS", "SETN_SCRT", "SETN", "RSTN_MCS", "RSTN_SCRT",
    /* 378 */ "RSTN", "OUTI_MCS", "OUTI_SCRT", "OUTI", "I_SETN_MCS", "I_SETN_SCRT",
    /* 384 */ "I_SETN", "I_RETN_MCS", "I_RETN_SCRT", "I_RETN", "SR_MCS", "SR_SCRT",
    /* 390 */ "SR", "RS_MCS", "RS_SCRT", "RS", "CMP_STR_LD", "CMP_STR_AND",
    /* 396 */ "CMP_STR_OR", "CMP_R32_LD", "CMP_R32_AND", "CMP_R32_OR", "ADD_R_MCS", "ADD_R_SCRT",
    /* 402 */ "ADD_R", "SUB_R_MCS", "SUB_R_SCRT", "SUB_R", "MUL_R_MCS", "MUL_R_SCRT",
    /* 408 */ "MUL_R", "DIV_R_MCS", "DIV_R_SCRT", "DIV_R", "SQRT_MCS", "SQRT_SCRT",
    /* 414 */ "SQRT", "SIN_MCS", "SIN_SCRT", "SIN", "COS_MCS", "COS_SCRT",
    /* 420 */ "COS", "TAN_MCS", "TAN_SCRT", "TAN", "LN_MCS", "LN_SCRT",
    /* 426 */ "LN", "EXP_MCS", "EXP_SCRT", "EXP", "PID_MCS", "PID_SCRT",
    /* 432 */ "PID", "DI_R_MCS", "DI_R_SCRT", "DI_R", "ROUND_MCS", "ROUND_SCRT",
    /* 438 */ "ROUND", "TRUNC_MCS", "TRUNC_SCRT", "TRUNC", "RTA_MCS", "RTA_SCRT",
    /* 444 */ "RTA", "R_S_MCS", "R_S_SCRT", "R_S", "S_R_MCS", "S_R_SCRT",
    /* 450 */ "S_R", "HDEF_MCS", "HDEF_SCRT", "HDEF", "HSC_MCS", "HSC_SCRT",
    /* 456 */ "HSC", "PLS_MCS", "PLS_SCRT", "PLS", "SYSRD", "SYSWR",
};

const char* IlName_LdForm(int id)
{
    return Form(kLdForm, id);
}

const char* IlName_AndForm(int id)
{
    return Form(kAndForm, id);
}

const char* IlName_OrForm(int id)
{
    return Form(kOrForm, id);
}

int NameIndex_Lookup(std::string_view name, const IlNameMap& map)
{
    auto it = map.find(std::string(name));
    if (it == map.end())
        return -1;
    const bool isEnd = name == "END";
    // A result of 0 therefore proves the name was "END". With a map that stored "LD" at 0 or "END"
    // at 5, both would read as -1; in the two tables here "END" is at 0, so -1 means an unknown
    // name.
    if (it->second == 0)
        return isEnd ? 0 : -1;
    return isEnd ? -1 : it->second;
}

// Calling the accessors is what constructs the maps; the returned references are not needed. A
// repeated call rebuilds nothing.
void IlOp_BuildNameHash()
{
    OpcodeMap();
    VariantMap();
}

int IlOp_OpcodeOf(std::string_view mnemonic)
{
    return NameIndex_Lookup(mnemonic, OpcodeMap());
}

// Suffixed and plain names are separate keys: "SET" gives 16 and "SET_SCRT" gives 18, while
// "STOP_MCS" gives -1 because STOP has no section form.
int IlOp_VariantOf(std::string_view mnemonic)
{
    return NameIndex_Lookup(mnemonic, VariantMap());
}
