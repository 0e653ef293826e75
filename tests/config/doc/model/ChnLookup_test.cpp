// Protocol table, channel lookups and the sub-block key names.
#include "config/doc/image/DevParam.h"
#include "config/doc/model/ChnLookup.h"
#include "tests/config/doc/ModelEnv.h"

// Checks the lookups that translate between protocol names, codes and titles, between sub-block
// key names and ids, and between channels, their ids and their block ids. The first two tests need
// no loaded model. The channel test loads a COMM section first and compares the lookups with it,
// then loads two more to move the channel counts and to remove the master protocols.
TEST(ChnLookup, ProtocolTable)
{
    ASSERT_EQ(ProtocolTbl().size(), 22u);
    EXPECT_EQ(Protocol_CodeByName("mbm"), 0x80);
    // Protocol names are case-sensitive, and 255 is the answer for an unknown one. An unknown code
    // gives a null name but an empty title.
    EXPECT_EQ(Protocol_CodeByName("MBM"), 255);
    EXPECT_EQ(Protocol_CodeByName("MqttTcp"), 0x8A);
    EXPECT_STREQ(Protocol_NameByCode(0x64), "mUart_GPRS");
    EXPECT_EQ(Protocol_NameByCode(0x01), nullptr);
    EXPECT_EQ(Protocol_TitleByCode(0x01), "");
    EXPECT_EQ(Protocol_TitleByCode(0x86), "TCP upload xn DataCenter");
    EXPECT_EQ(Protocol_TitleByName("mbsrNt"), "Uart Modbus Slave Gateway(No Table)");
    EXPECT_EQ(Protocol_TitleByName("none"), "");
    // Every short name and code is listed once.
    for (const ProtocolRow& r : ProtocolTbl()) {
        EXPECT_EQ(Protocol_CodeByName(r.name), r.code) << r.name;
        EXPECT_STREQ(Protocol_NameByCode(r.code), r.name);
    }
}

TEST(ChnLookup, SubBlockKeyNames)
{
    struct Case {
        const char* name;
        uint32_t id;
    };
    // Unlike protocol names, these match in either case, and an unknown or empty name gives 0.
    for (const Case& c : {Case{"mcu.pwd", 0x10600}, Case{"MCU.PWD", 0x10600}, Case{"com.tcp", 0x30200},
                          Case{"BaseIO.ao", 0x90400}, Case{"mcu.Pls", 0x10400}, Case{"com.state", 0}, Case{"", 0}})
        EXPECT_EQ(SubBlock_IdByKeyName(c.name), c.id) << c.name;
}

TEST_F(ModelTest, ChannelLookups)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=3\ntcpCount=2\n"
                     "uart0=1|COM1|mbs,mbm,Uart2Tcp\nuart1=2|COM2|mbs,mPXM4100\nuart2=7|COM3|mbm,mPXM4100,Uart2Tcp\n"
                     "tcp0=7|ETH1|mbsTcp,mbmTcp\ntcp1=9|ETH2|mbsTcp\n"));
    ChnChoice choice;
    choice.names.push_back("stale");
    // The stale entry must go, and the channel with id 1 is left out although COM1 lists mbm. COM3
    // and ETH1 share id 7 and both stay, so an id in this list need not be unique.
    Chn_FillRouteChoice(choice, 1);
    ASSERT_EQ(choice.names.size(), 2u);
    EXPECT_EQ(choice.names[0], "COM3");
    EXPECT_EQ(choice.names[1], "ETH1");
    EXPECT_EQ(choice.ids, (std::vector<int>{7, 7}));
    wxArrayString names(1, wxString("kept"));
    // This one appends and leaves the entry already present, so a caller who wants a fresh list
    // clears it first.
    Chn_FillNames(names);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "COM1");
    names.clear();
    UartChn_FillNames(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "COM3");
    UartChn_FillChoiceOther(choice, 2);
    ASSERT_EQ(choice.names.size(), 1u);
    EXPECT_EQ(choice.names[0], "COM3");
    EXPECT_EQ(choice.ids[0], 7);

    EXPECT_EQ(Chn_NameById(7), "COM3"); // the serial channel first
    EXPECT_EQ(Chn_NameById(9), "ETH2");
    EXPECT_EQ(Chn_NameById(255), "");
    EXPECT_EQ(Chn_NameById(4), "");
    EXPECT_EQ(Chn_IdByName("ETH2"), 9);
    EXPECT_EQ(Chn_IdByName("eth2"), 255);
    EXPECT_EQ(Chn_IdByName(""), 255);

    struct Block {
        uint32_t id;
        int channel;
    };
    // Descriptions past the model's counts are not read.
    for (const Block& b : {Block{0x30002, 7}, Block{0x30201, 9}, Block{0x30100, 255}, Block{0x40000, 255},
                           Block{0x300FF, 255}, Block{0x30240, 255}, Block{0x30003, 255}, Block{0x30202, 255}})
        EXPECT_EQ(Chn_IdFromBlockId(b.id), b.channel) << std::hex << b.id;

    EXPECT_TRUE(UartChn_HasProtocol(1, 0x88));
    // The first argument is an index, not an id. Index 1 is COM2, which has no mbm (0x80); COM1,
    // whose id is 1, would have matched.
    EXPECT_FALSE(UartChn_HasProtocol(1, 0x80));
    EXPECT_FALSE(UartChn_HasProtocol(1, 0x01));
    EXPECT_FALSE(UartChn_HasProtocol(8, 0x02));
    EXPECT_FALSE(UartChn_HasProtocol(3, 0x02));
    EXPECT_FALSE(TcpChn_HasProtocol(2, 0x06));
    EXPECT_TRUE(TcpChn_HasProtocol(0, 0x82));
    EXPECT_FALSE(TcpChn_HasProtocol(1, 0x82));
    EXPECT_FALSE(TcpChn_HasProtocol(-1, 0x06));

    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=4\ntcpCount=6\nuart0=1|C1|mbs\nuart1=2|C2|mbs\n"
                     "uart2=3|C3|mbs\nuart3=4|C4|mbs\ntcp0=20|E0|mbsTcp\ntcp1=21|E1|mbsTcp\ntcp2=22|E2|mbsTcp\n"
                     "tcp3=23|E3|mbsTcp\ntcp4=24|E4|mbsTcp\ntcp5=25|E5|mbsTcp\n"));
    // The block id that gave 255 before now resolves, because the fourth serial channel exists.
    EXPECT_EQ(Chn_IdFromBlockId(0x30003), 4);
    EXPECT_EQ(Chn_IdFromBlockId(DevBlk::ComTcp | 5), 25);
    EXPECT_TRUE(TcpChn_HasProtocol(5, 0x06));

    // A model without master channels leaves the route choice empty.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=1\nuart0=1|COM1|mbs\n"));
    Chn_FillRouteChoice(choice, 255);
    EXPECT_TRUE(choice.names.empty());
    EXPECT_TRUE(choice.ids.empty());
}
