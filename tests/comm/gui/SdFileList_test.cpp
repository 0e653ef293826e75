// The SD file list control and the upload folder dialog on a real display,
// against the simulator's SD card.
#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"
#include "comm/device/FsUpload.h"
#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/SdFileListCtrl.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"

#include <condition_variable>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

using namespace linktest;

namespace {

// Fixture for the list control on a simulated link. The file list, the upload queue and the busy
// flag live outside the fixture, so they are reset both before and after each test; otherwise rows
// or a busy state left by one test would change the next.
class SdList : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        frame = new wxFrame(nullptr, wxID_ANY, "SD files", wxDefaultPosition, wxSize(600, 400));
        list = new SdFileListCtrl(frame);
        frame->Show();
        guitest::Yield(50);
    }
    void TearDown() override
    {
        // Destroying a top-level window only schedules its deletion. The yield that follows lets
        // the event loop carry it out, and the list control, a child of the frame, goes with it.
        // This comes before the file entries are cleared.
        frame->Destroy();
        guitest::Yield(20);

        FsFileList().clear();
        fs_QueueClear();
        fs_SetBusy(false);
        LinkOnSimulator::TearDown();
    }
    // A card of `n` files from 1 March 2022 on, listed by position or by path.
    void ListCard(int n, bool byPath = false)
    {
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        // The key is the date in BCD, two digits to a byte: day 12 gives 1 << 4 | 2 = 0x12 and so
        // 0x220312. Each file is 10 + d bytes long, so sizes differ by row and the third one shows
        // 13.
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            for (int d = 1; d <= n; ++d)
                s.sd.files[0x220300u | static_cast<uint32_t>((d / 10) << 4 | d % 10)] = ctrlsim::Bytes(10 + d, 7);
        });
        // Either listing fills the shared file list, from which fs_ListFill then builds the rows.
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(byPath ? fs_dirUpdata_formSD("M0:\\SimCtrl\\202203\\*.*") : fs_ListDirs_formSD());
        fs_ListFill(list);
        ASSERT_EQ(list->GetItemCount(), n);
    }
    // Hands the menu event straight to the control, without a menu or the event queue. The handler
    // runs before this returns, so the caller can check the outcome at once.
    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(list);
        list->ProcessWindowEvent(e);
    }
    // Asks for the state as wxWidgets does, by an update event, and checks on the way that
    // IsCommandEnabled gives the same answer. The two must not drift apart.
    bool Enabled(int id)
    {
        wxUpdateUIEvent e(id);
        e.SetEventObject(list);
        list->ProcessWindowEvent(e);
        EXPECT_EQ(e.GetEnabled(), list->IsCommandEnabled(id)) << id;
        return e.GetEnabled();
    }
    // Adds zero-based rows to the selection and leaves rows selected earlier as they are. A test
    // that needs a fresh selection has to clear the old one first.
    void Select(std::initializer_list<long> rows)
    {
        for (long r : rows)
            list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    testutil::LogRecorder log;
    wxFrame* frame = nullptr;
    SdFileListCtrl* list = nullptr;
};

TEST_F(SdList, RowsColumnsAndProgress)
{
    ListCard(3);
    EXPECT_EQ(list->GetColumnCount(), 3);
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT);
    std::vector<wxString> titles;
    for (int i = 0; i < 3; ++i) {
        list->GetColumn(i, col);
        titles.push_back(col.GetText());
    }
    EXPECT_EQ(titles, (std::vector<wxString> {"file name", "size(bytes)", "Process(%)"}));
    EXPECT_EQ(list->GetItemText(0, 0), "220301");
    EXPECT_EQ(list->GetItemText(2, 1), "13");
    EXPECT_EQ(list->GetItemText(1, 2), "0");
    // Changing the entry does not touch the control; the new figure appears with
    // fs_ListUpdateItem. Row 0 is read as well to show that just the given entry's row is
    // rewritten.
    FsFileList()[1]->progress = 42;
    fs_ListUpdateItem(list, FsFileList()[1].get());
    EXPECT_EQ(list->GetItemText(1, 2), "42");
    EXPECT_EQ(list->GetItemText(0, 2), "0");
}

TEST_F(SdList, CopyToSdSendsTheSelectionInRequestsOfSeven)
{
    ListCard(12);
    Command(SdListId::CopyToSd);
    // Row r holds day r + 1. The ten rows split into 7 + 3: rows 1 to 7 give days 02 to 08, and
    // rows 8, 9 and 11 give 09, 10 and 12. Leaving out row 10 shows that keys come from the
    // selection, not from a range.
    Select({1, 2, 3, 4, 5, 6, 7, 8, 9, 11});
    Command(SdListId::CopyToSd);
    const auto copies = sim.device().State().sd.copies;
    ASSERT_EQ(copies.size(), 3u);
    // The first number tells the kinds of request apart: 1 copies the whole card and carries no
    // keys, 2 carries a list of keys.
    EXPECT_EQ(copies[0].first, 1) << "no row selected: every file";
    EXPECT_TRUE(copies[0].second.empty());
    EXPECT_EQ(copies[1].first, 2);
    EXPECT_EQ(copies[1].second,
              (std::vector<uint32_t> {0x220302, 0x220303, 0x220304, 0x220305, 0x220306, 0x220307, 0x220308}));
    EXPECT_EQ(copies[2].second, (std::vector<uint32_t> {0x220309, 0x220310, 0x220312}));
    EXPECT_FALSE(comApp_IsFsBusy());
}

TEST_F(SdList, EnablingFollowsTheCurrentRowAndTheBusyFlag)
{
    ListCard(4);
    // This selection stays for all the cases below, so the differences come from the current row
    // and the busy flag alone. Copying needs no current row, while starting and deleting do.
    Select({0, 1});
    struct Case {
        const char* name;
        long current;
        bool busy;
        bool start, stop, del, copy;
    };
    for (const Case& c : std::vector<Case> {{"rows selected, no current row", -1, false, false, false, false, true},
                                            {"a current row", 2, false, true, false, true, true},
                                            {"busy", 2, true, false, true, false, false},
                                            {"busy, no current row", -1, true, false, true, false, false}}) {
        list->SetCurrentRow(c.current);
        fs_SetBusy(c.busy);
        EXPECT_EQ(Enabled(SdListId::StartUpload), c.start) << c.name;
        EXPECT_EQ(Enabled(SdListId::StopUpload), c.stop) << c.name;
        EXPECT_EQ(Enabled(SdListId::DeleteFiles), c.del) << c.name;
        EXPECT_EQ(Enabled(SdListId::CopyToSd), c.copy) << c.name;
    }
    fs_SetBusy(false);

    // Selecting does not make a row current; activating and F3 do.
    list->SetCurrentRow(-1);
    Select({3});
    guitest::Yield(20);
    EXPECT_EQ(list->CurrentRow(), -1);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.SetEventObject(list);
    // The activation carries its own row, 2, which differs from the selected rows 0, 1 and 3, so
    // the current row can only have come from the event.
    activated.m_itemIndex = 2;
    list->ProcessWindowEvent(activated);
    EXPECT_EQ(list->CurrentRow(), 2);
    // The F3 event is given no row, so the control has to look up the focused one. Focus is put on
    // row 1 to differ from the current row 2.
    list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    wxListEvent f3(wxEVT_LIST_KEY_DOWN, list->GetId());
    f3.SetEventObject(list);
    f3.m_code = WXK_F3;
    list->ProcessWindowEvent(f3);
    EXPECT_EQ(list->CurrentRow(), 1);
}

TEST_F(SdList, DeleteFilesByMenuAndByKey)
{
    ListCard(5, true);
    EXPECT_EQ(list->GetItemText(1, 0), "sd:220302") << "listed by path";
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.undeletable.insert(0x220303); });
    // Rows 1 and 2 are 0x220302, which can be deleted, and 0x220303, which the simulator refuses.
    // One command thus meets both outcomes.
    Select({1, 2});
    list->SetCurrentRow(1);
    Command(SdListId::DeleteFiles);
    // The refused one stays, the other row and entry are gone.
    ASSERT_EQ(list->GetItemCount(), 4);
    // The refused file was in row 2 and moves up to row 1 once the row above it is gone.
    EXPECT_EQ(list->GetItemText(1, 0), "sd:220303");
    EXPECT_EQ(fs_EntryIndexByKey(0x220302), -1);
    EXPECT_EQ(FsFileList().size(), 4u);
    EXPECT_TRUE(FsUploadQueue().empty());
    EXPECT_FALSE(comApp_IsFsBusy());
    EXPECT_EQ(sim.device().State().sd.files.count(0x220302), 0u);

    // The Delete key on the focused row runs the same command.
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    // The rows left are days 01, 03, 04 and 05, so row 3 is 0x220305. The loop above drops the old
    // selection first, since the refused file could otherwise be deleted along with it.
    Select({3});
    list->SetItemState(3, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    wxListEvent key(wxEVT_LIST_KEY_DOWN, list->GetId());
    key.SetEventObject(list);
    key.m_code = WXK_DELETE;
    list->ProcessWindowEvent(key);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(sim.device().State().sd.files.count(0x220305), 0u);
}

// A queue body that takes one file at a time and waits to be let go on.
class SteppingBody : public IFsUploadQueueBody
{
public:
    // Installs itself for as long as it lives. The upload must have been joined before this object
    // goes out of scope, as the running queue works on its members.
    SteppingBody() { InstallFsUploadQueueBody(this); }
    ~SteppingBody() override { InstallFsUploadQueueBody(nullptr); }
    bool Run(wxEvtHandler*) override
    {
        // The busy flag is looked at between files only. A stop that clears it while a file is in
        // hand lets that file finish and keeps the next from being taken.
        while (!FsUploadQueue().empty() && comApp_IsFsBusy()) {
            const uint32_t key = FsUploadQueue().front();
            std::unique_lock<std::mutex> lk(mx);
            taken.push_back(key);
            cv.notify_all();
            // Waiting on the count rather than on the bare signal copes with spurious wakeups and
            // with a permit given before the wait begins.
            cv.wait(lk, [&] { return go > 0; });
            --go;
            fs_QueueRemove(key);
        }
        fs_SetBusy(false);
        return true;
    }
    // Guards `taken` and `go` while the upload runs. After FsUploadJoin the test reads `taken`
    // without it.
    std::mutex mx;
    std::condition_variable cv;
    std::vector<uint32_t> taken;
    // Permits to go on, one used up per file.
    int go = 0;
};

TEST_F(SdList, StopEndsTheUploadBeforeItsNextFile)
{
    ListCard(4);
    SteppingBody body;
    Select({0, 1, 2});
    list->SetCurrentRow(0);
    Command(SdListId::StartUpload);
    {
        // Once the first key is recorded, the body is parked in its wait for a permit. The checks
        // that follow therefore meet an upload that is surely running, with no dependence on
        // timing.
        std::unique_lock<std::mutex> lk(body.mx);
        ASSERT_TRUE(body.cv.wait_for(lk, std::chrono::seconds(10), [&] { return body.taken.size() == 1; }));
    }
    EXPECT_TRUE(FsUploadRunning());
    EXPECT_TRUE(Enabled(SdListId::StopUpload));
    // While it runs the other commands do nothing.
    Command(SdListId::CopyToSd);
    EXPECT_TRUE(sim.device().State().sd.copies.empty());
    // The stop comes before any permit is given. Ten permits would be enough for all three
    // selected files, so that just one was taken can only be due to the stop.
    Command(SdListId::StopUpload);
    {
        std::lock_guard<std::mutex> lk(body.mx);
        body.go = 10;
    }
    body.cv.notify_all();
    // Waits for the body to finish, which makes reading `taken` without the lock correct and lets
    // `body` be destroyed.
    FsUploadJoin();
    EXPECT_EQ(body.taken, (std::vector<uint32_t> {0x220301}));
    EXPECT_FALSE(comApp_IsFsBusy());
    EXPECT_FALSE(FsUploadRunning());
}

wxString g_chosen;
wxString ChooseScripted(wxWindow*, const wxString&, const wxString&) { return g_chosen; }

class UploadFolderDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = InstallFsFolderChooser(ChooseScripted);
        // The process id keeps test processes running side by side out of each other's folder. A
        // folder left by an earlier process with the same id is removed before the new one is
        // made.
        root = wxString::FromUTF8(testing::TempDir()) + wxString::Format("fsdir_%d", static_cast<int>(getpid()));
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(root));
        FsUploadFolder f;
        f.dir = root + "/";
        f.name = "old";
        f.path = f.dir + f.name;
        FsUploadFolderSettings().Set(f);
    }
    void TearDown() override
    {
        InstallFsFolderChooser(previous);
        FsUploadFolderSettings().Set(FsUploadFolder());
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    }
    // Sends the click to the button itself; as a command event it travels up to the dialog if the
    // button does not handle it. The id must belong to a control of the dialog, as the result of
    // FindWindow is used unchecked.
    static void Click(wxWindow* dlg, int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(dlg->FindWindow(id));
        dlg->FindWindow(id)->ProcessWindowEvent(e);
    }
    static wxTextCtrl* Text(wxWindow* dlg, int id) { return dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id)); }
    FsFolderChooser previous = nullptr;
    wxString root;
    testutil::LogRecorder log;
};

TEST_F(UploadFolderDialog, ChooserSubdirectoryAndOk)
{
    dlg_fs_UploadDirectionSet dlg(nullptr);
    EXPECT_EQ(dlg.GetId(), FsUploadDirId::Dialog);
    EXPECT_EQ(dlg.GetTitle(), "Directory settings for uploading files");
    EXPECT_EQ(Text(&dlg, FsUploadDirId::Directory)->GetValue(), root + "/");
    EXPECT_EQ(Text(&dlg, FsUploadDirId::Subdirectory)->GetValue(), "old");
    EXPECT_EQ(dlg.ShownPath(), root + "/old");

    // A chosen folder gets one trailing separator; a cancelled choice changes nothing.
    struct Case {
        wxString chosen, dir;
    };
    // The cases build on each other in one dialog: the empty choice stands for a cancelled chooser
    // and must leave the folder of the case before it, /b/, in place.
    for (const Case& c : std::vector<Case> {{root + "/a", root + "/a/"}, {root + "/b/", root + "/b/"}, {"", root + "/b/"}}) {
        g_chosen = c.chosen;
        Click(&dlg, FsUploadDirId::Browse);
        EXPECT_EQ(Text(&dlg, FsUploadDirId::Directory)->GetValue(), c.dir) << c.chosen;
        EXPECT_EQ(dlg.ShownPath(), c.dir + "old") << c.chosen;
    }
    // Typing in the subdirectory shows the target at once.
    Text(&dlg, FsUploadDirId::Subdirectory)->SetValue("new");
    EXPECT_EQ(dlg.ShownPath(), root + "/b/new");
    EXPECT_EQ(FsUploadFolderSettings().Get().name, "old") << "only OK stores";

    // OK makes the missing folder with the default permissions.
    const mode_t mask = umask(022);
    // The umask can only be read by setting it, so the old value is put back at once. With a umask
    // of 022 the folder made below must have 0777 & ~022 = 0755.
    umask(mask);
    wxFileName::Mkdir(root + "/b");
    dlg.Show();
    Click(&dlg, wxID_OK);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    const FsUploadFolder stored = FsUploadFolderSettings().Get();
    EXPECT_EQ(stored.dir, root + "/b/");
    EXPECT_EQ(stored.name, "new");
    EXPECT_EQ(stored.path, root + "/b/new");
    struct stat st {};
    ASSERT_EQ(stat((root + "/b/new").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask) << "the umask's permissions, never forced open";
}

TEST_F(UploadFolderDialog, EmptySubdirectoryAndATargetThatCannotBeMade)
{
    {
        dlg_fs_UploadDirectionSet dlg(nullptr);
        // ChangeValue, unlike SetValue, sends no text event, so OK has to work from what the
        // fields hold. The directory is given without its trailing separator, and the stored path
        // must have one all the same.
        Text(&dlg, FsUploadDirId::Directory)->ChangeValue(root);
        Text(&dlg, FsUploadDirId::Subdirectory)->ChangeValue("");
        dlg.Show();
        Click(&dlg, wxID_OK);
        EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
        EXPECT_EQ(FsUploadFolderSettings().Get().path, root + "/") << "the directory itself";
    }
    // Two missing levels (one is made at most) and a folder under a plain file.
    const wxString file = root + "/plain";
    // The temporary file object closes at the end of the statement, so the plain file is on disk
    // before the dialog tries to make a folder under it.
    wxFFile(file, "w").Write("x");
    for (const wxString& dir : {root + "/x/y/", file + "/"}) {
        dlg_fs_UploadDirectionSet dlg(nullptr);
        Text(&dlg, FsUploadDirId::Directory)->ChangeValue(dir);
        Text(&dlg, FsUploadDirId::Subdirectory)->ChangeValue("sub");
        int result = -1;
        wxTimer timer;
        // ShowModal does not return while the dialog is open, so the click has to come from inside
        // its event loop. If OK is refused the dialog is still modal, and the handler ends it
        // itself, or the test would hang. A dialog that closed on OK would leave `result` at -1.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            Click(&dlg, wxID_OK);
            guitest::Yield(50);
            if (dlg.IsModal()) {
                result = -2;  // still open
                dlg.EndModal(wxID_CANCEL);
            }
        });
        timer.StartOnce(200);
        dlg.ShowModal();
        EXPECT_EQ(result, -2) << dir;
        EXPECT_EQ(FsUploadFolderSettings().Get().path, root + "/") << "unchanged";
    }
    EXPECT_TRUE(log.lines.empty()) << "without a message";
}

} // namespace
