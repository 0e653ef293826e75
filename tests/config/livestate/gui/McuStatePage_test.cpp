// The MCU live state page on real windows against the controller simulator over
// loopback TCP: its controls and timer, a tick off line, in link mode 3 and in
// the other modes, a dropped read, the two clock actions and the page's end.
#include <memory>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "comm/device/DeviceRequests.h"
#include "comm/link/VirtualPlc.h"
#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/McuStatePage.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/common/FixedClock.h"
#include "tests/common/gui/GuiTestUtil.h"

using namespace linktest;

namespace {


// Drives the page through its own event handlers rather than waiting for a user or the timer:
// Click and Tick hand it events synchronously, so the fields and the simulator's request log can
// be checked on the next line. SetUp leaves the page off line, and a test that needs the
// controller calls OnLine. That gives the status tail and the data blocks different scan times and
// clocks, so the text shown tells which source was used. The replaced clock is put in before the
// page is made and taken away after it has gone.
class McuPageTest : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        LiveStatePages_Register();
        ConfigDoc_InstallServices();
        InstallDevTimeSource(DevTime_FromPc);
        // The 250 is the millisecond part; it comes back as 00 FA at the end of the clock record
        // that PcSync sends.
        clock = std::make_unique<FixedClock>(wxDateTime(23, wxDateTime::Mar, 2023, 14, 5, 9).GetTicks(), 250);
        InstallMcuLink(nullptr);
        // Made before the ASSERTs below, because TearDown still runs after a fatal failure in
        // SetUp and needs a frame to destroy.
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(900, 600));
        frame->Show();
        const PageRegistry* r = PageRegistry_Find(0x10F00);
        ASSERT_NE(r, nullptr);
        page = dynamic_cast<McuState*>(r->factory(frame, 0, 0x10F00, 0));
        ASSERT_NE(page, nullptr);
        page->CreateControls();
        frame->Layout();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        // Destroying a top-level window is deferred to idle time. The Yield lets the frame, the
        // page and its timer really go before the clock and the time source are removed.
        frame->Destroy();
        guitest::Yield(20);
        InstallMcuLink(nullptr);
        clock.reset();
        InstallDevTimeSource(nullptr);
        ConfigDoc_RemoveServices();
        LinkOnSimulator::TearDown();
    }
    void OnLine(int mode)
    {
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.linkMode = mode;
            // Values are low byte first, in tenths: 53, 0 shows as 5.3 and 0xFF, 0xFF (65535) as
            // 6553.5. In the next block 240 shows as 24.0, and the clock block begins with
            // 2005-01-02 03:04:05.
            c.blocks[kDevBlockLive1] = {0, 0, 53, 0, 0xFF, 0xFF, 0, 0};
            c.blocks[kDevBlockLive2] = {240, 0, 0, 0};
            c.blocks[kDevBlockClock] = {5, 1, 2, 3, 4, 5, 0, 0, 0, 0};
            // Again low byte first, in tenths: 7 shows as 0.7, 0x2710 (10000) as 1000.0 and 240 as
            // 24.0; the last six bytes are 2023-03-23 14:05:09.
            const uint8_t tail[12] = {7, 0, 0x10, 0x27, 240, 0, 23, 3, 23, 14, 5, 9};
            std::copy(tail, tail + 12, c.statusTail);
        });
        Serve(MB_MODE_TCP);
        ASSERT_TRUE(link().TryOpen());
        SetPlcOnLine(true);
        GetVirtualPlc().SetPlcMode(static_cast<uint8_t>(0x80 | mode));
        // Taken after the Update above, so that the status handed to the virtual PLC carries the
        // new tail.
        const ctrlsim::Bytes status = sim.device().State().RunStatus();
        GetVirtualPlc().SetPlcRunStatus(status.data());
        // Drops whatever opening the link has logged, so a test counts only the page's own
        // requests.
        sim.ClearRequests();
    }
    wxTextCtrl* Field(int id) { return dynamic_cast<wxTextCtrl*>(page->FindWindow(id)); }
    wxCheckBox* Box(int id) { return dynamic_cast<wxCheckBox*>(page->FindWindow(id)); }
    // Sets the three boxes only. SetValue sends no checkbox event, so the page is not told until
    // Tick runs its timer handler.
    void TickAll()
    {
        for (int id : {McuStateId::ScanAuto, McuStateId::VoltageAuto, McuStateId::ClockAuto})
            Box(id)->SetValue(true);
    }
    void Tick()
    {
        wxTimerEvent e(page->Timer());
        page->OnTimer(e);
    }
    void Click(int id)
    {
        wxWindow* w = page->FindWindow(id);
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
    }
    // The ids of the 0x48 requests the simulator received, with their operation.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            // Bytes 1 to 4 are the id, low byte first, and byte 5 the operation: a read of 0x10F03
            // gives "03 0F 01 00 06". The size test keeps the five bytes inside the request;
            // anything else is logged by its first byte alone.
            if (r.pdu.size() >= 6 && r.pdu[0] == 0x48)
                out.push_back(ctrlsim::Hex(r.pdu.data() + 1, 5));
            else
                out.push_back(ctrlsim::Hex(r.pdu.data(), 1));
        }
        return out;
    }

    std::unique_ptr<FixedClock> clock;
    wxFrame* frame = nullptr;
    McuState* page = nullptr;
};

TEST_F(McuPageTest, TwelveControlsAndATimerOfOneSecond)
{
    using namespace McuStateId;
    for (int id : {MinScan, MaxScan, ReadScan, ScanAuto, Voltage, ReadVoltage, VoltageAuto, ControllerClock, PcClock,
                   ClockAuto, NtpSync, PcSync})
        EXPECT_NE(page->FindWindow(id), nullptr) << id;
    for (int id : {ScanAuto, VoltageAuto, ClockAuto})
        EXPECT_FALSE(Box(id)->IsChecked());
    for (int id : {MinScan, MaxScan, Voltage, ControllerClock, PcClock})
        EXPECT_FALSE(Field(id)->IsEditable()) << id;
    EXPECT_EQ(Field(PcClock)->GetValue(), "2023-03-23 14:05:09");
    EXPECT_TRUE(page->Timer().IsRunning());
    EXPECT_EQ(page->Timer().GetInterval(), 1000);
    EXPECT_EQ(page->m_Title, "McuState");
}

TEST_F(McuPageTest, OffLineTheClockMovesAndTheButtonsSendNothing)
{
    TickAll();
    // A marker text: a tick that wrote the voltage while off line would replace it.
    Field(McuStateId::Voltage)->SetValue("1.0");
    const wxString before = Field(McuStateId::PcClock)->GetValue();
    clock->Advance(1000);
    Tick();
    EXPECT_NE(Field(McuStateId::PcClock)->GetValue(), before);
    EXPECT_EQ(Field(McuStateId::Voltage)->GetValue(), "1.0");
    // The simulator now listens, but the link is not opened and the PLC not set on line, so a
    // count of 0 means the buttons held back.
    Serve(MB_MODE_TCP);
    for (int id : {McuStateId::ReadScan, McuStateId::ReadVoltage, McuStateId::NtpSync, McuStateId::PcSync})
        Click(id);
    EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(McuPageTest, LinkModeThreeShowsTheStatusBytesWithoutARequest)
{
    OnLine(3);
    TickAll();
    Tick();
    EXPECT_EQ(sim.RequestCount(), 0u);
    EXPECT_EQ(Field(McuStateId::MinScan)->GetValue(), "0.7");
    EXPECT_EQ(Field(McuStateId::MaxScan)->GetValue(), "1000.0");
    EXPECT_EQ(Field(McuStateId::Voltage)->GetValue(), "24.0");
    EXPECT_EQ(Field(McuStateId::ControllerClock)->GetValue(), "2023-03-23 14:05:09");

    // The clock actions: function 0x09 with the record, the single write of 0x10F04.
    Click(McuStateId::PcSync);
    // After 09 01 come the date and time in hex, 17 03 17 0E 05 09 for 23-3-23 14:05:09, then 250
    // ms as 00 FA, high byte first.
    EXPECT_EQ(ctrlsim::Hex(sim.device().State().clock), "09 01 17 03 17 0E 05 09 00 FA");
    sim.ClearRequests();
    Click(McuStateId::NtpSync);
    EXPECT_EQ(Requests(), (std::vector<std::string> {"04 0F 01 00 33"}));
    EXPECT_EQ(Field(McuStateId::ControllerClock)->GetValue(), "2023-03-23 14:05:09") << "nothing shown";
}

TEST_F(McuPageTest, OtherModesReadTheThreeValuesInOrder)
{
    OnLine(1);
    TickAll();
    Tick();
    // The clock block 0x10F03 is read first, then 0x10F02 and 0x10F01; the comparison fixes both
    // the order and the count.
    EXPECT_EQ(Requests(), (std::vector<std::string> {"03 0F 01 00 06", "02 0F 01 00 06", "01 0F 01 00 06"}));
    EXPECT_EQ(Field(McuStateId::MinScan)->GetValue(), "5.3");
    EXPECT_EQ(Field(McuStateId::MaxScan)->GetValue(), "6553.5");
    EXPECT_EQ(Field(McuStateId::Voltage)->GetValue(), "24.0");
    EXPECT_EQ(Field(McuStateId::ControllerClock)->GetValue(), "2005-01-02 03:04:05");

    // A dropped read leaves the value on screen.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.blocks[kDevBlockLive2] = {0, 0, 0, 0}; });
    // The voltage block has just been set to zero, so a read that got through would change the
    // field.
    sim.DropReplies(4);
    Click(McuStateId::ReadVoltage);
    EXPECT_EQ(Field(McuStateId::Voltage)->GetValue(), "24.0");

    // The clock record as the write of 0x10F03, and the write ask of 0x10F04.
    sim.ClearRequests();
    Click(McuStateId::PcSync);
    Click(McuStateId::NtpSync);
    const auto req = sim.Requests();
    // Guards the indexing of the two entries below.
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(Requests()[0].substr(0, 14), "03 0F 01 00 07");
    EXPECT_EQ(Requests()[1].substr(0, 14), "04 0F 01 00 07");
    // The same record as in link mode 3, without the leading function byte 09.
    EXPECT_EQ(ctrlsim::Hex(sim.device().State().blocks[kDevBlockClock].data(), 9), "01 17 03 17 0E 05 09 00 FA");
}

TEST_F(McuPageTest, NoTickAfterThePageHasGone)
{
    OnLine(1);
    TickAll();
    page->Destroy();
    page = nullptr;
    // Longer than the timer's 1000 ms, so a timer that outlived the page would fire here, with all
    // three boxes ticked and the link open.
    guitest::Yield(1300);
    EXPECT_EQ(sim.RequestCount(), 0u);
}

} // namespace
