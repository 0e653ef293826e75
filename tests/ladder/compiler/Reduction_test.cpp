// Series and parallel reduction: the tree of each rung shape compared with its
// golden dump, the short circuit and reverse power flow messages, and the step
// log of one rung compared with its golden text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ladder/compiler/RungNetToLDObject.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;
using compilertest::MaskIds;

std::string Golden(const std::string& name)
{
    return testutil::TestsDir() + "/ladder/compiler/golden/" + name;
}

std::string Unix(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The sections of a golden file: "== name ==" lines, each followed by its text.
std::map<std::string, std::string> SectionsOf(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::string name;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        if (line.size() > 6 && line.rfind("== ", 0) == 0 && line.substr(line.size() - 3) == " ==")
            name = line.substr(3, line.size() - 6);
        else if (!name.empty())
            out[name] += line + "\n";
        pos = end + 1;
    }
    return out;
}

struct ReductionCase {
    const char* name;
    std::vector<std::string> rows;
};

} // namespace

TEST(Reduction, TreesOfTheRungShapes)
{
    const std::vector<ReductionCase> cases = {
        {"series", {"||:I0.0 ||:I0.1 OUT:Q0.0"}},
        {"parallel", {"||:I0.0 v- OUT:Q0.0", "||:I0.1 ^. ."}},
        {"parallel of series", {"||:I0.0 ||:I0.1 v- OUT:Q0.0", "||:I0.2 ||:I0.3 ^. ."}},
        {"series with a parallel block", {"||:I0.0 v||:I0.1 v- OUT:Q0.0", ". ^||:I0.2 ^. ."}},
        {"one contact, two coils", {"||:I0.0 - vOUT:Q0.0", ". . ^OUT:Q0.1"}},
        {"two branches", {"||:I0.0 v||:I0.1 OUT:Q0.0", ". ^||:I0.2 OUT:Q0.1"}},
        {"three branches",
         {"||:I0.0 v||:I0.1 OUT:Q0.0", ". +||:I0.2 OUT:Q0.1", ". ^||:I0.3 OUT:Q0.2"}},
        {"branch with a parallel block",
         {"||:I0.0 v||:I0.1 v- OUT:Q0.0", ". +||:I0.2 ^. .", ". ^||:I0.3 - OUT:Q0.1"}},
        {"two rows from the rail", {"||:I0.0 OUT:Q0.0", "||:I0.1 OUT:Q0.1"}},
        {"two-input box", {"||:I0.0 CTU:C0,10", "||:I0.1 PIN"}},
        {"a NOP on the rail", {"- - NOP"}},
        {"wires only", {"- - -", ". . ."}},
    };
    std::string golden;
    ASSERT_TRUE(testutil::ReadFile(Golden("trees.txt"), golden));
    const auto expected = SectionsOf(golden);
    for (const ReductionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompilerEnv env;
        std::unique_ptr<CLDRung> tree(Rung2LDObj(env.Compiler(), env.Rung(c.rows), nullptr));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(env.Codes(), std::vector<int>{});
        wxString dump;
        tree->PrintTo(dump);
        ASSERT_EQ(expected.count(c.name), 1u);
        EXPECT_EQ(Unix(MaskIds(dump)), expected.at(c.name));
        // The tree is whole: every child knows its parent.
        std::vector<const CLDObject*> todo{tree.get()};
        while (!todo.empty()) {
            const CLDObject* o = todo.back();
            todo.pop_back();
            for (const CLDObject* child : o->GetChildren()) {
                EXPECT_EQ(child->GetParent(), o);
                todo.push_back(child);
            }
        }
    }
}

TEST(Reduction, ShortCircuitAndReversePowerFlow)
{
    const std::vector<ReductionCase> shorted = {
        // I0.1's two sides are joined by the wire below it.
        {"bridged contact", {"||:I0.0 ||:I0.1 OUT:Q0.0", ". ^- ^."}},
    };
    const std::vector<ReductionCase> reversed = {
        // I0.4 joins the middle of the upper branch to the middle of the lower one.
        {"bridge",
         {"||:I0.0 v- ||:I0.1 - v- OUT:Q0.0", ". ^||:I0.4 v. . +. .", "||:I0.2 - ^- ||:I0.3 ^. ."}},
    };
    for (const auto& [cases, code] : {std::pair{&shorted, 3}, std::pair{&reversed, 5}})
        for (const ReductionCase& c : *cases) {
            SCOPED_TRACE(c.name);
            CompilerEnv env;
            CRung* rung = env.Rung(c.rows);
            EXPECT_EQ(Rung2LDObj(env.Compiler(), rung, nullptr), nullptr);
            EXPECT_EQ(env.Codes(), std::vector<int>{code});
            EXPECT_EQ(env.list.CompileMsg().GetElement(), rung->GetElementAt(0, 0));
        }
}

TEST(Reduction, ALoneLoopIsAShortCircuit)
{
    // I0.1 sits on a net of its own whose only link is I0.1 itself.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 - - OUT:Q0.0", ". v||:I0.1 v. .", ". ^- ^. ."});
    EXPECT_EQ(Rung2LDObj(env.Compiler(), rung, nullptr), nullptr);
    const CElementState& st = rung->GetElementAt(1, 1)->GetState();
    EXPECT_EQ(st.leftNet, st.rightNet);
    EXPECT_EQ(env.Codes(), std::vector<int>{3});
}

TEST(Reduction, ALoopBehindManyPathsEndsQuickly)
{
    // Rows 0 and 1 are 39 parallel pairs in series (2^39 paths from the rail);
    // rows 2 and 3 hold a loop: I1.0 leads from net X to Y and I1.1 back to X.
    const int cols = 40;
    std::vector<std::string> rows(4);
    for (int c = 0; c < cols; ++c) {
        const std::string link0 = c == 0 ? "" : "v";
        const std::string link1 = c == 0 ? "" : "^";
        const bool last = c == cols - 1;
        const std::string sep = c ? " " : "";
        rows[0] += sep + link0 + (last ? "OUT:Q0.0" : "||:I0.0");
        rows[1] += sep + link1 + (last ? "." : "||:I0.1");
        rows[2] += sep + (c == 0 ? "||:I0.2" : last ? "0OUT:Q0.1" : "0-");
        rows[3] += sep + (c == 1 ? "^||:I1.0" : c == 2 ? "0||:I1.1" : c == 3 ? "^." : c ? "0." : ".");
    }
    CompilerEnv env;
    EXPECT_EQ(Rung2LDObj(env.Compiler(), env.Rung(rows), nullptr), nullptr);
    EXPECT_EQ(env.Codes(), std::vector<int>{3});
}

TEST(Reduction, AnOutputBranchWithNowhereToGoFailsTheRung)
{
    // The outputs fed from net 1 hold an MPS and an MPR branch but no MPP or OUT
    // branch the next one could follow: the coil would be lost, so message 5.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 ||:I0.1 OUT:Q0.0", "||:I0.2 ||:I0.3 OUT:Q0.1", ". . OUT:Q0.2"});
    auto leaf = [&](int r, int c) {
        auto* e = new CLDEle;
        e->SetElement(rung->GetElementAt(r, c), r, c);
        return e;
    };
    auto* group = new CLDRungSeg(LDLogic::Out);
    for (int r : {0, 1}) {
        auto* branch = new CLDRungSeg(r == 0 ? LDLogic::Mps : LDLogic::Mpr);
        branch->AddChild(leaf(r, 1));
        branch->AddChild(leaf(r, 2));
        group->AddChild(branch);
    }
    CRungNetToLDObject a(env.Compiler());
    a.Begin(rung, nullptr);
    a.AddLink(NetId::Vcc, 1, leaf(0, 0));
    CLDObjectLink* q = a.AddLink(1, NetId::Gnd, group);
    CLDObjectLink* p = a.AddLink(1, NetId::Gnd, leaf(2, 2));
    EXPECT_FALSE(a.AOCollapse());
    EXPECT_EQ(env.Codes(), std::vector<int>{5});
    // Nothing was moved: both links still hold their objects.
    EXPECT_EQ(a.Links().size(), 3u);
    EXPECT_EQ(q->m_pLDObject, group);
    EXPECT_EQ(group->GetChildCount(), 2);
    ASSERT_NE(p->m_pLDObject, nullptr);
    EXPECT_EQ(p->m_pLDObject->GetParent(), nullptr);
    a.Reset();
}

TEST(Reduction, StepLogOfARung)
{
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 v||:I0.1 OUT:Q0.0", ". ^||:I0.2 OUT:Q0.1"});
    wxString log;
    std::unique_ptr<CLDRung> tree(Rung2LDObj(env.Compiler(), rung, &log));
    ASSERT_NE(tree, nullptr);
    std::string golden;
    ASSERT_TRUE(testutil::ReadFile(Golden("two_branches_log.txt"), golden));
    EXPECT_EQ(Unix(MaskIds(log)), golden);
    // Without a log the tree is the same.
    wxString withLog, without;
    tree->PrintTo(withLog);
    CompilerEnv again;
    std::unique_ptr<CLDRung> second(
        Rung2LDObj(again.Compiler(), again.Rung({"||:I0.0 v||:I0.1 OUT:Q0.0", ". ^||:I0.2 OUT:Q0.1"}), nullptr));
    ASSERT_NE(second, nullptr);
    second->PrintTo(without);
    EXPECT_EQ(MaskIds(withLog), MaskIds(without));
}

TEST(Reduction, NullRungAndTheAnalyserAfterARun)
{
    CompilerEnv env;
    EXPECT_EQ(Rung2LDObj(env.Compiler(), nullptr, nullptr), nullptr);
    CRungNetToLDObject a(env.Compiler());
    std::unique_ptr<CLDRung> tree(a.RungToLDRung(env.Rung({"||:I0.0 OUT:Q0.0"}), nullptr));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(a.Nets().empty());
    EXPECT_TRUE(a.Links().empty());
    EXPECT_EQ(a.LastRung(), nullptr);
    EXPECT_EQ(a.Rows(), 1);
}
