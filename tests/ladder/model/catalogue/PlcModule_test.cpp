// Loading controller model modules: packages written by an independent script,
// the folder rules, the shipped modules and damaged packages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/McuKind.h"
#include "ladder/model/codes/OperandTypes.h"
#include "support/bytes/ByteIO.h"
#include "support/text/Cp936.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using namespace moduletest;
namespace T = OperandType;

namespace {

// Writes `files` (name, text) into `dir` and packs them with the independent script.
void PythonPackage(const testutil::TempDir& dir, const std::string& out, int containerVersion,
                   const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string cmd = testutil::Python() + " " +
                      testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/model_package.py") +
                      " --container " + std::to_string(containerVersion) + " " + testutil::ShellQuote(out);
    for (const auto& [name, text] : files) {
        const std::string path = dir.file("src-" + out.substr(out.rfind('/') + 1) + "-" + name);
        ASSERT_TRUE(testutil::WriteFile(path, text));
        cmd += " " + testutil::ShellQuote(name + "=" + path);
    }
    ASSERT_EQ(testutil::Run(cmd), 0) << cmd;
}

} // namespace

TEST(PlcModule, IndependentPackagesGiveTheHandComputedLayout)
{
    testutil::TempDir dir;
    const std::string folder = dir.file("Module");
    std::filesystem::create_directory(folder);

    // Model 42: timers 10 and counters 20, 16 local bytes, two call layers, and
    // table lines the readers must skip or take as -1. Member names in another case
    // and order than the loader asks for them.
    PythonPackage(dir, folder + "/py42.datz", 4,
                  {{"API.CSV", "ld,5\r\nout,7\r\nend,0\r\nMOVB,x\r\n"},
                   {"HW.csv", "txtType,PY-42\r\ntxtSerial,\"Py, series\"\r\ntype,42\r\nmcu,mcu_stm32\r\n"
                              "hw_di,24\r\nhw_uart,3\r\nhw_can,x\r\nhw_do,8,9\r\nunknown,5\r\n"},
                   {"RomRes.csv", "CodeBytes,65536\nPrgBytes,1024\nrombase,1F00\nprgflag,abc\n"
                                  "dptrlen,2\nParamLen,300\nsubCnt,8\nintsubCnt,4\n"},
                   {"RamRes.csv", "rambase,256\nrev0,16\nrev1,8\nZeroR,4\nZeroW,4\nhc,2\nacc,4\nlb,16\n"
                                  "ib,4\nqb,4\nmb,32\nt,10\nc,20\nsb,8\nsmb,16\nai,4\naq,2\nvb,1000\n"
                                  "PN_P,20\nPN_N,12\nirq_event,10\nPLCState,24\nSubLay,2\nIntSubLay,1\n"},
                   {"ProTxt.csv", "I,1\nQ,1\nVB,1\nAIW,0\nT,1\nTcur,1\nCONST8,1\nXYZ,1\nvw,1\n"},
                   {"ins.csv", "||,1\nout,1\nSYSWR,yes\nMOV_B,0\nHLINE,1\n"}});
    // Model 43, in a version-1 container: no local bytes, no call layers, and V
    // running past byte 8192.
    PythonPackage(dir, folder + "/py43.datz", 1,
                  {{"hw.csv", "txtType,PY-43\ntype,43\nmcu,mcu_51_1dptr\n"},
                   {"RomRes.csv", ""},
                   {"RamRes.csv", "acc,4\nlb,0\nib,2\nqb,2\nmb,8\nsmb,8\nvb,9000\nSubLay,0\n"},
                   {"ProTxt.csv", ""},
                   {"ins.csv", ""},
                   {"api.csv", ""}});

    LogRecorder log;
    RecordingHost ui;
    ModuleTable table(folder);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_TRUE(ui.lines.empty()) << ui.lines.front();
    ASSERT_EQ(plc_module_Count(), 44);
    EXPECT_EQ(plc_module_At(41), nullptr);
    const Str_PlcModule* m = plc_module_At(42);
    ASSERT_NE(m, nullptr);

    EXPECT_STREQ(m->txtType, "PY-42");
    EXPECT_STREQ(m->txtSerial, "Py, series");
    EXPECT_EQ(m->mcu, McuKind::Stm32);
    EXPECT_EQ(m->hw_di, 24);
    EXPECT_EQ(m->hw_uart, 3);
    EXPECT_EQ(m->hw_can, 0xFF);
    EXPECT_EQ(m->hw_do, 0);
    EXPECT_EQ(m->rom.rombase, 0x1F00);
    EXPECT_EQ(m->rom.prgflag, -1);
    EXPECT_EQ(m->rom.ParamLen, 300);
    EXPECT_EQ(m->rom.intsubCnt, 4);
    EXPECT_EQ(m->ram.IntSubLay, 1);
    EXPECT_EQ(m->link, 0u);
    EXPECT_TRUE(m->cpath.empty());

    // Operand types and instructions that the tables enable.
    uint32_t types = 0;
    for (int t : {T::I, T::Q, T::VB, T::T, T::Tcur})
        types |= 1u << t;
    EXPECT_EQ(m->ProTxt_Enable[0], types);
    EXPECT_EQ(m->ProTxt_Enable[1], 1u << (T::CONST8 - 32));
    auto enabled = [m](int id) { return (m->Inst_Enable[(id - 20) / 32] >> ((id - 20) % 32)) & 1u; };
    EXPECT_EQ(enabled(ElemId::CONTACT), 1u);
    EXPECT_EQ(enabled(ElemId::OUT), 1u);
    EXPECT_EQ(enabled(ElemId::SYSWR), 1u);
    EXPECT_EQ(enabled(176), 0u); // MOV_B
    int count = 0;
    for (uint32_t word : m->Inst_Enable)
        count += __builtin_popcount(word);
    EXPECT_EQ(count, 3);
    const IlNameMap api = {{"LD", 5}, {"OUT", 7}, {"END", 0}, {"MOVB", -1}};
    EXPECT_EQ(m->HashMap_inst_api, api);

    // Bases and limits by operand type, computed by hand:
    //   HC = 256+16+8+4+4 = 288, AC = 288+4*2 = 296, L = 296+4*4 = 312, I = 312+16+4 = 332,
    //   Q = 336, M = 340, T = 340+32 = 372, C = 372+(10+7)/8 = 374, S = 374+(20+7)/8 = 377,
    //   B = 30/8+4+4+32+8 = 51, SM = 374+2*51+2+3*3 = 487, AIW = 487+16 = 503,
    //   AQW = 503+2*4 = 511, Tcur = 511+2*2 = 515, Ccur = 515+2*10 = 535, V = 535+2*20 = 575.
    struct Area {
        int type, base, size;
    };
    const Area areas[] = {
        {T::I, 332, 32},      {T::Q, 336, 32},     {T::M, 340, 256},    {T::SM, 487, 128},
        {T::S, 377, 64},      {T::L, 312, 128},    {T::V, 575, 8000},   {T::T, 372, 10},
        {T::C, 374, 20},      {T::IB, 332, 4},     {T::QB, 336, 4},     {T::MB, 340, 32},
        {T::SMB, 487, 16},    {T::SB, 377, 8},     {T::VB, 575, 1000},  {T::LB, 312, 16},
        {T::IW, 332, 3},      {T::QW, 336, 3},     {T::MW, 340, 31},    {T::SMW, 487, 15},
        {T::SW, 377, 7},      {T::VW, 575, 999},   {T::LW, 312, 15},    {T::Tcur, 515, 10},
        {T::Ccur, 535, 20},   {T::AIW, 503, 4},    {T::AQW, 511, 2},    {T::ID, 332, 1},
        {T::QD, 336, 1},      {T::MD, 340, 29},    {T::SMD, 487, 13},   {T::SD, 377, 5},
        {T::VD, 575, 997},    {T::LD, 312, 13},    {T::HC, 288, 2},     {T::AC, 296, 4},
        {T::PtrLD, 312, 13},  {T::PtrVD, 575, 997}, {T::PtrAC, 296, 4}, {T::AddrVB, 575, 1000},
        {T::AddrIB, 332, 4},  {T::AddrQB, 336, 4}, {T::AddrMB, 340, 32}, {T::AddrSB, 377, 8},
        {T::AddrT, 515, 10},  {T::AddrC, 535, 20}, {T::AddrSMB, 487, 16}, {T::AddrAIW, 503, 4},
        {T::AddrAQW, 511, 2},
    };
    ASSERT_EQ(std::size(areas), 49u);
    for (const Area& a : areas) {
        EXPECT_EQ(m->ProTxtOFFmenory[a.type], a.base) << OperandType_Name(a.type);
        EXPECT_EQ(m->ProTxtRage[a.type], a.size) << OperandType_Name(a.type);
    }
    for (int t = 49; t < 64; ++t)
        EXPECT_TRUE(m->ProTxtOFFmenory[t] == 0 && m->ProTxtRage[t] == 0) << t;

    // ramSize = (575+1000-256) + 8 + (2*(16+16)+2*16+46) + 24 + (10+2) + 3 + 2 = 1510.
    EXPECT_EQ(m->ramSize, 1510);
    EXPECT_EQ(m->P1P2_Distance, 408);
    EXPECT_EQ(m->SP1S_Distance, 408);
    const uint16_t offsets[32] = {
        (2 << 8) | 42, 288, 296, 312, 332, 336, 340, 372, 374, 377,
        479,  // Off_TSB = C + 2B + (c+7)/8
        481,  // Off_CUB = Off_TSB + 2
        483,  // Off_CDB = Off_CUB + 2
        487, 503, 511, 515, 535, 575,
        1583, // Off_PN_P = Size_Ram0 + 8
        1586, // Off_PN_N = Off_PN_P + (20+7)/8
        1588, // Off_irq_IMR = Off_PN_N + (12+7)/8
        1590, // Off_irqAtchI = Off_irq_IMR + (10+7)/8
        1575, // Size_Ram0 = V + vb
        1600, // Size_Ram1 = Off_irqAtchI + 10
        408, 408, 20, 3, 0, 0, 0,
    };
    for (int e = 0; e < 32; ++e)
        EXPECT_EQ(m->ApiOffRam[e], offsets[e]) << ApiOffRam_Name(e) << " (" << e << ")";

    // Model 43: I right behind the accumulators, V bits cut at byte 8192, and only
    // the 8 bytes of the stack guard beyond the areas.
    const Str_PlcModule* n = plc_module_At(43);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mcu, McuKind::Mcs51_1Dptr);
    EXPECT_EQ(n->ProTxtOFFmenory[T::L], 16);
    EXPECT_EQ(n->ProTxtOFFmenory[T::I], 16);
    EXPECT_EQ(n->ProTxtOFFmenory[T::V], 60); // SM = 28 + 2*12, AIW = SM + 8
    EXPECT_EQ(n->ProTxtRage[T::V], 8 * (8192 - 60));
    EXPECT_EQ(n->ProTxtRage[T::VB], 9000);
    EXPECT_EQ(n->ProTxtRage[T::LB], 0);
    EXPECT_EQ(n->ProTxtRage[T::LW], -1);
    EXPECT_EQ(n->ProTxtRage[T::LD], -3);
    EXPECT_EQ(n->ramSize, 60 + 9000 + 8);
    EXPECT_EQ(n->ApiOffRam[ApiOff::Size_Ram0], 9060);
    EXPECT_EQ(n->ApiOffRam[ApiOff::Size_LB], 4);
}

TEST(PlcModule, FolderListingRules)
{
    testutil::TempDir dir;
    const std::string folder = dir.path() + "/";
    ASSERT_TRUE(WritePackage(folder + "a.datz", ModelMembers("First", 5)));
    ASSERT_TRUE(WritePackage(folder + "b.datz", ModelMembers("Second", 5)));
    ASSERT_TRUE(WritePackage(folder + "c.DATZ", ModelMembers("Upper", 6)));
    ASSERT_TRUE(WritePackage(folder + ".hidden.datz", ModelMembers("Hidden", 7)));
    ASSERT_TRUE(WritePackage(folder + "d.datz.bak", ModelMembers("Backup", 8)));
    std::filesystem::create_directory(folder + "sub.datz");
    ASSERT_TRUE(WritePackage(folder + "sub.datz/e.datz", ModelMembers("Nested", 9)));
    ASSERT_TRUE(WritePackage(folder + "f.datz", ModelMembers("Small", 2)));
    ASSERT_TRUE(WritePackage(folder + "g.datz", ModelMembers(std::string(40, 'L'), 3))); // name cut to 31

    RecordingHost ui;
    ModuleTable table(folder);
    ASSERT_EQ(plc_module_Count(), 6);
    ASSERT_NE(plc_module_At(5), nullptr);
    EXPECT_STREQ(plc_module_At(5)->txtType, "First");
    EXPECT_STREQ(plc_module_At(2)->txtType, "Small");
    EXPECT_EQ(std::string(plc_module_At(3)->txtType), std::string(31, 'L'));
    for (int i : {0, 1, 4, 6, -1})
        EXPECT_EQ(plc_module_At(i), nullptr) << i;
    // The refusal is told to the user, in the output pane.
    ASSERT_EQ(ui.lines.size(), 1u);
    EXPECT_EQ(ui.lines[0], wxString::FromUTF8("Second,First的型号重复,无法加载Second"));

    // Link flags and C path: 0 and empty past the end and where no model is.
    plc_module_At(5)->link = 0x25;
    plc_module_At(5)->cpath = "out/c";
    EXPECT_EQ(plc_module_GetLinkFlags(5), 0x25u);
    EXPECT_EQ(plc_module_GetCPath(5), "out/c");
    for (int i : {4, 6, 1000, -1}) {
        EXPECT_EQ(plc_module_GetLinkFlags(i), 0u) << i;
        EXPECT_TRUE(plc_module_GetCPath(i).empty()) << i;
    }

    // Loading again replaces the table; a missing folder leaves it empty.
    plc_module_init(dir.file("missing"));
    EXPECT_EQ(plc_module_Count(), 0);
    EXPECT_EQ(plc_module_GetLinkFlags(5), 0u);
}

TEST(PlcModule, UnusablePackagesAreLeftOutWithAReason)
{
    testutil::TempDir dir;
    const std::string folder = dir.path() + "/";
    Members noApi = ModelMembers("NoApi", 1);
    noApi.pop_back();
    Members badText = ModelMembers("BadText", 1);
    badText[4].second = "||,1\n\x81\n"; // a lead byte without its trail byte
    Members badMcu = ModelMembers("BadMcu", 3);
    badMcu[0].second += "mcu,mcu_z80\n";
    const std::pair<const char*, Members> packages[] = {
        {"noapi.datz", noApi},
        {"badtext.datz", badText},
        {"negative.datz", ModelMembers("Negative", -1)},
        {"sentinel.datz", ModelMembers("Sentinel", 9999)},
        {"noconvert.datz", ModelMembers("NoConvert", 0)},
        {"mcu.datz", badMcu},
        {"ok.datz", ModelMembers("Fine", 1)},
    };
    for (const auto& [file, members] : packages)
        ASSERT_TRUE(WritePackage(folder + file, members)) << file;
    // The type line of "noconvert" does not convert.
    {
        Members m = ModelMembers("NoConvert", 0);
        m[0].second = "txtType,NoConvert\ntype,4x\n";
        ASSERT_TRUE(WritePackage(folder + "noconvert.datz", m));
    }
    ASSERT_TRUE(testutil::WriteFile(folder + "garbage.datz", "not a package at all"));
    ASSERT_TRUE(testutil::WriteFile(folder + "empty.datz", ""));

    RecordingHost ui;
    ModuleTable table(folder);
    ASSERT_EQ(plc_module_Count(), 4);
    EXPECT_STREQ(plc_module_At(1)->txtType, "Fine");
    // An unknown core name is taken as kind 0, and said so.
    ASSERT_NE(plc_module_At(3), nullptr);
    EXPECT_EQ(plc_module_At(3)->mcu, 0);

    std::string all;
    for (const wxString& l : ui.lines)
        all += std::string(l.utf8_str()) + "\n";
    for (const char* expected :
         {"badtext.datz not loaded: ins.csv is not valid text", "empty.datz not loaded: too short",
          "garbage.datz not loaded: too short", "negative.datz not loaded: model type -1 outside 0..9998",
          "noapi.datz not loaded: no member api.csv", "noconvert.datz not loaded: model type -1 outside",
          "sentinel.datz not loaded: model type 9999 outside", "BadMcu: unknown mcu kind, taken as mcu_51_1dptr"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
    EXPECT_EQ(ui.lines.size(), 8u) << all;
}

TEST(PlcModule, MemberLookupChecksTheDirectory)
{
    std::string good;
    ASSERT_TRUE(plc_PackBuild({{"one.csv", "abc"}, {"Two.CSV", "de"}}, good));
    EXPECT_STREQ(plc_PackFindFile(good, "ONE.csv"), "abc");
    EXPECT_STREQ(plc_PackFindFile(good, "two.csv"), "de");
    EXPECT_EQ(plc_PackFindFile(good, "three.csv"), nullptr);
    EXPECT_EQ(plc_PackFindFile(good, nullptr), nullptr);

    // Member 1 ("Two.CSV", 2 bytes at offset 4 of 7 data bytes) damaged field by field.
    struct Case {
        const char* what;
        size_t at;       // payload offset of the u32 to change
        uint32_t value;
    };
    const Case cases[] = {
        {"count 0", 12, 0},
        {"count 9", 12, 9},
        {"count -1", 12, 0xFFFFFFFFu},
        {"offset past the end", 304 + 4, 7},
        {"offset far past the end", 304 + 4, 0xFFFFFFF0u},
        {"size past the end", 272 + 4, 3},
        {"size wraps", 272 + 4, 0xFFFFFFFFu},
        {"no NUL after the data", 272 + 4, 1},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        Put32LE(bad.data() + c.at, c.value);
        EXPECT_EQ(plc_PackFindFile(bad, "two.csv"), nullptr) << c.what;
    }
    // A name that fills its whole slot without a NUL is read within the slot.
    std::string longName = good;
    std::memset(longName.data() + 16 + 32, 'x', 32);
    EXPECT_EQ(plc_PackFindFile(longName, "two.csv"), nullptr);
    EXPECT_STREQ(plc_PackFindFile(longName, std::string(32, 'X').c_str()), "de");
    // Too short for the directory.
    EXPECT_EQ(plc_PackFindFile(good.substr(0, 339), "one.csv"), nullptr);

    std::string payload;
    EXPECT_FALSE(plc_PackBuild(Members(9, {"a", ""}), payload));
    EXPECT_FALSE(plc_PackBuild({{std::string(32, 'n'), ""}}, payload));
    EXPECT_TRUE(payload.empty());
}

TEST(PlcModule, ShippedModelsLoad)
{
    LogRecorder log;
    RecordingHost ui;
    ModuleTable table;
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_TRUE(ui.lines.empty()) << ui.lines.front();
    ASSERT_EQ(plc_module_Count(), 241);
    struct Shipped {
        int type;
        const char* name;
        const char* series;
        int mcu;
    };
    const Shipped shipped[] = {
        {3, "KV-S10", "KV-S", McuKind::Mcs51_1Dptr}, {4, "KV-S20", "KV-S", McuKind::Mcs51_2Dptr},
        {7, "KV-M30", "KV-M", McuKind::Stm32},       {8, "KV-M20", "KV-M", McuKind::Normal},
        {240, "KV-C", "KV-C用户型", McuKind::C},
    };
    int present = 0;
    for (int i = 0; i < plc_module_Count(); ++i)
        present += plc_module_At(i) != nullptr;
    EXPECT_EQ(present, 5);
    for (const Shipped& s : shipped) {
        const Str_PlcModule* m = plc_module_At(s.type);
        ASSERT_NE(m, nullptr) << s.type;
        EXPECT_EQ(m->type, s.type);
        EXPECT_STREQ(m->txtType, s.name);
        wxString series;
        Cp936_FromField(m->txtSerial, sizeof m->txtSerial, series);
        EXPECT_EQ(series, wxString::FromUTF8(s.series));
        EXPECT_EQ(m->mcu, s.mcu) << s.name;
        EXPECT_EQ(m->ApiOffRam[0], (s.mcu << 8) | (s.type & 0xFF)) << s.name;
        // The areas lie in RAM order without overlap.
        const int order[] = {T::HC, T::AC, T::L,  T::I,   T::Q,   T::M,    T::T,    T::C,
                             T::S,  T::SM, T::AIW, T::AQW, T::Tcur, T::Ccur, T::V};
        for (size_t i = 1; i < std::size(order); ++i)
            EXPECT_LE(m->ProTxtOFFmenory[order[i - 1]], m->ProTxtOFFmenory[order[i]])
                << s.name << " " << OperandType_Name(order[i])
            << s.name;
        EXPECT_GT(m->ramSize, m->ApiOffRam[ApiOff::Size_Ram0] - m->ram.rambase) << s.name;
    }
    // The model with V past byte 8192 keeps its bytes but not all their bits.
    const Str_PlcModule* big = plc_module_At(7);
    EXPECT_EQ(big->ProTxtRage[T::VB], 8192);
    EXPECT_EQ(big->ProTxtRage[T::V], 8 * (8192 - big->ProTxtOFFmenory[T::V]));
}

TEST(PlcModule, DamagedPackagesNeverHarm)
{
    // The shipped model with the most members' text, as a payload and as a container.
    std::string payload;
    ASSERT_TRUE(plc_PackLoad(ShippedModules() + "KV-M30.datz", payload));
    ASSERT_NE(plc_module_Parse(payload), nullptr);
    std::string container;
    ASSERT_TRUE(Datz_PackBuf(payload.data(), payload.size(), container));

    std::mt19937 rng(20240611);
    auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    const uint32_t extremes[] = {0, 1, 7, 8, 9, 339, 340, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bad = payload;
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits && bad.size() > 340; ++e) {
            switch (pick(5)) {
            case 0: // a directory field
                Put32LE(bad.data() + 12 + 4 * pick(82), extremes[pick(std::size(extremes))]);
                break;
            case 1: // any byte of the directory
                bad[pick(340)] = static_cast<char>(rng());
                break;
            case 2: // a byte of the tables: NULs, quotes, commas, CP936 lead bytes
                bad[340 + pick(bad.size() - 340)] = "\0\",\r\n\x81\xff"[pick(7)];
                break;
            case 3: // cut short
                bad.resize(pick(bad.size()));
                break;
            default: // a random value
                bad[340 + pick(bad.size() - 340)] = static_cast<char>(rng());
                break;
            }
        }
        wxString why;
        auto m = plc_module_Parse(bad, &why);
        if (!m) {
            ++refused;
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_TRUE(m->type >= 0 && m->type < PlcModule_TypeLimit) << m->type;
        plc_module_Layout(*m);
    }
    EXPECT_GT(refused, 0);

    // Damaged containers in a folder: every refusal is told, nothing else loads.
    testutil::TempDir dir;
    for (int i = 0; i < 40; ++i) {
        std::string bad = container;
        if (i % 2)
            bad.resize(pick(bad.size()));
        else
            bad[pick(bad.size())] ^= static_cast<char>(1 + pick(255));
        ASSERT_TRUE(testutil::WriteFile(dir.file("m" + std::to_string(i) + ".datz"), bad));
    }
    RecordingHost ui;
    ModuleTable table(dir.path());
    EXPECT_EQ(plc_module_Count(), 0);
    EXPECT_EQ(ui.lines.size(), 40u);
}
