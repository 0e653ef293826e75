// The interface language chosen at start-up from the language file, its
// catalogues and the status scan switch. Each test is its own process, so each
// may set the process locale once.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/intl.h>
#include <wx/utils.h>

#include "app/shell/AppLanguage.h"
#include "comm/link/StatusScan.h"
#include "support/file/AppPaths.h"
#include "tests/app/common/ShellHome.h"
#include "tests/common/LogRecorder.h"

namespace fs = std::filesystem;
using shelltest::IniValues;

namespace {

const char* const Chinese = "简体中文(Chinese Simplified)";

class AppLanguage : public ::testing::Test
{
protected:
    AppLanguage() { AppLanguage_Reset(); }
    ~AppLanguage() override
    {
        AppLanguage_Reset();
        SetPlcMsgScanThreadDisable(0);
    }
    std::string LanguageFile() const { return home.data() + "/KavelStudio/cfgLocale/KavelStudio.lng"; }
    void Store(const std::string& text) const { home.Write(LanguageFile(), text); }

    shelltest::ShellHome home;
};

} // namespace

TEST_F(AppLanguage, FirstStartWritesTheScanSwitchAndNoLanguage)
{
    InitLanguage();
    EXPECT_EQ(g_LocaleDir, wxString::FromUTF8(home.data() + "/KavelStudio/cfgLocale/"));
    ASSERT_TRUE(fs::exists(LanguageFile()));
    const auto values = IniValues(LanguageFile());
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"KavelConfig/PlcMsgScanThreadDisable", "0"}}));
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(LanguageFile(), text));
    EXPECT_EQ(text.find("Language"), std::string::npos) << text;
    EXPECT_EQ(AppLanguage_Chosen(), 0);
    EXPECT_EQ(PlcMsgScanThreadDisable(), 0);

    // A second start with the file in place writes nothing.
    const auto before = fs::last_write_time(LanguageFile());
    EXPECT_EQ(LanguageFile_Load().scanThreadDisable, 0);
    EXPECT_EQ(LanguageFile_ReadLanguage(), "");
    EXPECT_EQ(fs::last_write_time(LanguageFile()), before);
}

TEST_F(AppLanguage, StoredTextsAndTheLanguagesTheyChoose)
{
    const struct {
        const char* stored;
        int entry;
    } cases[] = {
        {"english", 1}, {"ENGLISH", 1}, {"English", 1}, {Chinese, 2}, {"简体中文(chinese simplified)", 2},
        {"Chinese", 0}, {"System Default", 0}, {"", 0},  {" English", 0}, {"Englis", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIndex_FromText(wxString::FromUTF8(c.stored)), c.entry) << c.stored;
    EXPECT_EQ(g_LanguageIds[0], wxLANGUAGE_DEFAULT);
    EXPECT_EQ(wxLocale::GetLanguageCanonicalName(g_LanguageIds[1]), "en_GB");
    // The library's generic Chinese; its catalogues are looked up under its name ("zh" in
    // wx 3.2, "zh_TW" in older releases), and ours is installed under both.
    EXPECT_EQ(g_LanguageIds[2], wxLANGUAGE_CHINESE);
}

TEST_F(AppLanguage, ChineseTakesTheProgramsCatalogue)
{
    Store(std::string("Language=") + Chinese + "\n");
    InitLanguage();
    EXPECT_EQ(AppLanguage_Chosen(), 2);
    EXPECT_EQ(AppLanguage_LocaleNote().empty(), wxLocale::IsAvailable(wxLANGUAGE_CHINESE));
    EXPECT_EQ(wxGetTranslation("Choose a folder"), wxString::FromUTF8("选择文件夹"));
    EXPECT_EQ(wxGetTranslation("Has not been saved."), wxString::FromUTF8("尚未保存。"));
    // The library's own texts come from its catalogue, in Simplified Chinese (the
    // library's catalogue for its generic Chinese is the Traditional one: 儲存, 檔案).
    EXPECT_NE(wxGetTranslation("&Cancel"), "&Cancel");
    if (fs::exists("/usr/share/locale/zh_CN/LC_MESSAGES/wxstd-3.2.mo")) {
        EXPECT_EQ(wxGetTranslation("&Save"), wxString::FromUTF8("保存(&S)"));
        EXPECT_EQ(wxGetTranslation("Print"), wxString::FromUTF8("打印"));
    }
    // The catalogue is installed under the Chinese canonical name and its fall-back.
    for (const char* folder : {"zh_TW", "zh"})
        EXPECT_TRUE(fs::exists(std::string(AppPaths_ShareDir().utf8_str()) + "/locale/" + folder +
                               "/LC_MESSAGES/lang.mo"))
            << folder;
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(LanguageFile(), text));
    EXPECT_NE(text.find("[KavelConfig]\nPlcMsgScanThreadDisable=0"), std::string::npos) << text;
}

TEST_F(AppLanguage, WithoutTheSystemLocaleTheCataloguesStillApplyAndNothingIsLogged)
{
    Store(std::string("Language=") + Chinese + "\n");
    // No compiled locales at all: the C library cannot switch to Chinese.
    wxSetEnv("LOCPATH", wxString::FromUTF8(home.path() + "/no-locales"));
    testutil::LogRecorder log;
    InitLanguage();
    wxUnsetEnv("LOCPATH");
    EXPECT_EQ(AppLanguage_Chosen(), 2);
    // What the library would have logged becomes a message box in the program.
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
    EXPECT_EQ(wxGetTranslation("Choose a folder"), wxString::FromUTF8("选择文件夹"));
    EXPECT_NE(wxGetTranslation("&Cancel"), "&Cancel");
    // One line for the user instead, in the chosen language and naming it.
    const wxString note = AppLanguage_LocaleNote();
    EXPECT_EQ(note.Find('\n'), wxNOT_FOUND) << note;
    EXPECT_NE(note.Find(wxLocale::GetLanguageCanonicalName(wxLANGUAGE_CHINESE)), wxNOT_FOUND) << note;
    EXPECT_NE(note.Find(wxString::FromUTF8("区域设置")), wxNOT_FOUND) << note;
}

TEST_F(AppLanguage, EnglishLeavesTheTextsAsWritten)
{
    Store("Language=english\n[KavelConfig]\nPlcMsgScanThreadDisable=0\n");
    InitLanguage();
    EXPECT_EQ(AppLanguage_Chosen(), 1);
    EXPECT_EQ(wxGetTranslation("Choose a folder"), "Choose a folder");
    EXPECT_EQ(wxGetTranslation("&Cancel"), "&Cancel");
}

TEST_F(AppLanguage, ACatalogueInTheLanguageFolderWins)
{
    Store(std::string("Language=") + Chinese + "\n");
    const std::string mine = home.data() + "/KavelStudio/cfgLocale/zh_TW/LC_MESSAGES";
    fs::create_directories(mine);
    const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgid \"Choose a folder\"\nmsgstr \"Mine\"\n";
    ASSERT_TRUE(testutil::WriteFile(home.path() + "/mine.po", po));
    ASSERT_EQ(testutil::Run("msgfmt -o " + testutil::ShellQuote(mine + "/lang.mo") + " " +
                            testutil::ShellQuote(home.path() + "/mine.po")),
              0);
    InitLanguage();
    EXPECT_EQ(wxGetTranslation("Choose a folder"), "Mine");
}

TEST_F(AppLanguage, ScanSwitchAboveZeroKeepsTheScanThreadFromStarting)
{
    const struct {
        const char* stored;
        int value;
        bool thread;
    } cases[] = {{"1", 1, false}, {"-1", -1, true}, {"0", 0, true}, {"x", 0, true}};
    for (const auto& c : cases) {
        Store(std::string("[KavelConfig]\nPlcMsgScanThreadDisable=") + c.stored + "\n");
        InitLanguage();
        EXPECT_EQ(PlcMsgScanThreadDisable(), c.value) << c.stored;
        PlcMsgScanThread* thread = CreatPlcMsgScanThread();
        EXPECT_EQ(thread != nullptr, c.thread) << c.stored;
        if (thread)
            StopPlcMsgScanThread();
    }
}
