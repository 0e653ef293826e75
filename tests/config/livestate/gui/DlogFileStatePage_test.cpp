// The data-log and file state page and the e-mail state page on real windows,
// against the controller simulator's SD card over loopback TCP: registration,
// the Full Path, reading the list, the folder dialog, the busy flag, the list's
// height, and a copy of three files with its progress.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/device/DeviceFs.h"
#include "comm/device/FsUpload.h"
#include "comm/gui/FsProgressEvent.h"
#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/SdFileListCtrl.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/livestate/gui/DlogFileStatePage.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/MailStatePage.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

using namespace linktest;
using guitest::Click;

namespace {

// Opens the state pages by their registered codes and drives them as a user would, while the
// simulator's SD card supplies the files. The path is: Read file list fills the page's list,
// StartCopy selects rows and sends the menu command, and a background copy writes the files below
// a temporary folder. The copy reports to a page through menu events with the id FsProgress_Id.
// Tests therefore wait for the copy to end, join it and then yield, so that reports still queued
// are handled before the page is checked.
constexpr int32_t kFileStateCode = 0x60F00;
constexpr int32_t kMailStateCode = 0x40F00;

// The file list, the upload queue, the busy flag and the folder settings belong to the whole
// program, not to a page. They are reset both before and after each test, so no test sees what
// another one left.
class StatePageTest : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        LiveStatePages_Register();
        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        // The folder's name stays empty, which is what makes the pages fall back to the Demo
        // sub-folder.
        FsUploadFolder folder;
        folder.dir = wxString::FromUTF8(tmp.path()) + "/logs/";
        folder.path = folder.dir;
        FsUploadFolderSettings().Set(folder);
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(900, 800));
        frame->Show();
    }
    void TearDown() override
    {
        // The copy must have ended before the frame and its pages go and before the list and queue
        // it works on are emptied.
        FsUploadJoin();
        frame->Destroy();
        // A top-level window is only marked by Destroy and deleted later from the event loop, so
        // events must be handled here.
        guitest::Yield(20);
        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        FsUploadFolderSettings().Set(FsUploadFolder());
        LinkOnSimulator::TearDown();
    }
    // The page of a code as the system block frame makes it.
    _WidgetsPage* Make(int32_t code)
    {
        // A missing entry is recorded with EXPECT, since ASSERT cannot be used in a function that
        // returns a value. FileState then yields null, as it does for a page of another class.
        const PageRegistry* r = PageRegistry_Find(code);
        EXPECT_NE(r, nullptr);
        if (!r)
            return nullptr;
        _WidgetsPage* p = r->factory(frame, 0, code, 0);
        p->CreateControls();
        frame->Layout();
        guitest::Yield(20);
        return p;
    }
    dlogAndFileState* FileState() { return dynamic_cast<dlogAndFileState*>(Make(kFileStateCode)); }
    void OnLine()
    {
        sim.device().Update([](ctrlsim::ControllerState& s) {
            // The sizes are 300 plus ten times the key's low byte: 310 for 230301, 320 for 230302
            // and 530 for 230317, whose low byte is 23. The bytes follow a different pattern in
            // each file, so mixed-up contents would be noticed. The bytes are appended, so a
            // second call within one test would make the files longer.
            for (uint32_t key : {0x230301u, 0x230302u, 0x230317u})
                for (size_t i = 0; i < 300 + (key & 0xFF) * 10; ++i)
                    s.sd.files[key].push_back(static_cast<uint8_t>(i * (key & 0xFF)));
        });
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        sim.ClearRequests();
    }
    // Selects `rows` of the page's list and starts the copy as its menu does.
    static void StartCopy(SdFileListCtrl* list, std::initializer_list<long> rows)
    {
        // The command acts on the selected rows, and the first of them is also made the current
        // row, so `rows` must not be empty. Sending the command directly avoids a popup menu,
        // which would wait for a user.
        for (long i : rows)
            list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetCurrentRow(*rows.begin());
        wxCommandEvent start(wxEVT_MENU, SdListId::StartUpload);
        list->ProcessWindowEvent(start);
    }
    static bool Enabled(wxWindow* page, wxWindow* w)
    {
        // The enabled state is set by update-UI handlers that otherwise run in idle time. Without
        // this call the answer could be that of an earlier moment.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return w->IsEnabled();
    }
    static std::vector<wxString> Names(SdFileListCtrl* list)
    {
        std::vector<wxString> out;
        for (long i = 0; i < list->GetItemCount(); ++i)
            out.push_back(list->GetItemText(i, 0));
        return out;
    }
    wxString Base() const { return wxString::FromUTF8(tmp.path()) + "/logs/"; }

    testutil::TempDir tmp;
    wxFrame* frame = nullptr;
};

TEST_F(StatePageTest, RegisteredPagesTheirControlsAndTheFullPath)
{
    EXPECT_EQ(PageRegistry_GetName(kFileStateCode), "dlogAndFileState");
    EXPECT_EQ(PageRegistry_GetName(kMailStateCode), "eMailState");
    dlogAndFileState* page = FileState();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_Title, "dlogAndFileState");
    for (int id : {DlogFileStateId::FullPath, DlogFileStateId::DirectionSet, DlogFileStateId::ReadList,
                   DlogFileStateId::Status, DlogFileStateId::Gauge, DlogFileStateId::List})
        EXPECT_NE(page->FindWindow(id), nullptr) << id;
    EXPECT_EQ(page->ReadList()->GetLabel(), "Read file list");
    EXPECT_EQ(page->DirectionSet()->GetLabel(), "...");
    EXPECT_TRUE(page->FullPath()->HasFlag(wxTE_READONLY));
    EXPECT_EQ(page->Gauge()->GetRange(), 100);
    EXPECT_EQ(page->Gauge()->GetValue(), 0);
    EXPECT_EQ(page->FileList()->GetItemCount(), 0);
    // No sub-folder and a model without Ethernet: the controller's files go to Demo.
    EXPECT_EQ(page->FullPath()->GetValue(), Base() + "Demo/");
    // Building twice adds nothing.
    const size_t children = page->GetChildren().size();
    // The count of children is compared because a second build would otherwise put a second set of
    // controls over the first.
    page->CreateControls();
    EXPECT_EQ(page->GetChildren().size(), children);
    EXPECT_EQ(page->m_Flags & WidgetsPage_Modified, 0u);
}

TEST_F(StatePageTest, TheListIsAsHighAsTheScreenAllows)
{
    struct Case {
        int screen;
        int list;
    };
    // Both sides of each limit are tried: up to 720 gives 300, 721 to 800 gives 400, and above
    // that 500.
    for (const Case& c : {Case {600, 300}, Case {720, 300}, Case {721, 400}, Case {800, 400}, Case {801, 500},
                          Case {1024, 500}})
        EXPECT_EQ(DlogFileState_ListHeight(c.screen), c.list) << c.screen;
    dlogAndFileState* page = FileState();
    const int screen = wxDisplay(0u).GetGeometry().GetHeight();
    // The list starts at that height and stretches with the page.
    EXPECT_EQ(page->FileList()->GetMinSize().GetHeight(), page->FromDIP(DlogFileState_ListHeight(screen)));
    EXPECT_GE(page->FileList()->GetSize().GetHeight(), page->FromDIP(DlogFileState_ListHeight(screen)));

    // On displays of other heights: this program again, each time on a display of its own.
    const std::string self = testutil::SelfProgram();
    ASSERT_FALSE(self.empty());
    // The display cannot change its height under a running program, so each height needs a process
    // of its own. One height is taken from each of the three bands. The two variables in the
    // command carry the height and the expected result to the test below.
    for (const Case& c : {Case {720, 300}, Case {800, 400}, Case {1024, 500}}) {
        const std::string h = std::to_string(c.screen);
        std::string out;
        const int rc = testutil::Run("KAVEL_XVFB_SCREEN=1280x" + h + "x24 KAVEL_TEST_SCREEN_HEIGHT=" + h +
                                         " KAVEL_TEST_LIST_HEIGHT=" + std::to_string(c.list) + " " +
                                         testutil::ShellQuote(testutil::TestsDir() + "/common/gui/run-on-xvfb.sh") +
                                         " " + testutil::ShellQuote(self) +
                                         " --gtest_filter=StatePageTest.TheListFollowsTheDisplayItOpensOn 2>&1",
                                     &out);
        EXPECT_EQ(rc, 0) << c.screen << "\n" << out;
        // The exit code alone is not enough: a skipped test also ends with 0, but is not counted
        // as passed.
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << c.screen << "\n" << out;
    }
}

// Run by the case above on a display of the height it gives; skipped on its own.
TEST_F(StatePageTest, TheListFollowsTheDisplayItOpensOn)
{
    const char* screen = std::getenv("KAVEL_TEST_SCREEN_HEIGHT");
    const char* list = std::getenv("KAVEL_TEST_LIST_HEIGHT");
    if (!screen || !list)
        GTEST_SKIP() << "run by TheListIsAsHighAsTheScreenAllows with a display height";
    // Makes sure that the display really has the height asked for; otherwise the list height below
    // would be judged against the wrong case.
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetHeight(), std::atoi(screen));
    dlogAndFileState* page = FileState();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FileList()->GetMinSize().GetHeight(), page->FromDIP(std::atoi(list)));
    EXPECT_GE(page->FileList()->GetSize().GetHeight(), page->FromDIP(std::atoi(list)));
}

TEST_F(StatePageTest, ReadFileListShowsWhatWasReadAndNothingWhileACopyRuns)
{
    OnLine();
    dlogAndFileState* page = FileState();
    Click(page->ReadList());
    EXPECT_EQ(Names(page->FileList()), (std::vector<wxString> {"230301", "230302", "230317"}));

    // While a copy runs the list, the queue and the Full Path stay.
    fs_QueueAdd(0x230302);
    // Marker values: the queue entry and this text would both be replaced if the click below were
    // carried out.
    page->FullPath()->SetValue("kept");
    fs_SetBusy(true);
    EXPECT_FALSE(Enabled(page, page->DirectionSet()));
    // The read button stays enabled during a copy, unlike the folder button. It is the click
    // itself that does nothing, which the request count of 0 shows.
    EXPECT_TRUE(Enabled(page, page->ReadList()));
    sim.ClearRequests();
    Click(page->ReadList());
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_EQ(FsUploadQueue(), (std::vector<uint32_t> {0x230302}));
    EXPECT_EQ(page->FileList()->GetItemCount(), 3);
    EXPECT_EQ(page->FullPath()->GetValue(), "kept");
    fs_SetBusy(false);
    EXPECT_TRUE(Enabled(page, page->DirectionSet()));

    // A failed read empties the list, and a copy then queues nothing.
    link().Close();
    // The busy flag is off now, so the click is carried out. The read fails, yet the queue is
    // emptied and the Full Path is written anew over "kept".
    Click(page->ReadList());
    EXPECT_EQ(page->FileList()->GetItemCount(), 0);
    EXPECT_TRUE(FsUploadQueue().empty());
    EXPECT_EQ(page->FullPath()->GetValue(), Base() + "Demo/");
    wxCommandEvent start(wxEVT_MENU, SdListId::StartUpload);
    page->FileList()->ProcessWindowEvent(start);
    FsUploadJoin();
    // With no rows there is nothing to queue, and the busy flag must not stay set, since it would
    // block later reads and the folder button.
    EXPECT_TRUE(FsUploadQueue().empty());
    EXPECT_FALSE(comApp_IsFsBusy());
}

TEST_F(StatePageTest, CancellingTheFolderDialogChangesNothing)
{
    sdgui::ModalDriver driver;
    dlogAndFileState* page = FileState();
    const FsUploadFolder before = FsUploadFolderSettings().Get();
    // What to do with the dialog is laid down before the click, because the click does not return
    // until the dialog closes.
    driver.ExpectClass<dlg_fs_UploadDirectionSet>([](dlg_fs_UploadDirectionSet* d) {
        EXPECT_EQ(d->GetId(), DlogFileStateId::Dialog);
        EXPECT_EQ(d->GetTitle(), "Directory settings for uploading files");
        dynamic_cast<wxTextCtrl*>(d->FindWindow(FsUploadDirId::Subdirectory))->ChangeValue("elsewhere");
        d->EndModal(wxID_CANCEL);
    });
    Click(page->DirectionSet());
    // Nothing pending proves that the dialog did open and the checks inside it ran.
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(page->FullPath()->GetValue(), Base() + "Demo/");
    EXPECT_EQ(FsUploadFolderSettings().Get().name, before.name);
    EXPECT_EQ(FsUploadFolderSettings().Get().dir, before.dir);

    // OK makes base + name only when the base exists, and else keeps the dialog open.
    ASSERT_TRUE(wxFileName::Mkdir(Base(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    driver.ExpectClass<dlg_fs_UploadDirectionSet>([](dlg_fs_UploadDirectionSet* d) {
        dynamic_cast<wxTextCtrl*>(d->FindWindow(FsUploadDirId::Subdirectory))->ChangeValue("site");
        // The OK event goes through the button, so the dialog's own handler checks the base folder
        // and closes the dialog. EndModal, as used above for the cancel, would bypass that check.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    Click(page->DirectionSet());
    EXPECT_EQ(page->FullPath()->GetValue(), Base() + "site/");
}

TEST_F(StatePageTest, ACopyOfThreeFilesReportsEachRoad)
{
    OnLine();
    // A copy of the card's contents as they are before the upload, used both to prepare local
    // files and to compare the results.
    const std::map<uint32_t, ctrlsim::Bytes> card = sim.device().State().sd.files;
    const std::string month = tmp.path() + "/logs/Demo/202303/";
    wxFileName::Mkdir(month, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Puts the first n bytes of a card file in the place where the copy will look for it. The
    // month folder has to exist already, since opening a stream makes no folders.
    auto write = [&](uint32_t key, size_t n) {
        const ctrlsim::Bytes& f = card.at(key);
        std::ofstream(month + Cfsname(key, 0).GetFileName().utf8_string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data()), static_cast<long>(n));
    };
    write(0x230301, card.at(0x230301).size());  // complete
    write(0x230317, 420);                       // partial, matching
    dlogAndFileState* page = FileState();
    std::vector<std::pair<uint32_t, int>> seen;
    page->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        const FsProgressReport r = fs_ReadProgressEvent(e);
        seen.emplace_back(r.key, r.kind);
        // Skip passes the event on to the page's own handler, so the status, gauge and list are
        // still updated while the test listens.
        e.Skip();
    }, FsProgress_Id);
    Click(page->ReadList());
    SdFileListCtrl* list = page->FileList();
    ASSERT_EQ(list->GetItemCount(), 3);
    StartCopy(list, {0, 1, 2});
    ASSERT_TRUE(WaitFor([] { return !FsUploadRunning(); }, 10000));
    FsUploadJoin();
    // The copy has ended, but its last reports may still wait in the event queue.
    guitest::Yield(100);

    auto kinds = [&](uint32_t key) {
        std::vector<int> k;
        for (const auto& s : seen)
            if (s.first == key)
                k.push_back(s.second);
        return k;
    };
    // A file that is already complete is settled without a block being fetched, so only its end is
    // reported.
    EXPECT_EQ(kinds(0x230301), (std::vector<int> {FsProgress_Done}));
    // 320 bytes in two blocks; 530 bytes resumed from 420 in one.
    EXPECT_EQ(kinds(0x230302), (std::vector<int> {FsProgress_Begin, FsProgress_Percent, FsProgress_Percent, FsProgress_Done}));
    // A partial file starts with Compare in place of Begin, because the 420 bytes at hand are
    // checked first and only the other 110 are fetched.
    EXPECT_EQ(kinds(0x230317), (std::vector<int> {FsProgress_Compare, FsProgress_Percent, FsProgress_Percent, FsProgress_Done}));
    for (const auto& f : card) {
        std::ifstream in(month + Cfsname(f.first, 0).GetFileName().utf8_string(), std::ios::binary);
        EXPECT_EQ(ctrlsim::Bytes(std::istreambuf_iterator<char>(in), {}), f.second) << std::hex << f.first;
    }
    // After the last file the status text and the gauge are back to their idle state, while the
    // list keeps 100 in every row, including the row of the file that needed no transfer.
    EXPECT_EQ(page->Status()->GetLabel(), "");
    EXPECT_EQ(page->Gauge()->GetValue(), 0);
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(list->GetItemText(i, 2), "100") << i;
}

TEST_F(StatePageTest, AFailedFetchShowsItsNameAndKeepsThePercent)
{
    OnLine();
    // One block is delivered and then the reading is cut. The file in row 1 has 320 bytes and the
    // first block brings 240, so the copy stops at 240 * 100 / 320 = 75 percent.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.readsBeforeCut = 1; });
    dlogAndFileState* page = FileState();
    Click(page->ReadList());
    SdFileListCtrl* list = page->FileList();
    StartCopy(list, {1});
    ASSERT_TRUE(WaitFor([] { return !FsUploadRunning(); }, 10000));
    FsUploadJoin();
    guitest::Yield(100);
    EXPECT_EQ(page->Status()->GetLabel(), "230302 failed");
    EXPECT_EQ(list->GetItemText(1, 2), "75") << "240 of 320 bytes";
}

TEST_F(StatePageTest, APageDestroyedDuringACopyGetsNoReport)
{
    OnLine();
    // Alone, and with an earlier page still open, which takes the reports from then on.
    for (bool earlierPage : {false, true}) {
        SCOPED_TRACE(earlierPage);
        const std::string month = tmp.path() + "/logs/Demo/202303/";
        // Without this the second round would find the finished files of the first, and the copy
        // would be over too soon for the page to be deleted in the middle of it.
        wxFileName::Rmdir(month, wxPATH_RMDIR_RECURSIVE);
        dlogAndFileState* earlier = earlierPage ? FileState() : nullptr;
        std::vector<int> reachedEarlier;
        // This page is made first, so the later one takes the reports until it is deleted. The
        // vector is captured by reference, so the page must be gone before the vector is, which
        // the Destroy at the end of the round ensures.
        if (earlier)
            earlier->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
                reachedEarlier.push_back(fs_ReadProgressEvent(e).kind);
                e.Skip();
            }, FsProgress_Id);
        dlogAndFileState* page = FileState();
        // Set anew in each round, so that the copy finds the device busy and is still running when
        // the page is deleted.
        sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.busyReads = 3; });
        Click(page->ReadList());
        SdFileListCtrl* list = page->FileList();
        ASSERT_EQ(list->GetItemCount(), 3);
        StartCopy(list, {0, 1, 2});
        guitest::Yield(20);
        // The page goes while the copy waits for the busy device; the copy goes on.
        ASSERT_TRUE(FsUploadRunning());
        // Deleted outright, so nothing of the page is left when the next report comes. The copy
        // must neither stop nor reach for the old pointer.
        delete page;
        guitest::Yield(20);
        ASSERT_TRUE(WaitFor([] { return !FsUploadRunning(); }, 15000));
        FsUploadJoin();
        guitest::Yield(100);
        for (const auto& f : sim.device().State().sd.files) {
            std::ifstream in(month + Cfsname(f.first, 0).GetFileName().utf8_string(), std::ios::binary);
            EXPECT_EQ(ctrlsim::Bytes(std::istreambuf_iterator<char>(in), {}), f.second) << std::hex << f.first;
        }
        // The flag is cleared by the copy's end and not by the page, or it would stay set once the
        // page is gone.
        EXPECT_FALSE(comApp_IsFsBusy());
        if (earlier) {
            // Each of the three files ends with its report there.
            EXPECT_EQ(std::count(reachedEarlier.begin(), reachedEarlier.end(), FsProgress_Done), 3);
            EXPECT_EQ(earlier->Status()->GetLabel(), "");
            earlier->Destroy();
            guitest::Yield(20);
        }
    }
}

TEST_F(StatePageTest, TheMailStatePageShowsItsTextAndSendsNothing)
{
    // The off-line round comes first, because OnLine leaves the link open for the rest of the
    // test. OnLine also clears the requests made while connecting, so the count of 0 below
    // concerns the page alone.
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        if (online)
            OnLine();
        _WidgetsPage* page = Make(kMailStateCode);
        ASSERT_NE(dynamic_cast<eMailState*>(page), nullptr);
        auto* text = dynamic_cast<wxStaticText*>(page->FindWindow(5105));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLabel(), "eMail service state....");
        EXPECT_EQ(page->GetChildren().size(), 1u);
        // Loading from the document must not mark the page as modified.
        page->LoadFromDoc();
        EXPECT_EQ(page->m_Flags & WidgetsPage_Modified, 0u);
        EXPECT_EQ(sim.RequestCount(), 0u);
        page->Destroy();
        guitest::Yield(10);
    }
}

} // namespace
