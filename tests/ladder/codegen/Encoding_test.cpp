// Instruction encodings of the byte-code and word-code targets: the worked
// examples, operand encoding bytes, the forms inside MCS and SCR sections,
// CALL and ATCH, the refused forms, and the forward references of FOR/NEXT,
// LSCR/SCRT/SCRE, JMP and LBL.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "ladder/codegen/ByteCodeTarget.h"
#include "ladder/codegen/WordCodeTarget.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/CompileMsg.h"
#include "tests/ladder/codegen/CodeGenTestUtil.h"

using namespace codegentest;

namespace {

namespace T = OperandType;

// Splits a 16-bit value low byte first, the order in which both targets write addresses and
// positions. 0x91D becomes 1D 09. Bits above the sixteenth are dropped.
ByteBuf Le16(int v)
{
    return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)};
}

// Concatenates the parts in order, so an expected instruction can mix literal opcode bytes with
// addresses that are computed at run time through Le16.
ByteBuf Join(std::initializer_list<ByteBuf> parts)
{
    ByteBuf out;
    for (const ByteBuf& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Element ids.
constexpr int kAddI = 125, kAddDi = 126, kMovB = 176, kMovW = 177, kMovDw = 178, kMovR = 179, kCmpEqW = 35,
              kSysWr = 202, kStop = 69, kWdr = 70;

// Holds both targets by reference, so the tests can loop over their addresses and tell them apart
// with a pointer comparison instead of a separate flag. The record, code buffer and compile state
// are those of the one session in the base fixture, and both targets share them within a test.
class Encoding : public TargetTest
{
public:
    const CompileTargetFns& byteCode = CodeGen_ByteCodeTarget();
    const CompileTargetFns& wordCode = CodeGen_WordCodeTarget();
};

} // namespace

TEST_F(Encoding, WorkedExamplesOfBothTargets)
{
    // The operands below are built for the byte model and reused in the word-code rows. Those rows
    // therefore hold only while both models place the V and S areas at the same addresses.
    const int bm = kByteModel, wm = kWordModel;
    // Address 0x123 bit 5 is bit address 0x91D; VD and VW operands at 0xD0, 0xD4, 0xD8.
    const Operand bit = VBit(bm, 0x123, 5);
    const int ptrAddr = PlcModule_OperandAddr(bm, T::PtrVD, 12);
    const Operand ptr{T::PtrVD, 12, 4}; // *VD12 of a signed 16-bit slot
    const std::vector<Operand> vd3 = {VD(bm, 0xD0), VD(bm, 0xD4), VD(bm, 0xD8)};
    const std::vector<Operand> vw3 = {VW(bm, 0xD0), VW(bm, 0xD2), VW(bm, 0xD4)};
    // Each direct operand takes three bytes: the encoding byte 1, then its address low byte first.
    // The counted form puts a length byte in front that counts itself, so three operands give 9 +
    // 1 = 0x0A. ADD_I has the same operand layout without that byte.
    const ByteBuf vdBlock = {1, 0xD0, 0, 1, 0xD4, 0, 1, 0xD8, 0};
    const ByteBuf vwBlock = {1, 0xD0, 0, 1, 0xD2, 0, 1, 0xD4, 0};
    // 0x3FC00000 is the bit pattern of the float 1.5. In the MOV_R rows it appears as 00 00 C0 3F
    // behind the encoding byte 00, so the length byte is 1 + 1 + 4 + 3 = 9. The byte constant 7
    // takes a single value byte, which makes the CONST8 length 1 + 2 + 3 = 6.
    const Operand real{T::CONSTREAL, 0x3FC00000u, 7}, byte7{T::CONST8, 7, 1};
    // SC names its bit by byte address and mask instead of by bit address: S 3 gives this address
    // followed by the mask 1 << 3 = 0x08.
    const int sAddr = PlcModule_OperandAddr(bm, T::S, 3);
    // In word code the section state selects the opcode: OUT is 7 plain, 8 inside MCS and 9 inside
    // SCR, and MCS wins when both are set. ADD_DI moves the other way, from 0x98 down to 0x96 in
    // MCS. An indirect operand in byte code is encoded as 8 for an input and as 18 when it is the
    // last operand of a box, while word code uses 2 in both places.
    struct Case {
        const char* what;
        bool word;
        int kind, elemId;
        std::vector<Operand> ops;
        int mcs, scr;
        ByteBuf bytes; // empty with refused = false: nothing appended
        bool refused;
    } cases[] = {
        {"|| LD form", false, IlKind::Ld, ElemId::CONTACT, {bit}, 0, 0, {0x01, 0x1D, 0x09}, false},
        {"|| LD form", true, IlKind::Ld, ElemId::CONTACT, {bit}, 0, 0, {0x01, 0x00, 0x1D, 0x09}, false},
        {"OUT", false, IlKind::Other, ElemId::OUT, {bit}, 0, 0, {0x07, 0x1D, 0x09}, false},
        {"OUT", true, IlKind::Other, ElemId::OUT, {bit}, 0, 0, {0x07, 0x00, 0x1D, 0x09}, false},
        {"OUT in MCS", true, IlKind::Other, ElemId::OUT, {bit}, 1, 0, {0x08, 0x00, 0x1D, 0x09}, false},
        {"OUT in SCR", true, IlKind::Other, ElemId::OUT, {bit}, 0, 1, {0x09, 0x00, 0x1D, 0x09}, false},
        {"OUT in MCS and SCR", true, IlKind::Other, ElemId::OUT, {bit}, 2, 1, {0x08, 0x00, 0x1D, 0x09}, false},
        {"ADD_DI counted", false, IlKind::Other, kAddDi, vd3, 0, 0, Join({{0x48, 0x0A}, vdBlock}), false},
        {"ADD_DI counted", true, IlKind::Other, kAddDi, vd3, 0, 0, Join({{0x98, 0x00, 0x0A}, vdBlock}), false},
        {"ADD_DI in MCS", true, IlKind::Other, kAddDi, vd3, 1, 0, Join({{0x96, 0x00, 0x0A}, vdBlock}), false},
        {"ADD_I plain", false, IlKind::Other, kAddI, vw3, 0, 0, Join({{0x47}, vwBlock}), false},
        {"ADD_I plain", true, IlKind::Other, kAddI, vw3, 0, 0, Join({{0x95, 0x00}, vwBlock}), false},
        {"indirect input in a contact", false, IlKind::Ld, kCmpEqW, {ptr, VW(bm, 0xD2)}, 0, 0,
         Join({{0x1F, 8}, Le16(ptrAddr), {1, 0xD2, 0, 1}}), false},
        {"indirect last operand of a box", false, IlKind::Other, kMovW, {VW(bm, 0xD0), ptr}, 0, 0,
         Join({{0x26, 1, 0xD0, 0, 18}, Le16(ptrAddr)}), false},
        {"indirect operands in word code", true, IlKind::Other, kMovW, {ptr, ptr}, 0, 0,
         Join({{0x32, 0x00, 2}, Le16(ptrAddr), {2}, Le16(ptrAddr)}), false},
        {"CONSTREAL", false, IlKind::Other, kMovR, {real, VD(bm, 0xD0)}, 0, 0,
         {0x27, 0x09, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x01, 0xD0, 0x00}, false},
        {"MOV_DW as MOVD", false, IlKind::Other, kMovDw, {VD(bm, 0xD4), VD(bm, 0xD0)}, 0, 0,
         {0x27, 0x07, 0x01, 0xD4, 0x00, 0x01, 0xD0, 0x00}, false},
        {"MOV_R as MOVD", true, IlKind::Other, kMovR, {real, VD(bm, 0xD0)}, 0, 0,
         {0x35, 0x00, 0x09, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x01, 0xD0, 0x00}, false},
        {"MOV_DW as MOVD", true, IlKind::Other, kMovDw, {VD(bm, 0xD4), VD(bm, 0xD0)}, 0, 0,
         {0x35, 0x00, 0x07, 0x01, 0xD4, 0x00, 0x01, 0xD0, 0x00}, false},
        {"CONST8", false, IlKind::Other, kMovB, {byte7, VB(bm, 0xD0)}, 0, 0,
         {0x25, 0x06, 0x00, 0x07, 0x01, 0xD0, 0x00}, false},
        {"SC in an SCR step", true, IlKind::Other, ElemId::SC, {{T::S, 3, 0}}, 0, 1,
         Join({{0x1A, 0x00}, Le16(sAddr), {0x08}}), false},
        {"SC in MCS", true, IlKind::Other, ElemId::SC, {{T::S, 3, 0}}, 1, 0, Join({{0x19, 0x00}, Le16(sAddr), {0x08}}),
         false},
        {"SC", false, IlKind::Other, ElemId::SC, {{T::S, 3, 0}}, 0, 1, Join({{0x12}, Le16(sAddr), {0x08}}), false},
        {"CALL 3 carries its number", true, IlKind::Other, ElemId::CALL, {{T::CONST8, 3, 1}}, 0, 0, {0x4A, 0x00, 0x03},
         false},
        {"CALL 3 carries its place", false, IlKind::Other, ElemId::CALL, {{T::CONST8, 3, 1}}, 0, 0, {0x2E, 0x01},
         false},
        {"SYSWR", false, IlKind::Other, kSysWr, {{T::CONST8, 1, 1}, VB(bm, 0xD0)}, 0, 0,
         {0xBD, 0x01, 0x00, 0xD0, 0x00}, false},
        {"SYSWR keeps the high byte", true, IlKind::Other, kSysWr, {{T::CONST8, 1, 1}, VB(bm, 0xD0)}, 0, 0,
         {0xCD, 0x01, 0x01, 0x00, 0xD0, 0x00}, false},
        {"NOP", false, IlKind::Other, ElemId::NOP, {}, 0, 0, {}, false},
        {"NOP", true, IlKind::Other, ElemId::NOP, {}, 0, 0, {}, false},
        {"LBL", false, IlKind::Other, ElemId::LBL, {{T::CONST16, 4, 3}}, 0, 0, {}, false},
        {"LBL", true, IlKind::Other, ElemId::LBL, {{T::CONST16, 4, 3}}, 0, 0, {}, false},
        {"STOP", false, IlKind::Other, kStop, {}, 0, 0, {}, true},
        {"WDR", true, IlKind::Other, kWdr, {}, 0, 0, {}, true},
        {"|I|", false, IlKind::Ld, ElemId::CONTACT_I, {bit}, 0, 0, {}, true},
        {"LD form of |P|", true, IlKind::Ld, ElemId::EDGE_P, {}, 0, 0, {}, true},
        {"LD form of |P|", false, IlKind::Ld, ElemId::EDGE_P, {}, 0, 0, {}, true},
    };
    // CALL looks its operand up in this list. Subroutine 3 sits at index 1, so byte code emits 01,
    // while word code emits the number 03 itself. Without the list both CALL rows would be
    // refused.
    Rec().sbrNumbers = {0, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.word ? " (word code)" : " (byte code)"));
        bool ok = false;
        // The code buffer keeps growing from case to case. That does no harm here because Emit
        // returns just the bytes added by this record.
        const ByteBuf got = Emit(c.word ? wordCode : byteCode, c.word ? wm : bm, c.kind, c.elemId, c.ops, &ok, c.mcs,
                                 c.scr);
        // Acceptance and bytes are checked separately, since NOP and LBL are taken yet append
        // nothing, whereas a refused record must return false and also leave the buffer as it was.
        EXPECT_EQ(ok, !c.refused);
        EXPECT_EQ(Hex(got), Hex(c.bytes));
    }
}

TEST_F(Encoding, CallAndAtchOfABlockTheProgramLacksAreRefused)
{
    // 3 is listed as a subroutine but not as an interrupt, so the refused ATCH 3 below also proves
    // that the two lists are not mixed up.
    Rec().sbrNumbers = {0, 3};
    Rec().intNumbers = {1};
    const Operand three{T::CONST8, 3, 1}, five{T::CONST8, 5, 1}, one{T::CONST8, 1, 1}, event{T::CONST8, 10, 1};
    for (const CompileTargetFns* target : {&byteCode, &wordCode}) {
        const int model = target == &byteCode ? kByteModel : kWordModel;
        // Starts as true so that the first EXPECT_FALSE can pass only if the target really
        // reported a refusal.
        bool ok = true;
        EXPECT_TRUE(Emit(*target, model, IlKind::Other, ElemId::CALL, {five}, &ok).empty());
        EXPECT_FALSE(ok) << "subroutine 5 is not in the program";
        EXPECT_TRUE(Emit(*target, model, IlKind::Other, ElemId::ATCH, {three, event}, &ok).empty());
        EXPECT_FALSE(ok) << "interrupt 3 is not in the program";
        const ByteBuf atch = Emit(*target, model, IlKind::Other, ElemId::ATCH, {one, event}, &ok);
        EXPECT_TRUE(ok);
        // Byte code: ATCH 123 with the place 0; word code: ATCH 303 with the number 1.
        EXPECT_EQ(Hex(atch), target == &byteCode ? "7B 00 0A" : "2F 01 01 0A");
    }
}

TEST_F(Encoding, ForNextPlaceholders)
{
    const Operand index = VW(kByteModel, 0xD0), one{T::CONST16, 1, 4}, ten{T::CONST16, 10, 4};
    for (const CompileTargetFns* target : {&byteCode, &wordCode}) {
        const bool word = target == &wordCode;
        SCOPED_TRACE(word ? "word code" : "byte code");
        // Five filler bytes move the loop away from position 0, so a position written relative to
        // the loop would differ from the absolute one expected here.
        Code().assign(5, 0xEE);
        const int s = 5;
        LDCopileUtilites& c = session.compiler;
        c.ResetCompileState();
        ASSERT_EQ(c.FOR_Push(nullptr), 0); // the emitter opens the level before the record
        const ByteBuf forBytes = Emit(*target, word ? kWordModel : kByteModel, IlKind::Other, ElemId::FOR,
                                      {index, one, ten});
        // The level is closed before the NEXT record is emitted, and NEX must still carry the
        // start of that loop, position 5.
        ASSERT_EQ(c.FOR_Pop(), 0);
        const ByteBuf next = Emit(*target, word ? kWordModel : kByteModel, IlKind::Other, ElemId::NEXT, {});
        // FOR: opcode, three operands, placeholder; NEX: opcode and s.
        const int opBytes = word ? 2 : 1;
        // The 9 stands for three operands of three bytes each, and the 2 for the placeholder.
        ASSERT_EQ(forBytes.size(), static_cast<size_t>(opBytes + 9 + 2));
        EXPECT_EQ(Hex(next), word ? "36 01 05 00" : "7E 05 00");
        const int placeholder = s + opBytes + 9;
        const int afterNex = s + static_cast<int>(forBytes.size() + next.size());
        // Read from the code buffer, because forBytes was copied before NEXT filled the
        // placeholder. In byte code FOR covers 5 to 16 and NEX 17 to 19, so the two bytes at 15
        // must hold 20. In word code the bytes at 16 must hold 22.
        EXPECT_EQ(Code()[placeholder] | (Code()[placeholder + 1] << 8), afterNex);
    }
}

TEST_F(Encoding, StepPlaceholderAndTransition)
{
    const int bm = kByteModel;
    // Steps are written as bit addresses, byte address times 8 plus the bit. S 9 is bit 1 of the
    // second step byte, hence the + 1.
    const int step = PlcModule_OperandAddr(bm, T::S, 0) * 8, next = PlcModule_OperandAddr(bm, T::S, 9) * 8 + 1;
    for (const CompileTargetFns* target : {&byteCode, &wordCode}) {
        const bool word = target == &wordCode;
        SCOPED_TRACE(word ? "word code" : "byte code");
        const int model = word ? kWordModel : kByteModel;
        Code().clear();
        const ByteBuf lscr = Emit(*target, model, IlKind::Other, ElemId::LSCR, {{T::S, 0, 0}});
        // The record names only the target step S 9. The step being left comes from the LSCR
        // before it, so the order of these records matters.
        const ByteBuf scrt = Emit(*target, model, IlKind::Other, ElemId::SCRT, {{T::S, 9, 0}}, nullptr, 0, 1);
        const size_t screAt = Code().size();
        const ByteBuf scre = Emit(*target, model, IlKind::Other, ElemId::SCRE, {}, nullptr, 0, 1);
        const ByteBuf op = word ? ByteBuf{0x21, 0x00} : ByteBuf{0x19};
        // The last two bytes are cut off because they are the placeholder, which has no final
        // value until SCRE is emitted.
        EXPECT_EQ(Hex(ByteBuf(lscr.begin(), lscr.end() - 2)), Hex(Join({op, Le16(step)})));
        EXPECT_EQ(Hex(scrt), Hex(Join({word ? ByteBuf{0x22, 0x00} : ByteBuf{0x1A}, Le16(step), Le16(next)})));
        EXPECT_EQ(Hex(scre), word ? "23 00" : "1B");
        const size_t placeholder = op.size() + 2;
        // In byte code LSCR and SCRT take five bytes each, so the placeholder at 3 must hold 10.
        // In word code they take six each, and the placeholder at 4 must hold 12.
        EXPECT_EQ(static_cast<size_t>(Code()[placeholder] | (Code()[placeholder + 1] << 8)), screAt)
            << "the LSCR placeholder holds the position of the SCRE opcode";
    }
}

TEST_F(Encoding, JumpsAndLabelsGoThroughTheLabelTable)
{
    for (const CompileTargetFns* target : {&byteCode, &wordCode}) {
        const bool word = target == &wordCode;
        SCOPED_TRACE(word ? "word code" : "byte code");
        CLabelTable& labels = session.compiler.Labels();
        labels.LabelMap_Clear();
        // Label 4 is both used and defined, label 9 is used but never defined. This gives the link
        // one jump it can resolve and one it cannot.
        ASSERT_EQ(labels.Label_UseNo(4, {}), 0);
        ASSERT_EQ(labels.Label_DefineNo(4, {}), 0);
        ASSERT_EQ(labels.Label_UseNo(9, {}), 0);
        Code().assign(3, 0);
        const int model = word ? kWordModel : kByteModel;
        const ByteBuf jmp = Emit(*target, model, IlKind::Other, ElemId::JMP, {{T::CONST16, 4, 3}});
        EXPECT_EQ(Hex(jmp), word ? "39 01 FF FF" : "7F FF FF");
        Emit(*target, model, IlKind::Other, ElemId::JMP, {{T::CONST16, 9, 3}});
        // A filler byte keeps the label from directly following the jumps. The label lands at 3 +
        // 3 + 3 + 1 = 10 in byte code and at 3 + 4 + 4 + 1 = 12 in word code.
        Code().push_back(0x77);
        const int labelAt = static_cast<int>(Code().size());
        Emit(*target, model, IlKind::Other, ElemId::LBL, {{T::CONST16, 4, 3}});
        Code().push_back(0);
        EXPECT_EQ(labels.Find("4")->address, labelAt);
        EXPECT_EQ(labels.Find("4")->jumpSites, std::vector<int>{3 + (word ? 2 : 1)});
        // The link fills the jump to the defined label; the one to label 9
        // stays FF FF and the check reports it.
        session.compiler.genOn = true;
        // Emit calls the target directly, so the session has to be told which target is in use
        // before its patch function writes into the code.
        session.compiler.target = target;
        // Linking returns 0 although label 9 has no address; the missing label shows up only in
        // Label_Check.
        EXPECT_EQ(labels.Label_Link(session.compiler.PatchFunction()), 0);
        const size_t site = 3 + (word ? 2 : 1);
        EXPECT_EQ(Code()[site] | (Code()[site + 1] << 8), labelAt);
        const size_t site9 = site + jmp.size();
        EXPECT_EQ(Code()[site9], 0xFF);
        EXPECT_EQ(Code()[site9 + 1], 0xFF);
        wxArrayString messages;
        EXPECT_EQ(labels.Label_Check(messages), CompileMsgId::LabelNotDefined);
    }
}

namespace {

// A byte-code target whose table lacks "PLS_P".
class WithoutPls : public asmCompile_Normal_x
{
protected:
    // Answers -1 for this one mnemonic and passes the others to the real table, so a refusal in
    // the test below comes from the missing opcode alone.
    int OpcodeOf(const IlInsRec& rec, const char* mnemonic, Forms forms) const override
    {
        return std::strcmp(mnemonic, "PLS_P") == 0 ? -1 : asmCompile_Normal_x::OpcodeOf(rec, mnemonic, forms);
    }
};

} // namespace

TEST_F(Encoding, RisingEdgeDrawsItsIndexOnceEvenWhenRefused)
{
    session.compiler.ResetCompileState();
    ByteBuf got = Emit(byteCode, kByteModel, IlKind::And, ElemId::EDGE_P, {});
    EXPECT_EQ(Hex(got), "99 00 00");
    // The edge index continues from 0 to 1 across the two targets, because the counter belongs to
    // the shared session and not to a target.
    got = Emit(wordCode, kWordModel, IlKind::And, ElemId::EDGE_P, {});
    EXPECT_EQ(Hex(got), "73 01 01 00");
    EXPECT_EQ(session.compiler.EuCount(), 2);

    WithoutPls lacking;
    // Uses Set and a direct CompileIns call because this target is an object, not a function table
    // that Emit could take. The refused record must add no bytes, yet it still uses up one index.
    Set(kByteModel, IlKind::And, ElemId::EDGE_P, {});
    const size_t before = Code().size();
    EXPECT_FALSE(lacking.CompileIns(&Rec()));
    EXPECT_EQ(Code().size(), before);
    EXPECT_EQ(session.compiler.EuCount(), 3) << "drawn once";
}

TEST_F(Encoding, EveryFormOfTheTablesAndNoOther)
{
    // The forms without a handler; every other form must find its mnemonic in
    // the target's opcode table (201 of 258 handler slots).
    const std::set<std::string> without = {
        "OUTI",     "SETI",     "RSTI",    "STOP",    "WDR",      "SR",        "RS",     "ITA",  "DTA",  "RTA",
        "ATH",      "GRAY",     "HTA",     "I_S",     "DI_S",     "R_S",       "S_I",    "S_DI", "S_R",  "STR_LEN",
        "STR_CPY",  "SSTR_CPY", "SSR_CAT", "STR_FIND", "CHR_FIND", "MOV_BIR",  "MOV_BIW", "LIFO", "FIFO",
        "ADD_T_TBL", "FILL_N",  "TBL_FIND", "XMT",    "RCV",      "NETR",      "NETW",   "GET_ADDR", "SET_ADDR",
        "SR_B"};
    const Operand w = VW(kByteModel, 0xD0), zero{T::CONST8, 0, 1};
    // Block 0 exists in both lists so that CALL and ATCH, which get zero operands below, are not
    // refused for a missing block.
    Rec().sbrNumbers = {0};
    Rec().intNumbers = {0};
    for (const CompileTargetFns* target : {&byteCode, &wordCode}) {
        const bool word = target == &wordCode;
        const int model = word ? kWordModel : kByteModel;
        int handled = 0;
        // The form is passed on as the record kind. Contacts are tried in the three contact forms
        // and other elements in IlKind::Other alone, so each valid pairing is visited once.
        for (int form = 0; form < 4; ++form)
            for (int id = ElemId::CONTACT; id < ElemType_End; ++id) {
                const std::string name = ElemType_NameOf(id);
                const bool contact = ElemType_IsContact(static_cast<uint32_t>(id));
                if (!contact && form != IlKind::Other)
                    continue;
                if (contact && form == IlKind::Other)
                    continue;
                // Edges and NOT are accepted in the AND form but not in LD or OR. CONTACT_I,
                // CONTACT_NI and contact ids from 53 up are refused in all three forms.
                bool expected;
                if (contact)
                    expected = id != ElemId::CONTACT_I && id != ElemId::CONTACT_NI && id < 53 &&
                               (form == IlKind::And || (id != ElemId::EDGE_P && id != ElemId::EDGE_N && id != ElemId::NOT));
                else
                    expected = without.count(name) == 0;
                session.compiler.ResetCompileState();
                // A FOR record needs a level that is already open, so one is opened for each
                // element after the reset.
                session.compiler.FOR_Push(nullptr);
                const bool callLike = id == ElemId::CALL || id == ElemId::ATCH;
                bool ok = false;
                // Other elements get three word operands whatever number they really take. This
                // test therefore proves acceptance, not correct bytes.
                Emit(*target, model, form, id, callLike ? std::vector<Operand>{zero, zero} : std::vector<Operand>{w, w, w},
                     &ok);
                EXPECT_EQ(ok, expected) << name << " form " << form << (word ? " word code" : " byte code");
                handled += ok;
            }
        // With the five stack records: 201 handled forms.
        for (int kind : {IlKind::Andb, IlKind::Orb, IlKind::Mps, IlKind::Mpp, IlKind::Mpr}) {
            bool ok = false;
            Emit(*target, model, kind, 0, {}, &ok);
            EXPECT_TRUE(ok);
            handled += ok;
        }
        // The elements contribute 196 and the stack records 5. The total also catches an element
        // that disappears from the id range, which the comparison per element would not notice.
        // Adding a handler means changing both this number and the list of names above.
        EXPECT_EQ(handled, 201) << (word ? "word code" : "byte code");
    }
}
