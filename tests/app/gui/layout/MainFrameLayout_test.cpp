// KavelStudio's main frame as its start-up leaves it, with its panes, tool bars
// and status bar (the LED button among its fields), alone and with a project
// open (its project dialogs opened from their commands), shown at the default
// font and at one and a half times that size: no control cut and no GTK
// critical or warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>

#include "app/gui/frame/MainFrame.h"
#include "app/shell/CommandIds.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"

namespace {

// Commands of the main frame with a project open that show a modal dialog.
const int kProjectDialogCommands[] = {Cmd::RamResource, Cmd::ProjectProperties};

struct MainFrameCase {
    const char* name;
    bool project;
};

const MainFrameCase kMainFrameCases[] = {
    {"MainFrameAfterStartUp", false},
    {"MainFrameWithProject", true},
};

const guitest::WalkedWindows& MainFrameWindows()
{
    // Only the names: the frame is made by the start-up, not over an owner.
    static const guitest::WalkedWindows windows = [] {
        guitest::WalkedWindows list;
        for (const MainFrameCase& c : kMainFrameCases)
            list.push_back({c.name, {}});
        return list;
    }();
    return windows;
}

class MainFrameLayout : public AppRun, public ::testing::WithParamInterface<guitest::LayoutCase>
{
protected:
    void TearDown() override { guitest::SetFontScale(1.0); }
};

TEST_P(MainFrameLayout, NoControlCutNoGtkMessage)
{
    const guitest::LayoutCase& c = GetParam();
    const MainFrameCase* which = nullptr;
    for (const MainFrameCase& m : kMainFrameCases)
        if (c.name == m.name)
            which = &m;
    ASSERT_NE(which, nullptr);
    std::vector<std::string> args;
    if (which->project) {
        const std::string path = home.path() + "/walk.devx";
        MakeProject(path);
        args.push_back(path);
    }
    guitest::SetFontScale(c.fontScale);
    std::vector<std::string> dialogs;
    const guitest::LayoutResult result = guitest::ShowAndCheck(
        [&]() -> wxWindow* { return Start(args); }, false);
    guitest::StderrCatcher dialogMessages;
    if (which->project && frame) {
        EXPECT_NE(frame->GetDocument(), nullptr);
        for (int command : kProjectDialogCommands)
            for (const std::string& line : guitest::ModalDialogFaults([&] {
                     wxCommandEvent e(wxEVT_MENU, command);
                     frame->ProcessWindowEvent(e);
                 }))
                dialogs.push_back("command " + std::to_string(command) + ": " + line);
    }
    Stop();
    std::vector<std::string> cut = result.cut;
    cut.insert(cut.end(), dialogs.begin(), dialogs.end());
    std::vector<std::string> gtk = result.gtk;
    for (const std::string& line : dialogMessages.GtkMessages())
        gtk.push_back(line);
    EXPECT_EQ(guitest::FaultText(cut, gtk), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(KavelStudio, MainFrameLayout,
                         ::testing::ValuesIn(guitest::LayoutCases(MainFrameWindows())), guitest::LayoutCaseName);

} // namespace
