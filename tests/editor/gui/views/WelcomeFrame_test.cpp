// The welcome page with the embedded web view (WebKit under the test display)
// and with the HTML window it falls back to: what it shows, its size, and where
// links go.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/webview.h>

#include "editor/InstallPoints.h"
#include "editor/gui/views/WelcomeFrame.h"
#include "tests/common/ProgramCatalogue.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// The application's part, recorded.
class RecordingWelcomeHost : public IWelcomePageHost
{
public:
    // The tests set path before they open the page, so the page is built on the file they chose.
    wxString QuickStartPath() const override { return path; }
    wxString AboutHtml() const override { return "<html><body><p id='about'>About KavelStudio page</p></body></html>"; }
    void OpenOutside(const wxString& url) override { opened.push_back(url); }
    void PageClosed(CWelcomeFrame& page) override { closed.push_back(&page); }
    // The flag can only switch the web view off. With webView true, the default host's own answer
    // decides.
    bool UseWebView() const override { return webView && IWelcomePageHost::UseWebView(); }

    wxString path;
    bool webView = true;
    std::vector<wxString> opened;
    // Kept for counting. A page recorded here may already be destroyed, so the pointers must not
    // be followed.
    std::vector<CWelcomeFrame*> closed;
};

class WelcomeFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Turns off WebKit's accelerated compositing. It has to be set before a web view exists,
        // because the processes WebKit starts inherit the environment.
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
        // The copy the build puts into the program's data folder.
        host.path = IWelcomePageHost().QuickStartPath();
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(800, 600));
        main->Show();
        guitest::Yield(100);
    }
    void TearDown() override
    {
        // The page is null when a test was skipped before Open() or has destroyed the page itself.
        // It goes before its parent frame, and the yields let the events of each step run, since a
        // frame's Destroy() only queues its deletion.
        if (page)
            page->Destroy();
        guitest::Yield(50);
        main->Destroy();
        guitest::Yield(50);
    }
    void Open()
    {
        // The host must be installed and its path and webView set by now. A later change needs a
        // new page to show up, as the HTML window test does.
        page = new CWelcomeFrame(main, wxID_ANY, "::Welcome::");
        guitest::Yield(100);
    }
    // Waits until `ready` holds (at most 20 s on a busy machine): the web view
    // loads in processes of its own, and says it is not busy before it starts.
    bool WaitFor(const std::function<bool()>& ready)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            guitest::Yield(50);
            // Needs a page with a web view, since WebView() is followed without a check. IsBusy()
            // comes first, so a `ready` that runs a script is not called during a load.
            if (!page->WebView()->IsBusy() && ready())
                return true;
        }
        return false;
    }
    // The quick-start page is shown: it has its title.
    bool QuickStartShown()
    {
        // The search is case-sensitive and in English, so it does not recognise the Chinese page
        // or the about text, which has no title.
        return WaitFor([&] { return page->WebView()->GetCurrentTitle().Find("quick start") != wxNOT_FOUND; });
    }

    // Empty while the page has no body yet.
    wxString BodyText()
    {
        wxString text;
        // A script that fails gives the same empty text as a missing body, so a caller in
        // WaitFor() just polls again.
        if (!page->WebView()->RunScript("document.body ? document.body.innerText : ''", &text))
            return wxString();
        return text;
    }

    RecordingWelcomeHost host;
    // Declared after host and therefore destroyed before it, so the host outlives its
    // installation.
    ScopedInstall<IWelcomePageHost*> installed{InstallWelcomePageHost, &host};
    wxAuiMDIParentFrame* main = nullptr;
    // A test that destroys the page must set this back to null, or TearDown() would destroy it a
    // second time.
    CWelcomeFrame* page = nullptr;
};

} // namespace

TEST_F(WelcomeFrameTest, ShowsTheQuickStartFileAndFollowsTheWindowSize)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no web view back end";
    Open();
    ASSERT_NE(page->WebView(), nullptr);
    EXPECT_EQ(page->GetName(), "wel");
    ASSERT_TRUE(QuickStartShown()) << page->WebView()->GetCurrentTitle();
    // The URL is turned back into a file name first, so that both sides are compared as paths and
    // URL escapes make no difference.
    EXPECT_EQ(wxFileName::URLToFileName(page->WebView()->GetCurrentURL()).GetFullPath(),
              wxFileName(host.path).GetFullPath());

    // The second size is smaller than the first, so the content has to shrink with the window too.
    // The yield lets the size events arrive before the comparison.
    for (const wxSize size : {wxSize(500, 400), wxSize(300, 200)}) {
        page->SetSize(size);
        guitest::Yield(100);
        EXPECT_EQ(page->Content()->GetSize(), page->GetClientSize());
    }
    // Anchors of the page stay inside it.
    EXPECT_TRUE(page->StaysInside(page->WebView()->GetCurrentURL() + "#ladder"));
}

// The quick start tells what the program does: a compile stops at its first
// error and the ladder's cursor goes to the element at fault.
TEST_F(WelcomeFrameTest, TheQuickStartSaysWhereACompileErrorIsShown)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no web view back end";
    Open();
    ASSERT_TRUE(QuickStartShown());
    wxString body;
    // The title can be there before the body. The lambda keeps the text it read last, so the
    // checks below and their messages use the same text.
    ASSERT_TRUE(WaitFor([&] { return !(body = BodyText()).empty(); }));
    EXPECT_NE(body.Find("The compile stops at the first error"), wxNOT_FOUND) << body;
    EXPECT_NE(body.Find("goes to the element at fault"), wxNOT_FOUND) << body;
    EXPECT_EQ(body.Find("Double-click"), wxNOT_FOUND) << body;
}

// In Chinese the page beside the English one, in Chinese.
TEST_F(WelcomeFrameTest, InChineseShowsTheChineseQuickStart)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no web view back end";
    {
        // The path is chosen by the interface language at the moment of the call, so the catalogue
        // is needed only inside this block. The page opens later from the stored path.
        testutil::ProgramCatalogue chinese;
        ASSERT_TRUE(chinese.Loaded()) << "the program's catalogue is built by the target kavel_locale";
        host.path = IWelcomePageHost().QuickStartPath();
    }
    EXPECT_TRUE(host.path.EndsWith("/help/htmlDoc/QuickStart_zh_CN.html")) << host.path;
    Open();
    // The whole title is compared, because QuickStartShown() looks for the English words.
    const wxString title = wxString::FromUTF8("KavelStudio 快速入门");
    ASSERT_TRUE(WaitFor([&] { return page->WebView()->GetCurrentTitle() == title; }))
        << page->WebView()->GetCurrentTitle();
    wxString body;
    ASSERT_TRUE(WaitFor([&] { return !(body = BodyText()).empty(); }));
    EXPECT_NE(body.Find(wxString::FromUTF8("编译在第一个错误处停止")), wxNOT_FOUND) << body;
    EXPECT_NE(body.Find(wxString::FromUTF8("光标移到出错的元件上")), wxNOT_FOUND) << body;
}

TEST_F(WelcomeFrameTest, WithoutTheFileShowsTheAboutText)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no web view back end";
    // The folder does not exist, so the page has no file to load and must turn to AboutHtml().
    host.path = wxString::FromUTF8(testutil::BuildDir()) + "/no-such-folder/QuickStart.html";
    Open();
    ASSERT_NE(page->WebView(), nullptr);
    EXPECT_TRUE(page->ShownFile().empty());
    EXPECT_TRUE(WaitFor([&] { return BodyText().Find("About KavelStudio page") != wxNOT_FOUND; })) << BodyText();
}

TEST_F(WelcomeFrameTest, OutsideAddressesOpenInTheSystemBrowserOnly)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no web view back end";
    Open();
    ASSERT_TRUE(QuickStartShown());
    const wxString home = page->WebView()->GetCurrentURL();
    struct Case {
        const char* url;
        bool toBrowser;
    };
    // Web addresses must reach the host. A local file outside the help must be neither shown nor
    // handed to the browser.
    const Case cases[] = {
        {"https://example.com/kavel", true},
        {"http://192.0.2.1/", true},
        {"file:///etc/hostname", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        host.opened.clear();
        EXPECT_TRUE(page->WebView()->RunScript(wxString::Format("window.location.href = '%s';", c.url)));
        // The result of this wait is not checked, because the comparison of host.opened below
        // reports a missing call. When no call is expected there is no event to wait for, so a
        // fixed second gives a wrong one time to appear.
        if (c.toBrowser)
            WaitFor([&] { return !host.opened.empty(); });
        else
            guitest::Yield(1000);
        ASSERT_TRUE(QuickStartShown());
        EXPECT_EQ(page->WebView()->GetCurrentURL(), home);
        // The whole list is compared, so an address handed over twice fails as well.
        EXPECT_EQ(host.opened, c.toBrowser ? std::vector<wxString>{c.url} : std::vector<wxString>{});
    }
}

TEST_F(WelcomeFrameTest, WithoutAWebViewTheHtmlWindowShowsTheSameText)
{
    host.webView = false;
    Open();
    EXPECT_EQ(page->WebView(), nullptr);
    ASSERT_NE(page->HtmlWindow(), nullptr);
    EXPECT_NE(page->HtmlWindow()->ToText().Find("Make a project"), wxNOT_FOUND);
    EXPECT_EQ(page->Content()->GetSize(), page->GetClientSize());

    page->Destroy();
    // Cleared because the page is destroyed here, and Open() below stores a new one for
    // TearDown().
    page = nullptr;
    guitest::Yield(50);
    ASSERT_EQ(host.closed.size(), 1u);
    host.path = "/no/such/QuickStart.html";
    Open();
    EXPECT_NE(page->HtmlWindow()->ToText().Find("About KavelStudio page"), wxNOT_FOUND);
}

TEST(QuickStartPath, TheChinesePageIsChosenByTheInterfaceLanguage)
{
    testutil::TempDir folder;
    const wxString dir = wxString::FromUTF8(folder.path());
    ASSERT_TRUE(testutil::WriteFile(folder.file("QuickStart.html"), "<html></html>"));
    // Without the Chinese page, English whatever the language.
    EXPECT_EQ(QuickStart_PathFor(dir, "zh_CN"), dir + "/QuickStart.html");
    // Written only now, so that the check above ran with the English file alone.
    ASSERT_TRUE(testutil::WriteFile(folder.file("QuickStart_zh_CN.html"), "<html></html>"));
    // One Chinese page serves these three codes. With it in the folder, en_GB and fr must still
    // get the English one.
    for (const char* language : {"zh_CN", "zh_TW", "zh"})
        EXPECT_EQ(QuickStart_PathFor(dir, language), dir + "/QuickStart_zh_CN.html") << language;
    for (const char* language : {"", "en_GB", "fr"})
        EXPECT_EQ(QuickStart_PathFor(dir, language), dir + "/QuickStart.html") << language;
    // The program's own English: no catalogue loaded.
    EXPECT_TRUE(IWelcomePageHost().QuickStartPath().EndsWith("/help/htmlDoc/QuickStart.html"));
}
