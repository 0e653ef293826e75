// The analogue output workbench on real windows against the controller
// simulator over loopback TCP and a pseudo-terminal: the refresh, the step buttons, the line check
// with and without a reference device, "cal", a closed link and the end; then
// the same requests at a standard Modbus slave with the module and a reference
// device that measures its outputs at two stations.
#include <sstream>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "config/controller/gui/AoCalibrationDialog.h"
#include "tests/comm/Peers.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"

using namespace linktest;

namespace {

struct Seen {
    int station, function, start, quantity;
    int value;  // the written value of a write, else -1
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{" << s.station << " fc" << s.function << " " << s.start << "/" << s.quantity << " " << s.value
              << "}";
}

// The dialog driven as the user would, its timer ticked by the test.
class AoDialogBase : public LinkOnSimulator
{
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        guitest::Yield(20);
        LinkOnSimulator::TearDown();
    }
    void ShowDialog()
    {
        dialog = new dlg_ao_adj(nullptr, AoCalId::Dialog, "dlg_ao_adj");
        dialog->Timer()->Stop();
        dialog->Show();
        guitest::Yield(20);
    }
    void Tick()
    {
        wxTimerEvent tick(*dialog->Timer());
        dialog->ProcessWindowEvent(tick);
    }
    void Tickbox(int i, bool on)
    {
        dialog->UpdateBox(i)->SetValue(on);
    }
    void Click(int id) { guitest::Click(dialog, id); }
    void Step(int n, bool up)
    {
        wxSpinEvent e(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, AoCalId::Step + n);
        e.SetEventObject(dialog->StepButton(n));
        dialog->StepButton(n)->ProcessWindowEvent(e);
    }
    bool StepEnabled(int n)
    {
        wxUpdateUIEvent e(AoCalId::Step + n);
        e.SetEventObject(dialog->StepButton(n));
        dialog->ProcessWindowEvent(e);
        return e.GetSetEnabled() && e.GetEnabled();
    }
    // The requests of a line check of channel n at the reference station.
    static std::vector<Seen> LineRequests(int module, int reference, int n)
    {
        std::vector<Seen> out;
        for (int k = 0; k < AoCal_Steps; ++k) {
            out.push_back({module, 16, 100 + n, 1, 400 * k});
            out.push_back({reference, 3, n, 1, -1});
        }
        return out;
    }

    dlg_ao_adj* dialog = nullptr;
};

// Over loopback TCP and over a pseudo-terminal (RTU).
class AoDialogTest : public AoDialogBase, public ::testing::WithParamInterface<uint32_t>
{
protected:
    void SetUp() override
    {
        AoDialogBase::SetUp();
        if (!InProcess())
            GTEST_SKIP() << "needs the simulator in process";
        Serve(GetParam());
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        const std::pair<int, uint16_t> regs[] = {{100, 400}, {101, 4000}, {102, 1234}, {103, 0},
                                                 {561, 0xFFFE}, {570, 0x0000}, {571, 0x3F80},
                                                 {572, 0xCCCD}, {573, 0x3F8C}, {2, 0xFFF0}};
        for (const auto& [a, v] : regs)
            sim.device().setHolding(a, v);
        ShowDialog();
        sim.ClearRequests();
    }
    std::vector<Seen> Seen_()
    {
        std::vector<Seen> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            const auto& p = r.pdu;
            const int start = p[1] << 8 | p[2], quantity = p[3] << 8 | p[4];
            out.push_back({r.station, p[0], start, quantity, p[0] == 16 ? (p[6] << 8 | p[7]) : -1});
        }
        return out;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, AoDialogTest, ::testing::Values(MB_MODE_TCP, MB_MODE_RTU),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == MB_MODE_TCP ? "Tcp" : "Rtu");
                         });

TEST_P(AoDialogTest, RefreshReadsTheTickedColumns)
{
    Tick();
    EXPECT_TRUE(sim.Requests().empty());

    Tickbox(3, true);
    Tick();
    EXPECT_EQ(Seen_(), (std::vector<Seen>{{1, 3, 100, 4, -1}}));
    EXPECT_EQ(dialog->SetCell(0)->GetValue(), "0400 (1v)");
    EXPECT_EQ(dialog->SetCell(1)->GetValue(), "4000 (10v)");
    EXPECT_EQ(dialog->SetCell(2)->GetValue(), "1234 (3.085v)");

    sim.ClearRequests();
    Tickbox(3, false);
    Tickbox(1, true);
    Tickbox(2, true);
    Tick();
    EXPECT_EQ(Seen_(), (std::vector<Seen>{{1, 3, 560, 4, -1}, {1, 3, 570, 8, -1}}));
    EXPECT_EQ(dialog->OffsetCell(1)->GetValue(), "-2");
    EXPECT_EQ(dialog->ScaleCell(0)->GetValue(), "1");
    EXPECT_EQ(dialog->ScaleCell(1)->GetValue(), "1.1");

    // The reference device at the station "UID:" names: 2 is silent, 1 answers.
    sim.ClearRequests();
    Tickbox(1, false);
    Tickbox(2, false);
    Tickbox(0, true);
    Tick();
    EXPECT_EQ(Seen_(), (std::vector<Seen>{{2, 3, 0, 6, -1}}));
    EXPECT_EQ(dialog->InputCell(0)->GetValue(), "");
    dialog->Uid()->SetValue(1);
    Tick();
    EXPECT_EQ(dialog->InputCell(2)->GetValue(), "-16");
    EXPECT_EQ(dialog->InputCell(5)->GetValue(), "16");  // 3 * 5 + 1
}

TEST_P(AoDialogTest, StepButtons)
{
    EXPECT_FALSE(StepEnabled(0));  // the fourth box is clear
    Tickbox(3, true);
    EXPECT_TRUE(StepEnabled(0));
    SetPlcOnLine(false);
    EXPECT_FALSE(StepEnabled(0));
    SetPlcOnLine(true);

    dialog->SetCell(1)->ChangeValue("4000 (10v)");
    Step(1, true);
    Step(1, false);
    Step(3, true);  // an empty cell
    Step(3, false);
    EXPECT_EQ(Seen_(), (std::vector<Seen>{{1, 16, 101, 1, 4000}, {1, 16, 101, 1, 3600}, {1, 16, 103, 1, 400},
                                          {1, 16, 103, 1, 0}}));
    EXPECT_EQ(dialog->SetCell(1)->GetValue(), "4000 (10v)");  // until the next refresh
    Tick();
    EXPECT_EQ(dialog->SetCell(1)->GetValue(), "3600 (9v)");
}

TEST_P(AoDialogTest, LineCheck)
{
    dialog->Uid()->SetValue(1);
    Click(AoCalId::Line + 1);
    const std::vector<ctrlsim::LoggedRequest> log = sim.Requests();
    ASSERT_EQ(Seen_(), LineRequests(1, 1, 1));
    for (int k = 0; k < AoCal_Steps; ++k) {
        EXPECT_GE(log[2 * k + 1].ms - log[2 * k].ms, 200.0);
        EXPECT_EQ(dialog->LineCell(1, k)->GetValue(), "4");
    }
    EXPECT_EQ(sim.device().holding(101), 4000);

    // A silent reference device: 0 V written, the first read fails.
    sim.ClearRequests();
    dialog->Uid()->SetValue(2);
    Click(AoCalId::Line + 0);
    EXPECT_EQ(Seen_(), (std::vector<Seen>{{1, 16, 100, 1, 0}, {2, 3, 0, 1, -1}}));
    EXPECT_EQ(dialog->LineCell(0, 0)->GetValue(), "line fault.");
    EXPECT_EQ(dialog->LineCell(0, 1)->GetValue(), "");
    EXPECT_EQ(sim.device().holding(100), 0);

    sim.ClearRequests();
    Click(AoCalId::Cal + 2);
    EXPECT_EQ(dialog->LineCell(2, 0)->GetValue(), "cal 2");
    Click(AoCalId::Save);
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_P(AoDialogTest, ClosedLinkAndTheEnd)
{
    link().Close();
    SetPlcOnLine(false);
    for (int i = 0; i < 4; ++i)
        Tickbox(i, true);
    Tick();
    Step(0, true);
    Click(AoCalId::Line + 0);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_EQ(dialog->SetCell(0)->GetValue(), "");
    EXPECT_EQ(dialog->InputCell(0)->GetValue(), "");

    // Modal with its timer running, ended by the close box: no request after it.
    ASSERT_TRUE(link().TryOpen());
    SetPlcOnLine(true);
    dialog->Destroy();
    dialog = new dlg_ao_adj(nullptr, AoCalId::Dialog, "dlg_ao_adj");
    dialog->UpdateBox(3)->SetValue(true);
    sim.ClearRequests();
    // Closed once its timer has asked the controller at least once.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [this, &closer](wxTimerEvent&) {
        if (sim.Requests().empty())
            return;
        closer.Stop();
        dialog->Close();
    });
    closer.Start(50);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    const size_t during = sim.Requests().size();
    EXPECT_GE(during, 1u);
    guitest::Yield(1500);
    EXPECT_EQ(sim.Requests().size(), during);
}

namespace {

// The module at station 1 (the link's) and the reference device at 2 on the
// pymodbus slave, which logs "req UNIT FC ADDRESS QUANTITY[ VALUES]".
class AoDialogAtPeer : public AoDialogBase
{
protected:
    void SetUp() override
    {
        AoDialogBase::SetUp();
        port = peers::FreePort();
        ASSERT_GT(port, 0);
        ASSERT_TRUE(slave.Start({testutil::Python(), peers::PyAoStations(), std::to_string(port), "1", "2", "60"},
                                dir.file("slave.log")));
        ASSERT_TRUE(peers::WaitListening(port, 15000)) << slave.Output();
        OpenOnTcpPeer(port);
        if (HasFatalFailure())
            return;
        ShowDialog();
    }
    void TearDown() override
    {
        AoDialogBase::TearDown();
        slave.Stop();
    }
    // The requests the slave logged since the last call.
    std::vector<Seen> Served()
    {
        std::vector<Seen> all;
        std::istringstream lines(slave.Output());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::string tag;
            Seen s{0, 0, 0, 0, -1};
            if (!(in >> tag >> s.station >> s.function >> s.start >> s.quantity) || tag != "req")
                continue;
            in >> s.value;
            all.push_back(s);
        }
        std::vector<Seen> fresh(all.begin() + static_cast<long>(std::min(taken, all.size())), all.end());
        taken = all.size();
        return fresh;
    }

    testutil::TempDir dir;
    peers::Process slave;
    int port = 0;
    size_t taken = 0;
};

} // namespace

TEST_F(AoDialogAtPeer, SameRequestsAndValuesAtAStandardSlave)
{
    Tick();
    EXPECT_EQ(Served(), std::vector<Seen>{});

    for (int i = 0; i < 4; ++i)
        Tickbox(i, true);
    Tick();
    EXPECT_EQ(Served(), (std::vector<Seen>{{2, 3, 0, 6, -1}, {1, 3, 560, 4, -1}, {1, 3, 570, 8, -1},
                                           {1, 3, 100, 4, -1}}));
    const char* inputs[] = {"1000", "10000", "3085", "0", "12000", "-5"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog->InputCell(i)->GetValue(), inputs[i]) << i;
    const char* offsets[] = {"0", "-2", "3", "0"}, *scales[] = {"1", "1.1", "0.5", "2"},
               *set[] = {"0400 (1v)", "4000 (10v)", "1234 (3.085v)", "0000 (0v)"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(dialog->OffsetCell(n)->GetValue(), offsets[n]) << n;
        EXPECT_EQ(dialog->ScaleCell(n)->GetValue(), scales[n]) << n;
        EXPECT_EQ(dialog->SetCell(n)->GetValue(), set[n]) << n;
    }

    for (int i = 0; i < 3; ++i)
        Tickbox(i, false);
    Step(1, true);
    Step(1, false);
    Step(3, true);
    Tick();
    EXPECT_EQ(Served(), (std::vector<Seen>{{1, 16, 101, 1, 4000}, {1, 16, 101, 1, 3600}, {1, 16, 103, 1, 400},
                                           {1, 3, 100, 4, -1}}));
    EXPECT_EQ(dialog->SetCell(1)->GetValue(), "3600 (9v)");
    EXPECT_EQ(dialog->SetCell(3)->GetValue(), "0400 (1v)");

    // The reference device measures each step of the line before it is read.
    Tickbox(3, false);
    Click(AoCalId::Line + 2);
    EXPECT_EQ(Served(), LineRequests(1, 2, 2));
    for (int k = 0; k < AoCal_Steps; ++k)
        EXPECT_EQ(dialog->LineCell(2, k)->GetValue(), wxString::Format("%d", 1000 * k)) << k;

    // "UID:" moves the reference reads; "cal" and "save" send nothing.
    dialog->Uid()->SetValue(1);
    Tickbox(0, true);
    Tick();
    Click(AoCalId::Cal + 0);
    Click(AoCalId::Save);
    EXPECT_EQ(Served(), (std::vector<Seen>{{1, 3, 0, 6, -1}}));
    EXPECT_EQ(dialog->InputCell(2)->GetValue(), "0");
}
