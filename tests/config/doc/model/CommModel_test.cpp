// The COMM section: counts, channel texts, groups, sharing checks and report.
#include <cstring>

#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/ChnWorkAreas.h"
#include "config/doc/model/CommModel.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Checks how the COMM section becomes channel descriptions: defaults, the fields of a channel
// text, hidden protocols, group indexes and the report on shared groups. A load parses the texts,
// checks the group indexes against the counts of the section and records the users of each group;
// the tests then read the section, the boxes and the log. Keys appended to this head fall into
// COMM, its last header.
const std::string kHead = "[NAME]\nDevice=D\n[COMM]\n";

// Keeps the lines that contain the part anywhere, in their logged order, so tests can count or
// compare them without fixing the rest of the log.
std::vector<wxString> Matching(const std::vector<wxString>& lines, const wxString& part)
{
    std::vector<wxString> out;
    for (const wxString& l : lines)
        if (l.Find(part) != wxNOT_FOUND)
            out.push_back(l);
    return out;
}

} // namespace

TEST_F(ModelTest, CommDefaults)
{
    // The text has no COMM section at all, so the values below come from the defaults alone.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n"));
    const CommSection& c = cfgMachine().comm;
    EXPECT_EQ(c.uartCount + c.tcpCount, 0);
    EXPECT_EQ(c.cmdGroup, 9);
    EXPECT_EQ(c.lenDns, 32);
    EXPECT_EQ(c.upxNProtocol, wxArrayString(1, wxString("<None>")));
    EXPECT_EQ(c.upxNUid, wxArrayString(1, wxString("<None>")));
    EXPECT_EQ(c.upxNfmt, wxArrayString(1, wxString("Debug")));
    EXPECT_EQ(c.upxEs[0], "syslog");
    EXPECT_EQ(c.upxEs[1], "controll log");
    EXPECT_EQ(c.upxEs[2], "SOE");
    EXPECT_EQ(c.upxEs[3], "");
    // A present key without items gives the single default item.
    ASSERT_TRUE(Load(kHead + "upxNfmt=\nupxEs=9,x|4,ev,extra\n"));
    EXPECT_EQ(cfgMachine().comm.upxNfmt, wxArrayString(1, wxString("Debug")));
    // A present upxEs replaces the whole default list, so slot 0 loses syslog. The item 4,ev,extra
    // puts ev into slot 4 and its third field is dropped.
    EXPECT_EQ(cfgMachine().comm.upxEs[0], "");
    EXPECT_EQ(cfgMachine().comm.upxEs[4], "ev");
}

TEST_F(ModelTest, ChannelTexts)
{
    // Fields are id, name, protocols and router table; the fifth is the baud setting on a serial
    // channel but the DNS group on a TCP one, and the sixth is the command group.
    ASSERT_TRUE(Load(kHead + "uartCount=6\ntcpCount=2\nrouterTbls=1\ncmdGroup=4\ndnsGroup=1\n"
                     "uart0=2|COM3 port|mbs,mbsr,mbm|0|8.1|3\nuart1=3|COM4|mbs, Uart2Tcp ,mPXM4100\n"
                     "uart2=4|C|mbs|-1|8\nuart3=5|C|mbs||0\nuart4=6|C|mbs||12\nuart5=6|Twin|mbs\n"
                     "tcp0=10|ETH1|mbsTcp,mbmTcp|-1|0|1\ntcp1=11|ETH2|mbsTcp\n"));
    const CommSection& c = cfgMachine().comm;
    const ChnDesc& u0 = c.uart[0];
    EXPECT_EQ(u0.id, 2);
    // The name ends at the first space, so "COM3 port" becomes COM3.
    EXPECT_EQ(u0.name, "COM3");
    EXPECT_EQ(u0.protocols.size(), 3u);
    EXPECT_TRUE(u0.hasMbm);
    EXPECT_FALSE(u0.hasUart2Tcp);
    EXPECT_EQ(u0.rTbl_Idx, 0);
    // The baud field 8.1 splits at the dot into count 8 and default index 1; without a dot the
    // default is -1.
    EXPECT_EQ(u0.baudCount, 8);
    EXPECT_EQ(u0.baudDefault, 1);
    EXPECT_STREQ(Chn_BaudNames[u0.baudDefault], "bps9600");
    EXPECT_EQ(u0.mcmd_Idx, 3);
    EXPECT_EQ(u0.pos, 0);

    const ChnDesc& u1 = c.uart[1];
    EXPECT_TRUE(u1.hasUart2Tcp);
    EXPECT_TRUE(u1.hasPxmMaster);
    EXPECT_FALSE(u1.hasMbm);
    EXPECT_EQ(u1.rTbl_Idx, -1);
    EXPECT_EQ(u1.dsn_Idx, -1);
    EXPECT_EQ(u1.mcmd_Idx, -1);
    // Without a baud field the count is 2, which differs from a written 0.
    EXPECT_EQ(u1.baudCount, 2);
    EXPECT_EQ(u1.baudDefault, -1);

    struct Baud {
        int channel, count, def, offered;
    };
    // The description keeps the count as written and the offered number is worked out from it: 0
    // offers 2, 12 is cut to 10, and 8 stays 8.
    for (const Baud& b : {Baud{2, 8, -1, 8}, Baud{0, 8, 1, 8}, Baud{3, 0, -1, 2}, Baud{4, 12, -1, 10}}) {
        EXPECT_EQ(c.uart[b.channel].baudCount, b.count) << b.channel;
        EXPECT_EQ(c.uart[b.channel].baudDefault, b.def) << b.channel;
        EXPECT_EQ(ChnDesc_BaudOffered(c.uart[b.channel]), b.offered) << b.channel;
    }
    // Two channels with one id are both kept.
    EXPECT_EQ(c.uart[4].id, 6);
    EXPECT_EQ(c.uart[5].id, 6);
    EXPECT_EQ(c.uart[5].name, "Twin");

    const ChnDesc& t0 = c.tcp[0];
    // Positions run on from the serial channels, so the first TCP channel after six serial ones is
    // 6.
    EXPECT_EQ(t0.pos, 6);
    EXPECT_TRUE(t0.hasMbm);
    EXPECT_EQ(t0.dsn_Idx, 0);
    EXPECT_EQ(t0.mcmd_Idx, 1);
    EXPECT_EQ(t0.baudCount, 0);
    // The user lists hold positions, not ids: ETH1 appears as 6 although its id is 10.
    EXPECT_EQ(Comm_GroupUsers().mcmd[1], std::vector<int>{6});
    EXPECT_EQ(Comm_GroupUsers().mcmd[3], std::vector<int>{0});
    EXPECT_FALSE(c.tcp[1].hasMbm);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ModelTest, HiddenProtocolsAndMalformedChannels)
{
    testutil::LogRecorder log;
    // Hidden names are trimmed before they are taken out of the channel lists. The master and
    // Uart2Tcp flags follow what remains, so uart1 loses both along with its protocols.
    ASSERT_TRUE(Load(kHead + "view_protocol=mbm, Uart2Tcp\nuartCount=3\ntcpCount=1\n"
                     "uart0=1|A|mbs,mbm,mbm\nuart1=2|B|mbm,Uart2Tcp\nuart2=3|C\n"));
    const CommSection& c = cfgMachine().comm;
    ASSERT_EQ(c.uart[0].protocols.size(), 2u);
    EXPECT_EQ(c.uart[0].protocols[0], "mbs");
    EXPECT_EQ(c.uart[0].protocols[1], "mbm");
    EXPECT_TRUE(c.uart[0].hasMbm); // only the first "mbm" is taken out
    EXPECT_TRUE(c.uart[1].protocols.empty());
    EXPECT_FALSE(c.uart[1].hasMbm);
    EXPECT_FALSE(c.uart[1].hasUart2Tcp);
    // A text with too few fields and a missing key: no protocols, no groups, a log line each.
    for (const ChnDesc* d : {&c.uart[2], &c.tcp[0]}) {
        EXPECT_TRUE(d->protocols.empty());
        EXPECT_EQ(d->rTbl_Idx, -1);
        EXPECT_EQ(d->mcmd_Idx, -1);
    }
    // A channel without a key still holds its position, so the numbering has no holes.
    EXPECT_EQ(c.tcp[0].pos, 3);
    EXPECT_EQ(Matching(log.lines, "config file error").size(), 2u);

    ASSERT_TRUE(Load(kHead + "view_protocol=mbm\nuartCount=2\nuart0=1|A|mbs,mbm\nuart1=2|B|mbm|0|2|0\n"));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(cfgMachine().comm.uart[i].hasMbm);
}

TEST_F(ModelTest, GroupIndexesBeyondTheModel)
{
    testutil::LogRecorder log;
    // Valid indexes run from 0 to the count less one, so each group index here is just one too
    // high: table 2 of 2, DNS group 1 of 1, command group 2 of 2. Such an index becomes -1. The 2
    // in the fifth field of uart0 is a baud count and is not checked.
    ASSERT_TRUE(Load(kHead + "uartCount=1\ntcpCount=1\nrouterTbls=2\ndnsGroup=1\ncmdGroup=2\n"
                     "uart0=1|COM1|mbs|2|2|2\ntcp0=10|ETH1|mbsTcp|2|1|2\n"));
    const CommSection& c = cfgMachine().comm;
    EXPECT_EQ(c.uart[0].rTbl_Idx, -1);
    EXPECT_EQ(c.uart[0].mcmd_Idx, -1);
    EXPECT_EQ(c.tcp[0].rTbl_Idx, -1);
    EXPECT_EQ(c.tcp[0].dsn_Idx, -1);
    EXPECT_EQ(c.tcp[0].mcmd_Idx, -1);
    std::vector<wxString> boxes;
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.caption, "config file error");
        EXPECT_EQ(m.style, IHost::StyleOk | IHost::IconWarning);
        boxes.push_back(m.text);
    }
    // Comparing the whole vector fixes the order as well as the texts.
    EXPECT_EQ(boxes, (std::vector<wxString>{
                         wxString::FromUTF8("错误:下位机共有2张网关表, COM1分配的网关表号2未包含在下位机的网关表中."),
                         wxString::FromUTF8("错误:下位机共有2张网关表, ETH1分配的网关表号2未包含在下位机的网关表中."),
                         wxString::FromUTF8("error 校验ETH1 dnsGroup=1 , dsn_Idx=1"),
                         wxString::FromUTF8("error 校验ETH1 cmdGroup=2 , mcmd_Idx=2")}));
    // The serial channel's command group goes to the log only.
    EXPECT_EQ(Matching(log.lines, wxString::FromUTF8("error 校验COM1 cmdGroup=2 , mcmd_Idx=2")).size(), 1u);
}

TEST_F(ModelTest, SharingChecksAndReport)
{
    testutil::LogRecorder log;
    ASSERT_TRUE(Load(kHead + "uartCount=3\nrouterTbls=2\n"
                     "uart0=1|A|mbs|0\nuart1=2|B|mbs|0\nuart2=3|C|mbs|0\n"));
    EXPECT_EQ(Comm_GroupUsers().router[0], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Matching(log.lines, "Warning: The controller has a2 net off table, the 1 channel shares").size(), 1u);
    EXPECT_EQ(Matching(log.lines, wxString::FromUTF8("A, B, C, 共用rTbl0")).size(), 1u);

    // The recorder keeps lines across loads, so it is emptied before the second report is
    // examined.
    log.lines.clear();
    ASSERT_TRUE(Load(kHead + "uartCount=2\ntcpCount=2\ndnsGroup=1\n"
                     "uart0=1|A|mbs\nuart1=2|B|mbs\ntcp0=10|ETH1|mbsTcp|-1|0\ntcp1=11|ETH2|mbsTcp|-1|0\n"));
    EXPECT_EQ(cfgMachine().comm.tcp[0].pos, 2);
    const std::vector<wxString> report = Matching(log.lines, wxString::FromUTF8("共用Dns"));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], wxString::FromUTF8("ETH1, ETH2, 共用Dns0"));
    // Two users of the one DNS group exceed the count: the question box, its answer unused.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error! comm->dnsGroup:1 < all dns_idx:2");
    EXPECT_EQ(host.messages[0].caption, "ConfiglMachineInit_comm dnsGroup");
    // Masking checks that the bits of the question style are all set and leaves room for others,
    // such as an icon.
    EXPECT_EQ(host.messages[0].style & IHost::StyleYesNoCancel, IHost::StyleYesNoCancel);
}

TEST_F(ModelTest, LoadClearsTheChannelWorkAreas)
{
    // The fill value 0x33 is neither 0xFF nor 0, so the values read afterwards must have been
    // written by the load. The first byte of the first two areas becomes 0xFF, that of the third
    // becomes 0.
    std::memset(ChnMcmdBuf(5), 0x33, ChnMcmdBuf_Bytes);
    std::memset(ChnSel(71), 0x33, ChnSel_Bytes);
    std::memset(ChnAux(0), 0x33, ChnAux_Bytes);
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n"));
    EXPECT_EQ(ChnMcmdBuf(5)[0], 0xFF);
    EXPECT_EQ(ChnMcmdBuf(5)[1], 0);
    EXPECT_EQ(ChnSel(71)[0], 0xFF);
    EXPECT_EQ(ChnSel(71)[1], 0);
    EXPECT_EQ(ChnAux(0)[0], 0);
}
