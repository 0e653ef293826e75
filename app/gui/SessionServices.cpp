#include "app/gui/SessionServices.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "app/gui/ShellApp.h"
#include "app/gui/frame/MainFrame.h"
#include "app/shell/AppSettings.h"
#include "app/shell/CommandIds.h"
#include "comm/link/Rs232.h"
#include "comm/link/StatusScan.h"
#include "editor/monitor/LadderDebugThread.h"
#include "ladder/doc/LadderDoc.h"
#include "support/platform/KeepAwake.h"
#include "support/platform/PowerEvents.h"
#include "support/platform/SessionBus.h"
#include "support/platform/SessionEnd.h"
#include "support/text/SourceText.h"

namespace {

const char* const kSessionWho = "KavelStudio";

struct SessionServicesState {
    std::unique_ptr<SleepWatch> sleep;
    std::unique_ptr<SessionEndWatch> end;
    std::unique_ptr<KeepAwake> awake;
    wxString sleepWhy, shutdownWhy;
    bool ending = false;
};

SessionServicesState& SessionServicesNow()
{
    static SessionServicesState state;
    return state;
}

void SessionServicesRunFrameCommand(CMainFrame& frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame.ProcessWindowEvent(command);
}

// What the session asks of the frame, looked at whenever the program is idle:
// the sleep delay while on line, the log-out inhibitor while the project is not saved.
void SessionServicesFollowFrame(wxIdleEvent& event)
{
    event.Skip();
    SessionServicesState& s = SessionServicesNow();
    if (!s.sleep || s.ending)
        return;
    CMainFrame* frame = GetMainFrame();
    s.sleep->HoldSleepDelay(frame && IsPlcOnLine(), s.sleepWhy);
    CLadderDoc* doc = frame ? frame->GetDocument() : nullptr;
    if (doc && doc->IsModified()) {
        wxString name;
        doc->GetDisplayName(name);
        s.end->HoldLogout(true, wxString::Format(Tr("The project %s is not saved"), name));
    } else {
        s.end->HoldLogout(false, wxString());
    }
}

void SessionServicesSuspending()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnPowerSuspending();
    wxWakeUpIdle();
}

void SessionServicesResumed()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnPowerResume();
    wxWakeUpIdle();
}

void SessionServicesShuttingDown()
{
    SessionServices_ShutDown();
    SessionServicesNow().end->HoldShutdownDelay(false, wxString());
}

void SessionServicesShutdownCancelled()
{
    SessionServicesState& s = SessionServicesNow();
    // The program goes on: the status scan runs again, and the settings are
    // written again before a later shut-down.
    if (GetMainFrame())
        CreatPlcMsgScanThread();
    s.end->HoldShutdownDelay(true, s.shutdownWhy);
    wxWakeUpIdle();
}

void SessionServicesTerminate(bool nested)
{
    SessionServicesState& s = SessionServicesNow();
    if (s.ending)
        return;
    s.ending = true;
    SessionServices_ShutDown();
    if (nested) {
        // A modal dialog's loop runs below this handler and cannot be left
        // from here: with the settings written, the program ends at once.
        SessionServices_Stop();
        std::fflush(nullptr);
        _exit(0);
    }
    // The windows go without their close questions, the main frame first (the
    // splash and the other windows it owns go with it); the program ends when
    // the last has gone, as after a close.
    std::vector<wxWindow*> windows;
    if (CMainFrame* frame = GetMainFrame())
        windows.push_back(frame);
    for (wxWindow* window : wxTopLevelWindows)
        if (!window->GetParent() && window != GetMainFrame())
            windows.push_back(window);
    for (wxWindow* window : windows) {
        // A close that comes meanwhile (the desktop closes the windows too)
        // asks nothing: the window goes already.
        window->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {});
        window->Destroy();
    }
    if (windows.empty() && wxTheApp)
        wxTheApp->ExitMainLoop();
    wxWakeUpIdle();
}

} // namespace

void SessionServices_TakeSignals()
{
    SessionEnd_KeepSignals();
}

void SessionServices_Start()
{
    SessionServicesState& s = SessionServicesNow();
    if (s.sleep)
        return;
    s.ending = false;
    s.sleepWhy = Tr("The link to the controller closes before the machine sleeps");
    s.shutdownWhy = Tr("KavelStudio writes its settings before the machine shuts down");
    s.sleep = std::make_unique<SleepWatch>(kSessionWho,
                                           SleepWatch::Handlers{SessionServicesSuspending, SessionServicesResumed});
    s.end = std::make_unique<SessionEndWatch>(
        kSessionWho, SessionEndWatch::Handlers{SessionServicesTerminate, SessionServicesShuttingDown,
                                               SessionServicesShutdownCancelled});
    // The settings are written at every exit: until then there is something to write.
    s.end->HoldShutdownDelay(true, s.shutdownWhy);
    s.awake = std::make_unique<KeepAwake>(kSessionWho, Tr("KavelStudio keeps the machine awake while it runs"));
    if (wxTheApp)
        wxTheApp->Bind(wxEVT_IDLE, &SessionServicesFollowFrame);
    wxWakeUpIdle();
}

void SessionServices_Stop()
{
    SessionServicesState& s = SessionServicesNow();
    if (!s.sleep)
        return;
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &SessionServicesFollowFrame);
    s.awake.reset();
    s.end.reset();
    s.sleep.reset();
    // The inhibitors' releases go out before the program ends.
    SessionBus_Flush();
    SessionBus_Reset();
}

void SessionServices_ShutDown()
{
    StopPlcMsgScanThread();
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        CLadderDoc* doc = frame->GetDocument();
        if (doc && doc->IsMonitoring())
            SessionServicesRunFrameCommand(*frame, Cmd::PlcMonitor);
    }
    SetPlcDebugRun(false);
    StopLadderDebugThread(true);
    if (frame && IsPlcOnLine())
        SessionServicesRunFrameCommand(*frame, Cmd::GoOffLine);
    GetRS232().Close();
    SaveEditSettings();
    SaveRunSettings();
}
