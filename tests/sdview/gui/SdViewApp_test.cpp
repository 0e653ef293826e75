// KavelSdView's application pieces in this process: folders, the language of the
// run, the options dialog and the main frame. Each test is its own process, so
// each may set the process locale once.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <wx/combobox.h>
#include <wx/menu.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdview/gui/OptionsDialog.h"
#include "sdview/gui/SdViewApp.h"
#include "sdview/lang/SdViewLanguage.h"
#include "support/InstallPoints.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/TestUtil.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;

namespace {

// Drives MyApp's static functions inside the test process: a test stores a language file under the
// guard's home folder, loads the language, makes the main frame and looks at the folders, menus
// and dialogs that result. MyApp's state belongs to no object, so the fixture resets it before and
// after the test body. The language file has to exist before LoadLanguage, which in turn comes
// before the main frame is made. A test leaves its frame in the shared pointer for the destructor
// to take down.
class AppTest : public ::testing::Test
{
protected:
    AppTest() { MyApp::ResetState(); }
    ~AppTest() override
    {
        // Destroy on a frame only schedules its deletion; the yield below lets that happen while
        // the guard and the log recorder, destroyed after this body, still exist.
        if (frame)
            frame->Destroy();
        guitest::Yield();
        MyApp::ResetState();
    }
    std::string LanguageFile() { return g.home() + "/KavelSD_Export/cfgLocale/KavelSD_Export.lng"; }
    // A failed ASSERT here returns from this helper alone: the failure is recorded, but the
    // calling test runs on.
    void StoreLanguage(const std::string& text)
    {
        fs::create_directories(g.home() + "/KavelSD_Export/cfgLocale");
        ASSERT_TRUE(testutil::WriteFile(LanguageFile(), "Language=" + text + "\n"));
    }

    sdtest::StateGuard g;
    testutil::LogRecorder log;
    sdfilefram* frame = nullptr;
};

} // namespace

TEST_F(AppTest, FoldersWithAndWithoutThePathOption)
{
    MyApp::ConfigDir();
    EXPECT_EQ(MyApp::LanguageDir(), wxString::FromUTF8(g.home() + "/KavelSD_Export/cfgLocale"));
    EXPECT_TRUE(fs::is_directory(g.home() + "/KavelSD_Export/cfgLocale"));

    const std::string dir = g.file("given");
    // The path takes effect through the next ConfigDir call, which makes the folder and moves
    // LanguageDir.
    MyApp::ConfigPath() = wxString::FromUTF8(dir);
    MyApp::ConfigDir();
    EXPECT_TRUE(fs::is_directory(dir + "/cfgLocale"));
    EXPECT_EQ(MyApp::LanguageDir(), wxString::FromUTF8(dir + "/cfgLocale"));
    EXPECT_EQ(SdCfg_Dir(), wxString::FromUTF8(g.setDir())) << "the format sets do not move";
}

TEST_F(AppTest, StoredEnglishInAnyCase)
{
    StoreLanguage("eNgLiSh");
    MyApp::LoadLanguage();
    EXPECT_EQ(MyApp::Language(), wxLANGUAGE_ENGLISH_US);
    vn5OptionsDialog dlg(nullptr, wxID_ANY, "Option");
    // The dialog has to turn the stored "eNgLiSh" into the spelling of its own list entry.
    dlg.ReadLanguage();
    EXPECT_EQ(dlg.LanguageBox()->GetValue(), "English");
}

TEST_F(AppTest, OtherStoredTextsGiveTheSystemDefault)
{
    for (const char* text : {"System Default", "", "Klingon"}) {
        StoreLanguage(text);
        MyApp::ConfigDir();
        // The text is parsed directly here because LoadLanguage may set the process locale and is
        // kept for one call after the loop, when "Klingon" is the text left in the file.
        EXPECT_EQ(SdViewLanguage_FromText(SdViewLanguage_Read(wxString::FromUTF8(LanguageFile()))),
                  wxLANGUAGE_DEFAULT);
        vn5OptionsDialog dlg(nullptr, wxID_ANY, "Option");
        dlg.ReadLanguage();
        EXPECT_EQ(dlg.LanguageBox()->GetValue(), "System Default") << text;
    }
    MyApp::LoadLanguage();
    EXPECT_EQ(MyApp::Language(), wxLANGUAGE_DEFAULT);
}

// The start as the program runs it after its command line: every point the
// viewer answers is installed when its window is there.
TEST_F(AppTest, TheStartInstallsEveryPointTheViewerAnswers)
{
    // These guards are locals, so they end before the fixture's destructor runs. That is why the
    // test destroys its frame itself at the end.
    ScopedInstall<const VersionResource*> version(InstallProgramVersion, nullptr);
    ScopedInstall<IHost*> host(InstallHost, nullptr);
    ScopedInstall<bool> directFinish(InstallFormatEditorDirectFinish, false);
    ScopedInstall<SdFrameOptionHandler> options(InstallSdFrameOptionHandler, nullptr);
    frame = MyApp::Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    const struct {
        const char* point;
        bool installed;
    } points[] = {
        {"InstallProgramVersion", InstallPoint_Installed(InstallProgramVersion)},
        {"InstallHost", InstallPoint_Installed(InstallHost)},
        {"InstallFormatEditorDirectFinish", InstallPoint_Installed(InstallFormatEditorDirectFinish)},
        {"InstallSdFrameOptionHandler", InstallPoint_Installed(InstallSdFrameOptionHandler)},
    };
    for (const auto& p : points)
        EXPECT_TRUE(p.installed) << p.point;
    frame->Destroy();
    // Cleared so that the destructor does not destroy the frame a second time.
    frame = nullptr;
    guitest::Yield();
}

TEST_F(AppTest, OptionsDialogStoresTheChoiceForTheNextStart)
{
    MyApp::LoadLanguage();
    frame = MyApp::CreateMainFrame();
    EXPECT_TRUE(frame->IsMaximized());
    const wxSize least = frame->GetMinSize();
    EXPECT_GE(least.x, frame->FromDIP(800));
    EXPECT_GE(least.y, frame->FromDIP(600));
    guitest::Yield(100);
    sdgui::ModalDriver driver;

    // Cancel: no file is made.
    driver.ExpectClass<vn5OptionsDialog>([](vn5OptionsDialog* d) { d->EndModal(wxID_CANCEL); });
    sdgui::Command(frame, SdFrame_IdOption);  // not bound without the program's handler
    // The scripted cancel is still waiting, which shows that no dialog opened. The same entry then
    // serves the second command, once the handler is installed on a frame that already exists.
    EXPECT_EQ(driver.Pending(), 1u);
    ScopedInstall options(InstallSdFrameOptionHandler, &MyApp::ShowOptions);
    sdgui::Command(frame, SdFrame_IdOption);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_FALSE(fs::exists(LanguageFile()));

    // Chinese and OK: exactly that text, the running program keeps its language.
    const wxString chinese = wxString::FromUTF8("简体中文(Chinese Simplified)");
    // Filled in while the dialog is open and compared after ShowOptions has returned.
    wxSize size, best;
    wxPoint centre, frameCentre;
    driver.ExpectClass<vn5OptionsDialog>([&](vn5OptionsDialog* d) {
        size = d->GetSize();
        best = d->GetBestSize();
        const wxRect r = d->GetScreenRect(), f = frame->GetScreenRect();
        centre = wxPoint(r.x + r.width / 2, r.y + r.height / 2);
        frameCentre = wxPoint(f.x + f.width / 2, f.y + f.height / 2);
        EXPECT_EQ(d->LanguageBox()->GetValue(), "System Default");
        std::string problem;
        EXPECT_EQ(sdgui::VisualFocusOrder(d, &problem), (std::vector<int>{Options_IdLanguage, wxID_OK, wxID_CANCEL}));
        EXPECT_EQ(problem, "");
        // Index 2 must be the Chinese entry, as the stored text is compared with it below; a
        // change in the order of the list breaks this.
        d->LanguageBox()->SetSelection(2);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    MyApp::ShowOptions(frame);
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_NE(size, wxSize(400, 300));
    EXPECT_EQ(size, best);
    // Halving whole pixels rounds down, for example a width of 401 gives 200, so the centres may
    // differ slightly.
    EXPECT_LE(std::abs(centre.x - frameCentre.x), 2);
    EXPECT_LE(std::abs(centre.y - frameCentre.y), 2);
    std::string stored;
    ASSERT_TRUE(testutil::ReadFile(LanguageFile(), stored));
    EXPECT_EQ(stored, "Language=" + chinese.ToStdString(wxConvUTF8) + "\n");
    // Still English: the language was loaded before the file existed, and storing a choice does
    // not reload it.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "&File");
}

TEST_F(AppTest, ChineseAfterARestartWithoutTheSystemLocale)
{
    StoreLanguage("简体中文(Chinese Simplified)");
    // No compiled locales at all: the catalogue still applies.
    testutil::WithLocalePath(g.file("no-locales"), [] { MyApp::LoadLanguage(); });
    EXPECT_EQ(MyApp::Language(), wxLANGUAGE_CHINESE_SIMPLIFIED);
    // The library's complaint would be a message box before the window: nothing is logged.
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
    frame = MyApp::CreateMainFrame();
    // The label comes back with its mnemonic mark, so the ampersand belongs to the expected text.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), wxString::FromUTF8("文件(&F)"));
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(1), wxString::FromUTF8("格式设置"));
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("SD数据文件查看"));
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(frame), "sdview-zh_CN");
}

TEST_F(AppTest, CatalogueInTheLanguageFolderWins)
{
    StoreLanguage("简体中文(Chinese Simplified)");
    const std::string mine = g.home() + "/KavelSD_Export/cfgLocale/zh_CN/LC_MESSAGES";
    fs::create_directories(mine);
    // The entry with the empty msgid is the header that declares the charset. The doubled
    // backslash writes a literal \n into the file, while the single ones end its lines.
    const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgid \"&File\"\nmsgstr \"Mine(&F)\"\n";
    ASSERT_TRUE(testutil::WriteFile(g.file("mine.po"), po));
    ASSERT_EQ(testutil::Run("msgfmt -o " + testutil::ShellQuote(mine + "/lang.mo") + " " +
                            testutil::ShellQuote(g.file("mine.po"))),
              0);
    MyApp::LoadLanguage();
    frame = MyApp::CreateMainFrame();
    // The program's own catalogue would give the Chinese label checked in the previous test, so
    // this text can only come from the file made here.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "Mine(&F)");
}

TEST_F(AppTest, MainFramePagesWithTheSpinButtonThroughTheDisplay)
{
    // As a user in Chinese meets it.
    StoreLanguage("简体中文(Chinese Simplified)");
    MyApp::LoadLanguage();
    frame = MyApp::CreateMainFrame();
    const std::string path = g.file("230101");
    ASSERT_TRUE(sdtest::WriteLog(path, std::string(sdtest::FixtureArgs()) + " --records 45"));
    sdgui::ScriptedChooser chooser;
    // The path is queued before the open command is sent, so that the chooser has its answer
    // ready.
    chooser.opens.push_back(wxString::FromUTF8(path));
    sdgui::Command(frame, SdFrame_IdOpen);
    guitest::Yield();
    // The 45 is the record count written to the log above; the two must change together.
    sdgui::PageThroughTheDisplay({frame->PageSpin(), frame->OffsetText(), frame->RecordList()}, 20, 45);
}
