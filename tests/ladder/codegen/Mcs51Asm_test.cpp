// The 8051 target's code against sdas8051: every instruction form, written
// as assembler text with the operands' real addresses, assembles to the bytes
// the target emits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/codegen/Mcs51Target.h"
#include "ladder/model/project/BlockType.h"
#include "tests/ladder/codegen/Mcs51TestUtil.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using mcs51test::Bench;

namespace {

constexpr int kS10Model = 3; // KV-S10: one DPTR, base 4000h

// One record handed to the target. The last two members may be left out in the tables and then
// stay 0, which means outside any MCS section and outside a step.
struct Ins {
    int kind;
    const char* name;
    std::vector<std::string> operands;
    // The number of open MCS sections, so 2 means nested. Coils test r7 inline for it, while boxes
    // and CALL emit no such test.
    int mcs = 0;
    // 1 inside a step. The target then emits anl c,0x0e, except before SC.
    int scr = 0;
};

// The records of a case go into one image in order, so those that belong together, such as FOR and
// NEXT, must share a case.
struct Case {
    const char* what;
    std::vector<Ins> records;
    std::string source; // at the model's base; "{X}" as Bench::Fill
    int blockKind = BlockType::Main;
};

constexpr int LD = IlKind::Ld, OR = IlKind::Or, AND = IlKind::And, INS = IlKind::Other;

void Check(const Case& c)
{
    SCOPED_TRACE(c.what);
    Bench bench(kS10Model);
    // Set before the first record, since the address a CALL goes to depends on the kind of the
    // block it is in.
    bench.Rec().blockKind = c.blockKind;
    // A failed ASSERT returns from Check alone, so the remaining cases of the table still run.
    for (const Ins& i : c.records)
        ASSERT_TRUE(bench.Emit(i.kind, i.name, i.operands, i.mcs, i.scr)) << i.name;
    std::string expected, why;
    const std::string source = bench.Fill(c.source);
    // Assembled at the image's own base, because ljmp holds an absolute address: the same text at
    // another base would give other bytes for a jump such as ljmp 6$.
    ASSERT_TRUE(mcs51test::Assemble(source, static_cast<uint32_t>(bench.Rec().posBase), expected, why))
        << why << "\n" << source;
    EXPECT_EQ(testutil::Hex(mcs51test::Str(bench.Image())), testutil::Hex(expected)) << source;
}

// Holds the model table for the whole test, so that it is there before Check builds a Bench from a
// model index.
class Mcs51Asm : public ::testing::Test
{
protected:
    moduletest::ModuleTable models; // the shipped models
};

} // namespace

TEST_F(Mcs51Asm, ContactsAndStacks)
{
    // Puts the carry on a stack of bits in r6: rlc shifts it in at bit 0, so the newest value is
    // there. The two exchanges leave the accumulator as it was. LD starts with this because it is
    // about to replace the carry.
    const std::string push = "xch a,r6\nrlc a\nxch a,r6\n";
    // Sets the carry when the bit is set in the byte at .e and clear in the byte at .q.
    const std::string dp = "mov dptr,#{I0.3.e}\nmovx a,@dptr\nmov c,{I0.3.b}\n"
                           "mov dptr,#{I0.3.q}\nmovx a,@dptr\nanl c,/{I0.3.b}\n";
    // The same test with the two bytes exchanged: set at .q and clear at .e.
    const std::string df = "mov dptr,#{I0.3.q}\nmovx a,@dptr\nmov c,{I0.3.b}\n"
                           "mov dptr,#{I0.3.e}\nmovx a,@dptr\nanl c,/{I0.3.b}\n";
    // The 8051 cannot load a complemented bit into the carry, so the negated LD sets the carry
    // first and then ANDs the complement. An edge contact uses the carry for its own test, so OR
    // and AND keep the old value in psw.5 meanwhile. ANDB and ORB combine the carry with bit 0 of
    // r6 and rotate right to drop it. MPS, MPR and MPP keep another stack in 0x7f: MPS reads bit 0
    // back because rlc has left the old bit 7 in the carry, MPR looks without removing, and MPP
    // shifts the top bit out into the carry.
    const Case cases[] = {
        {"|| LD", {{LD, "||", {"I0.3"}}}, push + "mov dptr,#{I0.3}\nmovx a,@dptr\nmov c,{I0.3.b}"},
        {"|/| LD", {{LD, "|/|", {"M1.6"}}}, push + "mov dptr,#{M1.6}\nmovx a,@dptr\nsetb c\nanl c,/{M1.6.b}"},
        {"|| OR", {{OR, "||", {"I1.0"}}}, "mov dptr,#{I1.0}\nmovx a,@dptr\norl c,{I1.0.b}"},
        {"|/| OR", {{OR, "|/|", {"Q0.7"}}}, "mov dptr,#{Q0.7}\nmovx a,@dptr\norl c,/{Q0.7.b}"},
        {"|| AND", {{AND, "||", {"S0.2"}}}, "mov dptr,#{S0.2}\nmovx a,@dptr\nanl c,{S0.2.b}"},
        {"|/| AND", {{AND, "|/|", {"I0.5"}}}, "mov dptr,#{I0.5}\nmovx a,@dptr\nanl c,/{I0.5.b}"},
        {"|DP| LD", {{LD, "|DP|", {"I0.3"}}}, push + dp},
        {"|DF| LD", {{LD, "|DF|", {"I0.3"}}}, push + df},
        {"|DP| OR", {{OR, "|DP|", {"I0.3"}}}, "mov psw.5,c\n" + dp + "orl c,psw.5"},
        {"|DF| OR", {{OR, "|DF|", {"I0.3"}}}, "mov psw.5,c\n" + df + "orl c,psw.5"},
        {"|DP| AND", {{AND, "|DP|", {"I0.3"}}}, "mov psw.5,c\n" + dp + "anl c,psw.5"},
        {"|DF| AND", {{AND, "|DF|", {"I0.3"}}}, "mov psw.5,c\n" + df + "anl c,psw.5"},
        {"|NOT| AND", {{AND, "|NOT|", {}}}, "cpl c"},
        {"ANDB", {{IlKind::Andb, "ANDB", {}}}, "xch a,r6\nanl c,acc.0\nrr a\nxch a,r6"},
        {"ORB", {{IlKind::Orb, "ORB", {}}}, "xch a,r6\norl c,acc.0\nrr a\nxch a,r6"},
        {"MPS", {{IlKind::Mps, "MPS", {}}}, "xch a,0x7f\nrlc a\nmov c,acc.0\nxch a,0x7f"},
        {"MPR", {{IlKind::Mpr, "MPR", {}}}, "xch a,0x7f\nmov c,acc.0\nxch a,0x7f"},
        {"MPP", {{IlKind::Mpp, "MPP", {}}}, "xch a,0x7f\nclr c\nrrc a\nxch a,0x7f"},
    };
    for (const Case& c : cases)
        Check(c);
}

// OUT writes the carry into the bit whether it is 0 or 1. SET, RST, SC and the CLR forms act only
// when it is 1 and otherwise jump over their code. SET and RST read the byte, change one bit and
// write it back, so its other bits survive. SC writes the whole byte: for S0.1 that is 0x02, which
// clears the seven others.
TEST_F(Mcs51Asm, CoilsAndMasterControl)
{
    // ANDs the carry with bit 0 of r7, the state of the innermost MCS section. It overwrites the
    // accumulator, so it has to come before the code that loads the operand's byte.
    const std::string mcs = "mov a,r7\nanl c,acc.0\n";
    // With both prefixes the step's comes first. MCS pushes the carry into r7 the way LD pushes
    // into r6. A nested MCS first ANDs it with the outer level's bit, so a section inside a
    // section that is off is off as well. MCR rotates that level away. CLR_W and CLR_D clear 2 and
    // 4 bytes, moving dptr on between the writes and not after the last.
    const Case cases[] = {
        {"OUT", {{INS, "OUT", {"Q0.5"}}}, "mov dptr,#{Q0.5}\nmovx a,@dptr\nmov {Q0.5.b},c\nmovx @dptr,a"},
        {"OUT in an MCS section and a step",
         {{INS, "OUT", {"Q1.2"}, 1, 1}},
         "anl c,0x0e\n" + mcs + "mov dptr,#{Q1.2}\nmovx a,@dptr\nmov {Q1.2.b},c\nmovx @dptr,a"},
        {"SET", {{INS, "SET", {"M2.1"}}}, "jnc 1$\nmov dptr,#{M2.1}\nmovx a,@dptr\nsetb {M2.1.b}\nmovx @dptr,a\n1$:"},
        {"RST in a step",
         {{INS, "RST", {"Q0.0"}, 0, 1}},
         "anl c,0x0e\njnc 1$\nmov dptr,#{Q0.0}\nmovx a,@dptr\nclr {Q0.0.b}\nmovx @dptr,a\n1$:"},
        {"SC in a step and an MCS section: no step prefix",
         {{INS, "SC", {"S0.1"}, 1, 1}},
         mcs + "jnc 1$\nmov dptr,#{S0.1}\nmov a,#0x02\nmovx @dptr,a\n1$:"},
        {"CLR_B", {{INS, "CLR_B", {"VB4"}}}, "jnc 1$\nmov dptr,#{VB4}\nclr a\nmovx @dptr,a\n1$:"},
        {"CLR_W in an MCS section",
         {{INS, "CLR_W", {"VW10"}, 2}},
         mcs + "jnc 1$\nmov dptr,#{VW10}\nclr a\nmovx @dptr,a\ninc dptr\nmovx @dptr,a\n1$:"},
        {"CLR_D in a step",
         {{INS, "CLR_D", {"VD20"}, 0, 1}},
         "anl c,0x0e\njnc 1$\nmov dptr,#{VD20}\nclr a\nmovx @dptr,a\ninc dptr\nmovx @dptr,a\n"
         "inc dptr\nmovx @dptr,a\ninc dptr\nmovx @dptr,a\n1$:"},
        {"NOP", {{INS, "NOP", {}}}, ""},
        {"END", {{INS, "END", {}}}, "ret"},
        {"MCS outside", {{INS, "MCS", {}}}, "xch a,r7\nrlc a\nxch a,r7"},
        {"MCS nested", {{INS, "MCS", {}, 1}}, "xch a,r7\nanl c,acc.0\nrlc a\nxch a,r7"},
        {"MCR", {{INS, "MCR", {}}}, "xch a,r7\nrr a\nxch a,r7"},
    };
    for (const Case& c : cases)
        Check(c);
}

// The compare in the loop is signed: both high bytes have their top bit flipped, so 0xFFFF (-1)
// gives 0x7F and sorts below 0, which gives 0x80. With FINAL = 3, INDX = 3 yields 3 - 3 - 1, a
// borrow, so the body runs; INDX = 4 yields 0 without a borrow, and jnc leaves. NEXT jumps back to
// 4$, which counts the low byte up and touches the high byte only when the low one has wrapped to
// 0. The exit is an ljmp because a short jump might not reach past the body.
TEST_F(Mcs51Asm, JumpsCallsStepsAndLoops)
{
    // JMP holds 0xffff until the link puts in the target; LBL emits no bytes. CALL passes the
    // number in B, and the block's kind picks the address. LSCR compares the step bit (S) with the
    // same bit at .e (E). Both set: the body runs. S alone: E is set and the body is skipped, so a
    // step starts one pass late. E alone: jbc clears it and the body runs once more with bit 0x0e
    // clear. Neither: skipped. SCRT clears the open step's bit, sets that of the next and clears
    // the next one's E, so that step starts late too.
    const Case cases[] = {
        {"JMP before its link", {{INS, "JMP", {"#16:7"}}}, "jnc 1$\nljmp 0xffff\n1$:"},
        {"LBL", {{INS, "LBL", {"#16:7"}}}, ""},
        {"CALL 5 from an interrupt block", {{INS, "CALL", {"#16:5"}}}, "mov b,#5\nlcall 0x1093", BlockType::Interrupt},
        {"CALL from an interrupt block in an MCS section",
         {{INS, "CALL", {"#16:2"}, 1}},
         "mov b,#2\nlcall 0x1090",
         BlockType::Interrupt},
        {"CALL from a subroutine", {{INS, "CALL", {"#16:3"}}}, "mov b,#3\nlcall 0x108d", BlockType::Subroutine},
        {"CALL in a step and an MCS section", {{INS, "CALL", {"#16:3"}, 1, 1}}, "anl c,0x0e\nmov b,#3\nlcall 0x108a"},
        {"LSCR ... SCRT ... SCRE",
         {{INS, "LSCR", {"S0.1"}}, {INS, "SCRT", {"S1.4"}, 0, 1}, {INS, "SCRE", {}, 0, 1}},
         "mov dptr,#{S0.1}\nmovx a,@dptr\nmov c,{S0.1.b}\nmov dptr,#{S0.1.e}\nmovx a,@dptr\n"
         "jc 1$\njbc {S0.1.b},2$\n3$: mov {S0.1.b},c\nmovx @dptr,a\nljmp 9$\n"
         "1$: jnb {S0.1.b},3$\n2$: movx @dptr,a\nmov 0x0e,c\n"
         "anl c,0x0e\njnc 4$\nmov dptr,#{S0.1}\nmovx a,@dptr\nclr {S0.1.b}\nmovx @dptr,a\n"
         "mov dptr,#{S1.4}\nmovx a,@dptr\nsetb {S1.4.b}\nmovx @dptr,a\n"
         "mov dptr,#{S1.4.e}\nmovx a,@dptr\nclr {S1.4.b}\nmovx @dptr,a\n4$:\n"
         "9$: clr 0x0e"},
        // The loop runs its body for INDX = INIT .. FINAL: FINAL is read as a
        // word, high byte first like INIT, and the compare subtracts one more
        // (the borrow set) so that it leaves once INDX is past FINAL.
        {"FOR with constants ... NEXT",
         {{INS, "FOR", {"VW0", "#16:1", "#16:3"}}, {INS, "NEXT", {}}},
         "jc 1$\n2$: ljmp 6$\n"
         "1$: mov dptr,#{VW0}\nmov a,#0x00\nmovx @dptr,a\nmov a,#0x01\ninc dptr\nmovx @dptr,a\nsjmp 3$\n"
         "4$: mov dptr,#{VW0+1}\nmovx a,@dptr\ninc a\nmovx @dptr,a\njnz 3$\n"
         "mov dptr,#{VW0}\nmovx a,@dptr\ninc a\nmovx @dptr,a\n"
         "3$: mov a,#0x80\nmov r4,a\nmov a,#0x03\nmov r5,a\n"
         "setb c\nmov dptr,#{VW0+1}\nmovx a,@dptr\nsubb a,r5\nmov dptr,#{VW0}\nmovx a,@dptr\nxrl a,#0x80\n"
         "subb a,r4\njnc 2$\n"
         "ljmp 4$\n6$:"},
        {"FOR with words in memory, in an MCS section and a step ... NEXT",
         {{INS, "FOR", {"VW0", "VW2", "VW4"}, 1, 1}, {INS, "OUT", {"Q0.1"}, 1, 1}, {INS, "NEXT", {}, 1, 1}},
         "anl c,0x0e\nmov a,r7\nanl c,acc.0\njc 1$\n2$: ljmp 6$\n"
         "1$: mov dptr,#{VW2}\nmovx a,@dptr\nmov r5,a\ninc dptr\nmovx a,@dptr\nmov dptr,#{VW0}\nxch a,r5\n"
         "movx @dptr,a\ninc dptr\nmov a,r5\nmovx @dptr,a\nsjmp 3$\n"
         "4$: mov dptr,#{VW0+1}\nmovx a,@dptr\ninc a\nmovx @dptr,a\njnz 3$\n"
         "mov dptr,#{VW0}\nmovx a,@dptr\ninc a\nmovx @dptr,a\n"
         "3$: mov dptr,#{VW4}\nmovx a,@dptr\nxrl a,#0x80\nmov r4,a\ninc dptr\nmovx a,@dptr\nmov r5,a\n"
         "setb c\nmov dptr,#{VW0+1}\nmovx a,@dptr\nsubb a,r5\nmov dptr,#{VW0}\nmovx a,@dptr\nxrl a,#0x80\n"
         "subb a,r4\njnc 2$\n"
         "anl c,0x0e\nmov a,r7\nanl c,acc.0\nmov dptr,#{Q0.1}\nmovx a,@dptr\nmov {Q0.1.b},c\nmovx @dptr,a\n"
         "ljmp 4$\n6$:"},
    };
    for (const Case& c : cases)
        Check(c);
}

// The first operand goes to 0x70-0x73, the second to 0x74-0x77 and the address of a third to
// 0x78-0x79, high byte first. Values sit at the right end of their field: an address or a word
// constant fills its last two bytes, a byte constant the last one, a double word all four. So
// 100000 = 0x000186A0 as a second operand gives 00 01 86 A0 in 0x74 to 0x77. B holds a code that
// differs with the instruction, the width and whether operands are constants or addresses.
TEST_F(Mcs51Asm, ComparisonsAndBoxes)
{
    // Boxes and AND comparisons in an MCS section call another address instead of testing r7
    // inline: MOV_W outside calls 0x101e, SWAP inside calls 0x101b. The step's AND is still
    // emitted inline, before or after the operand moves; those moves leave the carry alone, so
    // either place gives the same result. Moves from memory take the source address in dptr and
    // the destination in r2 and r3. With a constant source the value goes to the 0x70 field and
    // dptr holds the destination. BLKMOV has its count, or the count's address, in 0x72 and 0x73.
    const Case cases[] = {
        // The worked examples.
        {"|<>W| AND, both in memory",
         {{AND, "|<>W|", {"VW10", "VW12"}}},
         "mov b,#0x39\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#>{VW12}\nmov 0x77,#<{VW12}\nlcall 0x1018"},
        {"|=D| LD against 100000",
         {{LD, "|=D|", {"VD20", "#32:100000"}}},
         "mov b,#0x13\nmov 0x72,#>{VD20}\nmov 0x73,#<{VD20}\nmov 0x74,#0x00\nmov 0x75,#0x01\nmov 0x76,#0x86\n"
         "mov 0x77,#0xa0\nlcall 0x1012"},
        {"|>=B| OR in an MCS section, a byte constant",
         {{OR, "|>=B|", {"VB4", "#8:7"}, 1}},
         "mov b,#0x50\nmov 0x72,#>{VB4}\nmov 0x73,#<{VB4}\nmov 0x77,#7\nlcall 0x100c"},
        {"|<D| AND, a constant first",
         {{AND, "|<D|", {"#32:0x12345678", "VD20"}, 1}},
         "mov b,#0xab\nmov 0x70,#0x12\nmov 0x71,#0x34\nmov 0x72,#0x56\nmov 0x73,#0x78\nmov 0x76,#>{VD20}\n"
         "mov 0x77,#<{VD20}\nlcall 0x1015"},
        {"|<W| LD in an MCS section: one address",
         {{LD, "|<W|", {"VW10", "#16:0x1234"}, 1}},
         "mov b,#0xb1\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#0x12\nmov 0x77,#0x34\nlcall 0x1012"},
        {"TON in a step, constant preset",
         {{INS, "TON", {"T3", "#16:100"}, 0, 1}},
         "mov 0x70,#3\nmov 0x71,#0\nmov 0x72,#0\nmov 0x73,#100\nanl c,0x0e\nlcall 0x1003"},
        {"CTU in an MCS section, preset in memory",
         {{INS, "CTU", {"C5", "VW10"}, 1}},
         "mov 0x70,#5\nmov 0x71,#1\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nlcall 0x1006"},
        {"I_DI in a step",
         {{INS, "I_DI", {"VW10", "VD20"}, 0, 1}},
         "anl c,0x0e\nmov b,#0x17\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#>{VD20}\nmov 0x77,#<{VD20}\n"
         "lcall 0x1033"},
        {"SEG of a constant in an MCS section",
         {{INS, "SEG", {"#8:5", "VB4"}, 1}},
         "mov b,#0x00\nmov 0x73,#5\nmov 0x76,#>{VB4}\nmov 0x77,#<{VB4}\nlcall 0x1036"},
        {"DI_I",
         {{INS, "DI_I", {"#32:70000", "VW10"}}},
         "mov b,#0x08\nmov 0x70,#0\nmov 0x71,#1\nmov 0x72,#0x11\nmov 0x73,#0x70\nmov 0x76,#>{VW10}\n"
         "mov 0x77,#<{VW10}\nlcall 0x1033"},
        {"SUB_I, a constant second",
         {{INS, "SUB_I", {"VW10", "#16:300", "VW12"}}},
         "mov b,#0x21\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#0x01\nmov 0x77,#0x2c\n"
         "mov 0x78,#>{VW12}\nmov 0x79,#<{VW12}\nlcall 0x1027"},
        {"ADD_DI, a constant first",
         {{INS, "ADD_DI", {"#32:0x01020304", "VD20", "VD24"}}},
         "mov b,#0x14\nmov 0x70,#1\nmov 0x71,#2\nmov 0x72,#3\nmov 0x73,#4\nmov 0x76,#>{VD20}\nmov 0x77,#<{VD20}\n"
         "mov 0x78,#>{VD24}\nmov 0x79,#<{VD24}\nlcall 0x1027"},
        {"MUL in an MCS section",
         {{INS, "MUL", {"VW10", "VW12", "VD20"}, 1}},
         "mov b,#0x38\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#>{VW12}\nmov 0x77,#<{VW12}\n"
         "mov 0x78,#>{VD20}\nmov 0x79,#<{VD20}\nlcall 0x102a"},
        {"INC_B of a constant", {{INS, "INC_B", {"#8:9", "VB4"}}},
         "mov b,#0x0a\nmov 0x73,#9\nmov 0x76,#>{VB4}\nmov 0x77,#<{VB4}\nlcall 0x1027"},
        {"DEC_DW of a constant",
         {{INS, "DEC_DW", {"#32:0x12345678", "VD20"}}},
         "mov b,#0x0f\nmov 0x70,#0x12\nmov 0x71,#0x34\nmov 0x72,#0x56\nmov 0x73,#0x78\nmov 0x76,#>{VD20}\n"
         "mov 0x77,#<{VD20}\nlcall 0x1027"},
        {"INV_W", {{INS, "INV_W", {"VW10", "VW12"}}},
         "mov b,#0x11\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x76,#>{VW12}\nmov 0x77,#<{VW12}\nlcall 0x1024"},
        {"XOR_DW in an MCS section",
         {{INS, "XOR_DW", {"VD20", "VD24", "VD28"}, 1}},
         "mov b,#0x3b\nmov 0x72,#>{VD20}\nmov 0x73,#<{VD20}\nmov 0x76,#>{VD24}\nmov 0x77,#<{VD24}\n"
         "mov 0x78,#>{VD28}\nmov 0x79,#<{VD28}\nlcall 0x1021"},
        {"AND_B, constants",
         {{INS, "AND_B", {"#8:0x0f", "#8:0x3c", "VB6"}}},
         "mov b,#0x03\nmov 0x73,#0x0f\nmov 0x77,#0x3c\nmov 0x78,#>{VB6}\nmov 0x79,#<{VB6}\nlcall 0x1024"},
        {"ROL_W, a constant count",
         {{INS, "ROL_W", {"VW10", "#8:3", "VW12"}}},
         "mov b,#0x27\nmov 0x72,#>{VW10}\nmov 0x73,#<{VW10}\nmov 0x77,#3\nmov 0x78,#>{VW12}\nmov 0x79,#<{VW12}\n"
         "lcall 0x102d"},
        {"SHR_B in an MCS section, a constant input",
         {{INS, "SHR_B", {"#8:0x80", "VB5", "VB6"}, 1}},
         "mov b,#0x13\nmov 0x73,#0x80\nmov 0x76,#>{VB5}\nmov 0x77,#<{VB5}\nmov 0x78,#>{VB6}\nmov 0x79,#<{VB6}\n"
         "lcall 0x1030"},
        {"MOV_W from memory", {{INS, "MOV_W", {"VW10", "VW12"}}},
         "mov b,#0x81\nmov dptr,#{VW10}\nmov r2,#>{VW12}\nmov r3,#<{VW12}\nlcall 0x101e"},
        {"MOV_DW of a constant in an MCS section",
         {{INS, "MOV_DW", {"#32:100000", "VD20"}, 1}},
         "mov b,#0x02\nmov 0x70,#0\nmov 0x71,#1\nmov 0x72,#0x86\nmov 0x73,#0xa0\nmov dptr,#{VD20}\nlcall 0x101b"},
        {"MOV_B of a constant in a step",
         {{INS, "MOV_B", {"#8:0x5a", "VB4"}, 0, 1}},
         "anl c,0x0e\nmov b,#0x00\nmov 0x73,#0x5a\nmov dptr,#{VB4}\nlcall 0x101e"},
        {"MOV_BIW of a constant", {{INS, "MOV_BIW", {"#8:0x5a", "QB0"}}},
         "mov b,#0x89\nmov 0x73,#0x5a\nmov dptr,#{QB0}\nlcall 0x101e"},
        {"MOV_BIR from memory", {{INS, "MOV_BIR", {"IB0", "VB4"}}},
         "mov b,#0x88\nmov dptr,#{IB0}\nmov r2,#>{VB4}\nmov r3,#<{VB4}\nlcall 0x101e"},
        {"BLKMOV_B, the count in memory",
         {{INS, "BLKMOV_B", {"VB4", "VB5", "VB20"}}},
         "mov b,#0x84\nmov r2,#>{VB20}\nmov r3,#<{VB20}\nmov dptr,#{VB5}\nmov 0x72,#>{VB4}\nmov 0x73,#<{VB4}\n"
         "lcall 0x101e"},
        {"BLKMOV_W, a constant count",
         {{INS, "BLKMOV_W", {"VW10", "#8:4", "VW40"}}},
         "mov b,#0x05\nmov r2,#>{VW40}\nmov r3,#<{VW40}\nmov 0x73,#4\nmov dptr,#{VW10}\nlcall 0x101e"},
        {"SWAP in an MCS section", {{INS, "SWAP", {"VW10"}, 1}}, "mov b,#0x07\nmov dptr,#{VW10}\nlcall 0x101b"},
    };
    // The cases share no state, since Check makes a Bench of its own for each, so rows can be
    // added or reordered freely.
    for (const Case& c : cases)
        Check(c);
}
