// Projects of many rungs: opening a .dev6 file the project's own writer made
// (1,000 to 8,000 rungs in the main block, the same three rungs repeated), and
// appending, inserting and deleting rungs of a network list of 10,000 rungs,
// one by one and as a selection.
// Each family fits its growth over the sizes ("BigO"); linear operations show
// about the same time per rung at every size.
//
//   ladder_LargeProject_bench [benchmark options]
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>


#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/bench/SampleRungs.h"
#include "tests/ladder/doc/DocTestEnv.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace {

struct Env : doctest::ProjectEnv {
    doctest::RecordingDocHost host;
    testutil::TempDir dir;

    Env() { ProjectConfig_Release(); }
    ~Env() { ProjectConfig_Release(); }

    std::unique_ptr<CLadderDoc> NewDoc()
    {
        auto doc = std::make_unique<CLadderDoc>(&host);
        doc->SetPlcType(8);
        doc->InitNew();
        return doc;
    }
    static CNetworkList& MainList(CLadderDoc& doc) { return *doc.GetBlocks()->MainList().front()->GetNetworks(); }

    // A project of `rungs` rungs saved by the document into a .dev6 file.
    std::string WriteProject(int rungs)
    {
        auto doc = NewDoc();
        CNetworkList& list = MainList(*doc);
        benchrungs::FillSampleRungs(list, rungs);
        const std::string path = dir.file("large" + std::to_string(rungs) + ".dev6");
        if (!doc->SaveFile(path))
            return std::string();
        return path;
    }
};

void SetRungCounters(benchmark::State& state, int rungs)
{
    state.SetComplexityN(rungs);
    state.counters["rungs"] = rungs;
    state.counters["per_rung"] = benchmark::Counter(
        static_cast<double>(rungs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void OpenProject(benchmark::State& state)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env;
    const std::string path = env.WriteProject(rungs);
    if (path.empty()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    for (auto _ : state) {
        auto doc = std::make_unique<CLadderDoc>(&env.host);
        if (!doc->OpenFile(path) || Env::MainList(*doc).GetRungCount() != rungs) {
            state.SkipWithError("the project did not open whole");
            return;
        }
        state.PauseTiming();
        doc.reset();
        ProjectConfig_Release();
        env.host.calls.clear();
        state.ResumeTiming();
    }
    SetRungCounters(state, rungs);
}

void AppendRungs(benchmark::State& state)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env;
    for (auto _ : state) {
        auto list = std::make_unique<CNetworkList>();
        list->AppendRungs(rungs);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    SetRungCounters(state, rungs);
}

// Rungs one at a time through the middle of a list of `rungs`, then out again.
void InsertAndDeleteRungs(benchmark::State& state)
{
    const int rungs = static_cast<int>(state.range(0));
    const int steps = 100;
    Env env;
    CNetworkList list;
    list.AppendRungs(rungs);
    for (auto _ : state) {
        for (int n = 0; n < steps; ++n) {
            CElement* cursor = list.GetRung(rungs / 2)->GetElementAt(0, 0);
            list.InsertRungs(&cursor, 1, 1);
        }
        for (int n = 0; n < steps; ++n)
            list.DeleteRung(list.GetRung(rungs / 2 + 1));
    }
    if (list.GetRungCount() != rungs)
        state.SkipWithError("the list did not get back to its size");
    SetRungCounters(state, rungs);
}

// Every other rung of a list of `rungs` deleted as a selection: at once (the
// editor's way) or one rung after the other (argument 1), for comparison.
void DeleteSelectedRungs(benchmark::State& state)
{
    const int rungs = static_cast<int>(state.range(0));
    const bool oneByOne = state.range(1) != 0;
    Env env;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<CNetworkList>();
        list->AppendRungs(rungs);
        std::vector<CRung*> selected;
        for (int i = 0; i < rungs; i += 2)
            selected.push_back(list->GetRung(i));
        state.ResumeTiming();
        if (oneByOne)
            for (CRung* r : selected)
                list->DeleteRung(r);
        else
            list->DeleteRungs(selected);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetLabel(oneByOne ? "one by one" : "at once");
    SetRungCounters(state, rungs);
}

} // namespace

BENCHMARK(OpenProject)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(AppendRungs)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(InsertAndDeleteRungs)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK(DeleteSelectedRungs)
    ->ArgsProduct({{1250, 2500, 5000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
