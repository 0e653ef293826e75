// Whole-project compiles of generated projects of 100, 1,000 and 10,000 rungs
// in the main block: analysis, emission, block checks, the parameter and
// source steps and the ROM link, with a stand-in target that accepts every
// record and emits nothing, with the byte-code target and with the word-code
// target. The rungs are a typical mix: random series-parallel conditions with
// one to three output branches, compare contacts before coils, arithmetic
// boxes and timers. Prints the time per compile and per rung; "linked" is 0
// where the image passes the 64 KB a controller image may have.
//
//   ladder_ProjectCompile_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>


#include "ladder/InstallPoints.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/compiler/LadderOracle.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

// The stand-in target.
bool Begin(IlInsRec*) { return true; }
bool Link(IlInsRec*) { return true; }
bool Check(IlInsRec*) { return true; }
bool Record(IlInsRec*) { return true; }
int Finish(IlInsRec* r, wxString* log) { return r->BuildParamImage(log, false); }
bool Patch(IlInsRec*, int, int) { return true; }

// Targets by benchmark argument: the stand-in (registered in the 8051 slot), byte code, word code.
constexpr int kTargets[] = {CompileTargetId::Mcs51, CompileTargetId::Normal, CompileTargetId::Stm32};
constexpr int kModels[] = {5, 5, 6};

// Hands the compiler the benchmark's document through a plain pointer that Project owns and sets.
// The source image is a fixed block of 64 bytes, so preparing real source data does not enter the
// timing.
class BenchHost : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    CLadderDoc* OpenDocument() override { return doc; }
    int BuildSourceImage(CLadderDoc&, std::vector<unsigned char>& out) override
    {
        out.assign(64, 0x88);
        return 0;
    }
};

struct CellText {
    int type;
    int flags;
    std::string operands;
};

// Builds one row from the cell list and appends it to the rung. Operands are split at commas and
// set by position: "VW0,VW2,VW4" gives parameters 0, 1 and 2. An empty string sets none, which
// suits free cells and lines.
void AddRow(CRung& rung, const std::vector<CellText>& cells)
{
    auto* row = new CRungRow(&rung);
    for (const CellText& c : cells) {
        auto* e = new CElement;
        e->Init(c.type, row, nullptr, c.flags);
        size_t i = 0, at = 0;
        while (!c.operands.empty() && at <= c.operands.size()) {
            const size_t comma = c.operands.find(',', at);
            // For the last operand comma is npos, and the huge length this gives is cut by substr
            // to the rest of the string. The loop then breaks before at is advanced from npos.
            e->SetParamText(static_cast<int>(i++), wxString(c.operands.substr(at, comma - at)));
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        row->InsertAt(row->GetCount(), e);
    }
    rung.AppendRow(row);
}

void FillFromGrid(CRung& rung, const oracle::Grid& g)
{
    for (const auto& line : g.cells) {
        std::vector<CellText> cells;
        for (size_t c = 0; c < line.size(); ++c) {
            const oracle::Cell& cell = line[c];
            // The first column is tied to the rail whatever the grid says; the other columns keep
            // the grid's own links.
            const int flags = c == 0 ? ElemLink::Rail : cell.flags;
            // Free cells and lines are added as elements too, so the cells after them stay in
            // their columns.
            switch (cell.type) {
            case oracle::Cell::Free: cells.push_back({ElemId::FREE, flags, ""}); break;
            case oracle::Cell::HLine: cells.push_back({ElemId::HLINE, flags, ""}); break;
            case oracle::Cell::Contact: cells.push_back({ElemId::CONTACT, flags, oracle::OperandOf('I', cell.var)}); break;
            case oracle::Cell::ContactNot:
                cells.push_back({ElemId::CONTACT_NOT, flags, oracle::OperandOf('I', cell.var)});
                break;
            case oracle::Cell::Coil: cells.push_back({ElemId::OUT, flags, oracle::OperandOf('Q', cell.var)}); break;
            }
        }
        AddRow(rung, cells);
    }
}

// One typical rung: mostly contact logic, some compares, arithmetic and timers.
void FillTypical(CRung& rung, std::mt19937& rng)
{
    // Kinds 0 to 5 give a random contact network, about six rungs in ten; 6 to 9 give one fixed
    // shape apiece, about one in ten.
    const int kind = static_cast<int>(rng() % 10);
    const std::string in = oracle::OperandOf('I', static_cast<int>(rng() % 16));
    if (kind < 6) {
        FillFromGrid(rung, oracle::RandomNetwork(rng, 8).Lay());
    } else if (kind == 6) {
        AddRow(rung, {{ElemId::CONTACT, ElemLink::Rail, in},
                      {ElemType_FromName("|>=W|"), 0, "VW0,100"},
                      {ElemId::OUT, 0, "Q0.1"}});
    } else if (kind == 7) {
        AddRow(rung, {{ElemId::CONTACT, ElemLink::Rail, in},
                      {ElemId::CONTACT_NOT, 0, "I0.3"},
                      {ElemType_FromName("ADD_I"), 0, "VW0,VW2,VW4"}});
    } else if (kind == 8) {
        AddRow(rung, {{ElemId::CONTACT, ElemLink::Rail, in}, {ElemType_FromName("TON"), 0, "T1,100"}});
    } else {
        AddRow(rung, {{ElemId::CONTACT, ElemLink::Rail, in},
                      {ElemId::CONTACT, 0, "M0.1"},
                      {ElemId::HLINE, 0, ""},
                      {ElemId::SET, 0, "Q1.0,1"}});
    }
}

// Installs process-wide hooks (parameter image, compile host, target slot) that point into this
// object, and takes them out again in the destructor body, before the members go. The document is
// declared last and so destroyed first, while the models and layout still exist.
struct Project {
    std::unique_ptr<compilertest::TestModelTable> models;
    std::unique_ptr<laddertest::LayoutEnv> layout;
    CDevParamBlocks dev;
    BenchHost host;
    std::unique_ptr<CLadderDoc> doc;

    Project(int rungs, int which)
    {
        models = std::make_unique<compilertest::TestModelTable>(std::initializer_list<compilertest::TestModel>{
            {5, "mcu_Normal", compilertest::SmallRam(), 176}, {6, "mcu_stm32", compilertest::SmallRam(), 176, 64, 8}});
        layout = std::make_unique<laddertest::LayoutEnv>();
        dev.hashResult = 0;
        InstallDevParamImage(&dev);
        CompileTarget_Register(CompileTargetId::Mcs51, {&Begin, &Link, &Check, &Record, &Finish, &Patch});
        doc = std::make_unique<CLadderDoc>();
        doc->SetPlcType(static_cast<uint32_t>(kModels[which]));
        doc->InitNew();
        host.doc = doc.get();
        InstallCompileHost(&host);
        CNetworkList& list = *doc->GetBlocks()->MainList().front()->GetNetworks();
        // A fixed seed, so the three targets compile the same rungs at a given size and their
        // times can be compared.
        std::mt19937 rng(4242);
        // Tops up the rungs the new document already has: with 1 present and 100 wanted, 99 are
        // added. The loop below then clears and fills them all.
        list.AppendRungs(rungs - list.GetRungCount());
        for (int i = 0; i < rungs; ++i) {
            CRung& rung = *list.GetRung(i);
            rung.ClearGrid();
            FillTypical(rung, rng);
        }
        doc->SetCodeGenTarget(kTargets[which]);
    }
    ~Project()
    {
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
        CompileTarget_RestoreBuiltIns();
    }
};

void CompileProject(benchmark::State& state)
{
    const int rungs = static_cast<int>(state.range(0));
    const int which = static_cast<int>(state.range(1));
    Project p(rungs, which);
    // Every block compiles; a large image may fail only its ROM link.
    const int first = g_Copile_x_all(0);
    if (!p.doc->IsCompiled()) {
        state.SkipWithError("the project does not compile");
        return;
    }
    // The project is built once outside the loop, so the time covers repeated compiles of the same
    // document and not its setup.
    for (auto _ : state)
        benchmark::DoNotOptimize(g_Copile_x_all(0));
    state.SetLabel(which == 0 ? "stand-in" : which == 1 ? "byte code" : "word code");
    state.counters["linked"] = first == 0;
    state.counters["code"] = static_cast<double>(GetPrgBuf().size());
    state.counters["rungs"] = rungs;
    // The rate is rungs times iterations over time, and kInvert turns it into time per rung: 1,000
    // rungs in 20 ms show as 20 microseconds.
    state.counters["per_rung"] = benchmark::Counter(
        static_cast<double>(rungs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// Nine runs, three sizes by three targets; the second argument is the index into kTargets and
// kModels.
BENCHMARK(CompileProject)->ArgsProduct({{100, 1000, 10000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
