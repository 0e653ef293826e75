// KavelStudio run as a program on the test display with a fresh data folder:
// its command line, and the settings files it leaves at exit, read with
// python's configparser.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/common/ShellHome.h"
#include "tests/common/gui/ProgramWindows.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;
using shelltest::IniValues;
using guitest::XWatch;

namespace {

std::string Program() { return shelltest::KavelStudioPath(); }
// Joined to the program path with nothing in between, so the string has to bring its own separator
// at the end.
std::string Env(const shelltest::ShellHome& home) { return shelltest::KavelStudioEnv(home); }

// Starts the program, waits for its main window, closes it; the exit status.
int RunAndClose(const shelltest::ShellHome& home, const std::string& args = "")
{
    // Besides the program's exit status there are two results of its own: -100 when the display
    // can't be opened, and -101 when no main window came up within the 60 seconds.
    XWatch display;
    if (!display.ok())
        return -100;
    int rc = -1;
    // testutil::Run returns only when the program has ended, so it gets a thread of its own while
    // this one looks for the window. rc is shared by reference and is read only after the join.
    std::thread run([&] { rc = testutil::Run(Env(home) + Program() + " " + args + " >/dev/null 2>&1"); });
    Window w = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!w && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        w = display.Find("KavelStudio");
    }
    if (w) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.Close(w);
    }
    run.join();
    return w ? rc : -101;
}

// In the same order as the colours array in FirstStartLeavesTheDefaultSettings, which pairs the
// two by index over 13 entries. A key moved or added here needs the same change there.
const char* const kColourKeys[] = {"COLOR_ID_Default",        "COLOR_ID_PouComment",   "COLOR_ID_InstructionText",
                                   "COLOR_ID_Symbols",        "COLOR_ID_Adress",       "COLOR_ID_ConstData",
                                   "COLOR_ID_Error",          "COLOR_ID_Block_Cross",  "COLOR_ID_Location_Cross",
                                   "COLOR_ID_Context_Cross",  "COLOR_ID_Value_Debug",  "COLOR_ID_Flow_Debug",
                                   "COLOR_ID_OnText_Debug"};

} // namespace

TEST(KavelStudioProgram, RejectedCommandLinesPrintTheUsageAndOpenNoWindow)
{
    shelltest::ShellHome home;
    XWatch display;
    ASSERT_TRUE(display.ok());
    // Called for its effect, with the count dropped, so that the 0 expected after each run below
    // speaks of that run alone.
    display.Mapped();
    // Two project files, a debug level that is not a number in its short and its long form, and an
    // option the program turns down.
    for (const char* args : {"a.devx b.devx", "-d x", "--debug=nine", "-q"}) {
        SCOPED_TRACE(args);
        std::string out;
        const int rc = testutil::Run(Env(home) + Program() + " " + args + " 2>&1", &out);
        EXPECT_NE(rc, 0);
        EXPECT_NE(out.find("Usage: KavelStudio"), std::string::npos) << out;
        // Spelled as the program prints it; the two have to change together.
        EXPECT_NE(out.find("debug levle"), std::string::npos) << out;
        EXPECT_EQ(display.Mapped(), 0);
    }
}

// The desktop groups the program's windows under its entry by the main window's class.
TEST(KavelStudioProgram, MainWindowHasTheClassItsDesktopEntryNames)
{
    std::string entry;
    ASSERT_TRUE(testutil::ReadFile(testutil::SourceDir() + "/app/resources/kavelstudio.desktop.in", entry));
    // operator[] gives an empty string for an absent key, so the next assertion stops at a missing
    // entry as well as at a blank one.
    const std::string named = testutil::KeyValueLines(entry)["StartupWMClass"];
    ASSERT_FALSE(named.empty());
    shelltest::ShellHome home;
    XWatch display;
    ASSERT_TRUE(display.ok());
    std::string windowClass;
    // timeout ends the program after 180 seconds and kills it 5 seconds later if it is still
    // there, so the join below returns even when no window was found to close.
    std::thread run([&] { testutil::Run(Env(home) + "timeout -k 5 180 " + Program() + " >/dev/null 2>&1"); });
    const Window w = display.WaitFor([](const XWatch::TopLevel& t) { return t.title == "KavelStudio"; }, 60);
    if (w) {
        // Read while the window still exists; after the close there is nothing left to ask.
        windowClass = display.ClassOf(w);
        // As RunAndClose: a close at once after the map can come before the
        // program listens for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.Close(w);
    }
    run.join();
    // Fatal assertions wait until after the join: returning from the test with the thread still
    // joinable would make its destructor terminate the whole test program.
    ASSERT_NE(w, 0u) << "no main window";
    EXPECT_EQ(windowClass, named);
}

TEST(KavelStudioProgram, FirstStartLeavesTheDefaultSettings)
{
    shelltest::ShellHome home;
    ASSERT_EQ(RunAndClose(home), 0);
    auto edit = IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["ElemWidth/CONTACT_WIDTH"], "50");
    EXPECT_EQ(edit["ElemWidth/COMP_CONTACT_WIDTH"], "120");
    EXPECT_EQ(edit["ElemWidth/COIL_WIDTH"], "100");
    EXPECT_EQ(edit["ElemWidth/BOX_WIDTH"], "140");
    // Each colour is one decimal number, red + 256 * green + 65536 * blue. The entry for
    // COLOR_ID_ConstData, 4227200, is 128 + 256 * 128 + 65536 * 64, that is (128, 128, 64), the
    // same default the options dialog's Reset All is tested for.
    const char* const colours[] = {"0",     "32768",    "0",     "16744576", "0",     "4227200", "255",
                                   "12615680", "33023", "32768", "16711935", "65280", "255"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(edit[std::string("ElemColor/") + kColourKeys[i]], colours[i]) << kColourKeys[i];
    EXPECT_EQ(edit["LadderShow/Show_Description"], "0");
    EXPECT_EQ(edit["LadderShow/Show_Wiring"], "0");
    EXPECT_EQ(edit["LadderShow/Show_Nickname"], "1") << "the nickname follows the symbol flag";
    EXPECT_EQ(edit["LadderShow/Show_Symbol"], "1");
    // An absent key reads as an empty string here, so this holds whether the program writes empty
    // entries or none.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(edit["FileHistory/file" + std::to_string(i)], "") << i;

    auto run = IniValues(home.editUnicode() + "/Run.dat");
    // For these three only the presence of the key counts, not its value. count also avoids
    // operator[], which would insert the key.
    EXPECT_TRUE(run.count("imageOutPath/dir"));
    EXPECT_TRUE(run.count("commSel/eMode"));
    EXPECT_TRUE(run.count("commSel/ulBaudRate"));
    EXPECT_EQ(run["cfg_ladder/G_RUNG_INIT_NUM_ROWS"], "1");
    EXPECT_TRUE(fs::is_directory(home.docs() + "/Kavel"));
    EXPECT_FALSE(fs::exists(home.cfgConfig() + "/run.dat")) << "run.dat is only read";
    // The language file: the scan switch written back, no language chosen.
    EXPECT_EQ(IniValues(home.data() + "/KavelStudio/cfgLocale/KavelStudio.lng"),
              (std::map<std::string, std::string>{{"KavelConfig/PlcMsgScanThreadDisable", "0"}}));
}

TEST(KavelStudioProgram, StoredSettingsAreClampedMaskedAndWrittenBack)
{
    shelltest::ShellHome home;
    // CONTACT_WIDTH is above its range and comes back as the upper limit, 90; COIL_WIDTH is below
    // its range and comes back as 100. The colour 33488896 is 0x1FF0000: cut to its low 24 bits it
    // is 0xFF0000, or 16711680, where only the blue byte is set.
    std::string text = "[ElemWidth]\nCONTACT_WIDTH=200\nCOIL_WIDTH=5\n"
                       "[ElemColor]\nCOLOR_ID_Default=33488896\n"
                       "[LadderShow]\nShow_Nickname=1\nShow_Symbol=0\n[FileHistory]\n";
    for (int i = 0; i < 10; ++i)
        text += "file" + std::to_string(i) + "=/p/prj" + std::to_string(i) + ".devx\n";
    home.Write(home.editUnicode() + "/Edit_Unicode.dat", text);
    ASSERT_EQ(RunAndClose(home), 0);
    auto edit = IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["ElemWidth/CONTACT_WIDTH"], "90");
    EXPECT_EQ(edit["ElemWidth/COIL_WIDTH"], "100");
    EXPECT_EQ(edit["ElemColor/COLOR_ID_Default"], "16711680") << "pure blue";
    // Stored as 1, but the nickname flag takes the value of the symbol flag, which is 0.
    EXPECT_EQ(edit["LadderShow/Show_Nickname"], "0");
    EXPECT_EQ(edit["LadderShow/Show_Symbol"], "0");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(edit["FileHistory/file" + std::to_string(i)], "/p/prj" + std::to_string(i) + ".devx") << i;

    // A gap ends the list: the entries behind it are empty at the next save.
    home.Write(home.editUnicode() + "/Edit_Unicode.dat",
               "[FileHistory]\nfile0=/p/a.devx\nfile1=/p/b.devx\nfile2=\nfile3=/p/d.devx\n");
    ASSERT_EQ(RunAndClose(home), 0);
    edit = IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["FileHistory/file0"], "/p/a.devx");
    EXPECT_EQ(edit["FileHistory/file1"], "/p/b.devx");
    EXPECT_EQ(edit["FileHistory/file2"], "");
    // This key held /p/d.devx before the start, so the empty value shows that the program rewrote
    // it.
    EXPECT_EQ(edit["FileHistory/file3"], "");

    // One path under two keys: one entry, at the top.
    home.Write(home.editUnicode() + "/Edit_Unicode.dat",
               "[FileHistory]\nfile0=/p/a.devx\nfile1=/p/b.devx\nfile2=/p/c.devx\nfile3=/p/d.devx\nfile4=/p/a.devx\n");
    ASSERT_EQ(RunAndClose(home), 0);
    edit = IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["FileHistory/file0"], "/p/a.devx");
    EXPECT_EQ(edit["FileHistory/file1"], "/p/b.devx");
    // Five keys held four different paths. The repeated one takes no second place, so /p/d.devx
    // stays at file3 and file4 is left empty.
    EXPECT_EQ(edit["FileHistory/file3"], "/p/d.devx");
    EXPECT_EQ(edit["FileHistory/file4"], "");
}
