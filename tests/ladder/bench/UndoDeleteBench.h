// What the undo-of-delete benchmarks of the block and of the editor share: the
// sample rungs, the selections, the thread's processor time and the figures.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

#include "tests/ladder/bench/SampleRungs.h"

namespace undobench {

enum class Selection { EveryOther, FirstHalf, All };

// Whether rung `i` of `count` is in the selection.
inline bool Selected(Selection which, int i, int count)
{
    return (which == Selection::EveryOther && i % 2 == 0) || (which == Selection::FirstHalf && i < count / 2) ||
           which == Selection::All;
}

using benchrungs::FillSampleRungs;

// The thread's processor time: what the work costs, whatever else the
// machine runs meanwhile.
inline double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The figures of a run: the undo's time is the reported one, the delete's
// beside it, and their ratio.
inline void ReportUndo(benchmark::State& state, int rungs, double deleting, double undoing)
{
    state.SetComplexityN(rungs);
    state.counters["rungs"] = rungs;
    state.counters["delete_ms"] = benchmark::Counter(deleting * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["undo_per_delete"] = deleting > 0 ? undoing / deleting : 0;
    state.counters["undo_us_per_rung"] =
        benchmark::Counter(undoing * 1e6 / rungs, benchmark::Counter::kAvgIterations);
}

// 2,000 to 16,000 rungs, timed by hand, in milliseconds, the growth fitted.
inline void Sizes(benchmark::internal::Benchmark* b)
{
    for (int rungs : {2000, 4000, 8000, 16000})
        b->Arg(rungs);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();
}

} // namespace undobench
