// KavelStudio's wiring: the installation points the program installs, in one
// list per step of its run (ProgramWiring.cpp). The application object's steps
// (ShellApp.h) call them; a point added for the program is installed there.
#pragma once

#include <memory>

#include "app/gui/frame/StandInWindows.h"
#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/drawing/LadderViewStyle.h"

class CMainFrame;
struct ShellHosts;

// The display style's answers: the main frame is its window, the show flags
// are the application's.
class AppStyleHost : public ILadderStyleHost
{
public:
    wxWindow* GetMainWindow() const override;
    LadderShowFlags& ShowFlags() override { return flags; }
    LadderShowFlags flags;
};

// The canvases' block and cursor position go to the main frame's status bar.
class FrameStatusBar : public ILadderStatusBar
{
public:
    void SetStatusPosition(int rung, int row, int column) override;
};

// The windows of the program's parts the main frame places, over the stand-ins:
// the project views, the workspace tree, the locked and welcome frames and the
// system block frame. The program makes every part; a test names the parts it
// wants.
enum ProgramWindowParts : unsigned {
    ProjectViewWindows = 1,
    WorkspaceTreeWindow = 2,
    ProjectFrameWindows = 4,
    SysBlockWindow = 8,
    EveryProgramWindow = 15,
};

class CProgramWindows : public CStandInWindows
{
public:
    explicit CProgramWindows(unsigned parts = EveryProgramWindow) : parts_(parts) {}

    IWorkspacePanel* makeWorkspacePanel(wxWindow* parent) override;
    wxAuiMDIChildFrame* makeViewFrame(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                      long style) override;
    wxAuiMDIChildFrame* makeLockedFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                        const wxString& key) override;
    wxAuiMDIChildFrame* makeWelcomeFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                         long style) override;
    wxAuiMDIChildFrame* makeSysBlockFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                          long style) override;

private:
    unsigned parts_;
};

// What the program installs that it makes itself.
struct ProgramParts {
    ProgramParts();
    ~ProgramParts();

    AppStyleHost styleHost;
    FrameStatusBar statusBar;
    std::unique_ptr<CLadderViewStyle> style;
    std::unique_ptr<ShellHosts> hosts;
    CProgramWindows windows;
};

// Start-up notes and settings files that cannot be written: in the output pane
// while it is there, else on standard error.
void ProgramWiring_ReportLine(const wxString& text);

// At construction, before the folders are made: the points that hold for the
// whole run.
void ProgramWiring_Construct(ProgramParts& parts);
// At start-up, before the main frame: the points of the run's settings and windows.
void ProgramWiring_Start(ProgramParts& parts);
// Once the main frame is made: the frame's user host, which the frame takes
// back when it goes.
void ProgramWiring_FrameMade(CMainFrame& frame);
// At exit and at the release: the points of the steps above taken back.
void ProgramWiring_Exit(ProgramParts& parts);
void ProgramWiring_Release(ProgramParts& parts);

// Of ProgramWiring_Construct and _Release, also for tests that make a main
// frame of their own: the points that answer through whichever main frame
// stands, for the whole run (the link's window events, the SD pages' output
// pane and menu bars, the upload folder's host names), and their release.
void ProgramWiring_InstallFramePoints();
void ProgramWiring_ReleaseFramePoints();
