/*
 * Hands the welcome page and the window factories what they need to create and serve the locked
 * and welcome frames. InstallProjectDialogWindows has to run before either factory is called or
 * the welcome page asks for its host.
 */
#include "app/projectdlg/gui/ProjectDialogWindows.h"

#include "app/gui/MainFrame.h"
#include "app/gui/ShellWindows.h"
#include "app/gui/online/MainFrameOnline.h"
#include "app/shell/CommandIds.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/LockedFrame.h"
#include "editor/gui/views/WelcomeFrame.h"

// The command and its tag are defined separately on the panel's and the shell's side; a change to
// just one stops the build.
static_assert(LockedPanel_UnlockCommand == Cmd::ProjectPassword, "the locked panel posts the password command");
static_assert(LockedPanel_UnlockTag == CmdValue::PasswordFromPanel, "and marks it as typed into the panel");

namespace {

class ApplicationWelcomeHost : public IWelcomePageHost
{
public:
    wxString AboutHtml() const override { return AboutPageHtml(); }
    void PageClosed(CWelcomeFrame& page) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ClearWelcomeFrame(&page);
    }
};

// Registered by address, so it lives at namespace scope and outlasts the installing call.
ApplicationWelcomeHost g_welcomeHost;

} // namespace

void InstallProjectDialogWindows()
{
    InstallWelcomePageHost(&g_welcomeHost);
    ShellWindowFactories& windows = ShellWindows();
    windows.makeLockedFrame = [](wxAuiMDIParentFrame& parent, const wxString& caption,
                                 const wxString& key) -> wxAuiMDIChildFrame* {
        // As a child window, the new frame belongs to its parent, which destroys it.
        return new CLockedFrame(&parent, caption, key);
    };
    windows.makeWelcomeFrame = [](wxAuiMDIParentFrame& parent, const wxString& caption,
                                  long style) -> wxAuiMDIChildFrame* {
        return new CWelcomeFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    };
}
