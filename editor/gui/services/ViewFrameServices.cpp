/*
 * Holds the print settings, the printer and the window helpers that the view frames share. Print
 * data and page setup live in one static object, where an installed pointer takes precedence over
 * the built-in settings, so readers go through ViewPrintData and ViewPageSetupData. PrintViewPages
 * runs the installed printer or wxPrinter and keeps the chosen settings only after a good print,
 * and OpenViewPreview starts from those same settings. The other helpers activate frames, post
 * page closes, and set up notebooks and grid corners.
 */
#include "editor/gui/services/ViewFrameServices.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/toolbar.h>

#include "editor/InstallPoints.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/views/PrintLayout.h"
#include "editor/style/EditorShellValues.h"
#include "support/gui/aui/WorkTabArt.h"
#include "support/host/Host.h"
#include "ladder/doc/BlockPages.h"

namespace {

// The built-in settings and two pointers to installed ones, which are not owned; null means the
// built-in one is used. The page setup copies printData when it is constructed, so later changes
// to printData do not reach it.
struct Settings {
    Settings()
    {
        pageSetup = std::make_unique<wxPageSetupDialogData>(printData);
        pageSetup->SetMarginTopLeft(wxPoint(15, 15));
        pageSetup->SetMarginBottomRight(wxPoint(15, 15));
    }
    wxPrintData printData;
    std::unique_ptr<wxPageSetupDialogData> pageSetup;
    wxPrintData* installedPrint = nullptr;
    wxPageSetupDialogData* installedPage = nullptr;
};

Settings& S()
{
    // Created on the first call, not during static initialisation before wxWidgets is up.
    static Settings s;
    return s;
}

} // namespace

wxPrintData& ViewPrintData()
{
    return S().installedPrint ? *S().installedPrint : S().printData;
}

wxPageSetupDialogData& ViewPageSetupData()
{
    return S().installedPage ? *S().installedPage : *S().pageSetup;
}

PrintMargins ViewPrintMargins()
{
    const wxPageSetupDialogData& setup = ViewPageSetupData();
    PrintMargins margins;
    margins.left = setup.GetMarginTopLeft().x;
    margins.top = setup.GetMarginTopLeft().y;
    margins.right = setup.GetMarginBottomRight().x;
    margins.bottom = setup.GetMarginBottomRight().y;
    return margins;
}

wxPrintData* InstallViewPrintData(wxPrintData* printData)
{
    // The installer keeps ownership, so the object must live as long as it is installed. Null
    // brings the built-in settings back.
    return std::exchange(S().installedPrint, printData);
}

wxPageSetupDialogData* InstallViewPageSetupData(wxPageSetupDialogData* pageSetup)
{
    return std::exchange(S().installedPage, pageSetup);
}

double PrintoutDeviceFactor(const wxPrintout& printout)
{
    wxDC* dc = printout.GetDC();
    if (!dc)
        return 1.0;
    int pageWidth = 0, pageHeight = 0;
    printout.GetPageSizePixels(&pageWidth, &pageHeight);
    return Print_DeviceFactor(pageWidth, dc->GetSize().x);
}

int ViewTextHeight()
{
    // A guiTextHeight of 0 or less counts as not set.
    if (guiTextHeight > 0)
        return guiTextHeight;
    if (CLadderViewStyle* style = GetLadderViewStyle())
        return style->LineHeight();
    return 16;
}

// Walks up from the page itself to the nearest MDI child frame and decides there: a frame with
// another name ends the search, even if a matching one lies further up. A null page does nothing.
void ActivateViewFrameOf(wxWindow* page, const char* key)
{
    for (wxWindow* w = page; w; w = w->GetParent()) {
        auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w);
        if (!child)
            continue;
        if (child->GetName() != key)
            return;
        wxAuiMDIParentFrame* parent = child->GetMDIParentFrame();
        // An active child is left alone, because this is called from focus handlers and activating
        // can itself move the focus.
        if (parent && parent->GetActiveChild() != child)
            child->Activate();
        return;
    }
}

void PostViewPageClose(wxWindow* page)
{
    wxWindow* parent = page ? page->GetParent() : nullptr;
    if (!parent)
        return;
    // The event carries the bare page pointer, so the page must still exist when the parent's
    // handler gets to it.
    wxCommandEvent close(wxEVT_MENU, BlockPageCloseCommand);
    close.SetClientData(page);
    wxPostEvent(parent, close);
}

wxString PrintFailureText(bool pageFailed, bool printerError)
{
    if (pageFailed || printerError)
        return "There was a problem printing.\nPerhaps your current printer is not set correctly?";
    return "You canceled printing";
}

namespace {

// wxPrinter works on its own copy of `data`, so the settings chosen in the dialog are copied back,
// and only after success. The last error is a static of wxPrinter and is read right after Print;
// anything but wxPRINTER_ERROR counts as a cancel.
ViewPrintResult LibraryPrint(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt)
{
    wxPrinter printer(&data);
    if (printer.Print(parent, &printout, prompt)) {
        data = printer.GetPrintDialogData();
        return ViewPrintResult::Printed;
    }
    return wxPrinter::GetLastError() == wxPRINTER_ERROR ? ViewPrintResult::PrinterError : ViewPrintResult::Cancelled;
}

// An empty function in this slot makes PrintViewPages use LibraryPrint.
ViewPrinter& InstalledPrinter()
{
    static ViewPrinter printer;
    return printer;
}

} // namespace

ViewPrinter InstallViewPrinter(ViewPrinter printer)
{
    return std::exchange(InstalledPrinter(), std::move(printer));
}

bool PrintViewPages(wxWindow* parent, wxPrintout& printout, const std::function<bool()>& pageFailed,
                    wxPrintDialogData& data, bool prompt)
{
    const ViewPrinter& installed = InstalledPrinter();
    const ViewPrintResult result =
        installed ? installed(parent, printout, data, prompt) : LibraryPrint(parent, printout, data, prompt);
    // A page that could not be drawn is a failed print, whatever the printer says.
    if (result == ViewPrintResult::Printed && !pageFailed()) {
        // Assigned through ViewPrintData, so an installed wxPrintData is updated in place of the
        // built-in one.
        ViewPrintData() = data.GetPrintData();
        return true;
    }
    // Also reached when the printer reported success but a page failed, which gives the problem
    // text and not the cancel text. pageFailed is then called twice, so it must give the same
    // answer each time.
    Host().Message(PrintFailureText(pageFailed(), result == ViewPrintResult::PrinterError), "Printing",
                   IHost::StyleOk);
    return false;
}

wxFrame* OpenViewPreview(wxWindow* parent, wxPrintout* view, wxPrintout* print, const wxString& title)
{
    wxPrintDialogData data(ViewPrintData());
    auto* preview = new wxPrintPreview(view, print, &data);
    if (!preview->IsOk()) {
        // The preview owns both printouts, so they are deleted with it and the caller must not use
        // them afterwards.
        delete preview;
        Host().Message("There was a problem previewing.\nPerhaps your current printer is not set correctly?",
                       "Previewing", IHost::StyleOk);
        return nullptr;
    }
    return ShowViewPreviewFrame(preview, parent, title);
}

wxPreviewFrame* ShowViewPreviewFrame(wxPrintPreview* preview, wxWindow* parent, const wxString& title)
{
    auto* frame = new wxPreviewFrame(preview, parent, title, parent->FromDIP(wxPoint(100, 100)),
                                     parent->FromDIP(wxSize(600, 650)),
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
    // Initialize creates the preview canvas and the control bar, so it comes before the sizing and
    // Show.
    frame->Initialize();
    // The size is given again as the client area's. Given only as the whole
    // window's, GTK holds the program's first such window back until the
    // window manager tells the size of its frame, and then shrinks it to
    // the sizer's least size: a strip with squeezed buttons.
    frame->SetClientSize(frame->GetClientSize());
    frame->Centre(wxBOTH);
    frame->Show();
    return frame;
}

wxWindow* SelectClickedViewTab(wxAuiNotebook* book, wxAuiNotebookEvent& event)
{
    // SetSelection below makes the book send a page-changing event of its own, with the book as
    // event object. Returning here keeps the handler from calling itself again.
    if (event.GetEventObject() == book)
        return nullptr;
    auto* tabs = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject());
    // The event's selection counts tabs within the clicked tab control, not within the book. After
    // a split, tab 0 of the second control may be page 3 of the book, so the page window is used
    // to find the book's index.
    wxWindow* page = tabs ? tabs->GetWindowFromIdx(event.GetSelection()) : nullptr;
    if (!page)
        return nullptr;
    const int index = book->GetPageIndex(page);
    if (index != wxNOT_FOUND && index != book->GetSelection())
        book->SetSelection(static_cast<size_t>(index));
    return page;
}

wxAuiNotebook* MakeViewPagesNotebook(wxWindow* frame, int id, int tabHeight)
{
    auto* book = new wxAuiNotebook(frame, id, wxDefaultPosition, frame->GetClientSize(),
                                   wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                       wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER);
    // The book takes ownership of the art provider.
    book->SetArtProvider(new wxAuiMyWorkTabArt);
    if (tabHeight > 0)
        book->SetTabCtrlHeight(frame->FromDIP(tabHeight));
    // The handler is bound to the book itself, so the captured pointer cannot outlive it. Skip
    // lets the normal tab handling go on.
    book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [book](wxAuiNotebookEvent& event) {
        SelectClickedViewTab(book, event);
        event.Skip();
    });
    // Consumed: the main window's notebook never sees it.
    book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [](wxAuiNotebookEvent&) {});
    return book;
}

void FitGridCornerToTools(wxGrid* grid, wxToolBar* tools)
{
    if (!grid || !tools)
        return;
    // IncTo takes the larger value in each direction, so the bar never shrinks: 40 by 30 with a
    // best size of 60 by 24 becomes 60 by 30.
    wxSize size = tools->GetSize();
    size.IncTo(tools->GetBestSize());
    tools->SetSize(size);
    const wxPoint at = tools->GetPosition();
    // The bar's offset counts too: at y = 2 with a height of 30, the column labels become at least
    // 32 high.
    grid->SetColLabelSize(std::max(grid->GetColLabelSize(), at.y + size.y));
    grid->SetRowLabelSize(std::max(grid->GetRowLabelSize(), at.x + size.x));
}
