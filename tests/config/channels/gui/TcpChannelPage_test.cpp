// The TCP channel page on real windows, on a device model of its own: the
// protocol pages it builds, load, apply with its bytes, the gateway-table
// veto, and copy and paste through the display's clipboard.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "config/InstallPoints.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/channels/gui/TcpPanels.h"
#include "config/channels/gui/UartPanels.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/HostChoice.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/model/ChnLookup.h"
#include "support/gui/menu/ItemUpDownMenu.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

const char kAll[] = "mbsTcp,mbsZTcp,mbsTcpPXM4100,mbsrTcp,mbsrZTcp,mbsrNtTcp,mbsrZNtTcp,mbs_usb";

// ETH1 and ETH2 share gateway table 0 and have DNS/IP tables 0 and 3 and
// command groups 0 and 1; ETH3 has no tables and lists mbsTcp twice; ETH4
// offers nothing the pages know; ETH5 is a Modbus master with DNS/IP table 1
// and command group 2; ETH6 is a serial bridge end with DNS/IP table 2, COM2
// its one bridgeable serial port.
std::string Model()
{
    return std::string("[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
                       "[COMM]\nuartCount=2\ntcpCount=6\nrouterTbls=1\ncmdGroup=3\ncmd_romSize=1000\ndnsGroup=4\nlenDns=34\n"
                       "state=1\n"
                       "uart0=1|COM1|mbm,mPXM4100|-1|8.1|-1\nuart1=2|COM2|mbm,Uart2Tcp|-1|8.1|-1\n"
                       "tcp0=5|ETH1|") +
           kAll + "|0|0|0\ntcp1=6|ETH2|" + kAll +
           "|0|3|1\n"
           "tcp2=7|ETH3|mbsrTcp,mbsZTcp,mbsTcp,mbsTcp,mbmTcp|-1|-1|-1\n"
           "tcp3=8|ETH4|mbs_usb,noSuchMode|-1|-1|-1\n"
           "tcp4=9|ETH5|mbmTcp|-1|1|2\n"
           "tcp5=10|ETH6|tcp2Uart_Client,tcp2Uart_Server|-1|2|-1\n"
           "[taghash]\nsize=4096\n";
}

class TcpPageTest : public ChnPageTest
{
protected:
    std::string Model() const override { return ::Model(); }
    // The page of TCP channel n as the configuration tree makes it.
    chntcp* Open(int n) { return OpenPage<chntcp>(0x30280 | n, 0x30200 | n); }
};

using BlockBytes = std::vector<uint8_t>;

} // namespace

TEST(ProtocolPanels, RegistryOrderAndTable)
{
    ChannelPages_Register();
    EXPECT_LT(ProtocolPanelRegistry_Compare("mbsr", "mbsrNt"), 0);
    EXPECT_LT(ProtocolPanelRegistry_Compare("MqttTcp", "mbm"), 0);
    EXPECT_LT(ProtocolPanelRegistry_Compare("Tcp_Upx1", "mbm"), 0);
    EXPECT_EQ(ProtocolPanelRegistry_Compare("mbsTcp", "mbsTcp"), 0);
    // A name after every other one, registered twice, keeps its order of registration.
    static ProtocolPanelRegistry first, second;
    ProtocolPanelRegistry::Register(&first, nullptr, "zzTest", 2);
    ProtocolPanelRegistry::Register(&second, nullptr, "zzTest", 2);
    std::vector<wxString> names;
    for (const ProtocolPanelRegistry* n = ProtocolPanelRegistry_Head(); n; n = n->next) {
        names.push_back(n->name);
        if (n->next)
            EXPECT_LE(ProtocolPanelRegistry_Compare(n->name, n->next->name), 0) << n->name;
    }
    EXPECT_EQ(ProtocolPanelRegistry_Find("zzTest"), (std::vector<const ProtocolPanelRegistry*>{&first, &second}));
    EXPECT_EQ(ProtocolPanelRegistry_Find("mbsTcp").size(), 1u);
    EXPECT_TRUE(ProtocolPanelRegistry_Find("mbs_usb").empty());

    struct Row {
        uint8_t code;
        const char* name;
        const char* title;
    };
    const Row rows[] = {
        {0x00, "mbs_usb", "usb Modbus Slave"},
        {0x02, "mbs", "Uart Modbus Slave"},
        {0x04, "mbsr", "Uart Modbus Slave Gateway(has table)"},
        {0x80, "mbm", "Uart Modbus Master"},
        {0x06, "mbsTcp", "Modbus Tcp Slave"},
        {0x08, "mbsrTcp", "Modbus Tcp Slave Gateway(has table)"},
        {0x0A, "mbsZTcp", "Modbus Tcp Slave Active connect DataCenter"},
        {0x0C, "mbsrZTcp", "Modbus Tcp Slave Gateway Active connect DataCenter(has table)"},
        {0x18, "mbsrNt", "Uart Modbus Slave Gateway(No Table)"},
        {0x1A, "mbsrNtTcp", "Modbus Tcp Slave Gateway(No Table)"},
        {0x1C, "mbsrZNtTcp", "Modbus Tcp Slave Gateway(No Table) Active connect DataCenter"},
        {0x0E, "Uart2Tcp", "Uart to TCP"},
        {0x10, "tcp2Uart_Client", "TCP To Uart Client"},
        {0x12, "tcp2Uart_Server", "TCP To Uart Server"},
        {0x82, "mbmTcp", "Modbus Tcp Master"},
        {0x84, "Tcp_Upx1", "TCP upload x1 DataCenter"},
        {0x86, "Tcp_Upxn", "TCP upload xn DataCenter"},
        {0x14, "mbsPXM4100", "Uart Modbus Slave Gatway to PXM4100"},
        {0x16, "mbsTcpPXM4100", "Modbus Tcp Slave Gatway to PXM4100"},
        {0x88, "mPXM4100", "Uart PXM4100 Master"},
        {0x64, "mUart_GPRS", "Uart GPRS Moden"},
        {0x8A, "MqttTcp", "MQTT connect colud server"},
    };
    const auto& table = ProtocolTbl();
    ASSERT_EQ(table.size(), 22u);
    for (size_t i = 0; i < 22; ++i) {
        EXPECT_EQ(table[i].code, rows[i].code) << i;
        EXPECT_STREQ(table[i].name, rows[i].name) << i;
        EXPECT_STREQ(table[i].title, rows[i].title) << i;
    }
    EXPECT_EQ(PageRegistry_GetName(0x30200), "TCP");
    EXPECT_EQ(g_DnsIdxLabel(), "Remotor data center( dns idx:%d )");
    EXPECT_EQ(g_DlogCountLabel(), "Number of data log ( dlog1 - %d)");
}

TEST_F(TcpPageTest, BuildsTheModelsPages)
{
    log.lines.clear();
    chntcp* eth1 = Open(0);
    EXPECT_EQ(eth1->m_Title, "ETH1");
    EXPECT_EQ(eth1->HeaderText(), "ETH1: tcp set, select protecal.");
    EXPECT_NE(eth1->FindWindowByLabel("ETH1: tcp set, select protecal."), nullptr);
    std::vector<wxString> tabs;
    for (size_t i = 0; i < eth1->Book()->GetPageCount(); ++i)
        tabs.push_back(eth1->Book()->GetPageText(i));
    EXPECT_EQ(tabs, (std::vector<wxString>{"Modbus Tcp Slave", "Modbus Tcp Slave Active connect DataCenter",
                                           "Modbus Tcp Slave Gatway to PXM4100", "Modbus Tcp Slave Gateway(has table)",
                                           "Modbus Tcp Slave Gateway Active connect DataCenter(has table)",
                                           "Modbus Tcp Slave Gateway(No Table)",
                                           "Modbus Tcp Slave Gateway(No Table) Active connect DataCenter"}));
    EXPECT_EQ(eth1->Book()->GetId(), ChnPage_TcpBookId);
    EXPECT_EQ(eth1->Book()->GetPage(0)->GetLabel(), "ETH1");
    // Filling the controls fired edit events; the page is clean all the same.
    EXPECT_FALSE(eth1->IsModified());
    EXPECT_FALSE(Enabled(eth1, wxID_APPLY));
    EXPECT_TRUE(Enabled(eth1, ID_ITEM_COPY));

    // mbsTcp twice builds one page; a name with no page gives nothing.
    chntcp* eth3 = Open(2);
    EXPECT_EQ(eth3->Book()->GetPageCount(), 4u);
    EXPECT_TRUE(log.lines.empty() || log.lines[0].first >= wxLOG_Info);

    // Nothing known: an empty choicebook, and Apply fails with the warning.
    chntcp* eth4 = Open(3);
    EXPECT_EQ(eth4->Book()->GetPageCount(), 0u);
    const BlockBytes before = Dump();
    EXPECT_FALSE(eth4->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_TRUE(Dump() == before);
}

TEST_F(TcpPageTest, FreshSlavePageAndItsRules)
{
    std::memset(DevParam_LiveImage() + 0x8E, 0x33, 34);
    chntcp* eth1 = Open(0);
    Show(eth1, ChnProto::mbsTcp);
    const ChnPageControls& c = *eth1->FindControls(ChnProto::mbsTcp);
    EXPECT_TRUE(c.ignoreUid->GetValue());
    EXPECT_TRUE(c.ignoreIp->GetValue());
    EXPECT_EQ(c.uid->GetValue(), 1);
    EXPECT_EQ(c.port->GetValue(), "502");
    EXPECT_EQ(c.ip->GetValue(), "0.0.0.0");
    EXPECT_FALSE(Enabled(eth1, TcpPageId::MbsTcpUid));
    EXPECT_FALSE(Enabled(eth1, TcpPageId::MbsTcpIp));

    // The seven controls of the enable table follow their boxes.
    struct Rule {
        uint8_t code;
        int id;
        bool uidBox;
    };
    for (const Rule& r : {Rule{ChnProto::mbsTcp, 10053, true}, Rule{ChnProto::mbsTcp, 10054, false},
                          Rule{ChnProto::mbsrTcp, 10012, false}, Rule{ChnProto::mbsZTcp, 10029, true},
                          Rule{ChnProto::mbsTcpPXM4100, 10085, true}, Rule{ChnProto::mbsTcpPXM4100, 10088, false},
                          Rule{ChnProto::mbsrNtTcp, 10203, false}}) {
        const ChnPageControls* p = eth1->FindControls(r.code);
        wxCheckBox* box = r.uidBox ? p->ignoreUid : p->ignoreIp;
        ASSERT_NE(box, nullptr) << r.id;
        wxWindow* control = eth1->FindWindow(r.id);
        ASSERT_NE(control, nullptr) << r.id;
        EXPECT_FALSE(Enabled(control, r.id)) << r.id;
        box->SetValue(false);
        EXPECT_TRUE(Enabled(control, r.id)) << r.id;
        box->SetValue(true);
    }

    // Apply of the fresh page on channel 0: record, an empty DNS/IP entry and an empty group.
    eth1->SetModified(true);
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x06, 0, 0x03, 0, 0xF6, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(BlockBytes(DevParam_LiveImage() + 0x2844, DevParam_LiveImage() + 0x284E), (BlockBytes{0x06, 0, 0x03, 0, 0xF6, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(BlockBytes(DevParam_LiveImage() + 0x8E, DevParam_LiveImage() + 0x8E + 34), BlockBytes(34, 0));
    EXPECT_EQ(Block(0x30600, 4), (BlockBytes{0xFF, 0, 0, 0}));
    EXPECT_FALSE(eth1->IsModified());
    guitest::Yield();
    EXPECT_EQ(main->applied, 1);
    EXPECT_TRUE(doc->IsModified());

    // Port and address texts: trimmed and written back; refused texts write nothing.
    c.ignoreUid->SetValue(false);
    c.uid->SetValue(17);
    c.port->SetValue(" 502 ");
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(c.port->GetValue(), "502");
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x06, 17, 0x02, 0, 0xF6, 0x01, 0, 0, 0, 0}));
    log.lines.clear();
    c.ignoreIp->SetValue(false);
    for (const char* ip : {"abc", "1.2.3.400", "1.2.3"}) {
        c.ip->SetValue(ip);
        const BlockBytes before = Dump();
        EXPECT_FALSE(eth1->ApplyButton()) << ip;
        EXPECT_TRUE(Dump() == before) << ip;
        EXPECT_TRUE(eth1->IsModified()) << ip;
        EXPECT_TRUE(Enabled(eth1, wxID_APPLY)) << ip;
        EXPECT_FALSE(Enabled(eth1, ID_ITEM_COPY)) << ip;
    }
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    c.ip->SetValue("192.0.2.7");
    for (const char* port : {"0", "65535", "70000", "12a", ""}) {
        c.port->SetValue(port);
        EXPECT_FALSE(eth1->ApplyButton()) << port;
    }
    c.port->SetValue("1502");
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x06, 17, 0, 0, 0xDE, 0x05, 192, 0, 2, 7}));
    EXPECT_EQ(main->applied, 1);  // queued; counted once the loop runs
    guitest::Yield();
    EXPECT_EQ(main->applied, 3);
}

TEST_F(TcpPageTest, DataCentreHostByName)
{
    chntcp* eth2 = Open(1);
    Show(eth2, ChnProto::mbsZTcp);
    const ChnPageControls& c = *eth2->FindControls(ChnProto::mbsZTcp);
    EXPECT_EQ(c.hostGroup->GetLabel(), "Remotor data center( dns idx:3 )");
    EXPECT_EQ(c.host->GetCount(), 3u);
    EXPECT_EQ(c.host->GetSelection(), 0);
    EXPECT_EQ(c.port->GetValue(), "13000");
    EXPECT_FALSE(eth2->ApplyButton());  // "<None>"

    {
        ScriptedDialogs dialogs;
        dialogs.Then([](wxDialog* d) -> int {
            static_cast<wxTextEntryDialog*>(d)->SetValue("dc.example.com");
            return wxID_OK;
        });
        eth2->SetModified(false);
        Pick(c.host, 2);
        EXPECT_TRUE(eth2->IsModified());
    }
    ASSERT_TRUE(eth2->ApplyButton());
    EXPECT_EQ(Block(0x30201, 10), (BlockBytes{0x0A, 0, 0x11, 0, 0xC8, 0x32, 0, 0, 0, 0}));
    BlockBytes dns(34, 0);
    std::memcpy(dns.data(), "dc.example.com", 14);
    EXPECT_EQ(Block(0x30403, 34), dns);

    // A fresh page shows the name again, selected.
    chntcp* again = Open(1);
    const ChnPageControls& a = *again->FindControls(ChnProto::mbsZTcp);
    EXPECT_EQ(again->SelectedPanel()->code, ChnProto::mbsZTcp);
    EXPECT_EQ(a.host->GetSelection(), 2);
    EXPECT_EQ(a.host->GetString(2), "dc.example.com");

    // The address "0.0.0.0" is chosen when the flag is clear.
    Put(0x30201, {0x0A, 0, 0x01, 0, 0xC8, 0x32, 0, 0, 0, 0});
    again->LoadFromDoc();
    EXPECT_EQ(a.host->GetSelection(), 1);
    EXPECT_EQ(a.host->GetString(1), "0.0.0.0");

    // A name of digits and dots fails.
    a.host->SetString(2, "12.34.56");
    a.host->SetSelection(2);
    EXPECT_FALSE(again->ApplyButton());

    // On a channel without a DNS/IP table: two items and the plain title.
    chntcp* eth3 = Open(2);
    const ChnPageControls& t = *eth3->FindControls(ChnProto::mbsZTcp);
    EXPECT_EQ(t.hostGroup->GetLabel(), "Remotor Data Center");
    EXPECT_EQ(t.host->GetCount(), 2u);
}

TEST_F(TcpPageTest, PxmGatewayPortChoice)
{
    chntcp* eth1 = Open(0);
    Show(eth1, ChnProto::mbsTcpPXM4100);
    const ChnPageControls& c = *eth1->FindControls(ChnProto::mbsTcpPXM4100);
    ASSERT_EQ(c.portChoice->GetCount(), 1u);
    EXPECT_EQ(c.portChoice->GetString(0), "COM1");
    EXPECT_EQ(c.portChoice->GetSelection(), 0);
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x16, 0, 0x03, 1, 0xFC, 0x01, 0, 0, 0, 0}));
    // A stored id no item names keeps the selection.
    Put(0x30200, {0x16, 0, 0x03, 9, 0xFC, 0x01, 0, 0, 0, 0});
    eth1->LoadFromDoc();
    EXPECT_EQ(c.portChoice->GetSelection(), 0);
    // No serial channel offering the PXM4100 master: an empty list and every apply fails.
    c.portChoice->Clear();
    EXPECT_FALSE(eth1->ApplyButton());
}

TEST_F(TcpPageTest, GatewaysAndRouters)
{
    chntcp* eth1 = Open(0);
    Show(eth1, ChnProto::mbsrTcp);
    const ChnPageControls& g = *eth1->FindControls(ChnProto::mbsrTcp);
    EXPECT_EQ(g.uid->GetValue(), 1);
    EXPECT_EQ(g.port->GetValue(), "502");
    EXPECT_TRUE(g.ignoreIp->GetValue());
    EXPECT_EQ(g.ip->GetValue(), "0.0.0.0");
    EXPECT_FALSE(Enabled(eth1, TcpPageId::MbsrTcpIp));
    for (RouteChoice* r : g.routes)
        EXPECT_EQ(r->GetSelection(), 0);
    EXPECT_EQ(g.tableGroup->GetLabel(), "gateway address Table: 0");
    Put(0x30500, BlockBytes(24, 0x44));
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x08, 1, 0x02, 0, 0xF6, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Block(0x30500, 24), (BlockBytes{0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0}));

    // A stored route loads into its choice, selected.
    Put(0x30500, {2, 0x05, 0x01, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
    eth1->LoadFromDoc();
    EXPECT_EQ(g.routes[0]->GetSelection(), 1);
    EXPECT_EQ(g.routes[0]->GetString(1), "1010-0000 1000-0000 0000-0000 0000-0000|0x00000105|COM2");
    EXPECT_EQ(g.routes[1]->GetString(1), RouteRow_Placeholder());

    // Router without table: uid 200, port 508, the first master channel; id + 1 stored.
    Show(eth1, ChnProto::mbsrNtTcp);
    const ChnPageControls& nt = *eth1->FindControls(ChnProto::mbsrNtTcp);
    EXPECT_EQ(nt.uid->GetValue(), 200);
    EXPECT_EQ(nt.port->GetValue(), "508");
    EXPECT_EQ(nt.portChoice->GetStringSelection(), "COM1");
    const BlockBytes route = Block(0x30500, 24);
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 10), (BlockBytes{0x1A, 200, 0x02, 2, 0xFC, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Block(0x30500, 24), route);  // never written without a table mode
    // opt3 0: no forwarding port, and apply fails until one is chosen.
    Put(0x30200, {0x1A, 200, 0x02, 0, 0xFC, 0x01, 0, 0, 0, 0});
    eth1->LoadFromDoc();
    EXPECT_EQ(nt.portChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(eth1->ApplyButton());
    nt.portChoice->SetSelection(1);
    ASSERT_TRUE(eth1->ApplyButton());
    EXPECT_EQ(Block(0x30200, 4), (BlockBytes{0x1A, 200, 0x02, 3}));

    // The data-centre pages start at port 13000 and need a host.
    for (uint8_t code : {ChnProto::mbsrZTcp, ChnProto::mbsrZNtTcp}) {
        Show(eth1, code);
        EXPECT_EQ(eth1->FindControls(code)->port->GetValue(), "13000") << int(code);
        EXPECT_FALSE(eth1->ApplyButton()) << int(code);
    }

    // A channel without a gateway table: the title says -1, no table is written,
    // and routes given there are reported as not kept.
    chntcp* eth3 = Open(2);
    Show(eth3, ChnProto::mbsrTcp);
    const ChnPageControls& t = *eth3->FindControls(ChnProto::mbsrTcp);
    EXPECT_EQ(t.tableGroup->GetLabel(), "gateway address Table: -1");
    t.routes[0]->SetValue(0x1, 1);
    log.lines.clear();
    ASSERT_TRUE(eth3->ApplyButton());
    EXPECT_EQ(Block(0x30202, 1), BlockBytes{0x08});
    EXPECT_TRUE(log.Has(wxLOG_Warning, "This channel has no gateway address table: the routes are not kept."));
}

TEST_F(TcpPageTest, GatewayTableVeto)
{
    chntcp* eth2 = Open(1);
    Show(eth2, ChnProto::mbsrZTcp);
    const ChnPageControls& z = *eth2->FindControls(ChnProto::mbsrZTcp);
    z.host->SetIp(0x0100000Au);
    ASSERT_TRUE(eth2->ApplyButton());
    ASSERT_EQ(cfgMachine().comm.RouterTblOwner[0], static_cast<const void*>(doc->FindPageByCode(0x30201)));

    log.lines.clear();
    chntcp* eth1 = Open(0);
    const int shown = eth1->Book()->GetSelection();
    eth1->Book()->SetSelection(PageOf(eth1, ChnProto::mbsrTcp));
    EXPECT_EQ(eth1->Book()->GetSelection(), shown);
    EXPECT_TRUE(log.Has(wxLOG_Message, "ETH1,ETH2, Gateway address table resource conflict, cannot be configured as "
                                       "gateway mode at the same time."));
    // Loading a stored gateway record keeps the previous page too.
    Put(0x30200, {0x08, 1, 0x02, 0, 0xF6, 0x01, 0, 0, 0, 0});
    eth1->LoadFromDoc();
    EXPECT_EQ(eth1->Book()->GetSelection(), shown);
    EXPECT_FALSE(eth1->IsModified());

    // Once ETH2 gives the table up, ETH1 switches.
    Show(eth2, ChnProto::mbsTcp);
    ASSERT_TRUE(eth2->ApplyButton());
    EXPECT_EQ(cfgMachine().comm.RouterTblOwner[0], nullptr);
    eth1->Book()->SetSelection(PageOf(eth1, ChnProto::mbsrTcp));
    EXPECT_EQ(eth1->Book()->GetSelection(), PageOf(eth1, ChnProto::mbsrTcp));
}

TEST_F(TcpPageTest, LoadOfAStoredProtocol)
{
    // A record the channel does not offer keeps the first page and fills nothing.
    Put(0x30202, {0x1A, 9, 0x02, 0, 0x10, 0x00, 0, 0, 0, 0});
    chntcp* eth3 = Open(2);
    EXPECT_EQ(eth3->Book()->GetSelection(), 0);
    EXPECT_EQ(eth3->FindControls(ChnProto::mbsrTcp)->uid->GetValue(), 1);
    EXPECT_FALSE(eth3->IsModified());

    // A stored byte with bit 0 set selects the page of the byte without it and fills nothing.
    Put(0x30200, {0x0B, 9, 0x01, 0, 0x10, 0x00, 0, 0, 0, 0});
    chntcp* eth1 = Open(0);
    EXPECT_EQ(eth1->SelectedPanel()->code, ChnProto::mbsZTcp);
    EXPECT_EQ(eth1->FindControls(ChnProto::mbsZTcp)->port->GetValue(), "13000");

    // A refused DNS/IP read leaves every control and the clean state as they were.
    Put(0x30200, {0x06, 9, 0x00, 0, 0x10, 0x00, 1, 2, 3, 4});
    RefusingImage refusing;
    refusing.refuseRead = 0x30400;
    eth1->SetBlockImage(&refusing);
    eth1->LoadFromDoc();
    EXPECT_EQ(eth1->SelectedPanel()->code, ChnProto::mbsZTcp);
    EXPECT_EQ(eth1->FindControls(ChnProto::mbsTcp)->port->GetValue(), "502");
    EXPECT_FALSE(eth1->IsModified());
    eth1->SetModified(true);
    eth1->LoadFromDoc();
    EXPECT_TRUE(eth1->IsModified());
    eth1->SetBlockImage(nullptr);
    eth1->LoadFromDoc();
    const ChnPageControls& s = *eth1->FindControls(ChnProto::mbsTcp);
    EXPECT_EQ(eth1->SelectedPanel()->code, ChnProto::mbsTcp);
    EXPECT_EQ(s.port->GetValue(), "16");
    EXPECT_EQ(s.ip->GetValue(), "1.2.3.4");
    EXPECT_EQ(s.uid->GetValue(), 9);
    EXPECT_FALSE(s.ignoreIp->GetValue());
    EXPECT_TRUE(eth1->IsModified());  // what it was before the load
}

// Hangs under Xvfb in the paste from the display's clipboard; kept to be mended.
TEST_F(TcpPageTest, CopyAndPasteOnTheClipboard)
{
    // ETH1 as a router on port 4000 with a route table entry and a DNS entry.
    Put(0x30200, {0x08, 3, 0x02, 0, 0xA0, 0x0F, 0, 0, 0, 0});
    const BlockBytes route = {1, 0x0F, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0};
    Put(0x30500, route);
    BlockBytes dns(34, 0);
    std::memcpy(dns.data(), "src.example.com", 15);
    Put(0x30400, dns);
    const BlockBytes group1 = Block(0x30601, 4);

    chntcp* eth1 = Open(0);
    ASSERT_TRUE(eth1->_Copy());
    guitest::Yield(100);
    std::string out;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t TARGETS -o", &out), 0);
    EXPECT_NE(out.find("KavelStudio.Format133"), std::string::npos) << out;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format133 -o | wc -c", &out), 0);
    EXPECT_EQ(std::stoi(out), 8284);

    chntcp* eth2 = Open(1);
    EXPECT_TRUE(eth2->CanPaste());
    int choices = 0;
    main->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { ++choices; });
    ASSERT_TRUE(eth2->_Paste());
    guitest::Yield();
    EXPECT_EQ(Block(0x30201, 10), (BlockBytes{0x08, 3, 0x02, 0, 0xA0, 0x0F, 0, 0, 0, 0}));
    EXPECT_EQ(Block(0x30403, 34), dns);
    EXPECT_EQ(Block(0x30500, 24), route);
    EXPECT_EQ(Block(0x30601, 4), group1);  // ETH1's group was an empty header
    EXPECT_TRUE(eth2->IsModified());
    EXPECT_EQ(eth2->SelectedPanel()->code, ChnProto::mbsrTcp);
    EXPECT_EQ(choices, 1);

    log.lines.clear();
    // A protocol ETH3 does not offer writes nothing.
    Put(0x30200, {0x1A, 200, 0x02, 2, 0xFC, 0x01, 0, 0, 0, 0});
    ASSERT_TRUE(eth1->_Copy());
    chntcp* eth3 = Open(2);
    BlockBytes before = Dump();
    EXPECT_FALSE(eth3->_Paste());
    EXPECT_TRUE(log.Has(wxLOG_Warning, wxString::FromUTF8("此通道不支持该协议！")));
    EXPECT_TRUE(Dump() == before);

    // Data of the format from another program: checked before use.
    const struct {
        const char* what;
        std::string data;
    } foreign[] = {
        {"100 bytes", std::string(100, '\0')},
        {"kind 2", std::string("\x02", 1) + std::string(8283, '\0')},
    };
    for (const auto& f : foreign) {
        log.lines.clear();
        ASSERT_TRUE(guitest::PutOnClipboard(f.data, "KavelStudio.Format133")) << f.what;
        before = Dump();
        EXPECT_FALSE(eth2->_Paste()) << f.what;
        EXPECT_TRUE(log.Has(wxLOG_Warning, wxString::FromUTF8("剪贴板获取数据错误！"))) << f.what;
        EXPECT_TRUE(Dump() == before) << f.what;
    }

    // Copy is disabled while modified; Paste on a locked page.
    EXPECT_FALSE(Enabled(eth2, ID_ITEM_COPY));
    eth2->m_Locked = true;
    EXPECT_FALSE(Enabled(eth2, ID_ITEM_PASTE));
}

TEST_F(TcpPageTest, ModbusMasterPage)
{
    log.lines.clear();
    chntcp* eth5 = Open(4);
    ASSERT_EQ(eth5->Book()->GetPageCount(), 1u);
    Show(eth5, ChnProto::mbmTcp);
    const ChnPageControls& c = *eth5->FindControls(ChnProto::mbmTcp);
    auto* page = static_cast<Panel_mbmTcp*>(eth5->Book()->GetPage(0));
    EXPECT_EQ(page->addressLabel->GetLabel(), "IP or dns name");
    EXPECT_EQ(c.ip->GetValue(), "");
    EXPECT_EQ(c.port->GetValue(), "502");
    EXPECT_EQ(c.responseTimeout->GetValue(), 10);
    EXPECT_EQ(c.delay->GetValue(), 0);
    EXPECT_EQ(c.connectTimeout->GetValue(), 30);
    EXPECT_EQ(c.responseTimeout->GetMax(), 100);
    EXPECT_EQ(c.delay->GetMax(), 250);
    EXPECT_EQ(c.commandList->CmdGroup(), 2);
    EXPECT_EQ(c.commandList->GetItemCount(), 0);

    // The empty address fails; nothing is written.
    BlockBytes before = Dump();
    EXPECT_FALSE(eth5->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_TRUE(Dump() == before);

    // Address, port and one command accepted unchanged by the editor.
    MbmCmdEditor previous = InstallMbmCmdEditor([](wxWindow*, _mbmcmdShortStd&) { return true; });
    c.ip->SetValue(" 10.1.2.3 ");
    c.port->SetValue("1502");
    c.commandList->AddCmd();
    guitest::Yield();
    EXPECT_TRUE(eth5->IsModified());
    ASSERT_TRUE(eth5->ApplyButton());
    EXPECT_EQ(c.ip->GetValue(), "10.1.2.3");
    EXPECT_EQ(Block(0x30204, 10), (BlockBytes{0x82, 0x1E, 0x00, 0x0A, 0xDE, 0x05, 0x0A, 0x01, 0x02, 0x03}));
    EXPECT_EQ(Block(0x30602, 18), (BlockBytes{9, 1, 14, 0, 0x01, 0x03, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0, 0, 0, 0,
                                     0xE8, 0x03}));
    // The page reloads the stored record and commands.
    Put(0x30204, {0x82, 50, 100, 25, 0xDE, 0x05, 0x0A, 0x01, 0x02, 0x03});
    chntcp* again = Open(4);
    const ChnPageControls& a = *again->FindControls(ChnProto::mbmTcp);
    EXPECT_EQ(a.connectTimeout->GetValue(), 50);
    EXPECT_EQ(a.delay->GetValue(), 100);
    EXPECT_EQ(a.responseTimeout->GetValue(), 25);
    ASSERT_EQ(a.commandList->GetItemCount(), 1);
    EXPECT_EQ(a.commandList->GetItemText(0, 2), "Addr:1, Qty:1 ,save to:VB0");
    EXPECT_FALSE(again->IsModified());
    ASSERT_TRUE(again->ApplyButton());
    EXPECT_EQ(Block(0x30204, 4), (BlockBytes{0x82, 50, 100, 25}));

    // A channel without a command group keeps the record only and says so.
    chntcp* eth3 = Open(2);
    Show(eth3, ChnProto::mbmTcp);
    const ChnPageControls& n = *eth3->FindControls(ChnProto::mbmTcp);
    EXPECT_EQ(static_cast<Panel_mbmTcp*>(eth3->Book()->GetPage(PageOf(eth3, ChnProto::mbmTcp)))->addressLabel->GetLabel(),
              "IP Address");
    n.ip->SetValue("192.0.2.1");
    n.commandList->AddCmd();
    EXPECT_EQ(n.commandList->GetItemCount(), 0); // no room without a group
    n.commands->push_back(_mbmcmdShortStd());
    log.lines.clear();
    ASSERT_TRUE(eth3->ApplyButton());
    EXPECT_TRUE(log.Has(wxLOG_Warning, "This channel has no command group: the Modbus commands are not kept."));
    EXPECT_EQ(Block(0x30202, 10), (BlockBytes{0x82, 0x1E, 0x00, 0x0A, 0xF6, 0x01, 192, 0, 2, 1}));
    InstallMbmCmdEditor(previous);
}

TEST_F(TcpPageTest, SerialBridgePages)
{
    chntcp* eth6 = Open(5);
    ASSERT_EQ(eth6->Book()->GetPageCount(), 2u);
    Show(eth6, ChnProto::tcp2Uart_Client);
    const ChnPageControls& c = *eth6->FindControls(ChnProto::tcp2Uart_Client);
    EXPECT_EQ(c.delay->GetValue(), 0);
    EXPECT_EQ(c.connectTimeout->GetValue(), 30);
    EXPECT_EQ(c.port->GetValue(), "9999");
    EXPECT_EQ(c.portChoice->GetSelection(), wxNOT_FOUND);
    ASSERT_EQ(c.portChoice->GetCount(), 1u);
    EXPECT_EQ(c.portChoice->GetString(0), "COM2");
    // "<None>" fails and writes nothing.
    BlockBytes before = Dump();
    EXPECT_FALSE(eth6->ApplyButton());
    EXPECT_TRUE(Dump() == before);

    c.host->SetDns("peer.example");
    c.portChoice->SetSelection(0);
    ASSERT_TRUE(eth6->ApplyButton());
    EXPECT_EQ(Block(0x30205, 10), (BlockBytes{0x10, 0x12, 0, 30, 0x0F, 0x27, 0, 0, 0, 0}));
    BlockBytes dns(34, 0);
    std::memcpy(dns.data(), "peer.example", 12);
    EXPECT_EQ(Block(0x30402, 34), dns);

    // Reloaded: the name and the port by name; a stored id 15 keeps the choice.
    chntcp* again = Open(5);
    const ChnPageControls& a = *again->FindControls(ChnProto::tcp2Uart_Client);
    EXPECT_EQ(a.portChoice->GetStringSelection(), "COM2");
    EXPECT_EQ(a.host->GetStringSelection(), "peer.example");
    Put(0x30205, {0x10, 0x0F, 5, 40, 0x0F, 0x27, 0, 0, 0, 0});
    a.portChoice->SetSelection(0);
    again->LoadFromDoc();
    EXPECT_EQ(a.portChoice->GetSelection(), 0);
    EXPECT_EQ(a.delay->GetValue(), 5);
    EXPECT_EQ(a.connectTimeout->GetValue(), 40);
    EXPECT_EQ(a.host->GetStringSelection(), "0.0.0.0");

    // The server applies fresh as its defaults.
    chntcp* server = Open(5);
    Show(server, ChnProto::tcp2Uart_Server);
    const ChnPageControls& s = *server->FindControls(ChnProto::tcp2Uart_Server);
    EXPECT_EQ(s.delay->GetValue(), 1);
    EXPECT_EQ(s.delay->GetMin(), 1);
    ASSERT_TRUE(server->ApplyButton());
    EXPECT_EQ(Block(0x30205, 10), (BlockBytes{0x12, 0x0F, 0x01, 0x00, 0x0F, 0x27, 0, 0, 0, 0}));
}

TEST_F(TcpPageTest, ModbusMasterCommandsThatDoNotFitTheArea)
{
    // The other groups use 990 of the area's 1,000 bytes.
    uint8_t* area = DevParam_LiveImage() + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset;
    area[0] = 5;
    area[2] = 990 & 0xFF;
    area[3] = 990 >> 8;
    chntcp* eth5 = Open(4);
    const ChnPageControls& c = *eth5->FindControls(ChnProto::mbmTcp);
    EXPECT_EQ(c.commandList->RemainCmds(), 0u);
    c.ip->SetValue("10.1.2.3");
    // Two commands kept from before (28 bytes) cannot be stored beside them.
    c.commands->assign(2, _mbmcmdShortStd());
    c.commandList->ListRefresh();
    log.lines.clear();
    host.messages.clear();
    const BlockBytes before = Dump();
    const BlockBytes group = Block(0x30602, 4);
    EXPECT_FALSE(eth5->ApplyButton());
    EXPECT_TRUE(Dump() == before);
    EXPECT_EQ(Block(0x30602, 4), group);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Comm_Mcmd_Area_write error");
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    // Without the commands the record applies.
    c.commands->clear();
    ASSERT_TRUE(eth5->ApplyButton());
    EXPECT_EQ(Block(0x30204, 1), (BlockBytes{0x82}));
}

TEST(ChannelLists, HeightsFollowTheDisplayHeight)
{
    struct Case {
        const char* list;
        int (*height)(int);
        int displays[6];
        int heights[6];
    };
    const Case cases[] = {
        {"TCP master commands", MbmCmdList_Height, {600, 720, 721, 780, 781, 1024}, {180, 180, 240, 240, 310, 310}},
        {"data centres", UpxCentreList_Height, {600, 720, 721, 800, 801, 1024}, {80, 80, 110, 110, 150, 150}},
        {"serial master commands", UartMbmList_Height, {600, 720, 721, 768, 769, 1024}, {160, 160, 210, 210, 280, 280}},
        {"PXM4100 commands", UartPxmList_Height, {600, 720, 721, 800, 801, 1024}, {160, 160, 210, 210, 280, 280}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.height(c.displays[i]), c.heights[i]) << c.list << " at " << c.displays[i];
}
