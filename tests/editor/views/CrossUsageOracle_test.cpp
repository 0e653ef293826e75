// The usage lists of random operand lists, compiled by the real compiler,
// against an independent python3 script written from the marking rules.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/common/TestUtil.h"
#include "tests/editor/views/CrossTestEnv.h"

using namespace crosstest;

namespace {

// A random operand of our byte-code model and the rung cell that uses it.
struct Operand {
    std::string text;
    std::string cell;
};

// Each call draws the area first, even for the kinds that ignore it. Of the nine kinds, two give a
// bit operand, so bits come up twice as often as any other kind.
Operand RandomOperand(std::mt19937& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const bitAreas[] = {"I", "Q", "M", "S", "SM", "V"};
    // Indexed in step with bitAreas, so both arrays need the same order and length.
    static const int bytes[] = {8, 8, 26, 16, 26, 26}; // small ranges so rows meet
    const int area = pick(6);
    const std::string a = bitAreas[area];
    const int size = bytes[area];
    switch (pick(9)) {
    case 0:
    case 1: {
        const std::string t = a + std::to_string(pick(size)) + "." + std::to_string(pick(8));
        return {t, "||:" + t};
    }
    case 2: {
        const std::string t = a + "B" + std::to_string(pick(size));
        return {t, "|=B|:" + t + ",0"};
    }
    case 3: {
        // A word covers two bytes, so the last start is one below the end: with 8 bytes IW6 is the
        // highest and covers bytes 6 and 7.
        const std::string t = a + "W" + std::to_string(pick(size - 1));
        return {t, "|=W|:" + t + ",0"};
    }
    case 4: {
        // Four bytes must fit, so with 8 bytes the highest start is ID4, covering bytes 4 to 7.
        const std::string t = a + "D" + std::to_string(pick(size - 3));
        return {t, "|=D|:" + t + ",0"};
    }
    case 5: {
        const std::string t = (pick(2) ? "T" : "C") + std::to_string(pick(40));
        return {t, "||:" + t};
    }
    case 6: {
        const std::string t = "AIW" + std::to_string(pick(4));
        return {t, "|=W|:" + t + ",0"};
    }
    case 7: {
        const std::string t = "HC" + std::to_string(pick(2));
        return {t, "|=D|:" + t + ",0"};
    }
    default: {
        const std::string t = "AC" + std::to_string(pick(4));
        return {t, "|=D|:" + t + ",0"};
    }
    }
}

// Nothing is escaped, so the texts must hold no quote or backslash. An empty list gives "[]".
std::string JsonList(const std::vector<std::string>& texts)
{
    std::string s = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        s += (i ? ", \"" : "\"") + texts[i] + "\"";
    return s + "]";
}

// The result is compared as plain text, so key order and spacing must equal the script's output
// exactly.
std::string JsonRows(const std::vector<std::string>& bytes, const std::vector<std::string>& bits)
{
    return "{\"bytes\": " + JsonList(bytes) + ", \"bits\": " + JsonList(bits) + "}";
}

} // namespace

TEST(CrossUsageOracle, CompiledListsEqualTheIndependentMarks)
{
    ProjectEnv<> env;
    // A fixed seed repeats the same number sequence on each run, so a failing list can be
    // reproduced.
    std::mt19937 rng(20240611);
    std::string input, ours;
    for (int list = 0; list < 300; ++list) {
        const int n = 2 + static_cast<int>(rng() % 10);
        std::vector<Rows> rungs;
        // Every rung ends in OUT:Q7.7, so that operand belongs to each list once, ahead of the
        // random ones.
        std::vector<std::string> texts{"Q7.7"};
        for (int i = 0; i < n; ++i) {
            const Operand op = RandomOperand(rng);
            rungs.push_back({op.cell + " OUT:Q7.7"});
            texts.push_back(op.text);
        }
        env.Fill(env.Main(), rungs);
        ASSERT_EQ(env.Compile(), 0) << JsonList(texts) << " " << env.LastLine();
        // One line per list in both texts keeps line k of the input, of our rows and of the
        // script's answer together.
        input += JsonList(texts) + "\n";
        ours += JsonRows(ByteRows(env.Table()), BitRows(env.Table())) + "\n";
    }
    std::string expected;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/editor/views/cross_usage.py",
                            &expected, &input),
              0);
    std::istringstream a(ours), b(expected), in(input);
    std::string lineA, lineB, lineIn;
    int compared = 0;
    while (std::getline(a, lineA) && std::getline(b, lineB) && std::getline(in, lineIn)) {
        EXPECT_EQ(lineA, lineB) << "operands " << lineIn;
        ++compared;
    }
    // The loop ends at the shortest text, so without this count an empty or cut-off script output
    // would pass.
    EXPECT_EQ(compared, 300);
}
