// The welcome page ("wel"): the program's quick-start guide in an embedded web
// view, or the about page when the guide is missing. Navigation stays on the
// page itself; an outside address opens in the system browser. Without a web
// view back end the same text shows in a plain HTML window.
#pragma once

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/string.h>
#include "support/gui/aui/ChildViewFrame.h"

class CWelcomeFrame;
class wxHtmlLinkEvent;
class wxWebView;
class wxWebViewEvent;
class wxHtmlWindow;

// What the page takes from the application; installed with
// InstallWelcomePageHost (editor/InstallPoints.h).
class IWelcomePageHost
{
public:
    virtual ~IWelcomePageHost() = default;
    // The quick-start file in the program's data folder, in the interface
    // language (QuickStart_PathFor).
    virtual wxString QuickStartPath() const;
    // The page shown when the quick-start file is missing.
    virtual wxString AboutHtml() const;
    // Opens an address in the system browser.
    virtual void OpenOutside(const wxString& url);
    // The page goes; the main frame forgets it.
    virtual void PageClosed(CWelcomeFrame& /*page*/) {}
    // An embedded web view is used when a back end exists.
    virtual bool UseWebView() const;
};

IWelcomePageHost& WelcomePageHost();

// The quick-start page of `folder` for an interface language ("zh_CN", "" for
// English): QuickStart_zh_CN.html for Chinese when it is there, else
// QuickStart.html.
wxString QuickStart_PathFor(const wxString& folder, const wxString& language);

class CWelcomeFrame : public ChildViewFrame
{
public:
    CWelcomeFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);
    ~CWelcomeFrame() override;

    // The page's window: the web view or the HTML window.
    wxWindow* Content() const { return content; }
    wxWebView* WebView() const { return webView; }
    wxHtmlWindow* HtmlWindow() const { return htmlWindow; }
    // The file shown, or empty when the about page is shown.
    const wxString& ShownFile() const { return shownFile; }

    // Whether the page may go to `url` inside the program: the shown file (any
    // anchor in it), the blank page and the about page's own base.
    bool StaysInside(const wxString& url) const;

private:
    void OnSize(wxSizeEvent& event);
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void OnHtmlLink(wxHtmlLinkEvent& event);
    // An address the page does not go to: an outside one opens in the browser.
    void SendOutside(const wxString& url);

    wxWebView* webView = nullptr;
    wxHtmlWindow* htmlWindow = nullptr;
    wxWindow* content = nullptr;
    wxString shownFile;
};

// The base address the about page is shown under.
inline const char* const WelcomePage_AboutBase = "about:blank";
