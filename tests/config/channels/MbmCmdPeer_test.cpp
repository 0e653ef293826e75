// Master commands built from the edit dialog's fields and packed into their
// command group, read back by an independent decoder and sent to a standard
// Modbus slave (libmodbus, through pymodbus): the slave answers what its map
// holds at the commands' addresses.
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "config/channels/ChnRecords.h"
#include "config/channels/MbmCmd.h"
#include "config/channels/MbmCmdForm.h"
#include "support/file/SafeFile.h"
#include "tests/comm/Peers.h"
#include "tests/common/TestUtil.h"

namespace {

// The dialog's list index of a function code.
int IndexOf(int code)
{
    const int codes[] = {1, 2, 3, 4, 5, 6, 15, 16, 22};
    for (int i = 0; i < 9; ++i)
        if (codes[i] == code)
            return i;
    return -1;
}

} // namespace

TEST(MbmCmdPeer, TheSlaveAnswersThePackedCommands)
{
    struct Command {
        int function;
        const char* address;
        const char* quantity;
        int area;
        const char* value;
        const char* scan;
    };
    const Command commands[] = {
        {3, "10", "3", MbmArea::VB, "0", "500"},
        {4, "7", "2", MbmArea::VB, "8", "1000"},
        {1, "0", "5", MbmArea::MB, "0.0", "250"},
        {2, "3", "4", MbmArea::MB, "2.0", "100"},
        {6, "20", "", MbmArea::Const, "1234", "2000"},
    };
    std::vector<_mbmcmdShortStd> records;
    for (const Command& c : commands) {
        MbmCmdTexts t;
        t.slave = "1";
        t.function = IndexOf(c.function);
        t.address = c.address;
        t.quantity = c.quantity;
        t.firstArea = c.area;
        t.firstValue = c.value;
        t.scan = c.scan;
        _mbmcmdShortStd r;
        ASSERT_EQ(MbmCmdForm_Build(t, r), MbmCmdField::None) << c.function;
        records.push_back(r);
    }
    std::vector<uint8_t> group(ChnGroup_Bytes, 0);
    ASSERT_TRUE(MbmCmdBlock_Pack(group.data(), 9, ChnProto::mbmTcp, records));
    testutil::TempDir dir;
    const std::string file = dir.file("group.bin");
    ASSERT_TRUE(SafeFile_Write(wxString::FromUTF8(file), std::string(group.begin(), group.end())));

    const int port = peers::FreePort();
    peers::Process slave;
    ASSERT_TRUE(slave.Start({peers::MbSlave(), "tcp", std::to_string(port), "60"}, dir.file("slave.log")));
    ASSERT_TRUE(slave.WaitOutput("listening", 15000)) << slave.Output();
    std::string out;
    const std::string script = testutil::SourceDir() + "/tests/config/channels/tools/mbm_group_peer.py";
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + script + " " + file + " " + std::to_string(port) + " 2>&1", &out), 0)
        << out;
    // Holding register a = 3a + 1, input register a = a ^ 0x5A5A, coil a = a % 3 == 0,
    // discrete input a = a % 2.
    EXPECT_EQ(out, "group owner 9 count 5 length 70\n"
                   "03 10 scan 500: 31 34 37\n"
                   "04 7 scan 1000: " + std::to_string(7 ^ 0x5A5A) + " " + std::to_string(8 ^ 0x5A5A) + "\n"
                   "01 0 scan 250: 1 0 0 1 0\n"
                   "02 3 scan 100: 1 0 1 0\n"
                   "06 20 scan 2000: 1234\n");
}
