// The serial channel page on real windows, on a device model of its own: the
// line choices, the protocol pages and their bytes, the gateway-table veto,
// copy and paste through the display's clipboard, the GPRS text with its
// label and file, and the Modbus and PXM4100 master pages.
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/uiaction.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/ChnRecords.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/UartChannelPage.h"
#include "config/channels/gui/UartPanels.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/GprsTextCtrl.h"
#include "tests/common/FixedClock.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/config/channels/gui/ChnPageFixture.h"
#include "tests/config/channels/gui/FocusWalk.h"

namespace {

// COM1 and COM2 share gateway table 1, COM3 has table 2; their command groups
// are 2, 3 and 4. COM4 offers only mbs and mbm and has no tables; COM5 has no
// gateway table. ETH1 is the one TCP Modbus master.
const char kUartModel[] =
    "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
    "[COMM]\nuartCount=5\ntcpCount=1\nrouterTbls=3\ncmdGroup=5\ncmd_romSize=1000\ndnsGroup=1\nstate=1\n"
    "uart0=1|COM1|mbs,mbsr,mbsrNt,mbsPXM4100,Uart2Tcp,mUart_GPRS,mbm,mPXM4100|1|12|2\n"
    "uart1=2|COM2|mbs,mbsr,mbm|1|0|3\n"
    "uart2=3|COM3|mbs,mbsr,mbm,mPXM4100,mUart_GPRS|2|8|4\n"
    "uart3=4|COM4|mbs,mbm|-1|8|-1\n"
    "uart4=5|COM5|mbsr,mUart_GPRS,mbm|-1|8|-1\n"
    "tcp0=6|ETH1|mbmTcp|-1|-1|-1\n"
    "[taghash]\nsize=4096\n";

class UartPageTest : public ChnPageTest
{
protected:
    std::string Model() const override { return kUartModel; }
    chnuart* Open(int n) { return OpenPage<chnuart>(0x30080 | n, 0x30000 | n); }
    static wxChoice* Line(chnuart* page, int id) { return static_cast<wxChoice*>(page->FindWindow(id)); }
    // 9600 bps, no parity, 8 bits, 1 stop bit (0x41).
    static void Line9600(chnuart* page)
    {
        Pick(Line(page, UartPageId::Baud), 1);
        Pick(Line(page, UartPageId::Parity), 0);
        Pick(Line(page, UartPageId::DataBits), 1);
        Pick(Line(page, UartPageId::StopBits), 0);
    }
    static const ChnPageControls& C(chnuart* page, uint8_t code) { return *page->FindControls(code); }
    static void PickText(wxChoice* c, const wxString& text) { Pick(c, c->FindString(text, true)); }

    RecordingHost host;
};

using BlockBytes = std::vector<uint8_t>;
const BlockBytes kFreeGroup = {0xFF, 0, 0, 0};

} // namespace

TEST_F(UartPageTest, LineChoicesAndTheLoad)
{
    Put(0x30000, BlockBytes(6, 0));
    chnuart* com1 = Open(0);
    EXPECT_EQ(com1->HeaderText(), "uart port set..: COM1");
    EXPECT_EQ(Line(com1, UartPageId::Baud)->GetCount(), 10u);
    EXPECT_EQ(com1->Book()->GetId(), ChnPage_UartBookId);
    EXPECT_EQ(com1->Book()->GetPageCount(), 8u);
    // An unwritten record: the first page, 4800 bps, no parity, 7 bits, 1 stop bit.
    EXPECT_EQ(com1->Book()->GetSelection(), 0);
    EXPECT_EQ(com1->ReadLine(), (UartLine{0, 0, 0, 0}));
    EXPECT_FALSE(com1->IsModified());
    EXPECT_FALSE(Enabled(com1, wxID_APPLY));

    chnuart* com2 = Open(1);
    ASSERT_EQ(Line(com2, UartPageId::Baud)->GetCount(), 2u);
    EXPECT_EQ(Line(com2, UartPageId::Baud)->GetString(0), "bps4800");
    EXPECT_EQ(Line(com2, UartPageId::Baud)->GetString(1), "bps9600");

    // 19200, even, 8 bits, 1 stop bit.
    Pick(Line(com1, UartPageId::Baud), 3);
    Pick(Line(com1, UartPageId::Parity), 2);
    Pick(Line(com1, UartPageId::DataBits), 1);
    Pick(Line(com1, UartPageId::StopBits), 0);
    EXPECT_TRUE(Enabled(com1, wxID_APPLY));
    ASSERT_TRUE(Click(com1));
    guitest::Yield();
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x02, 0x63, 1, 0, 0, 0}));
    EXPECT_EQ(Block(0x30602, 4), kFreeGroup);
    EXPECT_EQ(main->applied, 1);
    EXPECT_FALSE(com1->IsModified());

    // A baud index beyond the channel's count, or parity 3: no selection, Apply fails.
    for (const BlockBytes& record : {BlockBytes{0x02, 0x05, 1, 0, 0, 0}, BlockBytes{0x02, 0x31, 1, 0, 0, 0}}) {
        Put(0x30001, record);
        com2->LoadFromDoc();
        const UartLine l = com2->ReadLine();
        EXPECT_TRUE(l.baud == -1 || l.parity == -1);
        log.lines.clear();
        const BlockBytes before = Dump();
        EXPECT_FALSE(com2->ApplyButton());
        EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
        EXPECT_TRUE(Dump() == before);
    }

    // A stored protocol the channel does not offer keeps the first page, still
    // sets the line and fills nothing.
    Put(0x30003, {0x0E, 0xC1, 2, 50, 10, 0});
    chnuart* com4 = Open(3);
    EXPECT_EQ(com4->Book()->GetPageCount(), 2u);
    EXPECT_EQ(com4->Book()->GetSelection(), 0);
    EXPECT_EQ(com4->ReadLine(), (UartLine{1, 0, 1, 1}));
    EXPECT_EQ(C(com4, ChnProto::mbs).uid->GetValue(), 1);
    EXPECT_FALSE(com4->IsModified());
    EXPECT_FALSE(Enabled(com4, wxID_APPLY));
}

TEST_F(UartPageTest, SlavePages)
{
    chnuart* com1 = Open(0);
    struct Fresh {
        uint8_t code;
        int uid;
    };
    for (const Fresh& f : {Fresh{ChnProto::mbs, 1}, Fresh{ChnProto::mbsr, 1}, Fresh{ChnProto::mbsrNt, 200},
                           Fresh{ChnProto::mbsPXM4100, 1}}) {
        const ChnPageControls& c = C(com1, f.code);
        EXPECT_EQ(c.mode->GetStringSelection(), "RTU") << int(f.code);
        EXPECT_EQ(c.uid->GetValue(), f.uid) << int(f.code);
        EXPECT_EQ(c.uid->GetMin(), 1);
        EXPECT_EQ(c.uid->GetMax(), 254);
        EXPECT_TRUE(c.uid->HasFlag(wxSP_WRAP)) << int(f.code);
    }

    // mbs, ASCII, uid 5 at 9600 none 8 1.
    Show(com1, ChnProto::mbs);
    Pick(C(com1, ChnProto::mbs).mode, 1);
    C(com1, ChnProto::mbs).uid->SetValue(5);
    Line9600(com1);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x03, 0x41, 5, 0, 0, 0}));
    EXPECT_EQ(Block(0x30602, 4), kFreeGroup);

    // mbsr with four "<None>" routes; its third row covers uids 65 to 96.
    Show(com1, ChnProto::mbsr);
    const ChnPageControls& r = C(com1, ChnProto::mbsr);
    EXPECT_EQ(r.tableGroup->GetLabel(), "gateway address Table: 1");
    EXPECT_EQ(r.routes[2]->Index(), 2);
    Put(0x30501, BlockBytes(24, 0x11));
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x04, 0x41, 1, 0, 0, 0}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Block(0x30501, 24)[6 * k], 0xFF) << k;
    // mbs after mbsr leaves the table as it is.
    Put(0x30501, BlockBytes(24, 0x22));
    Show(com1, ChnProto::mbs);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30501, 24), BlockBytes(24, 0x22));

    // mbsrNt stored without a port loads with none, and Apply fails.
    Put(0x30000, {0x19, 0x41, 9, 0, 0, 0});
    com1->LoadFromDoc();
    const ChnPageControls& nt = C(com1, ChnProto::mbsrNt);
    EXPECT_EQ(com1->SelectedPanel()->code, ChnProto::mbsrNt);
    EXPECT_EQ(nt.mode->GetSelection(), 1);
    EXPECT_EQ(nt.uid->GetValue(), 9);
    EXPECT_EQ(nt.portChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(com1->ApplyButton());
    // The TCP master ETH1 (id 6) stores 7 and loads back by name.
    PickText(nt.portChoice, "ETH1");
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x19, 0x41, 9, 7, 0, 0}));
    nt.portChoice->SetSelection(0);
    com1->LoadFromDoc();
    EXPECT_EQ(nt.portChoice->GetStringSelection(), "ETH1");

    // A PXM4100 port naming no listed channel keeps the first item.
    const ChnPageControls& pxm = C(com1, ChnProto::mbsPXM4100);
    ASSERT_EQ(pxm.portChoice->GetCount(), 1u);
    EXPECT_EQ(pxm.portChoice->GetString(0), "COM3");
    Put(0x30000, {0x14, 0x41, 1, 99, 0, 0});
    com1->LoadFromDoc();
    EXPECT_EQ(pxm.portChoice->GetSelection(), 0);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x14, 0x41, 1, 3, 0, 0}));

    // Without a gateway table the group title shows -1.
    chnuart* com5 = Open(4);
    EXPECT_EQ(C(com5, ChnProto::mbsr).tableGroup->GetLabel(), "gateway address Table: -1");
}

TEST_F(UartPageTest, SerialEndOfABridge)
{
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::Uart2Tcp);
    const ChnPageControls& c = C(com1, ChnProto::Uart2Tcp);
    EXPECT_EQ(c.electrical->GetStringSelection(), "RS485");
    EXPECT_EQ(c.delay->GetValue(), 1);
    EXPECT_EQ(c.idle->GetValue(), 2);
    for (const wxSpinCtrl* s : {c.delay, c.idle})
        EXPECT_FALSE(s->HasFlag(wxSP_WRAP));
    EXPECT_EQ(c.delay->GetMin(), 1);
    EXPECT_EQ(c.delay->GetMax(), 100);
    EXPECT_EQ(c.idle->GetMin(), 2);
    EXPECT_EQ(c.idle->GetMax(), 20);
    Line9600(com1);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x0E, 0x41, 0, 1, 2, 0}));

    Put(0x30000, {0x0E, 0x41, 2, 100, 20, 0});
    com1->LoadFromDoc();
    EXPECT_EQ(c.electrical->GetStringSelection(), "RS422");
    EXPECT_EQ(c.delay->GetValue(), 100);
    EXPECT_EQ(c.idle->GetValue(), 20);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x0E, 0x41, 2, 100, 20, 0}));
}

TEST_F(UartPageTest, GatewayTableVeto)
{
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::mbsr);
    ASSERT_TRUE(com1->ApplyButton());
    ASSERT_EQ(cfgMachine().comm.RouterTblOwner[1], static_cast<const void*>(doc->FindPageByCode(0x30000)));

    log.lines.clear();
    chnuart* com2 = Open(1);
    const int shown = com2->Book()->GetSelection();
    com2->Book()->SetSelection(PageOf(com2, ChnProto::mbsr));
    EXPECT_EQ(com2->Book()->GetSelection(), shown);
    EXPECT_TRUE(log.Has(wxLOG_Message, "COM2,COM1, Gateway address table resource conflict, cannot be configured "
                                       "as gateway mode at the same time."));

    Show(com1, ChnProto::mbs);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(cfgMachine().comm.RouterTblOwner[1], nullptr);
    com2->Book()->SetSelection(PageOf(com2, ChnProto::mbsr));
    EXPECT_EQ(com2->Book()->GetSelection(), PageOf(com2, ChnProto::mbsr));
}

TEST_F(UartPageTest, CopyAndPasteOnTheClipboard)
{
    // COM1 as an ASCII Modbus master with two commands and a route table.
    Put(0x30000, {0x81, 0x41, 100, 25, 0, 0});
    const BlockBytes route = {2, 0x0F, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0};
    Put(0x30501, route);
    BlockBytes group(4 + 28, 0);
    group[0] = 0x01;
    group[1] = 2;
    group[2] = 28;
    for (size_t i = 4; i < group.size(); ++i)
        group[i] = static_cast<uint8_t>(i);
    Put(0x30602, group);

    chnuart* com1 = Open(0);
    ASSERT_TRUE(com1->_Copy());
    guitest::Yield(100);
    std::string out;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t TARGETS -o", &out), 0);
    EXPECT_NE(out.find("KavelStudio.Format134"), std::string::npos) << out;
    testutil::TempDir dir;
    const std::string copied = dir.file("copied.bin");
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format134 -o > " + copied), 0);
    std::string record;
    ASSERT_TRUE(testutil::ReadFile(copied, record));
    ASSERT_EQ(record.size(), 8244u);

    // COM3 (id 3, table 2, group 4) takes the routes and the group into its own.
    chnuart* com3 = Open(2);
    EXPECT_TRUE(com3->CanPaste());
    ASSERT_TRUE(com3->_Paste());
    guitest::Yield();
    EXPECT_EQ(Block(0x30002, 6), (BlockBytes{0x81, 0x41, 100, 25, 0, 0}));
    EXPECT_EQ(Block(0x30502, 24), route);
    BlockBytes pasted = group;
    pasted[0] = 0x03;
    EXPECT_EQ(Block(0x30604, group.size()), pasted);
    EXPECT_EQ(com3->SelectedPanel()->code, ChnProto::mbm);
    EXPECT_EQ(C(com3, ChnProto::mbm).commandList->GetItemCount(), 2);
    EXPECT_TRUE(com3->IsModified());

    // A protocol COM2 does not offer writes nothing.
    log.lines.clear();
    Put(0x30000, {0x88, 0x41, 0, 5, 0, 0});
    Put(0x30602, {0x01, 0, 0, 0});
    ASSERT_TRUE(com1->_Copy());
    chnuart* com2 = Open(1);
    BlockBytes before = Dump();
    EXPECT_FALSE(com2->_Paste());
    EXPECT_TRUE(log.Has(wxLOG_Warning, wxString::FromUTF8("此通道不支持该协议！")));
    EXPECT_TRUE(Dump() == before);

    // A TCP channel's record or plain text on the clipboard: nothing changes, success.
    for (const std::string& other : {std::string("KavelStudio.Format133"), std::string("UTF8_STRING")}) {
        ASSERT_TRUE(guitest::PutOnClipboard(std::string(8284, '\0'), other)) << other;
        before = Dump();
        EXPECT_TRUE(com3->_Paste()) << other;
        EXPECT_TRUE(Dump() == before) << other;
    }

    // Forged data of the format: wrong length, kind, size field, group length, none.
    struct Forged {
        const char* what;
        size_t at;
        BlockBytes bytes;
        size_t size;
    };
    const Forged forged[] = {
        {"100 bytes", 0, {}, 100},       {"kind 2", 0, {2}, 8244},
        {"size field 8243", 4, {0x33}, 8244}, {"group length 27", 46 + 2, {27}, 8244},
        {"no bytes", 0, {}, 0},
    };
    std::string mbm = record; // COM1's master record copied above
    for (const Forged& f : forged) {
        std::string data = mbm;
        for (size_t i = 0; i < f.bytes.size(); ++i)
            data[f.at + i] = static_cast<char>(f.bytes[i]);
        data.resize(f.size);
        ASSERT_TRUE(guitest::PutOnClipboard(data, "KavelStudio.Format134")) << f.what;
        log.lines.clear();
        before = Dump();
        EXPECT_FALSE(com3->_Paste()) << f.what;
        EXPECT_TRUE(log.Has(wxLOG_Warning, wxString::FromUTF8("剪贴板获取数据错误！"))) << f.what;
        EXPECT_TRUE(Dump() == before) << f.what;
    }
}

// Another program takes the clipboard right after this program copied a
// channel, and the page asks and pastes before the program has seen the
// notice of its loss: the paste takes what the other program offers, and
// plain text is refused as before, without a clipboard assertion.
TEST_F(UartPageTest, PasteRightAfterAnotherProgramTookTheClipboard)
{
    // What the other program offers: COM1's record as an ASCII master.
    const V served = {0x81, 0x41, 100, 25, 0, 0};
    Put(0x30000, served);
    chnuart* com1 = Open(0);
    ASSERT_TRUE(com1->_Copy());
    testutil::TempDir dir;
    const std::string copied = dir.file("served.bin");
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format134 -o > " + copied), 0);
    std::string record;
    ASSERT_TRUE(testutil::ReadFile(copied, record));

    chnuart* com3 = Open(2);
    const V own = {0x81, 0x41, 7, 3, 0, 0};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Put(0x30000, own);
        Put(0x30002, V(6, 0));
        ASSERT_TRUE(com1->_Copy());
        ASSERT_TRUE(guitest::TakeClipboardUnseen(record, "KavelStudio.Format134"));
        EXPECT_TRUE(com3->CanPaste());
        ASSERT_TRUE(com3->_Paste());
        EXPECT_EQ(Block(0x30002, 6), served);
        guitest::Yield();

        ASSERT_TRUE(com1->_Copy());
        ASSERT_TRUE(guitest::TakeClipboardUnseen("not a channel"));
        const V before = Dump();
        EXPECT_TRUE(com3->_Paste());
        EXPECT_TRUE(Dump() == before);
        EXPECT_TRUE(guitest::YieldUntil([&] { return !com3->CanPaste(); }));
    }
}

TEST_F(UartPageTest, GprsTextAndItsFile)
{
    setenv("TZ", "UTC", 1);
    FixedClock clock(1714979289);
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::mUart_GPRS);
    const ChnPageControls& c = C(com1, ChnProto::mUart_GPRS);
    EXPECT_TRUE(c.text->GetValue().StartsWith("<### 2018/10/20 12:24:25\n"));
    EXPECT_TRUE(c.text->GetValue().EndsWith("###>"));
    EXPECT_EQ(c.text->GetValue().Find("@pondrive42"), wxNOT_FOUND);
    auto label = [](int length, int remain) {
        return wxString::Format("this is gprs text param. Length:%d, remain bytes:%d.", length, remain);
    };
    const int sample = static_cast<int>(c.text->GetValue().length());
    EXPECT_EQ(c.textLabel->GetLabel(), label(sample, 1000 - sample));

    // An empty text is stamped on Apply and stored with its zero byte.
    c.text->SetValue("");
    EXPECT_EQ(c.textLabel->GetLabel(), label(0, 1000));
    Line9600(com1);
    ASSERT_TRUE(Click(com1));
    const std::string stamped = "<### 2024-05-06 07:08:09\n###>";
    EXPECT_EQ(c.text->GetValue(), stamped);
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x64, 0x41, 0x1D, 0, 0, 0}));
    BlockBytes expected = {0x81, 1, 30, 0};
    expected.insert(expected.end(), stamped.begin(), stamped.end());
    expected.push_back(0);
    EXPECT_EQ(Block(0x30602, expected.size()), expected);
    EXPECT_FALSE(com1->IsModified());

    // Lines before the start marker and after the end marker go, lines are trimmed.
    c.text->SetValue("x\n<### 2020-01-01 00:00:00\n  LOC=1 , 2  \n\n NAME=a\n###>\nafter");
    ASSERT_TRUE(Click(com1));
    EXPECT_EQ(c.text->GetValue(), "<### 2024-05-06 07:08:09\nLOC=1 , 2\nNAME=a\n###>");

    // Characters in the length, bytes in what remains; reload by the group.
    c.text->SetValue(wxString::FromUTF8("名称"));
    EXPECT_EQ(c.textLabel->GetLabel(), label(2, 996));
    ASSERT_TRUE(Click(com1));
    chnuart* again = Open(0);
    EXPECT_EQ(again->SelectedPanel()->code, ChnProto::mUart_GPRS);
    EXPECT_EQ(C(again, ChnProto::mUart_GPRS).text->GetValue(),
              wxString::FromUTF8("<### 2024-05-06 07:08:09\n名称\n###>"));
    EXPECT_FALSE(again->IsModified());

    // A text that does not fit the area is refused before anything is written.
    c.text->SetValue(wxString('x', 1200));
    log.lines.clear();
    host.messages.clear();
    const BlockBytes before = Dump();
    Click(com1);
    EXPECT_TRUE(com1->IsModified());
    EXPECT_TRUE(Dump() == before);
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    EXPECT_FALSE(host.messages.empty());

    // "ISP..." writes the text's CP936 bytes, 0600, without a byte-order mark or zero.
    testutil::TempDir dir;
    const wxString chinese = wxString::FromUTF8("<### 2024-05-06 07:08:09\n名称=设备\n###>");
    c.text->SetValue(chinese);
    host.messages.clear();
    const std::string path = dir.file("isp.ctxt");
    ASSERT_TRUE(com1->SaveGprsText(path));
    std::string shown;
    ASSERT_EQ(testutil::Run("iconv -f GBK -t UTF-8 " + testutil::ShellQuote(path), &shown), 0);
    EXPECT_EQ(shown, std::string(chinese.utf8_str()));
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(path, bytes));
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.back(), '\0');
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, wxString::FromUTF8(path));
    EXPECT_EQ(host.messages[0].style & IHost::StyleYesNo, 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
        EXPECT_FALSE(com1->SaveGprsText(dir.file("new.ctxt")));
        chmod(dir.path().c_str(), 0700);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_NE(host.messages.back().text.Find("new.ctxt"), wxNOT_FOUND);
    }
}

TEST_F(UartPageTest, ModbusAndPxmMasterPages)
{
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::mbm);
    const ChnPageControls& m = C(com1, ChnProto::mbm);
    EXPECT_EQ(m.mode->GetStringSelection(), "RTU");
    EXPECT_EQ(m.responseTimeout->GetValue(), 1);
    EXPECT_EQ(m.delay->GetValue(), 0);
    EXPECT_EQ(m.commandList->CmdGroup(), 2);
    Put(0x30000, {0x80, 0x41, 100, 25, 0, 0});
    com1->LoadFromDoc();
    EXPECT_EQ(m.responseTimeout->GetValue(), 25);
    EXPECT_EQ(m.delay->GetValue(), 100);
    m.commands->resize(2);
    m.commandList->ListRefresh();
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x80, 0x41, 100, 25, 0, 0}));
    EXPECT_EQ(Block(0x30602, 4), (BlockBytes{0x01, 2, 28, 0}));
    EXPECT_EQ(C(Open(0), ChnProto::mbm).commandList->GetItemCount(), 2);
    // Switching to mbs frees the group.
    Show(com1, ChnProto::mbs);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30602, 4), kFreeGroup);

    Show(com1, ChnProto::mPXM4100);
    const ChnPageControls& p = C(com1, ChnProto::mPXM4100);
    EXPECT_EQ(p.base->GetValue(), "0");
    EXPECT_EQ(p.responseTimeout->GetValue(), 5);
    EXPECT_EQ(p.delay->GetValue(), 0);
    p.base->SetValue("65534");
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x88, 0x41, 0, 5, 0xFE, 0xFF}));
    for (const char* bad : {"65535", "-1", "12a", "0x10", ""}) {
        p.base->SetValue(bad);
        const BlockBytes before = Dump();
        EXPECT_FALSE(com1->ApplyButton()) << bad;
        EXPECT_TRUE(Dump() == before) << bad;
    }
    p.base->SetValue(" 007 ");
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30000, 6), (BlockBytes{0x88, 0x41, 0, 5, 7, 0}));
    EXPECT_EQ(p.base->GetValue(), "7");

    // Base 10000: the write command of index 2 maps to 4x10002; only the
    // fixed commands: count 0 and the thirteen writes again on load.
    Put(0x30000, {0x88, 0x41, 0, 5, 0x10, 0x27});
    Put(0x30602, {0x01, 0, 0, 0});
    com1->LoadFromDoc();
    EXPECT_EQ(p.base->GetValue(), "10000");
    ASSERT_EQ(p.pxmList->GetItemCount(), 13);
    EXPECT_EQ(p.pxmList->GetItemText(2, 2), "4x10002");
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30602, 4), (BlockBytes{0x01, 0, 0, 0}));

    // "Add All": 13 poll and 13 write commands; 13 records stored, 26 rows again.
    p.pxmList->AddAll();
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30602, 4), (BlockBytes{0x01, 13, 104, 0}));
    EXPECT_EQ(C(Open(0), ChnProto::mPXM4100).pxmList->GetItemCount(), 26);
}

TEST_F(UartPageTest, MasterCommandsThatDoNotFitTheArea)
{
    // A 140-byte area of which the other groups use 98: room for three commands.
    Put(0x30603, {0x02, 7, 98, 0});
    cfgMachine().comm.cmd_romSize = 140;
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::mbm);
    const ChnPageControls& m = C(com1, ChnProto::mbm);
    EXPECT_EQ(m.commandList->RemainCmds(), 3u);
    Line9600(com1);
    m.commands->resize(4);
    m.commandList->ListRefresh();
    log.lines.clear();
    host.messages.clear();
    const BlockBytes before = Dump();
    Click(com1);
    EXPECT_TRUE(Dump() == before);
    EXPECT_TRUE(com1->IsModified());
    EXPECT_TRUE(log.Has(wxLOG_Warning, kNotConfigured));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Comm_Mcmd_Area_write error");
    // Three fit.
    m.commands->resize(3);
    ASSERT_TRUE(com1->ApplyButton());
    EXPECT_EQ(Block(0x30602, 4), (BlockBytes{0x01, 3, 42, 0}));
}

TEST_F(UartPageTest, AltAApplies)
{
    chnuart* com1 = Open(0);
    Show(com1, ChnProto::mbs);
    main->Raise();
    Pick(Line(com1, UartPageId::Baud), 2);
    ASSERT_TRUE(com1->IsModified());
    ASSERT_TRUE(focuswalk::FocusForKeys(Line(com1, UartPageId::Baud)));
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_ALT);
    EXPECT_TRUE(guitest::YieldUntil([&] { return !com1->IsModified(); }));
    EXPECT_EQ(Block(0x30000, 2)[1] & 0x0F, 2);
}
