// Nets and element links of a rung: the wiring rules of outputs, nets nothing
// drives or nothing uses, the SCR and MCS counts, distances from the rail and
// the order of the outputs on the right rail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/compiler/RungNetToLDObject.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;

struct MessageCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int> codes;
    bool tree; // the analysis still gives a tree
};

std::vector<const CLDEle*> Leaves(const std::vector<CLDObjectLink*>& links)
{
    std::vector<const CLDEle*> out;
    for (const CLDObjectLink* l : links)
        out.push_back(static_cast<const CLDEle*>(l->m_pLDObject));
    return out;
}

} // namespace

TEST(NetLinks, StructureMessages)
{
    const std::vector<MessageCase> cases = {
        {"a NOP fed from the rail has no wiring rule", {"- - NOP"}, {}, true},
        {"a coil straight on the rail", {"- - OUT:Q0.0"}, {7}, true},
        {"NEXT behind a contact", {"||:I0.0 - NEXT"}, {6}, true},
        {"LBL behind a contact", {"||:I0.0 LBL:1"}, {6}, true},
        {"a contact that feeds nothing", {"||:I0.0 . ."}, {9}, false},
        {"a coil that nothing drives", {". . OUT:Q0.0"}, {9}, false},
        {"two MCS", {"||:I0.0 MCS", "||:I0.1 MCS"}, {62}, false},
        {"MCS and MCR", {"||:I0.0 MCS", "- MCR"}, {64}, false},
        {"LSCR and MCR", {"- LSCR:S0.0", "- MCR"}, {69}, false},
        {"SCRE and MCS", {"- SCRE", "||:I0.0 MCS"}, {66}, false},
        {"LSCR and SCRE", {"- LSCR:S0.0", "- SCRE"}, {65}, false},
        {"a loose contact and two LSCR", {"- LSCR:S0.0", "- LSCR:S0.1", "||:I0.0 ."}, {9, 61}, false},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        CompilerEnv env;
        CRung* rung = env.Rung(c.rows);
        CLDRung* tree = Rung2LDObj(env.Compiler(), rung, nullptr);
        EXPECT_EQ(tree != nullptr, c.tree);
        delete tree;
        EXPECT_EQ(env.Codes(), c.codes);
        if (!c.codes.empty()) {
            EXPECT_EQ(env.list.CompileMsg().GetIndex(), c.codes.back());
            EXPECT_NE(env.list.CompileMsg().GetElement(), nullptr);
        }
    }
}

TEST(NetLinks, WiringMessageNamesTheElement)
{
    CompilerEnv env;
    // The rail's net is collected first, so the coil of row 1 is checked first.
    CRung* rung = env.Rung({"||:I0.0 - NEXT", "- - OUT:Q0.0"});
    delete Rung2LDObj(env.Compiler(), rung, nullptr);
    EXPECT_EQ(env.Codes(), (std::vector<int>{7, 6}));
    EXPECT_EQ(env.list.CompileMsg().GetElement(), rung->GetElementAt(0, 2));
}

TEST(NetLinks, DistancesAndLinks)
{
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 ||:I0.1 OUT:Q0.0"});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    a.set_distance();
    EXPECT_EQ(a.GetDistance(NetId::Vcc), 0u);
    EXPECT_EQ(a.GetDistance(1), 1u);
    EXPECT_EQ(a.GetDistance(2), 2u);
    EXPECT_EQ(a.GetDistance(NetId::Gnd), 3u);
    ASSERT_EQ(a.Links().size(), 3u);
    const CLDObjectLink* coil = a.Links().back();
    EXPECT_EQ(coil->LeftNetID, 2);
    EXPECT_EQ(coil->RightNetID, NetId::Gnd);
    EXPECT_TRUE(coil->IsLeafOutput());
    std::vector<int> ids;
    for (const CNetIDObject* n : a.Nets())
        ids.push_back(n->NetID);
    EXPECT_EQ(ids, (std::vector<int>{NetId::Vcc, 1, 2, NetId::Gnd}));
}

TEST(NetLinks, TheLongestPathCounts)
{
    // Net 2 is reached directly (one link) and through two links; the longer wins.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 ||:I0.1 - OUT:Q0.0", "||:I0.2 - ^. ."});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    a.set_distance();
    EXPECT_EQ(rung->GetElementAt(1, 0)->GetState().rightNet, 2);
    EXPECT_EQ(a.GetDistance(2), 2u);
    EXPECT_EQ(a.GetDistance(NetId::Gnd), 3u);
}

TEST(NetLinks, DistancesWhenLinksFormALoop)
{
    // I0.1 leads from net 1 to net 258 and I0.2 back to net 1; the walk from
    // the rail does not enter a net twice on one path.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 - - - OUT:Q0.0", ". ^||:I0.1 ||:I0.2 ^. ."});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    a.set_distance();
    EXPECT_EQ(rung->GetElementAt(1, 2)->GetState().rightNet, 1);
    EXPECT_EQ(a.GetDistance(1), 1u);
    EXPECT_EQ(a.GetDistance(258), 2u);
    EXPECT_EQ(a.GetDistance(NetId::Gnd), 2u);
    EXPECT_EQ(a.AOCollapse(), false);
    EXPECT_EQ(env.Codes(), std::vector<int>{3});
}

TEST(NetLinks, OutputsOnTheRightRailAreInRowOrder)
{
    // Row 1's coil hangs on the rail and is linked first, with the rail's net.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 - OUT:Q0.0", "- - OUT:Q0.1"});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    const CNetIDObject* vcc = a.FindNetIDObject(NetId::Vcc);
    ASSERT_NE(vcc, nullptr);
    ASSERT_EQ(vcc->m_InputList.size(), 2u);
    EXPECT_EQ(Leaves(vcc->m_InputList)[1]->GetRow(), 1);
    const CNetIDObject* gnd = a.FindNetIDObject(NetId::Gnd);
    ASSERT_NE(gnd, nullptr);
    const auto outputs = Leaves(gnd->m_OutputList);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0]->GetRow(), 0);
    EXPECT_EQ(outputs[1]->GetRow(), 1);
}

TEST(NetLinks, TwoInputBoxGetsAPlaceholderAboveItsLeaf)
{
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 CTU:C0,10", "||:I0.1 PIN"});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    CElement* box = rung->GetElementAt(0, 1);
    CElement* pin = rung->GetElementAt(1, 1);
    EXPECT_EQ(box->GetBoxOwner(), box);
    EXPECT_EQ(pin->GetBoxOwner(), box);
    EXPECT_EQ(box->GetState().boxInputCount, 2);
    EXPECT_EQ(box->GetState().boxInputIndex, 0);
    EXPECT_EQ(pin->GetState().boxInputCount, 2);
    EXPECT_EQ(pin->GetState().boxInputIndex, 1);

    const auto outputs = Leaves(a.FindNetIDObject(NetId::Gnd)->m_OutputList);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0]->GetElemId(), ElemId::PIN);
    EXPECT_EQ(outputs[0]->GetElement(), nullptr);
    EXPECT_EQ(outputs[0]->GetLogic(), LDLogic::Out);
    EXPECT_EQ(outputs[0]->GetRow(), 0);
    EXPECT_EQ(outputs[1]->GetElement(), box);
    EXPECT_EQ(outputs[1]->GetRow(), 1);
    EXPECT_EQ(outputs[1]->GetName(), "C0");
}

TEST(NetLinks, NetsAreCollectedAlongWireChains)
{
    // Net 1 is the left side in column 1 and, through the wire, in column 3;
    // the coil of row 1 hangs on the node at column 3 and is found through it.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 - - vOUT:Q0.0", ". . . ^OUT:Q0.1"});
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    ASSERT_TRUE(a.BuildNets());
    const CNetIDObject* net = a.FindNetIDObject(1);
    ASSERT_NE(net, nullptr);
    const auto fed = Leaves(net->m_InputList);
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0]->GetRow(), 0);
    EXPECT_EQ(fed[1]->GetRow(), 1);
    EXPECT_EQ(env.Codes(), std::vector<int>{});
}
