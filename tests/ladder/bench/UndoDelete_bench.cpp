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
#include "tests/ladder/bench/UndoDeleteBench.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace {

using undobench::Selection;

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
        undobench::FillSampleRungs(*main->GetNetworks(), rungs);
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
            if (undobench::Selected(which, i, count))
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

void UndoDelete(benchmark::State& state, Selection which)
{
    const int rungs = static_cast<int>(state.range(0));
    Env env(rungs);
    const std::string before = ListBytes(*env.main->GetNetworks());
    double deleting = 0;
    double undoing = 0;
    for (auto _ : state) {
        double start = undobench::CpuSeconds();
        env.DeleteSelection(which);
        deleting += undobench::CpuSeconds() - start;
        start = undobench::CpuSeconds();
        env.main->Undo();
        const double undo = undobench::CpuSeconds() - start;
        undoing += undo;
        state.SetIterationTime(undo);
    }
    if (ListBytes(*env.main->GetNetworks()) != before)
        state.SkipWithError("the undo did not give the block back byte for byte");
    undobench::ReportUndo(state, rungs, deleting, undoing);
}

} // namespace

BENCHMARK_CAPTURE(UndoDelete, every_other, Selection::EveryOther)->Apply(undobench::Sizes);
BENCHMARK_CAPTURE(UndoDelete, first_half, Selection::FirstHalf)->Apply(undobench::Sizes);
BENCHMARK_CAPTURE(UndoDelete, all, Selection::All)->Apply(undobench::Sizes);
