// The data-centre upload pages of the TCP channel page on real windows: what a
// fresh page shows, the event boxes and their bits, the option choices, one
// host or a list of addresses, and the model's slot names and limits.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/HostChoice.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/doc/ConfigDocServices.h"
#include "tests/config/channels/gui/ChnPageFixture.h"

namespace {

// ETH1 has DNS/IP table 0, ETH2 none; four data logs.
std::string UploadModel(const std::string& extra)
{
    // The extra text is spliced into [COMM] just before tcp0, so it can only add keys of that
    // section, and each key needs its own newline or the tcp0 line would run into it.
    return "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\nDLOGFS_EN=1\n"
           "[COMM]\ntcpCount=2\ndnsGroup=1\nstate=1\n" +
           extra +
           "tcp0=1|ETH1|Tcp_Upx1,Tcp_Upxn|-1|0|-1\n"
           "tcp1=2|ETH2|Tcp_Upx1|-1|-1|-1\n"
           "[DLOGFS]\ncount=4\n[taghash]\nsize=4096\n";
}

class UploadPageTest : public ChnPageTest
{
protected:
    std::string Model() const override { return UploadModel(""); }
    chntcp* Open(int n) { return OpenPage<chntcp>(0x30280 | n, 0x30200 | n); }
    // Swaps the model in the middle of a test. The file is written before cfgMachine_LoadAll and
    // ConfigDoc_Create run, and pages opened on the old document must be destroyed before the
    // call. A failed assertion returns from this helper only, not from the test.
    void Reload(const std::string& extra)
    {
        ConfigDoc_Release();
        WriteModel("S", "T", UploadModel(extra));
        cfgMachine_LoadAll();
        doc = ConfigDoc_Create("T");
        ASSERT_NE(doc, nullptr);
    }
    static const ChnPageControls& C(chntcp* page, uint8_t code) { return *page->FindControls(code); }
};

using BlockBytes = std::vector<uint8_t>;

} // namespace

TEST_F(UploadPageTest, OneDataCentre)
{
    chntcp* eth1 = Open(0);
    Show(eth1, ChnProto::Tcp_Upx1);
    const ChnPageControls& c = C(eth1, ChnProto::Tcp_Upx1);
    EXPECT_EQ(c.host->GetStringSelection(), "<None>");
    EXPECT_EQ(c.port->GetValue(), "13000");
    // With no upxEs key in the model, the first three boxes are named and enabled; the other five
    // show "REV" and stay disabled.
    const char* labels[8] = {"syslog", "controll log", "SOE", "REV", "REV", "REV", "REV", "REV"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.sysEvents[i]->GetLabel(), labels[i]) << i;
        EXPECT_EQ(c.sysEvents[i]->IsEnabled(), i < 3) << i;
        EXPECT_FALSE(c.sysEvents[i]->GetValue());
    }
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(c.dlogs[k]->IsEnabled(), k < 4) << k;
    EXPECT_EQ(c.dlogGroup->GetLabel(), "Number of data log ( dlog1 - 4)");
    EXPECT_EQ(c.hostGroup->GetLabel(), "Remotor data center( dns idx:0 )");
    EXPECT_EQ(c.upxProtocol->GetStringSelection(), "<None>");
    EXPECT_EQ(c.upxUid->GetStringSelection(), "<None>");
    EXPECT_EQ(c.upxFormat->GetStringSelection(), "Debug");

    // "<None>" fails and writes nothing.
    const BlockBytes before = Dump();
    EXPECT_FALSE(eth1->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_TRUE(Dump() == before);

    // 10.1.2.3 with "syslog" and data log 3.
    c.host->SetIp(std::array<uint8_t, 4>{10, 1, 2, 3});
    c.sysEvents[0]->SetValue(true);
    c.dlogs[2]->SetValue(true);
    // Event boxes take bits 0-7 and data logs start at bit 8: "syslog" is bit 0 and data log 3 is
    // bit 10, so 1 + 1024 = 1025.
    EXPECT_EQ(eth1->GetUpx1EventMask(), 1025u);
    ASSERT_TRUE(eth1->ApplyButton());
    // Bytes 4-5 are the port, low byte first (13000 = 0x32C8), and bytes 6-9 the mask 0x00000401
    // in the same order. Byte 3 is the number of IP addresses, 1 here.
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x84, 0, 0, 1, 0xC8, 0x32, 0x01, 0x04, 0, 0}));
    // The table block is eight 4-byte addresses, 32 bytes in all, followed by the count of those
    // in use.
    BlockBytes dns = {10, 1, 2, 3};
    dns.resize(32, 0);
    dns.insert(dns.end(), {1, 0});
    EXPECT_EQ(Block(0x30400, 34), dns);

    // A name reloads selected; a stored bit of data log 9 survives load and Apply.
    c.host->SetDns("dc.example.com");
    ASSERT_TRUE(eth1->ApplyButton());
    BlockBytes record = Block(0x30200, 10);
    // A centre given by name adds no IP address, so the count falls back to 0.
    EXPECT_EQ(record[3], 0);
    record[8] |= 0x01; // data log 9: bit 16
    record[9] = 0xFF;  // bits 24-31
    Put(0x30200, record);
    // Clears the choice so that the name seen after the load must come from the stored data.
    c.host->SetIp(0u);
    eth1->LoadFromDoc();
    EXPECT_EQ(c.host->GetStringSelection(), "dc.example.com");
    EXPECT_TRUE(c.dlogs[8]->GetValue());
    EXPECT_FALSE(c.dlogs[8]->IsEnabled());
    ASSERT_TRUE(eth1->ApplyButton());
    // A disabled box still holds its loaded value, and that value is stored again. Bits 24-31 have
    // no box (8 events + 16 logs = 24), so they come back as zero.
    EXPECT_EQ(Block(0x30200, 10)[8], 0x01);
    EXPECT_EQ(Block(0x30200, 10)[9], 0x00);

    // Without a DNS/IP table: no name item, the group keeps its title, the address is not kept.
    chntcp* eth2 = Open(1);
    const ChnPageControls& e = C(eth2, ChnProto::Tcp_Upx1);
    EXPECT_EQ(e.host->GetCount(), 2u);
    EXPECT_EQ(e.hostGroup->GetLabel(), "Remotor Data Center");
    e.host->SetIp(std::array<uint8_t, 4>{10, 1, 2, 3});
    // Apply succeeds although the address is dropped; the log is emptied first so that the warning
    // must come from this Apply.
    log.lines.clear();
    ASSERT_TRUE(eth2->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, "This channel has no DNS/IP table: the data centre's address is not kept."));
}

TEST_F(UploadPageTest, ListOfDataCentresAndTheModelsNames)
{
    chntcp* eth1 = Open(0);
    Show(eth1, ChnProto::Tcp_Upxn);
    const ChnPageControls& c = C(eth1, ChnProto::Tcp_Upxn);
    EXPECT_EQ(c.hostGroup->GetLabel(), "Remotor Data Center (max 0)");
    EXPECT_EQ(c.centreList->Maximum(), 0);
    // An empty list is accepted, unlike "<None>" on the single-centre page, and leaves the table
    // all zero.
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 4), (BlockBytes{0x86, 0, 0, 0}));
    EXPECT_EQ(Block(0x30400, 34), BlockBytes(34, 0));

    // The page has to go before its document does. The reference c ends with it, so the new page's
    // controls are bound to n.
    eth1->Destroy();
    guitest::Yield();
    Reload("Tcp_Upxn_dcMax=12\nupxEs=0,syslog|5,pump\nupxNfmt=Debug|Json|Text\nupxNUid=<None>|Serial\n");
    eth1 = Open(0);
    Show(eth1, ChnProto::Tcp_Upxn);
    const ChnPageControls& n = C(eth1, ChnProto::Tcp_Upxn);
    EXPECT_EQ(n.hostGroup->GetLabel(), "Remotor Data Center (max 12)");
    // The title repeats the model's 12, but the list stops at 8, as many addresses as the 32-byte
    // table area holds.
    EXPECT_EQ(n.centreList->Maximum(), 8);
    EXPECT_EQ(n.sysEvents[5]->GetLabel(), "pump");
    EXPECT_TRUE(n.sysEvents[5]->IsEnabled());
    // upxEs replaces the built-in names altogether: index 1 is not listed, so its box, enabled by
    // default, is now disabled.
    EXPECT_FALSE(n.sysEvents[1]->IsEnabled());
    n.centres->resize(3);
    for (int i = 0; i < 3; ++i) {
        (*n.centres)[i].bytes[0] = 10;
        (*n.centres)[i].bytes[3] = static_cast<uint8_t>(i + 1);
    }
    n.centreList->ListRefresh();
    n.sysEvents[5]->SetValue(true);
    Pick(n.upxFormat, 2);
    Pick(n.upxUid, 1);
    ASSERT_TRUE(eth1->ApplyButton());
    // Byte 2 packs two choices: uid index 1 in the high four bits and format index 2 in the low
    // four, giving 0x12. Byte 3 counts the three addresses, and 0x20 is event bit 5.
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x86, 0, 0x12, 3, 0xC8, 0x32, 0x20, 0, 0, 0}));
    EXPECT_EQ(Block(0x30400, 34)[32], 3);
    // Emptied so that the three entries can only come back from the stored table.
    n.centres->clear();
    eth1->LoadFromDoc();
    ASSERT_EQ(n.centres->size(), 3u);
    EXPECT_EQ((*n.centres)[2].bytes[3], 3);
    EXPECT_EQ(n.centreList->GetItemText(2, 1), "10.0.0.3");
    EXPECT_TRUE(n.sysEvents[5]->GetValue());
    EXPECT_EQ(n.upxFormat->GetStringSelection(), "Text");
    EXPECT_EQ(n.upxUid->GetStringSelection(), "Serial");
    EXPECT_FALSE(eth1->IsModified());
}
