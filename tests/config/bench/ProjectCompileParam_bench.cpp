// Whole-project compiles with the byte-code target of a 100-rung main block,
// once with the compiler's in-memory device blocks (whose hash is a fixed
// packet) and once with a real configuration: a loaded device model with
// serial and TCP channels, e-mail and tags, whose live image gives the
// device parameter packet. Both run in the same program so their times compare.
//
//   config_ProjectCompileParam_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/TagArea.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "ladder/InstallPoints.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/compiler/CompilerTestModels.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

// Times whole-project compiles of one 100-rung ladder program under two sources of device
// parameters. Each run builds a Project, which sets process-wide state (paths, machine table,
// installed image and host), fills the rungs, and takes it all down again in its destructor.
// CompileProject compiles once untimed to prove the program is accepted, then repeats the same
// compile in the timed loop. Because the setup is global, a Project must outlive its compiles and
// must be gone before the next one is built. The text below is the device model that the
// configured run packs and loads.
const char kModel[] =
    "[NAME]\nDevice=D\n"
    "[MACHINE]\nMCU_EN=1\nCOMM_EN=1\nEMAIL_EN=1\nSOE_EN=1\nDLOGFS_EN=1\n"
    "[MCU]\nmcuEn=1\nRetenRage=1\ninfillter=1\noutFreeze=1\nsecret=1\n"
    "[COMM]\nuartCount=2\ntcpCount=3\nrouterTbls=2\ncmdGroup=3\ncmd_romSize=1024\ndnsGroup=2\neNetHw=1\n"
    "uart0=1|COM1|mbs,mbsr,mbm|0|8.1|0\nuart1=2|COM2|mbs\n"
    "tcp0=10|ETH1|mbsTcp,mbsrTcp|1|0|1\ntcp1=11|ETH2|mbsTcp,mbsrTcp|1|1\ntcp2=12|ETH3|mbsTcp,mbmTcp|-1|-1|2\n"
    "[EMAIL]\nviewEn=1\nemailEn=1\ntoCount=3\n"
    "[SOE]\ndien=1\naien=1\ndiChannelCount=8\naiChannelCount=10\n"
    "[DLOGFS]\nviewEn=1\ncount=2\n"
    "[taghash]\nsize=8192\n";

// Supplies the compiler with the document and a source image. It does not own doc, so the pointer
// must stay valid for as long as this host is installed.
class BenchHost : public ICompileHost
{
public:
    CLadderDoc* doc = nullptr;
    CLadderDoc* OpenDocument() override { return doc; }
    int BuildSourceImage(CLadderDoc&, std::vector<unsigned char>& out) override
    {
        // A constant 64-byte image gives both runs the same source input, so it adds no difference
        // between their times.
        out.assign(64, 0x88);
        return 0;
    }
};

// A few rung forms over changing operands.
std::vector<std::string> RungText(int i)
{
    // For i = 13 the operands are I1.5, M1.4 and Q1.6, and 13 % 3 = 1 then picks the two-line
    // form.
    const std::string a = "I" + std::to_string(i % 2) + "." + std::to_string(i % 8);
    const std::string b = "M" + std::to_string(i % 4) + "." + std::to_string((i / 3) % 8);
    const std::string q = "Q" + std::to_string(i % 2) + "." + std::to_string((i / 2) % 8);
    switch (i % 3) {
    case 0: return {"||:" + a + " ||:" + b + " OUT:" + q};
    case 1: return {"||:" + a + " v||:" + b + " OUT:" + q, ". ^|/|:I0.7 OUT:Q1.7"};
    default: return {"|/|:" + a + " OUT:" + b};
    }
}

// Members are destroyed in reverse order after the destructor body has run: doc goes first and the
// temporary folder last.
struct Project {
    testutil::TempDir home;
    std::unique_ptr<compilertest::TestModelTable> models;
    std::unique_ptr<laddertest::LayoutEnv> layout;
    CDevParamBlocks dev;
    BenchHost host;
    std::unique_ptr<CLadderDoc> doc;

    Project(int rungs, bool configured)
    {
        // The table holds one model whose first field is 5, the same number that SetPlcType gets
        // below, so change both together.
        models = std::make_unique<compilertest::TestModelTable>(
            std::initializer_list<compilertest::TestModel>{{5, "mcu_Normal", compilertest::SmallRam(), 176}});
        layout = std::make_unique<laddertest::LayoutEnv>();
        if (configured) {
            wxSetEnv("KAVEL_HOME", wxString::FromUTF8(home.path()));
            wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(home.file("share")));
            cfgPath_Reset();
            cfgPath_Init();
            const wxString dir = cfgPath_Machinez() + "S";
            wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            std::string container;
            // sizeof counts the closing NUL of the literal, so one is taken off to pack the text
            // alone.
            Datz_PackBuf(kModel, sizeof kModel - 1, container);
            SafeFile_Write(dir + "/T.datz", container);
            cfgMachine_LoadAll();
            ConfigDoc_Create("T");
            wxUnsetEnv("KAVEL_SHARE"); // the compiler's data comes from the program's folder
            // One retentive range the small controller model holds (4 V bytes).
            uint8_t* ret = DevParam_LiveImage() + DevParam_FindBlock(DevBlk::McuRetentive)->offset;
            std::memset(ret, 0, 30);
            ret[3] = 4;
            std::string tags;
            // Builds one line per tag, such as "Tag7,vw14,a tag"; the addresses step by two and
            // end at vw398.
            for (int t = 0; t < 200; ++t)
                tags += "Tag" + std::to_string(t) + ",vw" + std::to_string(2 * t) + ",a tag\r\n";
            DevPm_TagHash_make(nullptr, tags.c_str(), nullptr);
        } else {
            dev.hash.assign(400, 0x5A);
            dev.hashResult = 0;
            InstallDevParamImage(&dev);
        }
        doc = std::make_unique<CLadderDoc>();
        doc->SetPlcType(5);
        doc->InitNew();
        host.doc = doc.get();
        InstallCompileHost(&host);
        CNetworkList& list = *doc->GetBlocks()->MainList().front()->GetNetworks();
        // Only the missing rungs are appended: if the new document already has one, 99 are added.
        // GetRung(i) below then has a rung for every index.
        list.AppendRungs(rungs - list.GetRungCount());
        for (int i = 0; i < rungs; ++i) {
            CRung& rung = *list.GetRung(i);
            rung.ClearGrid();
            compilertest::FillRung(rung, RungText(i));
        }
        doc->SetCodeGenTarget(CompileTargetId::Normal);
    }
    ~Project()
    {
        // The installed host and, in the unconfigured run, the installed image are members of this
        // object, so the global pointers are cleared before the members go.
        InstallCompileHost(nullptr);
        InstallDevParamImage(nullptr);
        ConfigDoc_Release();
        cfgMachine_FreeAll();
        cfgMachine_Reset();
        cfgPath_Reset();
        DevParamStore().Reset();
        wxUnsetEnv("KAVEL_HOME");
        wxUnsetEnv("KAVEL_SHARE");
    }
};

void CompileProject(benchmark::State& state)
{
    const bool configured = state.range(0) != 0;
    Project p(100, configured);
    RecordingHost out;
    // This compile stays outside the timed loop. A non-zero result prints the recorded lines and
    // skips the benchmark, since timing a failed compile would say nothing.
    if (g_Copile_x_all(0) != 0) {
        for (const wxString& l : out.lines)
            std::fprintf(stderr, "%s\n", l.utf8_str().data());
        state.SkipWithError("the project does not compile");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(g_Copile_x_all(0));
    state.SetLabel(configured ? "configuration" : "stand-in");
    // Reads the buffer left by the last compile, so the report shows how large a packet each
    // variant worked with.
    state.counters["devparam"] = static_cast<double>(GetCfgBufA().size());
}

} // namespace

BENCHMARK(CompileProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
