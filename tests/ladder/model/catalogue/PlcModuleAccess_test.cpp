// The model accessors over the loaded model table.
#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using namespace moduletest;
namespace T = OperandType;

// Loads model packages into the global model table and checks what the PlcModule accessors answer
// from it: with an empty table, with four small packages written by the test, and with the shipped
// modules. Each test holds a ModuleTable, which fills the table when built and empties it, along
// with the installed limits, when destroyed, so nothing carries over to the next test. The
// accessors take a model id and look it up in that table, so they may be called only while the
// ModuleTable lives.
TEST(PlcModuleAccess, WithoutAModelEveryAccessorGivesItsDefault)
{
    testutil::TempDir empty;
    ModuleTable table(empty.path());
    // Covers ordinary ids with no model loaded, the two reserved ids that PlcModule_IdNotSet and
    // PlcModule_IdNoPlc return, and a negative one. All must fall back to the same defaults.
    for (int id : {0, 3, 9999, 10000, -1}) {
        EXPECT_FALSE(PlcModule_Exists(id));
        EXPECT_EQ(PlcModule_Get(id), nullptr);
        EXPECT_EQ(PlcModule_SeriesName(id), "UnKnowSerial");
        EXPECT_EQ(PlcModule_McuType(id), 10000);
        EXPECT_EQ(PlcModule_AreaBase(id, T::VB), -1);
        EXPECT_EQ(PlcModule_AreaSize(id, T::VB), 0);
        EXPECT_FALSE(PlcModule_AddrInRange(id, T::VB, -5));
        EXPECT_FALSE(PlcModule_TypeEnabled(id, T::VB));
        EXPECT_FALSE(PlcModule_InstEnabled(id, ElemId::FREE));
        EXPECT_EQ(PlcModule_OperandAddr(id, T::VB, 1), -1);
        EXPECT_EQ(PlcModule_BitCopyAddr1(id, T::I, 1), -1);
        EXPECT_EQ(PlcModule_BitCopyAddr2(id, T::I, 1), -1);
        // Starts at 99 so that the check for 0 proves the accessor writes the length even when it
        // returns null.
        int bytes = 99;
        EXPECT_EQ(PlcModule_ApiOffRam(id, bytes), nullptr);
        EXPECT_EQ(bytes, 0);
        for (int (*count)(int) : {PlcModule_RamSize, PlcModule_SubCallLayers, PlcModule_IntCallLayers,
                                  PlcModule_RomBase, PlcModule_PrgFlag, PlcModule_DptrLen, PlcModule_PrgHeadBytes,
                                  PlcModule_SubCount, PlcModule_IntSubCount, PlcModule_UartCount})
            EXPECT_EQ(count(id), 0);
        EXPECT_EQ(PlcModule_InstApiIndex(id, "LD"), -1);
        EXPECT_TRUE(PlcModule_AreaSummary(id).empty());
    }
    // The two reserved ids have fixed display names that need no loaded model; any other unknown
    // id gives an empty text.
    EXPECT_EQ(PlcModule_DisplayName(9999), wxString::FromUTF8("未设定"));
    EXPECT_EQ(PlcModule_DisplayName(10000), "NoPlc");
    EXPECT_TRUE(PlcModule_DisplayName(3).empty());
    // A failed search returns the "no PLC" id 10000 rather than -1, so callers must compare with
    // PlcModule_IdNoPlc.
    EXPECT_EQ(PlcModule_FindIdByName("KV-S10"), 10000);
    EXPECT_TRUE(PlcModule_SeriesNames().empty());
    EXPECT_EQ(PlcModule_IdNotSet(), 9999);
    EXPECT_EQ(PlcModule_IdNoPlc(), 10000);
}

TEST(PlcModuleAccess, NamesAndSeries)
{
    testutil::TempDir dir;
    struct Model {
        const char* name;
        const char* series;
        int type;
    };
    // The name Alpha occurs twice, and the series S1 and s1 differ only in case. The rows are out
    // of id order, so the sorted results below can't come from the order of writing.
    const Model models[] = {
        {"Gamma", "S2", 6}, {"Alpha", "S1", 2}, {"Beta", "S1", 4}, {"Alpha", "s1", 5},
    };
    for (const Model& m : models) {
        Members members = ModelMembers(m.name, m.type);
        // ModelMembers has already put "txtSerial,Test" into hw.csv, the first member. This
        // appends a second line with the same key, and the later one wins: the series read back is
        // s1, not Test.
        members[0].second += std::string("txtSerial,") + m.series + "\n";
        ASSERT_TRUE(WritePackage(dir.file(std::to_string(m.type) + ".datz"), members));
    }
    ModuleTable table(dir.path());
    // Two models bear this name, ids 2 and 5; the lower id is returned. The search is
    // case-sensitive, so "alpha" finds nothing.
    EXPECT_EQ(PlcModule_FindIdByName("Alpha"), 2);
    EXPECT_EQ(PlcModule_FindIdByName("alpha"), 10000);
    EXPECT_EQ(PlcModule_FindIdByName("Gamma"), 6);
    EXPECT_EQ(PlcModule_DisplayName(4), "Beta");
    EXPECT_EQ(PlcModule_SeriesName(5), "s1");

    const std::vector<wxString> series = {"S1", "s1", "S2"};
    EXPECT_EQ(PlcModule_SeriesNames(), series);
    // Model 5 is also called Alpha but belongs to s1, so it must not appear here.
    const std::vector<std::pair<wxString, int>> s1 = {{"Alpha", 2}, {"Beta", 4}};
    EXPECT_EQ(PlcModule_ModelsOfSeries("S1"), s1);
    EXPECT_TRUE(PlcModule_ModelsOfSeries("S3").empty());
}

TEST(PlcModuleAccess, ShippedModels)
{
    ModuleTable table;
    // KV-S10: model 3, an 8051 core with 100 variable bytes and no analogue words.
    EXPECT_EQ(PlcModule_DisplayName(3), "KV-S10");
    EXPECT_EQ(PlcModule_McuType(3), 0);
    EXPECT_EQ(PlcModule_SubCallLayers(3), 4);
    EXPECT_EQ(PlcModule_IntCallLayers(3), 2);
    EXPECT_EQ(PlcModule_RomBase(3), 0x4000);
    EXPECT_EQ(PlcModule_PrgFlag(3), 16);
    EXPECT_EQ(PlcModule_DptrLen(3), 2);
    EXPECT_EQ(PlcModule_PrgHeadBytes(3), 256);
    EXPECT_EQ(PlcModule_SubCount(3), 16);
    EXPECT_EQ(PlcModule_IntSubCount(3), 8);
    EXPECT_EQ(PlcModule_UartCount(3), 1);
    EXPECT_EQ(PlcModule_AreaSummary(3), "IB:2\nQB:2\nMB:32\nSB:4\nLB:16\nVB:100\nT:16\nC:16\nAI:0\nAQ:0\nACC:4\n");
    EXPECT_EQ(PlcModule_RamSize(3), PlcModule_Get(3)->ramSize);
    EXPECT_TRUE(PlcModule_TypeEnabled(3, T::VB));
    EXPECT_FALSE(PlcModule_TypeEnabled(3, T::AIW));
    EXPECT_FALSE(PlcModule_TypeEnabled(3, 64));
    EXPECT_TRUE(PlcModule_AddrInRange(3, T::VB, 99));
    EXPECT_FALSE(PlcModule_AddrInRange(3, T::VB, 100));
    EXPECT_FALSE(PlcModule_AddrInRange(3, T::AIW, 0)); // no analogue words: limit 0
    EXPECT_TRUE(PlcModule_AddrInRange(3, T::AIW, -1));  // the comparison is signed
    // Type 64 is not a known operand type and fails before any comparison, unlike AIW, whose limit
    // of 0 still lets -1 through.
    EXPECT_FALSE(PlcModule_AddrInRange(3, 64, -1));

    // Structure cells on every model, instructions by the model's set, nothing from 203 on.
    for (uint32_t id = 0; id < 20; ++id)
        EXPECT_TRUE(PlcModule_InstEnabled(3, id)) << id;
    EXPECT_TRUE(PlcModule_InstEnabled(3, ElemId::CONTACT));
    EXPECT_FALSE(PlcModule_InstEnabled(3, ElemId::PID));
    EXPECT_TRUE(PlcModule_InstEnabled(8, ElemId::PID));
    EXPECT_TRUE(PlcModule_InstEnabled(8, ElemId::SYSWR));
    EXPECT_FALSE(PlcModule_InstEnabled(8, 203));
    EXPECT_FALSE(PlcModule_InstEnabled(8, 0xFFFFFFFFu));

    // Memory addresses on KV-M20 (model 8).
    const int vw = PlcModule_AreaBase(8, T::VW);
    struct Addr {
        int type;
        uint32_t value;
        // Bit types divide the address by 8, so I 15 lies in byte 1. Analogue words and timer
        // values take 2 bytes each (AIW 3 gives 6), HC and AC take 4 (AC 3 gives 12), while VW
        // counts in bytes already. High bits of the value are kept, not masked: AQW 0x02000003
        // doubles to 0x02000006.
        int offset; // from the type's base
    };
    const Addr addrs[] = {
        {T::I, 15, 1},    {T::V, 7, 0},      {T::T, 9, 1},      {T::AIW, 3, 6},     {T::Tcur, 5, 10},
        {T::HC, 2, 8},    {T::AC, 3, 12},    {T::PtrAC, 1, 4},  {T::VW, 10, 10},    {T::VB, 0x01000005u, 0x01000005},
        {T::AQW, 0x02000003u, 0x02000006},   {T::PtrVD, 7, 7},  {T::AddrVB, 9, 9},
    };
    // Offsets are checked against the type's own base, so the table holds even if the RAM layout
    // of the model moves.
    for (const Addr& a : addrs)
        EXPECT_EQ(PlcModule_OperandAddr(8, a.type, a.value), PlcModule_AreaBase(8, a.type) + a.offset)
            << OperandType_Name(a.type) << " " << a.value;
    EXPECT_EQ(PlcModule_OperandAddr(8, T::VW, 10), vw + 10);
    EXPECT_EQ(PlcModule_OperandAddr(8, 64, 0), -1);
    // The distance is in bits: 8 * 192 = 1536. I 13 sits in byte 1 of its area, so its copies are
    // in bytes (13 + 1536) / 8 = 193 and (13 + 3072) / 8 = 385. As the distance is a multiple of
    // 8, the bit keeps its position within the byte.
    const int bits = PlcModule_Get(8)->P1P2_Distance;
    const int i0 = PlcModule_AreaBase(8, T::I);
    EXPECT_EQ(bits, 8 * (8 + 8 + 128 + 16 + (128 + 128) / 8));
    EXPECT_EQ(PlcModule_BitCopyAddr1(8, T::I, 13), i0 + (13 + bits) / 8);
    EXPECT_EQ(PlcModule_BitCopyAddr2(8, T::I, 13), i0 + (13 + 2 * bits) / 8);

    int bytes = 0;
    const uint16_t* block = PlcModule_ApiOffRam(8, bytes);
    EXPECT_EQ(bytes, 64);
    // The accessor hands out the model's own array, not a copy, so the pointer must not outlive
    // the table. The 64 bytes are 32 entries of 16 bits.
    ASSERT_EQ(block, PlcModule_Get(8)->ApiOffRam);
    EXPECT_EQ(block[ApiOff::Off_VB], PlcModule_AreaBase(8, T::VB));

    // Routine table indexes; an index of 0 belongs to END alone.
    EXPECT_EQ(PlcModule_InstApiIndex(8, "LD"), 1);
    EXPECT_EQ(PlcModule_InstApiIndex(8, "SYSWR"), 189);
    EXPECT_EQ(PlcModule_InstApiIndex(8, "END"), 0);
    EXPECT_EQ(PlcModule_InstApiIndex(8, "MPS"), -1);
    EXPECT_EQ(PlcModule_InstApiIndex(8, "ld"), -1);
    // Model 3 is loaded, but its core kind has no routine table, so even a common opcode gives -1.
    EXPECT_EQ(PlcModule_InstApiIndex(3, "LD"), -1);

    // The loaded table is what the operand check asks.
    EXPECT_TRUE(PlcModelLimits().TypeEnabled(3, T::VB));
    EXPECT_TRUE(PlcModelLimits().AddrInRange(3, T::VB, 99));
    EXPECT_FALSE(PlcModelLimits().AddrInRange(3, T::VB, 100));
    EXPECT_FALSE(PlcModelLimits().InstEnabled(3, ElemId::PID));
}
