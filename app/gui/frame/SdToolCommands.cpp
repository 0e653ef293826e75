#include "app/gui/frame/SdToolCommands.h"

#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/CommandIds.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "tools/gui/IOConfigIds.h"

void BindSdAndToolCommands(CMainFrame& frame)
{
    // The notebook shows the bar of the page in front and puts back the frame's own
    // when a page goes: the frame needs one of its own, or it would put back the bar
    // of a page that has gone.
    if (!frame.GetMenuBar())
        frame.SetMenuBar(ShellWindows().makeMenuBar(g_FileBrowserMode ? ShellMenuBar::FileMode : ShellMenuBar::NoDoc));
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent& event) {
            SdPages_OpenBrowser(frame);
            event.Skip();
        },
        Cmd::SdFileBrowser);
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent& event) {
            SdPages_OpenConverter(frame);
            event.Skip();
        },
        Cmd::SdFileConverter);
    frame.Bind(wxEVT_MENU, [](wxCommandEvent&) { sdfilefram_Open(); }, Cmd::SdLogFile);
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { frame.IoConfig().Open(); }, ID_TOOLS_IOCONFIG);
}
