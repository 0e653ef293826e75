// The model loader: header fields, load order, encodings, tag-hash setting,
// category queries and the controller, e-mail, event-record and data-log sections.
#include <cstring>
#include <functional>
#include <vector>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "config/InstallPoints.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/RomImage.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/RomMap.h"
#include "tests/common/AssertCount.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Most tests load a short model text and then check the one global model behind cfgMachine(), so a
// second load in the same test must replace what the first one left. Counts and With turn the
// sixteen blocks of a category into vectors that compare in one line, and Packed builds the
// container for files written raw. g_steps is filled by the load trace callback: the lambda
// captures nothing, so the steps have to live at file level and are cleared before use.
std::vector<std::string> g_steps;

using testutil::AssertCount;

// A failed packing is recorded with EXPECT, since the ASSERT macros can only be used in functions
// returning void.
std::string Packed(const std::string& text)
{
    std::string container;
    EXPECT_TRUE(Datz_PackBuf(text.data(), text.size(), container));
    return container;
}

// Returns the sixteen block counts of one category and checks two rules on the way: the ids are
// filled in even for blocks with count 0, and the query returns true exactly when some count is
// not zero. With all set it asks the variant that ignores the view switches.
std::vector<int> Counts(int category, bool all)
{
    CatBlockList list;
    const bool any = all ? cfgMachine_CatBlocksAll(category, list) : cfgMachine_CatBlocks(category, list);
    std::vector<int> counts;
    for (int k = 0; k < 16; ++k) {
        // The category sits in the upper half and the block index in the second byte, so category
        // 3, block 15 is 0x30F00. The cast comes before the shift because CategoryQueries also
        // asks for category -1, which gives 0xFFFF0000.
        EXPECT_EQ(list.entries[k].blockId, uint32_t(category) << 16 | uint32_t(k) << 8);
        counts.push_back(list.entries[k].count);
    }
    // The counts are combined with OR, not added, so a negative count could not cancel a positive
    // one and hide it.
    int sum = 0;
    for (int c : counts)
        sum |= c;
    EXPECT_EQ(any, sum != 0) << category;
    return counts;
}

// Expands pairs of block index and count to the full sixteen values, zero where no pair is given.
// The index must lie within 0 to 15, as it is used directly on the vector.
std::vector<int> With(std::initializer_list<std::pair<int, int>> set)
{
    std::vector<int> v(16, 0);
    for (auto [k, c] : set)
        v[k] = c;
    return v;
}

} // namespace

TEST_F(ModelTest, HeaderFieldsAndLoadOrder)
{
    g_steps.clear();
    InstallModelLoadTrace([](const char* s) { g_steps.push_back(s); });
    // Device is present but empty, so the device name comes from PlcCore. The second model below
    // has both keys, and there Device wins.
    ASSERT_TRUE(Load("[NAME]\nDevice=\nPlcCore=Core7\n[views]\ndownAllEn=1\n"));
    EXPECT_EQ(cfgMachine().deviceName, "Core7");
    EXPECT_EQ(cfgMachine().deviceTypeName, "T");
    EXPECT_EQ(cfgMachine().downAllEn, 1);
    // The whole sequence is compared, so a section that is skipped, read twice or moved fails the
    // test as well.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"MACHINE", "MCU", "COMM", "EMAIL", "SOE", "DLOGFS", "BASEIO",
                                                 "taghash", "ApplyModel", "rom_map"}));
    // The identity went into the image.
    EXPECT_EQ(DevParam_PdName(), "T");

    // Type U is new on disk, so cfgMachine_LoadAll has to scan the files again before
    // cfgMachine_LoadModel can find it by name.
    WriteModel("S", "U", "[NAME]\nDevice=Dev\nPlcCore=Core\n[views]\ndownAllEn=x1\n");
    cfgMachine_LoadAll();
    ASSERT_TRUE(cfgMachine_LoadModel("U"));
    EXPECT_EQ(cfgMachine().deviceName, "Dev");
    // The first load left 1 here, so the 0 also shows that the field was set again and not carried
    // over.
    EXPECT_EQ(cfgMachine().downAllEn, 0); // not a whole number: the default
}

TEST_F(ModelTest, UnknownTypeKeepsThePreviousModel)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=First\n[COMM]\nuartCount=2\n[views]\ndownAllEn=1\n"));
    // The recorder starts after the good load, so the single line expected below can only come
    // from the refused call.
    testutil::LogRecorder log;
    // The type has to be looked up before the global model is touched: values from [NAME], [COMM]
    // and [views] must all survive the refusal.
    EXPECT_FALSE(cfgMachine_LoadModel("Nope"));
    EXPECT_EQ(cfgMachine().deviceName, "First");
    EXPECT_EQ(cfgMachine().deviceTypeName, "T");
    EXPECT_EQ(cfgMachine().comm.uartCount, 2);
    EXPECT_EQ(cfgMachine().downAllEn, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].StartsWith("config file error"));
    EXPECT_NE(log.lines[0].Find("Nope"), wxNOT_FOUND);
}

TEST_F(ModelTest, RepeatedSectionsAsTheLibraryReadsHeaders)
{
    struct Case {
        const char* text;
        // The name as the later header spells it, with escapes resolved; empty when no section is
        // repeated. For [comm] followed by [COMM] it is COMM, and for [/COMM] followed by [COMM/]
        // it is COMM/.
        const char* repeated;
    };
    // Headers match without regard to case, after leading blanks, after a lone carriage return and
    // once paths are resolved, so [A/../COMM] equals [COMM]. Blanks inside the brackets count as
    // part of the name. A parent that exists only through [A/B] is not a repeat when [A] follows,
    // and headers for the root, in comments, in values or without a closing bracket do not count.
    const Case cases[] = {
        {"[COMM]\nuartCount=1\n[MCU]\n[COMM]\nuartCount=2\n", "COMM"},
        {"[COMM]\n[COMM]\n", "COMM"},
        {"[comm]\n[MCU]\n[COMM]\n", "COMM"},
        {"  [COMM] ;x\r\n[MCU]\r\t[COMM]\r\n", "COMM"},
        {"[A/B]\n[A]\n[C]\n[A/B]\n", "A/B"},
        {"[/COMM]\n[COMM/]\n", "COMM/"},
        {"[A/../COMM]\n[COMM]\n", "COMM"},
        {"[CO\\]MM]\n[X]\n[CO\\]MM]\n", "CO]MM"},
        {"[A/B]\n[A]\n", ""},
        {"[ COMM ]\n[COMM]\n", ""},
        {";[COMM]\n#[COMM]\n[COMM]\nkey=[COMM]\n", ""},
        {"[COMM\n[COMM]\n", ""},
        {"[]\n[X]\n[/]\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cfgMachine_RepeatedSection(c.text), c.repeated) << c.text;
        // The library itself fails an assertion on exactly these texts.
        AssertCount asserts;
        // Some texts are malformed on purpose, such as the header that is never closed, so log
        // output is muted while they are parsed.
        wxLogNull quiet;
        wxMemoryInputStream in(c.text, std::strlen(c.text));
        wxFileConfig ini(in, wxConvUTF8);
        // The expected name is non-empty exactly for the repeated cases. The count is read before
        // cfgMachine_ParseModelText runs, so it covers the library's own parse alone.
        EXPECT_EQ(asserts.Count() > 0, *c.repeated != 0) << c.text;
        std::unique_ptr<wxFileConfig> parsed = cfgMachine_ParseModelText(c.text);
        EXPECT_EQ(parsed == nullptr, *c.repeated != 0) << c.text;
    }
}

TEST_F(ModelTest, ModelWithARepeatedSectionIsRefused)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=First\n[COMM]\nuartCount=2\n"));
    // The refused text gives uartCount 1 and 3 while the good model has 2, so the 2 checked at the
    // end can only be the kept value.
    const std::string twice = "[NAME]\nDevice=Second\n[COMM]\nuartCount=1\n[MCU]\nstate=1\n[COMM]\nuartCount=3\n";
    WriteModel("S", "Dup", twice);
    WriteRaw("Devices.datz", Packed("[PlcCore]\nCnt=1\n[PlcCores]\ntype0=First\n[First.MBADDR]\n"
                                    "seg0=VB @ hreg,1,100,10\n[First.MBADDR]\nseg0=VB @ hreg,1,200,10\n"));
    // This counter stays alive to the end, where it must still be 0: a repeated section has to be
    // found in the text before wxFileConfig gets to parse it.
    AssertCount asserts;
    testutil::LogRecorder log;
    host.messages.clear();

    // The series scan lists the type without a device name and says why.
    cfgMachine_LoadAll();
    // The type stays listed with its path although its file is refused; only its core name is
    // empty.
    EXPECT_EQ(cfgMachine_ModelPath("Dup").AfterLast('/'), "Dup.datz");
    EXPECT_EQ(cfgMachine_FindPlcCore("Dup"), "");
    bool told = false;
    // One single line has to carry the prefix, the file and the section; three separate lines
    // would not do.
    for (const wxString& l : log.lines)
        told = told || (l.StartsWith("config file error") && l.Contains("Dup.datz") && l.Contains("[COMM]"));
    EXPECT_TRUE(told);
    // The catalogue with a repeated section gives no maps and is reported.
    RomMapTbl_Free();
    cfgMachine_LoadDevices();
    // The messages were cleared before the scan, so a total of one also shows that the scan
    // reported to the log and not to the host.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "config file error");
    EXPECT_TRUE(host.messages[0].text.Contains("Devices.datz")) << host.messages[0].text;
    EXPECT_TRUE(host.messages[0].text.Contains("[First.MBADDR]")) << host.messages[0].text;
    EXPECT_EQ(RomMapTbl().count, 0);

    // Loading it is refused with the file and the section named; the previous model stays.
    host.messages.clear();
    EXPECT_FALSE(cfgMachine_LoadModel("Dup"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "config file error");
    EXPECT_TRUE(host.messages[0].text.Contains("Dup.datz")) << host.messages[0].text;
    EXPECT_TRUE(host.messages[0].text.Contains("[COMM]")) << host.messages[0].text;
    EXPECT_EQ(cfgMachine().deviceName, "First");
    EXPECT_EQ(cfgMachine().deviceTypeName, "T");
    EXPECT_EQ(cfgMachine().comm.uartCount, 2);
    EXPECT_EQ(asserts.Count(), 0);
    // The map table is global, so it is emptied for the tests that follow.
    RomMapTbl_Free();
}

TEST_F(ModelTest, TagHashSetting)
{
    struct Case {
        const char* text;
        int enabled, size;
        size_t messages;
    };
    // The on/off flag follows from the size: a missing or zero size is off, anything above is on.
    // 32768 is the largest size taken as it stands; 40000 is cut to it with one message and still
    // switches the setting on.
    const Case cases[] = {{"", 0, 0, 0},
                          {"[taghash]\nsize=0\n", 0, 0, 0},
                          {"[taghash]\nsize=4096\n", 1, 4096, 0},
                          {"[taghash]\nsize=32768\n", 1, 32768, 0},
                          {"[taghash]\nsize=40000\n", 1, 32768, 1}};
    for (const Case& c : cases) {
        host.messages.clear();
        ASSERT_TRUE(Load(c.text));
        EXPECT_EQ(cfgMachine_TagHash().enabled, c.enabled) << c.text;
        EXPECT_EQ(cfgMachine_TagHashSize(), c.size) << c.text;
        // Block 0 of category 10 counts the flag, not the size, so 4096 gives 1 here.
        EXPECT_EQ(Counts(10, false), With({{0, c.enabled}}));
        ASSERT_EQ(host.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(host.messages[0].caption, "config file error");
        }
    }
}

TEST_F(ModelTest, ModelTextEncodings)
{
    const std::string text = "[NAME]\nDevice=D\n[COMM]\nuartCount=1\nuart0=1|\xE4\xB8\xB2\xE5\x8F\xA3|mbs\n";
    std::string cp936;
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &cp936, &text), 0);
    // Guards the third case: if the conversion changed nothing, the loop would just load the UTF-8
    // text twice.
    ASSERT_NE(cp936, text);
    // The same text as plain UTF-8, as UTF-8 with a byte order mark, and as CP936. The loader gets
    // no hint which one it is, and the port name must come out the same each time.
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, cp936}) {
        ASSERT_TRUE(Load(bytes));
        EXPECT_EQ(cfgMachine().comm.uart[0].name, wxString::FromUTF8("串口"));
    }
}

TEST_F(ModelTest, CategoryQueries)
{
    const std::string comm =
        "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n[COMM]\nuartCount=2\ndnsGroup=1\nstate=1\ncmdGroup=0\n"
        "uart0=1|A|mbs\nuart1=2|B|mbs\n";
    ASSERT_TRUE(Load(comm));
    // Block 0 carries uartCount, block 4 dnsGroup and block 15 state; cmdGroup=0 leaves its block
    // at 0. The query that ignores the view switches gives only block 0 for this category.
    EXPECT_EQ(Counts(3, false), With({{0, 2}, {4, 1}, {15, 1}}));
    EXPECT_EQ(Counts(3, true), With({{0, 2}}));
    // COMM_EN=0 switches the whole category off in both queries, even though [COMM] still has its
    // counts.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=0\n[COMM]\nuartCount=2\ndnsGroup=1\nstate=1\n"));
    EXPECT_EQ(Counts(3, false), With({}));
    EXPECT_EQ(Counts(3, true), With({}));

    // viewEn=0 hides e-mail and data logs completely in the normal query, the state block
    // included. The other query still gives them: 1 from emailEn and 4 from the default number of
    // data logs.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[MACHINE]\nPUBLIC_EN=1\nIO_EN=1\nBOARD_EN=1\nEMAIL_EN=1\nDLOGFS_EN=1\n"
                     "[EMAIL]\nviewEn=0\nemailEn=1\nstate=1\n[DLOGFS]\nviewEn=0\nstate=1\n[taghash]\nsize=64\n"));
    // PUBLIC_EN, IO_EN and BOARD_EN are set in this model and still give no blocks here. Numbers
    // past either end, 11 and -1, must come back as sixteen zeros too.
    for (int c : {0, 2, 7, 8, 11, -1})
        EXPECT_EQ(Counts(c, false), With({})) << c;
    EXPECT_EQ(Counts(4, false), With({}));
    EXPECT_EQ(Counts(4, true), With({{0, 1}}));
    EXPECT_EQ(Counts(6, false), With({}));
    EXPECT_EQ(Counts(6, true), With({{0, 4}}));

    struct SoeCase {
        const char* keys;
        std::vector<int> blocks, all;
    };
    // Each view switch hides its own block, 0 for dien and 1 for aien. The state block 15 stays as
    // long as one of the two is visible and goes with the last. The other query ignores the
    // switches but never lists block 15 here.
    const SoeCase soe[] = {
        {"dien=1\naien=2\nstate=1\n", With({{0, 1}, {1, 2}, {15, 1}}), With({{0, 1}, {1, 2}})},
        {"dien=1\naien=2\nstate=1\nview_diEn=0\n", With({{1, 2}, {15, 1}}), With({{0, 1}, {1, 2}})},
        {"dien=1\naien=2\nstate=1\nview_diEn=0\nview_aiEn=0\n", With({}), With({{0, 1}, {1, 2}})},
    };
    for (const SoeCase& c : soe) {
        ASSERT_TRUE(Load(std::string("[NAME]\nDevice=D\n[MACHINE]\nSOE_EN=1\n[SOE]\n") + c.keys));
        EXPECT_EQ(Counts(5, false), c.blocks) << c.keys;
        EXPECT_EQ(Counts(5, true), c.all) << c.keys;
    }
    // Without a MACHINE group no category 1 to 9 is offered.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=1\n[MCU]\nmcuEn=1\n[taghash]\nsize=8\n"));
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(Counts(c, false), With({})) << c;
    // Category 10 does not depend on the MACHINE group; a tag hash size is enough to offer it.
    EXPECT_EQ(Counts(10, false), With({{0, 1}}));
}

TEST_F(ModelTest, ControllerSections)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> blocks;
    };
    // Without an [MCU] group blocks 0, 1, 2, 3 and 6 default to 1. A missing device name, or NoPlc
    // in whatever case, switches the category off. view_infillter=0 removes block 2 even with
    // infillter=3, but with infillter=0 the block is forced back on with count 1.
    const Case cases[] = {
        {"no MCU group", "[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=1\n", With({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {6, 1}})},
        {"NoPlc in capitals", "[NAME]\nDevice=NOPLC\n[MACHINE]\nMCU_EN=1\n", With({})},
        {"noplc", "[NAME]\nDevice=noplc\n[MACHINE]\nMCU_EN=1\n", With({})},
        {"no device name", "[MACHINE]\nMCU_EN=1\n", With({})},
        {"view off hides", "[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=1\n[MCU]\nview_infillter=0\ninfillter=3\nmcuEn=2\nstate=1\n",
         With({{0, 2}, {1, 1}, {3, 1}, {6, 1}, {15, 1}})},
        {"force wins", "[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=1\n[MCU]\nview_infillter=0\ninfillter=0\n",
         With({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {6, 1}})},
        {"MCU_EN 0", "[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=0\n", With({})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(c.text));
        EXPECT_EQ(Counts(1, false), c.blocks) << c.what;
    }
    // A later model's force flags are its own.
    ASSERT_TRUE(Load("[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=1\n[MCU]\nRetenRage=0\n"));
    EXPECT_EQ(Counts(1, false)[1], 1);
    ASSERT_TRUE(Load("[NAME]\nDevice=KV\n[MACHINE]\nMCU_EN=1\n[MCU]\nRetenRage=2\nview_RetenRage=0\n"));
    EXPECT_EQ(Counts(1, false)[1], 0);
    EXPECT_EQ(Counts(1, true)[1], 2);

    struct Unit {
        const char* text;
        int unit;
        bool logged;
    };
    // The unit is compared case-sensitively: only V and x0.1V are known. An empty value takes the
    // default silently, while v and X0.1V take it with a log line.
    for (const Unit& u : {Unit{"", 0, false}, Unit{"V", 0, false}, Unit{"x0.1V", 1, false}, Unit{"v", 0, true},
                          Unit{"X0.1V", 0, true}}) {
        testutil::LogRecorder log;
        ASSERT_TRUE(Load(std::string("[NAME]\nDevice=KV\n[MCU]\nsysVoltageUnit=") + u.text + "\n"));
        EXPECT_EQ(cfgMachine().mcu.voltageUnit, u.unit) << u.text;
        bool found = false;
        for (const wxString& l : log.lines)
            found |= l == "sysVoltageUnit not V or x0.1V, set default unit V!!";
        EXPECT_EQ(found, u.logged) << u.text;
    }
    // The last model sets no voltage limits, so these two are defaults.
    EXPECT_EQ(cfgMachine().mcu.sysVoltageMin, 12);
    EXPECT_EQ(cfgMachine().mcu.sysVoltageMax, 21);
}

TEST_F(ModelTest, EmailEventAndDataLogDefaults)
{
    // Only the name is given, so what is checked below are the values the loader fills in for
    // absent sections.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n"));
    const MachineComm& m = cfgMachine();
    EXPECT_EQ(m.email.viewEn, 1);
    EXPECT_EQ(m.email.emailEn, 0);
    EXPECT_EQ((std::vector<int>{m.email.lenService, m.email.lenName, m.email.lenPassword, m.email.lenFrom,
                                m.email.lenFoot, m.email.LenToAddr}),
              (std::vector<int>{32, 32, 16, 32, 200, 32}));
    EXPECT_EQ(m.email.toCount, 4);
    ASSERT_EQ(m.email.triggerCount, 4);
    const char* names[] = {"<None>", "ExTrigger", "Minute_Ex", "Hour_Ex"};
    // Parallel to names: entry 2, Minute_Ex, goes from 10 to 1000.
    const int lows[] = {0, 0, 10, 1}, highs[] = {0, 0, 1000, 1000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.email.triggers[i].name, names[i]);
        EXPECT_EQ(m.email.triggers[i].lowest, lows[i]);
        EXPECT_EQ(m.email.triggers[i].highest, highs[i]);
    }
    EXPECT_EQ(m.email.eventSources[0], "sys log");
    EXPECT_EQ(m.email.eventSources[1], "controller log");
    EXPECT_EQ(m.email.eventSources[2], "");

    EXPECT_EQ(m.soe.view_diEn, 1);
    EXPECT_EQ(m.soe.view_aiEn, 1);
    EXPECT_EQ(m.soe.dien + m.soe.aien, 0);
    EXPECT_EQ(m.soe.diChannelCount, 12);
    ASSERT_EQ(m.soe.diAreaCount, 3);
    // The area values are checked by their total, which has to match the twelve channels above.
    int bytes = 0;
    for (int i = 0; i < 3; ++i)
        bytes += m.soe.diAreas[i].value;
    EXPECT_EQ(bytes, 12);
    EXPECT_EQ(m.soe.diAreas[2].name, "MB");
    EXPECT_EQ(m.soe.aiChannelCount, 32);
    ASSERT_EQ(m.soe.aiAreaCount, 3);
    EXPECT_EQ(m.soe.aiAreas[0].name, "<None>");
    EXPECT_EQ(m.soe.aiAreas[1].name, "AIW");
    EXPECT_EQ(m.soe.aiAreas[2].name, "VW");
    EXPECT_EQ(m.soe.aiAreas[2].step, 2);
    EXPECT_EQ(m.soe.aiAreas[2].limit, 5120);

    ASSERT_EQ(m.dlogfs.count, 4);
    EXPECT_EQ(m.dlogfs.dlog[0].maxObjects, 16);
    EXPECT_EQ(m.dlogfs.dlog[0].triggerCount, 4);
    EXPECT_EQ(m.dlogfs.dlog[0].markCount, 3);
    ASSERT_EQ(m.dlogfs.dlog[0].modeCount, 2);
    EXPECT_EQ(m.dlogfs.dlog[0].modes[1], "YYMMDD");
    // Only the first data log gets sixteen objects and a second mode; the others hold one object
    // and the single mode <None>.
    for (int d = 1; d < 4; ++d) {
        EXPECT_EQ(m.dlogfs.dlog[d].maxObjects, 1) << d;
        ASSERT_EQ(m.dlogfs.dlog[d].modeCount, 1) << d;
        EXPECT_EQ(m.dlogfs.dlog[d].modes[0], "<None>");
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ModelTest, EmailEventAndDataLogItems)
{
    // Lists longer than their table are cut: four of six triggers and twelve of thirteen areas
    // stay. An event source names its own slot, so 3,alarm fills slot 3, while slot 9 and the
    // non-numeric x are dropped. The last field of a data log is its object count, and it becomes
    // 1 when missing or not a number.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[EMAIL]\ntoTriggerProp=a,1,2|b,3,4|c,5,6|d,7,8|e,9,9|f,1,1\n"
                     "toEs=9,x|3,alarm|x,y\n[SOE]\ndiChannelNameProp=A,1|B,1|C,1|D,1|E,1|F,1|G,1|H,1|I,1|J,1|K,1|L,1|M,1\n"
                     "aiDataAreaProp=P,q,r\n[DLOGFS]\ndlog1=A,0,0|m|n\ndlog2=A,0,0|m|n|8\ndlog3=A,0,0|m|n|z\n"));
    const MachineComm& m = cfgMachine();
    EXPECT_EQ(m.email.triggerCount, 4);
    EXPECT_EQ(m.email.triggers[3].name, "d");
    // A given list replaces the defaults entirely: slots 0 and 1 are empty here, without the two
    // log names they hold when the key is absent.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.email.eventSources[i], i == 3 ? "alarm" : "") << i;
    EXPECT_EQ(m.soe.diAreaCount, 12);
    EXPECT_EQ(m.soe.diAreas[11].name, "L");
    EXPECT_EQ(m.soe.aiAreaCount, 1);
    EXPECT_EQ(m.soe.aiAreas[0].name, "P");
    EXPECT_EQ(m.soe.aiAreas[0].step, 0);
    EXPECT_EQ(m.dlogfs.dlog[1].maxObjects, 1);
    EXPECT_EQ(m.dlogfs.dlog[2].maxObjects, 8);
    EXPECT_EQ(m.dlogfs.dlog[3].maxObjects, 1);
    EXPECT_EQ(DLog_RecordLen(m.dlogfs.dlog[2].maxObjects), 56);
}

TEST_F(ModelTest, CountsBeyondTheImageAreClamped)
{
    struct Case {
        const char* key;
        const char* line;
        int MachineComm::*unused;
        std::function<int()> value;
        int expected;
    };
    // Each number is exactly one above its limit, for example 9 ports where 8 fit and 8193 where
    // 8192 is the most, so a limit that is off by one shows up.
    const std::string text =
        "[NAME]\nDevice=D\n[COMM]\nuartCount=9\ntcpCount=65\nrouterTbls=65\ndnsGroup=9\ncmdGroup=17\n"
        "cmd_romSize=8193\n[EMAIL]\ntoCount=7\n[SOE]\ndiChannelCount=13\naiChannelCount=33\n"
        "[DLOGFS]\ncount=17\ndlog0=A,0,0|m|n|17\n";
    ASSERT_TRUE(Load(text));
    const MachineComm& m = cfgMachine();
    const std::vector<std::pair<std::string, int>> got = {
        {"/COMM/uartCount", m.comm.uartCount},    {"/COMM/tcpCount", m.comm.tcpCount},
        {"/COMM/dnsGroup", m.comm.dnsGroup},      {"/COMM/cmdGroup", m.comm.cmdGroup},
        {"/COMM/cmd_romSize", m.comm.cmd_romSize}, {"/COMM/routerTbls", m.comm.routerTbls},
        {"/EMAIL/toCount", m.email.toCount},      {"/SOE/diChannelCount", m.soe.diChannelCount},
        {"/SOE/aiChannelCount", m.soe.aiChannelCount}, {"/DLOGFS/count", m.dlogfs.count},
        {"/DLOGFS/dlog0", m.dlogfs.dlog[0].maxObjects}};
    // Same order as got; the two lists are matched by index.
    const std::vector<int> bounds = {8, 64, 8, 16, 8192, 64, 6, 12, 32, 16, 16};
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].second, bounds[i]) << got[i].first;
    // One message per clamped key, naming it; the load went on to the end.
    std::vector<std::string> named;
    for (const auto& msg : host.messages) {
        EXPECT_EQ(msg.caption, "config file error");
        named.push_back(msg.text.BeforeFirst(' ').ToStdString());
    }
    // The messages follow the order in which the loader reads the keys, not the order in the file:
    // routerTbls comes before dnsGroup in the text but is reported after cmd_romSize.
    EXPECT_EQ(named, (std::vector<std::string>{"/COMM/uartCount", "/COMM/tcpCount", "/COMM/dnsGroup", "/COMM/cmdGroup",
                                               "/COMM/cmd_romSize", "/COMM/routerTbls", "/EMAIL/toCount",
                                               "/SOE/diChannelCount", "/SOE/aiChannelCount", "/DLOGFS/count",
                                               "/DLOGFS/dlog0"}));
    EXPECT_EQ(DevParam_PdName(), "T");
}

TEST_F(ModelTest, ShippedModelsLoadCleanly)
{
    // Removed before the scan, so that the shipped models are found and not files from a test
    // directory.
    wxUnsetEnv("KAVEL_SHARE");
    cfgMachine_LoadAll();
    wxArrayString types;
    int sel = -1;
    DevSeries_FillTypes("KV-Series", types, sel);
    ASSERT_EQ(types.size(), 3u);
    RomMapTbl_Free();
    cfgMachine_LoadDevices();
    struct Case {
        const char* type;
        const char* device;
        // One vector for each category listed here, in the same order as cats in the loop below.
        std::vector<std::vector<int>> categories; // 1, 3, 4, 5, 6, 10
        int romBlocks;
        int32_t vw0;
    };
    const Case cases[] = {
        {"KV-M20", "KV-M20",
         {With({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {6, 1}, {15, 1}}), With({{0, 2}, {1, 1}, {2, 4}, {4, 1}, {5, 1}, {6, 1}, {15, 1}}),
          With({{0, 1}}), With({{0, 1}, {1, 1}}), With({{0, 4}}), With({{0, 1}})},
         15, 1000},
        {"KV-S10", "KV-S10",
         {With({{0, 1}, {1, 1}, {2, 1}, {3, 1}}), With({{0, 1}, {6, 1}}), With({}), With({{0, 1}}), With({}), With({})},
         5, 0},
        {"KV-R4", "NoPlc",
         {With({}), With({{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 1}}), With({}), With({}), With({{0, 2}, {15, 1}}),
          With({{0, 1}})},
         6, 288},
    };
    for (const Case& c : cases) {
        // Failures raised inside Counts do not name the model, so the trace adds the type to them.
        SCOPED_TRACE(c.type);
        testutil::LogRecorder log;
        host.messages.clear();
        ASSERT_TRUE(cfgMachine_LoadModel(c.type));
        for (const auto& msg : host.messages)
            ADD_FAILURE() << msg.caption << ": " << msg.text;
        for (const wxString& l : log.lines)
            EXPECT_EQ(l.Find("config file error"), wxNOT_FOUND) << l;
        EXPECT_EQ(cfgMachine().deviceName, c.device);
        // The scan and the full load find the core name separately and must agree.
        EXPECT_EQ(cfgMachine_FindPlcCore(c.type), c.device);
        const int cats[] = {1, 3, 4, 5, 6, 10};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Counts(cats[i], false), c.categories[i]) << "category " << cats[i];
        // Every listed block is known and the image fits its buffer.
        EXPECT_EQ(RomMapList().count, c.romBlocks);
        for (int i = 0; i < RomMapList().count; ++i)
            EXPECT_NE(RomMapList().ids[i], 0u) << i;
        std::vector<uint8_t> image(RomImage_MaxBytes);
        EXPECT_TRUE(RomImage_Build(image.data(), image.size(), 1).has_value());
        // The register is looked up by the device name of the model just loaded, so the catalogue
        // has to be read before this loop.
        EXPECT_EQ(RomMap_GetVBHregBase(), c.vw0);
    }
    RomMapTbl_Free();
}
