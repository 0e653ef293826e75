#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <filesystem>

#include <wx/utils.h>

#include "support/file/SafeFile.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

TEST(SafeFile, WritesWholeFilesAndReadsThemBack)
{
    testutil::TempDir dir;
    const std::string path = dir.file("a.bin");
    std::string data(100000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(SafeFile_Write(path, data));
    std::string back;
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, data);
    ASSERT_TRUE(SafeFile_Write(path, std::string("short")));
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, "short");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(SafeFile_Write(dir.file("secret"), std::string("k"), 0600));
    struct stat st;
    ASSERT_EQ(stat(dir.file("secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(SafeFile_Read(dir.file("missing"), back));
}

TEST(SafeFile, FailedWriteKeepsTheOldFileAndLeavesNoTemp)
{
    testutil::TempDir dir;
    const std::string path = dir.file("p.devx");
    ASSERT_TRUE(SafeFile_Write(path, std::string("old contents")));

    // A file-size limit makes the write fail half way, as a full disk would.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit lim = old;
    lim.rlim_cur = 4096;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    wxString err;
    const bool ok = SafeFile_Write(path, std::string(100000, 'x'), 0644, &err);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(err.empty());
    std::string back;
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    EXPECT_FALSE(SafeFile_Write(dir.file("no/such/folder/x"), std::string("x")));
}

TEST(SafeFile, PathComponents)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"model.txt", true}, {"Plc_X", true}, {"..", false}, {".", false}, {"", false},
        {"a/b", false}, {"a\\b", false}, {"/etc", false}, {"C:x", false}, {"..x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeName_IsComponent(c.name), c.ok) << c.name;
}

TEST(AppPaths, DataFolderFollowsKavelHome)
{
    testutil::TempDir dir;
    const std::string home = dir.file("home");
    wxString old;
    const bool had = wxGetEnv("KAVEL_HOME", &old);
    wxSetEnv("KAVEL_HOME", home + "/");
    EXPECT_EQ(AppPaths_DataDir(), wxString(home));
    EXPECT_TRUE(fs::is_directory(home));
    if (had)
        wxSetEnv("KAVEL_HOME", old);
    else
        wxUnsetEnv("KAVEL_HOME");
}
