// A fresh settings folder has no format set, only "None": the first one is made
// in the format editor, which the viewer frame and the converter page open once
// a log passed its check, and saved under a name asked for; it becomes the
// current set of the "Format Set" menu, and the converter page exports with it.
// Everything through the display: menus with their keys, the grid cell, the
// save dialog and its name prompt, GTK's file choosers; the workbook read back
// with xlrd.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;

namespace {

// Chooses a menu item with the keys, the pointer over `frame`: F10 opens the
// first menu of its bar, Right goes on `right` menus, Up `up` times from the
// bottom of the menu to the item (the same whether F10 selected the menu's
// first item or none), Return.
bool ChooseByArrows(wxFrame* frame, int right, int up)
{
    wxUIActionSimulator sim;
    const wxRect r = frame->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    if (!guitest::SettleInput(sim))
        return false;
    std::vector<int> keys {WXK_F10};
    keys.insert(keys.end(), right, WXK_RIGHT);
    keys.insert(keys.end(), up, WXK_UP);
    for (int key : keys) {
        sim.Char(key);
        if (!guitest::SettleInput(sim))
            return false;
    }
    sim.Char(WXK_RETURN);
    return true;
}

class FirstFormatSet : public sdgui::ViewerWindowsTest {};

} // namespace

TEST_P(FirstFormatSet, IsMadeInTheEditorAndTheWorkbookFollowsIt)
{
    ASSERT_FALSE(fs::exists(g.setDir())) << "a fresh settings folder";
    sdgui::ViewerWindow window(GetParam());
    EXPECT_EQ(sdgui::FormatSetItems(window.MenuBar()), (std::vector<wxString>{"None*"}));
    const std::string log = g.file("231231");
    ASSERT_TRUE(sdtest::WriteLog(log, std::string(sdtest::FixtureArgs()) + " --records 45"));
    ASSERT_TRUE(window.OpenByHand(log));
    EXPECT_TRUE(sdgui::ItemEnabled(window.Top(), SdCfg_IdFormatEditor)) << "the editor with \"None\" current";

    // "Format Set" > "Format Set", the editor: "pump" typed as the first value's alias.
    ASSERT_TRUE(ChooseByArrows(window.Top(), 1, 2));
    ASSERT_TRUE(guitest::YieldUntil([&] { return window.FormatEditor() && window.FormatEditor()->IsShown(); }));
    BugsGridFrame* editor = window.FormatEditor();
    EXPECT_EQ(editor->GetTitle(), "None Device");
    wxGrid_* grid = editor->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 3);
    ASSERT_TRUE(guitest::YieldUntil([&] { return grid->IsShownOnScreen(); }));
    {
        wxUIActionSimulator sim;
        const wxRect cell = grid->CellToRect(0, 4);
        const wxPoint at = grid->GetGridWindow()->ClientToScreen(
            grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2));
        sim.MouseMove(at);
        ASSERT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
        sim.Text("pump");
        ASSERT_TRUE(guitest::SettleInput(sim));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    ASSERT_EQ(grid->GetCellValue(0, 4), "pump");

    // File > "&Save...": with no set the name is asked; "ReName..." gives it.
    sdgui::ModalDriver driver;
    driver.ExpectClass<sdformatsavedlg>([&](sdformatsavedlg* d) {
        EXPECT_EQ(d->NameField()->GetValue(), "");
        EXPECT_TRUE(sdgui::ClickOn(d->FindWindow(SdFormatSave_IdRename)));
        EXPECT_EQ(d->NameField()->GetValue(), "pump set");
        EXPECT_TRUE(sdgui::ClickOn(d->FindWindow(wxID_OK)));
    });
    driver.ExpectClass<wxTextEntryDialog>([](wxTextEntryDialog* d) {
        EXPECT_TRUE(guitest::WaitForKeyboardFocus(d));
        wxUIActionSimulator sim;
        sim.Text("pump set");
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(guitest::SettleInput(sim));
    });
    // The grid takes the letters: File > "&Save..." by the arrows.
    ASSERT_TRUE(ChooseByArrows(editor, 0, 3));
    ASSERT_TRUE(guitest::YieldUntil([&] { return driver.Pending() == 0 && fs::exists(g.setDir() + "pump set.txls"); }));
    guitest::Yield(50);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    std::string stored;
    ASSERT_TRUE(testutil::ReadFile(g.setDir() + "pump set.txls", stored));
    EXPECT_NE(stored.find("cols=3"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[col0]\nen=1\nalias=pump\n"), std::string::npos) << stored;
    EXPECT_EQ(SdCfg_CurName(), "pump set");
    EXPECT_EQ(editor->GetTitle(), "pump set Device");
    EXPECT_EQ(sdgui::FormatSetItems(window.MenuBar()), (std::vector<wxString>{"None", "pump set*"}));
    EXPECT_TRUE(sdgui::ItemEnabled(window.Top(), SdExcel_IdExport));
    editor->Close();
    guitest::Yield(50);

    // The export follows the new set.
    {
        sdgui::FileChooserHand hand({g.file("pump.xls")});
        ASSERT_TRUE(sdgui::ChooseByMnemonics(window.Top(), 'f', 'e'));
        ASSERT_TRUE(guitest::YieldUntil([&] { return hand.Done(); }));
        EXPECT_EQ(hand.shown, 1);
    }
    ASSERT_TRUE(guitest::YieldUntil([] { return !SdExcel_IsRunning(); }));
    guitest::Yield(50);
    const sdtest::XlsContent x = sdtest::ReadXls(g.file("pump.xls"));
    ASSERT_TRUE(x.ok) << x.output;
    // The info sheet's value rows from row 12 + sheets: need, define, name, format, alias.
    EXPECT_EQ(x.at(0, 13, 0), "T:Y");
    EXPECT_EQ(x.at(0, 13, 2), "T:VW100");
    EXPECT_EQ(x.at(0, 13, 4), "T:pump");
    EXPECT_EQ(x.at(1, 3, 2), "T:pump") << "the alias above the first value's column";
    guitest::SaveScreenshot(guitest::Capture(window.Top()),
                            std::string("sd-first-format-set-") + (GetParam() ? "page" : "viewer"));
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstFormatSet, ::testing::Values(false, true), sdgui::ViewerWindowsTest::WindowName);
