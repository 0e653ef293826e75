// Export format sets: the .txls files, their merge with the opened file's values,
// the parsers, the choice of the current set, and a cross-read by python's
// configparser.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/log.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/expr/ColumnExpression.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "tests/common/AssertCount.h"
#include "tests/common/LogRecorder.h"
#include "tests/sdlog/SdlogFixture.h"

using sdtest::WriteLog;

namespace {

// The sections and keys python's configparser reads, as "section.key" = value.
std::map<std::string, std::string> PeerRead(const std::string& path)
{
    // Interpolation is off so that a percent sign, as in "100%" or "x%3", is read as plain text;
    // with it on, configparser would raise on such values. The utf-8-sig codec takes files with
    // and without a byte-order mark. Keys come out in lower case, so tests look up names like
    // "col0.en".
    const std::string script =
        "import configparser, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.read(sys.argv[1], encoding='utf-8-sig')\n"
        "for s in c.sections():\n"
        "    for k, v in c[s].items():\n"
        "        sys.stdout.write('%s.%s=%s\\n' % (s, k, v))\n";
    std::string out;
    const std::string input = script;
    // The dash makes python take the script from its standard input, which leaves the path as
    // sys.argv[1]. A failed run gives an empty map; callers use at(), which throws on a missing
    // key, so a failed read cannot pass as a good one.
    if (testutil::Run(testutil::Python() + " - " + testutil::ShellQuote(path), &out, &input) != 0)
        return {};
    return testutil::KeyValueLines(out);
}

// A failed ASSERT here leaves only this helper, not the calling test. The folder is made on demand
// because a fresh guard starts without one.
void WriteSet(const sdtest::StateGuard& g, const std::string& name, const std::string& text)
{
    std::filesystem::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + name + ".txls", text));
}

// The raw bytes, for tests on line ends, key order or a file left untouched, which PeerRead cannot
// show.
std::string SetFile(const sdtest::StateGuard& g, const std::string& name)
{
    std::string s;
    testutil::ReadFile(g.setDir() + name + ".txls", s);
    return s;
}

// A log with `values` uint_16 values.
void OpenLog(const sdtest::StateGuard& g, int values)
{
    // The name is the same on each call, so a second OpenLog in one test replaces the log of the
    // first and opens the new one.
    const std::string path = g.file("log");
    ASSERT_TRUE(WriteLog(path, "--stamp 1 --records 2 --col VB:uint_16:0:" + std::to_string(values)));
    ASSERT_EQ(SdFile_Open(path), SdCheck_Ok);
}

// The conversion names UTF-8 explicitly, so the result does not hang on the locale and compares
// byte for byte with the test's std::string values. The row must exist: callers check the size of
// the list or know it from the log they opened.
std::string Alias(size_t row) { return SdView_Text(g_SetViewList[row]->alias).ToStdString(wxConvUTF8); }
std::string Paras(size_t row) { return SdView_Text(g_SetViewList[row]->paras).ToStdString(wxConvUTF8); }

} // namespace

TEST(SdCfg, SetFolderBelowTheDataFolder)
{
    sdtest::StateGuard g;
    EXPECT_EQ(SdCfg_Dir(), wxString::FromUTF8(g.setDir()));
    EXPECT_FALSE(wxDirExists(SdCfg_Dir()));
    // Asking for the path does not create the folder, as the check above shows; listing the names
    // does, since it is the only call between that check and the stat below.
    EXPECT_TRUE(SdCfg_StoredNames().empty());
    struct stat st;
    ASSERT_EQ(stat(g.setDir().c_str(), &st), 0);
    // The process mask can only be read by setting it, so it is set to 0 and put back at once.
    // With a mask of 022 the folder must have mode 0777 & ~022 = 0755.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);
    EXPECT_TRUE(Sd_ExeDir().EndsWith("/share/kavelstudio/"));
}

TEST(SdCfg, ChoosingTheCurrentSet)
{
    // `chosen` is an index into `names`, whose entry 0 is the built-in "None". With b, A and a
    // stored, "b" gives 3; a name that is gone, or no name, falls back to 1, the first stored set,
    // or to 0 when nothing is stored. A stored file called None is listed as well, but the name
    // "None" finds entry 0 first.
    struct Case {
        std::vector<std::string> files;
        const char* current;
        std::vector<std::string> names;
        int chosen;
    } cases[] = {
        {{}, "", {"None"}, 0},
        {{"b", "A", "a"}, "", {"None", "A", "a", "b"}, 1},
        {{"b", "A", "a"}, "b", {"None", "A", "a", "b"}, 3},
        {{"b", "A", "a"}, "gone", {"None", "A", "a", "b"}, 1},
        {{}, "gone", {"None"}, 0},
        {{"None", "x"}, "None", {"None", "None", "x"}, 0},
        {{"None", "x"}, "", {"None", "None", "x"}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.current);
        // A new guard for each case keeps the files of one case out of the list of the next; the
        // expected names hold only the case's own files.
        sdtest::StateGuard g;
        for (const std::string& f : c.files)
            WriteSet(g, f, "[colinfo]\ncols=0\n");
        // Neither folders nor other files are sets.
        std::filesystem::create_directories(g.setDir() + "dir.txls");
        // WriteSet can only write .txls files, so the note gets its other extension by a rename.
        WriteSet(g, "note", "");
        std::filesystem::rename(g.setDir() + "note.txls", g.setDir() + "note.txt");
        // The variable is both input and output: it holds the wanted name before the call and the
        // name of the chosen entry after it.
        g_SdCfgName = c.current;
        EXPECT_EQ(SdCfg_ChooseCurrent(), c.chosen);
        std::vector<std::string> names(g_SdCfgNames.begin(), g_SdCfgNames.end());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(g_SdCfgName, wxString(c.names[c.chosen]));
    }
}

TEST(SdCfg, AtMostOneHundredStoredSetsAreListed)
{
    sdtest::StateGuard g;
    // Three digits with leading zeros make the sorted order the same as the numeric one, so it is
    // known which sets are dropped: s100, s101 and s102.
    for (int i = 0; i < 103; ++i)
        WriteSet(g, wxString::Format("s%03d", i).ToStdString(), "[colinfo]\ncols=0\n");
    // The recorder starts after the files are written, so the single line expected below comes
    // from the choice alone.
    testutil::LogRecorder log;
    SdCfg_ChooseCurrent();
    // 100 stored sets plus "None" make 101 entries, and the last one, index 100, is s099. This is
    // an ASSERT because the next line reads that index.
    ASSERT_EQ(g_SdCfgNames.size(), 101u);
    EXPECT_EQ(g_SdCfgNames[100], "s099");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].Contains("3 of 103 stored sets left out")) << log.lines[0];
    // The last id names the last listed set; ids beyond it do nothing.
    SdCfg_OnMenuSelect(SdCfg_IdLastSet);
    EXPECT_EQ(g_SdCfgName, "s099");
    SdCfg_OnMenuSelect(SdCfg_IdLastSet + 1);
    EXPECT_EQ(g_SdCfgName, "s099");
}

TEST(SdCfg, MergeFollowsTheStoredSetByPosition)
{
    sdtest::StateGuard g;
    // Each column leaves out something different: col0 is complete, col1 has neither en nor a
    // script, and the script of col2 ends in an operator.
    WriteSet(g, "three", "[colinfo]\ncols=3\n[col0]\nen=0\nalias=first\nparas=x*2\n"
                         "[col1]\nalias=second\n[col2]\nen=1\nparas=x+\n");
    OpenLog(g, 5);
    ASSERT_EQ(SdCfg_Load("three"), 0);
    ASSERT_EQ(g_SdCfgList.size(), 3u);
    // The two lists run in parallel by column number. A column without a usable script keeps its
    // place with a null parser, so index 2 still means col2, and users of the list must test for
    // null.
    ASSERT_EQ(g_ParserList.size(), 3u);
    EXPECT_NE(g_ParserList[0], nullptr);
    EXPECT_EQ(g_ParserList[1], nullptr) << "no script";
    EXPECT_EQ(g_ParserList[2], nullptr) << "a script that does not compile";
    EXPECT_EQ(SdCfg_Apply(), 0);
    // The number of rows is the larger of values and stored columns: 5 values and 3 columns give 5
    // rows here, 3 values and 5 columns give 5 further down, and none of either gives 0.
    ASSERT_EQ(g_SetViewList.size(), 5u);
    EXPECT_FALSE(g_SetViewList[0]->enable);
    EXPECT_EQ(Alias(0), "first");
    EXPECT_EQ(Paras(0), "x*2");
    EXPECT_TRUE(g_SetViewList[1]->enable) << "a missing en is true";
    EXPECT_EQ(Alias(1), "second");
    // Rows past the three stored columns take the defaults: enabled, no alias, no script.
    for (size_t r : {3, 4}) {
        EXPECT_TRUE(g_SetViewList[r]->enable);
        EXPECT_EQ(Alias(r), "");
        EXPECT_EQ(Paras(r), "");
    }
    EXPECT_EQ(SdView_Text(g_SetViewList[4]->colTitle), "def0.4");
    // The values are two bytes wide and start at 0, so the fifth one lies at 4 * 2 = 8.
    EXPECT_EQ(SdView_Text(g_SetViewList[4]->valName), "VW8");
    EXPECT_EQ(g_SetViewList[4]->format, uint32_t(DlogVal_Uint16));

    // Save writes as many columns as are loaded, not as many as there are rows: three of the five
    // here.
    ASSERT_TRUE(SdCfg_Save("three"));
    const auto peer = PeerRead(g.setDir() + "three.txls");
    EXPECT_EQ(peer.at("colinfo.cols"), "3");
    EXPECT_EQ(peer.count("col3.en"), 0u) << "rows beyond the loaded columns are not stored";

    // More stored columns than values: the extra rows have no title, no name, format 0.
    WriteSet(g, "five", "[colinfo]\ncols=5\n[col4]\nalias=last\nen=0\n");
    OpenLog(g, 3);
    ASSERT_EQ(SdCfg_Load("five"), 0);
    SdCfg_Apply();
    ASSERT_EQ(g_SetViewList.size(), 5u);
    for (size_t r : {3, 4}) {
        EXPECT_EQ(SdView_Text(g_SetViewList[r]->colTitle), "");
        EXPECT_EQ(SdView_Text(g_SetViewList[r]->valName), "");
        EXPECT_EQ(g_SetViewList[r]->format, 0u);
    }
    EXPECT_EQ(Alias(4), "last");
    EXPECT_FALSE(g_SetViewList[4]->enable);

    // No set and no file: no rows.
    g_SdState.Reset();
    // Both sources have to be emptied. If the five columns of the last set stayed loaded, Apply
    // would still build five rows without any log.
    SdCfg_Load("None");
    EXPECT_EQ(SdCfg_Apply(), 0);
    EXPECT_TRUE(g_SetViewList.empty());
}

TEST(SdCfg, TextsAreCutToTheirFields)
{
    sdtest::StateGuard g;
    const std::string alias(100, 'a');
    // The text grows from 1 character in steps of 2 and stops at 301, which is x followed by 150
    // times "+1". Its first 256 characters end in a bare plus sign, so a parser built from the cut
    // text would not compile.
    std::string script = "x";
    while (script.size() < 300)
        script += "+1";
    WriteSet(g, "long", "[colinfo]\ncols=1\n[col0]\nalias=" + alias + "\nparas=" + script + "\n");
    OpenLog(g, 1);
    ASSERT_EQ(SdCfg_Load("long"), 0);
    SdCfg_Apply();
    // The two fields have different limits, 79 characters for the alias and 256 for the script.
    EXPECT_EQ(Alias(0), alias.substr(0, 79));
    EXPECT_EQ(Paras(0), script.substr(0, 256));
    // The stored column keeps the whole text; so does its parser.
    EXPECT_EQ(g_SdCfgList[0]->paras, script);
    ASSERT_NE(g_ParserList[0], nullptr);
    const double v[6] = {1, 0, 0, 0, 0, 0};
    // With x = 1 the whole script gives 1 + 300 / 2 = 151, so a lower result would mean that some
    // of the additions were lost.
    EXPECT_EQ(g_ParserList[0]->Eval(v), 1 + double(script.size() - 1) / 2);

    wchar_t field[SdView_TextChars + 1];
    // This character takes three bytes in UTF-8. Keeping 79 of the 80 shows that the limit counts
    // characters and not bytes, and that the last place goes to the terminator.
    SdView_SetText(field, wxString(wxUniChar(0x6E29), 80));
    EXPECT_EQ(SdView_Text(field).length(), 79u);
    EXPECT_EQ(field[79], L'\0');
}

TEST(SdCfg, SavingKeepsGroupsItDoesNotWrite)
{
    sdtest::StateGuard g;
    std::string ten = "[colinfo]\ncols=10\n";
    for (int i = 0; i < 10; ++i)
        ten += "[col" + std::to_string(i) + "]\nen=1\nalias=old" + std::to_string(i) + "\nparas=\n";
    WriteSet(g, "ten", ten);
    // The four columns between them leave out each key at least once, so the save has to fill in
    // defaults over the old values in "ten".
    WriteSet(g, "four", "[colinfo]\ncols=4\n[col0]\nalias=n0\n[col1]\nalias=n1\n[col2]\nen=0\n[col3]\nparas=x*3\n");
    OpenLog(g, 4);
    ASSERT_EQ(SdCfg_Load("four"), 0);
    SdCfg_Apply();
    // The edit goes to the row and not to the loaded column; Save takes its values from the rows,
    // so no Apply may come between, as it would rebuild them.
    SdView_SetText(g_SetViewList[1]->alias, "edited");
    // The set loaded from "four" is saved over "ten": cols becomes 4 and col0 to col3 are
    // replaced, while the groups col4 to col9 stay in the file.
    ASSERT_TRUE(SdCfg_Save("ten"));
    const std::string once = SetFile(g, "ten");
    ASSERT_TRUE(SdCfg_Save("ten"));
    EXPECT_EQ(SetFile(g, "ten"), once) << "saving twice gives the same bytes";

    const auto peer = PeerRead(g.setDir() + "ten.txls");
    EXPECT_EQ(peer.at("colinfo.cols"), "4");
    EXPECT_EQ(peer.at("col0.alias"), "n0");
    EXPECT_EQ(peer.at("col1.alias"), "edited");
    EXPECT_EQ(peer.at("col2.en"), "0");
    EXPECT_EQ(peer.at("col3.paras"), "x*3");
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(peer.at("col" + std::to_string(i) + ".alias"), "old" + std::to_string(i));
    // The kept groups have no effect on loading, because cols=4 limits what is read.
    ASSERT_EQ(SdCfg_Load("ten"), 0);
    EXPECT_EQ(g_SdCfgList.size(), 4u);
    EXPECT_EQ(g_SdCfgList[1]->alias, "edited");
}

TEST(SdCfg, ASetWithASectionRepeatedReadsAsOneAndSavesWhole)
{
    sdtest::StateGuard g;
    // The alias of col0 stands in its first section and the script in its second, so a reader that
    // used only one of them would lose a value.
    WriteSet(g, "dup", "[colinfo]\ncols=2\n[col0]\nalias=a0\n[col1]\nalias=a1\n[col0]\nparas=x*2\n");
    OpenLog(g, 2);
    // Created before the load so that it counts the asserts raised by loading, applying and saving
    // together.
    testutil::AssertCount asserts;
    ASSERT_EQ(SdCfg_Load("dup"), 0);
    SdCfg_Apply();
    EXPECT_EQ(Alias(0), "a0");
    EXPECT_EQ(Paras(0), "x*2");
    EXPECT_EQ(Alias(1), "a1");
    ASSERT_TRUE(SdCfg_Save("dup"));
    EXPECT_EQ(asserts.Count(), 0);
    // configparser refuses a file with a repeated section by default. This read gives values only
    // if the save left a single [col0].
    const auto peer = PeerRead(g.setDir() + "dup.txls");
    EXPECT_EQ(peer.at("col0.alias"), "a0");
    EXPECT_EQ(peer.at("col0.paras"), "x*2");
    EXPECT_EQ(peer.at("col1.alias"), "a1");
}

TEST(SdCfg, SaveRefusesNamesThatAreNotOneComponent)
{
    sdtest::StateGuard g;
    WriteSet(g, "a", "[colinfo]\ncols=1\n[col0]\nalias=z\n");
    ASSERT_EQ(SdCfg_Load("a"), 0);
    // "None" stands for no set: a file of that name could never be chosen as one.
    for (const char* name : {"", "..", ".", "x/y", "../up", "/tmp/abs", "a\\b", "None"}) {
        SCOPED_TRACE(name);
        // Declared inside the loop, so a message from one name cannot satisfy the check for the
        // next.
        wxString error;
        EXPECT_FALSE(SdCfg_Save(name, &error));
        EXPECT_FALSE(error.empty());
    }
    // The paths that "" and "../up" would give if the name were simply joined to the folder and
    // the extension.
    EXPECT_FALSE(std::filesystem::exists(g.setDir() + ".txls"));
    EXPECT_FALSE(std::filesystem::exists(g.home() + "/up.txls"));
    // A default-constructed iterator is the end, so this counts the entries of the folder: a.txls
    // and nothing else, whatever form a stray file might take.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.setDir()),
                            std::filesystem::directory_iterator()), 1);
    // A write that fails is reported, and the old file stays.
    std::filesystem::create_directories(g.setDir() + "blocked.txls");
    wxString error;
    // A folder already has the target's name, so the write fails whatever rights the test runs
    // with.
    EXPECT_FALSE(SdCfg_Save("blocked", &error));
    EXPECT_TRUE(error.Contains("blocked.txls")) << error;
}

TEST(SdCfg, TheFirstSetStoresEveryRowAndBecomesCurrent)
{
    sdtest::StateGuard g;
    OpenLog(g, 3);
    g_SdCfgName = "None";
    // Loading "None" empties the loaded columns, so the three rows that Apply builds come from the
    // log alone.
    SdCfg_Load(g_SdCfgName);
    SdCfg_Apply();
    ASSERT_EQ(g_SetViewList.size(), 3u);
    // The state that sets SaveNew apart: Save writes as many columns as are loaded, which would be
    // none here, so SaveNew has to take the count from the rows.
    ASSERT_TRUE(g_SdCfgList.empty());
    // Each row gets a change in a different field, so every value checked in the file can come
    // from one row only.
    SdView_SetText(g_SetViewList[0]->alias, "pump");
    SdView_SetText(g_SetViewList[1]->paras, "x*2");
    g_SetViewList[2]->enable = false;

    // Refused: the rows, the loaded columns and "None" stay.
    for (const char* name : {"None", "", "a/b"}) {
        SCOPED_TRACE(name);
        wxString error;
        EXPECT_FALSE(SdCfg_SaveNew(name, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(SdCfg_CurName(), "None");
        EXPECT_TRUE(g_SdCfgList.empty());
        EXPECT_EQ(Alias(0), "pump");
    }
    EXPECT_FALSE(std::filesystem::exists(g.setDir() + "None.txls"));

    wxString error;
    // On success three things must hold together: the file is written, its name is current, and
    // its columns are loaded. The loop above shows that a refusal changes none of them.
    ASSERT_TRUE(SdCfg_SaveNew("first", &error)) << error;
    EXPECT_EQ(SdCfg_CurName(), "first");
    EXPECT_TRUE(SdCfg_HasFormatSet());
    const auto peer = PeerRead(g.setDir() + "first.txls");
    EXPECT_EQ(peer.at("colinfo.cols"), "3");
    EXPECT_EQ(peer.at("col0.alias"), "pump");
    EXPECT_EQ(peer.at("col1.paras"), "x*2");
    EXPECT_EQ(peer.at("col2.en"), "0");
    // Loaded: its columns and the parser of its script.
    ASSERT_EQ(g_SdCfgList.size(), 3u);
    ASSERT_EQ(g_ParserList.size(), 3u);
    EXPECT_NE(g_ParserList[1], nullptr);
    EXPECT_EQ(Alias(0), "pump") << "the rows as they were";
}

TEST(SdCfg, FilesReadBackByConfigparserAndFromWindowsText)
{
    sdtest::StateGuard g;
    const wxString chinese = wxString::FromUTF8("温度 °C");
    // The set has a count but no column groups. That is enough to load three default columns, and
    // the save needs them, since it writes only loaded columns.
    WriteSet(g, "cn", "[colinfo]\ncols=3\n");
    OpenLog(g, 3);
    ASSERT_EQ(SdCfg_Load("cn"), 0);
    SdCfg_Apply();
    SdView_SetText(g_SetViewList[0]->alias, chinese);
    // The script holds equals signs, commas, spaces and a percent sign; a reader must split the
    // line at the first equals sign only.
    SdView_SetText(g_SetViewList[0]->paras, "if(x=1, x%3, 0)");
    g_SetViewList[1]->enable = false;
    SdView_SetText(g_SetViewList[2]->alias, "100%");
    ASSERT_TRUE(SdCfg_Save("cn"));

    const std::string text = SetFile(g, "cn");
    EXPECT_EQ(text.substr(0, 10), "[colinfo]\n") << "a new file gets colinfo first, no byte-order mark";
    const auto peer = PeerRead(g.setDir() + "cn.txls");
    EXPECT_EQ(peer.at("colinfo.cols"), "3");
    EXPECT_EQ(peer.at("col0.alias"), chinese.ToStdString(wxConvUTF8));
    EXPECT_EQ(peer.at("col0.paras"), "if(x=1, x%3, 0)");
    EXPECT_EQ(peer.at("col0.en"), "1");
    EXPECT_EQ(peer.at("col1.en"), "0");
    EXPECT_EQ(peer.at("col2.alias"), "100%");

    // The same values from a file with a byte-order mark and CR LF line ends.
    const std::string bom = "\xEF\xBB\xBF[colinfo]\r\ncols=3\r\n[col0]\r\nen=1\r\nalias=" +
                            chinese.ToStdString(wxConvUTF8) + "\r\nparas=if(x=1, x%3, 0)\r\n[col1]\r\nen=0\r\n"
                            "alias=\r\nparas=\r\n[col2]\r\nen=1\r\nalias=100%\r\nparas=\r\n";
    WriteSet(g, "win", bom);
    ASSERT_EQ(SdCfg_Load("win"), 0);
    // A byte-order mark left in the text would hide the [colinfo] header and with it the count. A
    // carriage return left at a line end would show up in the aliases compared below.
    ASSERT_EQ(g_SdCfgList.size(), 3u);
    EXPECT_EQ(g_SdCfgList[0]->alias, chinese);
    EXPECT_EQ(g_SdCfgList[0]->paras, "if(x=1, x%3, 0)");
    EXPECT_TRUE(g_SdCfgList[0]->en);
    EXPECT_FALSE(g_SdCfgList[1]->en);
    EXPECT_EQ(g_SdCfgList[2]->alias, "100%");
    ASSERT_NE(g_ParserList[0], nullptr);
    const double v[6] = {1, 0, 0, 0, 0, 0};
    // The single equals sign compares: x = 1 takes the middle branch, and 1 % 3 = 1. The other
    // branch would give 0.
    EXPECT_EQ(g_ParserList[0]->Eval(v), 1);
}

TEST(SdCfg, MenuChoiceLoadsAndAppliesTheSet)
{
    sdtest::StateGuard g;
    WriteSet(g, "A", "[colinfo]\ncols=1\n[col0]\nalias=from A\n");
    WriteSet(g, "B", "[colinfo]\ncols=2\n[col1]\nen=0\n");
    OpenLog(g, 2);
    SdCfg_ChooseCurrent();
    ASSERT_EQ(g_SdCfgName, "A");
    // The id is the first id plus the index in the name list: 0 is "None", 1 is A and 2 is B.
    SdCfg_OnMenuSelect(SdCfg_IdFirstSet + 2);
    EXPECT_EQ(g_SdCfgName, "B");
    EXPECT_TRUE(SdCfg_HasFormatSet());
    ASSERT_EQ(g_SetViewList.size(), 2u);
    EXPECT_FALSE(g_SetViewList[1]->enable);
    SdCfg_OnMenuSelect(SdCfg_IdFirstSet + 1);
    EXPECT_EQ(Alias(0), "from A");
    // Choosing "None" is a real change: it unloads the columns and rebuilds the rows with their
    // defaults, so the alias from A must not linger.
    SdCfg_OnMenuSelect(SdCfg_IdFirstSet);
    EXPECT_EQ(g_SdCfgName, "None");
    EXPECT_FALSE(SdCfg_HasFormatSet());
    EXPECT_TRUE(g_SdCfgList.empty());
    EXPECT_EQ(Alias(0), "");
    EXPECT_TRUE(g_SetViewList[1]->enable);
    // A missing file leaves both lists empty.
    EXPECT_EQ(SdCfg_Load("gone"), -1);
    EXPECT_TRUE(g_SdCfgList.empty());
    EXPECT_TRUE(g_ParserList.empty());
    // An empty name counts as no set, just like "None".
    g_SdCfgName.clear();
    EXPECT_FALSE(SdCfg_HasFormatSet());
}

TEST(SdCfg, NothingChangesWhileAnExportRuns)
{
    sdtest::StateGuard g;
    WriteSet(g, "A", "[colinfo]\ncols=1\n[col0]\nalias=a\n");
    WriteSet(g, "B", "[colinfo]\ncols=1\n[col0]\nalias=b\n");
    OpenLog(g, 2);
    SdCfg_ChooseCurrent();
    ASSERT_EQ(SdCfg_Load("A"), 0);
    SdCfg_Apply();
    // Only one column is loaded, so this alias exists in the row alone and any rebuild would lose
    // it.
    SdView_SetText(g_SetViewList[1]->alias, "edited");
    const SetViewData* row0 = g_SetViewList[0];
    // Until the flag is cleared only EXPECTs are used: an ASSERT that failed would leave the test
    // with the flag still set.
    SdExcel_SetRunning(true);
    EXPECT_EQ(SdCfg_Load("B"), -1);
    SdCfg_Apply();
    SdCfg_OnMenuSelect(SdCfg_IdFirstSet + 2);
    wxString error;
    EXPECT_FALSE(SdCfg_Save("A", &error));
    EXPECT_TRUE(error.Contains("export")) << error;
    SdExcel_SetRunning(false);
    EXPECT_EQ(g_SdCfgName, "A");
    ASSERT_EQ(g_SdCfgList.size(), 1u);
    EXPECT_EQ(g_SdCfgList[0]->alias, "a");
    EXPECT_EQ(g_SetViewList[0], row0) << "the rows were not rebuilt";
    EXPECT_EQ(Alias(1), "edited");
    // The file still lacks en and paras, which a save would have added, so the refusal came before
    // any write.
    EXPECT_EQ(SetFile(g, "A"), "[colinfo]\ncols=1\n[col0]\nalias=a\n");
}
