// Instruction-list text lines and the records handed to the target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/compiler/IlRecord.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;

// Checks the text lines and the binary records that ladder elements turn into. Element() builds a
// bare element, which goes either to the IlText functions for its line or to IlRec_EmitElement for
// its record. Records reach the callback of a RecordTarget attached to the compiler, and the
// callback's return value accepts or refuses them. The compiler's genOn flag and its MCS and SCR
// stacks are shared state, so they must be set before the emit call they are meant to affect.
std::unique_ptr<CElement> Element(int type, std::vector<const char*> operands = {})
{
    auto e = std::make_unique<CElement>();
    e->Init(type, nullptr, nullptr, 0);
    for (size_t i = 0; i < operands.size(); ++i)
        e->SetParamText(static_cast<int>(i), operands[i]);
    return e;
}

struct LineCase {
    int form;
    int type;
    std::vector<const char*> operands;
    const char* line;
};

} // namespace

TEST(IlRecord, TextLines)
{
    CompilerEnv env;
    // Mnemonics are padded to ten columns, so operands begin at the eleventh: "LD" is followed by
    // eight blanks and "ANDS<>" by four. The comparison is exact, which makes the six trailing
    // blanks of NEXT part of the expected result.
    const std::vector<LineCase> cases = {
        {IlForm::Ld, ElemId::CONTACT, {"I0.0"}, "LD        I0.0"},
        {IlForm::And, ElemId::CONTACT_NOT, {"I0.1"}, "ANDN      I0.1"},
        {IlForm::Or, ElemId::CONTACT, {"M1.2"}, "OR        M1.2"},
        // Bit contacts without operands are trimmed...
        {IlForm::And, ElemId::NOT, {}, "INV"},
        {IlForm::And, ElemId::EDGE_P, {}, "EU"},
        {IlForm::Ld, ElemId::NOT, {}, "LD_INV_Err"},
        // ...coils and boxes are not.
        {IlForm::And, ElemId::NEXT, {}, "NEXT      "},
        {IlForm::Ld, ElemId::OUT, {"Q0.0"}, "OUT       Q0.0"},
        {IlForm::And, 125 /* ADD_I */, {"VW0", "VW2", "VW4"}, "ADD_I     VW0, VW2, VW4"},
        {IlForm::Ld, 35 /* |=W| */, {"VW0", "5"}, "LDI=      VW0, 5"},
        {IlForm::Or, 35 /* |=W| */, {"VW0", "5"}, "ORI=      VW0, 5"},
        // The string compares have no table row; their lines read so.
        {IlForm::Ld, ElemId::CMP_S_EQ, {"VB0", "VB10"}, "LDS=      VB0, VB10"},
        {IlForm::And, ElemId::CMP_S_NE, {"VB0", "VB10"}, "ANDS<>    VB0, VB10"},
    };
    for (const LineCase& c : cases) {
        // Names the failing row, since all rows share one assertion.
        SCOPED_TRACE(c.line);
        auto e = Element(c.type, c.operands);
        EXPECT_EQ(IlText_ElementLine(c.form, e.get()), wxString::FromUTF8(c.line));
    }
    // An element type without an instruction and a null element both give this same text, matched
    // to the letter.
    EXPECT_EQ(IlText_ElementLine(IlForm::Ld, ElemId::HLINE, ""), "Err,Unkow");
    EXPECT_EQ(IlText_ElementLine(IlForm::Ld, nullptr), "Err,Unkow");
    // Stack lines are the bare type name, with neither padding nor operands.
    for (int id : {ElemId::ANDB, ElemId::ORB, ElemId::MPS, ElemId::MPR, ElemId::MPP})
        EXPECT_EQ(IlText_StackLine(id), wxString::FromUTF8(ElemType_NameOf(id)));
    // Form values that select no mnemonic give an empty string and not null, so the result can be
    // used as text without a check.
    EXPECT_STREQ(IlName_ByForm(0, ElemId::CONTACT), "");
    EXPECT_STREQ(IlName_ByForm(4, ElemId::CONTACT), "");
    EXPECT_STREQ(IlName_ByForm(IlForm::Or, ElemId::CONTACT_NOT), "ORN");
}

TEST(IlRecord, ElementRecordsReachTheTarget)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    compilertest::RecordTarget target(c);
    std::vector<IlInsRec> seen;
    // Copies the record, so the later checks do not depend on how long the emitter keeps its own.
    target.record = [&](IlInsRec* rec) {
        seen.push_back(*rec);
        return true;
    };
    auto add = Element(125, {"VW0", "VW2", "VW4"});

    // Generation off: nothing is handed over.
    EXPECT_EQ(IlRec_EmitElement(c, IlKind::Other, 125, add.get()), Compile_Ok);
    IlRec_EmitStack(c, IlKind::Mps, ElemId::MPS);
    EXPECT_TRUE(seen.empty());

    c.genOn = true;
    c.modelIndex = 8;
    // Two MCS levels against one SCR level give the fields different values, 2 and 1, so a mix-up
    // between them would show.
    ASSERT_EQ(c.MCS_Push(nullptr), 0);
    ASSERT_EQ(c.MCS_Push(nullptr), 0);
    ASSERT_EQ(c.SCR_Push(nullptr), 0);
    EXPECT_EQ(IlRec_EmitElement(c, IlKind::Other, 125, add.get()), Compile_Ok);
    ASSERT_EQ(seen.size(), 1u);
    const IlInsRec& r = seen[0];
    EXPECT_EQ(r.modelIndex, 8u);
    EXPECT_EQ(r.kind, IlKind::Other);
    EXPECT_EQ(r.elemId, 125);
    EXPECT_EQ(r.mcsLayer, 2);
    EXPECT_EQ(r.scrState, 1);
    ASSERT_EQ(r.opCount, 3u);
    // The operand value is the number in the address: VW0, VW2 and VW4 give 0, 2 and 4, which is 2
    // * i.
    for (int i = 0; i < 3; ++i) {
        const CElementParam* p = add->GetParam(i);
        EXPECT_EQ(r.opType[i], static_cast<uint32_t>(OperandType::VW));
        EXPECT_EQ(r.opDataType[i], static_cast<uint32_t>(p->GetDataType()));
        EXPECT_EQ(r.opValue[i], static_cast<uint32_t>(2 * i));
    }
    EXPECT_STREQ(r.ElemName(), "ADD_I");

    // No operands: a count of 0. Stack records carry the state of the moment.
    auto next = Element(ElemId::NEXT);
    EXPECT_EQ(IlRec_EmitElement(c, IlKind::Other, ElemId::NEXT, next.get()), Compile_Ok);
    // Leaving one MCS level between two emits takes mcsLayer from 2 to 1 in the next record, while
    // the SCR state stays at 1.
    ASSERT_EQ(c.MCS_Pop(), 0);
    IlRec_EmitStack(c, IlKind::Mps, ElemId::MPS);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].opCount, 0u);
    EXPECT_EQ(seen[2].kind, IlKind::Mps);
    // The literal pins the number of MPS itself, which a comparison with the constant would not
    // do.
    EXPECT_EQ(seen[2].elemId, 12);
    EXPECT_EQ(seen[2].opCount, 0u);
    EXPECT_EQ(seen[2].mcsLayer, 1);
    EXPECT_EQ(seen[2].scrState, 1);
    EXPECT_TRUE(env.host.lines.empty());
}

TEST(IlRecord, RefusedRecords)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    c.genOn = true;
    int calls = 0;
    // Held by pointer so that the test can destroy the target midway while the compiler lives on.
    auto target = std::make_unique<compilertest::RecordTarget>(c);
    target->record = [&](IlInsRec*) {
        ++calls;
        return false;
    };
    // A refused stack instruction is not reported.
    IlRec_EmitStack(c, IlKind::Orb, ElemId::ORB);
    // The one call shows that the record did reach the target; only the report is left out.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(env.host.lines.empty());

    // A refused element gives message 70 with the element's name, and no element.
    auto add = Element(125, {"VW0", "VW2", "VW4"});
    EXPECT_EQ(IlRec_EmitElement(c, IlKind::Other, 125, add.get()), Compile_Failed);
    EXPECT_EQ(c.GetMsgCode(), 70);
    EXPECT_EQ(c.GetMsgElement(), nullptr);
    // A single line also confirms that the refused ORB before it added none.
    ASSERT_EQ(env.host.lines.size(), 1u);
    EXPECT_EQ(env.host.lines[0], Copile_MessageText(70) + ", ADD_I");

    // Without a target every element is refused.
    target.reset();
    // Generation is still on here. With it off, the same call returns Compile_Ok even when nothing
    // takes the record.
    EXPECT_EQ(IlRec_EmitElement(c, IlKind::Other, 125, add.get()), Compile_Failed);
}
