// Comparisons and boxes of the 8051 target: a service code in B, the operands
// in the parameter cells 70h..79h (or R2, R3 and DPTR for the moves), and a
// call of the controller's service routine.
#include <string_view>

#include "ladder/codegen/Mcs51Code.h"
#include "ladder/codegen/Mcs51Target.h"
#include "ladder/model/codes/ElemTypes.h"

namespace {

// A family fixes the operand layout and the service called. Arith and IncDec share one service, as
// do Invert and Logic, and Move, MoveBits, BlockMove and Swap, so service numbers must be distinct
// across the families that share.
enum class Family {
    TimerCounter, // TON, CTU: number and preset
    Convert,      // input, output address
    Arith,        // two inputs, output address
    IncDec,       // input, output address
    Invert,       // input, output address
    Logic,        // two inputs, output address
    Shift,        // input, count, output address
    Move,         // MOV_B .. MOV_R
    MoveBits,     // MOV_BIR, MOV_BIW
    BlockMove,    // BLKMOV_B .. BLKMOV_DW
    Swap,
};

// `width` matters only for constants that go through LoadGroup; TimerCounter, MoveBits, BlockMove
// and Swap do not use it.
struct BoxCode {
    std::string_view name;
    Family family;
    int number; // the service code before the operand flags
    int width;  // byte width of the inputs
};

// The operand flags are added to `number`, so it must stay below the lowest flag of its family:
// 0x10 for conversions, arithmetic, logic and shifts, 0x80 for the moves. The highest number here
// is 15.
constexpr BoxCode kBoxes[] = {
    {"TON", Family::TimerCounter, 0, 2},   {"CTU", Family::TimerCounter, 0, 2},

    {"SEG", Family::Convert, 0, 1},        {"DECO", Family::Convert, 1, 1},    {"ENCO", Family::Convert, 2, 2},
    {"BCD_I", Family::Convert, 3, 2},      {"I_BCD", Family::Convert, 4, 2},   {"B_I", Family::Convert, 5, 1},
    {"I_B", Family::Convert, 6, 2},        {"I_DI", Family::Convert, 7, 2},    {"DI_I", Family::Convert, 8, 4},

    {"ADD_I", Family::Arith, 0, 2},        {"SUB_I", Family::Arith, 1, 2},     {"MUL_I", Family::Arith, 2, 2},
    {"DIV_I", Family::Arith, 3, 2},        {"ADD_DI", Family::Arith, 4, 4},    {"SUB_DI", Family::Arith, 5, 4},
    {"MUL_DI", Family::Arith, 6, 4},       {"DIV_DI", Family::Arith, 7, 4},    {"MUL", Family::Arith, 8, 2},
    {"DIV", Family::Arith, 9, 2},          {"INC_B", Family::IncDec, 10, 1},   {"INC_W", Family::IncDec, 11, 2},
    {"INC_DW", Family::IncDec, 12, 4},     {"DEC_B", Family::IncDec, 13, 1},   {"DEC_W", Family::IncDec, 14, 2},
    {"DEC_DW", Family::IncDec, 15, 4},

    {"INV_B", Family::Invert, 0, 1},       {"INV_W", Family::Invert, 1, 2},    {"INV_DW", Family::Invert, 2, 4},
    {"AND_B", Family::Logic, 3, 1},        {"AND_W", Family::Logic, 4, 2},     {"AND_DW", Family::Logic, 5, 4},
    {"OR_B", Family::Logic, 6, 1},         {"OR_W", Family::Logic, 7, 2},      {"OR_DW", Family::Logic, 8, 4},
    {"XOR_B", Family::Logic, 9, 1},        {"XOR_W", Family::Logic, 10, 2},    {"XOR_DW", Family::Logic, 11, 4},

    {"SHL_B", Family::Shift, 0, 1},        {"SHL_W", Family::Shift, 1, 2},     {"SHL_DW", Family::Shift, 2, 4},
    {"SHR_B", Family::Shift, 3, 1},        {"SHR_W", Family::Shift, 4, 2},     {"SHR_DW", Family::Shift, 5, 4},
    {"ROL_B", Family::Shift, 6, 1},        {"ROL_W", Family::Shift, 7, 2},     {"ROL_DW", Family::Shift, 8, 4},
    {"ROR_B", Family::Shift, 9, 1},        {"ROR_W", Family::Shift, 10, 2},    {"ROR_DW", Family::Shift, 11, 4},

    {"MOV_B", Family::Move, 0, 1},         {"MOV_W", Family::Move, 1, 2},      {"MOV_DW", Family::Move, 2, 4},
    {"MOV_R", Family::Move, 3, 4},         {"BLKMOV_B", Family::BlockMove, 4, 1},
    {"BLKMOV_W", Family::BlockMove, 5, 2}, {"BLKMOV_DW", Family::BlockMove, 6, 4},
    {"MOV_BIR", Family::MoveBits, 8, 1},   {"MOV_BIW", Family::MoveBits, 9, 1}, {"SWAP", Family::Swap, 7, 2},
};

// The match is exact, case included. Null means the name is no box of this target, which Box
// passes on as false.
const BoxCode* FindBox(std::string_view name)
{
    for (const BoxCode& b : kBoxes)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Flag of the service code when operand i lies in memory.
int InMemory(const IlInsRec& rec, int i, int flag)
{
    return Mcs51_OpIsConst(rec, i) ? 0 : flag;
}

// Operand i into the cells of a group (Group0 or Group1): its address into the
// last two, or the low `width` bytes of a constant into the last `width`, most
// significant first.
void LoadGroup(Mcs51Code& c, const IlInsRec& rec, int i, uint8_t group, int width)
{
    const uint8_t last = static_cast<uint8_t>(group + 3);
    // A memory operand is passed as a 16-bit address whatever its data size; the flag in the
    // service code tells the two forms apart.
    if (!Mcs51_OpIsConst(rec, i))
        width = 2;
    const uint32_t v = Mcs51_OpAddr(rec, i);
    // The value ends at the group's last cell. The two-byte constant 0x1234 in Group1 puts 12h
    // into 76h and 34h into 77h; cells before those are not written.
    for (int k = width; k >= 1; --k)
        c.MovDirect(static_cast<uint8_t>(last + 1 - k), ByteBuf_ByteOf(v, k));
}

// An output operand's address into 76h, 77h.
void LoadOutput(Mcs51Code& c, const IlInsRec& rec, int i)
{
    LoadGroup(c, rec, i, Mcs51Ram::Group1, 2);
}

// Operand i's address into 78h (high) and 79h.
void LoadOperand2(Mcs51Code& c, const IlInsRec& rec, int i)
{
    const uint32_t v = Mcs51_OpAddr(rec, i);
    c.MovDirect(Mcs51Ram::Operand2, ByteBuf_ByteOf(v, 2));
    c.MovDirect(Mcs51Ram::Operand2 + 1, ByteBuf_ByteOf(v, 1));
}

// MOV R2,#hh; MOV R3,#ll: the move's output address.
void LoadR2R3(Mcs51Code& c, const IlInsRec& rec, int i)
{
    const uint32_t v = Mcs51_OpAddr(rec, i);
    c.Bytes({0x7A, ByteBuf_ByteOf(v, 2), 0x7B, ByteBuf_ByteOf(v, 1)});
}

void ServiceCode(Mcs51Code& c, int code)
{
    c.MovDirect(Mcs51Ram::RegB, static_cast<uint8_t>(code));
}

} // namespace

// Encodes relation, operand size and operand locations in one service code, loads both operands
// and calls the routine for the record's kind. Both ways to return false come before any byte is
// appended, so the program image is then unchanged.
bool asmCompile_mcs51::Compare(IlInsRec* rec)
{
    // Relies on 18 consecutive element ids from CMP_FIRST, ordered by size group and, within a
    // group, by relation.
    const int position = rec->elemId - ElemId::CMP_FIRST;
    if (position < 0 || position >= 18)
        return false;
    Mcs51ServiceAddr service;
    // The record kind selects the routine by how the element joins the logic: first in the block,
    // in parallel or in series.
    switch (rec->kind) {
    case IlKind::Ld: service = Mcs51Service::CompareLd; break;
    case IlKind::Or: service = Mcs51Service::CompareOr; break;
    case IlKind::And: service = Mcs51Service::CompareAnd; break;
    default: return false;
    }
    // Six relations per group (= <> >= <= > <), groups of bytes, words and double words.
    static const int widthCode[3] = {0, 1, 3};
    static const int width[3] = {1, 2, 4};
    const int op = position % 6, group = position / 6;
    // The relation takes the top three bits, the two memory flags come next and the size code sits
    // lowest. Position 8 is relation 2 of the word group; with the first operand in memory and the
    // second constant the code is 64 + 16 + 0 + 1 = 81. The largest sum, 187, still fits the byte.
    const int code = op * 32 + InMemory(*rec, 0, 0x10) + InMemory(*rec, 1, 0x08) + widthCode[group];
    Mcs51Code c(*rec);
    ServiceCode(c, code);
    LoadGroup(c, *rec, 0, Mcs51Ram::Group0, width[group]);
    LoadGroup(c, *rec, 1, Mcs51Ram::Group1, width[group]);
    c.Call(service);
    return true;
}

// Looks the box up by element name, then appends the operand loads and one service call. An
// unknown name returns false before anything is appended.
bool asmCompile_mcs51::Box(IlInsRec* rec)
{
    const BoxCode* box = FindBox(rec->ElemName());
    if (!box)
        return false;
    Mcs51Code c(*rec);
    const IlInsRec& r = *rec;
    const int n = box->number, w = box->width;

    // Timers and counters take no service code in B, because each has its own routine. The four
    // Group0 cells hold the number, 0 for a constant or 1 for a memory preset, and the preset or
    // its address. Number 37 with constant preset 100 gives 37, 0, 0, 100.
    if (box->family == Family::TimerCounter) {
        const uint32_t preset = Mcs51_OpAddr(r, 1);
        c.MovDirect(Mcs51Ram::Group0, static_cast<uint8_t>(Mcs51_OpValue(r, 0) & 0xFF));
        c.MovDirect(Mcs51Ram::Group0 + 1, Mcs51_OpIsConst(r, 1) ? 0 : 1);
        c.MovDirect(Mcs51Ram::Group0 + 2, ByteBuf_ByteOf(preset, 2));
        c.MovDirect(Mcs51Ram::Group0 + 3, ByteBuf_ByteOf(preset, 1));
        c.ScrPrefix();
        c.Call(box->name == "TON" ? Mcs51Service::Timer : Mcs51Service::Counter);
        return true;
    }

    // Masks the carry with the step state ahead of the loads. The MOV forms used for loading leave
    // the carry alone, so the masked value still stands at the call.
    c.ScrPrefix();
    // Stays in force for the four move families, which do not set a service of their own.
    Mcs51ServiceAddr service = Mcs51Service::Move;
    switch (box->family) {
    // Already handled above; the case only completes the switch.
    case Family::TimerCounter: break;
    case Family::Convert:
        ServiceCode(c, n + InMemory(r, 0, 0x10));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        LoadOutput(c, r, 1);
        service = Mcs51Service::Convert;
        break;
    case Family::Arith:
        // With two inputs the first one's flag is 0x20 and the second's 0x10. ADD_DI with a memory
        // first input and a constant second gives 4 + 0x20 = 0x24. A double-word constant fills
        // all of Group1, which is why the output address goes to 78h and 79h.
        ServiceCode(c, n + InMemory(r, 0, 0x20) + InMemory(r, 1, 0x10));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        LoadGroup(c, r, 1, Mcs51Ram::Group1, w);
        LoadOperand2(c, r, 2);
        service = Mcs51Service::Arithmetic;
        break;
    case Family::IncDec:
        // Uses the first-input flag of the two-input forms, as the same service decodes it: INC_W
        // from memory is 11 + 32 = 43. Without a second input, Group1 is free for the output
        // address.
        ServiceCode(c, n + InMemory(r, 0, 0x20));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        LoadOutput(c, r, 1);
        service = Mcs51Service::Arithmetic;
        break;
    case Family::Invert:
        ServiceCode(c, n + InMemory(r, 0, 0x10));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        LoadOutput(c, r, 1);
        service = Mcs51Service::Logic;
        break;
    case Family::Logic:
        ServiceCode(c, n + InMemory(r, 0, 0x20) + InMemory(r, 1, 0x10));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        LoadGroup(c, r, 1, Mcs51Ram::Group1, w);
        LoadOperand2(c, r, 2);
        service = Mcs51Service::Logic;
        break;
    case Family::Shift:
        ServiceCode(c, n + InMemory(r, 0, 0x20) + InMemory(r, 1, 0x10));
        LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
        // The shift count is loaded one byte wide whatever the size of the shifted value; a count
        // in memory still takes a two-byte address.
        LoadGroup(c, r, 1, Mcs51Ram::Group1, 1);
        LoadOperand2(c, r, 2);
        service = Mcs51Service::Shift;
        break;
    case Family::Move:
        // DPTR changes its role with the source. For a memory source it holds the source address
        // and R2, R3 the destination; for a constant the value goes into Group0 and DPTR holds the
        // destination. MOV_W has code 0x81 in the first form and 1 in the second.
        if (!Mcs51_OpIsConst(r, 0)) {
            ServiceCode(c, 0x80 + n);
            c.MovDptr(Mcs51_OpAddr(r, 0));
            LoadR2R3(c, r, 1);
        } else {
            ServiceCode(c, n);
            LoadGroup(c, r, 0, Mcs51Ram::Group0, w);
            c.MovDptr(Mcs51_OpAddr(r, 1));
        }
        break;
    case Family::MoveBits:
        ServiceCode(c, n + InMemory(r, 1, 0x80));
        if (!Mcs51_OpIsConst(r, 0)) {
            c.MovDptr(Mcs51_OpAddr(r, 0));
            LoadR2R3(c, r, 1);
        } else {
            c.MovDirect(Mcs51Ram::Group0 + 3, static_cast<uint8_t>(Mcs51_OpAddr(r, 0) & 0xFF));
            c.MovDptr(Mcs51_OpAddr(r, 1));
        }
        break;
    case Family::BlockMove:
        // Here the flag describes operand 1, not the source. The output address goes into R2, R3
        // in both forms.
        ServiceCode(c, n + InMemory(r, 1, 0x80));
        LoadR2R3(c, r, 2);
        // With operand 1 in memory, DPTR holds its address and the source address moves to the
        // last two Group0 cells. With a constant, its low byte takes the last cell and DPTR holds
        // the source address.
        if (!Mcs51_OpIsConst(r, 1)) {
            c.MovDptr(Mcs51_OpAddr(r, 1));
            const uint32_t in = Mcs51_OpAddr(r, 0);
            c.MovDirect(Mcs51Ram::Group0 + 2, ByteBuf_ByteOf(in, 2));
            c.MovDirect(Mcs51Ram::Group0 + 3, ByteBuf_ByteOf(in, 1));
        } else {
            c.MovDirect(Mcs51Ram::Group0 + 3, static_cast<uint8_t>(Mcs51_OpAddr(r, 1) & 0xFF));
            c.MovDptr(Mcs51_OpAddr(r, 0));
        }
        break;
    case Family::Swap:
        // Works on a single operand in place, so one address in DPTR is enough and no memory flag
        // is added.
        ServiceCode(c, n);
        c.MovDptr(Mcs51_OpAddr(r, 0));
        break;
    }
    // No MCS mask is put out for a box; inside an MCS section Call picks the service's second
    // address instead.
    c.Call(service);
    return true;
}
