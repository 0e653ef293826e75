// KavelStudio in Chinese, in the test application, once without the system's
// Chinese locale and once with it (compiled into a folder LOCPATH names, the
// toolkit's locale set as the program's main sets it): the texts the program
// looks up through tables and variables (the configuration tree's page names,
// the protocol titles of the channel pages, a file error) are Chinese, the tag
// page under its Chinese name still finds its tag list, and so are the buttons
// GTK draws for the program (Apply, Default and Clear, the message boxes' OK,
// Yes, No and Cancel, the About box's OK), read from the real GTK widgets; the
// welcome page is the Chinese quick start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/ShellApp.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "app/shell/AppLanguage.h"
#include "app/shell/CommandIds.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/ModelLoader.h"
#include "config/gui/WidgetsPage.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "editor/gui/views/WelcomeFrame.h"
#include "editor/views/SysBlockPlan.h"
#include "ladder/doc/LadderDoc.h"
#include "support/host/Host.h"
#include "tests/app/gui/ChineseAppRun.h"
#include "tests/common/TestUtil.h"
#include "tests/common/WxText.h"
#include "tests/common/gui/GtkTexts.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/WindowTree.h"

namespace {

using testutil::Utf8;

// The buttons of a window and below it, by id.
void CollectButtons(wxWindow* w, std::multimap<int, wxButton*>& out)
{
    if (auto* b = dynamic_cast<wxButton*>(w))
        out.emplace(b->GetId(), b);
    for (wxWindow* child : w->GetChildren())
        CollectButtons(child, out);
}

bool HasLatinWordOnly(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Looks at the dialog that is about to be shown modally: the text GTK draws on
// its OK button; the dialog is not shown and answers OK.
class ModalOkText : public wxModalDialogHook
{
public:
    ModalOkText() { Register(); }
    ~ModalOkText() override { Unregister(); }
    std::string okText;
    int seen = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++seen;
        okText = gtktexts::ShownText(dialog->FindWindow(wxID_OK));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// With the system's locale or without it.
class ChineseLookups : public ChineseAppRun
{
protected:
    void SetUp() override
    {
        if (!constructed)
            GTEST_SKIP() << "localedef could not compile zh_CN.UTF-8 here";
        ASSERT_NE(Start({}), nullptr);
        ASSERT_EQ(AppLanguage_Chosen(), 2);
        EXPECT_EQ(AppLanguage_LocaleNote().empty(), GetParam()) << Utf8(AppLanguage_LocaleNote());
    }
    // The system block frame over the shipped KV-M20 model.
    CSysBlockFrame* OpenConfiguration()
    {
        cfgMachine_LoadAll();
        if (!ConfigDoc_Create("KV-M20"))
            return nullptr;
        auto* sysblock = dynamic_cast<CSysBlockFrame*>(frame->OpenSysBlockView());
        guitest::Yield(30);
        return sysblock;
    }
    void Select(CSysBlockFrame* sysblock, int node)
    {
        wxCommandEvent e(wxEVT_MENU, SysBlock_SelectFirst + node);
        sysblock->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }
};

} // namespace

TEST_P(ChineseLookups, ConfigurationPageNamesProtocolTitlesAndTheirButtons)
{
    CSysBlockFrame* sysblock = OpenConfiguration();
    ASSERT_NE(sysblock, nullptr);
    // The tag page, under its Chinese name, still holds the tag list.
    EXPECT_NE(TagList_GetCurrent(), nullptr);
    std::set<std::string> names;
    std::set<std::string> titles;
    std::set<std::string> buttonTexts;
    int pagesWithApply = 0;
    for (int n = 0; n < sysblock->NodeCount(); ++n) {
        const std::string name = Utf8(sysblock->Book()->GetPageText(static_cast<size_t>(n)));
        names.insert(name);
        Select(sysblock, n);
        _WidgetsPage* page = sysblock->GetCurrentPage();
        if (!page)
            continue;
        std::multimap<int, wxButton*> buttons;
        CollectButtons(page, buttons);
        for (int id : {static_cast<int>(wxID_APPLY), static_cast<int>(wxID_DEFAULT)}) {
            const auto [first, last] = buttons.equal_range(id);
            for (auto it = first; it != last; ++it) {
                const std::string shown = gtktexts::ShownText(it->second);
                buttonTexts.insert(shown);
                EXPECT_FALSE(HasLatinWordOnly(shown)) << name << ": " << shown;
            }
            pagesWithApply += id == wxID_APPLY && first != last;
        }
        // A channel page's protocols, under their titles.
        if (wxBookCtrlBase* protocols = guitest::FindBelow<wxBookCtrlBase>(page))
            for (size_t p = 0; p < protocols->GetPageCount(); ++p)
                titles.insert(Utf8(protocols->GetPageText(p)));
    }
    // The page names of the catalogue, in Chinese, numbered or not (dlog1 ...).
    for (const std::string& name : names)
        for (const std::string english : {"MCU", "retentiverange", "inputfillter", "tagedit", "dlog", "ethNethwPort",
                                          "soedi", "soeai", "emailsend"})
            EXPECT_FALSE(name.rfind(english, 0) == 0 &&
                         name.find_first_not_of("0123456789", english.size()) == std::string::npos)
                << name;
    for (const char* chinese : {"MCU参数", "断电保持范围", "输入滤波", "标签编辑"})
        EXPECT_EQ(names.count(chinese), 1u) << chinese << " among " << names.size();
    // The protocol titles of the channel pages.
    ASSERT_FALSE(titles.empty());
    for (const std::string& title : titles)
        EXPECT_FALSE(HasLatinWordOnly(title)) << title;
    EXPECT_GT(pagesWithApply, 5);
    EXPECT_EQ(buttonTexts.count("应用(A)"), 1u);
    EXPECT_EQ(buttonTexts.count("默认"), 1u) << buttonTexts.size();
}

TEST_P(ChineseLookups, TagTestDialogClearsInChinese)
{
    auto* dialog = new dlghashtest(frame, wxID_ANY, "hash");
    wxWeakRef<wxDialog> alive(dialog);
    dialog->Show();
    guitest::Yield(20);
    EXPECT_EQ(gtktexts::ShownText(dialog->FindWindow(wxID_CLEAR)), "清除(C)");
    EXPECT_EQ(gtktexts::ShownText(dialog->FindWindow(wxID_COPY)), "拷贝(C)");
    if (alive)
        alive->Destroy();
    guitest::Yield(20);
}

TEST_P(ChineseLookups, MessageBoxesAndTheAboutBoxAnswerInChinese)
{
    {
        gtktexts::MessageDialogAnswer answer(gtktexts::Cancel);
        EXPECT_EQ(Host().Message("?", "KavelStudio", IHost::StyleYesNoCancel | IHost::IconQuestion), IHost::Cancel);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(answer.Button(gtktexts::Yes), "是(Y)");
        EXPECT_EQ(answer.Button(gtktexts::No), "否(N)");
        EXPECT_EQ(answer.Button(gtktexts::Cancel), "取消");
    }
    {
        gtktexts::MessageDialogAnswer answer(gtktexts::Ok);
        EXPECT_EQ(Host().Message("!", "KavelStudio", IHost::StyleOk | IHost::IconInfo), IHost::Ok);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(answer.Button(gtktexts::Ok), "确定");
    }
    // A file the project cannot be read from: the message and its button.
    {
        gtktexts::MessageDialogAnswer answer(gtktexts::Ok);
        const std::string missing = home.path() + "/missing.dev";
        CLadderDoc doc;
        EXPECT_FALSE(doc.OpenKeepViews(wxString::FromUTF8(missing)));
        ASSERT_TRUE(answer.Answered());
        EXPECT_NE(answer.Text().find("无法打开" + missing + "。"), std::string::npos) << answer.Text();
        EXPECT_EQ(answer.Title(), "文件错误");
        EXPECT_EQ(answer.Button(gtktexts::Ok), "确定");
    }
    ModalOkText about;
    wxCommandEvent command(wxEVT_MENU, Cmd::About);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(about.seen, 1);
    EXPECT_EQ(about.okText, "确定(O)");
}

TEST_P(ChineseLookups, TheWelcomePageIsTheChineseQuickStart)
{
    EXPECT_TRUE(WelcomePageHost().QuickStartPath().EndsWith("/help/htmlDoc/QuickStart_zh_CN.html"))
        << Utf8(WelcomePageHost().QuickStartPath());
    wxCommandEvent command(wxEVT_MENU, Cmd::WelcomePage);
    frame->GetEventHandler()->ProcessEvent(command);
    guitest::Yield(50);
    auto* page = dynamic_cast<CWelcomeFrame*>(frame->FindChildView("wel"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ShownFile().EndsWith("QuickStart_zh_CN.html")) << Utf8(page->ShownFile());
}

INSTANTIATE_TEST_SUITE_P(SystemLocale, ChineseLookups, ::testing::Values(false, true), ChineseAppRun::LocaleName);
