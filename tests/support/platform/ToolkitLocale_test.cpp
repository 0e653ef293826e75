// The toolkit's locale set from the interface language before the toolkit
// starts: for Chinese the system's Chinese locale where it has one, else
// C.UTF-8 with LANGUAGE naming Chinese, and in both cases the toolkit's own
// Chinese catalogue answers; English names English; the system default leaves
// the environment alone.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <map>
#include <string>

#include <wx/language.h>

#include "support/platform/ToolkitLocale.h"
#include "tests/common/EnvironmentInPlace.h"
#include "tests/common/TestUtil.h"

namespace {

const char* const kToolkitVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LOCPATH"};

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

class ToolkitLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kToolkitVariables) {
            saved_[name] = Env(name);
            unsetenv(name);
        }
        if (const char* now = std::setlocale(LC_ALL, nullptr))
            locale_ = now;
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, locale_.c_str());
        for (const char* name : kToolkitVariables) {
            if (saved_[name] == "(unset)")
                unsetenv(name);
            else
                setenv(name, saved_[name].c_str(), 1);
        }
    }
    // The toolkit's translation of one of its texts in the locale the
    // environment now names, as GTK looks it up once it has started.
    static std::string ToolkitText(const char* text)
    {
        std::string out;
        testutil::WithLocalePath(Env("LOCPATH"), [&] {
            std::setlocale(LC_ALL, "");
            bindtextdomain("gtk30", "/usr/share/locale");
            bind_textdomain_codeset("gtk30", "UTF-8");
            out = dgettext("gtk30", text);
        });
        return out;
    }
    // As the program's main gives the toolkit its environment, here in place.
    static std::string Prepare(int language)
    {
        return testutil::SetEnvironmentInPlace(ToolkitLocale_Environment(language));
    }
    static bool HasToolkitChinese()
    {
        return std::filesystem::exists("/usr/share/locale/zh_CN/LC_MESSAGES/gtk30.mo");
    }

    testutil::TempDir noLocales;
    std::map<std::string, std::string> saved_;
    std::string locale_ = "C";
};

} // namespace

TEST_F(ToolkitLocaleTest, ChineseWithoutTheSystemLocaleUsesCUtf8AndTheToolkitsChinese)
{
    for (int language : {wxLANGUAGE_CHINESE, wxLANGUAGE_CHINESE_SIMPLIFIED}) {
        SCOPED_TRACE(language);
        setenv("LOCPATH", noLocales.path().c_str(), 1);
        setenv("LANG", "zh_CN.UTF-8", 1);
        const std::string set = Prepare(language);
        EXPECT_EQ(set, "C.UTF-8");
        EXPECT_EQ(Env("LC_ALL"), "C.UTF-8");
        EXPECT_EQ(Env("LANGUAGE"), "zh_CN");
        EXPECT_EQ(ToolkitLocale_Chinese(), "");
        if (HasToolkitChinese()) {
            EXPECT_EQ(ToolkitText("_Cancel"), "取消(_C)");
        }
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
    }
}

TEST_F(ToolkitLocaleTest, ChineseWithTheSystemLocaleUsesIt)
{
    const std::string folder = testutil::ChineseLocaleFolder();
    if (folder.empty())
        GTEST_SKIP() << "localedef could not compile zh_CN.UTF-8 here";
    setenv("LOCPATH", folder.c_str(), 1);
    // The environment names another locale: the system's Chinese one is found.
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Prepare(wxLANGUAGE_CHINESE), "zh_CN.UTF-8");
    EXPECT_EQ(Env("LC_ALL"), "zh_CN.UTF-8");
    EXPECT_EQ(Env("LANGUAGE"), "zh_CN");
    if (HasToolkitChinese()) {
        EXPECT_EQ(ToolkitText("_Cancel"), "取消(_C)");
    }
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "zh_CN.UTF-8");
}

TEST_F(ToolkitLocaleTest, EnglishNamesTheToolkitsEnglishAndKeepsTheSystemLocale)
{
    setenv("LOCPATH", noLocales.path().c_str(), 1);
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Prepare(wxLANGUAGE_ENGLISH_UK), "");
    EXPECT_EQ(Env("LANGUAGE"), "en_GB:en");
    EXPECT_EQ(Env("LC_ALL"), "(unset)");
    EXPECT_EQ(Env("LANG"), "zh_CN.UTF-8");
}

TEST_F(ToolkitLocaleTest, TheSystemDefaultLeavesTheEnvironmentAlone)
{
    setenv("LANG", "zh_CN.UTF-8", 1);
    for (int language : {wxLANGUAGE_DEFAULT, wxLANGUAGE_UNKNOWN}) {
        EXPECT_EQ(Prepare(language), "");
        EXPECT_EQ(Env("LANGUAGE"), "(unset)");
        EXPECT_EQ(Env("LC_ALL"), "(unset)");
        EXPECT_EQ(Env("LANG"), "zh_CN.UTF-8");
    }
}
