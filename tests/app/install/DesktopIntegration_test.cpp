// What `cmake --install` lays out for the desktop: both programs' entries as the
// desktop's validator reads them and their Chinese names, KavelStudio's icon at the theme's sizes, and its
// project file type as the desktop's own tools answer it, in either case.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

namespace {

// The values of an entry's keys, by key.
std::map<std::string, std::string> EntryKeys(const std::string& text)
{
    return testutil::KeyValueLines(text);
}

// Width and height from a PNG file's header; 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
    std::string bytes;
    if (!testutil::ReadFile(path, bytes) || bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

class DesktopIntegration : public ::testing::Test
{
protected:
    // Installed once for the suite, staged below DESTDIR for the prefix /opt/kavel.
    static void SetUpTestSuite()
    {
        stage_ = new testutil::TempDir;
        installed_ = testutil::Run("DESTDIR=" + testutil::ShellQuote(stage_->path()) + " cmake --install " +
                                       testutil::ShellQuote(testutil::BuildDir()) + " --prefix /opt/kavel 2>&1",
                                   &installLog_) == 0;
    }
    static void TearDownTestSuite()
    {
        delete stage_;
        stage_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static std::string Staged(const std::string& path) { return stage_->path() + path; }

    static testutil::TempDir* stage_;
    static bool installed_;
    static std::string installLog_;
};

testutil::TempDir* DesktopIntegration::stage_ = nullptr;
bool DesktopIntegration::installed_ = false;
std::string DesktopIntegration::installLog_;

} // namespace

TEST_F(DesktopIntegration, BothEntriesAreValidAndNameWhatIsInstalled)
{
    for (const char* name : {"kavelstudio", "kavelsdview"}) {
        SCOPED_TRACE(name);
        const std::string entry = Staged(std::string("/opt/kavel/share/applications/") + name + ".desktop");
        std::string text;
        ASSERT_TRUE(testutil::ReadFile(entry, text));
        std::string report;
        EXPECT_EQ(testutil::Run("desktop-file-validate " + testutil::ShellQuote(entry) + " 2>&1", &report), 0)
            << report;
        EXPECT_EQ(report, "");
        const auto keys = EntryKeys(text);
        ASSERT_TRUE(keys.count("Exec"));
        ASSERT_TRUE(keys.count("Icon"));
        // The program and the icon the entry names, where the install put them.
        const std::string exec = keys.at("Exec").substr(0, keys.at("Exec").find(' '));
        EXPECT_EQ(exec.rfind("/opt/kavel/bin/", 0), 0u) << exec;
        EXPECT_TRUE(fs::is_regular_file(Staged(exec))) << exec;
        EXPECT_NE(fs::status(Staged(exec)).permissions() & fs::perms::owner_exec, fs::perms::none);
        EXPECT_TRUE(fs::is_regular_file(Staged(keys.at("Icon")))) << keys.at("Icon");
    }
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(Staged("/opt/kavel/share/applications/kavelstudio.desktop"), text));
    const auto keys = EntryKeys(text);
    EXPECT_EQ(keys.at("Exec"), "/opt/kavel/bin/KavelStudio %f") << "a file manager passes the project";
    EXPECT_EQ(keys.at("MimeType"), "application/x-kavelstudio-project;");
    EXPECT_EQ(keys.at("StartupWMClass"), "KavelStudio") << "the main window's WM_CLASS";
}

// A desktop in Chinese names and describes both programs in Chinese.
TEST_F(DesktopIntegration, BothEntriesNameTheProgramsInChinese)
{
    const std::map<std::string, std::map<std::string, std::string>> chinese = {
        {"kavelstudio",
         {{"Name[zh_CN]", "KavelStudio 梯形图编程"},
          {"GenericName[zh_CN]", "梯形图编程"},
          {"Comment[zh_CN]", "编写、编译并下载 Kavel 控制器的梯形图程序"}}},
        {"kavelsdview",
         {{"Name[zh_CN]", "KavelSdView SD数据记录查看器"},
          {"GenericName[zh_CN]", "SD数据记录查看器"},
          {"Comment[zh_CN]", "查看 Kavel 控制器的数据记录文件，并导出为 .xls 工作簿"}}},
    };
    for (const auto& [name, texts] : chinese) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(testutil::ReadFile(Staged("/opt/kavel/share/applications/" + name + ".desktop"), text));
        const auto keys = EntryKeys(text);
        for (const auto& [key, value] : texts) {
            ASSERT_TRUE(keys.count(key)) << key;
            EXPECT_EQ(keys.at(key), value) << key;
        }
    }
}

TEST_F(DesktopIntegration, IconAtTheThemesSizes)
{
    for (uint32_t n : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const std::string icon = Staged("/opt/kavel/share/icons/hicolor/" + size + "/apps/kavelstudio.png");
        EXPECT_EQ(PngSize(icon), std::make_pair(n, n)) << icon;
    }
}

// The package as a desktop would take it in: its database made by
// update-mime-database in a data folder of the test's own, asked through xdg-mime.
TEST_F(DesktopIntegration, ProjectFilesHaveTheirTypeInEitherCase)
{
    testutil::TempDir data;
    fs::create_directories(data.file("mime/packages"));
    fs::copy_file(Staged("/opt/kavel/share/mime/packages/kavelstudio.xml"), data.file("mime/packages/kavelstudio.xml"));
    std::string out;
    ASSERT_EQ(testutil::Run("update-mime-database " + testutil::ShellQuote(data.file("mime")) + " 2>&1", &out), 0)
        << out;
    const std::string env = "XDG_DATA_HOME=" + testutil::ShellQuote(data.path()) + " XDG_DATA_DIRS=" +
                            testutil::ShellQuote(data.path()) + ":/usr/share XDG_CURRENT_DESKTOP=GNOME ";
    testutil::TempDir files;
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"pump.devx", "application/x-kavelstudio-project"}, {"PUMP.DEVX", "application/x-kavelstudio-project"},
        {"Pump.DevX", "application/x-kavelstudio-project"}, {"line.dev6", "application/x-kavelstudio-project"},
        {"LINE.DEV", "application/x-kavelstudio-project"},
    };
    for (const auto& c : cases) {
        const std::string file = files.file(c.name);
        ASSERT_TRUE(testutil::WriteFile(file, std::string("\x1f\x8b\x08\x00 project bytes\n", 20)));
        out.clear();
        EXPECT_EQ(testutil::Run(env + "xdg-mime query filetype " + testutil::ShellQuote(file) + " 2>&1", &out), 0)
            << out;
        EXPECT_EQ(out, std::string(c.type) + "\n") << c.name;
    }
}
