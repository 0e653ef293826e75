/*
 * Points KAVEL_HOME at a folder not yet made and expects the data folder to be created there,
 * without the trailing slash.
 */
#include <gtest/gtest.h>
#include <filesystem>

#include <wx/utils.h>

#include "support/file/AppPaths.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

TEST(AppPaths, DataFolderFollowsKavelHome)
{
    testutil::TempDir dir;
    const std::string home = dir.file("home");
    wxString old;
    // Remembered because the environment is shared by the whole process.
    const bool had = wxGetEnv("KAVEL_HOME", &old);
    wxSetEnv("KAVEL_HOME", home + "/");
    EXPECT_EQ(AppPaths_DataDir(), wxString(home));
    EXPECT_TRUE(fs::is_directory(home));
    if (had)
        wxSetEnv("KAVEL_HOME", old);
    else
        wxUnsetEnv("KAVEL_HOME");
}
