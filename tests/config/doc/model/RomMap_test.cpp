// The catalogue of controller cores: segment texts, the map table and the
// holding register of VW0.
#include <cstring>

#include "config/doc/model/RomMap.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// These tests turn segment texts into maps, store maps by core name in one global table and look
// up the holding register of VW0 through that table. Because the table outlives a test, the
// fixture empties it both before and after each one. A lookup needs two things in place: a map in
// the table, from RomMapTbl_Set or cfgMachine_LoadDevices, and a device name in the global model,
// which BaseOf sets directly without loading a model.
class RomMapTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        RomMapTbl_Free();
    }
    // The table is emptied before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override
    {
        RomMapTbl_Free();
        ModelTest::TearDown();
    }
    // Reads the segments of core C1: the group [C1.MBADDR] and, at the root, the key C1.MBADDR
    // with the segment count. The text must not repeat a section, since the parser then returns
    // null and there is nothing to read from. The result is null when no segment is usable.
    static std::unique_ptr<RomMap> MapOf(const std::string& text)
    {
        std::unique_ptr<wxFileConfig> ini = cfgMachine_ParseModelText(text);
        return cfgMachine_ReadMbAddr("C1", *ini);
    }
    static std::string Packed(const std::string& text)
    {
        std::string container;
        EXPECT_TRUE(Datz_PackBuf(text.data(), text.size(), container));
        return container;
    }
    // Leaves the device name changed in the global model, so each lookup has to set its own.
    static int32_t BaseOf(const char* device)
    {
        cfgMachine().deviceName = device;
        return RomMap_GetVBHregBase();
    }
};

} // namespace

TEST_F(RomMapTest, SegmentTexts)
{
    struct Area {
        const char* name;
        // Kinds that a segment does not name are left as {} here and must be zero in the map.
        int32_t coil[3], di[3], ireg[3], hreg[3];
    };
    struct Case {
        const char* segments;
        std::vector<Area> areas; // none: no map at all
    };
    // A segment is a name, one @ and up to four parts separated by semicolons, each a kind in
    // small letters with three numbers. Negative numbers and those beyond 32 bits are refused. A
    // bad part is dropped on its own, so hreg,2,300,2560;coil,0,x,8 keeps the hreg part, but a
    // second @ or a fifth part costs the whole segment. Names may have 31 characters; the one with
    // 32 is dropped.
    const Case cases[] = {
        {"seg0=VB @ hreg,2,300,2560\n", {{"VB", {}, {}, {}, {2, 300, 2560}}}},
        {"seg0=VB @ hreg,2,300\n", {}},
        {"seg0=VB @ hreg,2,300,2560;coil,0,x,8\n", {{"VB", {}, {}, {}, {2, 300, 2560}}}},
        {"seg0=VB @ HREG,2,300,2560\n", {}},
        {"seg0=VB @ hreg,2,300,2560 @ x\n", {}},
        {"seg0=VB @ hreg,2,-1,2560\n", {}},
        {"seg0=VB @ hreg,2,300,99999999999\n", {}},
        {"seg0=MB@di,1,2,3;coil,4,5,6;ireg,7,8,9;hreg,10,11,12\n",
         {{"MB", {4, 5, 6}, {1, 2, 3}, {7, 8, 9}, {10, 11, 12}}}},
        {"seg0=A @ di,1,2,3;di,1,2,3;di,1,2,3;di,1,2,3;di,1,2,3\n", {}}, // five parts
        // A segment without a usable part leaves its slot to the next one.
        {"seg0=X @ hreg,1,2\nseg2=Y @ ireg,1,2,3\n", {{"Y", {}, {}, {1, 2, 3}, {}}}},
        // Only the segment count's keys are read.
        {"C1.MBADDR=2\nseg0=A @ di,1,1,1\nseg1=B @ di,2,2,2\nseg2=C @ di,3,3,3\nseg5=F @ di,6,6,6\n",
         {{"A", {}, {1, 1, 1}, {}, {}}, {"B", {}, {2, 2, 2}, {}, {}}}},
        // The default count is 16: seg16 is not read.
        {"seg15=P @ coil,1,1,1\nseg16=Q @ coil,2,2,2\n", {{"P", {1, 1, 1}, {}, {}, {}}}},
        {"seg0=ABCDEFGHIJABCDEFGHIJABCDEFGHIJ1 @ hreg,1,1,1\nseg1=ABCDEFGHIJABCDEFGHIJABCDEFGHIJ12 @ hreg,2,2,2\n",
         {{"ABCDEFGHIJABCDEFGHIJABCDEFGHIJ1", {}, {}, {}, {1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        std::string text = c.segments;
        // Root keys first, then the group of segments.
        const size_t split = text.rfind("C1.MBADDR=", 0) == 0 ? text.find('\n') + 1 : 0;
        text.insert(split, "[C1.MBADDR]\n");
        const std::unique_ptr<RomMap> map = MapOf(text);
        if (c.areas.empty()) {
            EXPECT_EQ(map, nullptr) << c.segments;
            continue;
        }
        ASSERT_NE(map, nullptr) << c.segments;
        ASSERT_EQ(map->count, static_cast<int32_t>(c.areas.size())) << c.segments;
        for (size_t i = 0; i < c.areas.size(); ++i) {
            const RomArea& a = map->areas[i];
            const Area& e = c.areas[i];
            EXPECT_STREQ(a.name, e.name) << c.segments;
            // 12 bytes are the three 32-bit numbers of one kind.
            EXPECT_EQ(std::memcmp(a.coil, e.coil, 12), 0) << c.segments;
            EXPECT_EQ(std::memcmp(a.di, e.di, 12), 0) << c.segments;
            EXPECT_EQ(std::memcmp(a.ireg, e.ireg, 12), 0) << c.segments;
            EXPECT_EQ(std::memcmp(a.hreg, e.hreg, 12), 0) << c.segments;
        }
    }
}

TEST_F(RomMapTest, AtMostThirtyTwoAreas)
{
    std::string text = "C1.MBADDR=40\n[C1.MBADDR]\n";
    for (int i = 0; i < 40; ++i)
        text += "seg" + std::to_string(i) + "=A" + std::to_string(i) + " @ hreg,1," + std::to_string(i) + ",1\n";
    testutil::LogRecorder log;
    const std::unique_ptr<RomMap> map = MapOf(text);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->count, 32);
    EXPECT_STREQ(map->areas[31].name, "A31");
    // One line for the first segment that finds no room, not one for each of the eight left out.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].Find("seg32"), wxNOT_FOUND);

    // A huge segment count reads only the keys there are.
    EXPECT_NE(MapOf("C1.MBADDR=2000000000\n[C1.MBADDR]\nseg3=V @ hreg,1,2,3\n"), nullptr);
}

TEST_F(RomMapTest, TableKeepsOneMapPerName)
{
    RomMapTable& t = RomMapTbl();
    // The table owns the map and returns a plain pointer to it. After the next call for K that
    // pointer is dangling, so first must not be used again.
    RomMap* first = RomMapTbl_Set(t, "K", RomMap_CreateDefault());
    ASSERT_NE(first, nullptr);
    auto other = RomMap_CreateDefault();
    // The second hreg number is the one the lookup returns for VW0.
    other->areas[0].hreg[1] = 500;
    RomMap* second = RomMapTbl_Set(t, "K", std::move(other)); // the first map is freed
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(RomMapTbl_Find(t, "K")->map.get(), second);
    // Names are compared case-sensitively.
    EXPECT_EQ(RomMapTbl_Find(t, "k"), nullptr);
    EXPECT_EQ(BaseOf("K"), 500);

    testutil::LogRecorder log;
    EXPECT_EQ(RomMapTbl_Set(t, std::string(64, 'n'), RomMap_CreateDefault()), nullptr);
    EXPECT_NE(RomMapTbl_Set(t, std::string(63, 'n'), RomMap_CreateDefault()), nullptr);
    // Two names are stored by now, K and the one with 63 characters, so the loop adds core2
    // onwards until the table is full.
    for (int i = t.count; i < RomMapTbl_Room; ++i)
        ASSERT_NE(RomMapTbl_Set(t, "core" + std::to_string(i), RomMap_CreateDefault()), nullptr);
    EXPECT_EQ(RomMapTbl_Set(t, "one more", RomMap_CreateDefault()), nullptr);
    EXPECT_NE(RomMapTbl_Set(t, "K", RomMap_CreateDefault()), nullptr); // replacing still works
    EXPECT_EQ(t.count, RomMapTbl_Room);
    // One line for the name that is too long and one for the name that finds the table full; the
    // accepted calls log nothing.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(RomMapTest, CatalogueAndTheHoldingRegisterOfVw0)
{
    EXPECT_EQ(BaseOf("Plain"), 0); // no catalogue at all
    cfgMachine_LoadDevices();
    EXPECT_EQ(RomMapTbl().count, 0);

    // Six entries give four maps, because the empty type2 is skipped and Two is stored once.
    WriteRaw("Devices.datz", Packed("[PlcCore]\nCnt=6\n[PlcCores]\ntype0=Plain\ntype1=Two\ntype2=\ntype3=Off\n"
                                    "type4=Two\ntype5=Other\n"
                                    "[Two.MBADDR]\nseg0=VB @ hreg,1,100,10\nseg1=MB @ coil,1,2,3\n"
                                    "seg2=VB @ hreg,1,700,10\n"
                                    "[Off.MBADDR]\nseg0=VB @ hreg,0,900,10\n"
                                    "[Other.MBADDR]\nseg0=MB @ hreg,1,900,10\n"));
    cfgMachine_LoadDevices();
    EXPECT_EQ(RomMapTbl().count, 4); // Two listed twice
    struct Case {
        const char* device;
        int32_t base;
    };
    // Plain has no segments and gets the default map with 288. Two lists VB twice and the later
    // one counts, so 700 and not 100. Off has 0 as its first hreg number and Other has no VB area,
    // so both give 0, as do names missing from the table.
    for (const Case& c : {Case{"Plain", 288}, Case{"Two", 700}, Case{"Off", 0}, Case{"Other", 0}, Case{"None", 0},
                          Case{"plain", 0}, Case{"", 0}})
        EXPECT_EQ(BaseOf(c.device), c.base) << c.device;

    // The user's catalogue comes after the shipped one.
    RomMapTbl_Free();
    const std::string shipped = home.file("share") + "/cfgMachinez";
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(shipped), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(testutil::WriteFile(shipped + "/Devices.datz",
                                    Packed("[PlcCore]\nCnt=2\n[PlcCores]\ntype0=Two\ntype1=Shipped\n")));
    cfgMachine_LoadDevices();
    // The shipped entry has no segments and alone would give 288; 700 shows that the user's map
    // replaced it.
    EXPECT_EQ(BaseOf("Two"), 700);
    EXPECT_EQ(BaseOf("Shipped"), 288);

    // A damaged catalogue is reported and gives no maps.
    RomMapTbl_Free();
    ASSERT_TRUE(testutil::WriteFile(shipped + "/Devices.datz", "not a package"));
    WriteRaw("Devices.datz", "");
    testutil::LogRecorder log;
    cfgMachine_LoadDevices();
    EXPECT_EQ(RomMapTbl().count, 0);
    // One line for each catalogue, the shipped one with wrong content and the user's empty one.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(RomMap, DefaultMap)
{
    const std::unique_ptr<RomMap> map = RomMap_CreateDefault();
    EXPECT_EQ(map->count, 1);
    EXPECT_STREQ(map->areas[0].name, "VB");
    const int32_t hreg[3] = {2, 288, 2560};
    EXPECT_EQ(std::memcmp(map->areas[0].hreg, hreg, sizeof(hreg)), 0);
    const RomArea zero = {};
    // 36 bytes are three kinds of three 32-bit numbers, compared in one go from coil onwards; hreg
    // is not zero and so must lie outside them.
    EXPECT_EQ(std::memcmp(map->areas[0].coil, zero.coil, 36), 0);
    // Unused slots have to be completely zero, the name included.
    EXPECT_EQ(std::memcmp(&map->areas[1], &zero, sizeof(zero)), 0);
}
