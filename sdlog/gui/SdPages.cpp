/*
 * Opens the browser page and the converter page, at most one of each, and supplies their menu
 * bars. Three function pointers act as hooks for the two bars and for clearing the output pane.
 * While a bar hook is null, a plain bar built here is used; while the clear hook is null, clearing
 * does nothing. Installing a hook returns the one before it, so the caller can restore or chain
 * it.
 */
#include "sdlog/gui/SdPages.h"

#include <wx/aui/aui.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdCfgMenu.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"

SysSdFileBrownFrame* g_SdBrownPage = nullptr;
SysSdFileConvertFrame* g_SdConvertPage = nullptr;

namespace {

SdPageMenuBarMaker g_fileBar = nullptr;
SdPageMenuBarMaker g_browserBar = nullptr;
SdOutputClear g_outputClear = nullptr;

wxMenu* HelpMenu()
{
    wxMenu* help = new wxMenu;
    // The label holds non-ASCII characters, so it is converted explicitly from UTF-8 and does not
    // depend on the locale.
    help->Append(wxID_HELP_CONTENTS, wxString::FromUTF8("&Help帮助\tF1"));
    help->AppendSeparator();
    help->Append(wxID_ABOUT, wxString::FromUTF8("&About关于..."));
    return help;
}

wxMenuBar* PlainFileBar()
{
    // A menu bar belongs to the frame it is attached to, so each call builds a new one and nothing
    // is shared.
    wxMenuBar* bar = new wxMenuBar;
    wxMenu* file = new wxMenu;
    file->Append(SdFrame_IdOpen, _("&Open\tCtrl-O"), _("Open an exisiting sd file..."));
    file->AppendSeparator();
    file->Append(SdExcel_IdExport, _("&Export..."), _("Export sd file data to excel file "));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("E&xit\tAlt-X"));
    bar->Append(file, _("&File"));
    bar->Append(SdCfg_FormatSetMenu(nullptr), _("Format Set"));
    bar->Append(HelpMenu(), wxString::FromUTF8("&Help帮助"));
    return bar;
}

wxMenuBar* PlainBrowserBar()
{
    wxMenuBar* bar = new wxMenuBar;
    wxMenu* file = new wxMenu;
    file->Append(wxID_EXIT, _("E&xit\tAlt-X"));
    bar->Append(file, _("&File"));
    bar->Append(HelpMenu(), wxString::FromUTF8("&Help帮助"));
    return bar;
}

template <class T>
T Replace(T& slot, T value)
{
    const T previous = slot;
    slot = value;
    return previous;
}

} // namespace

SdPageMenuBarMaker InstallSdFileMenuBar(SdPageMenuBarMaker maker)
{
    return Replace(g_fileBar, maker);
}

SdPageMenuBarMaker InstallSdBrowserMenuBar(SdPageMenuBarMaker maker)
{
    return Replace(g_browserBar, maker);
}

SdOutputClear InstallSdOutputClear(SdOutputClear clear)
{
    return Replace(g_outputClear, clear);
}

wxMenuBar* SdPages_MakeFileMenuBar()
{
    return g_fileBar ? g_fileBar() : PlainFileBar();
}

wxMenuBar* SdPages_MakeBrowserMenuBar()
{
    return g_browserBar ? g_browserBar() : PlainBrowserBar();
}

void SdPages_ClearOutput()
{
    if (g_outputClear)
        g_outputClear();
}

SysSdFileBrownFrame* SdPages_OpenBrowser(wxAuiMDIParentFrame& mainFrame)
{
    // The pointer must be null once the page is gone, or Activate would run on a destroyed frame.
    if (g_SdBrownPage) {
        g_SdBrownPage->Activate();
        return g_SdBrownPage;
    }
    g_SdBrownPage = Creat_SysSdFileBrown(&mainFrame);
    g_SdBrownPage->SetSize(mainFrame.GetClientSize());
    return g_SdBrownPage;
}

SysSdFileConvertFrame* SdPages_OpenConverter(wxAuiMDIParentFrame& mainFrame)
{
    if (g_SdConvertPage) {
        g_SdConvertPage->Activate();
        return g_SdConvertPage;
    }
    g_SdConvertPage = Creat_SysSdFileConvert(&mainFrame);
    g_SdConvertPage->SetSize(mainFrame.GetClientSize());
    return g_SdConvertPage;
}

void SdPages_FitInside(wxScrolledWindow* panel)
{
    // A scrolled window does not scroll until it has a rate. Steps given in DIPs look the same at
    // every display scale.
    panel->SetScrollRate(panel->FromDIP(5), panel->FromDIP(5));
    // Without a sizer there is no content size to take over, and the panel is only centred.
    if (wxSizer* sizer = panel->GetSizer())
        sizer->FitInside(panel);
    panel->Centre();
}
