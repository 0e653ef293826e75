/*
 * Describes each operand kind as one constant table row: a name, a data type code and a pointer to
 * a list of operand types closed by END. The lookups check the kind number before reading its row,
 * while OperandKind_HasType and OperandKind_HasSlot walk a list up to END because its length is
 * stored nowhere. Operand_Check uses these answers to accept or refuse a parsed text, and
 * OperandKind_Placeholder turns a list entry into a default text.
 */
#include "ladder/model/operands/OperandKinds.h"

#include "ladder/model/codes/OperandTypes.h"

namespace {

// The type lists of the kinds, each ended by END, and the kinds' table.
namespace kind_tables {

using namespace OperandType;
// A walk that finds no match stops only at this value, so a list without it would be read past its
// end.
constexpr int8_t END = OperandType::None;

// Entry order matters in these lists: a slot number is an index into them, so moving an entry
// changes the text OperandKind_Placeholder gives for that slot.
const int8_t kBoolAll[] = {M, I, Q, SM, S, L, V, T, C, END};
const int8_t kBoolPlus[] = {M, I, Q, T, C, END};
const int8_t kByteIn[] = {VB, IB, QB, MB, SMB, SB, LB, AC, PtrLD, PtrVD, PtrAC, CONST8, END};
const int8_t kByteOut[] = {VB, IB, QB, MB, SMB, SB, LB, AC, PtrLD, PtrVD, PtrAC, END};
// Holds Tcur and Ccur but not T or C, so Operand_Check takes T37 here as the timer's current
// value. The INT and WORD input kinds share this list; their data types decide whether -5 is in
// range.
const int8_t kWordIn[] = {VW, IW, QW, MW, SMW, SW, LW, AIW, Tcur, Ccur, AC, PtrLD, PtrVD, PtrAC, CONST16, END};
const int8_t kWordOut[] = {VW, IW, QW, MW, SMW, SW, LW, AQW, Tcur, Ccur, AC, PtrLD, PtrVD, PtrAC, END};
const int8_t kDintIn[] = {VD, ID, QD, MD, SMD, SD, LD, HC, AC, PtrLD, PtrVD, PtrAC, CONST32, END};
const int8_t kDoubleOut[] = {VD, ID, QD, MD, SMD, SD, LD, AC, PtrLD, PtrVD, PtrAC, END};
const int8_t kDwordIn[] = {VD, ID, QD, MD, SMD, SD, LD, HC, AC, PtrLD, PtrVD, PtrAC,
                           AddrVB, AddrIB, AddrQB, AddrMB, AddrSB, AddrT, AddrC, CONST32, END};
// CONSTREAL is the only constant here; Operand_Check also takes a whole number such as 5 for it
// and stores its float bits.
const int8_t kRealIn[] = {VD, ID, QD, MD, SMD, SD, LD, AC, PtrLD, PtrVD, PtrAC, CONSTREAL, END};
const int8_t kStringCmp[] = {VB, LB, PtrLD, PtrVD, PtrAC, END};
const int8_t kStateControl[] = {S, END};
const int8_t kConst8[] = {CONST8, END};
const int8_t kIntOut1[] = {VW, IW, QW, MW, SMW, SW, LW, Tcur, Ccur, AC, PtrLD, PtrVD, PtrAC, END};
const int8_t kByteOut1[] = {VB, IB, QB, MB, SMB, SB, LB, PtrLD, PtrVD, PtrAC, END};
const int8_t kCounter[] = {C, END};
const int8_t kTimer[] = {T, END};
const int8_t kVbOnly[] = {VB, END};
const int8_t kIbImmd[] = {IB, END};
const int8_t kQbImmd[] = {QB, END};
const int8_t kQPlus[] = {Q, END};
const int8_t kConst16[] = {CONST16, END};
const int8_t kConst32[] = {CONST32, END};
const int8_t kStatus[] = {I, Q, M, SM, S, V, T, C, IB, QB, MB, SMB, SB, VB, Tcur, Ccur,
                          IW, QW, MW, SMW, SW, VW, AIW, AQW, ID, QD, MD, SMD, SD, VD, HC, END};
const int8_t kAnyAddress[] = {I, Q, M, SM, S, L, V, T, C, IB, QB, MB, SMB, SB, VB, LB,
                              IW, QW, MW, SMW, SW, VW, LW, AIW, AQW,
                              ID, QD, MD, SMD, SD, VD, LD, HC, AC, PtrLD, PtrVD, PtrAC,
                              AddrVB, AddrIB, AddrQB, AddrMB, AddrSB, AddrT, AddrC, END};

struct KindRow {
    const char* name;
    int dataType;
    const int8_t* types;
};

// Row i must describe OperandKind enumerator i, since the kind number is the index. A new kind
// needs its enumerator, its row and OperandKind_Count changed together: a row left out is
// zero-filled without a compile error, and ValidKind would still admit it.
const KindRow kKinds[OperandKind_Count] = {
    {"TAB_BOOLINPUT", DataType::Bit, kBoolAll},
    {"TAB_BOOLOUTPUT", DataType::Bit, kBoolAll},
    {"TAB_BOOLPLUS", DataType::Bit, kBoolPlus},
    {"TAB_BYTEINPUT", DataType::U8, kByteIn},
    {"TAB_BYTEOUTPUT", DataType::U8, kByteOut},
    {"TAB_INTINPUT", DataType::I16, kWordIn},
    {"TAB_INTOUTPUT", DataType::I16, kWordOut},
    {"TAB_WORDINPUT", DataType::U16, kWordIn},
    {"TAB_WORDOUTPUT", DataType::U16, kWordOut},
    {"TAB_DINTINPUT", DataType::I32, kDintIn},
    {"TAB_DINTOUTPUT", DataType::I32, kDoubleOut},
    {"TAB_DWORDINPUT", DataType::U32, kDwordIn},
    {"TAB_DWORDOUTPUT", DataType::U32, kDoubleOut},
    {"TAB_REALINPUT", DataType::Real, kRealIn},
    {"TAB_REALOUTPUT", DataType::Real, kDoubleOut},
    {"TAB_STRING_CMP", DataType::U8, kStringCmp},
    {"TAB_STATE_CONTROL", DataType::Bit, kStateControl},
    {"TAB_U8_CONST", DataType::U8, kConst8},
    {"TAB_INTOUTPUT1", DataType::I16, kIntOut1},
    {"TAB_BYTEOUTPUT1", DataType::U8, kByteOut1},
    {"TAB_CNTINDEX", DataType::U8, kCounter},
    {"TAB_TIMINDEX", DataType::U8, kTimer},
    {"TAB_VBONLY", DataType::U8, kVbOnly},
    {"TAB_IBIMMD", DataType::U8, kIbImmd},
    {"TAB_QBIMMD", DataType::U8, kQbImmd},
    {"TAB_QPLUS", DataType::Bit, kQPlus},
    {"TAB_U16_CONST", DataType::U16, kConst16},
    {"TAB_U32_CONST", DataType::U32, kConst32},
    {"TAB_Status", DataType::Bit, kStatus},
    {"TAB_STRING_TO_INDEX", DataType::Bit, kAnyAddress},
};

} // namespace kind_tables

// Indexed by the DataType code, so the order must follow that enum.
const char* const kRangeTexts[DataType_Count] = {
    "DEC:0~1\nHEX:0~1",
    "DEC:0~255\nHEX:00~FF",
    "DEC:-128~127\nHEX:80~7F",
    "DEC:0~65535\nHEX:00~FFFF",
    "DEC:-32768~32767\nHEX:8000~7FFF",
    "DEC:0~4294967295\nHEX:00~FFFFFFFF",
    "DEC:-2147483648~2147483647\nHEX:80000000~7FFFFFFF",
    "(Positive Range)+1.175495E-38 to +3.402823E+38\n(Negative Range)-1.175495E-38 to -3.402823E+38",
};

bool ValidKind(int kind)
{
    return kind >= 0 && kind < OperandKind_Count;
}

} // namespace

const char* OperandKind_Name(int kind)
{
    return ValidKind(kind) ? kind_tables::kKinds[kind].name : "";
}

int OperandKind_DataType(int kind)
{
    return ValidKind(kind) ? kind_tables::kKinds[kind].dataType : -1;
}

const int8_t* OperandKind_Types(int kind)
{
    return ValidKind(kind) ? kind_tables::kKinds[kind].types : nullptr;
}

bool OperandKind_HasType(const int8_t* list, int type)
{
    if (!list || type < 0 || type >= OperandType::None)
        return false;
    for (; *list != kind_tables::END; ++list)
        if (*list == type)
            return true;
    return false;
}

bool OperandKind_HasSlot(const int8_t* list, int slot)
{
    if (!list || slot < 0)
        return false;
    // Stops at END, so slot 3 of {VB, END} is refused at index 1 without reading behind the list.
    for (int i = 0; list[i] != kind_tables::END; ++i)
        if (i == slot)
            return true;
    return false;
}

bool OperandKind_Placeholder(wxString& text, int kind, int slot, int& type)
{
    // Set before the checks so that a failing return leaves a visible placeholder; type is written
    // only on success.
    text = "?????";
    if (!ValidKind(kind))
        return false;
    const bool bit = kind_tables::kKinds[kind].dataType == DataType::Bit;
    if (bit)
        text = "?.??";
    const int8_t* list = kind_tables::kKinds[kind].types;
    if (!OperandKind_HasSlot(list, slot))
        return false;
    type = list[slot];
    // For TAB_WORDINPUT, slot 14 is CONST16 and gives "0", while slot 0 is VW and gives its area
    // name followed by "0".
    if (type == OperandType::CONST8 || type == OperandType::CONST16 || type == OperandType::CONST32)
        text = "0";
    else
        text = wxString(OperandType_Name(type)) + (bit ? "0.0" : "0");
    return true;
}

wxString DataType_RangeText(int dataType)
{
    if (dataType < 0 || dataType >= DataType_Count)
        return wxString();
    return wxString(kRangeTexts[dataType]);
}
