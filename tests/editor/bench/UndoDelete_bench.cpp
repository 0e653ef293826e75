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

#include <string>
#include <vector>

#include "tests/editor/editing/EditTestEnv.h"
#include "tests/ladder/bench/UndoDeleteBench.h"

namespace {

using undobench::Selection;

struct Env : edittest::EditEnv {
    explicit Env(int rungs)
    {
        undobench::FillSampleRungs(List(), rungs);
        main->ClearUndo();
    }

    // The rungs selected as a click and shift-clicks leave them.
    void Select(Selection which)
    {
        const int count = List().GetRungCount();
        editor.ClearRungSelection(false);
        std::vector<CRung*>& selected = main->SelectedRungs();
        for (int i = 0; i < count; ++i)
            if (undobench::Selected(which, i, count)) {
                Rung(i).SetSelected(true);
                selected.push_back(&Rung(i));
            }
        editor.SetCurrentElement(nullptr);
    }
};

void EditorUndoDelete(benchmark::State& state, Selection which)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env(rungs);
    const std::string before = edittest::Bytes(*env.main);
    double deleting = 0;
    double undoing = 0;
    for (auto _ : state) {
        env.Select(which);
        double start = undobench::CpuSeconds();
        env.editor.DeleteAtCursor();
        deleting += undobench::CpuSeconds() - start;
        start = undobench::CpuSeconds();
        env.editor.Undo();
        const double undo = undobench::CpuSeconds() - start;
        undoing += undo;
        state.SetIterationTime(undo);
    }
    if (edittest::Bytes(*env.main) != before)
        state.SkipWithError("the undo did not give the block back byte for byte");
    undobench::ReportUndo(state, rungs, deleting, undoing);
}

} // namespace

BENCHMARK_CAPTURE(EditorUndoDelete, every_other, Selection::EveryOther)->Apply(undobench::Sizes);
BENCHMARK_CAPTURE(EditorUndoDelete, first_half, Selection::FirstHalf)->Apply(undobench::Sizes);
BENCHMARK_CAPTURE(EditorUndoDelete, all, Selection::All)->Apply(undobench::Sizes);
