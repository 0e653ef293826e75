// The main frame's update command on the test display: run.dat's server and
// folder, the progress dialog of each download, the lines in the output pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <wx/progdlg.h>

#include "app/gui/frame/OutputListBox.h"
#include "app/gui/frame/UpdateCommand.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRules.h"
#include "tests/app/common/HttpServer.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/ShellTestEnv.h"

namespace fs = std::filesystem;

// Runs the update command from menu event to result against a local HTTP server. A run.dat in the
// test home names the server and the download folder, the server offers one file and a two-line
// list, and a single menu event on the frame does the work. The outcome is read back from the
// disk, the progress dialog accessor and the output pane.
TEST(UpdateCommand, DownloadsTheListedFilesAndWritesThePane)
{
    shelltest::ShellHome home;
    shelltest::HttpServer server;
    ASSERT_TRUE(server.Started());
    const std::string served = server.Serve("tool.bin", 3000);
    const std::string folder = home.data() + "/updates/";
    fs::create_directories(folder);
    home.Write(home.cfgConfig() + "/run.dat",
               "[Update]\nServer=" + server.Base() + "/\nDownloadFolder=" + folder + "\n");
    // The address of the second entry, ../x, is no full URL; the test asks only that the pane
    // still shows it as line2.
    server.List(server.Url("tool.bin") + ",tool.bin\r\n../x,y\r\n");

    shelltest::ShellEnv env;
    CMainFrame* frame = env.MakeFrame();
    EXPECT_TRUE(CommandRules_Handled(Cmd::UpdateCheck));
    wxCommandEvent command(wxEVT_MENU, Cmd::UpdateCheck);
    frame->ProcessWindowEvent(command);
    guitest::Yield(50);

    EXPECT_TRUE(shelltest::SameFile(folder + "tool.bin", served));
    EXPECT_EQ(UpdateCommand_ProgressDialog(), nullptr) << "the dialog goes with its download";
    const std::vector<wxString> lines = shelltest::Lines(frame->GetOutputPane());
    const auto has = [&](const wxString& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const wxString& l) { return l.Contains(text); }) !=
               lines.end();
    };
    EXPECT_TRUE(has("line1: " + server.Url("tool.bin") + ",tool.bin"));
    EXPECT_TRUE(has("line2: ../x,y"));
    // Both 3000s are the size given to Serve above.
    EXPECT_TRUE(has("tool.bin File_Lenth:3000bytes, allbyte:3000 , download end."));
}
