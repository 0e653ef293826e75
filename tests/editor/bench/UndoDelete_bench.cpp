// The editor's delete of selected rungs and its undo, on the main block of a
// project of 2,000 to 16,000 rungs: every other rung, the first half and all
// rungs. The reported time is the editor's undo (its growth over the sizes
// fitted, "BigO"); "delete_ms" is the editor's delete and "undo_per_delete"
// their ratio. Each run checks that the undo gives the block's saved bytes back.
// The times are the thread's processor time, so a loaded machine gives the
// same figures.
//
//   editor_UndoDelete_bench [benchmark options]
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/editor/editing/EditTestEnv.h"

namespace {

enum class Selection { EveryOther, FirstHalf, All };

const struct {
    std::vector<std::string> rows;
    std::vector<wxString> operands;
    const char* comment;
} kSamples[] = {
    {{"K H D", "K F P", "C Hv P", "F F^ O"}, {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"}, "counter C5"},
    {{"K H S", "C H P"}, {"I1.0", "M2.0", "I1.1"}, ""},
    {{"E Hv O", "F K^ O"}, {"I2.0", "Q1.0", "M0.0", "Q1.1"}, "line 1\r\nline 2"},
};

struct Env : edittest::EditEnv {
    explicit Env(int rungs)
    {
        CNetworkList& list = List();
        list.AppendRungs(rungs - list.GetRungCount());
        for (int i = 0; i < rungs; ++i) {
            const auto& s = kSamples[i % std::size(kSamples)];
            Rung(i).ClearGrid();
            streamtest::FillSample(Rung(i), s.rows, s.operands, s.comment);
        }
        list.Renumber();
        list.LayoutRungs();
        main->ClearUndo();
    }

    // The rungs selected as a click and shift-clicks leave them.
    void Select(Selection which)
    {
        const int count = List().GetRungCount();
        editor.ClearRungSelection(false);
        std::vector<CRung*>& selected = main->SelectedRungs();
        for (int i = 0; i < count; ++i)
            if ((which == Selection::EveryOther && i % 2 == 0) || (which == Selection::FirstHalf && i < count / 2) ||
                which == Selection::All) {
                Rung(i).SetSelected(true);
                selected.push_back(&Rung(i));
            }
        editor.SetCurrentElement(nullptr);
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

void EditorUndoDelete(benchmark::State& state, Selection which)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env(rungs);
    const std::string before = edittest::Bytes(*env.main);
    double deleting = 0;
    double undoing = 0;
    for (auto _ : state) {
        env.Select(which);
        double start = CpuSeconds();
        env.editor.DeleteAtCursor();
        deleting += CpuSeconds() - start;
        start = CpuSeconds();
        env.editor.Undo();
        const double undo = CpuSeconds() - start;
        undoing += undo;
        state.SetIterationTime(undo);
    }
    if (edittest::Bytes(*env.main) != before)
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

BENCHMARK_CAPTURE(EditorUndoDelete, every_other, Selection::EveryOther)->Apply(Sizes);
BENCHMARK_CAPTURE(EditorUndoDelete, first_half, Selection::FirstHalf)->Apply(Sizes);
BENCHMARK_CAPTURE(EditorUndoDelete, all, Selection::All)->Apply(Sizes);
