// KavelStudio entry point: the main window with its panes, views and status bar.
#include <wx/app.h>

#include "app/gui/MainFrame.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/WorkspaceTreePanel.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/io/DamIoModel.h"
#include "editor/gui/LadderViewStyle.h"

namespace {

class KavelStudioApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        SetAppName("KavelStudio");
        m_style = std::make_unique<CLadderViewStyle>();
        SetLadderViewStyle(m_style.get());
        // The rung model measures and lays out through the style's font.
        m_style->Install();
        InstallProjectViewFrames();
        InstallWorkspaceTree();
        InstallSysBlockFrame();
        // The device descriptions and catalogue, before any configuration opens.
        SysBlock_LoadMachineConfig();
        ChannelPages_Register();
        DamIoModel_Install();
        auto* frame = new CMainFrame(nullptr, wxID_ANY, "KavelStudio", wxDefaultPosition, wxSize(780, 450),
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
        frame->SetWelcomeFrame(frame->OpenWelcomeView());
        frame->Maximize();
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
    int OnExit() override
    {
        SysBlock_FreeMachineConfig();
        SetLadderViewStyle(nullptr);
        CLadderViewStyle::Uninstall();
        m_style.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<CLadderViewStyle> m_style;
};

} // namespace

wxIMPLEMENT_APP(KavelStudioApp);
