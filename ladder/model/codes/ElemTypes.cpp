/*
 * Translates between element ids and mnemonics from one positional table. Id to text indexes the
 * array directly; text to id goes through a hash index filled from the same array, so the two
 * directions agree. The index is a function-local static: whichever lookup or build call comes
 * first constructs it, and later calls only read it.
 */
#include "ladder/model/codes/ElemTypes.h"

#include <string>
#include <unordered_map>

namespace {

// A name's position is its id. A surplus name fails to compile, but a dropped one leaves a null
// pointer at the end, from which the index constructor would try to build a std::string.
const char* const kElemNames[ElemType_End] = {
    /*   0 */ "FREE", "HLINE", "PIN", "BODY", "R4", "R5", "R6", "R7",
    /*   8 */ "R8", "R9", "ANDB", "ORB", "MPS", "MPR", "MPP", "NETWORK",
    /*  16 */ "R16", "RUNLABLE", "R18", "R19", "||", "|/|", "|I|", "|NI|",
    /*  24 */ "|DP|", "|DF|", "|P|", "|N|", "|NOT|", "|=B|", "|<>B|", "|>=B|",
    /*  32 */ "|<=B|", "|>B|", "|<B|", "|=W|", "|<>W|", "|>=W|", "|<=W|", "|>W|",
    /*  40 */ "|<W|", "|=D|", "|<>D|", "|>=D|", "|<=D|", "|>D|", "|<D|", "|=R|",
    /*  48 */ "|<>R|", "|>=R|", "|<=R|", "|>R|", "|<R|", "|=S|", "|<>S|", "OUT",
    /*  56 */ "OUTI", "SET", "SETI", "RST", "RSTI", "NOP", "SC", "NEXT",
    /*  64 */ "JMP", "SCRT", "SCRE", "RET", "END", "STOP", "WDR", "MCS",
    /*  72 */ "MCR", "ENI", "DISI", "RETI", "SR", "RS", "FOR", "LBL",
    /*  80 */ "LSCR", "READ_RTC", "SET_RTC", "CALL", "ATCH", "DTCH", "CTU", "CTD",
    /*  88 */ "CTUD", "HDEF", "HSC", "PLS", "TOF", "TON", "TONR", "B_I",
    /*  96 */ "I_B", "I_DI", "DI_I", "DI_R", "BCD_I", "I_BCD", "ROUND", "TRUNC",
    /* 104 */ "ITA", "DTA", "RTA", "DECO", "ENCO", "ATH", "SEG", "GRAY",
    /* 112 */ "HTA", "I_S", "DI_S", "R_S", "S_I", "S_DI", "S_R", "STR_LEN",
    /* 120 */ "STR_CPY", "SSTR_CPY", "SSR_CAT", "STR_FIND", "CHR_FIND", "ADD_I", "ADD_DI", "SUB_I",
    /* 128 */ "SUB_DI", "MUL", "MUL_I", "MUL_DI", "DIV", "DIV_I", "DIV_DI", "INC_B",
    /* 136 */ "INC_W", "INC_DW", "DEC_B", "DEC_W", "DEC_DW", "INV_B", "INV_W", "INV_DW",
    /* 144 */ "AND_B", "AND_W", "AND_DW", "OR_B", "OR_W", "OR_DW", "XOR_B", "XOR_W",
    /* 152 */ "XOR_DW", "SHL_B", "SHL_W", "SHL_DW", "SHR_B", "SHR_W", "SHR_DW", "ROL_B",
    /* 160 */ "ROL_W", "ROL_DW", "ROR_B", "ROR_W", "ROR_DW", "ADD_R", "SUB_R", "MUL_R",
    /* 168 */ "DIV_R", "SQRT", "SIN", "COS", "TAN", "LN", "EXP", "PID",
    /* 176 */ "MOV_B", "MOV_W", "MOV_DW", "MOV_R", "BLKMOV_B", "BLKMOV_W", "BLKMOV_DW", "MOV_BIR",
    /* 184 */ "MOV_BIW", "SWAP", "LIFO", "FIFO", "ADD_T_TBL", "FILL_N", "TBL_FIND", "XMT",
    /* 192 */ "RCV", "NETR", "NETW", "GET_ADDR", "SET_ADDR", "CLR_B", "SR_B", "CLR_W",
    /* 200 */ "CLR_D", "SYSRD", "SYSWR",
};

class NameIndex
{
public:
    NameIndex()
    {
        for (int id = 0; id < ElemType_End; ++id)
            map_.emplace(kElemNames[id], id);
    }
    // Id 0 also answers "FREE" itself, so the result alone does not tell that name from an unknown
    // one.
    int Find(std::string_view name) const
    {
        auto it = map_.find(std::string(name));
        return it == map_.end() ? ElemId::FREE : it->second;
    }

private:
    std::unordered_map<std::string, int> map_;
};

const NameIndex& Index()
{
    static const NameIndex index;
    return index;
}

} // namespace

int ElemType_Count()
{
    return ElemType_End;
}

const char* ElemType_NameOf(int id)
{
    return id >= 0 && id < ElemType_End ? kElemNames[id] : "";
}

int ElemType_FromName(std::string_view name)
{
    return Index().Find(name);
}

int ElemType_FromName(const wxString& name)
{
    // ToAscii() puts '_' in place of a non-ASCII character, so without this test "B", an accented
    // letter and "I" would become "B_I" and match id 95.
    if (!name.IsAscii())
        return ElemId::FREE;
    return Index().Find(std::string(name.ToAscii()));
}

void ElemType_BuildNameHash()
{
    Index();
}

void ElemType_FreeNameHash()
{
    // The index lives in static storage and goes with the process.
}
