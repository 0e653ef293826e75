// The LD object tree: output branches with their stack logic, grouping of the
// block in front of an output branch, the counting rules and the dump lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ladder/compiler/LDObject.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::MaskIds;

// Elements that outlive the trees built on them.
class Elements
{
public:
    CElement* Make(int type, const char* operand = nullptr)
    {
        auto e = std::make_unique<CElement>();
        e->Init(type, nullptr, nullptr, 0);
        if (operand)
            e->SetParamText(0, operand);
        elements_.push_back(std::move(e));
        return elements_.back().get();
    }
    CLDEle* Leaf(int type, int row = 0, int column = 0, const char* operand = nullptr)
    {
        auto* leaf = new CLDEle;
        leaf->SetElement(Make(type, operand), row, column);
        return leaf;
    }

private:
    std::vector<std::unique_ptr<CElement>> elements_;
};

CLDRungSeg* RungSeg(int logic, std::vector<CLDObject*> children)
{
    auto* seg = new CLDRungSeg(logic);
    for (CLDObject* c : children)
        seg->AddChild(c);
    return seg;
}

std::vector<int> Logics(const CLDObject& o)
{
    std::vector<int> out;
    for (const CLDObject* c : o.GetChildren())
        out.push_back(c->GetLogic());
    return out;
}

} // namespace

TEST(LDObject, OutputBranchesGetTheirStackLogic)
{
    laddertest::LadderEnv ladder;
    Elements el;
    using namespace LDLogic;

    // One OUT segment: it becomes MPS, the new branch MPP.
    CLDRungSeg group(Out);
    group.AddChild(RungSeg(Out, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)}));
    CLDObject* second = RungSeg(Plain, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)});
    EXPECT_TRUE(group.AddOutputBranch(second));
    EXPECT_EQ(Logics(group), (std::vector<int>{Mps, Mpp}));
    EXPECT_EQ(second->GetParent(), &group);

    // The last MPP has a contact: it becomes MPR and the new branch MPP.
    CLDObject* third = RungSeg(Plain, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)});
    EXPECT_TRUE(group.AddOutputBranch(third));
    EXPECT_EQ(Logics(group), (std::vector<int>{Mps, Mpr, Mpp}));

    // The last MPP holds coils only: it stays, and the branch needs no stack.
    CLDRungSeg coils(Out);
    coils.AddChild(RungSeg(Mps, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)}));
    coils.AddChild(RungSeg(Mpp, {el.Leaf(ElemId::OUT), el.Leaf(ElemId::SET)}));
    EXPECT_TRUE(coils.AddOutputBranch(RungSeg(Plain, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)})));
    EXPECT_EQ(Logics(coils), (std::vector<int>{Mps, Mpp, Out}));

    // Nothing to follow: the branch stays with the caller, untouched.
    CLDRungSeg plain(Plain);
    plain.AddChild(el.Leaf(ElemId::CONTACT));
    plain.AddChild(RungSeg(And, {el.Leaf(ElemId::CONTACT)}));
    EXPECT_FALSE(plain.CanAddOutputBranch());
    std::unique_ptr<CLDObject> lost(RungSeg(Plain, {el.Leaf(ElemId::OUT)}));
    EXPECT_FALSE(plain.AddOutputBranch(lost.get()));
    EXPECT_EQ(lost->GetParent(), nullptr);
    EXPECT_EQ(plain.GetChildCount(), 2);
}

TEST(LDObject, GroupLeadingBlockClosesTheBlockBeforeTheOutputs)
{
    laddertest::LadderEnv ladder;
    Elements el;
    using namespace LDLogic;

    // OR, contact, OR, coil: the first three (up to the last OR) become one AND block.
    CLDRungSeg a(Mpp);
    a.AddChild(RungSeg(Or, {el.Leaf(ElemId::CONTACT)}));
    a.AddChild(el.Leaf(ElemId::CONTACT));
    a.AddChild(RungSeg(Or, {el.Leaf(ElemId::CONTACT)}));
    a.AddChild(el.Leaf(ElemId::OUT));
    a.GroupLeadingBlock();
    ASSERT_EQ(a.GetChildCount(), 2);
    EXPECT_EQ(a.GetChildren()[0]->GetLogic(), And);
    EXPECT_EQ(a.GetChildren()[0]->GetChildCount(), 3);
    EXPECT_EQ(Logics(*a.GetChildren()[0]), (std::vector<int>{Or, Plain, Or}));
    EXPECT_EQ(a.GetChildren()[0]->GetChildren()[0]->GetParent(), a.GetChildren()[0]);

    // Contact, OR, contact, coil: the block holds the first contact and the OR.
    CLDRungSeg b(Mpp);
    b.AddChild(el.Leaf(ElemId::CONTACT));
    b.AddChild(RungSeg(Or, {el.Leaf(ElemId::CONTACT)}));
    b.AddChild(el.Leaf(ElemId::CONTACT));
    b.AddChild(el.Leaf(ElemId::OUT));
    b.GroupLeadingBlock();
    ASSERT_EQ(b.GetChildCount(), 3);
    EXPECT_EQ(b.GetChildren()[0]->GetChildCount(), 2);
    EXPECT_EQ(Logics(b), (std::vector<int>{And, Plain, Out}));

    // No OR: nothing changes.
    CLDRungSeg c(Mpp);
    c.AddChild(el.Leaf(ElemId::CONTACT));
    c.AddChild(el.Leaf(ElemId::OUT));
    c.GroupLeadingBlock();
    EXPECT_EQ(Logics(c), (std::vector<int>{Plain, Out}));
}

TEST(LDObject, CountsAndChildTests)
{
    laddertest::LadderEnv ladder;
    Elements el;
    using namespace LDLogic;

    CLDRungSeg outputs(Out);
    outputs.AddChild(el.Leaf(ElemId::OUT));
    outputs.AddChild(RungSeg(Out, {el.Leaf(ElemId::SET)}));
    outputs.AddChild(RungSeg(Mps, {el.Leaf(ElemId::CONTACT), el.Leaf(ElemId::OUT)}));
    outputs.AddChild(RungSeg(And, {el.Leaf(ElemId::CONTACT)}));
    EXPECT_EQ(outputs.CountOutputSegs(true), 1);
    EXPECT_EQ(outputs.CountOutputSegs(false), 2);

    // A plain contact before the stack segments ends the count.
    CLDRungSeg contactFirst(Plain);
    contactFirst.AddChild(el.Leaf(ElemId::CONTACT));
    contactFirst.AddChild(RungSeg(Out, {el.Leaf(ElemId::OUT)}));
    EXPECT_EQ(contactFirst.CountOutputSegs(false), 0);
    EXPECT_FALSE(contactFirst.AllChildrenAreOutputs());
    EXPECT_FALSE(contactFirst.AllChildrenAreElements());

    CLDRungSeg empty(Plain);
    EXPECT_TRUE(empty.AllChildrenAreOutputs());
    EXPECT_TRUE(empty.AllChildrenAreElements());

    CLDRungSeg rails(Out);
    rails.AddChild(el.Leaf(ElemId::NEXT));
    rails.AddChild(el.Leaf(ElemId::MCR));
    EXPECT_TRUE(rails.OutputsAreRailOnly());
    rails.AddChild(el.Leaf(ElemId::OUT));
    EXPECT_FALSE(rails.OutputsAreRailOnly());

    // Leaves: outputs get logic OUT, and rail-only elements are known.
    std::unique_ptr<CLDEle> next(el.Leaf(ElemId::NEXT));
    std::unique_ptr<CLDEle> contact(el.Leaf(ElemId::CONTACT));
    EXPECT_EQ(next->GetLogic(), Out);
    EXPECT_TRUE(next->IsRailOnly());
    EXPECT_EQ(contact->GetLogic(), Plain);
    EXPECT_FALSE(contact->IsRailOnly());
}

TEST(LDObject, DumpLines)
{
    laddertest::LadderEnv ladder;
    Elements el;
    using namespace LDLogic;

    CLDRung rung;
    rung.AddChild(el.Leaf(ElemId::CONTACT, 0, 1, "I0.0"));
    auto* seg = RungSeg(Or, {el.Leaf(ElemId::NOT, 1, 2)});
    rung.AddChild(seg);
    auto* pin = new CLDEle;
    pin->SetPlaceholder(ElemId::PIN, 2, 3);
    rung.AddChild(RungSeg(Mpp, {pin}));
    rung.AddChild(RungSeg(0x1234, {}));
    wxString text;
    rung.PrintTo(text);
    EXPECT_EQ(MaskIds(text), "CLDRung COUNT: 4    this: ########  Parant:########\r\n"
                             "\tCLDEle:I0.0         at(00,01)  logic:0000 Parant:########\r\n"
                             "\tCLDRungSeg: OR  cnt:1  Parant: ########  this:########\r\n"
                             "\t\tCLDEle:|NOT|        at(01,02)  logic:0000 Parant:########\r\n"
                             "\tCLDRungSeg: MPP cnt:1  Parant: ########  this:########\r\n"
                             "\t\tCLDEle:PIN          at(02,03)  logic:2000 Parant:########\r\n"
                             "\tCLDRungSeg: UNKNOWN   this->: ########  Parant:########\r\n");
    // The identities printed are the objects' own.
    EXPECT_NE(text.Find(LDObject_Id(seg)), wxNOT_FOUND);
    EXPECT_EQ(LDObject_Id(nullptr), "00000000");
}
