// KavelStudio's own application object, with steps a test asks for once the
// main window is up (KAVEL_SCRIPT, comma-separated): "online" goes on line as
// the controller menu's "On line" does, "modify" marks the project modified
// as an edit does, "hang-at-exit" makes its exit hang once KavelStudio's own
// exit is done (it prints "exit hangs" then). The session-service tests run it
// as a child process to end it with a signal; its command line and everything
// else are KavelStudio's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/tokenzr.h>

#include "app/gui/Rungworks.h"
#include "app/gui/frame/MainFrame.h"
#include "app/shell/CommandIds.h"
#include "ladder/doc/LadderDoc.h"

namespace {

class ScriptedKavelStudio : public CRungworks
{
public:
    bool OnInit() override
    {
        if (!CRungworks::OnInit())
            return false;
        const char* script = std::getenv("KAVEL_SCRIPT");
        steps_ = wxStringTokenize(script ? script : "", ",");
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
    void RunSteps()
    {
        CMainFrame* frame = GetMainFrame();
        // Not on a frame that a session's end has closed already.
        if (!frame || wxPendingDelete.Member(frame))
            return;
        for (const wxString& step : steps_) {
            if (step == "online") {
                wxCommandEvent command(wxEVT_MENU, Cmd::GoOnLine);
                frame->ProcessWindowEvent(command);
            } else if (step == "modify") {
                if (CLadderDoc* doc = frame->GetDocument())
                    doc->SetModified(true);
            } else if (step == "hang-at-exit") {
                hangAtExit_ = true;
            }
        }
        wxWakeUpIdle();
    }

    wxArrayString steps_;
    bool hangAtExit_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new ScriptedKavelStudio);
    return wxEntry(argc, argv);
}
