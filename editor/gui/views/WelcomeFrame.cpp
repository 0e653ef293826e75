/*
 * Shows one local HTML page, or a built-in HTML string, in a child frame and decides for each link
 * whether it loads in place, goes to the host or is dropped. The constructor takes the path, the
 * fallback text and the choice of widget from the current host. Link events of either widget then
 * pass through StaysInside and, when refused, SendOutside. The host is a process-wide pointer
 * looked up on each use, so replacing it also affects pages already open.
 */
#include "editor/gui/views/WelcomeFrame.h"

#include <atomic>
#include <utility>

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "editor/InstallPoints.h"
#include "support/file/AppPaths.h"
#include "support/platform/UserLaunch.h"
#include "support/text/InterfaceLanguage.h"

namespace {

IWelcomePageHost g_defaultHost;
// Null stands for g_defaultHost. The pointer is not owned, and each page's destructor still calls
// through it, so an installed host must outlive the pages.
std::atomic<IWelcomePageHost*> g_host{nullptr};

// The address without its anchor.
wxString WithoutAnchor(const wxString& url)
{
    // Without a '#', BeforeFirst returns the whole string; "a.html#top" becomes "a.html" and
    // "#top" becomes empty.
    return url.BeforeFirst('#');
}

bool IsOutsideAddress(const wxString& url)
{
    const wxString lower = url.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://") || lower.StartsWith("mailto:") ||
           lower.StartsWith("ftp://");
}

} // namespace

wxString QuickStart_PathFor(const wxString& folder, const wxString& language)
{
    const wxString chinese = folder + "/QuickStart_zh_CN.html";
    // Any Chinese variant matches, so "zh_TW" also gets the zh_CN file. The fallback path below is
    // returned unchecked; the constructor tests whether it exists.
    if (language.StartsWith("zh") && wxFileName::FileExists(chinese))
        return chinese;
    return folder + "/QuickStart.html";
}

wxString IWelcomePageHost::QuickStartPath() const
{
    return QuickStart_PathFor(AppPaths_ShareDir() + "/help/htmlDoc", InterfaceLanguage_Catalogue());
}

wxString IWelcomePageHost::AboutHtml() const
{
    return "<html><body><h1>KavelStudio</h1></body></html>";
}

void IWelcomePageHost::OpenOutside(const wxString& url)
{
    UserLaunch_Browser(url);
}

bool IWelcomePageHost::UseWebView() const
{
    return wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
}

IWelcomePageHost& WelcomePageHost()
{
    IWelcomePageHost* host = g_host.load();
    return host ? *host : g_defaultHost;
}

IWelcomePageHost* InstallWelcomePageHost(IWelcomePageHost* host)
{
    // Hands back the previous pointer, null if none was installed, so a caller can restore it
    // later.
    return g_host.exchange(host);
}

CWelcomeFrame::CWelcomeFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, "wel")
{
    IWelcomePageHost& host = WelcomePageHost();
    const wxString path = host.QuickStartPath();
    // Stored as a full path because StaysInside compares it as text with another full path.
    if (!path.empty() && wxFileName::FileExists(path))
        shownFile = wxFileName(path).GetFullPath();
    if (host.UseWebView())
        webView = wxWebView::New(this, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize,
                                 wxWebViewBackendDefault, 0, "wxWebView");
    if (webView) {
        webView->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        webView->EnableContextMenu(false);
        // Bound before the first load, which may itself be reported to OnNavigating; shownFile is
        // already set, so StaysInside accepts it.
        webView->Bind(wxEVT_WEBVIEW_NAVIGATING, &CWelcomeFrame::OnNavigating, this);
        webView->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CWelcomeFrame::OnNewWindow, this);
        if (!shownFile.empty())
            webView->LoadURL(wxFileName::FileNameToURL(wxFileName(shownFile)));
        else
            webView->SetPage(host.AboutHtml(), WelcomePage_AboutBase);
        content = webView;
    } else {
        htmlWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_DEFAULT_STYLE,
                                      "htmlWindow");
        htmlWindow->Bind(wxEVT_HTML_LINK_CLICKED, &CWelcomeFrame::OnHtmlLink, this);
        if (shownFile.empty() || !htmlWindow->LoadFile(wxFileName(shownFile)))
            htmlWindow->SetPage(host.AboutHtml());
        content = htmlWindow;
    }
    content->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, &CWelcomeFrame::OnSize, this);
}

CWelcomeFrame::~CWelcomeFrame()
{
    WelcomePageHost().PageClosed(*this);
}

bool CWelcomeFrame::StaysInside(const wxString& url) const
{
    const wxString page = WithoutAnchor(url);
    if (page.empty() || page == "about:blank" || page == WelcomePage_AboutBase)
        return true;
    if (shownFile.empty() || !page.Lower().StartsWith("file:"))
        return false;
    // Converting the URL back to a file name undoes its escapes, such as %20 for a space, before
    // the comparison.
    return wxFileName::URLToFileName(page).GetFullPath() == shownFile;
}

void CWelcomeFrame::SendOutside(const wxString& url)
{
    // Other addresses, such as a different local file, are dropped silently.
    if (IsOutsideAddress(url))
        WelcomePageHost().OpenOutside(url);
}

void CWelcomeFrame::OnSize(wxSizeEvent& event)
{
    if (content)
        content->SetSize(GetClientSize());
    event.Skip();
}

void CWelcomeFrame::OnNavigating(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    if (StaysInside(url))
        return;
    // Without the veto the view would leave the page as well as open the browser.
    event.Veto();
    SendOutside(url);
}

void CWelcomeFrame::OnNewWindow(wxWebViewEvent& event)
{
    // Never a second window inside the program.
    SendOutside(event.GetURL());
}

void CWelcomeFrame::OnHtmlLink(wxHtmlLinkEvent& event)
{
    const wxString href = event.GetLinkInfo().GetHref();
    if (href.StartsWith("#") || StaysInside(href)) {
        // Skipping lets wxHtmlWindow follow the link itself; an event left unskipped goes no
        // further, so the page stays put.
        event.Skip();
        return;
    }
    SendOutside(href);
}
