// Time to analyse one rung (net table, links, distances, reduction) for rungs
// of growing width and height up to the grid's limits (99 rows, 256 columns).
//   series   one row of contacts before a coil
//   mesh     every column a parallel block of all rows, so the number of paths
//            through the rung grows as rows^columns
//   chains   parallel rows, each a series of contacts, joined before one coil
//   branches one contact feeding one output branch per row, each a series of
//            contacts before its coil
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>


#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/RungNetToLDObject.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/ladder/model/LadderTestEnv.h"

namespace {

struct Cell {
    int type = ElemId::FREE;
    int flags = 0;
};

using Plan = std::vector<std::vector<Cell>>;

Plan Empty(int rows, int cols)
{
    Plan p(rows, std::vector<Cell>(cols));
    for (auto& row : p)
        row[0].flags = ElemLink::Rail;
    return p;
}

void Join(Plan& p, int col, int r0, int r1)
{
    for (int r = r0; r <= r1; ++r)
        p[r][col].flags |= (r > r0 ? ElemLink::Up : 0) | (r < r1 ? ElemLink::Down : 0);
}

Plan Series(int, int cols)
{
    Plan p = Empty(1, cols);
    for (int c = 0; c < cols - 1; ++c)
        p[0][c].type = ElemId::CONTACT;
    p[0][cols - 1].type = ElemId::OUT;
    return p;
}

Plan Mesh(int rows, int cols)
{
    Plan p = Empty(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols - 1; ++c)
            p[r][c].type = ElemId::CONTACT;
    p[0][cols - 1].type = ElemId::OUT;
    for (int c = 1; c < cols; ++c)
        Join(p, c, 0, rows - 1);
    return p;
}

Plan Chains(int rows, int cols)
{
    Plan p = Empty(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols - 2; ++c)
            p[r][c].type = ElemId::CONTACT;
    p[0][cols - 2].type = ElemId::HLINE;
    p[0][cols - 1].type = ElemId::OUT;
    Join(p, cols - 2, 0, rows - 1);
    return p;
}

Plan Branches(int rows, int cols)
{
    Plan p = Empty(rows, cols);
    p[0][0].type = ElemId::CONTACT;
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c < cols - 1; ++c)
            p[r][c].type = ElemId::CONTACT;
        p[r][cols - 1].type = ElemId::OUT;
    }
    Join(p, 1, 0, rows - 1);
    return p;
}

std::unique_ptr<CRung> Build(const Plan& plan)
{
    auto rung = std::make_unique<CRung>();
    int n = 0;
    for (const auto& cells : plan) {
        auto* row = new CRungRow(rung.get());
        for (const Cell& cell : cells) {
            auto* e = new CElement;
            e->Init(cell.type, row, nullptr, cell.flags);
            if (e->GetParamCount() > 0) {
                const std::string area = ElemType_IsContact(cell.type) ? "I" : "Q";
                e->SetParamText(0, wxString::Format("%s%d.%d", area, (n / 8) % 1000, n % 8));
                ++n;
            }
            row->InsertAt(row->GetCount(), e);
        }
        rung->AppendRow(row);
    }
    return rung;
}

void Analyse(benchmark::State& state, Plan (*make)(int, int))
{
    laddertest::LadderEnv env;
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    std::unique_ptr<CRung> rung = Build(make(rows, cols));
    CCompileSession session;
    for (auto _ : state) {
        std::unique_ptr<CLDRung> tree(session.analyser.RungToLDRung(rung.get(), nullptr));
        if (!tree) {
            state.SkipWithError("the rung did not reduce");
            break;
        }
        benchmark::DoNotOptimize(tree.get());
    }
    state.counters["cells"] = rows * cols;
}

void Sizes(benchmark::internal::Benchmark* b, std::vector<int> rows, std::vector<int> cols)
{
    for (int r : rows)
        for (int c : cols)
            b->Args({r, c});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(Analyse, series, Series)->Apply([](auto* b) { Sizes(b, {1}, {8, 32, 64, 128, 256}); });
BENCHMARK_CAPTURE(Analyse, mesh, Mesh)->Apply([](auto* b) { Sizes(b, {2, 8, 32, 99}, {8, 32, 64, 128, 256}); });
BENCHMARK_CAPTURE(Analyse, chains, Chains)->Apply([](auto* b) { Sizes(b, {2, 8, 32, 99}, {8, 64, 256}); });
BENCHMARK_CAPTURE(Analyse, branches, Branches)->Apply([](auto* b) { Sizes(b, {2, 8, 32, 99}, {8, 64, 256}); });
