// The format editor and its save dialog on real windows, with the viewer frame
// as their owner.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/gui/BugsGridTable.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "support/gui/grid/MonitorGrid.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/RecordingHost.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;
using sdgui::Command;

namespace {

// Written exactly as Save writes it: en, alias and paras in this order, with empty values kept.
// One test deletes the file and compares the saved one with this text byte for byte, so the layout
// must follow that of Save.
const char kSetA[] = "[colinfo]\ncols=3\n[col0]\nen=1\nalias=a0\nparas=\n[col1]\nen=1\nalias=a1\nparas=x*2\n"
                     "[col2]\nen=0\nalias=\nparas=\n";

// Each test starts with the viewer frame shown, set A current, and a log opened whose three values
// match A's three columns. T has ten columns, more than the log has values, which makes extra rows
// and leftover groups visible.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(g.setDir());
        Store("A", kSetA);
        std::string ten = "[colinfo]\ncols=10\n";
        for (int i = 0; i < 10; ++i)
            ten += "[col" + std::to_string(i) + "]\nen=1\nalias=t" + std::to_string(i) + "\nparas=\n";
        Store("T", ten);
        // Set before the frame is built and the log is opened, so the rows are made with A. In the
        // menu the sets then stand as "None" 0, A 1 and T 2.
        g_SdCfgName = "A";
        frame = new sdfilefram(nullptr);
        frame->Show();
        log_ = g.file("230101");
        ASSERT_TRUE(sdtest::WriteLog(log_, std::string(sdtest::FixtureArgs()) + " --records 45"));
        // The answer has to be queued before the open command, whose file chooser takes it from
        // there.
        chooser.opens.push_back(wxString::FromUTF8(log_));
        Command(frame, SdFrame_IdOpen);
        ASSERT_TRUE(g_SdState.g_SdFileOk);
    }
    // This runs even when SetUp stopped at a failed ASSERT, or when a test has destroyed the frame
    // itself, hence the null check. Destroy only schedules the deletion of a frame; the yield lets
    // it happen while the members below still exist.
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        guitest::Yield();
    }

    void Store(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(testutil::WriteFile(g.setDir() + name + ".txls", text));
    }
    std::string Stored(const std::string& name)
    {
        std::string s;
        testutil::ReadFile(g.setDir() + name + ".txls", s);
        return s;
    }
    // The frame keeps track of the editor, and the pointer is valid only until it closes.
    // FormatEditor() gives null when none is open.
    BugsGridFrame* OpenEditor()
    {
        Command(frame, SdCfg_IdFormatEditor);
        guitest::Yield();
        return frame->FormatEditor();
    }
    // The event is handed straight to the grid and handled before the call returns, so no mouse
    // position or yield is involved.
    void Click(BugsGridFrame* e, int row, int col)
    {
        wxGridEvent ev(e->Grid()->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, e->Grid(), row, col);
        e->Grid()->ProcessWindowEvent(ev);
    }
    void CloseEditor(BugsGridFrame* e)
    {
        // The frame goes at idle time and posts its finish to the owner: wait for
        // both, however slow the machine.
        e->Close(true);
        // The number of rounds is bounded, so an editor that does not go away makes the caller's
        // check fail instead of hanging the run.
        for (int i = 0; i < 1000 && frame->FormatEditor() != nullptr; ++i)
            guitest::Yield(10);
        guitest::Yield(50);
    }

    // Members are destroyed in reverse order, so the guard, declared first, outlives the host, the
    // chooser and the recorder.
    sdtest::StateGuard g;
    RecordingHost host;
    sdgui::ScriptedChooser chooser;
    testutil::LogRecorder log;
    sdfilefram* frame = nullptr;
    std::string log_;
};

} // namespace

TEST_F(EditorTest, GridOverTheRows)
{
    BugsGridFrame* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTitle(), "A Device");
    wxGrid_* grid = e->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 3);
    ASSERT_EQ(grid->GetNumberCols(), 6);
    const char* labels[] = {"Col Title", "Val Name", "Foramt", "Enabale", "Alias", "Parser Script"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->GetColLabelValue(c), labels[c]);
    EXPECT_EQ(grid->GetCellValue(0, 0), "def0.0");
    EXPECT_EQ(grid->GetCellValue(0, 1), "VW100");
    EXPECT_EQ(grid->GetCellValue(0, 2), "int_16");
    EXPECT_EQ(grid->GetCellValue(1, 3), "1");
    EXPECT_EQ(grid->GetCellValue(2, 3), "0");
    EXPECT_EQ(grid->GetCellValue(1, 4), "a1");
    EXPECT_EQ(grid->GetCellValue(1, 5), "x*2");
    // Title, name and format describe the logged value, so they are read-only; enable, alias and
    // script belong to the set and can be edited.
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(grid->IsReadOnly(0, c)) << c;
        EXPECT_FALSE(grid->CanEnableCellControl() && !grid->IsReadOnly(0, c));
    }
    EXPECT_FALSE(grid->IsReadOnly(0, 4));
    // The format names of the table.
    g_SetViewList[0]->format = 0;
    // The formats are changed in the rows behind the grid's back. The new names appear without a
    // refresh because the table keeps no copy of the rows.
    g_SetViewList[1]->format = 6;
    EXPECT_EQ(grid->GetCellValue(0, 2), "uint_8");
    EXPECT_EQ(grid->GetCellValue(1, 2), "float");

    BugsGridTable* t = e->Table();
    {
        // The four calls below each raise a wx assertion on purpose; the catcher collects them.
        // Its block ends right after, so an assertion raised later is not swallowed.
        guitest::AssertCatcher catcher;
        t->SetValue(0, 1, "changed");
        EXPECT_EQ(t->GetTypeName(0, 7), "");
        t->SetValueAsLong(0, 2, 5);
        EXPECT_FALSE(t->GetValueAsBool(0, 4));
        // One message for each call: writing a read-only column, a column that does not exist, a
        // number into the format column, and reading the alias as a boolean. The size is asserted
        // first because the next lines index the list.
        ASSERT_EQ(catcher.messages().size(), 4u);
        EXPECT_NE(catcher.messages()[0].find("unexpected column"), std::string::npos);
        EXPECT_NE(catcher.messages()[1].find("unknown column"), std::string::npos);
    }
    EXPECT_EQ(grid->GetCellValue(0, 1), "VW100");
    // A refused write must not mark the table as modified, or closing the editor would save for no
    // reason.
    EXPECT_FALSE(t->IsModified());
    EXPECT_EQ(t->GetValue(99, 0), "") << "rows beyond the list read empty";
    EXPECT_EQ(t->GetValueAsLong(99, 2), -1);
    // 80 characters are offered and 79 kept, the same limit that SdView_SetText applies.
    t->SetValue(0, 4, wxString('a', 80));
    EXPECT_EQ(grid->GetCellValue(0, 4), wxString('a', 79));
    EXPECT_TRUE(t->IsModified());
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(e), "sdview-format-editor");
}

TEST_F(EditorTest, NoLogNoRowsAndTheTitle)
{
    // The fixture's frame goes first, and the pointer is cleared so that TearDown does not destroy
    // it a second time.
    frame->Destroy();
    guitest::Yield();
    frame = nullptr;
    g_SdState.Reset();
    // The rows live in a list of their own, apart from the state of the opened log, so they are
    // cleared separately.
    SdCfg_ClearViewList();
    g_SdCfgName.clear();
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    BugsGridFrame* e = new BugsGridFrame(owner);
    e->Show();
    // The title is the set's name followed by " Device"; with no name only the part with its
    // leading space is left.
    EXPECT_EQ(e->GetTitle(), " Device");
    EXPECT_EQ(e->Grid()->GetNumberRows(), 0);
    EXPECT_EQ(e->Grid()->GetColLabelValue(5), "Parser Script");
    // -1 stands for "no event yet", because the value expected from an editor closed without a
    // change is 0.
    int finished = -1;
    // Bound before the close so that the event is not missed. The handler writes to a local
    // variable, so the owner is destroyed before the test returns.
    owner->Bind(wxEVT_MENU, [&](wxCommandEvent& ev) { finished = ev.GetInt(); }, BugsGrid_IdFinished);
    e->Close(true);
    for (int i = 0; i < 1000 && finished == -1; ++i)
        guitest::Yield(10);
    EXPECT_EQ(finished, 0);
    owner->Destroy();
    guitest::Yield();
}

TEST_F(EditorTest, ClickTogglesEnableAndTheOwnerSavesOnlyAChange)
{
    BugsGridFrame* e = OpenEditor();
    wxGrid_* grid = e->Grid();
    // A selection away from the clicked cell, so that the check further down can show the click
    // clears it and moves the cursor.
    grid->SelectBlock(0, 4, 1, 5);
    Click(e, 2, 3);
    EXPECT_EQ(grid->GetCellValue(2, 3), "1");
    EXPECT_EQ(grid->GetGridCursorRow(), 2);
    EXPECT_EQ(grid->GetGridCursorCol(), 3);
    EXPECT_FALSE(grid->IsSelection());
    Click(e, 0, 4);
    EXPECT_EQ(grid->GetCellValue(0, 4), "a0") << "a click elsewhere changes nothing";
    // The value is back where it began, but the table still counts as modified, since the flag
    // records that a change was made and not whether the values differ.
    Click(e, 2, 3);
    EXPECT_EQ(grid->GetCellValue(2, 3), "0");
    // A second "Format Set" only focuses the open editor.
    Command(frame, SdCfg_IdFormatEditor);
    EXPECT_EQ(frame->FormatEditor(), e);
    // The file goes; the owner's save writes the rows again and reloads them.
    fs::remove(g.setDir() + "A.txls");
    CloseEditor(e);
    EXPECT_EQ(frame->FormatEditor(), nullptr);
    // The file had been removed, so its text can only come from the save made on closing.
    EXPECT_EQ(Stored("A"), kSetA) << "toggled and back: saved";
    EXPECT_EQ(g_SdCfgList.size(), 3u) << "and reloaded";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "On_FormatSet_Finish");

    // Without a change nothing is written.
    fs::remove(g.setDir() + "A.txls");
    // The old pointer is dead after the close. The new editor starts unmodified, so the missing
    // file stays missing.
    e = OpenEditor();
    CloseEditor(e);
    EXPECT_FALSE(fs::exists(g.setDir() + "A.txls"));
}

TEST_F(EditorTest, KavelSdViewFormSavesAndReloadsDirectly)
{
    // Direct finishing holds for this scope: the editor saves and reloads by itself while closing,
    // instead of posting its finish to the owner.
    ScopedInstall direct(InstallFormatEditorDirectFinish, true);
    BugsGridFrame* e = OpenEditor();
    int posted = 0;
    // Skip passes the event on, so this counter would not keep the frame's own handler from
    // running.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& ev) { ++posted; ev.Skip(); }, BugsGrid_IdFinished);
    e->Table()->SetValue(1, 4, "direct");
    CloseEditor(e);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(frame->FormatEditor(), nullptr);
    EXPECT_NE(Stored("A").find("alias=direct"), std::string::npos);
    ASSERT_EQ(g_SdCfgList.size(), 3u);
    EXPECT_EQ(g_SdCfgList[1]->alias, "direct") << "reloaded";
    // The viewer's record list shows the new alias too, so the direct way also refreshes the
    // owner.
    EXPECT_EQ(frame->RecordList()->GetItemText(0, 3), "direct");
}

TEST_F(EditorTest, SaveAdvancedWithTheSaveDialog)
{
    BugsGridFrame* e = OpenEditor();
    e->Table()->SetValue(0, 4, "edited");
    // Dialog answers are queued before the command that opens the dialog: a modal dialog blocks
    // the command until something ends it, so an answer given afterwards would come too late.
    sdgui::ModalDriver driver;

    // Cancel writes nothing.
    driver.ExpectClass<sdformatsavedlg>([](sdformatsavedlg* d) { d->EndModal(wxID_CANCEL); });
    Command(e, BugsGrid_IdSaveAdvanced);
    EXPECT_EQ(Stored("A"), kSetA);

    // OK without renaming: the same file as a plain save.
    driver.ExpectClass<sdformatsavedlg>([](sdformatsavedlg* d) {
        std::string problem;
        EXPECT_EQ(sdgui::VisualFocusOrder(d, &problem),
                  (std::vector<int>{SdFormatSave_IdName, SdFormatSave_IdRename, SdFormatSave_IdByRecordCount, SdFormatSave_IdByMaxCount,
                                    wxID_OK, wxID_CANCEL}));
        EXPECT_EQ(problem, "");
        EXPECT_EQ(d->NameField()->GetValue(), "A");
        EXPECT_TRUE(d->ByRecordCount()->GetValue());
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    Command(e, BugsGrid_IdSaveAdvanced);
    const std::string advanced = Stored("A");
    // A plain save straight after the advanced one must leave the same bytes, which shows that
    // both write the set in the same way.
    Command(e, wxID_SAVE);
    EXPECT_EQ(Stored("A"), advanced);
    EXPECT_NE(advanced.find("alias=edited"), std::string::npos);

    // Renamed to another stored set: overwritten without a question, extra groups kept;
    // "By MaxCount" writes the same bytes.
    auto renameTo = [&](const wxString& name, bool maxCount) {
        driver.ExpectClass<sdformatsavedlg>([name, maxCount, &driver](sdformatsavedlg* d) {
            // Queued from inside the outer answer, because the name prompt opens while the save
            // dialog is still up and blocks the rename click in its turn.
            driver.ExpectClass<wxTextEntryDialog>([name](wxTextEntryDialog* t) {
                t->SetValue(name);
                t->EndModal(wxID_OK);
            });
            wxCommandEvent rename(wxEVT_BUTTON, SdFormatSave_IdRename);
            d->FindWindow(SdFormatSave_IdRename)->ProcessWindowEvent(rename);
            EXPECT_EQ(d->NameField()->GetValue(), name);
            if (maxCount)
                d->ByMaxCount()->SetValue(true);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            if (maxCount) {
                EXPECT_EQ(d->saveMode, 1);
            }
        });
        Command(e, BugsGrid_IdSaveAdvanced);
    };
    renameTo("T", false);
    const std::string byRecords = Stored("T");
    EXPECT_NE(byRecords.find("cols=3"), std::string::npos);
    EXPECT_NE(byRecords.find("alias=edited"), std::string::npos);
    // T had ten columns. The save lowers cols to 3 and rewrites col0 to col2, but leaves the later
    // groups, so col9 still has its old alias.
    EXPECT_NE(byRecords.find("[col9]\nen=1\nalias=t9"), std::string::npos) << byRecords;
    renameTo("T", true);
    EXPECT_EQ(Stored("T"), byRecords);
    renameTo("New", false);
    EXPECT_TRUE(fs::exists(g.setDir() + "New.txls"));
    EXPECT_EQ(e->GetTitle(), "A Device");
    // Saving under other names makes copies: the editor and the current set stay with A.
    EXPECT_EQ(SdCfg_CurName(), "A");
    EXPECT_TRUE(host.messages.empty());
    // Many checks sit inside the queued answers. If a dialog had not opened, its checks would have
    // been skipped silently and its answer would still be pending.
    EXPECT_EQ(driver.Pending(), 0u);
}

TEST_F(EditorTest, SaveDialogRefusesNamesThatAreNotOnePlainName)
{
    BugsGridFrame* e = OpenEditor();
    sdgui::ModalDriver driver;
    std::vector<bool> stayedOpen;
    driver.ExpectClass<sdformatsavedlg>([&](sdformatsavedlg* d) {
        for (const wxString& bad : {wxString(), wxString("../up"), wxString("a/b"), wxString("None")}) {
            // The name is put straight into the dialog's member, past the rename prompt, so that
            // OK itself has to judge it.
            d->name = bad;
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            // Still modal after OK means that the name was refused.
            stayedOpen.push_back(d->IsModal());
        }
        // Ends the dialog by hand; after four refusals nothing else would, and the command below
        // would not return.
        d->EndModal(wxID_CANCEL);
    });
    Command(e, BugsGrid_IdSaveAdvanced);
    EXPECT_EQ(stayedOpen, (std::vector<bool>{true, true, true, true}));
    // One message for each refused name, in the order of the loop, so index 3 belongs to "None".
    ASSERT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(host.messages[3].text, "\"None\" stands for no format set: choose another name.");
    EXPECT_FALSE(fs::exists(g.setDir() + "None.txls"));
    EXPECT_FALSE(fs::exists(g.setDir() + ".txls"));
    EXPECT_FALSE(fs::exists(g.home() + "/up.txls"));
}

TEST_F(EditorTest, RowsRebuiltByTheOwnerAndAnExport)
{
    BugsGridFrame* e = OpenEditor();
    wxGrid_* grid = e->Grid();
    grid->SetGridCursor(2, 4);
    grid->EnableCellEditControl();
    // The switch of sets must meet an open cell editor, or the check that it gets closed would
    // prove nothing.
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    // Another set chosen in the owner: the editor closes its cell editor and takes the new rows.
    Command(frame, SdCfg_IdFirstSet + 2);  // "T"
    ASSERT_EQ(SdCfg_CurName(), "T");
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    // The log still has three values; the ten rows come from T's ten columns.
    EXPECT_EQ(grid->GetNumberRows(), 10);
    EXPECT_EQ(grid->GetCellValue(9, 4), "t9");
    EXPECT_EQ(grid->GetCellValue(2, 4), "t2");
    guitest::Yield(50);
    // A file with fewer values: fewer rows.
    const std::string small = g.file("small");
    ASSERT_TRUE(sdtest::WriteLog(small, "--version 2 --col VB:uint_8:0:2 --records 1"));
    // The set is dropped first. With T loaded its ten columns would keep the grid at ten rows
    // however few values the log has.
    Command(frame, SdCfg_IdFirstSet + 0);  // "None"
    chooser.opens.push_back(wxString::FromUTF8(small));
    Command(frame, SdFrame_IdOpen);
    EXPECT_EQ(grid->GetNumberRows(), 2);
    guitest::Yield(50);

    // While an export runs the editor takes no value and refuses to save.
    SdExcel_SetRunning(true);
    // Gives the editor a turn of the event loop to take up the changed flag before its grid is
    // examined.
    guitest::Yield(50);
    EXPECT_FALSE(grid->IsEditable());
    Click(e, 0, 3);
    // This bypasses the grid, so the table itself has to refuse values during an export; a grid
    // that is not editable would not be enough.
    e->Table()->SetValue(0, 4, "late");
    EXPECT_EQ(grid->GetCellValue(0, 3), "1");
    EXPECT_EQ(grid->GetCellValue(0, 4), "");
    Command(e, wxID_SAVE);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains("export")) << host.messages[0].text;
    SdExcel_SetRunning(false);
    guitest::Yield(50);
    EXPECT_TRUE(grid->IsEditable());
}

TEST_F(EditorTest, KeyboardTypingAndSpace)
{
    BugsGridFrame* e = OpenEditor();
    wxGrid_* grid = e->Grid();
    e->Raise();
    grid->SetFocus();
    grid->SetGridCursor(0, 4);
    // Simulated keys go to whichever window has the focus, so the raise and the focus change must
    // have taken effect before typing starts.
    guitest::Yield(200);
    wxUIActionSimulator sim;
    grid->EnableCellEditControl();
    guitest::Yield(100);
    sim.Text(std::string(90, 'k').c_str());
    EXPECT_TRUE(guitest::SettleInput(sim));
    // Closing the cell editor is what hands the typed text to the table; until then the row keeps
    // its old value.
    grid->DisableCellEditControl();
    EXPECT_EQ(grid->GetCellValue(0, 4), wxString('k', 79)) << "80 typed, 79 kept";
    // Space on an Enable cell toggles it through the boolean editor.
    BugsGridTable* t = e->Table();
    grid->SetGridCursor(2, 3);
    guitest::Yield(100);
    // The cell holds "0", from en=0 in set A, so one toggle gives "1". The boolean editor also has
    // to be closed before the value counts.
    sim.Char(' ');
    EXPECT_TRUE(guitest::SettleInput(sim));
    grid->DisableCellEditControl();
    EXPECT_EQ(grid->GetCellValue(2, 3), "1");
    EXPECT_TRUE(t->IsModified());
}
