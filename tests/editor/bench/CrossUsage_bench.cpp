// The byte and bit usage rows of the cross reference built from the operands
// of whole-project compiles: generated projects of 1,000 and 10,000 rungs in
// the main block, each rung a contact or a compare over a random operand and a
// coil. The project is compiled once; each run clears the rows and builds them
// again from the compiled operand list. Prints the time per build, the operands
// and the rows; "linked" is 0 where the image passes the controller's 64 KB.
//
//   editor_CrossUsage_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "ladder/InstallPoints.h"
#include "tests/editor/views/CrossTestEnv.h"

namespace {

// The project's source image is not what is measured: a small stand-in keeps
// the 10,000-rung project under the controller's image limit.
class BenchHost : public crosstest::ProjectHost
{
public:
    int BuildSourceImage(CLadderDoc&, std::vector<unsigned char>& out) override
    {
        out.assign(64, 0x88);
        return 0;
    }
};

std::string RandomCell(std::mt19937& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const areas[] = {"I", "Q", "M", "S", "SM", "V"};
    static const int bytes[] = {8, 8, 26, 16, 26, 26};
    const int area = pick(6);
    const std::string a = areas[area];
    switch (pick(6)) {
    case 0:
    case 1: return "||:" + a + std::to_string(pick(bytes[area])) + "." + std::to_string(pick(8));
    case 2: return "|=B|:" + a + "B" + std::to_string(pick(bytes[area])) + ",0";
    case 3: return "|=W|:" + a + "W" + std::to_string(pick(bytes[area] - 1)) + ",0";
    case 4: return "|=D|:" + a + "D" + std::to_string(pick(bytes[area] - 3)) + ",0";
    default: return std::string("||:") + (pick(2) ? "T" : "C") + std::to_string(pick(40));
    }
}

void BM_UsageRowsAfterCompile(benchmark::State& state)
{
    wxInitializer wx;
    crosstest::ProjectEnv<> env;
    BenchHost host;
    host.doc = env.doc.get();
    InstallCompileHost(&host);
    std::mt19937 rng(7);
    std::vector<crosstest::Rows> rungs;
    for (int i = 0; i < state.range(0); ++i)
        rungs.push_back({RandomCell(rng) + " OUT:Q" + std::to_string(i % 8) + "." + std::to_string(i % 8)});
    env.Fill(env.Main(), rungs);
    // A 10,000-rung image passes the 64 KB a controller image may have, so its
    // link fails; every rung has been compiled and registered by then.
    const bool linked = env.Compile() == 0;
    CCrossRefTable& table = env.Table();
    if (table.GetEntryCount() < state.range(0)) {
        state.SkipWithError(("compile failed: " + env.LastLine()).c_str());
        InstallCompileHost(&env.compileHost);
        return;
    }
    wxArrayString operands;
    for (int i = 0; i < table.GetEntryCount(); ++i)
        operands.Add(table.GetEntry(i)->text);
    for (auto _ : state) {
        table.ClearUsage();
        wxArrayString used = operands;
        table.Rebuild(used);
        benchmark::DoNotOptimize(table.GetByteRowCount());
    }
    state.counters["linked"] = linked;
    state.counters["operands"] = static_cast<double>(operands.size());
    state.counters["rows"] = table.GetByteRowCount() + table.GetBitRowCount();
    InstallCompileHost(&env.compileHost);
}
BENCHMARK(BM_UsageRowsAfterCompile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
