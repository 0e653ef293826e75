// What the view frames take from the application: its print settings and page
// setup (15 mm margins) and the program-wide text height of the printouts. The
// application installs its own; until then the views keep their own settings.
#pragma once

#include <functional>

class wxFrame;
class wxPageSetupDialogData;
class wxPrintData;

wxPrintData& ViewPrintData();
wxPageSetupDialogData& ViewPageSetupData();
// Installed with InstallViewPrintData and InstallViewPageSetupData (editor/InstallPoints.h).

struct PrintMargins;
// The page setup's margins in millimetres.
PrintMargins ViewPrintMargins();

class wxPrintout;
// Pixels of the device `printout` draws on now per pixel of its page: 1 on
// the printer, the preview's zoom on a preview's bitmap. The pages are laid
// out in the page's pixels and drawn at this factor.
double PrintoutDeviceFactor(const wxPrintout& printout);

// The line height of printed text: the main frame's measured text height, else
// that of the display style's text font, else 16.
int ViewTextHeight();

class wxWindow;
// Makes the view frame named `key` that holds `page` the active child of its
// main window, when it is not already.
void ActivateViewFrameOf(wxWindow* page, const char* key);

// Asks the page's view frame to remove the page after the current event: the
// page-close command with the page as its client data, posted to the page's parent.
void PostViewPageClose(wxWindow* page);

#include <wx/string.h>
// The message after a print that did not end well: a printer error or a page
// that could not be drawn is a problem, anything else the user's cancel.
wxString PrintFailureText(bool pageFailed, bool printerError);

class wxPrintDialogData;
class wxPrintout;
// Prints `printout` (through the print dialog when `prompt`); after a print the
// chosen settings are kept, else the user is told why it did not end well
// (`pageFailed` tells, after the print, whether a page could not be drawn).
bool PrintViewPages(wxWindow* parent, wxPrintout& printout, const std::function<bool()>& pageFailed,
                    wxPrintDialogData& data, bool prompt);

// How a print ended. The printer is installed with InstallViewPrinter
// (editor/InstallPoints.h).
enum class ViewPrintResult { Printed, Cancelled, PrinterError };
// Opens the preview frame of `view` and `print` (the preview owns both) with
// the views' print settings and returns it, or tells the user that no preview
// can be made (null).
wxFrame* OpenViewPreview(wxWindow* parent, wxPrintout* view, wxPrintout* print, const wxString& title);

class wxPreviewFrame;
class wxPrintPreview;
// The frame of `preview` (which it owns) over `parent`, as the views open
// it: at (100, 100), 600 by 650 device-independent pixels (the client area's
// size), floating on the parent, centred, initialised and shown.
wxPreviewFrame* ShowViewPreviewFrame(wxPrintPreview* preview, wxWindow* parent, const wxString& title);

class wxAuiNotebook;
class wxAuiNotebookEvent;
// A tab clicked in one of `book`'s tab controls: selects the clicked tab's page
// and returns it (null when the event is not such a click).
wxWindow* SelectClickedViewTab(wxAuiNotebook* book, wxAuiNotebookEvent& event);

class wxWindow;
// The notebook of a table view's pages: tabs at the bottom, split, move, scroll
// and window-list buttons, no border, the work-tab art, tab height `tabHeight`
// device-independent pixels (0 keeps the library's); a clicked tab selects its
// page and the page-changed event stops at the notebook.
wxAuiNotebook* MakeViewPagesNotebook(wxWindow* frame, int id, int tabHeight = 0);

class wxGrid;
class wxToolBar;
// The monitor tools in a grid's corner take their best size, and the grid's
// row and column labels, whose sizes are the least, grow to hold them.
void FitGridCornerToTools(wxGrid* grid, wxToolBar* tools);
