// The compiled instruction list of random series-parallel rungs, run on a stack
// machine of the test, against the truth tables of the expressions the rungs
// were laid out from.
#include <gtest/gtest.h>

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
