// The process-wide installation points of the ladder editor and the project
// views, in the form of support/InstallPoints.h: Install<Point>(x) makes x the one
// in use (the caller keeps ownership), answers the one it replaces, and null (or
// an empty function) restores the built-in default. Code that only reads an
// installed object includes the header of its interface, not this one.
#pragma once

#include <functional>

class CLadderDoc;
class CLadderViewStyle;
class IWelcomePageHost;
class ILadderMonitorCanvas;
class ILadderStatusBar;
class wxMenu;
class wxPageSetupDialogData;
class wxPoint;
class wxPrintData;
class wxPrintDialogData;
class wxPrintout;
class wxSize;
class wxToolBar;
class wxWindow;
struct MemoryImageAccess;
enum class ViewPrintResult;

// The application's display style (editor/gui/drawing/LadderViewStyle.h); default: none.
// KavelStudio installs its style.
CLadderViewStyle* InstallLadderViewStyle(CLadderViewStyle* style);

// Where the canvas shows the cursor's element (editor/canvas/LadderStatusBar.h);
// default: nowhere. KavelStudio installs its main frame's status bar.
ILadderStatusBar* InstallLadderStatusBar(ILadderStatusBar* bar);

// Makes the monitor canvas of a work tab (editor/gui/monitor/LadderMonitorCanvas.h);
// default: the monitor canvas.
using LadderMonitorCanvasFactory =
    std::function<ILadderMonitorCanvas*(wxWindow* parent, const wxPoint& pos, const wxSize& size)>;
LadderMonitorCanvasFactory InstallLadderMonitorCanvasFactory(LadderMonitorCanvasFactory factory);

// Makes the memory view's monitor toolbar (tools 6166 start, 6167 stop, 6168 set
// range) on a grid's corner window (editor/gui/views/MemoryChildFrame.h); default:
// the view's own.
using MemoryMonitorToolBarFactory = std::function<wxToolBar*(wxWindow* corner)>;
MemoryMonitorToolBarFactory InstallMemoryMonitorToolBar(MemoryMonitorToolBarFactory factory);

// The application's print settings and page setup for the view frames
// (editor/gui/services/ViewFrameServices.h); default: the views' own.
wxPrintData* InstallViewPrintData(wxPrintData* printData);
wxPageSetupDialogData* InstallViewPageSetupData(wxPageSetupDialogData* pageSetup);

// What sends a view's printout to the printer: shows the print dialog when `prompt`,
// prints, and leaves the settings chosen in `data` (editor/gui/services/ViewFrameServices.h);
// default: the library's printer.
using ViewPrinter =
    std::function<ViewPrintResult(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt)>;
ViewPrinter InstallViewPrinter(ViewPrinter printer);

// The welcome page's quick-start file, about page, browser and main frame
// (editor/gui/views/WelcomeFrame.h); default: the installed data folder, a
// plain about page, the system browser and no main frame.
IWelcomePageHost* InstallWelcomePageHost(IWelcomePageHost* host);

// The open project of the ladder view frames (editor/gui/LadderChildFrame.h);
// default: none, a frame takes the project of its pages' blocks. The project views
// install the shell's open project at start-up.
using LadderFrameDocumentSource = std::function<CLadderDoc*()>;
LadderFrameDocumentSource InstallLadderFrameDocumentSource(LadderFrameDocumentSource source);

// The model the memory view's grids address and the image they read
// (editor/gui/views/MemoryChildFrame.h); default: the current image's.
using MemoryViewModelSource = std::function<int()>;
MemoryViewModelSource InstallMemoryViewModelSource(MemoryViewModelSource source);
using MemoryViewImageSource = std::function<MemoryImageAccess()>;
MemoryViewImageSource InstallMemoryViewImageSource(MemoryViewImageSource source);
