// The compiled instruction list of random series-parallel rungs, run on a stack
// machine of the test, against the truth tables of the expressions the rungs
// were laid out from.
#include <gtest/gtest.h>

#include "ladder/compiler/CompileDriver.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/compiler/LadderOracle.h"

using namespace oracle;

namespace {
constexpr int kVars = 6;
}

// The layout itself: the grid read as wires gives every expression back, so a
// difference after compiling lies in the compiler.
TEST(LadderOracle, LayoutConductsAsTheExpressions)
{
    std::mt19937 rng(20240611);
    for (int k = 0; k < 3000; ++k) {
        const Network n = RandomNetwork(rng, kVars);
        const Grid g = n.Lay();
        ASSERT_LE(g.Cols(), 256);
        ASSERT_LE(g.Rows(), 99);
        for (uint32_t in = 0; in < (1u << kVars); ++in) {
            const std::map<int, bool> flow = PowerFlow(g, in);
            for (const OutputSpec& o : n.Outputs()) {
                ASSERT_EQ(flow.count(o.out), 1u);
                ASSERT_EQ(flow.at(o.out), o.Eval(in)) << Describe(n) << "\n" << Picture(g) << "inputs " << in;
            }
        }
    }
}

TEST(LadderOracle, StackMachineFollowsTheWorkedExamples)
{
    // LD a, MPS, AND b, OUT Q1, MPP, AND c, OUT Q2 and the three-branch form.
    const std::vector<std::string> two = {"NetWork 1", "LD        I0.0", "MPS", "AND       I0.1", "OUT       Q0.1",
                                          "MPP",       "AND       I0.2", "OUT       Q0.2"};
    const std::vector<std::string> three = {"LD        I0.0", "MPS", "AND       I0.1", "OUT       Q0.1", "MPR",
                                            "ANDN      I0.2", "OUT       Q0.2", "MPP", "LD        I0.3",
                                            "OR        I0.4", "ANDB", "OUT       Q0.3"};
    StackMachine m;
    for (uint32_t in = 0; in < 32; ++in) {
        const bool a = in & 1, b = in & 2, c = in & 4, d = in & 8, e = in & 16;
        std::map<int, bool> out;
        std::string why;
        ASSERT_TRUE(m.Run(two, in, out, why)) << why;
        EXPECT_EQ(out[1], a && b);
        EXPECT_EQ(out[2], a && c);
        out.clear();
        ASSERT_TRUE(m.Run(three, in, out, why)) << why;
        EXPECT_EQ(out[1], a && b);
        EXPECT_EQ(out[2], a && !c);
        EXPECT_EQ(out[3], a && (d || e));
    }
    std::map<int, bool> out;
    std::string why;
    EXPECT_FALSE(m.Run({"ANDB"}, 0, out, why));
    EXPECT_FALSE(m.Run({"LD        I0.0", "XOR       I0.1"}, 0, out, why));
}

namespace {

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// The grid as a rung of the list: contacts on I, coils on Q.
void AddRung(compilertest::CompilerEnv& env, const Grid& g)
{
    std::vector<std::string> rows;
    for (const auto& line : g.cells) {
        std::string row;
        for (size_t c = 0; c < line.size(); ++c) {
            const Cell& cell = line[c];
            std::string text = c == 0 ? "+" : cell.flags == 3 ? "+" : cell.flags == 1 ? "v" : cell.flags == 2 ? "^" : "";
            switch (cell.type) {
            case Cell::Free: text += "."; break;
            case Cell::HLine: text += "-"; break;
            case Cell::Contact: text += "||:" + OperandOf('I', cell.var); break;
            case Cell::ContactNot: text += "|/|:" + OperandOf('I', cell.var); break;
            case Cell::Coil: text += "OUT:" + OperandOf('Q', cell.var); break;
            }
            row += (c ? " " : "") + text;
        }
        rows.push_back(row);
    }
    env.Rung(rows);
}

} // namespace

// Blocks of random networks compiled to instruction lists; each network's list
// run for every input combination must switch each coil as its expression says.
TEST(LadderOracle, CompiledListsComputeTheExpressions)
{
    std::mt19937 rng(77001);
    constexpr int kBlocks = 60, kPerBlock = 50;
    int networks = 0, stackOps = 0, blockOps = 0;
    for (int b = 0; b < kBlocks; ++b) {
        compilertest::CompilerEnv env;
        std::vector<Network> nets;
        for (int k = 0; k < kPerBlock; ++k) {
            nets.push_back(RandomNetwork(rng, kVars));
            AddRung(env, nets.back().Lay());
        }
        const int result = env.CompileList();
        if (result != 0) {
            const int failed = env.list.GetRungCount() > 0 ? static_cast<int>(env.list.IlLines().size()) : 0;
            (void)failed;
            std::string at;
            for (int k = 0; k < static_cast<int>(nets.size()); ++k)
                if (env.list.GetRung(k)->ContainsElement(env.list.CompileMsg().GetElement()))
                    at = "network " + std::to_string(k + 1) + ": " + Describe(nets[k]) + "\n" + Picture(nets[k].Lay());
            FAIL() << (env.host.lines.empty() ? "" : std::string(env.host.lines.back().utf8_str())) << "\n" << at;
        }

        // Split the block's list at its network lines.
        std::vector<std::vector<std::string>> perNet;
        for (const wxString& l : env.list.IlLines()) {
            const std::string line(l.utf8_str());
            if (line.rfind("NetWork ", 0) == 0)
                perNet.emplace_back();
            else {
                ASSERT_FALSE(perNet.empty());
                perNet.back().push_back(line);
                stackOps += line == "MPS" || line == "MPR" || line == "MPP";
                blockOps += line == "ANDB" || line == "ORB";
            }
        }
        ASSERT_EQ(perNet.size(), nets.size());
        for (size_t k = 0; k < nets.size(); ++k) {
            const Network& n = nets[k];
            StackMachine m;
            std::string why;
            ASSERT_TRUE(m.Load(perNet[k], why)) << why << "\n" << Describe(n);
            for (uint32_t in = 0; in < (1u << kVars); ++in) {
                std::map<int, bool> out;
                ASSERT_TRUE(m.Run(in, out, why)) << why << "\n" << Describe(n);
                for (const OutputSpec& o : n.Outputs()) {
                    ASSERT_EQ(out.count(o.out), 1u) << "Q" << o.out << " never written\n" << Describe(n);
                    ASSERT_EQ(out.at(o.out), o.Eval(in)) << Describe(n) << "\n" << Picture(n.Lay()) << "inputs " << in
                                                         << "\n" << Joined(perNet[k]);
                }
            }
            ++networks;
        }
    }
    EXPECT_EQ(networks, kBlocks * kPerBlock);
    // The random networks reach the stack and block instructions often.
    EXPECT_GT(stackOps, networks / 4);
    EXPECT_GT(blockOps, networks / 4);
}
