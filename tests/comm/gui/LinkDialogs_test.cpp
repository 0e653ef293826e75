// The communication settings dialog and its serial, TCP and USB panels on a
// real display, driven through their controls.
#include "comm/gui/ComRS232Panel.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/gui/ComTCPPanel.h"
#include "comm/gui/ComUSBPanel.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/link/CloudRelay.h"
#include "comm/link/Rs232.h"
#include "comm/settings/CommSettings.h"
#include "support/InstallPoints.h"
#include "support/serial/ComPorts.h"
#include "tests/comm/link/CloudRelayPeer.h"
#include "comm/serial/SerialPort.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

// Records whether the dialog took input while the busy notice was up.
class BusyWatchingHost : public RecordingHost
{
public:
    // The base class records the call first; the dialog's state is then sampled on both the "on"
    // and the "off" call, so one complete busy period adds two entries. With no watched window
    // nothing is added.
    void Busy(bool on, const wxString& text) override
    {
        RecordingHost::Busy(on, text);
        if (watched)
            enabledWhileBusy.push_back(watched->IsEnabled());
    }
    // Not owned. While it is set, the window must outlive every Busy call, as each one
    // dereferences it.
    wxWindow* watched = nullptr;
    std::vector<bool> enabledWhileBusy;
};

// Fixture for tests that drive the dialog in-process. The link, the recent host list and the cloud
// globals are shared by the whole test program, so each test starts from defaults and the link's
// settings are put back afterwards. A test that opens several dialogs destroys each one and nulls
// dlg before the next Open; TearDown takes care of the last.
class LinkDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before the reset below overwrites them, so that TearDown can restore what was
        // there before this test.
        saved = GetRS232().Settings();
        GetRS232().Close();
        GetRS232().Settings() = LinkSettings();
        RecentHostList().items.clear();
        g_cloud_enable = false;
        g_cloud_username.clear();
        g_cloud_devname.clear();
        CloudDeviceList.clear();
    }
    // Also runs after a failed ASSERT, when dlg may still point to an open dialog. wxWidgets
    // deletes top-level windows in idle time, so the Yield lets the deletion happen before the
    // settings are restored.
    void TearDown() override
    {
        if (dlg)
            dlg->Destroy();
        guitest::Yield(20);
        GetRS232().Settings() = saved;
        RecentHostList().items.clear();
        g_cloud_enable = false;
        g_cloud_username.clear();
        g_cloud_devname.clear();
        CloudDeviceList.clear();
    }
    // The type is stored before the dialog is built because the dialog chooses its panel from it.
    // Show, unlike ShowModal, returns at once and leaves the test in control. The old value of dlg
    // is overwritten without being destroyed.
    void Open(uint32_t type)
    {
        GetRS232().Settings().eMode = type;
        dlg = new CComSelDlg(nullptr, wxID_ANY, "communication settings");
        dlg->Show();
        guitest::Yield(20);
    }
    // Searches only the panel now in the dialog, so a pointer obtained before Choose must be
    // looked up again after it. The result is null for an id the panel lacks or a control of
    // another class, and most callers dereference it unchecked.
    template <class T> T* Get(int id) { return dynamic_cast<T*>(dlg->CurrentPanel()->FindWindow(id)); }
    // Searches the whole dialog, which is how the tests reach the type radios.
    template <class T> T* Dlg(int id) { return dynamic_cast<T*>(dlg->FindWindow(id)); }
    // ChangeValue sends no text event, so anything that depends on the new text is only updated by
    // a later step, such as Check or a button.
    void SetText(int id, const wxString& text) { Get<wxTextCtrl>(id)->ChangeValue(text); }
    // Hands the click straight to the event handler, which has finished when ProcessEvent returns,
    // so results can be checked on the next line. It does not look at whether the button is
    // enabled; tests check that separately.
    void Button(wxWindow* parent, int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(parent->FindWindow(id));
        parent->GetEventHandler()->ProcessEvent(e);
    }
    void Ok() { Button(dlg, wxID_OK); }
    void Cancel() { Button(dlg, wxID_CANCEL); }
    // SetValue alone sends no event, so the panel would not change. The hand-made event starts at
    // the radio button and, being a command event, travels up to the dialog.
    void Choose(int radioId)
    {
        wxRadioButton* r = Dlg<wxRadioButton>(radioId);
        r->SetValue(true);
        wxCommandEvent e(wxEVT_RADIOBUTTON, radioId);
        e.SetEventObject(r);
        e.SetInt(1);
        r->GetEventHandler()->ProcessEvent(e);
    }
    // The box is set without an event; the enabled states are then refreshed at once by running
    // the update handlers of the panel and its children, instead of waiting for idle time.
    void Check(int id, bool on)
    {
        wxCheckBox* box = Get<wxCheckBox>(id);
        box->SetValue(on);
        dlg->CurrentPanel()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
    // The settings the link itself uses, as opposed to g_ComSelSettings, the working copy that the
    // dialog edits until OK.
    const LinkSettings& Link() { return GetRS232().Settings(); }

    LinkSettings saved;
    CComSelDlg* dlg = nullptr;
    BusyWatchingHost host;
};

} // namespace

// Every row types one text into a fresh dialog, presses OK and reads one field back. The link's
// settings are not reset between rows, so each row checks only the field it wrote.
TEST_F(LinkDialogs, TcpPanelNumberFields)
{
    struct Case {
        int id;
        const char* text;
        int stored;
        // The connect time-out has 32 bits and the other fields 16, hence two member pointers.
        // Exactly one of them is set in each row.
        uint32_t LinkSettings::*field32;
        uint16_t LinkSettings::*field16;
    };
    // Leading blanks and a plus sign are accepted and reading stops at the first character that is
    // no digit, so " 1502x" gives 1502. Text without a number gives a fixed value: 502 for the
    // port, 3000 for the connect time-out, 0 for the delay. Numbers out of range are moved to the
    // nearest limit: 100 to 60000, 0 to 1000 and 1 to 8000 for the three times.
    const Case cases[] = {
        {TcpPanelId::Port, "abc", 502, nullptr, &LinkSettings::m_wPort},
        {TcpPanelId::Port, " 1502x", 1502, nullptr, &LinkSettings::m_wPort},
        {TcpPanelId::ConnectTimeout, "x", 3000, &LinkSettings::m_dwTimeOut, nullptr},
        {TcpPanelId::ConnectTimeout, "-5", 100, &LinkSettings::m_dwTimeOut, nullptr},
        {TcpPanelId::ConnectTimeout, "999999", 60000, &LinkSettings::m_dwTimeOut, nullptr},
        {TcpPanelId::Delay, "-5", 0, nullptr, &LinkSettings::Timer2Frame},
        {TcpPanelId::Delay, "2000", 1000, nullptr, &LinkSettings::Timer2Frame},
        {TcpPanelId::Delay, "no", 0, nullptr, &LinkSettings::Timer2Frame},
        {TcpPanelId::ResponseTimeout, "0", 1, nullptr, &LinkSettings::TimerOutRec},
        {TcpPanelId::ResponseTimeout, "9000", 8000, nullptr, &LinkSettings::TimerOutRec},
        {TcpPanelId::ResponseTimeout, "+700", 700, nullptr, &LinkSettings::TimerOutRec},
    };
    for (const Case& c : cases) {
        Open(MB_MODE_TCP);
        SetText(c.id, c.text);
        Ok();
        const int got = c.field32 ? static_cast<int>(Link().*c.field32) : static_cast<int>(Link().*c.field16);
        EXPECT_EQ(got, c.stored) << c.id << " \"" << c.text << "\"";
        EXPECT_EQ(Link().eMode, MB_MODE_TCP);
        // Nulled as well as destroyed, or TearDown would destroy the same dialog a second time.
        dlg->Destroy();
        dlg = nullptr;
    }
}

// The port is the exception to the clamping of the times: a number outside 1 to 65535 gives a
// message and stores nothing. Cut to 16 bits, 70000 would become 4464 and -1 would become 65535,
// both valid-looking ports.
TEST_F(LinkDialogs, TcpPanelRefusesAPortOutsideItsRange)
{
    for (const char* text : {"70000", "0", "-1"}) {
        // 503 differs from 502, the value used for text without a number, so an untouched port can
        // be told from a replaced one.
        GetRS232().Settings().m_wPort = 503;
        Open(MB_MODE_TCP);
        SetText(TcpPanelId::Port, text);
        // Leaves only the messages of the coming OK to be counted.
        host.messages.clear();
        Ok();
        ASSERT_EQ(host.messages.size(), 1u) << text;
        EXPECT_TRUE(host.messages[0].text.Contains("1 to 65535")) << host.messages[0].text;
        EXPECT_TRUE(host.messages[0].text.StartsWith("Port")) << "names the field";
        EXPECT_EQ(Link().m_wPort, 503) << text << " is not wrapped";
        dlg->Destroy();
        dlg = nullptr;
    }
}

// The cloud check box governs the user name and the device; the list button needs the box and a
// user name together. The second half shows that a bad device name stops OK before the cloud
// globals change.
TEST_F(LinkDialogs, TcpPanelCloudControls)
{
    Open(MB_MODE_TCP);
    Check(TcpPanelId::ToCloud, false);
    EXPECT_FALSE(Get<wxWindow>(TcpPanelId::UserName)->IsEnabled());
    EXPECT_FALSE(Get<wxWindow>(TcpPanelId::Device)->IsEnabled());
    EXPECT_FALSE(Get<wxWindow>(TcpPanelId::UpdateList)->IsEnabled());
    Check(TcpPanelId::ToCloud, true);
    EXPECT_TRUE(Get<wxWindow>(TcpPanelId::UserName)->IsEnabled());
    EXPECT_TRUE(Get<wxWindow>(TcpPanelId::Device)->IsEnabled());
    EXPECT_FALSE(Get<wxWindow>(TcpPanelId::UpdateList)->IsEnabled()) << "no user name yet";
    SetText(TcpPanelId::UserName, "alice");
    // The box is already on. The call is repeated for its refresh of the enabled states, since
    // SetText sends no event that would cause one.
    Check(TcpPanelId::ToCloud, true);
    EXPECT_TRUE(Get<wxWindow>(TcpPanelId::UpdateList)->IsEnabled());
    // Names that would change the relay line's fields are refused, naming the field.
    Get<wxComboBox>(TcpPanelId::Device)->SetValue("dev,A");
    Ok();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.StartsWith("Compute Name")) << host.messages[0].text;
    EXPECT_FALSE(g_cloud_enable) << "nothing taken";
    Get<wxComboBox>(TcpPanelId::Device)->SetValue("devA");
    // The refused OK left the dialog usable, so a corrected name goes through on the second press.
    Ok();
    EXPECT_TRUE(g_cloud_enable);
    EXPECT_EQ(g_cloud_username, "alice");
    EXPECT_EQ(g_cloud_devname, "devA");
}

// The recent host list is changed by opening the panel, not by OK, so Cancel does not undo it. The
// three choices are the two hosts added here and the link's own, which goes in front of them.
TEST_F(LinkDialogs, OpeningTheTcpPanelPutsTheHostFirstEvenWhenCancelled)
{
    RecentHostList_Add("10.0.0.2");
    RecentHostList_Add("10.0.0.1");
    std::strcpy(GetRS232().Settings().m_sHost, "192.168.1.5");
    Open(MB_MODE_TCP);
    Cancel();
    ASSERT_FALSE(RecentHostList().items.empty());
    EXPECT_EQ(RecentHostList().items.front(), "192.168.1.5");
    // Cancel does not delete the dialog, so its controls can still be read until Destroy.
    EXPECT_EQ(Get<wxComboBox>(TcpPanelId::Host)->GetCount(), 3u) << "the recent hosts are the host field's choices";
    EXPECT_EQ(Get<wxComboBox>(TcpPanelId::Host)->GetValue(), "192.168.1.5");
}

// Runs the device query against a local relay. It checks the line sent, the disabled dialog during
// the wait, the resulting list, and that the query's settings do not reach the link.
TEST_F(LinkDialogs, DeviceListQueryWithABusyNotice)
{
    cloudtest::RelayPeer relay({"--reply", cloudtest::ToHex("devA,1,2,:1\r\ndevB,1,2,:0\r\n"), "--segments", "3"});
    ASSERT_GT(relay.Port(), 0) << relay.Log();
    std::strcpy(GetRS232().Settings().m_sHost, "127.0.0.1");
    // The relay's address and port have to be in the link's settings before Open, because the
    // panel fills its fields from them.
    GetRS232().Settings().m_wPort = static_cast<uint16_t>(relay.Port());
    Open(MB_MODE_TCP);
    // Set before the click, so that both Busy calls of the query are sampled.
    host.watched = dlg;
    Check(TcpPanelId::ToCloud, true);
    SetText(TcpPanelId::UserName, "alice");
    SetText(TcpPanelId::ConnectTimeout, "4000");
    Button(dlg->CurrentPanel(), TcpPanelId::UpdateList);
    EXPECT_EQ(relay.Query(1), "****?u:alice");
    // One entry for the notice going up and one for it coming down. Both are false, so the dialog
    // must be disabled before the first call and enabled again only after the second.
    EXPECT_EQ(host.enabledWhileBusy, (std::vector<bool> {false, false})) << "no input while the query runs";
    EXPECT_EQ(host.busy.size(), 2u);
    wxComboBox* device = Get<wxComboBox>(TcpPanelId::Device);
    // The relay sends two records, but only devA, whose record ends in 1, becomes a choice; devB
    // ends in 0.
    ASSERT_EQ(device->GetCount(), 1u);
    EXPECT_EQ(device->GetString(0), "devA");
    EXPECT_TRUE(dlg->IsEnabled());
    Cancel();
    // Cancel does not roll the working copy back: the typed 4000 is still there, while the link
    // keeps its 1000.
    EXPECT_EQ(g_ComSelSettings.m_dwTimeOut, 4000u);
    EXPECT_EQ(Link().m_dwTimeOut, 1000u) << "the query's own apply stays in the working copy";
}

// The USB time-out is held between 100 and 3000: 50 becomes 100, 5000 becomes 3000. Empty text
// gives the lower limit, and "700ms" is read up to its first letter.
TEST_F(LinkDialogs, UsbPanel)
{
    struct Case {
        const char* text;
        uint32_t stored;
    };
    for (const Case& c : {Case {"50", 100}, Case {"5000", 3000}, Case {"", 100}, Case {"700ms", 700}}) {
        LinkSettings& s = GetRS232().Settings();
        std::strcpy(s.m_sUsbID, "id7");
        std::strcpy(s.usbpath, "/dev/x");
        Open(MB_MODE_USB);
        EXPECT_TRUE(Dlg<wxRadioButton>(ComSelId::UsbRadio)->GetValue());
        EXPECT_EQ(Get<wxComboBox>(UsbPanelId::Device)->GetCount(), 0u) << "no USB device layer";
        // Taken after Open, so it already contains the USB type and the two strings set above.
        const LinkSettings before = Link();
        SetText(UsbPanelId::Timeout, c.text);
        Ok();
        LinkSettings expected = before;
        expected.eMode = MB_MODE_USB;
        expected.m_UsbdwTimeOut = c.stored;
        // Comparing the bytes of the whole structure catches a change in a field that this test
        // does not name.
        EXPECT_EQ(std::memcmp(&expected, &Link(), sizeof expected), 0) << "only the type and the time-out change";
        EXPECT_EQ(Link().m_UsbdwTimeOut, c.stored) << c.text;
        dlg->Destroy();
        dlg = nullptr;
    }
}

// RTU and ASCII share one radio and one panel, so the panel's own radios must carry the difference
// through OK. The stored type 7 matches none of the known ones: the dialog falls back to TCP, and
// OK then replaces the 7.
TEST_F(LinkDialogs, SelectionFollowsTheStoredType)
{
    struct Case {
        uint32_t stored;
        int radio;
        const char* panel;
        uint32_t afterOk;
    };
    const Case cases[] = {
        {MB_MODE_RTU, ComSelId::SerialRadio, "CComRS232Panel", MB_MODE_RTU},
        {MB_MODE_ASCII, ComSelId::SerialRadio, "CComRS232Panel", MB_MODE_ASCII},
        {MB_MODE_TCP, ComSelId::TcpRadio, "CComTCPPanel", MB_MODE_TCP},
        {MB_MODE_USB, ComSelId::UsbRadio, "CComUSBPanel", MB_MODE_USB},
        {7, ComSelId::TcpRadio, "CComTCPPanel", MB_MODE_TCP},
    };
    for (const Case& c : cases) {
        Open(c.stored);
        EXPECT_TRUE(Dlg<wxRadioButton>(c.radio)->GetValue()) << c.stored;
        // The class name from wxWidgets' run-time type information is a wide string here, so the
        // expected name is widened to match.
        EXPECT_STREQ(dlg->CurrentPanel()->GetClassInfo()->GetClassName(), wxString(c.panel).wc_str()) << c.stored;
        EXPECT_EQ(dlg->CurrentPanel()->GetLabel(), c.panel);
        // Whichever panel is in place has this same id.
        EXPECT_EQ(dlg->CurrentPanel()->GetId(), ComSelId::PanelSlot);
        if (c.stored == MB_MODE_ASCII)
            EXPECT_TRUE(Get<wxRadioButton>(SerialPanelId::Ascii)->GetValue());
        Ok();
        EXPECT_EQ(Link().eMode, c.afterOk) << c.stored;
        dlg->Destroy();
        dlg = nullptr;
    }
}

// Edits in a panel are lost when another type is chosen: the port typed as 2000 is 1502 again on
// return, read from the working copy. The loop then checks that OK on the serial panel leaves the
// TCP fields alone.
TEST_F(LinkDialogs, SwitchingPanelsAndCancel)
{
    LinkSettings& s = GetRS232().Settings();
    s.m_wPort = 1502;
    s.ulBaudRate = 19200;
    s.eMode = MB_MODE_TCP;
    // Used twice: as the reference for Cancel and as the starting point of each pass of the loop
    // below.
    const LinkSettings start = s;
    Open(MB_MODE_TCP);
    SetText(TcpPanelId::Port, "2000");
    Choose(ComSelId::SerialRadio);
    Choose(ComSelId::TcpRadio);
    EXPECT_EQ(Get<wxTextCtrl>(TcpPanelId::Port)->GetValue(), "1502") << "the working copy again, not the edit";
    Cancel();
    EXPECT_EQ(std::memcmp(&start, &Link(), sizeof start), 0) << "Cancel leaves the link's settings";
    dlg->Destroy();
    dlg = nullptr;

    // From TCP to serial, OK: the serial fields and the radios' type; the TCP fields as they were.
    for (int radio : {SerialPanelId::Rtu, SerialPanelId::Ascii}) {
        // The OK of the previous pass changed the type and the baud rate, so each pass begins from
        // the same settings.
        GetRS232().Settings() = start;
        Open(MB_MODE_TCP);
        SetText(TcpPanelId::Port, "2000");
        Choose(ComSelId::SerialRadio);
        // Selecting one radio button of a group clears the other, so no event is needed before OK
        // reads them.
        Get<wxRadioButton>(radio)->SetValue(true);
        // Entry 6 of the rate list is 57600, as checked after OK.
        Get<wxChoice>(SerialPanelId::BaudRate)->SetSelection(6);
        Ok();
        EXPECT_EQ(Link().eMode, radio == SerialPanelId::Rtu ? MB_MODE_RTU : MB_MODE_ASCII);
        EXPECT_EQ(Link().ulBaudRate, 57600u);
        EXPECT_EQ(Link().m_wPort, 1502);
        dlg->Destroy();
        dlg = nullptr;
    }
}

// The limits differ from those of the TCP panel: the response time-out runs from 5 to 65535 here,
// the delay from 0 to 1000. 70000 must not wrap to 4464 in the 16-bit field, and the twenty-digit
// number, too large even for 64 bits, must also end at 65535. Empty text gives the lower limit.
TEST_F(LinkDialogs, SerialPanelFields)
{
    struct Case {
        int id;
        const char* text;
        int stored;
        uint16_t LinkSettings::*field;
    };
    const Case cases[] = {
        {SerialPanelId::ResponseTimeout, "3", 5, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "70000", 65535, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "99999999999999999999", 65535, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "300abc", 300, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "  42", 42, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "", 5, &LinkSettings::TimerOutRec},
        {SerialPanelId::ResponseTimeout, "-300", 5, &LinkSettings::TimerOutRec},
        {SerialPanelId::Delay, "-20", 0, &LinkSettings::Timer2Frame},
        {SerialPanelId::Delay, "2500", 1000, &LinkSettings::Timer2Frame},
        {SerialPanelId::Delay, "abc", 0, &LinkSettings::Timer2Frame},
        {SerialPanelId::Delay, "15", 15, &LinkSettings::Timer2Frame},
    };
    for (const Case& c : cases) {
        Open(MB_MODE_RTU);
        SetText(c.id, c.text);
        Ok();
        EXPECT_EQ(Link().*c.field, c.stored) << c.id << " \"" << c.text << "\"";
        dlg->Destroy();
        dlg = nullptr;
    }
}

// Parity, stop bits and data bits are stored as positions in their lists, not as counts: stop bits
// 1 shows "2 bits" and data bits 0 shows "7 Data bits". A rate of 600 cannot be shown, so the
// panel selects 9600, and OK writes that back.
TEST_F(LinkDialogs, SerialPanelShowsTheStoredSettings)
{
    LinkSettings& s = GetRS232().Settings();
    s.ulBaudRate = 600;
    s.eParity = 2;
    s.ucStopbits = 1;
    s.ucDatabits = 0;
    s.nSlaveUid = 17;
    Open(MB_MODE_RTU);
    EXPECT_EQ(Get<wxChoice>(SerialPanelId::BaudRate)->GetStringSelection(), "9600bps ");
    EXPECT_EQ(Get<wxChoice>(SerialPanelId::Parity)->GetStringSelection(), "Even Parity");
    EXPECT_EQ(Get<wxChoice>(SerialPanelId::StopBits)->GetStringSelection(), "2 bits");
    EXPECT_EQ(Get<wxChoice>(SerialPanelId::DataBits)->GetStringSelection(), "7 Data bits");
    EXPECT_EQ(Get<wxSpinCtrl>(SerialPanelId::Station)->GetValue(), 17);
    EXPECT_FALSE(Get<wxWindow>(SerialPanelId::Advance)->IsEnabled());
    Get<wxChoice>(SerialPanelId::Parity)->SetSelection(0);
    Ok();
    EXPECT_EQ(Link().ulBaudRate, 9600u);
    EXPECT_EQ(Link().eParity, 0);
    EXPECT_EQ(Link().ucStopbits, 1);
    EXPECT_EQ(Link().ucDatabits, 0);
    EXPECT_EQ(Link().nSlaveUid, 17);
    dlg->Destroy();
    dlg = nullptr;

    // A USB link chosen as serial shows RTU, and the working type is 0 before OK.
    GetRS232().Settings().eMode = MB_MODE_USB;
    Open(MB_MODE_USB);
    Choose(ComSelId::SerialRadio);
    EXPECT_TRUE(Get<wxRadioButton>(SerialPanelId::Rtu)->GetValue());
    EXPECT_EQ(g_ComSelSettings.eMode, MB_MODE_RTU);
}

TEST_F(LinkDialogs, SerialPortList)
{
    // Two pseudo-terminals: one held by a link (exclusive, locked), so busy; one
    // free, given by its path in the settings.
    auto newPty = [](int& master) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        // The other end cannot be opened until access has been granted and the lock removed, in
        // this order.
        grantpt(master);
        unlockpt(master);
        // ptsname returns a buffer that the next call may overwrite, so the name is copied before
        // the second terminal is made.
        return std::string(ptsname(master));
    };
    int busyMaster = -1, master = -1;
    const std::string busy = newPty(busyMaster);
    const std::string free = newPty(master);
    SerialPort holder;
    // The port has to be held before the dialog opens, or it would be listed without the busy
    // mark.
    ASSERT_TRUE(holder.Open(busy, SerialLineSettings())) << holder.LastError();
    // Only the busy terminal is registered as an extra path. The free one gets into the list
    // solely because it is the stored path.
    ComPorts_AddExtraPath(wxString::FromUTF8(busy));
    std::strcpy(GetRS232().Settings().m_sComPath, free.c_str());
    Open(MB_MODE_RTU);
    wxChoice* ports = Get<wxChoice>(SerialPanelId::PortList);
    EXPECT_NE(ports->FindString(wxString::FromUTF8(busy) + "**"), wxNOT_FOUND) << "a busy port is marked";
    const int at = ports->FindString(wxString::FromUTF8(free));
    ASSERT_NE(at, wxNOT_FOUND) << "the stored path is listed";
    EXPECT_EQ(ports->GetSelection(), at) << "and selected by its path";
    EXPECT_TRUE(Get<wxWindow>(SerialPanelId::Detect)->IsEnabled());
    // A busy port can still be chosen. The mark belongs to the list text and must not end up in
    // the stored path.
    ports->SetSelection(ports->FindString(wxString::FromUTF8(busy) + "**"));
    Ok();
    EXPECT_STREQ(Link().m_sComPath, busy.c_str()) << "the path without the mark";
    EXPECT_EQ(Link().ucPort, ComPorts_NumberOf(wxString::FromUTF8(busy)));
    holder.Close();
    ::close(master);
    ::close(busyMaster);
}

// Ports can be listed from the machine, the extra paths or the stored path, so the last two are
// emptied first. Real ports cannot be removed, hence the skip.
TEST_F(LinkDialogs, WithoutAnySerialPort)
{
    // The detection is disabled and OK stores port 1.
    const auto extras = ComPorts_ExtraPaths();
    InstallComPortExtraPaths({});
    GetRS232().Settings().m_sComPath[0] = 0;
    if (!ComPorts_List().empty()) {
        // GTEST_SKIP leaves the test body at once, so the extra paths are put back before it.
        InstallComPortExtraPaths(extras);
        GTEST_SKIP() << "this machine has serial ports";
    }
    // From here on only EXPECT checks are used; a failed one does not leave the body, so the extra
    // paths are still restored at the end.
    Open(MB_MODE_RTU);
    EXPECT_EQ(Get<wxChoice>(SerialPanelId::PortList)->GetCount(), 0u);
    EXPECT_FALSE(Get<wxWindow>(SerialPanelId::Detect)->IsEnabled());
    EXPECT_FALSE(Get<wxWindow>(SerialPanelId::AutomaticAddress)->IsEnabled());
    Ok();
    EXPECT_EQ(Link().ucPort, 1);
    EXPECT_STREQ(Link().m_sComPath, "");
    InstallComPortExtraPaths(extras);
}

// Sends simulated key presses through the window system, where they go to whichever window has the
// focus. That is why pointer, focus and a pause come before each key.
TEST_F(LinkDialogs, Keyboard)
{
    wxUIActionSimulator sim;
    auto press = [&](int key) {
        sim.Char(key);
        sim.MouseMove(wxGetMousePosition());  // sends the key out
        EXPECT_TRUE(guitest::SettleInput(sim));
    };
    // Tab moves from one field to the next.
    Open(MB_MODE_TCP);
    dlg->Raise();
    wxTextCtrl* port = Get<wxTextCtrl>(TcpPanelId::Port);
    sim.MouseMove(port->ClientToScreen(wxPoint(5, 5)));
    EXPECT_TRUE(guitest::SettleInput(sim));
    port->SetFocus();
    guitest::Yield(100);
    // Without the focus on this field the Tab would go elsewhere and the checks below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(wxWindow::FindFocus(), port);
    press(WXK_TAB);
    wxWindow* next = wxWindow::FindFocus();
    EXPECT_NE(next, port);
    // FindFocus may return null, which is tested first. The focus must also stay inside the
    // dialog, not merely leave the port field.
    EXPECT_TRUE(next && dlg->IsDescendant(next));
    dlg->Destroy();
    dlg = nullptr;

    // Enter is OK, Escape is Cancel.
    struct Case {
        int key;
        int result;
        uint16_t port;
    };
    // Both passes type 1600 over a stored 502. Return stores 1600; Escape leaves 502 in the link
    // although the field showed 1600.
    for (const Case& c : {Case {WXK_RETURN, wxID_OK, 1600}, Case {WXK_ESCAPE, wxID_CANCEL, 502}}) {
        GetRS232().Settings().m_wPort = 502;
        GetRS232().Settings().eMode = MB_MODE_TCP;
        CComSelDlg modal(nullptr, wxID_ANY, "communication settings");
        int shown = -1;
        wxTimer timer;
        // ShowModal does not return until the dialog ends, so the key has to be sent from a timer
        // that fires inside its event loop.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(modal.CurrentPanel()->FindWindow(TcpPanelId::Port));
            field->ChangeValue("1600");
            sim.MouseMove(field->ClientToScreen(wxPoint(5, 5)));
            EXPECT_TRUE(guitest::SettleInput(sim));
            field->SetFocus();
            guitest::Yield(100);
            press(c.key);
            // A dialog that is still modal ignored the key. Ending it here with -2 makes the test
            // fail instead of hang.
            if (modal.IsModal()) {
                shown = -2;  // the key did nothing
                modal.EndModal(-2);
            }
        });
        timer.StartOnce(300);
        const int result = modal.ShowModal();
        if (shown != -2)
            shown = result;
        EXPECT_EQ(shown, c.result) << c.key;
        EXPECT_EQ(GetRS232().Settings().m_wPort, c.port) << c.key;
    }
}
