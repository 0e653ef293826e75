// The main frame's online commands with their real dialogs against the
// controller simulator on 127.0.0.1: the download with the selection dialog
// and the stop and run questions, the upload back into an untitled project,
// the password entry of a locked controller, the communication settings and
// the about box.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/versioninfo.h>

#include "app/InstallPoints.h"
#include "app/gui/download/DownloadObjSelDlg.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "app/shell/CommandIds.h"
#include "comm/InstallPoints.h"
#include "comm/device/DeviceRequests.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/link/Rs232.h"
#include "comm/link/StatusScan.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/DevSeries.h"
#include "editor/monitor/LadderDebugThread.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/gui/AboutDialog.h"
#include "support/version/VsVersionInfo.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/app/gui/online/LampRungs.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/common/WxText.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/common/gui/WindowTree.h"

using namespace shelltest;

namespace {

using testutil::U8;
using testutil::Utf8;

// Message boxes never show: each is answered from the script (No when the
// script is empty) and recorded. Other dialogs show as usual.
class MessageAnswers : public wxModalDialogHook
{
public:
    // The hook sees the modal dialogs of the whole program for as long as this object lives, so a
    // test keeps it as a local variable around the commands it scripts.
    MessageAnswers() { Register(); }
    ~MessageAnswers() override { Unregister(); }
    std::deque<int> answers;
    std::vector<std::string> asked;

protected:
    // Returning wxID_NONE lets a dialog show as usual, which leaves it to DialogDriver. Any other
    // value becomes the result of ShowModal without the box appearing. Answers are used from the
    // front: with {wxID_OK, wxID_OK} the first two questions get OK and a third gets No.
    int Enter(wxDialog* dialog) override
    {
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        if (!message)
            return wxID_NONE;
        asked.push_back(Utf8(message->GetMessage()));
        if (answers.empty())
            return wxID_NO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

// Acts on the modal dialogs as they come up, in the order given; a dialog no
// step expects is cancelled and recorded.
class DialogDriver
{
public:
    using Step = std::function<bool(wxDialog&)>;  // false: not this dialog, cancel it
    // The code that opens a modal dialog is stuck in ShowModal until it closes, but the dialog's
    // own event loop still delivers timer events. The timer is what lets a test act on the dialog
    // from the same thread.
    DialogDriver()
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        timer_.Start(40);
    }
    ~DialogDriver() { timer_.Stop(); }
    // Steps must be queued before the command that opens their dialog, since that command may not
    // return until the dialog is closed.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // True once each queued step has accepted a dialog; a step that was never reached or refused
    // its dialog keeps it false.
    bool Done() const { return steps_.empty(); }
    std::vector<std::string> unexpected;

private:
    // Handles at most one new dialog per tick and then leaves the loop, because acting on a dialog
    // can change the list of top-level windows being walked. A step that returns false stays at
    // the front and is offered the next dialog.
    void Poll()
    {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (!dialog || !dialog->IsModal() || !dialog->IsShown() || dialog == last_)
                continue;
            // Set before the step runs, so that a tick arriving while the step still works on the
            // dialog, or while the dialog is closing, passes over it.
            last_ = dialog;
            const bool handled = !steps_.empty() && steps_.front()(*dialog);
            if (handled) {
                steps_.pop_front();
            } else {
                // The class name is added because a title alone may be empty or shared by several
                // dialogs.
                unexpected.push_back(Utf8(dialog->GetTitle()) + " (" + typeid(*dialog).name() + ")");
                dialog->EndModal(wxID_CANCEL);
            }
            return;
        }
    }
    wxTimer timer_;
    std::deque<Step> steps_;
    wxDialog* last_ = nullptr;
};

// Sends the button event straight to the dialog, without mouse or focus. If the dialog has no
// window with this id the event still goes out, carrying the id alone.
void PressInDialog(wxDialog& dialog, int id)
{
    wxCommandEvent press(wxEVT_BUTTON, id);
    if (wxWindow* button = dialog.FindWindow(id))
        press.SetEventObject(button);
    dialog.GetEventHandler()->ProcessEvent(press);
}

// Gives each test a frame with the project menu bar and a simulator of its own. The link, the
// on-line and monitoring flags and the virtual controller are global, so SetUp resets them before
// the frame is made and TearDown resets them again for the next test.
class OnlineFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetRS232().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        GetRS232().Settings() = LinkSettings();
        LinkSettings& s = GetRS232().Settings();
        s.eMode = MB_MODE_TCP;
        // Replies of a loaded machine may be late; a test that waits for lost
        // ones shortens the time-out of its open link itself.
        s.TimerOutRec = 2000;
        const int port = sim.ServeTcp(0);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_GT(port, 0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        frame = env.MakeFrame();
        // The bar of a project view, which holds the controller menu.
        frame->SetMenuBar(MakeMenuBar_Document());
    }
    void TearDown() override
    {
        SetPlcDebugRun(false);
        // Ends the polling thread while its link is still open; closing the link comes after.
        StopLadderDebugThread(true);
        InstallOnlinePasswordScramble(nullptr);
        GetRS232().Close();
        SetPlcOnLine(false);
        GetRS232().Settings() = LinkSettings();
    }
    // The handler runs inside ProcessEvent, including any modal dialog it opens. The short yield
    // afterwards delivers events the handler has queued.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(20);
    }
    // The frame's menu item with these labels (without mnemonics and keys), chosen.
    void Menu(const char* menu, const char* item)
    {
        // A failed assertion in this helper leaves only the helper, so the calling test goes on
        // and fails in its own checks.
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        const int id = bar->FindMenuItem(U8(menu), U8(item));
        ASSERT_NE(id, wxNOT_FOUND) << menu << " / " << item;
        Command(id);
    }
    // A project with two rungs, changed since it was last compiled.
    CLadderDoc* Project()
    {
        CLadderDoc* doc = env.NewProject();
        onlinetest::FillLampRungs(*doc);
        doc->SetModified(true);
        return doc;
    }
    std::vector<std::string> Output() const
    {
        std::vector<std::string> out;
        for (const wxString& l : Lines(frame->GetOutputPane()))
            out.push_back(Utf8(l));
        return out;
    }
    // Compares whole lines, so a line with extra text around the wanted one does not count.
    bool Logged(const char* line) const
    {
        const std::vector<std::string> out = Output();
        return std::find(out.begin(), out.end(), line) != out.end();
    }
    // Returns a copy, which lets a test keep the bytes from before an operation and compare them
    // later.
    std::vector<uint8_t> Area(int area) { return sim.device().State().areas[area].bytes; }

    // The simulator is declared after the environment and so is destroyed before it.
    ShellEnv env;
    ctrlsim::Simulator sim;
    CMainFrame* frame = nullptr;
};

} // namespace

// Sends a project to the simulator, compares the received areas byte by byte with the program and
// source buffers, then uploads it again. The round trip is proved by the two rungs of
// FillLampRungs coming back in a new document.
TEST_F(OnlineFrame, DownloadAndUploadThroughTheRealDialogs)
{
    // A project with the configuration of its device.
    cfgMachine_LoadAll();
    sim.device().Update([](ctrlsim::ControllerState& c) {
        // The 100 zero bytes leave the six characters of the name terminated. The configuration is
        // created under the same name, so project and device match.
        c.blocks[kDevBlockProduct].assign(100, 0);
        std::memcpy(c.blocks[kDevBlockProduct].data(), "KV-M20", 6);
    });
    ASSERT_NE(ConfigDoc_Create("KV-M20"), nullptr);
    CLadderDoc* doc = Project();
    MessageAnswers messages;
    messages.answers = {wxID_OK, wxID_OK};  // stop the controller, then run it
    DialogDriver driver;
    bool offeredProgram = false;
    driver.Then([&](wxDialog& d) {
        auto* sel = dynamic_cast<dlg_downloadObjSel*>(&d);
        if (!sel)
            return false;
        // Read before OK is pressed, so it holds the dialog's own preset and not something the
        // test chose.
        offeredProgram = sel->GetBox(DownloadObjSelId::PlcRunPrg)->GetValue();
        PressInDialog(d, wxID_OK);
        return true;
    });

    // Goes through the menu bar by label, so the item itself is tested along with its command.
    Menu("VN5控制器", "DownLoad(下载程序至VN5)");
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(driver.unexpected.empty()) << testing::PrintToString(driver.unexpected);
    EXPECT_TRUE(offeredProgram);
    // Exactly two: a further question would have been answered No by the empty script and would
    // show up here.
    ASSERT_EQ(messages.asked.size(), 2u) << "the stop and the run questions; output: "
                                         << testing::PrintToString(Output());
    EXPECT_TRUE(Logged("plc download plc prg download ok")) << testing::PrintToString(Output());
    EXPECT_TRUE(Logged("sysParam download ok"));
    // Fails only for a project that is modified and not compiled; either flag alone is accepted.
    EXPECT_FALSE(doc->IsModified() && !doc->IsCompiled()) << "the download compiled the project";
    // The controller holds the project's bytes.
    const ByteBuf& prg = GetPrgBuf();
    // Without this check two empty buffers would compare equal and the test would pass with
    // nothing sent.
    ASSERT_FALSE(prg.empty());
    EXPECT_EQ(Area(0), std::vector<uint8_t>(prg.begin(), prg.end()));
    const std::string& src = SrcImageBuffer();
    ASSERT_FALSE(src.empty());
    EXPECT_EQ(Area(4), std::vector<uint8_t>(src.begin(), src.end()));
    guitest::WaitLaidOut(frame);
    EXPECT_FALSE(guitest::SaveScreenshot(CaptureOnScreen(frame), "online_frame_after_download").empty());

    // Upload and open: the project is closed (nothing to save) and the
    // controller's project opens untitled.
    doc->SetModified(false);
    // Kept from before the upload for the comparison at the end.
    const std::vector<uint8_t> program = Area(0);
    // No step is queued for the upload, so any dialog other than a message box is cancelled and
    // recorded as unexpected.
    Menu("VN5控制器", "UpLoad(上载程序至PC)");
    EXPECT_TRUE(driver.unexpected.empty()) << testing::PrintToString(driver.unexpected);
    // Fetched again from the frame because the upload replaces the document.
    CLadderDoc* uploaded = frame->GetDocument();
    ASSERT_NE(uploaded, nullptr);
    EXPECT_TRUE(uploaded->GetTitle().StartsWith(U8("上载Untitled-"))) << Utf8(uploaded->GetTitle());
    EXPECT_TRUE(uploaded->GetTitle().EndsWith(".devx"));
    EXPECT_TRUE(Logged("plc upload ok")) << testing::PrintToString(Output());
    EXPECT_FALSE(uploaded->IsModified());
    CNetworkList& list = *uploaded->GetBlocks()->MainList().front()->GetNetworks();
    EXPECT_EQ(list.GetRungCount(), 2);
    EXPECT_EQ(Area(0), program) << "an upload writes nothing";
    // The configuration was created after the machine data was loaded, so it is released before
    // that data is freed.
    ConfigDoc_Release();
    cfgMachine_FreeAll();
    ConfigDoc_RemoveServices();
}

// Runs the same monitoring command through three outcomes of the password entry. Monitoring may
// start only in the first, and the number of password blocks tells whether anything was sent.
// After each case the password must be gone from the buffer and absent from the output.
TEST_F(OnlineFrame, PasswordEntryOfALockedController)
{
    struct Case {
        const char* name;
        const char* typed;
        int button;
        bool monitoring;
        int blocks;  // password blocks the controller received
    };
    const Case cases[] = {
        {"right password", "KV000001", wxID_OK, true, 1},
        {"cancelled", "KV000001", wxID_CANCEL, false, 0},
        {"nothing typed", "", wxID_OK, false, 0},
    };
    CLadderDoc* doc = env.NewProject();
    doc->SetCompiled(true);
    for (const Case& c : cases) {
        // The first case leaves monitoring on, and the command toggles, so it is sent only when
        // there is something to switch off.
        if (doc->IsMonitoring())
            Command(Cmd::PlcMonitor);  // off
        ASSERT_FALSE(IsPlcDebugRun()) << c.name;
        StopLadderDebugThread(true);
        GetRS232().Close();
        SetPlcOnLine(false);
        // The attempt counter starts again for each case, so the expected counts 1, 0 and 0 do not
        // add up over the loop.
        sim.device().Update([](ctrlsim::ControllerState& s) {
            s.lock = 0x00;
            s.passwordAttempts = 0;
        });
        MessageAnswers messages;
        messages.answers = {wxID_OK};  // the lock question
        DialogDriver driver;
        std::string caption;
        driver.Then([&](wxDialog& d) {
            auto* entry = dynamic_cast<wxPasswordEntryDialog*>(&d);
            if (!entry)
                return false;
            caption = Utf8(entry->GetTitle());
            // The text field is looked for by its id first; if that finds no text control, the
            // first one among the dialog's children is taken.
            auto* text = dynamic_cast<wxTextCtrl*>(entry->FindWindow(3000));
            if (!text)
                for (wxWindow* child : entry->GetChildren())
                    if ((text = dynamic_cast<wxTextCtrl*>(child)))
                        break;
            if (text)
                text->ChangeValue(U8(c.typed));
            // In the cancelled case the password has already been typed, so that case also shows
            // that Cancel discards it.
            PressInDialog(d, c.button);
            return true;
        });
        // Emptied so that the search for the password below covers this case's lines only.
        frame->GetOutputPane()->Clear();
        Command(Cmd::PlcMonitor);
        // The password entry may come up after the command has returned, so the test keeps
        // yielding until the step has run.
        EXPECT_TRUE(guitest::YieldUntil([&] { return driver.Done(); })) << c.name << ": no password entry";
        EXPECT_TRUE(driver.unexpected.empty()) << c.name << ": " << testing::PrintToString(driver.unexpected);
        EXPECT_FALSE(caption.empty()) << c.name;
        EXPECT_EQ(IsPlcDebugRun(), c.monitoring) << c.name;
        EXPECT_EQ(sim.device().State().passwordAttempts, c.blocks) << c.name;
        for (const std::string& line : Output())
            EXPECT_EQ(line.find("KV000001"), std::string::npos) << c.name << ": " << line;
        // Every byte must be zero after success as well as after cancelling, not just the first
        // one.
        for (int i = 0; i < kOnlinePasswordBufferLength; ++i)
            EXPECT_EQ(OnlinePasswordBuffer()[i], 0) << c.name << " byte " << i;
    }
}

TEST_F(OnlineFrame, CommunicationSettingsOnlyOffLine)
{
    env.NewProject();
    DialogDriver driver;
    // On line: refused with the line, no dialog.
    Command(Cmd::GoOnLine);
    ASSERT_TRUE(IsPlcOnLine());
    Command(Cmd::CommSettings);
    // Spans two of the driver's 40 ms ticks, so a dialog opened late would still be noticed.
    guitest::Yield(100);
    EXPECT_TRUE(driver.unexpected.empty()) << testing::PrintToString(driver.unexpected);
    EXPECT_TRUE(Logged("通讯端口已打开，不允许在打开状态下修改通讯参数。")) << testing::PrintToString(Output());

    // Off line the settings dialog opens.
    Command(Cmd::GoOffLine);
    EXPECT_FALSE(IsPlcOnLine());
    bool shown = false;
    // Only the settings dialog sets the flag; another dialog would be cancelled and recorded
    // instead.
    driver.Then([&](wxDialog& d) {
        if (!dynamic_cast<CComSelDlg*>(&d))
            return false;
        shown = true;
        d.EndModal(wxID_CANCEL);
        return true;
    });
    Command(Cmd::CommSettings);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(driver.unexpected.empty()) << testing::PrintToString(driver.unexpected);
}

// Starts from a working link with valid device information, then lets the status scan run into
// time-outs. The loss must reach the link, the virtual controller, the output pane and the status
// bar.
TEST_F(OnlineFrame, ThreeFailedStatusReadsTakeTheFrameOffLine)
{
    env.NewProject();
    // Shortens the scan's step so that the failed reads follow quickly; the test sets it to 20
    // afterwards.
    SetPlcMsgScanStepMs(2);
    Command(Cmd::GoOnLine);
    ASSERT_TRUE(IsPlcOnLine());
    // Makes sure the information was valid before, so that finding it invalid at the end is a real
    // change.
    ASSERT_TRUE(GetVirtualPlc().IsDevInfoValid());
    CMainStatusBar* bar = frame->GetMainStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Led(), nullptr);
    // The controller stops answering; the scan's reads time out quickly (the
    // open link keeps the time-out it was opened with unless told).
    ASSERT_TRUE(GetRS232().SetResponseTimeout(60));
    sim.DropReplies(1000);
    // Three failed reads, the frame's answer to them, and the closed link's
    // event, however long a loaded machine takes for them.
    const bool offLine = guitest::YieldUntil([&] {
        // These four changes come from different events. Waiting for the flag alone could end
        // before the line is logged or the indicator has stopped.
        return !IsPlcOnLine() && !GetRS232().IsLinkOpen() && Logged("通讯已经断开") && !bar->Led()->IsBlinking();
    });
    sim.DropReplies(0);
    SetPlcMsgScanStepMs(20);
    // Tells whether all four were seen together in time; the checks below show which one is
    // missing.
    EXPECT_TRUE(offLine) << testing::PrintToString(Output());
    EXPECT_FALSE(IsPlcOnLine());
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    EXPECT_FALSE(GetVirtualPlc().IsDevInfoValid());
    EXPECT_FALSE(GetVirtualPlc().IsRunStatusValid());
    EXPECT_TRUE(Logged("通讯已经断开")) << testing::PrintToString(Output());
    EXPECT_EQ(Utf8(bar->GetStatusText(StatusField::RunState)), "脱机状态");
    EXPECT_FALSE(bar->Led()->IsBlinking());
}

TEST_F(OnlineFrame, AboutBoxNamesTheProgramAndTheLibrary)
{
    DialogDriver driver;
    std::vector<std::string> labels;
    std::string title;
    driver.Then([&](wxDialog& d) {
        if (!dynamic_cast<wxGenericAboutDialog_my*>(&d))
            return false;
        title = Utf8(d.GetTitle());
        // The texts are copied while the dialog is up, because it is gone once the command
        // returns.
        guitest::CollectStaticTexts(&d, labels);
        guitest::SaveScreenshot(guitest::Capture(&d), "online_frame_about_box");
        PressInDialog(d, wxID_OK);
        // Ends the dialog only if pressing OK has not done so already, since EndModal must not be
        // called on a dialog that is no longer modal.
        if (d.IsModal())
            d.EndModal(wxID_OK);
        return true;
    });
    Command(Cmd::About);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(driver.unexpected.empty()) << testing::PrintToString(driver.unexpected);
    EXPECT_TRUE(guitest::AnyContains(labels, Utf8(VsVersionInfo::GetProductVersion()))) << testing::PrintToString(labels);
    EXPECT_TRUE(guitest::AnyContains(labels, Utf8(wxGetLibraryVersionInfo().GetVersionString()))) << testing::PrintToString(labels);
    wxAboutDialogInfo copyright;
    copyright.SetCopyright(VsVersionInfo::GetStringValue("LegalCopyright"));
    EXPECT_TRUE(guitest::AnyContains(labels, Utf8(copyright.GetCopyrightToDisplay()))) << testing::PrintToString(labels);
}
