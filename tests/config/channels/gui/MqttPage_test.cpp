// The MQTT page of the TCP channel page on real windows: the platform choice,
// the broker summary with its secrets masked, the logo, "Hide Info", "Broker
// Set" through the broker dialog, and apply and load of the MQTT settings in
// the channel's command group.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "comm/device/DevParamTransfer.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "config/gui/mqtt/MqttCmdList.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
#include "tests/config/channels/MqttRecordCases.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

namespace {

// ETH1 (id 5) has command group 0, ETH2 (id 6) none.
std::string MqttModel()
{
    // The group holds 8192 bytes, and the tests read it as 8196, with 4 head bytes in front. ETH1
    // offers MqttTcp beside another protocol, ETH2 offers it alone, so Open works on both.
    return "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
           "[COMM]\ntcpCount=2\ncmdGroup=1\ncmd_romSize=8192\ndnsGroup=1\nlenDns=34\nstate=1\n"
           "tcp0=5|ETH1|MqttTcp,mbsTcp|-1|0|0\n"
           "tcp1=6|ETH2|MqttTcp|-1|-1|-1\n"
           "[taghash]\nsize=4096\n";
}

using mqttcase::Set;

// Every log line of any level.
class AllLines : public wxLog
{
public:
    // Takes over as the active log target, so the target before it gets no lines while this object
    // lives. The destructor puts that target back, which keeps later tests logging to the fixture.
    AllLines() : previous_(wxLog::SetActiveTarget(this)) {}
    ~AllLines() override { wxLog::SetActiveTarget(previous_); }
    bool Holds(const wxString& part) const
    {
        for (const wxString& l : lines)
            if (l.Contains(part))
                return true;
        return false;
    }
    std::vector<wxString> lines;

protected:
    // Overriding this stage stores the bare message, without the time and level prefix the base
    // class would add, and passes nothing on to another target.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override { lines.push_back(msg); }

private:
    wxLog* previous_;
};

// Opens the channel pages of MqttModel and reads back what they store. The channel record sits at
// 0x30200 | n, while the MQTT settings sit in the command group at 0x30600 | n, so the tests check
// the two blocks separately.
class MqttPageTest : public ChnPageTest
{
protected:
    std::string Model() const override { return MqttModel(); }
    // Clears the modified mark after switching to the MQTT page, so that a later IsModified
    // answers for the test's own edits and not for the setup.
    chntcp* Open(int n)
    {
        chntcp* page = OpenPage<chntcp>(0x30280 | n, 0x30200 | n);
        Show(page, ChnProto::MqttTcp);
        page->SetModified(false);
        return page;
    }
    static const ChnPageControls& C(chntcp* page) { return *page->FindControls(ChnProto::MqttTcp); }
    static wxString Summary(chntcp* page) { return C(page).mqttInfo->GetValue(); }
    static void Configure(_MqttBrokerStd& r) { mqttcase::StandardBroker(r); }
    // The byte count includes the 4 head bytes: to see 32 bytes of settings, ask for 4 + 32.
    static V Group(int n, size_t bytes) { return Block(0x30600 | n, bytes); }
};

} // namespace

TEST_F(MqttPageTest, FreshPageSummaryLogoAndInfoToggle)
{
    chntcp* page = Open(0);
    const ChnPageControls& c = C(page);
    EXPECT_EQ(c.mqttPlatform->GetStringSelection(), "None");
    // Six platforms, so valid indexes run from 0 to 5; index 6 serves below as the first invalid
    // one.
    EXPECT_EQ(c.mqttPlatform->GetCount(), 6u);
    EXPECT_EQ(c.mqttPlatform->GetString(4), "iot.OneNet(MQTTS)");
    EXPECT_EQ(Summary(page), "MqttClientId = ; MqttUserName = ; MqttPassword= Empty ;\n"
                             "MqttUrl = tcp:// :0 ; keep alive=0s\n"
                             "publish topic url = ; interval =0s\n"
                             "cmd topic url = ; cmd_response_delay =0ms\n"
                             "respone topic url = \n");
    EXPECT_FALSE(c.mqttInfo->IsEnabled());
    const int h = c.mqttPlatform->GetSize().GetHeight();
    // With a height of 0 the expected size below would be 0 by 0 and prove nothing about the logo.
    ASSERT_GT(h, 0);
    // The logo keeps the proportion 353 to 44 at the height of the choice, and the integer
    // division rounds down: a height of 22 gives 7766 / 44 = 176.
    EXPECT_EQ(c.mqttLogo->GetBitmap().GetSize(), wxSize(353 * h / 44, h));
    EXPECT_EQ(page->FindControls(ChnProto::MqttTcp)->mqttList->GetItemCount(), 0);

    // "Hide Info" hides the summary's box and relabels; pressed again, both come back.
    wxWindow* group = c.mqttInfo->GetParent();
    EXPECT_TRUE(group->IsShown());
    Click(page, TcpPageId::MqttInfoToggle);
    EXPECT_FALSE(c.mqttMain->IsShown(c.mqttInfoBox));
    EXPECT_FALSE(group->IsShown());
    EXPECT_EQ(c.mqttInfoToggle->GetLabel(), "Show Info");
    Click(page, TcpPageId::MqttInfoToggle);
    EXPECT_TRUE(group->IsShown());
    EXPECT_EQ(c.mqttInfoToggle->GetLabel(), "Hide Info");
    // Hiding the summary changes the view and not the settings, so it must not ask for an apply.
    EXPECT_FALSE(page->IsModified());

    // Without a broker host the page cannot be applied, and nothing is written.
    const V before = Dump();
    const V group0 = Group(0, 8196);
    // Sets the mark by hand, because the toggle left the page unmodified. A refused apply has to
    // leave it set, so that the user's edits still count as pending.
    page->SetModified(true);
    EXPECT_FALSE(page->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_TRUE(Dump() == before);
    EXPECT_TRUE(Group(0, 8196) == group0);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(MqttPageTest, SummaryOfEachPlatformMasksTheSecrets)
{
    chntcp* page = Open(0);
    // The setup is a plain function pointer, so the lambdas below cannot capture anything. They
    // can call Configure because it is static.
    struct Case {
        int platform;
        void (*setup)(_MqttBrokerStd&);
        const char* text;
    };
    // The mask is eight asterisks whatever the length, 200 characters in the first case and 2 in
    // the fourth, so it does not give the length away. An empty secret reads "Empty". Platforms 1,
    // 2 and 5 put a line about the device before the five lines that platform 0 shows.
    const Case cases[] = {
        {0,
         [](_MqttBrokerStd& r) {
             Configure(r);
             Set(r.Password, std::string(200, 'q'));
         },
         "MqttClientId = c1; MqttUserName = u; MqttPassword= ******** ;\n"
         "MqttUrl = tcp:// 10.20.30.40:1883 ; keep alive=60s\n"
         "publish topic url = a/b; interval =5s\n"
         "cmd topic url = c; cmd_response_delay =1000ms\n"
         "respone topic url = d\n"},
        {0,
         [](_MqttBrokerStd& r) {
             Set(r.ServerUrl, "broker.example");
             r.Port = 8883;
             r.SslTls = 1;
         },
         "MqttClientId = ; MqttUserName = ; MqttPassword= Empty ;\n"
         "MqttUrl = tls:// broker.example:8883 ; keep alive=0s\n"
         "publish topic url = ; interval =0s\n"
         "cmd topic url = ; cmd_response_delay =0ms\n"
         "respone topic url = \n"},
        {1,
         [](_MqttBrokerStd& r) {
             Set(r.ProductId, "prod");
             Set(r.DeviceName, "dev");
             Set(r.DeviceKey, "k");
         },
         "Product Id = prod; Device Name = dev; Device Key= ******** ;\n"
         "MqttClientId = ; MqttUserName = ; MqttPassword= Empty ;\n"
         "MqttUrl = tcp:// :0 ; keep alive=0s\n"
         "publish topic url = ; interval =0s\n"
         "cmd topic url = ; cmd_response_delay =0ms\n"
         "respone topic url = \n"},
        {2,
         [](_MqttBrokerStd& r) {
             Set(r.DeviceName, "shadow");
             // The password and the shadow key are masked separately: with the password set, the
             // key still reads "Empty".
             Set(r.Password, "pw");
         },
         "Device Shadow Name = shadow; Device Shadow Key = Empty; \n"
         "MqttClientId = ; MqttUserName = ; MqttPassword= ******** ;\n"
         "MqttUrl = tcp:// :0 ; keep alive=0s\n"
         "publish topic url = ; interval =0s\n"
         "cmd topic url = ; cmd_response_delay =0ms\n"
         "respone topic url = \n"},
        {5, [](_MqttBrokerStd&) {},
         "Product Id = ; Device Name = ; Device Key= Empty ;\n"
         "MqttClientId = ; MqttUserName = ; MqttPassword= Empty ;\n"
         "MqttUrl = tcp:// :0 ; keep alive=0s\n"
         "publish topic url = ; interval =0s\n"
         "cmd topic url = ; cmd_response_delay =0ms\n"
         "respone topic url = \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.platform);
        *page->MqttBrokerRecord(k.platform) = _MqttBrokerStd{};
        // The record was emptied first because platform 0 comes twice: the second case expects an
        // empty client id where the first one had c1.
        k.setup(*page->MqttBrokerRecord(k.platform));
        // Cleared so that the mark checked below can come from the pick alone.
        page->SetModified(false);
        // The setup wrote straight into the record, and the summary is compared after this pick.
        // The first two cases pick platform 0 while it is already chosen, and that must count as
        // an edit too.
        Pick(C(page).mqttPlatform, k.platform);
        EXPECT_EQ(Summary(page), k.text);
        // Choosing a platform is an edit; its logo follows the choice.
        EXPECT_TRUE(page->IsModified());
        const int h = C(page).mqttPlatform->GetSize().GetHeight();
        EXPECT_EQ(C(page).mqttLogo->GetBitmap().GetSize(), wxSize(353 * h / 44, h));
    }
    EXPECT_EQ(page->MqttBrokerRecord(6), nullptr);
    EXPECT_EQ(page->MqttBrokerRecord(-1), nullptr);
}

TEST_F(MqttPageTest, BrokerSetOpensThePlatformsDialogOverThePagesRecord)
{
    chntcp* page = Open(0);
    const wxString fresh = Summary(page);
    {
        // Cancel: the summary and the page's state stay.
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog*) { return wxID_CANCEL; });
        Click(page, TcpPageId::MqttBrokerSet);
        ASSERT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(dialogs.titles[0], "dlg_mqtt_broker_std");
        EXPECT_EQ(Summary(page), fresh);
        EXPECT_FALSE(page->IsModified());
    }
    {
        // OK: the dialog worked on the page's record of platform 0; the summary
        // follows and the page must be applied.
        ScriptedDialogs dialogs;
        dialogs.Then([&](wxDialog* d) {
            auto* broker = dynamic_cast<MqttBrokerDialog*>(d);
            EXPECT_EQ(broker->GetParent(), page);
            EXPECT_EQ(broker->GetId(), 10000);
            // The same pointer, not an equal copy: what the dialog changes is at once in the
            // page's record.
            EXPECT_EQ(broker->Record(), page->MqttBrokerRecord(0));
            Configure(*broker->Record());
            return wxID_OK;
        });
        Click(page, TcpPageId::MqttBrokerSet);
        ASSERT_EQ(dialogs.Shown(), 1);
        // Checks the first line, which is enough to show the refresh; the full texts are compared
        // in the summary test.
        EXPECT_TRUE(Summary(page).StartsWith("MqttClientId = c1; MqttUserName = u; MqttPassword= ******** ;\n"));
        EXPECT_TRUE(page->IsModified());
        EXPECT_TRUE(Enabled(page, wxID_APPLY));
    }
}

TEST_F(MqttPageTest, ApplyAndLoadOfTheSettings)
{
    chntcp* page = Open(0);
    // Stays the active target to the end of the test, so the search for secrets covers the apply
    // and the loads that follow.
    AllLines all;
    Configure(*page->MqttBrokerRecord(0));
    Set(page->MqttBrokerRecord(0)->Password, "Marker-Pw-7731");
    Set(page->MqttBrokerRecord(1)->ServerUrl, "cloud.example");
    // Platform 1 gets its own marker although its record is not stored, since a secret could also
    // be logged while the platforms are switched.
    Set(page->MqttBrokerRecord(1)->DeviceKey, "Marker-Key-5519");
    auto* command = new _MqttCmdStd;
    command->PollTime = 7;
    // One string with two names. The stored form splits it at the comma and ends each name with a
    // zero, which makes 4 bytes.
    command->Tags = "a,b";
    page->MqttCommands().push_back(command);
    C(page).mqttList->ListRefresh();

    // 1 -> 0 -> 1 keeps platform 1's record; applying while 0 is chosen
    // stores platform 0 only.
    Pick(C(page).mqttPlatform, 1);
    Pick(C(page).mqttPlatform, 0);
    EXPECT_STREQ(page->MqttBrokerRecord(1)->ServerUrl, "cloud.example");
    ASSERT_TRUE(page->ApplyButton());
    EXPECT_FALSE(page->IsModified());
    // The channel record is 0x8A and nine zeros; the broker settings are found in the command
    // group instead.
    EXPECT_EQ(Block(0x30200, 10), (V{0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const V group = Group(0, 4 + 32);
    // The last two bytes are the length, low byte first: 0x0068 is 104, so the used part of the
    // group ends after 4 + 104 = 108 bytes.
    EXPECT_EQ(V(group.begin(), group.begin() + 4), (V{0x85, 0x01, 0x68, 0x00}));
    // Byte 5 holds the platform, here 0; a stored 6 in the same place is refused further down.
    EXPECT_EQ(group[5], 0);
    // Section 5: one command, 6 + 4 bytes: poll 7, 4 bytes of names, 2 names.
    const V tail = Group(0, 4 + 0x68);
    // The section closes the used part, so it can be checked from the end: 2 bytes of count, 2 of
    // size and 10 of command make 14. The numbers are 16 bits, low byte first.
    EXPECT_EQ(V(tail.end() - 14, tail.end()), (V{0x01, 0x00, 0x0A, 0x00, 0x07, 0x00, 0x04, 0x00, 0x02, 0x00, 'a', 0,
                                                  'b', 0}));

    // A new page of the channel loads platform 0's record and the command.
    page->Destroy();
    // Uses OpenPage and not Open, because Open would select the MQTT page itself and hide whether
    // the stored protocol does.
    chntcp* again = OpenPage<chntcp>(0x30280, 0x30200);
    EXPECT_EQ(again->Book()->GetSelection(), PageOf(again, ChnProto::MqttTcp));
    EXPECT_EQ(C(again).mqttPlatform->GetSelection(), 0);
    _MqttBrokerStd expected{};
    Configure(expected);
    Set(expected.Password, "Marker-Pw-7731");
    expected.UrlIsIpv4 = 1;
    // Compares the whole record, so leftover bytes behind the end of a string would fail as well.
    EXPECT_EQ(std::memcmp(again->MqttBrokerRecord(0), &expected, sizeof expected), 0);
    EXPECT_EQ(again->MqttBrokerRecord(1)->ServerUrl[0], 0);
    ASSERT_EQ(again->MqttCommands().size(), 1u);
    EXPECT_EQ(again->MqttCommands()[0]->Tags, "a,b");
    EXPECT_EQ(again->MqttCommands()[0]->PollTime, 7);
    EXPECT_EQ(C(again).mqttList->GetItemCount(), 1);
    EXPECT_TRUE(Summary(again).Contains("MqttUrl = tcp:// 10.20.30.40:1883"));
    EXPECT_FALSE(again->IsModified());

    // A stored group without the tag leaves records and commands as they were.
    V forged = Group(0, 8196);
    // The tag is "mqtt" in bytes 6 to 9; one wrong letter is enough for the load to be refused.
    forged[6] = 'x';
    Put(0x30600, forged);
    // The stored client id is c1. A load that went through would replace "kept" with it, so the
    // surviving text proves that the record was left alone.
    Set(again->MqttBrokerRecord(0)->ClientId, "kept");
    again->LoadFromDoc();
    EXPECT_STREQ(again->MqttBrokerRecord(0)->ClientId, "kept");
    EXPECT_EQ(again->MqttCommands().size(), 1u);
    // A group shorter than the head loads nothing; a stored platform 6 neither.
    for (const V& head : {V{0x85, 0x01, 31, 0}, V{0x85, 0x01, 0x40, 0, 0, 6, 'm', 'q', 't', 't'}}) {
        // The first head gives a length of 31, one below the 32 needed. The second gives 0x40 = 64
        // and a correct tag, which leaves the platform number 6 as the reason to refuse.
        V bytes = head;
        Put(0x30600, bytes);
        again->LoadFromDoc();
        EXPECT_STREQ(again->MqttBrokerRecord(0)->ClientId, "kept");
        EXPECT_EQ(again->MqttCommands().size(), 1u);
    }

    // The secrets reached no log line, output line or communication log line.
    EXPECT_FALSE(all.Holds("Marker-Pw"));
    EXPECT_FALSE(all.Holds("Marker-Key"));
    for (const std::vector<wxString>& lines : {host.lines, DevParamErrorList()})
        for (const wxString& line : lines)
            EXPECT_FALSE(line.Contains("Marker-")) << line;
}

TEST_F(MqttPageTest, RefusalsAndAChannelWithoutCommandGroup)
{
    chntcp* page = Open(0);
    const V before = Group(0, 8196);
    // A password past 254 characters, and hosts neither address nor name.
    const std::string refusedHosts[] = {"", "1.2.3", "a..b", "two words"};
    for (const std::string& host : refusedHosts) {
        SCOPED_TRACE(host);
        // Restores a complete broker in each round, so the host set next is the one thing wrong
        // with it.
        Configure(*page->MqttBrokerRecord(0));
        Set(page->MqttBrokerRecord(0)->ServerUrl, host);
        page->SetModified(true);
        EXPECT_FALSE(page->ApplyButton());
        EXPECT_TRUE(Group(0, 8196) == before);
    }
    Configure(*page->MqttBrokerRecord(0));
    Set(page->MqttBrokerRecord(0)->Password, std::string(255, 'x'));
    // The refused hosts have already brought up the same general warning; without this, the check
    // for it below could pass on an old line.
    log.lines.clear();
    EXPECT_FALSE(page->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, "The MQTT password is longer than 254 bytes."));
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_TRUE(Group(0, 8196) == before);
    // 254 characters is the longest password accepted, one less than the length refused above.
    Set(page->MqttBrokerRecord(0)->Password, std::string(254, 'x'));
    EXPECT_TRUE(page->ApplyButton());
    // Reads 50 bytes and looks at the last one. It is 255, one more than the 254 characters, and a
    // byte can hold no larger number.
    EXPECT_EQ(Group(0, 4 + 32 + 14)[4 + 32 + 13], 255);

    // ETH2 has no command group: only the record is stored, with a warning,
    // and a load leaves the page as it was.
    chntcp* eth2 = Open(1);
    Configure(*eth2->MqttBrokerRecord(0));
    eth2->SetModified(true);
    log.lines.clear();
    // Taken again because the apply with 254 characters has changed group 0 since the first copy.
    // ETH2 must not write into the group of ETH1.
    const V groups = Group(0, 8196);
    // The missing group brings a warning and not a refusal: the apply succeeds and the channel
    // record is written.
    ASSERT_TRUE(eth2->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, "This channel has no command group: the MQTT settings are not kept."));
    EXPECT_EQ(Block(0x30201, 10), (V{0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Group(0, 8196) == groups);
    eth2->LoadFromDoc();
    EXPECT_STREQ(eth2->MqttBrokerRecord(0)->ServerUrl, "10.20.30.40");
}
