// The viewer frame on real windows: open and report, paging, the record list,
// the single-instance opener, the format-set commands, help and about.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/gui/SdFileFrame.h"
#include "support/gui/AboutDialog.h"
#include "support/version/VsVersionInfo.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;
using sdgui::Command;
using sdgui::ItemEnabled;

namespace {

// Each test gets a real viewer window whose surroundings are replaced: the chooser gives queued
// answers and the host records messages. The members below are built before the constructor body
// and destroyed after the destructor body, so the window lives entirely within their lifetime.
class FrameTest : public ::testing::Test
{
protected:
    FrameTest()
    {
        DataTypeNames_Init();
        frame = new sdfilefram(nullptr);
        frame->SetSize(1100, 800);
        frame->Show();
        guitest::Yield();
    }
    ~FrameTest() override
    {
        // A test that has already closed its window sets the pointer to null, so that Destroy is
        // not called on a deleted frame.
        if (frame)
            frame->Destroy();
        // Destroy on a top-level window only queues the deletion. Yielding here lets it happen
        // while the chooser, the host and the state guard still exist.
        guitest::Yield();
    }

    // A new frame fills its "Format Set" menu from the folder, with no current set.
    void NewFrame()
    {
        // The old frame has to be gone and the current name cleared before the new one is built.
        // The set files must already be in the folder by then, because the new frame takes its
        // menu and its current set from them.
        frame->Destroy();
        guitest::Yield();
        g_SdCfgName.clear();
        frame = new sdfilefram(nullptr);
        frame->SetSize(1100, 800);
        frame->Show();
    }
    // Returns the full path even when writing fails. The check is an EXPECT because the ASSERT
    // macros need a function that returns void.
    std::string Log(const std::string& name, const std::string& args)
    {
        const std::string path = g.file(name);
        EXPECT_TRUE(sdtest::WriteLog(path, args));
        return path;
    }
    void Open(const std::string& path)
    {
        // The answer is queued before the command is sent, since the chooser is asked while the
        // command is being handled.
        chooser.opens.push_back(wxString::FromUTF8(path));
        Command(frame, SdFrame_IdOpen);
    }
    // The result has one cell per column, so comparing it with a list of literals checks the
    // number of columns as well as the texts.
    std::vector<wxString> Row(wxListCtrl* list, long row)
    {
        std::vector<wxString> cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells.push_back(list->GetItemText(row, c));
        return cells;
    }
    // Types the offset and hands a button event straight to the Read button. No mouse is involved,
    // so the event is delivered even while the button is disabled; tests use this to check that
    // the handler itself declines to read.
    void Read(const wxString& offset)
    {
        frame->OffsetText()->SetValue(offset);
        wxCommandEvent e(wxEVT_BUTTON, SdFrame_IdRead);
        e.SetEventObject(frame->ReadButton());
        frame->ReadButton()->ProcessWindowEvent(e);
    }
    bool ControlEnabled(wxWindow* w)
    {
        // wxWidgets normally refreshes enabled states in idle time. Running the update handlers
        // now, children included, keeps the answer from being stale.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return w->IsEnabled();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    sdtest::StateGuard g;
    RecordingHost host;
    sdgui::ScriptedChooser chooser;
    testutil::LogRecorder log;  // no log window may stop a test
    // Not owned by the fixture in the C++ sense: the window is ended with Destroy and must not be
    // deleted directly. Tests may point it at another frame, which the destructor then cleans up.
    sdfilefram* frame = nullptr;
};

} // namespace

TEST_F(FrameTest, OpenShowsTheReportTheHeaderAndTheFirstPage)
{
    const std::string path = Log("230101", std::string(sdtest::FixtureArgs()) + " --records 45");
    Open(path);
    ASSERT_EQ(chooser.asked.size(), 1u);
    // A wxWidgets filter is a description and a pattern separated by a bar. The pattern "*" keeps
    // logs without an extension selectable.
    EXPECT_TRUE(chooser.asked[0].EndsWith("|sd files |*")) << chooser.asked[0];
    EXPECT_EQ(g_SdState.g_SdFilePath, wxString::FromUTF8(path));
    EXPECT_EQ(frame->Report()->GetValue(), wxString::FromUTF8(path) +
                                               "\nsd file check ok.\nversion: 2\nstamp:YYMMDD-HHMMSS\n"
                                               "sample_period:1000 ms\none record bytes: 12\ntotal records: 45\n");
    EXPECT_EQ(frame->CountText()->GetValue(), "45");
    EXPECT_EQ(frame->OffsetText()->GetValue(), "0");
    ASSERT_EQ(frame->HeadList()->GetItemCount(), 1);
    // Area, first address, number of values, type, and bytes per record: three int_16 values of 2
    // bytes make 6.
    EXPECT_EQ(Row(frame->HeadList(), 0), (std::vector<wxString>{"VB", "100", "3", "int_16", "6"}));

    wxListCtrl* list = frame->RecordList();
    EXPECT_EQ(list->GetItemCount(), 21) << "row 0 and 20 records";
    // Record index, time stamp and the three values. Values therefore start at column 2, and their
    // headings step by the type's size: VW100, VW102, VW104.
    ASSERT_EQ(list->GetColumnCount(), 5);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(2, heading);
    EXPECT_EQ(heading.GetText(), "VW100");
    EXPECT_EQ(Row(list, 0), (std::vector<wxString>{"RecIdx", "Time Stamp", "", "", ""}));
    // List row 1 is record 0, because row 0 holds the headings. The stamp text ends in a newline,
    // which is part of the expected cell.
    EXPECT_EQ(Row(list, 1), (std::vector<wxString>{"0", "2023-12-31 23:59:58\n", "-1", "300", "7"}));
    // On the first page, list row n shows record n - 1, so the last row, 20, shows record 19.
    EXPECT_EQ(list->GetItemText(20, 0), "19");
    EXPECT_TRUE(ItemEnabled(frame, SdExcel_IdExport));
    EXPECT_TRUE(ControlEnabled(frame->ReadButton()));
    EXPECT_TRUE(ControlEnabled(frame->PageSpin()));
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(frame), "sdview-45-records");
}

TEST_F(FrameTest, PartialAndFailedFiles)
{
    // The set file must exist before the frame is rebuilt, so that the menu is filled with a real
    // set in the folder.
    fs::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "A.txls", "[colinfo]\ncols=1\n[col0]\nalias=a\n"));
    NewFrame();
    // The log ends in an incomplete record. It still opens: the 45 whole records are counted and
    // shown, and the report carries a warning in place of the "ok" line.
    Open(Log("partial", std::string(sdtest::FixtureArgs()) + " --records 45 --extra 1"));
    EXPECT_TRUE(frame->Report()->GetValue().Contains(
        "\nsd file detection problem, data record is not complete, try to transform.\nversion: 2\n"));
    EXPECT_EQ(frame->CountText()->GetValue(), "45");
    EXPECT_EQ(frame->RecordList()->GetItemCount(), 21);
    EXPECT_TRUE(ItemEnabled(frame, SdCfg_IdFormatEditor));

    for (const auto& [args, code] : std::vector<std::pair<std::string, int>>{
             {"--version 3 --col VB:int_16:100:3", 3}, {"--col VB:9:0:2", 9}}) {
        SCOPED_TRACE(code);
        const std::string bad = Log("bad" + std::to_string(code), args);
        Open(bad);
        // The report stops after the error line; no version, stamp or record count follows for a
        // file that failed its check.
        EXPECT_EQ(frame->Report()->GetValue(),
                  wxString::FromUTF8(bad) + wxString::Format("\nsd file check error, code %d\n", code));
        EXPECT_EQ(frame->CountText()->GetValue(), "");
        EXPECT_EQ(frame->OffsetText()->GetValue(), "");
        EXPECT_EQ(frame->HeadList()->GetItemCount(), 0);
        EXPECT_FALSE(ControlEnabled(frame->PageSpin()));
        EXPECT_FALSE(ControlEnabled(frame->ReadButton()));
        EXPECT_FALSE(ItemEnabled(frame, SdExcel_IdExport));
        EXPECT_FALSE(ItemEnabled(frame, SdCfg_IdFormatEditor));
        EXPECT_FALSE(ItemEnabled(frame, SdCfg_IdFirstSet));
        // The page still shown is the one from the partial log: the heading row and 20 records.
        EXPECT_EQ(frame->RecordList()->GetItemCount(), 21) << "the list keeps its last page";
        // The button is disabled at this point, but the helper delivers the event anyway, so this
        // exercises the handler and not just the button's state.
        Read("0");
        EXPECT_EQ(frame->RecordList()->GetItemText(1, 1), "2023-12-31 23:59:58\n") << "nothing is decoded";
    }
}

TEST_F(FrameTest, PagingWithClicksHeldClicksAndKeysThroughTheDisplay)
{
    // KavelStudio's viewer, as Tools > "Sd file ..." opens it.
    frame->Destroy();
    // Cleared at once, so that a failing assertion further down does not make the destructor
    // destroy the old frame again.
    frame = nullptr;
    guitest::Yield();
    sdfilefram_Open();
    // The opener keeps its window in the global pointer. Taking it over here lets the fixture's
    // destructor close it.
    frame = g_SdFrame;
    ASSERT_TRUE(frame);
    Open(Log("45", std::string(sdtest::FixtureArgs()) + " --records 45"));
    // 20 is the number of records per page and 45 the number in the log.
    sdgui::PageThroughTheDisplay({frame->PageSpin(), frame->OffsetText(), frame->RecordList()}, 20, 45);
}

TEST_F(FrameTest, Paging)
{
    Open(Log("45", std::string(sdtest::FixtureArgs()) + " --records 45"));
    const sdgui::PagingControls paging{frame->PageSpin(), frame->OffsetText(), frame->RecordList()};
    wxListCtrl* list = frame->RecordList();
    wxUIActionSimulator sim;
    // The typed offset is where a click pages from.
    frame->OffsetText()->SetValue("15");
    // Going back from 15 by a page of 20 would give -5; the page shown starts at 0 instead.
    ASSERT_TRUE(sdgui::ClickSpinSide(sim, frame->PageSpin(), false));
    EXPECT_TRUE(sdgui::WaitForPage(paging, 0, 20, 45));
    frame->OffsetText()->SetValue("30");
    ASSERT_TRUE(sdgui::ClickSpinSide(sim, frame->PageSpin(), true));
    EXPECT_EQ(frame->OffsetText()->GetValue(), "30") << "30 + 20 is not below 45";
    // Typing an offset does not move the list by itself. The refused click leaves it on the page
    // read before, while the text still says 30.
    EXPECT_EQ(list->GetItemText(1, 0), "0");
    frame->PerPage()->SetValue(7);
    // With text that is not a number, a click in either direction changes neither the text nor the
    // list.
    frame->OffsetText()->SetValue("abc");
    for (bool next : {true, false}) {
        ASSERT_TRUE(sdgui::ClickSpinSide(sim, frame->PageSpin(), next));
        EXPECT_EQ(frame->OffsetText()->GetValue(), "abc");
        EXPECT_EQ(list->GetItemText(1, 0), "0");
    }

    // Records are numbered 0 to 44, so 45 is the first position past the end. The message is
    // compared letter for letter, spelling included.
    Read("45");
    EXPECT_EQ(frame->RecordText()->GetValue(), "pos 45 is no Record, the resone is unknow.");
    // Emptied first, so that a message caused by the next read would show. An offset that is not a
    // number produces none.
    frame->RecordText()->Clear();
    Read("abc");
    EXPECT_EQ(frame->RecordText()->GetValue(), "");
    Read("30");
    // The heading row plus 7 records, 30 to 36, following the page size set above.
    EXPECT_EQ(list->GetItemCount(), 8);
    EXPECT_EQ(list->GetItemText(1, 0), "30");

    Open(Log("3", std::string(sdtest::FixtureArgs()) + " --records 3"));
    // A page may be shorter than its size: three records plus the heading row, with no rows left
    // over from the earlier log.
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(FrameTest, RecordListColumns)
{
    fs::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "S.txls",
                                    "[colinfo]\ncols=3\n[col0]\nen=0\n[col1]\nalias=wide alias text\n"
                                    "[col2]\nparas=x\n"));
    NewFrame();
    // The one set in the folder has become current in the new frame. The aliases and scripts
    // expected below depend on it, so the test stops here otherwise.
    ASSERT_EQ(SdCfg_CurName(), "S");
    // The record holds the bytes 5 and 6, then four FF bytes, which make 4294967295 as uint_32.
    // The set switches off the first value, so the 5 appears nowhere.
    Open(Log("k0", "--version 2 --stamp 0 --col VB:uint_8:0:2 --col VB:uint_32:4:1 "
                   "--record '05 06 FF FF FF FF'"));
    wxListCtrl* list = frame->RecordList();
    ASSERT_EQ(list->GetColumnCount(), 4) << "the disabled value has no column";
    EXPECT_EQ(Row(list, 0), (std::vector<wxString>{"RecIdx", "Time Stamp", "wide alias text", ""}));
    // Without a stamp the cell is just the newline. The script "x" leaves the value unchanged, but
    // its result is printed with six significant digits: 4294967295 becomes 4.29497e+09.
    EXPECT_EQ(Row(list, 1), (std::vector<wxString>{"0", "\n", "6", "4.29497e+09"}));
    wxClientDC dc(list);
    // Widths are in pixels and depend on the font, so they are compared with texts measured in the
    // list's own font, not with fixed numbers.
    dc.SetFont(list->GetFont());
    // No stamp: the column is as wide as row 0's heading.
    EXPECT_GT(list->GetColumnWidth(1), dc.GetTextExtent("Time Stamp").x);
    EXPECT_LT(list->GetColumnWidth(1), dc.GetTextExtent("2016-12-24 12:55:55").x);
    EXPECT_GE(list->GetColumnWidth(2), dc.GetTextExtent("wide alias text").x);
}

TEST_F(FrameTest, RecordListColumnsHoldAFloatAtFullWidth)
{
    fs::create_directories(g.setDir());
    // The factor takes the least float from about -3.4e38 to -3.4e307. That is far outside a float
    // but still within a double, and its three-digit exponent makes a longer text than any plain
    // float gives.
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "F.txls", "[colinfo]\ncols=3\n[col2]\nparas=x*1e269\n"));
    NewFrame();
    ASSERT_EQ(SdCfg_CurName(), "F");
    // The least float, the least int 32, and a script over the least float.
    Open(Log("f0", "--version 2 --stamp 0 --col VB:float:0:1 --col VB:int_32:4:1 --col VB:float:8:1 "
                   "--record 'ff ff 7f ff 00 00 00 80 ff ff 7f ff'"));
    wxListCtrl* list = frame->RecordList();
    ASSERT_EQ(list->GetColumnCount(), 5);
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    EXPECT_EQ(list->GetItemText(1, 2), "-3.40282e+38");
    EXPECT_EQ(list->GetItemText(1, 3), "-2147483648");
    EXPECT_EQ(list->GetItemText(1, 4), "-3.40282e+307");
    // Columns 0 and 1 are the index and the stamp. The comparison is strict: a column exactly as
    // wide as its text would not pass.
    for (int c = 2; c < 5; ++c)
        EXPECT_GT(list->GetColumnWidth(c), dc.GetTextExtent(list->GetItemText(1, c)).x) << "column " << c;
}

TEST_F(FrameTest, RecordListScriptsCompareExactly)
{
    fs::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "E.txls", "[colinfo]\ncols=3\n[col0]\nparas=if(x<0,-x,x)+z\n"
                                                           "[col1]\nparas=x=0\n[col2]\nparas=x<0\n"));
    NewFrame();
    ASSERT_EQ(SdCfg_CurName(), "E");
    // Floats -3.468856619646064e-21, 1e-13 and -1e-13.
    Open(Log("e0", "--version 2 --stamp 0 --col VB:float:0:3 --record 'b9 0c 83 9d 13 2e e1 29 13 2e e1 a9'"));
    // The first script negates the negative value and adds z, which contributes nothing here. The
    // second asks whether 1e-13 equals 0 and gives 0; the third asks whether -1e-13 is below 0 and
    // gives 1. Rounding tiny values to zero would change all three cells.
    EXPECT_EQ(Row(frame->RecordList(), 1), (std::vector<wxString>{"0", "\n", "3.46886e-21", "0", "1"}));
}

TEST_F(FrameTest, SingleInstanceOpenerAndAFreshStart)
{
    frame->Destroy();
    frame = nullptr;
    guitest::Yield();
    sdfilefram_Open();
    ASSERT_NE(g_SdFrame, nullptr);
    sdfilefram* first = g_SdFrame;
    // Counted after the first opening, so a second call that created another window would show up
    // as a difference.
    const size_t windows = wxTopLevelWindows.size();
    sdfilefram_Open();
    EXPECT_EQ(g_SdFrame, first);
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
    // At least 800 by 600, and never less than the controls need.
    const wxSize least = first->GetMinSize();
    EXPECT_GE(least.x, 800);
    EXPECT_GE(least.y, 600);
    EXPECT_TRUE(first->IsMaximized());
    // The log is opened by hand here because the Open helper sends its command to the fixture's
    // frame, which is null at this point.
    Log("45", std::string(sdtest::FixtureArgs()) + " --records 45");
    chooser.opens.push_back(wxString::FromUTF8(g.file("45")));
    Command(first, SdFrame_IdOpen);
    EXPECT_TRUE(g_SdState.g_SdFileOk);
    // A forced close cannot be vetoed. The yield after it lets the queued deletion finish before
    // the globals are checked.
    first->Close(true);
    guitest::Yield();
    EXPECT_EQ(g_SdFrame, nullptr);
    EXPECT_FALSE(g_SdState.g_SdFileOk);
    EXPECT_TRUE(g_SdState.g_SdRecList.empty());
    EXPECT_TRUE(g_SetViewList.empty());
    sdfilefram_Open();
    ASSERT_NE(g_SdFrame, nullptr);
    EXPECT_FALSE(g_SdState.g_SdFileOk);
    // Not even the heading row is present: the new window starts without a log, although one was
    // open in the window before.
    EXPECT_EQ(g_SdFrame->RecordList()->GetItemCount(), 0);
    frame = g_SdFrame;
}

TEST_F(FrameTest, FormatSetChoiceParserTestManualAndAbout)
{
    fs::create_directories(g.setDir());
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "A.txls", "[colinfo]\ncols=1\n[col0]\nalias=from A\n"));
    ASSERT_TRUE(testutil::WriteFile(g.setDir() + "B.txls", "[colinfo]\ncols=2\n[col1]\nalias=from B\n"));
    NewFrame();
    Open(Log("45", std::string(sdtest::FixtureArgs()) + " --records 45"));
    EXPECT_EQ(frame->RecordList()->GetItemText(0, 2), "from A");
    frame->OffsetText()->SetValue("20");
    // The menu ids count from "None", so with the sets A and B the first id is None, +1 is A and
    // +2 is B.
    Command(frame, SdCfg_IdFirstSet + 2);
    EXPECT_EQ(SdCfg_CurName(), "B");
    EXPECT_EQ(frame->RecordList()->GetItemText(0, 2), "");
    // B gives an alias to its second value only. Values start at column 2, so the alias stands in
    // column 3 and column 2 is blank.
    EXPECT_EQ(frame->RecordList()->GetItemText(0, 3), "from B");
    // Choosing a set fills the list again from record 0, not from the 20 typed into the offset
    // field.
    EXPECT_EQ(frame->RecordList()->GetItemText(1, 0), "0") << "page 0";

    sdgui::ModalDriver driver;
    bool tested = false;
    // Registered before the command is sent: a modal dialog holds up the command until it ends, so
    // it has to be answered from within. The flag proves that the dialog really appeared.
    driver.ExpectClass<parsertestdlg>([&](parsertestdlg* d) {
        tested = true;
        d->EndModal(wxID_CANCEL);
    });
    Command(frame, SdCfg_IdParserTest);
    EXPECT_TRUE(tested);

    const std::string share = g.file("share");
    fs::create_directories(share + "/help");
    // Points the program at a share folder whose help folder is empty. The manual cannot be found
    // there, so the message must name the path that was tried.
    wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(share));
    Command(frame, wxID_HELP_CONTEXT);
    wxUnsetEnv("KAVEL_SHARE");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains(wxString::FromUTF8(share + "/help/Kavel300ExportExcel_manual.pdf")))
        << host.messages[0].text;

    wxString aboutText;
    driver.Expect([](wxDialog* d) { return dynamic_cast<wxGenericAboutDialog_my*>(d) != nullptr; },
                  [&](wxDialog* d) {
                      // The texts are gathered while the dialog is still open, and from its direct
                      // children only.
                      for (wxWindow* w : d->GetChildren())
                          aboutText += w->GetLabel() + "\n";
                      d->EndModal(wxID_OK);
                  });
    Command(frame, wxID_ABOUT);
    EXPECT_TRUE(aboutText.Contains(VsVersionInfo::GetProductVersion())) << aboutText;
    wxAboutDialogInfo info;
    frame->FillAboutInfo(info);
    EXPECT_EQ(info.GetVersion(), VsVersionInfo::GetProductVersion());
    EXPECT_TRUE(info.GetDescription().StartsWith("This tool shows different Kavel SD file info\nGUI Library: "));
}

TEST_F(FrameTest, ExportOffersTheLogsNameAsAWorkbookAndNeverWritesOverTheLog)
{
    const std::string dir = g.file("logs");
    // The folder must be there before the log is written into it.
    fs::create_directories(dir);
    const std::string log = dir + "/copy.dat";
    Log("logs/copy.dat", std::string(sdtest::FixtureArgs()) + " --records 45");
    Open(log);
    const wxString logDir = wxString::FromUTF8(dir);

    // The offer, accepted: the workbook goes beside the log.
    chooser.saves.push_back(wxString::FromUTF8(dir + "/copy.xls"));
    Command(frame, SdExcel_IdExport);
    // The offer is the log's folder and its name with .xls in place of .dat. The last question is
    // compared because the chooser has also recorded the one for opening.
    EXPECT_EQ(chooser.asked.back(), "save|Save as|" + logDir + "|copy.xls");
    // The export can still be running when the command returns, so the workbook is read only after
    // it has ended.
    EXPECT_TRUE(guitest::YieldUntil([] { return !SdExcel_IsRunning(); }));
    const sdtest::XlsContent workbook = sdtest::ReadXls(dir + "/copy.xls");
    ASSERT_TRUE(workbook.ok) << workbook.output;
    EXPECT_EQ(workbook.at(0, 2, 2), "T:" + log);
    EXPECT_TRUE(host.messages.empty());
    // Frees the name, which the symbolic link below takes.
    fs::remove(dir + "/copy.xls");

    // The log under any of its names: refused, and nothing is written.
    fs::create_symlink("copy.dat", dir + "/copy.xls");
    // A hard link is the same file under a second name with nothing in its path to show it.
    // Comparing paths, even fully resolved ones, would miss it; the file's identity has to be
    // compared.
    fs::create_hard_link(log, dir + "/hard.xls");
    // Taken after both links are made, so the comparison in the loop covers them along with the
    // log.
    const std::map<std::string, std::string> before = sdgui::FolderContent(dir);
    for (const std::string& target :
         {dir + "/copy.xls", log, dir + "/./copy.dat", dir + "/hard.xls", std::string("../logs/copy.dat")}) {
        SCOPED_TRACE(target);
        host.messages.clear();
        const fs::path was = fs::current_path();
        // The last target is relative: from this folder, "../logs/copy.dat" leads back to the log.
        // The former folder is restored right after the command, so the other checks do not run
        // from here.
        fs::current_path(dir);
        chooser.saves.push_back(wxString::FromUTF8(target));
        Command(frame, SdExcel_IdExport);
        fs::current_path(was);
        EXPECT_FALSE(SdExcel_IsRunning());
        EXPECT_EQ(g_ProgressDlg, nullptr);
        EXPECT_TRUE(guitest::YieldUntil([] { return !SdExcel_IsRunning(); })) << "an export started all the same";
        EXPECT_EQ(chooser.asked.back(), "save|Save as|" + logDir + "|copy.xls");
        EXPECT_EQ(host.messages.size(), 1u);
        // The count above is an EXPECT and does not stop the test, so an empty list must not be
        // indexed.
        if (!host.messages.empty()) {
            EXPECT_TRUE(host.messages[0].text.Contains(
                " is the data-log file being exported: the workbook would replace it.\nChoose another file name."))
                << host.messages[0].text;
            EXPECT_TRUE(host.messages[0].text.Contains(wxString::FromUTF8(fs::path(target).filename().string())));
        }
        // Gives anything still pending a chance to write before the folder is compared.
        guitest::Yield(50);
        EXPECT_EQ(sdgui::FolderContent(dir), before);
        EXPECT_EQ(g_ExportDir, logDir);
    }
    EXPECT_TRUE(ItemEnabled(frame, SdExcel_IdExport)) << "the next export may choose again";
}

TEST_F(FrameTest, CommandsWaitWhileAnExportRuns)
{
    // The log has to be opened before the running flag is set, since opening is refused
    // afterwards. This leaves exactly one question recorded in the chooser.
    Open(Log("45", std::string(sdtest::FixtureArgs()) + " --records 45"));
    fs::create_directories(g.setDir());
    // Only the flag is set; no export takes place, so the state lasts exactly until the test
    // clears it.
    SdExcel_SetRunning(true);
    EXPECT_FALSE(ItemEnabled(frame, SdFrame_IdOpen));
    EXPECT_FALSE(ItemEnabled(frame, SdExcel_IdExport));
    EXPECT_FALSE(ItemEnabled(frame, SdCfg_IdFirstSet));
    EXPECT_FALSE(ItemEnabled(frame, SdCfg_IdParserTest));
    EXPECT_FALSE(ControlEnabled(frame->ReadButton()));
    EXPECT_FALSE(ControlEnabled(frame->PageSpin()));
    // Commands that still arrive change nothing.
    Command(frame, SdFrame_IdOpen);
    EXPECT_TRUE(chooser.asked.size() == 1u);
    Read("20");
    EXPECT_EQ(frame->RecordList()->GetItemText(1, 0), "0");
    wxUIActionSimulator sim;
    ASSERT_TRUE(sdgui::ClickSpinSide(sim, frame->PageSpin(), true));
    // The 20 comes from the Read call above, which typed it before its event was ignored. An
    // accepted click would have moved it to 40.
    EXPECT_EQ(frame->OffsetText()->GetValue(), "20");
    EXPECT_EQ(frame->RecordList()->GetItemText(1, 0), "0");
    // Closed without force, so the frame is free to refuse.
    frame->Close();
    guitest::Yield();
    EXPECT_TRUE(frame->IsShown()) << "the frame stays until the export's end";
    SdExcel_SetRunning(false);
    EXPECT_TRUE(ItemEnabled(frame, SdFrame_IdOpen));
    EXPECT_TRUE(ControlEnabled(frame->ReadButton()));
}

TEST_F(FrameTest, KeyboardOpensAndCloses)
{
    wxUIActionSimulator sim;
    frame->Raise();
    // Simulated keys go to whichever window has the focus. The frame is raised and given time to
    // become active before the first key is sent.
    frame->RecordList()->SetFocus();
    guitest::Yield(200);
    sim.Char('o', wxMOD_CONTROL);
    EXPECT_TRUE(guitest::SettleInput(sim));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_TRUE(chooser.asked[0].StartsWith("open|Testing open file dialog"));
    sim.Char('x', wxMOD_ALT);
    EXPECT_TRUE(guitest::SettleInput(sim));
    // Looks for the pointer's value in the list of windows without following it, since the frame
    // may already be deleted.
    EXPECT_EQ(std::count(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame), 0);
    frame = nullptr;
}
