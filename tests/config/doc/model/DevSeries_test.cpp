// Configuration folders and the device series database.
#include <sys/stat.h>

#include "config/doc/ConfigDocServices.h"
#include "tests/config/doc/ModelEnv.h"

// Checks the configuration folder tree below the data folder and the series list built from it.
// cfgPath_Init fixes the paths and makes the folders, cfgMachine_LoadAll scans the machinez folder
// for series with model files, and the lookups and list fillers then read that shared list until
// cfgMachine_FreeAll empties it. The tests run against a temporary home folder and write their
// models before the scan.
TEST_F(ModelTest, FoldersAreMadeOnceBelowTheDataFolder)
{
    cfgPath_Init();
    const wxString base = wxString::FromUTF8(home.path()) + "/";
    EXPECT_EQ(cfgPath_CommonAppData(), base);
    EXPECT_EQ(cfgPath_App(), base + "KavelStudio/");
    EXPECT_EQ(cfgPath_Root(), base + "KavelStudio/KavelConfig/");
    EXPECT_EQ(cfgPath_Machine(), cfgPath_Root() + "cfgMachine/");
    EXPECT_EQ(cfgPath_Machinez(), cfgPath_Root() + "cfgMachinez/");
    EXPECT_EQ(cfgPath_Config(), cfgPath_Root() + "cfgConfig/");
    for (const wxString& p : {cfgPath_App(), cfgPath_Root(), cfgPath_Machine(), cfgPath_Machinez(), cfgPath_Config()})
        EXPECT_TRUE(wxFileName::DirExists(p)) << p;

    // On an existing tree nothing changes; a second call keeps the first paths.
    const wxString first = cfgPath_Config();
    // Without this reset the next call would keep the stored paths and not go through the existing
    // tree again.
    cfgPath_Reset();
    cfgPath_Init();
    EXPECT_EQ(cfgPath_Config(), first);
    testutil::TempDir other;
    // The home folder now points elsewhere, yet without a reset the second call neither changes
    // the paths nor makes a folder there.
    wxSetEnv("KAVEL_HOME", wxString::FromUTF8(other.path()));
    cfgPath_Init();
    EXPECT_EQ(cfgPath_Config(), first);
    EXPECT_FALSE(wxFileName::DirExists(wxString::FromUTF8(other.path()) + "/KavelStudio"));
}

TEST_F(ModelTest, FolderThatCannotBeMadeIsReportedAndTheNextStepRuns)
{
    // A file where the application folder belongs: no folder below it can be made.
    ASSERT_TRUE(testutil::WriteFile(home.file("KavelStudio"), "x"));
    testutil::LogRecorder log;
    cfgPath_Init();
    EXPECT_EQ(cfgPath_Config(), wxString::FromUTF8(home.path()) + "/KavelStudio/KavelConfig/cfgConfig/");
    EXPECT_GE(log.lines.size(), 5u); // one report per folder, every step ran
    EXPECT_FALSE(wxFileName::DirExists(cfgPath_Machinez()));
    // The scan of a missing folder gives an empty list.
    cfgMachine_LoadAll();
    EXPECT_TRUE(DevSeriesList().empty());
}

TEST_F(ModelTest, SeriesListsOnlyModelFiles)
{
    WriteModel("S1", "A", "[NAME]\nDevice=DA\n");
    // The extension is case-sensitive: B.DATZ is not listed, while A.datz is.
    WriteRaw("S1/B.DATZ", "x");
    WriteRaw("S1/notes.txt", "x");
    WriteRaw("S2/readme.txt", "x"); // no model: skipped
    WriteModel("S3", "X", "[NAME]\nPlcCore=C\n");
    WriteModel("S4", "X", "[NAME]\nDevice=D4\n");
    // A model file directly in the root belongs to no series, so its name is not found later.
    WriteRaw("Devices.datz", "x");
    cfgMachine_LoadAll();
    const auto& list = DevSeriesList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "S1");
    EXPECT_EQ(list[1].name, "S3");
    EXPECT_EQ(list[2].name, "S4");
    EXPECT_EQ(list[0].types, wxArrayString(1, wxString("A")));
    EXPECT_EQ(list[0].files[0], "A.datz");
    EXPECT_EQ(list[0].devnames[0], "DA");
    EXPECT_EQ(list[0].dir, cfgPath_Machinez() + "S1/");

    // Type X exists in both S3 and S4, and the lookup by type alone settles on S4, the later in
    // the list.
    EXPECT_EQ(cfgMachine_ModelPath("X"), cfgPath_Machinez() + "S4/X.datz");
    EXPECT_EQ(cfgMachine_FindPlcCore("X"), "D4");
    EXPECT_EQ(cfgMachine_FindPlcCore("A"), "DA");
    EXPECT_EQ(cfgMachine_FindPlcCore("a"), "");
    EXPECT_EQ(cfgMachine_ModelPath("Devices"), "");
    // The argument is matched against the listed type names and not joined to a path, so a
    // relative path finds nothing although the file exists.
    EXPECT_EQ(cfgMachine_ModelPath("../S1/A"), "");

    wxArrayString items;
    // Starting at 5 shows that the filler sets the selection itself: 0 for a filled list, -1 for
    // an empty one.
    int sel = 5;
    DevSeries_FillList(items, sel);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(sel, 0);
    DevSeries_FillTypes("S3", items, sel);
    EXPECT_EQ(items, wxArrayString(1, wxString("X")));
    EXPECT_EQ(sel, 0);
    DevSeries_FillTypes("S4", items, sel);
    EXPECT_EQ(items, wxArrayString(1, wxString("X")));
    DevSeries_FillTypes("nope", items, sel);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(sel, -1);

    cfgMachine_FreeAll();
    EXPECT_EQ(cfgMachine_ModelPath("X"), "");
    DevSeries_FillList(items, sel);
    EXPECT_EQ(sel, -1);
}

TEST_F(ModelTest, DamagedModelKeepsItsTypeWithAnEmptyDeviceName)
{
    // An unreadable file still counts as a type, so the series lists two; its device name is empty
    // and the log names the file.
    WriteRaw("S/Bad.datz", "not a package at all, just text");
    WriteModel("S", "C1", "[NAME]\nDevice=\nPlcCore=C\n");
    testutil::LogRecorder log;
    cfgMachine_LoadAll();
    ASSERT_EQ(DevSeriesList().size(), 1u);
    EXPECT_EQ(DevSeriesList()[0].types.size(), 2u);
    EXPECT_EQ(cfgMachine_FindPlcCore("Bad"), "");
    // Device is empty here, so the PlcCore value is used instead.
    EXPECT_EQ(cfgMachine_FindPlcCore("C1"), "C");
    bool reported = false;
    for (const wxString& l : log.lines)
        reported |= l == "Unknow file: " + cfgPath_Machinez() + "S/Bad.datz";
    EXPECT_TRUE(reported);
}

TEST_F(ModelTest, OverlongSeriesNamesAreSkipped)
{
    // The names lie on either side of the limit: 63 characters are accepted, 64 are skipped with a
    // log line.
    WriteModel(std::string(64, 'L'), "A", "[NAME]\nDevice=D\n");
    WriteModel(std::string(63, 'K'), "B", "[NAME]\nDevice=D\n");
    testutil::LogRecorder log;
    cfgMachine_LoadAll();
    ASSERT_EQ(DevSeriesList().size(), 1u);
    // This constructor takes the character first and then the count, the reverse of the
    // std::string one above.
    EXPECT_EQ(DevSeriesList()[0].name, wxString('K', 63));
    EXPECT_FALSE(log.lines.empty());
}
