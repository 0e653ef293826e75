// The SD browser page of the main notebook on real windows, inside a test AUI
// parent frame, against the controller simulator's SD card over loopback TCP:
// reading the device list and a month folder, the Full Path field, the "FromSD"
// switch and its date rule, the upload folder dialog, and the progress reports.
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <cstring>
#include <string>
#include <vector>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/device/DeviceFs.h"
#include "comm/device/FsUpload.h"
#include "comm/gui/FsProgressEvent.h"
#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/SdFileListCtrl.h"
#include "comm/link/VirtualPlc.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdPages.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

using namespace linktest;

namespace {

// Fixture that puts one browser page on a test main frame while the simulator plays the
// controller. The file list, the transfer queue, the busy flag and the upload folder settings are
// global and outlive a test, so SetUp and TearDown both reset them. A new test that touches other
// global state has to reset it here too.
class BrownPageTest : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the simulator and link exist for
        // as long as the page does.
        LinkOnSimulator::SetUp();
        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        FsUploadFolder folder;
        // The slash at the end matters: the tests expect the controller's folder name to follow
        // directly, as in "<tmp>/logs/" plus "Demo/".
        folder.dir = wxString::FromUTF8(tmp.path()) + "/logs/";
        folder.path = folder.dir;
        FsUploadFolderSettings().Set(folder);
        main = sdgui::ShowMainFrame(wxSize(1200, 800));
        page = SdPages_OpenBrowser(*main);
        panel = page->Panel();
        guitest::Yield(50);
    }
    void TearDown() override
    {
        // The pages go while the main frame is whole, as the main frame does it.
        delete g_SdBrownPage;
        // Deleting the page above does nothing when the global is already null, as after a test
        // that closed the page. Destroy() on a top-level window only schedules the deletion, so
        // the Yield after it lets the frame really go before the globals are cleared.
        main->Destroy();
        guitest::Yield(20);
        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        FsUploadFolderSettings().Set(FsUploadFolder());
        LinkOnSimulator::TearDown();
    }
    // On line against the simulator, with the month files of March 2023 (and one of
    // April) below the card's folder of `name` ("" gives the controller no name).
    void OnLine(const std::string& name)
    {
        // The keys are dates written in hex digits, 0x230317 being 2023-03-17. The low byte also
        // sets the length, so the files have 21, 22, 43 (20 + 0x17) and 21 bytes.
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            // The card's folder keeps a name even when the controller reports none, so an empty
            // `name` tests the missing name and not a missing folder.
            s.sd.root = "M0:\\" + (name.empty() ? std::string("SimCtrl") : name) + "\\";
            for (uint32_t key : {0x230301u, 0x230302u, 0x230317u, 0x230401u})
                s.sd.files[key] = ctrlsim::Bytes(20 + (key & 0xFF), 9);
        });
        Serve(MB_MODE_TCP);
        // A failed ASSERT here leaves only this helper, and the calling test goes on with a page
        // that is still off line.
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        uint8_t info[100] = {};
        // The name starts at byte 44 of the 100-byte block. Copying at most 55 bytes ends at byte
        // 98, so byte 99 stays zero and ends the text.
        std::memcpy(info + 44, name.data(), std::min<size_t>(name.size(), 55));
        GetVirtualPlc().SetPlcInfoBlock(info);
        // The mode is 0x81 without a name and 0x83 with one.
        GetVirtualPlc().SetPlcMode(name.empty() ? 0x80 | 1 : 0x80 | 3);
    }
    void Click(wxWindow* w)
    {
        // The event goes straight to the button's handlers and returns when they are done. A
        // disabled button is not held back by this, which lets tests check that a handler itself
        // refuses to act.
        wxCommandEvent e(wxEVT_BUTTON, w->GetId());
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
    }
    void SetFromSd(bool on)
    {
        // SetValue() on a wxCheckBox sends no event, so the click is sent by hand. The event's int
        // has to match the box, since IsChecked() on the event reads it.
        panel->FromSd()->SetValue(on);
        wxCommandEvent e(wxEVT_CHECKBOX, SdBrown_IdFromSd);
        e.SetEventObject(panel->FromSd());
        e.SetInt(on ? 1 : 0);
        panel->FromSd()->ProcessWindowEvent(e);
    }
    // The user picks a date in the picker.
    void PickDate(const wxDateTime& date)
    {
        // Setting the control's value sends no event either. Without the wxDateEvent below, the
        // page would not learn of the new date.
        panel->DatePicker()->SetValue(date);
        wxDateEvent e(panel->DatePicker(), date, wxEVT_DATE_CHANGED);
        panel->DatePicker()->ProcessWindowEvent(e);
    }
    bool Enabled(wxWindow* w)
    {
        // The update handlers normally run in idle time. Running them here makes the answer
        // reflect the link and busy state of this moment.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return w->IsEnabled();
    }
    std::vector<wxString> Names()
    {
        std::vector<wxString> out;
        for (long i = 0; i < panel->FileList()->GetItemCount(); ++i)
            out.push_back(panel->FileList()->GetItemText(i, 0));
        return out;
    }
    // The path patterns of the by-path list requests the simulator received.
    std::vector<std::string> Patterns()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            // The pattern starts at byte 4 and the last byte is left out, so a request of 24 bytes
            // gives the 19 characters of "M0:\PLC1\202303\*.*". The size check comes first, so the
            // index reads and the subtraction stay in range.
            if (r.pdu.size() > 5 && r.pdu[0] == 0x47 && r.pdu[1] == 0x34 && (r.pdu[2] & 0x80))
                out.emplace_back(reinterpret_cast<const char*>(r.pdu.data()) + 4, r.pdu.size() - 5);
        }
        return out;
    }
    void Report(int kind, const Cfsname* entry)
    {
        // The report is posted to the event queue, so the page shows it only once the Yield has
        // run the events.
        fs_PostProgress(panel, kind, entry);
        guitest::Yield();
    }

    testutil::TempDir tmp;
    testutil::LogRecorder log;
    // The windows belong to the window tree and to the page global, not to these pointers. A test
    // that deletes the page must not use `page` or `panel` afterwards.
    wxAuiMDIParentFrame* main = nullptr;
    SysSdFileBrownFrame* page = nullptr;
    SysSdFileBrown* panel = nullptr;
};

} // namespace

TEST(SdBrownPattern, MonthFoldersAndTheLengthLimit)
{
    std::string pattern;
    ASSERT_TRUE(SdBrown_MonthPattern("PLC1", 2023, 3, pattern));
    EXPECT_EQ(pattern, "M0:\\PLC1\\202303\\*.*");
    // The prefix (pattern less "*.*") may have 57 characters: a 45-character name.
    ASSERT_TRUE(SdBrown_MonthPattern(std::string(45, 'n'), 2023, 12, pattern));
    // For 45 characters the sum is 4 for "M0:\", 45 for the name and 8 for "\202312\", which is
    // 57. One more character makes 58 and is refused.
    EXPECT_EQ(pattern.size() - 3, kSdBrownMaxPrefix);
    EXPECT_FALSE(SdBrown_MonthPattern(std::string(46, 'n'), 2023, 12, pattern));
    // A refusal also empties the output, so the pattern of the successful call before it cannot be
    // used by mistake.
    EXPECT_EQ(pattern, "");
    EXPECT_EQ(SdBrown_FormatDate(wxDateTime(17, wxDateTime::Mar, 2023, 8, 5, 9)), "2023-03-17T08:05:09");
    // An invalid date gives a fixed text, so a log line can be built without checking the date
    // first.
    EXPECT_EQ(SdBrown_FormatDate(wxDateTime()), "[none]");
    EXPECT_EQ(SdBrown_FirstOfMonth(wxDateTime(17, wxDateTime::Mar, 2023)), wxDateTime(1, wxDateTime::Mar, 2023));
}

TEST_F(BrownPageTest, OnePageWithItsControls)
{
    // Opening again returns the page SetUp made, and the notebook still has one tab.
    EXPECT_EQ(SdPages_OpenBrowser(*main), page);
    EXPECT_EQ(main->GetNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(page->GetName(), "SdBrown");
    EXPECT_EQ(page->GetTitle(), wxString::FromUTF8("文件管理"));
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_TRUE(wxClassInfo::FindClass("SysSdFileBrown"));
    EXPECT_EQ(panel->DatePicker()->GetName(), "datectrl");
    // The picker starts disabled because "FromSD" starts unchecked; the two go together.
    EXPECT_FALSE(panel->DatePicker()->IsEnabled());
    EXPECT_FALSE(panel->FromSd()->IsChecked());
    EXPECT_EQ(panel->Gauge()->GetValue(), 0);
    EXPECT_EQ(panel->FileList()->GetColumnCount(), 3);
    ASSERT_TRUE(page->GetMenuBar());
    EXPECT_TRUE(page->GetMenuBar()->FindItem(wxID_EXIT));
    // From here on the fixture's `page` and `panel` point to deleted windows. The null global is
    // what turns the delete in TearDown into a no-op.
    page->Close();
    guitest::Yield();
    EXPECT_EQ(g_SdBrownPage, nullptr);
}

TEST_F(BrownPageTest, ReadListFollowsTheLinkAndTheFullPathNamesDemo)
{
    EXPECT_FALSE(Enabled(panel->ReadList())) << "off line";
    OnLine("");
    EXPECT_TRUE(Enabled(panel->ReadList()));
    Click(panel->ReadList());
    // A controller without a name gets the local folder "Demo".
    EXPECT_EQ(panel->FullPath()->GetValue(), wxString::FromUTF8(tmp.path()) + "/logs/Demo/");
    // Without "FromSD" the list is not bound to a month: the April file is there too, and the
    // names have no "sd:" in front.
    EXPECT_EQ(Names(), (std::vector<wxString>{"230301", "230302", "230317", "230401"}));
}

TEST_F(BrownPageTest, FromSdReadsTheMonthFolderOfTheControllersName)
{
    OnLine("PLC1");
    SetFromSd(true);
    PickDate(wxDateTime(17, wxDateTime::Mar, 2023));
    // The picker is moved to the first of the month, since only year and month go into the folder
    // name.
    EXPECT_EQ(panel->DatePicker()->GetValue(), wxDateTime(1, wxDateTime::Mar, 2023));
    // The line gives the corrected date first and then the date the user picked, so the rule has
    // to log before or while it still knows the 17th.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "Date changed, now is 2023-03-01T00:00:00 (control value is 2023-03-17T00:00:00)."),
              log.lines.end());
    Click(panel->ReadList());
    ASSERT_FALSE(Patterns().empty());
    // The last request counts, because reading a folder may take more than one.
    EXPECT_EQ(Patterns().back(), "M0:\\PLC1\\202303\\*.*");
    // The April file is missing since it is not in folder 202303, and "sd:" marks the entries that
    // were listed by path.
    EXPECT_EQ(Names(), (std::vector<wxString>{"sd:230301", "sd:230302", "sd:230317"}));
    EXPECT_EQ(panel->FullPath()->GetValue(), wxString::FromUTF8(tmp.path()) + "/logs/PLC1/");

    // A read that fails leaves no row of a discarded entry: the list shows what was read.
    link().Close();
    Click(panel->ReadList());
    // Entries and rows have to go together. Rows left over from the read before would stand for
    // entries that no longer exist.
    EXPECT_TRUE(FsFileList().empty());
    EXPECT_TRUE(Names().empty());
}

TEST_F(BrownPageTest, NamesThatGiveNoFolderReadNothing)
{
    // A plain read comes first so that there are four rows which the refused reads below could
    // lose.
    OnLine("");
    Click(panel->ReadList());
    ASSERT_EQ(Names().size(), 4u);
    SetFromSd(true);
    // Without this, the check for an empty Patterns() would also see requests from before the
    // switch was set.
    sim.ClearRequests();
    Click(panel->ReadList());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), wxString::FromUTF8("不支持SD")), log.lines.end());
    EXPECT_EQ(Names().size(), 4u) << "the rows stay";
    EXPECT_TRUE(Patterns().empty());

    // A name too long for the device path is refused before anything is sent.
    const std::string longName(47, 'L');
    // The 47 characters end at byte 90 of the block, so a zero still follows them. On the card the
    // prefix would need 4 + 47 + 8 = 59 characters, two over the limit.
    uint8_t info[100] = {};
    std::memcpy(info + 44, longName.data(), longName.size());
    GetVirtualPlc().SetPlcInfoBlock(info);
    GetVirtualPlc().SetPlcMode(0x80 | 3);
    // The log is emptied so that the count of one below covers this click alone.
    log.lines.clear();
    Click(panel->ReadList());
    EXPECT_TRUE(Patterns().empty());
    EXPECT_EQ(Names().size(), 4u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].Contains("57")) << log.lines[0];
    // The local folder of such a name is one plain folder name.
    EXPECT_EQ(panel->FullPath()->GetValue(), wxString::FromUTF8(tmp.path()) + "/logs/" + longName + "/");
}

TEST_F(BrownPageTest, FromSdMovesAndEnablesThePicker)
{
    // No event is sent here, so the date rule has not run yet and the 17th stands. The move to the
    // 1st has to come from the switch itself.
    panel->DatePicker()->SetValue(wxDateTime(17, wxDateTime::Mar, 2023));
    SetFromSd(true);
    EXPECT_TRUE(panel->DatePicker()->IsEnabled());
    EXPECT_EQ(panel->DatePicker()->GetValue(), wxDateTime(1, wxDateTime::Mar, 2023));
    // The pick moves to 1 June at once, and that is the date which must survive switching off.
    PickDate(wxDateTime(30, wxDateTime::Jun, 2024));
    SetFromSd(false);
    EXPECT_FALSE(panel->DatePicker()->IsEnabled());
    EXPECT_EQ(panel->DatePicker()->GetValue(), wxDateTime(1, wxDateTime::Jun, 2024)) << "the date stays";
}

TEST_F(BrownPageTest, ProgressReports)
{
    OnLine("");
    Click(panel->ReadList());
    ASSERT_EQ(FsFileList().size(), 4u);
    // A plain pointer into the global list, good only until the next read replaces the entries.
    // Entry 0 is also row 0 of the list control.
    Cfsname* entry = FsFileList()[0].get();
    // One report and what the page must show for it. The cases run in this order on one page, so a
    // gauge left at 100 makes the reset by the Compare report visible.
    struct Case {
        int kind;
        int percent;
        const char* label;
        int gauge;
    } cases[] = {
        {FsProgress_Percent, 45, "230301 (45%)", 45},
        {FsProgress_Begin, 0, "230301( 0% )", 0},
        {FsProgress_Percent, 100, "230301 (100%)", 100},
        {FsProgress_Compare, 7, "230301 check...", 0},
        {FsProgress_Done, 100, "", 0},
        {FsProgress_Failed, 40, "230301 failed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The percentage is taken from the entry, so it has to be set before the report is made.
        entry->progress = c.percent;
        Report(c.kind, entry);
        EXPECT_EQ(panel->Status()->GetLabel(), c.label);
        EXPECT_EQ(panel->Gauge()->GetValue(), c.gauge);
        // The row shows the entry's own progress whatever the gauge does: for Failed at 40 the
        // gauge is 0 and the cell reads "40".
        EXPECT_EQ(panel->FileList()->GetItemText(0, 2), wxString::Format("%d", c.percent));
    }

    // Puts a known label and gauge on the page, against which the ignored reports are checked.
    entry->progress = 45;
    Report(FsProgress_Percent, entry);
    // Kinds 0 and 3 without an entry, and reports for a file no longer listed, change nothing.
    Cfsname gone(0x991231, 10);
    // 80 differs from the 45 on display, so a report wrongly accepted for this file would show.
    gone.progress = 80;
    for (auto [kind, e] : std::vector<std::pair<int, const Cfsname*>>{{FsProgress_Begin, nullptr},
                                                                     {FsProgress_Percent, nullptr},
                                                                     {FsProgress_Percent, &gone},
                                                                     {FsProgress_Compare, &gone},
                                                                     {FsProgress_Done, &gone}}) {
        SCOPED_TRACE(kind);
        Report(kind, e);
        EXPECT_EQ(panel->Status()->GetLabel(), "230301 (45%)");
        EXPECT_EQ(panel->Gauge()->GetValue(), 45);
    }
    // A report made for an entry that a new read discarded is matched by its file.
    entry->progress = 60;
    // The event is built while the entry is alive and delivered after the click below has
    // discarded it. Matching by pointer would fail or touch freed memory; `entry` must not be used
    // after that click.
    wxCommandEvent stale = fs_MakeProgressEvent(FsProgress_Percent, entry);
    Click(panel->ReadList());
    panel->ProcessWindowEvent(stale);
    EXPECT_EQ(panel->Status()->GetLabel(), "230301 (60%)");
    // Done without an entry still clears the label and gauge, unlike Begin and Percent without
    // one.
    Report(FsProgress_Done, nullptr);
    EXPECT_EQ(panel->Status()->GetLabel(), "");
    EXPECT_EQ(panel->Gauge()->GetValue(), 0);
}

TEST_F(BrownPageTest, StartUpdataCopiesTheChosenFilesIntoTheMonthFolder)
{
    OnLine("PLC1");
    // One file differs in length from the others and one has a complete copy.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        // The file grows from 43 to 743 bytes. The values change from byte to byte and wrap at 256
        // (i = 37 gives 259, stored as 3), so the comparison can notice data put in the wrong
        // place.
        for (size_t i = 0; i < 700; ++i)
            s.sd.files[0x230317].push_back(static_cast<uint8_t>(i * 7));
    });
    // A copy of the card taken before the transfer, which later serves as the expected content.
    const std::map<uint32_t, ctrlsim::Bytes> card = sim.device().State().sd.files;
    const std::string month = tmp.path() + "/logs/PLC1/202303/";
    // An output stream does not create folders, so the month folder must exist before the finished
    // copy is written into it. The stream is a temporary and is closed at the end of its
    // statement.
    wxFileName::Mkdir(month, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const ctrlsim::Bytes& second = card.at(0x230302);
    std::ofstream(month + "230302", std::ios::binary).write(reinterpret_cast<const char*>(second.data()), static_cast<long>(second.size()));
    SetFromSd(true);
    PickDate(wxDateTime(17, wxDateTime::Mar, 2023));
    Click(panel->ReadList());
    ASSERT_EQ(Names(), (std::vector<wxString>{"sd:230301", "sd:230302", "sd:230317"}));
    SdFileListCtrl* list = panel->FileList();
    for (long i = 0; i < 3; ++i)
        list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The current row is kept apart from the selection, so the three selected rows do not replace
    // this call.
    list->SetCurrentRow(0);
    ASSERT_TRUE(list->IsCommandEnabled(SdListId::StartUpload));
    wxCommandEvent start(wxEVT_MENU, SdListId::StartUpload);
    list->ProcessWindowEvent(start);
    ASSERT_TRUE(WaitFor([] { return !FsUploadRunning(); }, 10000));
    // Order matters: first the worker ends, then the Yield delivers the reports it posted, and
    // only then are the labels and rows final.
    FsUploadJoin();
    guitest::Yield(50);
    EXPECT_FALSE(comApp_IsFsBusy());
    for (const uint32_t key : {0x230301u, 0x230302u, 0x230317u}) {
        const wxString name = Cfsname(key, 0).GetFileName();
        const ctrlsim::Bytes& f = card.at(key);
        const std::string theirs = tmp.path() + "/card_" + name.utf8_string();
        std::ofstream(theirs, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<long>(f.size()));
        // cmp -s prints nothing and returns 0 only when both files are equal byte for byte.
        EXPECT_EQ(std::system(("cmp -s '" + month + name.utf8_string() + "' '" + theirs + "'").c_str()), 0) << name;
    }
    // The file that already had a complete copy ends at 100 as well.
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(list->GetItemText(i, 2), "100") << i;
    EXPECT_EQ(panel->Status()->GetLabel(), "");
    EXPECT_EQ(panel->Gauge()->GetValue(), 0);
    // The entries listed by path were read by path.
    bool byPath = false;
    // Looks for a read request (0x47, 0x35) whose next three bytes are zero and which still has
    // more data behind them. One such request is enough.
    for (const ctrlsim::LoggedRequest& r : sim.Requests())
        byPath = byPath || (r.pdu.size() > 10 && r.pdu[0] == 0x47 && r.pdu[1] == 0x35 && r.pdu[2] == 0 && r.pdu[3] == 0 && r.pdu[4] == 0);
    EXPECT_TRUE(byPath);
}

TEST_F(BrownPageTest, APageClosedDuringACopyGetsNoReport)
{
    OnLine("");
    // Busy answers hold the copy up long enough for the page to be deleted while it is under way.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.busyReads = 3; });
    Click(panel->ReadList());
    ASSERT_EQ(FsFileList().size(), 4u);
    SdFileListCtrl* list = panel->FileList();
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetCurrentRow(0);
    wxCommandEvent start(wxEVT_MENU, SdListId::StartUpload);
    list->ProcessWindowEvent(start);
    // The page goes while the copy waits for the busy device; the copy goes on.
    delete g_SdBrownPage;
    page = nullptr;
    panel = nullptr;
    ASSERT_TRUE(WaitFor([] { return !FsUploadRunning(); }, 10000));
    FsUploadJoin();
    // Runs the queued events once more, so a report still aimed at the deleted page would do its
    // damage inside this test.
    guitest::Yield(50);
    // Both folder levels are made by the copy: "Demo" for the missing name and 202303 from the
    // file's date.
    EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(tmp.path()) + "/logs/Demo/202303/230301"));
}

TEST_F(BrownPageTest, BusyFlagStopsReadingAndTheFolderButton)
{
    OnLine("");
    EXPECT_TRUE(Enabled(panel->DirectionSet()));
    fs_SetBusy(true);
    EXPECT_FALSE(Enabled(panel->DirectionSet()));
    sim.ClearRequests();
    // The click reaches the handler even if the button is disabled, so the handler's own check of
    // the busy flag is what is tested.
    Click(panel->ReadList());
    EXPECT_TRUE(sim.Requests().empty());
    // The field is still empty because no read has got as far as filling it.
    EXPECT_EQ(panel->FullPath()->GetValue(), "");
    EXPECT_TRUE(Names().empty());
    fs_SetBusy(false);
}

TEST_F(BrownPageTest, FolderDialogShowsItsFullPath)
{
    sdgui::ModalDriver driver;
    const wxString dir = wxString::FromUTF8(tmp.path()) + "/up/";
    ASSERT_TRUE(wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The script for the dialog has to be registered before the click, since a modal dialog does
    // not return control until it is closed.
    driver.ExpectClass<dlg_fs_UploadDirectionSet>([&](dlg_fs_UploadDirectionSet* d) {
        EXPECT_EQ(d->GetId(), SdBrown_IdDirectionDlg);
        EXPECT_EQ(d->GetTitle(), "Directory settings for uploading files");
        // ChangeValue() fills the field without a text event, so the dialog must read its fields
        // when OK is pressed.
        dynamic_cast<wxTextCtrl*>(d->FindWindow(FsUploadDirId::Directory))->ChangeValue(dir);
        dynamic_cast<wxTextCtrl*>(d->FindWindow(FsUploadDirId::Subdirectory))->ChangeValue("site");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    Click(panel->DirectionSet());
    // Nothing pending means the dialog really came up; otherwise the checks inside the lambda
    // would be skipped unnoticed.
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(panel->FullPath()->GetValue(), dir + "site/");
    // OK also creates the subfolder, as only "up" existed before.
    EXPECT_TRUE(wxFileName::DirExists(dir + "site"));
    EXPECT_EQ(FsUploadFolderSettings().Get().name, "site");

    // Cancel changes nothing.
    driver.ExpectClass<dlg_fs_UploadDirectionSet>([](dlg_fs_UploadDirectionSet* d) { d->EndModal(wxID_CANCEL); });
    Click(panel->DirectionSet());
    EXPECT_EQ(panel->FullPath()->GetValue(), dir + "site/");
}
