// KavelStudio started in Chinese on a machine without the Chinese locale (LOCPATH
// names an empty folder, so the C library has no locale at all): the main window
// comes up without a message box, the missing locale is one line on standard error,
// and the menu bar, the workspace tree and the communication settings page are
// in Chinese. Once as a program, once in the test application.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/ShellApp.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/gui/SplashLogo.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/CommandLine.h"
#include "app/shell/ShellGlobals.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/link/Rs232.h"
#include "comm/modbus/ModbusTypes.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ProgramRun.h"
#include "tests/common/gui/WindowTree.h"

namespace fs = std::filesystem;

namespace {

const char* const kChinese = "简体中文(Chinese Simplified)";

std::string LanguageFile(const shelltest::ShellHome& home)
{
    return home.data() + "/KavelStudio/cfgLocale/KavelStudio.lng";
}

// The labels of a window and of everything below it.
void CollectLabels(wxWindow* w, std::vector<wxString>& out)
{
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxRadioButton*>(w) ||
        dynamic_cast<wxCheckBox*>(w))
        out.push_back(w->GetLabel());
    for (wxWindow* child : w->GetChildren())
        CollectLabels(child, out);
}

bool Contains(const std::vector<wxString>& texts, const char* utf8)
{
    const wxString wanted = wxString::FromUTF8(utf8);
    for (const wxString& t : texts)
        if (t.Find(wanted) != wxNOT_FOUND)
            return true;
    return false;
}

void CollectItems(wxTreeCtrl* tree, const wxTreeItemId& item, std::vector<wxString>& out)
{
    if (!item.IsOk())
        return;
    out.push_back(tree->GetItemText(item));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        CollectItems(tree, child, out);
}

int CountLines(const std::string& text, const std::string& part)
{
    int n = 0;
    std::string line;
    for (std::istringstream in(text); std::getline(in, line);)
        n += line.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST(KavelStudioInChinese, TheProgramShowsItsWindowWithoutTheSystemLocale)
{
    shelltest::ShellHome home;
    home.Write(LanguageFile(home), std::string("Language=") + kChinese + "\n");
    fs::create_directories(home.path() + "/no-locales");
    const std::string errors = home.path() + "/stderr.txt";
    // A message box raised before the main window would keep it from ever appearing
    // (the program is then ended by the time limit).
    const guitest::ProgramRun run = guitest::RunUntilWindowThenClose(
        shelltest::KavelStudioEnv(home) + "LOCPATH=" + testutil::ShellQuote(home.path() + "/no-locales") +
            " LANG=zh_CN.UTF-8 timeout -k 5 180 " + shelltest::KavelStudioPath() + " >/dev/null 2>" +
            testutil::ShellQuote(errors),
        "KavelStudio");
    ASSERT_TRUE(run.windowShown);
    EXPECT_EQ(run.exitStatus, 0);
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(errors, text));
    // The one line about the locale, in Chinese, naming the language the library was asked for.
    EXPECT_EQ(CountLines(text, "区域设置"), 1) << text;
}

// The toolkit's own texts (file chooser, its questions, stock buttons) are in
// Chinese as well: without a Chinese locale in the system the program takes
// C.UTF-8 and the toolkit's Chinese catalogue, with one (compiled into the
// folder LOCPATH names, while the environment names another locale) that
// locale, and then it has nothing to say about a missing locale.
TEST(KavelStudioInChinese, TheToolkitTakesChineseWithAndWithoutTheSystemLocale)
{
    const bool toolkitChinese = fs::exists("/usr/share/locale/zh_CN/LC_MESSAGES/gtk30.mo");
    const std::string compiled = testutil::ChineseLocaleFolder();
    struct Case {
        std::string locales;
        const char* lang;
        int notes;
    };
    shelltest::ShellHome home;
    home.Write(LanguageFile(home), std::string("Language=") + kChinese + "\n");
    fs::create_directories(home.path() + "/no-locales");
    std::vector<Case> cases {{home.path() + "/no-locales", "zh_CN.UTF-8", 1}};
    if (!compiled.empty())
        cases.push_back({compiled, "C.UTF-8", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locales);
        const std::string errors = home.path() + "/stderr.txt";
        const std::string toolkitCatalogue = "/zh_CN/LC_MESSAGES/gtk30.mo";
        const std::string systemLocale = c.locales + "/zh_CN.UTF-8/LC_CTYPE";
        std::string maps;
        const guitest::ProgramRun run = guitest::RunMappedUntilWindowThenClose(
            shelltest::KavelStudioEnv(home) + "LOCPATH=" + testutil::ShellQuote(c.locales) + " LANG=" + c.lang +
                " timeout -k 5 180",
            shelltest::KavelStudioPath(), ">/dev/null 2>" + testutil::ShellQuote(errors), "KavelStudio",
            [&](const std::string& m) { return !toolkitChinese || m.find(toolkitCatalogue) != std::string::npos; },
            maps);
        ASSERT_TRUE(run.windowShown);
        EXPECT_EQ(run.exitStatus, 0);
        if (toolkitChinese) {
            EXPECT_NE(maps.find(toolkitCatalogue), std::string::npos) << maps;
        }
        EXPECT_EQ(maps.find(systemLocale) != std::string::npos, c.notes == 0) << maps;
        std::string text;
        ASSERT_TRUE(testutil::ReadFile(errors, text));
        EXPECT_EQ(CountLines(text, "区域设置"), c.notes) << text;
    }
    if (compiled.empty())
        GTEST_SKIP() << "localedef could not compile zh_CN.UTF-8: only the run without the locale was made";
}

namespace {

// The application in this process, started as its main does with Chinese in a
// fresh language file and no system locales.
class ChineseRun : public AppRun
{
protected:
    ChineseRun() : AppRun(AppRun::Deferred {})
    {
        home.Write(LanguageFile(home), std::string("Language=") + kChinese + "\n");
        testutil::WithLocalePath(home.path() + "/no-locales", [] { ShellApp_Construct(); });
    }
    ~ChineseRun() override
    {
        if (dialog)
            dialog->Destroy();
    }

    testutil::LogRecorder log;
    wxWeakRef<wxDialog> dialog;
};

} // namespace

TEST_F(ChineseRun, MenuBarWorkspaceTreeAndCommunicationPageInChinese)
{
    ASSERT_NE(Start({}), nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(AppLanguage_Chosen(), 2);
    EXPECT_FALSE(AppLanguage_LocaleNote().empty());
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w)) {
            EXPECT_FALSE(d->IsModal()) << d->GetTitle();
        }

    // The menu bar: the translated titles and items in Chinese.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int tools = bar->FindMenu(wxString::FromUTF8("工具"));
    ASSERT_NE(tools, wxNOT_FOUND);
    EXPECT_EQ(bar->GetMenuLabel(static_cast<size_t>(tools)), wxString::FromUTF8("工具(&T)"));
    std::vector<wxString> items;
    for (wxMenuItem* item : bar->GetMenu(static_cast<size_t>(tools))->GetMenuItems())
        items.push_back(item->GetItemLabel());
    EXPECT_TRUE(Contains(items, "选项(&O)...")) << items.size();
    EXPECT_TRUE(Contains(items, "信息输出栏"));

    // The workspace tree.
    ASSERT_NE(frame->GetWorkspacePanel(), nullptr);
    wxTreeCtrl* tree = guitest::FindBelow<wxTreeCtrl>(frame->GetWorkspacePanel()->Window());
    ASSERT_NE(tree, nullptr);
    std::vector<wxString> nodes;
    CollectItems(tree, tree->GetRootItem(), nodes);
    EXPECT_TRUE(Contains(nodes, "上位机通讯设置")) << nodes.size();

    // The communication settings page the tree's first node opens, on the serial link.
    GetRS232().Settings().eMode = MB_MODE_RTU;
    auto* settings = new CComSelDlg(frame, wxID_ANY, _("communication settings"));
    dialog = settings;
    settings->Show();
    guitest::Yield(20);
    EXPECT_EQ(settings->GetTitle(), wxString::FromUTF8("通讯设置"));
    std::vector<wxString> labels;
    CollectLabels(settings, labels);
    EXPECT_TRUE(Contains(labels, "端口选择"));
    EXPECT_TRUE(Contains(labels, "串口"));
    EXPECT_TRUE(Contains(labels, "波特率"));
    EXPECT_TRUE(Contains(labels, "校验"));
}
