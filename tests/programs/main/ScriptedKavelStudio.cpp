// KavelStudio's own application object, with steps a test asks for once the
// main window is up (KAVEL_SCRIPT, comma-separated), run in turn:
// - "online" goes on line as the controller menu's "On line" does;
// - "monitor" starts the monitoring as the controller menu's "Monitor" does;
// - "modify" marks the project modified as an edit does;
// - "hang-at-exit" makes its exit hang once KavelStudio's own exit is done (it
//   prints "exit hangs" then);
// - "report:<class or window name>" waits until such a window is on the screen
//   with no splash over the main window and the windows' places have held
//   over a few polls, paints the main window, writes every window on the
//   screen (class, name, screen rectangle and client rectangle, one a line) to
//   the file KAVEL_SCRIPT_REPORT names, and goes on once the test has removed
//   that file.
// The session-service and theme tests run it as a child process to end it with
// a signal; its command line and everything else are KavelStudio's.
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/splash.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>

#include "app/gui/Rungworks.h"
#include "app/gui/frame/MainFrame.h"
#include "app/shell/CommandIds.h"
#include "ladder/doc/LadderDoc.h"

namespace {

// The window's C++ class, as the source names it.
std::string ClassOf(const wxWindow& window)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status);
    const std::string out = status == 0 && name ? name : typeid(window).name();
    std::free(name);
    return out;
}

bool ClassOnScreen(const wxWindow& window, const wxString& name)
{
    if (!window.IsShownOnScreen())
        return false;
    if (name.utf8_string() == ClassOf(window) || name == window.GetName())
        return true;
    for (const wxWindow* child : window.GetChildren())
        if (ClassOnScreen(*child, name))
            return true;
    return false;
}

bool SplashUp()
{
    for (const wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<const wxSplashScreen*>(w) && w->IsShown())
            return true;
    return false;
}

void WriteWindows(std::ostream& out, const wxWindow& window)
{
    if (!window.IsShownOnScreen())
        return;
    const wxRect r = window.GetScreenRect();
    const wxRect client(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
    std::string name = window.GetName().utf8_string();
    std::replace(name.begin(), name.end(), ' ', '_');
    out << ClassOf(window) << ' ' << name << ' '
        << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ' ' << client.x << ' ' << client.y << ' '
        << client.width << ' ' << client.height << '\n';
    for (const wxWindow* child : window.GetChildren())
        WriteWindows(out, *child);
}

class ScriptedKavelStudio : public CRungworks
{
public:
    bool OnInit() override
    {
        if (!CRungworks::OnInit())
            return false;
        const char* script = std::getenv("KAVEL_SCRIPT");
        steps_ = wxStringTokenize(script ? script : "", ",");
        const char* report = std::getenv("KAVEL_SCRIPT_REPORT");
        reportPath_ = report ? report : "";
        waitTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunSteps(); });
        CallAfter(&ScriptedKavelStudio::RunSteps);
        return true;
    }

    int OnExit() override
    {
        const int status = CRungworks::OnExit();
        if (hangAtExit_) {
            std::puts("exit hangs");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return status;
    }

private:
    // Runs the steps in turn; a report step waits for its window, then for
    // its report to be taken away, polled on a timer.
    void RunSteps()
    {
        CMainFrame* frame = GetMainFrame();
        // Not on a frame that a session's end has closed already.
        if (!frame || wxPendingDelete.Member(frame))
            return;
        while (next_ < steps_.size()) {
            const wxString& step = steps_[next_];
            wxString reportWhen;
            if (step == "online") {
                wxCommandEvent command(wxEVT_MENU, Cmd::GoOnLine);
                frame->ProcessWindowEvent(command);
            } else if (step == "monitor") {
                wxCommandEvent command(wxEVT_MENU, Cmd::PlcMonitor);
                frame->ProcessWindowEvent(command);
            } else if (step == "modify") {
                if (CLadderDoc* doc = frame->GetDocument())
                    doc->SetModified(true);
            } else if (step == "hang-at-exit") {
                hangAtExit_ = true;
            } else if (step.StartsWith("report:", &reportWhen) && !Reported(*frame, reportWhen)) {
                waitTimer_.StartOnce(50);
                return;
            }
            ++next_;
        }
        wxWakeUpIdle();
    }

    // True once the report was written and taken away.
    bool Reported(CMainFrame& frame, const wxString& when)
    {
        if (reportWritten_) {
            if (wxFileExists(reportPath_))
                return false;
            reportWritten_ = false;
            return true;
        }
        if (SplashUp() || !ClassOnScreen(frame, when))
            return false;
        frame.Refresh();
        frame.Update();
        // The windows are written once their places hold over a few polls:
        // the frame lays its panes out after they are shown.
        std::ostringstream text;
        for (const wxWindow* w : wxTopLevelWindows)
            WriteWindows(text, *w);
        if (text.str() != lastReport_) {
            lastReport_ = text.str();
            samePolls_ = 0;
            return false;
        }
        if (++samePolls_ < 4)
            return false;
        const std::string partial = reportPath_ + ".partial";
        {
            std::ofstream out(partial);
            out << text.str();
        }
        std::rename(partial.c_str(), reportPath_.c_str());
        reportWritten_ = true;
        lastReport_.clear();
        return false;
    }

    wxArrayString steps_;
    bool hangAtExit_ = false;
    size_t next_ = 0;
    std::string reportPath_;
    bool reportWritten_ = false;
    std::string lastReport_;
    int samePolls_ = 0;
    wxTimer waitTimer_;
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new ScriptedKavelStudio);
    return wxEntry(argc, argv);
}
