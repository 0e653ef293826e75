// Deleting a selection of rungs from the main block of a project of 2,000 to
// 16,000 rungs, as the editor does (the undo step of the selection, then the
// rungs out in one pass), and undoing it: every other rung, the first half
// and all rungs (the block is left one empty rung). The reported time is the
// undo's (its growth over the sizes fitted, "BigO"); "delete_ms" is the
// delete's and "undo_per_delete" their ratio.
// Each run checks that the undo gives the block's saved bytes back.
// The times are the thread's processor time, so a loaded machine gives the
// same figures.
//
//   ladder_UndoDelete_bench [benchmark options]
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace {

enum class Selection { EveryOther, FirstHalf, All };

struct Sample {
    std::vector<std::string> rows;
    std::vector<wxString> operands;
    const char* comment;
};

const Sample kSamples[] = {
    {{"K H D", "K F P", "C Hv P", "F F^ O"}, {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"}, "counter C5"},
    {{"K H S", "C H P"}, {"I1.0", "M2.0", "I1.1"}, ""},
    {{"E Hv O", "F K^ O"}, {"I2.0", "Q1.0", "M0.0", "Q1.1"}, "line 1\r\nline 2"},
};

std::string ListBytes(const CNetworkList& list)
{
    ByteWriter out;
    list.Save(out);
    return out.buffer();
}

struct Env : doctest::ProjectEnv {
    std::unique_ptr<CLadderDoc> doc;
    CProgramBlock* main = nullptr;

    explicit Env(int rungs)
    {
        ProjectConfig_Release();
        doc = NewProject(8);
        main = doc->GetBlocks()->MainList().front();
        CNetworkList& list = *main->GetNetworks();
        list.AppendRungs(rungs - list.GetRungCount());
        for (int i = 0; i < rungs; ++i) {
            const Sample& s = kSamples[i % std::size(kSamples)];
            CRung& rung = *list.GetRung(i);
            rung.ClearGrid();
            streamtest::FillSample(rung, s.rows, s.operands, s.comment);
        }
        list.Renumber();
        list.LayoutRungs();
    }
    ~Env()
    {
        doc.reset();
        ProjectConfig_Release();
    }

    // The editor's delete of the selected rungs.
    void DeleteSelection(Selection which)
    {
        CNetworkList& list = *main->GetNetworks();
        const int count = list.GetRungCount();
        std::vector<CRung*>& selected = main->SelectedRungs();
        selected.clear();
        for (int i = 0; i < count; ++i)
            if ((which == Selection::EveryOther && i % 2 == 0) || (which == Selection::FirstHalf && i < count / 2) ||
                which == Selection::All)
                selected.push_back(list.GetRung(i));
        main->SetSelectedElement(nullptr);
        main->SetPreviousElement(nullptr);
        main->SetAnchorRung(nullptr);
        list.Renumber();
        main->MakeUndoStep();
        if (which == Selection::All) {
            selected.clear();
            list.DeleteRungs(1, count);
            list.AppendRungs(1);
        } else {
            const std::vector<CRung*> gone = selected;
            selected.clear();
            list.DeleteRungs(gone);
        }
        list.Renumber();
    }
};

// The thread's processor time: what the work costs, whatever else the
// machine runs meanwhile.
double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void UndoDelete(benchmark::State& state, Selection which)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env(rungs);
    const std::string before = ListBytes(*env.main->GetNetworks());
    double deleting = 0;
    double undoing = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        env.DeleteSelection(which);
        deleting += CpuSeconds() - start;
        start = CpuSeconds();
        env.main->Undo();
        const double undo = CpuSeconds() - start;
        undoing += undo;
        state.SetIterationTime(undo);
    }
    if (ListBytes(*env.main->GetNetworks()) != before)
        state.SkipWithError("the undo did not give the block back byte for byte");
    state.SetComplexityN(rungs);
    state.counters["rungs"] = rungs;
    state.counters["delete_ms"] = benchmark::Counter(deleting * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["undo_per_delete"] = deleting > 0 ? undoing / deleting : 0;
    state.counters["undo_us_per_rung"] =
        benchmark::Counter(undoing * 1e6 / rungs, benchmark::Counter::kAvgIterations);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int rungs : {2000, 4000, 8000, 16000})
        b->Arg(rungs);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();
}

} // namespace

BENCHMARK_CAPTURE(UndoDelete, every_other, Selection::EveryOther)->Apply(Sizes);
BENCHMARK_CAPTURE(UndoDelete, first_half, Selection::FirstHalf)->Apply(Sizes);
BENCHMARK_CAPTURE(UndoDelete, all, Selection::All)->Apply(Sizes);
