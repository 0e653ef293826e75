// The installed layout of KavelSdView and its desktop entry.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

// Runs cmake's install step into a temporary prefix and checks the program, icon, Chinese
// catalogue and desktop entry that land there. The entry must name the program and the icon by
// their full paths under that prefix.
TEST(KavelSdViewInstall, ProgramIconAndAValidDesktopEntry)
{
    testutil::TempDir prefix;
    std::string out;
    ASSERT_EQ(testutil::Run("cmake --install " + testutil::ShellQuote(testutil::BuildDir()) + " --prefix " +
                                testutil::ShellQuote(prefix.path()) + " 2>&1",
                            &out),
              0)
        << out;
    const std::string exe = prefix.file("bin/KavelSdView");
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::exists(prefix.file("share/pixmaps/kavelsdview.xpm")));
    EXPECT_TRUE(fs::exists(prefix.file("share/kavelstudio/locale/zh_CN/LC_MESSAGES/lang.mo")));
    const std::string entry = prefix.file("share/applications/kavelsdview.desktop");
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(entry, text));
    // The newline is part of the match, so an Exec line with an argument after the path would
    // fail.
    EXPECT_NE(text.find("Exec=" + exe + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Icon=" + prefix.file("share/pixmaps/kavelsdview.xpm") + "\n"), std::string::npos);
    std::string report;
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(testutil::Run("desktop-file-validate " + testutil::ShellQuote(entry) + " 2>&1", &report), 0) << report;
    EXPECT_EQ(report, "");
}
