// A TCP channel configured for each cloud platform through the page's "Broker
// Set" and the platform's real dialog: after "Updata", "OK" and "&Apply" the
// channel's MQTT block carries the signed values, and a new page of the
// channel reads them back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/gui/mqtt/DlgMqttBrokerCloud.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/mqtt/CloudEndpointsEnv.h"

namespace {

// Sets up one MQTT channel for a row of cloud platforms by driving the real page and its dialog
// with events, then compares the stored broker record with literal strings. The fixture supplies a
// model with one TCP channel, an endpoints file, a fixed clock and a fixed connection id, so the
// signed values are the same on each run. A pass opens the page, picks a platform, answers the
// dialog inside its modal run, applies, destroys the page and opens a new one that must read the
// values back. The table row gives both the typed input and the expected result.
class MqttCloudChannelTest : public ChnPageTest
{
protected:
    // ETH1 (id 5) with command group 0.
    std::string Model() const override
    {
        return "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
               "[COMM]\ntcpCount=1\ncmdGroup=1\ncmd_romSize=8192\ndnsGroup=1\nlenDns=34\nstate=1\n"
               "tcp0=5|ETH1|MqttTcp,mbsTcp|-1|0|0\n"
               "[taghash]\nsize=4096\n";
    }
    void SetUp() override
    {
        ChnPageTest::SetUp();
        wxString home;
        ASSERT_TRUE(wxGetEnv("KAVEL_HOME", &home));
        testutil::WriteFile(wxFileName(home, "CloudEndpoints.ini").GetFullPath().ToStdString(),
                            testutil::CloudEndpointsEnv::ExampleIni());
        // The expiry times in the table follow from this value: 1700000000 + 946080000 =
        // 2646080000 for platform 3, and 1700000000 + 315360000 = 2015360000 for platform 4.
        // Another start time needs new signatures too.
        clock = std::make_unique<FixedClock>(1700000000);
        // This id is the third field of platform 3's expected user name. The copy writes six bytes
        // with the terminator.
        InstallMqttConnIdSource([](char* out) { std::strcpy(out, "a1B2c"); });
    }
    // The clock and the id source go before the base tear-down, so neither outlives this test.
    void TearDown() override
    {
        clock.reset();
        InstallMqttConnIdSource(nullptr);
        ChnPageTest::TearDown();
    }
    // Clearing the modified flag last means that a later IsModified reports what "Broker Set" did,
    // not what showing the panel did.
    chntcp* Open()
    {
        chntcp* page = OpenPage<chntcp>(0x30280, 0x30200);
        Show(page, ChnProto::MqttTcp);
        page->SetModified(false);
        return page;
    }
    // The signing clock.
    std::unique_ptr<FixedClock> clock;
};

struct Platform {
    int index;
    const char *productId, *deviceName, *deviceKey;
    const char *clientId, *userName, *password, *host;
    uint16_t port;
};

// Platform 2 has no product id: its device name "E/T" is split, E going into the host and T
// becoming the client id. Rows 4 and 5 take the same input, but 4 stores a signed token and 5 the
// key itself.
const Platform kPlatforms[] = {
    {1, "a1PK0000001", "pump-07", "0123456789abcdef0123456789ABCDEF",
     "pump-07|timestamp=88,securemode=3,signmethod=hmacsha256|", "pump-07&a1PK0000001",
     "F35A3C6C1D9A9B45D375AB7827875FE7B4E236A3D8F52F52BBECA58451BDFF1A",
     "a1PK0000001.mqtt-svc.cn-shanghai.cloud.example", 1883},
    {2, nullptr, "E/T", "shadowkey01", "T", "E/T", "shadowkey01", "E.shadow.example", 1883},
    {3, "ABCDEFGHIJ", "dev1", "MDEyMzQ1Njc4OWFiY2RlZg==", "ABCDEFGHIJdev1", "ABCDEFGHIJdev1;12010126;a1B2c;2646080000",
     "8cd4df220fa15b686b637d2f89edac61cd6433d2;hmacsha1", "ABCDEFGHIJ.iotcloud.example", 1883},
    {4, "PRD123", "dev 01", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", "dev 01", "PRD123",
     "version=2018-10-31&res=products%2FPRD123%2Fdevices%2Fdev+01&et=2015360000&method=sha256&"
     "sign=LhjEfRsMByKf74XLjeaJKNFyRBFF1MDZddhSqnWQRoI%3D",
     "192.0.2.10", 1883},
    {5, "PRD123", "dev 01", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", "dev 01", "PRD123",
     "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", "onenet.example", 6002},
};

} // namespace

TEST_F(MqttCloudChannelTest, EachPlatformStoresItsSignedValuesInTheChannel)
{
    // The passes share one configuration, so from the second on the page opens on the block that
    // the previous platform applied.
    for (const Platform& p : kPlatforms) {
        SCOPED_TRACE(p.index);
        chntcp* page = Open();
        const ChnPageControls& c = *page->FindControls(ChnProto::MqttTcp);
        Pick(c.mqttPlatform, p.index);
        {
            ScriptedDialogs dialogs;
            dialogs.Then([&](wxDialog* d) {
                // The step is queued here and runs once the dialog's modal loop dispatches events.
                d->CallAfter([d, &p] {
                    guitest::Yield();
                    auto* cloud = dynamic_cast<MqttCloudDialog*>(d);
                    ASSERT_NE(cloud, nullptr);
                    if (p.productId)
                        cloud->Text(MqttCloudDialog::ProductId)->ChangeValue(p.productId);
                    // ChangeValue sends no text event, so the dialog has to read its fields when
                    // "Updata" is pressed.
                    cloud->Text(MqttCloudDialog::DeviceName)->ChangeValue(p.deviceName);
                    cloud->Text(MqttCloudDialog::DeviceKey)->ChangeValue(p.deviceKey);
                    wxCommandEvent update(wxEVT_BUTTON, cloud->m_Update->GetId());
                    update.SetEventObject(cloud->m_Update);
                    cloud->m_Update->GetEventHandler()->ProcessEvent(update);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(cloud->FindWindow(wxID_OK));
                    cloud->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                    // If OK left the dialog open, this ends the run and the checks below fail
                    // instead of the test hanging.
                    if (d->IsModal())
                        d->EndModal(wxID_ABORT);
                });
                return static_cast<int>(wxID_NONE);
            });
            Click(page, TcpPageId::MqttBrokerSet);
            ASSERT_EQ(dialogs.Shown(), 1);
        }
        EXPECT_TRUE(page->IsModified());
        ASSERT_TRUE(page->ApplyButton());
        // With the first page gone, the values checked next have to come from what Apply stored.
        page->Destroy();

        // A new page of the channel reads the platform and its record from the block.
        chntcp* again = Open();
        EXPECT_EQ(again->FindControls(ChnProto::MqttTcp)->mqttPlatform->GetSelection(), p.index);
        const _MqttBrokerStd& r = *again->MqttBrokerRecord(p.index);
        EXPECT_STREQ(r.ClientId, p.clientId);
        EXPECT_STREQ(r.UserName, p.userName);
        EXPECT_STREQ(r.Password, p.password);
        EXPECT_STREQ(r.ServerUrl, p.host);
        EXPECT_EQ(r.Port, p.port);
        EXPECT_EQ(r.AuthEnable, 1);
        again->Destroy();
        guitest::Yield();
    }
    // The keys and the derived secrets reached no log line.
    for (const Platform& p : kPlatforms)
        for (const auto& line : log.lines) {
            // Platforms 2 and 5 store the device key as the password, so for them both checks look
            // for the same text.
            EXPECT_FALSE(line.second.Contains(p.deviceKey)) << line.second;
            EXPECT_FALSE(line.second.Contains(p.password)) << line.second;
        }
}
