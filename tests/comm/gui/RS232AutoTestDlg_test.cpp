// The serial auto-detection dialog on a real display against the controller
// simulator behind a baud-aware stand-in line: the trials in order, the texts,
// Stop, the found settings in the link and in the serial panel.
#include "comm/InstallPoints.h"
#include "comm/gui/ComRS232Panel.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/gui/RS232AutoTestDlg.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "support/serial/ComPorts.h"
#include "tests/comm/link/BaudAwareLine.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

using autodetecttest::BaudAwareLines;
using autodetecttest::LineOpen;

namespace {

// Fixture for the detection dialog. A test calls Serve, then Open, then clicks Start: Serve
// creates the path from which Open takes the port number, and routes the link's serial opens
// through lines, which records each one.
class AutoDetect : public ::testing::Test
{
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Serve(ctrlsim::Framing framing, uint32_t baud, uint8_t station)
    {
        sim.device().setStation(station);
        path = sim.ServeSerial(framing);
        ASSERT_FALSE(path.empty());
        ComPorts_AddExtraPath(wxString::FromUTF8(path));
        lines = std::make_unique<BaudAwareLines>(path, baud);
        GetRS232().SetSerialFactory(lines->Factory());
    }
    void SetUp() override
    {
        saved = GetRS232().Settings();
        GetVirtualPlc().Reset();
        InstallReplyStore(&LinkReplyStore());
        LinkSettings s;
        s.eMode = MB_MODE_TCP;  // the dialog starts from a TCP link; the panel shows RTU
        s.TimerOutRec = kLinkTimeoutMs;
        GetRS232().Settings() = s;
    }
    // The detection dialog goes first, since it was built on the panel of the selection dialog.
    // The Yield lets both be deleted before the link is closed. The factory is removed while
    // lines, where it came from, still exists, and the simulator stops last.
    void TearDown() override
    {
        if (dlg)
            dlg->Destroy();
        if (sel)
            sel->Destroy();
        guitest::Yield(20);
        GetRS232().Close();
        GetRS232().SetSerialFactory(nullptr);
        GetRS232().Settings() = saved;
        sim.Stop();
    }
    // The selection dialog on the serial panel, and the detection dialog over it.
    // A trial at a setting that reaches nothing costs its whole time-out; one
    // that reaches the simulator must get its answer within it.
    void Open(bool stationSearch, bool closeWhenFound, uint16_t trialMs = kSilentTrialMs)
    {
        // SetUp stored the TCP type, which would bring up the TCP panel and make the cast below
        // return null.
        GetRS232().Settings().eMode = MB_MODE_RTU;
        sel = new CComSelDlg(nullptr, wxID_ANY, "communication settings");
        sel->Show();
        panel = dynamic_cast<CComRS232Panel*>(sel->CurrentPanel());
        ASSERT_TRUE(panel);
        const int number = ComPorts_NumberOf(wxString::FromUTF8(path));
        ASSERT_GT(number, 0);
        dlg = new CRS232AutoTestDlg(panel, number, "Automatic detection of communication parameters");
        // Set before any click on Start, so that the first trial already uses it.
        dlg->SetTrialTimeout(trialMs);
        dlg->Show();
        Get<wxCheckBox>(AutoTestId::StationSearch)->SetValue(stationSearch);
        Get<wxCheckBox>(AutoTestId::CloseWhenFound)->SetValue(closeWhenFound);
        guitest::Yield(20);
    }
    template <class T> T* Get(int id) { return dynamic_cast<T*>(dlg->FindWindow(id)); }
    template <class T> T* InPanel(int id) { return dynamic_cast<T*>(panel->FindWindow(id)); }
    void Click(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(dlg->FindWindow(id));
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    wxString Status() { return Get<wxStaticText>(AutoTestId::Status)->GetLabel(); }
    wxString Progress() { return Get<wxStaticText>(AutoTestId::Progress)->GetLabel(); }
    // Runs the event loop until the scan ends.
    bool WaitScanEnd(int maxMs)
    {
        // The limit makes a stuck scan fail instead of hang. A steady clock is not affected by
        // changes of the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (dlg->IsScanning() && std::chrono::steady_clock::now() < until)
            guitest::Yield(10);
        // Asks for the state again instead of the time, so a scan that ends during the last Yield
        // still counts as ended.
        return !dlg->IsScanning();
    }
    static std::vector<uint32_t> Bauds(const std::vector<LineOpen>& opens)
    {
        std::vector<uint32_t> v;
        for (const LineOpen& o : opens)
            v.push_back(o.baud);
        return v;
    }

    // The link's own: the simulator's replies come well within it on a loaded machine.
    static constexpr uint16_t kLinkTimeoutMs = 3000;
    static constexpr uint16_t kSilentTrialMs = 50;  // no trial is answered
    static constexpr uint16_t kAnsweredTrialMs = 1000;

    ctrlsim::Simulator sim;
    std::string path;
    std::unique_ptr<BaudAwareLines> lines;
    RecordingHost host;
    LinkSettings saved;
    CComSelDlg* sel = nullptr;
    CComRS232Panel* panel = nullptr;
    CRS232AutoTestDlg* dlg = nullptr;
};

} // namespace

// Without the station search the scan tries the rates from the highest down, RTU first. 9600 is
// the seventh, so six trials stay silent and no ASCII trial is made.
TEST_F(AutoDetect, FindsRtuAt9600OnTheSeventhTrial)
{
    Serve(ctrlsim::Framing::Rtu, 9600, 1);
    Open(false, false, kAnsweredTrialMs);
    EXPECT_EQ(Status(), "Serial ports available in the list.");
    EXPECT_TRUE(Progress().StartsWith("Pc has ")) << Progress();
    Click(AutoTestId::Start);
    EXPECT_EQ(Get<wxButton>(AutoTestId::Start)->GetLabel(), "Stop");
    // Six silent trials of 1000 ms take about 6 seconds, so the limit only matters if the scan
    // hangs.
    ASSERT_TRUE(WaitScanEnd(180000));
    const auto opens = lines->Opens();
    EXPECT_EQ(Bauds(opens), (std::vector<uint32_t> {115200, 57600, 38400, 28800, 19200, 14400, 9600}));
    for (const LineOpen& o : opens)
        EXPECT_EQ(o.framing, 'R');
    const int port = ComPorts_NumberOf(wxString::FromUTF8(path));
    EXPECT_EQ(Status(), wxString::Format("pc connection%d-9600bps-8-N-1:1", port));
    EXPECT_EQ(Progress(), "The pc serial port is automatically set to the detected parameter.");
    EXPECT_EQ(Get<wxButton>(AutoTestId::Start)->GetLabel(), "Start");
    EXPECT_TRUE(dlg->IsShown()) << "\"Close the window...\" is off";

    // The link keeps what answered, with its own response time-out again.
    const LinkSettings& s = GetRS232().Settings();
    EXPECT_EQ(s.ulBaudRate, 9600u);
    EXPECT_EQ(s.eMode, MB_MODE_RTU);
    EXPECT_EQ(s.nSlaveUid, 1);
    EXPECT_STREQ(s.m_sComPath, path.c_str());
    // The trials ran with 1000 ms, so finding 3000 here shows that the scan put the link's own
    // value back.
    EXPECT_EQ(s.TimerOutRec, kLinkTimeoutMs);
    // The scan closes the port even when it has found the device.
    EXPECT_FALSE(GetRS232().IsLinkOpen());
    // The serial panel shows it without being rebuilt, and OK keeps it.
    EXPECT_EQ(InPanel<wxChoice>(SerialPanelId::BaudRate)->GetStringSelection(), "9600bps ");
    EXPECT_TRUE(InPanel<wxRadioButton>(SerialPanelId::Rtu)->GetValue());
    EXPECT_EQ(InPanel<wxSpinCtrl>(SerialPanelId::Station)->GetValue(), 1);
    // Only the start is compared, because the list adds a mark to the path of a busy port.
    EXPECT_TRUE(InPanel<wxChoice>(SerialPanelId::PortList)->GetStringSelection().StartsWith(wxString::FromUTF8(path)));
}

// Each station takes 16 trials: eight rates in RTU, then the same eight in ASCII. Station 2 in
// ASCII at 4800, the last rate, is therefore trial 2 x 16 = 32. Index 8 is the first ASCII trial
// and index 16 the first RTU trial of station 2.
TEST_F(AutoDetect, FindsStation2AsciiAt4800AfterThirtyTwoTrials)
{
    Serve(ctrlsim::Framing::Ascii, 4800, 2);
    Open(true, true, kAnsweredTrialMs);
    // Any value other than 1 would do; it makes the reset by Start visible.
    Get<wxSpinCtrl>(AutoTestId::Station)->SetValue(9);
    Click(AutoTestId::Start);
    EXPECT_EQ(Get<wxSpinCtrl>(AutoTestId::Station)->GetValue(), 1) << "the search starts at station 1";
    ASSERT_TRUE(WaitScanEnd(180000));
    const auto opens = lines->Opens();
    ASSERT_EQ(opens.size(), 32u);
    EXPECT_EQ(opens.back().baud, 4800u);
    EXPECT_EQ(opens.back().framing, 'A');
    EXPECT_EQ(opens[8].framing, 'A');
    EXPECT_EQ(opens[16].framing, 'R');
    EXPECT_EQ(Get<wxSpinCtrl>(AutoTestId::Station)->GetValue(), 2);
    EXPECT_EQ(GetRS232().Settings().eMode, MB_MODE_ASCII);
    EXPECT_EQ(GetRS232().Settings().nSlaveUid, 2);
    guitest::Yield(20);
    EXPECT_FALSE(dlg->IsShown()) << "closed as by Cancel once found";
    EXPECT_TRUE(InPanel<wxRadioButton>(SerialPanelId::Ascii)->GetValue());
    EXPECT_EQ(InPanel<wxSpinCtrl>(SerialPanelId::Station)->GetValue(), 2);
    EXPECT_EQ(InPanel<wxChoice>(SerialPanelId::BaudRate)->GetStringSelection(), "4800bps ");
}

// A full search is 31 stations of 16 trials, 496 in all. At 50 ms each that is about 25 seconds,
// which is why the short time-out is used here.
TEST_F(AutoDetect, NothingConnectedEndsAfterThirtyOneStations)
{
    Serve(ctrlsim::Framing::Rtu, 1234, 1);  // no rate of the scan reaches it
    Open(true, false);
    Click(AutoTestId::Start);
    ASSERT_TRUE(WaitScanEnd(180000));
    EXPECT_EQ(lines->Opens().size(), 31u * 16u);
    // The scan's own count must agree with the opens seen on the line, so no trial is skipped or
    // opened twice.
    EXPECT_EQ(dlg->Scan().Trials(), 31 * 16);
    const int port = ComPorts_NumberOf(wxString::FromUTF8(path));
    EXPECT_EQ(Status(),
              wxString::Format("COM%d, uid:31 ~31, RTU and AscII mode scan completed, device not detected.", port));
    EXPECT_EQ(Progress(), "Try another port or check the communication cable and power.");
    EXPECT_EQ(GetRS232().Settings().eMode, MB_MODE_RTU) << "the link keeps its settings";
    // The last trial was at 4800, so 115200 shows that the settings from before the scan are back.
    EXPECT_EQ(GetRS232().Settings().ulBaudRate, 115200u);
}

// Stop cannot cut short a trial that is waiting for its answer. The texts change at once, while
// Cancel stays disabled until that trial has ended.
TEST_F(AutoDetect, StopChangesTheTextsAtOnceAndIgnoresTheTrialInFlight)
{
    Serve(ctrlsim::Framing::Rtu, 9600, 1);
    Open(false, false);
    Click(AutoTestId::Start);
    // The first trial (115200) is in flight: Stop.
    EXPECT_TRUE(dlg->TrialInProgress());
    // Runs the update handlers now, as the enabled state of Cancel would otherwise change only in
    // idle time.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg->FindWindow(wxID_CANCEL)->IsEnabled()) << "no Cancel while a trial runs";
    // The same button starts and stops, so this second click is Stop.
    Click(AutoTestId::Start);
    EXPECT_EQ(Status(), "Scanning task was terminated!");
    EXPECT_EQ(Progress(), "click the \"Start\" button to restart scanning.");
    EXPECT_EQ(Get<wxButton>(AutoTestId::Start)->GetLabel(), "Start");
    EXPECT_TRUE(guitest::YieldUntil([&] { return !dlg->TrialInProgress(); }));
    // Four times the 50 ms of a trial: a further trial started by mistake would show up in the
    // count below.
    guitest::Yield(200);
    EXPECT_EQ(lines->Opens().size(), 1u) << "no trial after the one in flight";
    // Checked again because the end of the last trial must not overwrite the text set by Stop.
    EXPECT_EQ(Status(), "Scanning task was terminated!");
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dlg->FindWindow(wxID_CANCEL)->IsEnabled());
}

TEST_F(AutoDetect, ClosingDuringATrialJoinsTheThreadAndTheLinkStillWorks)
{
    Serve(ctrlsim::Framing::Rtu, 9600, 1);
    Open(true, false);
    Click(AutoTestId::Start);
    // Shorter than the 50 ms of a trial, so the first one is normally still waiting when the
    // dialog is destroyed.
    guitest::Yield(30);
    dlg->Destroy();  // stops and joins the worker, never kills it
    dlg = nullptr;
    guitest::Yield(20);
    LinkSettings& s = GetRS232().Settings();
    // Set to what the simulated line answers to, since the interrupted search had got no further
    // than its first rates.
    s.eMode = MB_MODE_RTU;
    s.ulBaudRate = 9600;
    s.nSlaveUid = 1;
    std::strcpy(s.m_sComPath, path.c_str());
    // The link is the one the worker was using, so a successful open shows that the interrupted
    // trial left it usable.
    EXPECT_TRUE(GetRS232().TryOpen()) << "every later ask works";
    GetRS232().Close();
}
