// What the undo-of-delete benchmarks of the block and of the editor share: the
// sample rungs, the selections, the thread's processor time and the figures.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/ladder/model/StreamTestUtil.h"

namespace undobench {

enum class Selection { EveryOther, FirstHalf, All };

// Whether rung `i` of `count` is in the selection.
inline bool Selected(Selection which, int i, int count)
{
    return (which == Selection::EveryOther && i % 2 == 0) || (which == Selection::FirstHalf && i < count / 2) ||
           which == Selection::All;
}

// Fills `list` with `rungs` rungs of three sample kinds in turn, numbered and laid out.
inline void FillSampleRungs(CNetworkList& list, int rungs)
{
    static const struct {
        std::vector<std::string> rows;
        std::vector<wxString> operands;
        const char* comment;
    } samples[] = {
        {{"K H D", "K F P", "C Hv P", "F F^ O"}, {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"}, "counter C5"},
        {{"K H S", "C H P"}, {"I1.0", "M2.0", "I1.1"}, ""},
        {{"E Hv O", "F K^ O"}, {"I2.0", "Q1.0", "M0.0", "Q1.1"}, "line 1\r\nline 2"},
    };
    list.AppendRungs(rungs - list.GetRungCount());
    for (int i = 0; i < rungs; ++i) {
        const auto& s = samples[i % std::size(samples)];
        CRung& rung = *list.GetRung(i);
        rung.ClearGrid();
        streamtest::FillSample(rung, s.rows, s.operands, s.comment);
    }
    list.Renumber();
    list.LayoutRungs();
}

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
