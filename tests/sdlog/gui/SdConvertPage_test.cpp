// The converter page of the main notebook on real windows, inside a test AUI
// parent frame: the single page, the open step and its report, paging with
// "step:", the export with the out-path row, the format editor, the forwarded
// menu commands, and the state it shares with the viewer frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/gui/ExcelThread.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;

namespace {

// Counts calls of the output-clear hook. The hook is a plain function pointer and cannot carry
// state, so the count is a global that the fixture sets to zero.
int g_outputClears = 0;
void CountOutputClear()
{
    ++g_outputClears;
}

// Fixture with a main frame but no page at first: a test stores its format sets, calls MakePage()
// and then opens logs through the page's own commands. File choices come from a scripted chooser
// and messages go to a recording host, so no dialog waits for a user. The destructor body runs
// before the members are destroyed, which keeps both alive while the windows go.
class ConvertPageTest : public ::testing::Test
{
protected:
    ConvertPageTest()
    {
        DataTypeNames_Init();
        g_outputClears = 0;
        // The hook is global, so the one found here is kept and put back in the destructor.
        previousClear = InstallSdOutputClear(&CountOutputClear);
        // The last export folder and name are global too. Left over from another test, they would
        // change what the save dialog offers first.
        g_ExportDir.clear();
        g_ExportName.clear();
        main = sdgui::ShowMainFrame(wxSize(1200, 800));
        guitest::Yield();
    }
    ~ConvertPageTest() override
    {
        // The pages go while the main frame is whole, as the main frame does it.
        delete g_SdConvertPage;
        // Works without a page as well, since deleting a null pointer does nothing.
        main->Destroy();
        guitest::Yield();
        InstallSdOutputClear(previousClear);
        g_ExportDir.clear();
        g_ExportName.clear();
    }
    // The page, made with the stored sets in the folder.
    void MakePage()
    {
        // Called again after the page was closed, this makes a new page and replaces both
        // pointers, which would otherwise point to deleted windows.
        page = SdPages_OpenConverter(*main);
        panel = page->Panel();
        guitest::Yield();
    }
    void WriteSet(const std::string& name, const std::string& text)
    {
        // To be called before MakePage(), as the set menu is filled from this folder when the page
        // is made.
        fs::create_directories(g.setDir());
        ASSERT_TRUE(testutil::WriteFile(g.setDir() + name + ".txls", text));
    }
    std::string Log(const std::string& name, const std::string& args)
    {
        const std::string path = g.file(name);
        // EXPECT and not ASSERT, because a fatal check can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(sdtest::WriteLog(path, args));
        return path;
    }
    // Open through the page's menu, as the notebook delivers it to the page frame.
    void Open(const std::string& path)
    {
        // The answer must be queued before the command that asks for it; a question that finds no
        // answer counts as cancelled.
        chooser.opens.push_back(wxString::FromUTF8(path));
        sdgui::Command(page, SdFrame_IdOpen);
        // The page runs its command only after the forwarding handler has returned, so the file is
        // open only once the events have run.
        guitest::Yield();
    }
    std::vector<wxString> Row(wxListCtrl* list, long row)
    {
        std::vector<wxString> cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells.push_back(list->GetItemText(row, c));
        return cells;
    }
    // Bundles the spin button, the offset field and the list for the shared paging helpers. It
    // asks the panel on each call, so it follows a page that was made anew.
    sdgui::PagingControls Paging() const { return {panel->PageSpin(), panel->OffsetText(), panel->RecordList()}; }
    void Click(wxButton* button)
    {
        wxCommandEvent e(wxEVT_BUTTON, button->GetId());
        e.SetEventObject(button);
        button->ProcessWindowEvent(e);
    }
    void Read(const wxString& offset)
    {
        // The offset goes in as typed text, which lets tests pass input that is no number.
        panel->OffsetText()->SetValue(offset);
        Click(panel->ReadButton());
    }
    bool Enabled(wxWindow* w)
    {
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return w->IsEnabled();
    }
    // Whether the page's menu item is enabled as the main frame shows the page's bar.
    bool MenuEnabled(int id)
    {
        EXPECT_EQ(main->GetMenuBar(), page->GetMenuBar());
        // The main frame holds the bar that is on show, so the update of the menu items has to
        // start there and not at the page.
        main->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = page->GetMenuBar()->FindItem(id);
        // An item that is not found counts as disabled.
        return item && item->IsEnabled();
    }
    void WaitForExportEnd()
    {
        // The events must keep running while the export works, or its end notice would stay in the
        // queue. The limit of 60 seconds turns a hang into a failed check, and the last Yield
        // gives the end notice time to close the dialog.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (SdExcel_IsRunning() && std::chrono::steady_clock::now() < limit)
            guitest::Yield(20);
        EXPECT_FALSE(SdExcel_IsRunning());
        guitest::Yield(50);
    }
    size_t VerboseCount(const wxString& text) const
    {
        // Compares whole log lines, so the text has to match exactly.
        return size_t(std::count(log.lines.begin(), log.lines.end(), text));
    }

    // Declared first and so destroyed last: the test's folder and saved state outlive the chooser,
    // the host and the log recorder.
    sdtest::StateGuard g;
    RecordingHost host;
    sdgui::ScriptedChooser chooser;
    testutil::LogRecorder log;
    SdOutputClear previousClear = nullptr;
    wxAuiMDIParentFrame* main = nullptr;
    SysSdFileConvertFrame* page = nullptr;
    SysSdFileConvert* panel = nullptr;
};

} // namespace

TEST_F(ConvertPageTest, OnePageWithItsWindowsAndMenus)
{
    MakePage();
    EXPECT_EQ(SdPages_OpenConverter(*main), page) << "the second command selects the page";
    ASSERT_EQ(main->GetNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(page->GetId(), SdConvert_IdFrame);
    EXPECT_EQ(page->GetName(), "SdConvert");
    EXPECT_EQ(page->GetTitle(), wxString::FromUTF8("文件转Excle"));
    EXPECT_EQ(panel->GetId(), SdConvert_IdPanel);
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_TRUE(wxClassInfo::FindClass("SysSdFileConvert")) << "made by class name too";
    wxMenuBar* bar = page->GetMenuBar();
    ASSERT_TRUE(bar);
    EXPECT_NE(bar->FindMenu(_("Format Set")), wxNOT_FOUND);
    // With no stored set the first set id still exists and belongs to "None".
    wxMenuItem* none = bar->FindItem(SdCfg_IdFirstSet);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetItemLabelText(), "None");
    EXPECT_FALSE(panel->OutPath()->IsEnabled());
    EXPECT_EQ(panel->Step()->GetValue(), 20);

    page->Close();
    guitest::Yield();
    // The cleared global is what lets the next open command make a page instead of selecting a
    // deleted one.
    EXPECT_EQ(g_SdConvertPage, nullptr);
    MakePage();
    EXPECT_EQ(main->GetNotebook()->GetPageCount(), 1u) << "a new page after the old one closed";
}

TEST_F(ConvertPageTest, OpenClearsTheOutputPaneAndShowsTheReport)
{
    MakePage();
    const std::string path = Log("230101", std::string(sdtest::FixtureArgs()) + " --records 45");
    // The steps of Open() are written out here, because the test has to look at the chooser
    // between the command and the Yield.
    chooser.opens.push_back(wxString::FromUTF8(path));
    sdgui::Command(page, SdFrame_IdOpen);
    EXPECT_TRUE(chooser.asked.empty()) << "the page's command runs after the forwarding handler";
    guitest::Yield();
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_TRUE(chooser.asked[0].EndsWith("|sd files |*")) << chooser.asked[0];
    EXPECT_EQ(g_outputClears, 1);
    EXPECT_EQ(panel->Report()->GetValue(), wxString::FromUTF8(path) +
                                               "\nsd file check ok.\nversion: 2\nstamp:YYMMDD-HHMMSS\n"
                                               "sample_period:1000 ms\none record bytes: 12\ntotal records: 45\n");
    EXPECT_EQ(panel->CountText()->GetValue(), "45");
    EXPECT_EQ(panel->OffsetText()->GetValue(), "0");
    ASSERT_EQ(panel->HeadList()->GetItemCount(), 1);
    EXPECT_EQ(Row(panel->HeadList(), 0), (std::vector<wxString>{"VB", "100", "3", "int_16", "6"}));
    wxListCtrl* list = panel->RecordList();
    // The list holds one page and not the file: the default step of 20 plus the title row, out of
    // 45 records.
    EXPECT_EQ(list->GetItemCount(), 21) << "row 0 and 20 records";
    // Record 0 is in row 1, since row 0 holds the titles. The time text carries a line break at
    // its end, and the three values follow.
    EXPECT_EQ(Row(list, 1), (std::vector<wxString>{"0", "2023-12-31 23:59:58\n", "-1", "300", "7"}));
    EXPECT_TRUE(Enabled(panel->PageSpin()));

    // A file with one extra byte is shown like a sound one.
    Open(Log("partial", std::string(sdtest::FixtureArgs()) + " --records 45 --extra 1"));
    EXPECT_TRUE(panel->Report()->GetValue().Contains(
        "\nsd file detection problem, data record is not complete, try to transform.\nversion: 2\n"));
    // The incomplete last record does not stop the display, and the first page is as long as
    // before.
    EXPECT_EQ(list->GetItemCount(), 21);
    EXPECT_EQ(g_outputClears, 2);
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(page), "sd-convert-page-45-records");
}

TEST_F(ConvertPageTest, FailedCheckDisablesPagingExportAndTheEditor)
{
    // A stored set is needed because export is off while the set is "None". Only then does the
    // loop show that the failed check is what turns it off.
    WriteSet("A", "[colinfo]\ncols=1\n[col0]\nalias=a\n");
    MakePage();
    Open(Log("good", std::string(sdtest::FixtureArgs()) + " --records 45"));
    // Records that the commands are on for a good file, so the disabled state below has a cause.
    EXPECT_TRUE(MenuEnabled(SdExcel_IdExport));
    EXPECT_TRUE(Enabled(panel->ConvertButton()));
    // Two logs that fail for different reasons, with the code that each must report. The second
    // round starts from an already failed state.
    for (const auto& [args, code] : std::vector<std::pair<std::string, int>>{
             {"--version 3 --col VB:int_16:100:3", 3}, {"--col VB:9:0:2", 9}}) {
        SCOPED_TRACE(code);
        const std::string bad = Log("bad" + std::to_string(code), args);
        Open(bad);
        EXPECT_EQ(panel->Report()->GetValue(),
                  wxString::FromUTF8(bad) + wxString::Format("\nsd file check error, code %d\n", code));
        EXPECT_EQ(panel->CountText()->GetValue(), "");
        EXPECT_EQ(panel->HeadList()->GetItemCount(), 0);
        EXPECT_FALSE(Enabled(panel->PageSpin()));
        EXPECT_FALSE(Enabled(panel->ReadButton()));
        EXPECT_FALSE(Enabled(panel->ConvertButton()));
        EXPECT_FALSE(MenuEnabled(SdExcel_IdExport));
        EXPECT_FALSE(MenuEnabled(SdCfg_IdFormatEditor));
        EXPECT_FALSE(MenuEnabled(SdCfg_IdFirstSet));
        // Open has to stay available, or the page could not get out of the failed state.
        EXPECT_TRUE(MenuEnabled(SdFrame_IdOpen));
        EXPECT_EQ(panel->RecordList()->GetItemCount(), 21) << "the list keeps its last page";
    }
}

TEST_F(ConvertPageTest, SetNoneDisablesExportButNotTheSetItemsNorTheEditor)
{
    MakePage();
    Open(Log("45", std::string(sdtest::FixtureArgs()) + " --records 45"));
    // No set file was written, so the choice falls to "None".
    ASSERT_EQ(SdCfg_CurName(), "None");
    EXPECT_FALSE(MenuEnabled(SdExcel_IdExport));
    EXPECT_TRUE(MenuEnabled(SdCfg_IdFormatEditor)) << "the editor makes the first set";
    EXPECT_FALSE(Enabled(panel->ConvertButton()));
    EXPECT_TRUE(MenuEnabled(SdCfg_IdFirstSet));
    // Neither the button nor the command starts an export then.
    Click(panel->ConvertButton());
    // The command is sent past the disabled menu item, so the handler has to refuse by itself.
    sdgui::Command(page, SdExcel_IdExport);
    guitest::Yield();
    EXPECT_TRUE(chooser.asked.size() == 1u) << "only the open question was asked";
    EXPECT_FALSE(SdExcel_IsRunning());
}

TEST_F(ConvertPageTest, PagingWithTheStep)
{
    MakePage();
    // 100 records and a step of 20 make five full pages, so the last page starts at 80.
    Open(Log("100", "--version 2 --col VB:int_16:100:3 --stamp 1 --records 100"));
    wxListCtrl* list = panel->RecordList();
    sdgui::PageThroughTheDisplay(Paging(), 20, 100);

    wxUIActionSimulator sim;
    // Three clicks down from 30: the first gives 10, the second would give -10 and stops at 0, and
    // the third stays there.
    panel->OffsetText()->SetValue("30");
    for (long at : {10, 0, 0}) {
        // The clicks are made with the simulated mouse, so the spin button's own events are tested
        // and not ones made by hand.
        ASSERT_TRUE(sdgui::ClickSpinSide(sim, panel->PageSpin(), false));
        EXPECT_TRUE(sdgui::WaitForPage(Paging(), at, 20, 100));
    }

    // A page that cannot be shown is a verbose log line; the list stays.
    Read("100");
    // 100 records have the offsets 0 to 99, so 100 is the first one with nothing to show.
    EXPECT_EQ(VerboseCount("pos 100 is no Record, the resone is unknow."), 1u);
    EXPECT_EQ(list->GetItemText(1, 0), "0");
    EXPECT_EQ(list->GetItemCount(), 21);
    Read("abc");
    EXPECT_EQ(list->GetItemText(1, 0), "0");

    // A last page shorter than the step.
    panel->Step()->SetValue(30);
    // From 90 only ten records are left, which makes 11 rows with the title row; row 10 is record
    // 99.
    Read("90");
    EXPECT_EQ(list->GetItemCount(), 11);
    EXPECT_EQ(list->GetItemText(10, 0), "99");
}

TEST_F(ConvertPageTest, ExportOffersTheLogsFolderThenTheLastExportFolder)
{
    WriteSet("A", "[colinfo]\ncols=3\n[col0]\nalias=t\n");
    MakePage();
    const std::string path = Log("230101", std::string(sdtest::FixtureArgs()) + " --records 45");
    Open(path);
    // The only stored set becomes the current one without being picked, and this is what enables
    // the export.
    ASSERT_EQ(SdCfg_CurName(), "A");
    const wxString logDir = wxString::FromUTF8(fs::path(path).parent_path().string());

    // Cancelled: nothing starts, the out-path field stays empty.
    Click(panel->ConvertButton());
    // Question 0 was the open dialog and question 1 is this save dialog. The answer queue is
    // empty, so the save counts as cancelled.
    ASSERT_EQ(chooser.asked.size(), 2u);
    // The log's name has no extension and gets ".xls"; the folder is the log's own while there has
    // been no export.
    EXPECT_EQ(chooser.asked[1], "save|Save as|" + logDir + "|230101.xls");
    EXPECT_EQ(panel->OutPath()->GetValue(), "");
    EXPECT_FALSE(SdExcel_IsRunning());

    fs::create_directories(g.file("out"));
    const wxString target = wxString::FromUTF8(g.file("out/log.xls"));
    chooser.saves.push_back(target);
    Click(panel->ConvertButton());
    // The end notice waits in the queue until the events run again.
    ASSERT_TRUE(SdExcel_IsRunning());
    // The field shows the folder of the target, not the file. It is filled as soon as the export
    // starts.
    EXPECT_EQ(panel->OutPath()->GetValue(), wxString::FromUTF8(g.file("out")));
    EXPECT_FALSE(main->IsEnabled()) << "the progress dialog disables the main frame";
    ASSERT_TRUE(g_ProgressDlg);
    EXPECT_EQ(g_ProgressDlg->GetTitle(), "excel Export dialog");
    EXPECT_TRUE(panel->Export()->Timer().IsRunning());
    WaitForExportEnd();
    // The frame must come back, the dialog go and the timer stop together. A frame left disabled
    // would lock the user out.
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_FALSE(panel->Export()->Timer().IsRunning());
    EXPECT_TRUE(fs::exists(g.file("out/log.xls")));
    EXPECT_TRUE(host.messages.empty());

    Click(panel->ConvertButton());
    // One open and three save questions. The last one is cancelled again, but it already offers
    // the folder of the finished export.
    ASSERT_EQ(chooser.asked.size(), 4u);
    EXPECT_EQ(chooser.asked[3], "save|Save as|" + wxString::FromUTF8(g.file("out")) + "|230101.xls");
}

TEST_F(ConvertPageTest, ConvertNeverWritesOverTheLog)
{
    WriteSet("A", "[colinfo]\ncols=3\n");
    MakePage();
    // The log gets a folder of its own, so the comparison of the folder's content covers just the
    // log and the link.
    const std::string dir = g.file("logs");
    fs::create_directories(dir);
    const std::string log = dir + "/230101";
    Log("logs/230101", std::string(sdtest::FixtureArgs()) + " --records 45");
    // The offered name is a link to the log.
    fs::create_symlink(log, dir + "/230101.xls");
    Open(log);
    // Name and content of the files before the attempts. An export through the link would change
    // the log's bytes and show up here.
    const std::map<std::string, std::string> before = sdgui::FolderContent(dir);
    // The first round names the link, the second the log itself. The second becomes "230101.xls"
    // and so ends at the same link.
    for (const std::string& target : {dir + "/230101.xls", log}) {
        SCOPED_TRACE(target);
        // Emptied so that the count of one message holds for each round by itself.
        host.messages.clear();
        chooser.saves.push_back(wxString::FromUTF8(target));
        Click(panel->ConvertButton());
        EXPECT_FALSE(SdExcel_IsRunning());
        EXPECT_EQ(g_ProgressDlg, nullptr);
        EXPECT_TRUE(main->IsEnabled());
        WaitForExportEnd();  // of an export that should not have started
        // The log's folder is offered again in the second round too, because a refused target does
        // not become the last export folder.
        EXPECT_EQ(chooser.asked.back(), "save|Save as|" + wxString::FromUTF8(dir) + "|230101.xls");
        EXPECT_EQ(host.messages.size(), 1u);
        if (!host.messages.empty()) {
            // The log's own name, typed without extension, stands for its ".xls" (the link).
            EXPECT_TRUE(host.messages[0].text.StartsWith("\"" + wxString::FromUTF8(dir + "/230101.xls") +
                                                         "\" is the data-log file being exported"))
                << host.messages[0].text;
        }
        EXPECT_EQ(panel->OutPath()->GetValue(), "") << "refused like a cancel";
        guitest::Yield(50);
        EXPECT_EQ(sdgui::FolderContent(dir), before);
    }
    // Another name in the same folder is written.
    chooser.saves.push_back(wxString::FromUTF8(dir + "/230101-export.xls"));
    Click(panel->ConvertButton());
    WaitForExportEnd();
    // The refusal is about the target being the log, not about its folder, so a different name
    // next to it works.
    EXPECT_TRUE(sdtest::ReadXls(dir + "/230101-export.xls").ok);
    EXPECT_EQ(panel->OutPath()->GetValue(), wxString::FromUTF8(dir));
    std::map<std::string, std::string> after = sdgui::FolderContent(dir);
    // After the new file is taken out, the rest must equal the first snapshot, link and log
    // included.
    after.erase("230101-export.xls");
    EXPECT_EQ(after, before);
}

TEST_F(ConvertPageTest, FolderButtonChoosesTheExportFolder)
{
    WriteSet("A", "[colinfo]\ncols=3\n");
    MakePage();
    Open(Log("230101", std::string(sdtest::FixtureArgs()) + " --records 3"));
    const wxString dir = wxString::FromUTF8(g.file("exports"));
    chooser.folders.push_back(dir);
    Click(panel->OutPathChoose());
    EXPECT_EQ(g_ExportDir, dir);
    // The choice sets both the global folder and the field, before there has been an export.
    EXPECT_EQ(panel->OutPath()->GetValue(), dir);
    // Cancelled: nothing changes.
    Click(panel->OutPathChoose());
    EXPECT_EQ(g_ExportDir, dir);
    EXPECT_EQ(panel->OutPath()->GetValue(), dir);
    Click(panel->ConvertButton());
    ASSERT_FALSE(chooser.asked.empty());
    // The chosen folder goes before the log's folder in the offer. The queue holds no save answer,
    // so no export starts here.
    EXPECT_EQ(chooser.asked.back(), "save|Save as|" + dir + "|230101.xls");
}

TEST_F(ConvertPageTest, WorkerThatCannotBeCreatedLeavesTheMainFrameUsable)
{
    WriteSet("A", "[colinfo]\ncols=3\n");
    MakePage();
    Open(Log("230101", std::string(sdtest::FixtureArgs()) + " --records 3"));
    // Makes the next thread creation fail, so it has to be set before the click.
    ExcelThread_FailNextCreate();
    chooser.saves.push_back(wxString::FromUTF8(g.file("x.xls")));
    Click(panel->ConvertButton());
    // What the start had set up must be undone on this path: the dialog, the timer, the running
    // flag and the disabled main frame. No worker exists that could send an end notice to do it
    // later.
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_FALSE(panel->Export()->Timer().IsRunning());
    EXPECT_FALSE(SdExcel_IsRunning());
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Can't create ExcelThread!"), log.lines.end());
    // The out-path field is filled before the worker is created, so it keeps the folder even
    // though the start failed.
    EXPECT_EQ(panel->OutPath()->GetValue(), wxString::FromUTF8(g.home()));
}

TEST_F(ConvertPageTest, AFormatSetThatCannotBeSavedIsToldThroughTheHost)
{
    WriteSet("A", "[colinfo]\ncols=1\n[col0]\nalias=a\n");
    MakePage();
    Open(Log("230101", std::string(sdtest::FixtureArgs()) + " --records 3"));
    std::string bytes, after;
    ASSERT_TRUE(testutil::ReadFile(g.setDir() + "A.txls", bytes));
    // No export really runs; setting the flag is enough to make the save fail.
    SdExcel_SetRunning(true);  // the save refuses while an export runs
    wxCommandEvent finished(wxEVT_MENU, BugsGrid_IdFinished);
    // The editor's finish notice made by hand. With 1 as its int it leads to a save.
    finished.SetInt(1);
    panel->GetEventHandler()->ProcessEvent(finished);
    // Reset before the ASSERT lines, because a failed one would leave the test with the flag still
    // set for the tests after it.
    SdExcel_SetRunning(false);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.StartsWith("The format set \"A\" was not saved: ")) << host.messages[0].text;
    EXPECT_TRUE(host.messages[0].style & IHost::IconError);
    ASSERT_TRUE(testutil::ReadFile(g.setDir() + "A.txls", after));
    // The failed save must leave the stored set as it was, byte for byte.
    EXPECT_EQ(after, bytes);
}

TEST_F(ConvertPageTest, FormatEditorClosedWithoutChangeSavesNothing)
{
    WriteSet("A", "[colinfo]\ncols=1\n[col0]\nalias=a\n");
    MakePage();
    Open(Log("230101", std::string(sdtest::FixtureArgs()) + " --records 3"));
    // The time is kept as well as the bytes: writing the same content again would leave the bytes
    // equal but change the time.
    const auto before = fs::last_write_time(g.setDir() + "A.txls");
    std::string bytes, after;
    ASSERT_TRUE(testutil::ReadFile(g.setDir() + "A.txls", bytes));
    sdgui::Command(page, SdCfg_IdFormatEditor);
    guitest::Yield();
    BugsGridFrame* editor = panel->FormatEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetTitle(), "A Device");
    sdgui::Command(page, SdCfg_IdFormatEditor);
    guitest::Yield();
    EXPECT_EQ(panel->FormatEditor(), editor) << "a second command only focuses the editor";
    // The panel has to forget its editor when the window goes; a pointer left behind would make
    // the next command focus a deleted window.
    editor->Close(true);
    guitest::Yield(50);
    EXPECT_EQ(panel->FormatEditor(), nullptr);
    guitest::Yield(50);  // the finish notice the editor posted as it went
    EXPECT_EQ(VerboseCount("On_FormatSet_Finish"), 1u);
    EXPECT_EQ(fs::last_write_time(g.setDir() + "A.txls"), before);
    ASSERT_TRUE(testutil::ReadFile(g.setDir() + "A.txls", after));
    EXPECT_EQ(after, bytes);
}

TEST_F(ConvertPageTest, SetChoiceShowsPageZeroWithTheSetsAliases)
{
    WriteSet("A", "[colinfo]\ncols=1\n[col0]\nalias=first\n");
    WriteSet("B", "[colinfo]\ncols=1\n[col0]\nalias=second\n");
    MakePage();
    Open(Log("230101", std::string(sdtest::FixtureArgs()) + " --records 45"));
    // Columns 0 and 1 of the title row belong to the record number and the time, so the set's
    // first column is at index 2.
    EXPECT_EQ(panel->RecordList()->GetItemText(0, 2), "first");
    wxUIActionSimulator sim;
    // Moves off the first page, because a return to page zero could not be seen from there.
    ASSERT_TRUE(sdgui::ClickSpinSide(sim, panel->PageSpin(), true));
    ASSERT_TRUE(sdgui::WaitForPage(Paging(), 20, 20, 45));
    // The ids follow the menu: "None" is 0, "A" is 1 and "B" is 2.
    sdgui::Command(page, SdCfg_IdFirstSet + 2);
    guitest::Yield();
    EXPECT_EQ(SdCfg_CurName(), "B");
    EXPECT_EQ(panel->RecordList()->GetItemText(0, 2), "second");
    EXPECT_EQ(panel->RecordList()->GetItemText(1, 0), "0");
}

TEST_F(ConvertPageTest, PageAndViewerFrameShareTheFileAndTheExportFlag)
{
    WriteSet("A", "[colinfo]\ncols=3\n");
    MakePage();
    Open(Log("first", std::string(sdtest::FixtureArgs()) + " --records 45"));
    // The viewer has no parent, so the main frame does not delete it and the test destroys it at
    // the end.
    sdfilefram* viewer = new sdfilefram(nullptr);
    viewer->Show();
    guitest::Yield();
    // The viewer opens another file: the page's next page is read from it.
    chooser.opens.push_back(wxString::FromUTF8(Log("second", "--version 2 --col VB:uint_8:0:1 --stamp 0 --records 7")));
    // The viewer handles the command directly, so the new count can be checked without a Yield,
    // unlike on the page.
    sdgui::Command(viewer, SdFrame_IdOpen);
    EXPECT_EQ(g_SdState.g_SdRecCount, 7);
    Read("0");
    // Seven records plus the title row: the page reads the file that the viewer opened, though its
    // own open was for 45.
    EXPECT_EQ(panel->RecordList()->GetItemCount(), 8);
    // And the other way round.
    Open(Log("third", std::string(sdtest::FixtureArgs()) + " --records 30"));
    EXPECT_EQ(g_SdState.g_SdRecCount, 30);
    EXPECT_TRUE(g_SdState.g_SdFilePath.EndsWith("third"));

    // While any export runs, neither window opens, pages, chooses or edits.
    SdExcel_SetRunning(true);
    EXPECT_FALSE(MenuEnabled(SdFrame_IdOpen));
    EXPECT_FALSE(MenuEnabled(SdExcel_IdExport));
    EXPECT_FALSE(MenuEnabled(SdCfg_IdFirstSet));
    EXPECT_FALSE(MenuEnabled(SdCfg_IdFormatEditor));
    EXPECT_FALSE(Enabled(panel->ReadButton()));
    EXPECT_FALSE(Enabled(panel->PageSpin()));
    EXPECT_FALSE(Enabled(panel->ConvertButton()));
    EXPECT_FALSE(sdgui::ItemEnabled(viewer, SdFrame_IdOpen));
    EXPECT_FALSE(sdgui::ItemEnabled(viewer, SdCfg_IdFirstSet));
    EXPECT_FALSE(sdgui::ItemEnabled(viewer, SdCfg_IdParserTest));
    // An answer is queued so that a window that wrongly opens would get a file, and the count
    // would fall from 30 to 5.
    chooser.opens.push_back(wxString::FromUTF8(Log("fourth", std::string(sdtest::FixtureArgs()) + " --records 5")));
    sdgui::Command(page, SdFrame_IdOpen);
    guitest::Yield();
    sdgui::Command(viewer, SdFrame_IdOpen);
    EXPECT_EQ(g_SdState.g_SdRecCount, 30) << "no window opened a file";
    // Cleared before the windows go, so that neither closing them nor a later test meets a running
    // export.
    SdExcel_SetRunning(false);
    viewer->Destroy();
    guitest::Yield();
}
