// The toolkit's environment given by starting the image again: the same process
// comes back with the changes in its environment and the user's own values kept
// for the programs it starts; an environment that holds the changes already, or
// an image started again, goes on at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/platform/UserEnvironment.h"
#include "tests/common/TestUtil.h"

namespace {

// This process's command line, as main was given it.
std::vector<std::string> OwnArguments()
{
    std::string text;
    testutil::ReadFile("/proc/self/cmdline", text);
    std::vector<std::string> args;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\0', at);
        args.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return args;
}

// A user's value that the encoding must carry: a line break and a backslash.
const char* const kUsersLanguage = "de_DE:de\nx\\y";

} // namespace

// Run by the test below in a process of its own, which starts its image again.
TEST(UserEnvironment, EntersTheToolkitsEnvironment)
{
    const char* pidFile = std::getenv("KAVEL_TEST_ENTER_PID");
    if (!pidFile)
        GTEST_SKIP() << "run by TheImageStartsAgainWithTheToolkitsEnvironment";
    if (!std::getenv("KAVEL_USER_ENVIRONMENT")) {
        // The first image: nothing to change goes on at once.
        UserEnvironment_EnterToolkit(nullptr, {{"LANGUAGE", std::string(kUsersLanguage)}, {"LC_ALL", std::nullopt}});
        ASSERT_TRUE(testutil::WriteFile(pidFile, std::to_string(getpid())));
    }
    std::vector<std::string> args = OwnArguments();
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    UserEnvironment_EnterToolkit(argv.data(), {{"LANGUAGE", std::string("zh_CN")}, {"LC_ALL", std::string("C.UTF-8")}});

    std::string pid;
    ASSERT_TRUE(testutil::ReadFile(pidFile, pid));
    EXPECT_EQ(pid, std::to_string(getpid())) << "the same process";
    ASSERT_NE(std::getenv("LANGUAGE"), nullptr);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "zh_CN");
    ASSERT_NE(std::getenv("LC_ALL"), nullptr);
    EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8");
    const std::vector<EnvironmentChange> users = {{"LANGUAGE", std::string(kUsersLanguage)},
                                                  {"LC_ALL", std::nullopt},
                                                  {"KAVEL_USER_ENVIRONMENT", std::nullopt}};
    EXPECT_EQ(UserEnvironment_Restore(), users);
    wxEnvVariableHashMap child = UserEnvironment_ForChild();
    ASSERT_TRUE(child.count("LANGUAGE"));
    EXPECT_EQ(child["LANGUAGE"], wxString(kUsersLanguage));
    EXPECT_FALSE(child.count("LC_ALL"));
    EXPECT_FALSE(child.count("KAVEL_USER_ENVIRONMENT"));
    EXPECT_TRUE(child.count("KAVEL_TEST_ENTER_PID")) << "the rest as it was";

    // Started again, it goes on whatever it is asked.
    UserEnvironment_EnterToolkit(argv.data(), {{"LANGUAGE", std::string("en_GB:en")}});
    EXPECT_STREQ(std::getenv("LANGUAGE"), "zh_CN");
}

TEST(UserEnvironment, TheImageStartsAgainWithTheToolkitsEnvironment)
{
    if (std::getenv("KAVEL_TEST_ENTER_PID"))
        GTEST_SKIP() << "the inner run";
    testutil::TempDir dir;
    const std::string self = testutil::SelfProgram();
    ASSERT_FALSE(self.empty());
    std::string out;
    const int rc = testutil::Run("env -u LC_ALL -u KAVEL_USER_ENVIRONMENT LANGUAGE=\"$(printf 'de_DE:de\\nx\\\\y')\" "
                                 "KAVEL_TEST_ENTER_PID=" + testutil::ShellQuote(dir.file("pid")) + " " +
                                     testutil::ShellQuote(self) +
                                     " --gtest_filter=UserEnvironment.EntersTheToolkitsEnvironment 2>&1",
                                 &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}
