// The command set: the builders' bytes, and the operations against the simulator.
#include "comm/InstallPoints.h"
#include "comm/image/BlockStore.h"
#include "comm/link/LinkServices.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "tests/comm/link/LinkFixture.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace linktest;
using testutil::Hex;

namespace {

// Tests the link commands from the bytes up. The builder tests compare whole requests with hex
// texts and need no controller; PduHex renders just the reqLen bytes that count. The operation
// tests serve a simulated controller, open the link, run a command, then check both the requests
// the simulator logged and the state it ended in. Most clear the request log after opening, so
// that only the command's own traffic is counted, and lost or late replies are arranged just
// before the call they are to hit.
std::string PduHex(const StrModbusReq& q) { return Hex(q.pdu, q.reqLen); }

TEST(Builders, RequestBytes)
{
    // The builders take the station from the shared link settings, and 5 differs from the usual 1,
    // so a fixed station number would show.
    GetRS232().Settings().nSlaveUid = 5;
    const uint8_t data[4] = {0x11, 0x22, 0x33, 0x44};
    struct Case {
        const char* name;
        std::function<bool(StrModbusReq&)> build;
        std::string pdu;
        // The reply length the request announces. For reads it is the byte count plus 3: 100 bytes
        // give 103 and 8 give 11.
        uint16_t expLen;
    };
    // Addresses go high byte first, values low byte first: 0x1234 written to RAM ends in 34 12.
    // The complemented write inverts the data only, 11 22 becoming EE DD, while its count stays
    // 02. A bit operation turns the bit number into a mask within one byte and leaves the address
    // alone: bit 9 is 9 mod 8 = 1, mask 02, and bit 7 is mask 80.
    const std::vector<Case> cases = {
        {"block read", [](StrModbusReq& q) { return ModbusReq_BlockRead(q, 0x1234, 100, 5); },
         "41 05 64 12 34", 103},
        {"RAM read", [](StrModbusReq& q) { return ModbusReq_RamRead(q, 0x0102, 8); }, "41 02 08 01 02", 11},
        {"block write", [&](StrModbusReq& q) { return ModbusReq_BlockWrite(q, 0x0010, 3, data, 6); },
         "42 06 03 00 10 11 22 33", 2},
        {"complemented write", [&](StrModbusReq& q) { return ModbusReq_BlockWriteInv(q, 0x0010, 2, data, 4); },
         "42 04 02 00 10 EE DD", 2},
        {"area header, program", [](StrModbusReq& q) { return ModbusReq_AreaHead(q, 0x0102, 0); },
         "42 00 00 00 00 02 01 55 AA 00 00 78 78 50 72 67 30", 2},
        {"area header, source", [](StrModbusReq& q) { return ModbusReq_AreaHead(q, 16, 4); },
         "42 04 00 00 00 10 00 55 AA 00 00 78 78 53 52 43 30", 2},
        {"area header, device parameters", [](StrModbusReq& q) { return ModbusReq_AreaHead(q, 1, 11); },
         "42 0B 00 00 00 01 00 55 AA 00 00 78 78 44 65 76 50", 2},
        {"tagged header", [](StrModbusReq& q) { return ModbusReq_TagHead(q, 0x0203, "cfg0"); },
         "42 00 00 00 00 63 66 67 30 03 02 00 00 00 00 00 00 00 00 00 00", 2},
        {"tagged block", [&](StrModbusReq& q) { return ModbusReq_TagData(q, data, 2, "Inii"); },
         "42 00 00 00 00 49 6E 69 69 02 00 00 00 00 00 00 00 00 00 00 00 11 22", 2},
        {"RAM value write", [](StrModbusReq& q) { return ModbusReq_RamWrite(q, 0x0040, 0x1234, 2); },
         "42 02 02 00 40 34 12", 2},
        {"RAM value write, 4 bytes", [](StrModbusReq& q) { return ModbusReq_RamWrite(q, 0x0040, 0xA1B2C3D4, 4); },
         "42 02 04 00 40 D4 C3 B2 A1", 2},
        {"bit 9 forced on", [](StrModbusReq& q) { return ModbusReq_BitOp(q, 0x0100, 9, BITOP_FORCE_ON); },
         "44 01 00 02 01", 2},
        {"bit 7 forced off", [](StrModbusReq& q) { return ModbusReq_BitOp(q, 0x0100, 7, BITOP_FORCE_OFF); },
         "44 01 00 80 00", 2},
        {"bit 0 inverted", [](StrModbusReq& q) { return ModbusReq_BitOp(q, 0x0001, 0, BITOP_INVERT); },
         "46 00 01 01", 2},
        {"status", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_STATUS); }, "45 02", 26},
        {"run", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_RUN); }, "45 03 01", 3},
        {"stop", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_STOP); }, "45 03 00", 3},
        {"device information", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_DEVICE_INFO); }, "45 04", 26},
        {"erase", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_ERASE, 3); }, "45 07 03", 3},
        {"power-on reset", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_POWER_ON_RESET); }, "45 06", 2},
        {"source header", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_SOURCE_HEAD); }, "45 08", 18},
        {"information block", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, CTRL_INFO_BLOCK); }, "45 0A 00", 103},
    };
    for (const Case& c : cases) {
        StrModbusReq q;
        // The loop stops at a builder that refuses, because the request it leaves has nothing to
        // compare.
        ASSERT_TRUE(c.build(q)) << c.name;
        EXPECT_EQ(PduHex(q), c.pdu) << c.name;
        EXPECT_EQ(q.expLen, c.expLen) << c.name;
        EXPECT_EQ(q.station, 5) << c.name;
    }
    // The area header is 17 bytes with the total low byte first; the tagged header 21.
    StrModbusReq q;
    // The two bytes of 0x1234 differ, so a swapped total could not pass unnoticed.
    ModbusReq_AreaHead(q, 0x1234, 0);
    EXPECT_EQ(q.reqLen, 17);
    EXPECT_EQ(Hex(q.pdu + 5, 2), "34 12");
    // A tag fills four bytes, as cfg0 does with 63 66 67 30, so the three-letter one brings its
    // own zero as the fourth.
    ModbusReq_TagHead(q, 0, "end\0");
    EXPECT_EQ(q.reqLen, 21);
    // The settings are shared by the whole process, so the station goes back to 1 for the tests
    // that follow.
    GetRS232().Settings().nSlaveUid = 1;
}

TEST(Builders, FormsThatAreNotBuilt)
{
    // Large enough for the longest count tried below, 249, so even a builder that wrongly copied
    // would read inside the array.
    const uint8_t data[250] = {};
    struct Case {
        const char* name;
        std::function<bool(StrModbusReq&)> build;
    };
    // The oversized cases pass the 253 bytes of a Modbus PDU: a read of 251 expects 254 bytes
    // back, a write of 249 needs 5 more for its header, 254 in all, 125 padded bytes make 255, and
    // a tagged block of 233 behind its 21-byte header makes 254.
    const std::vector<Case> cases = {
        {"RAM write of 0 bytes", [](StrModbusReq& q) { return ModbusReq_RamWrite(q, 0, 0x1234, 0); }},
        {"RAM write of 5 bytes", [](StrModbusReq& q) { return ModbusReq_RamWrite(q, 0, 0x1234, 5); }},
        {"unknown control kind 6", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, 6); }},
        {"unknown control kind 11", [](StrModbusReq& q) { return ModbusReq_Ctrl(q, 11); }},
        {"unknown bit operation", [](StrModbusReq& q) { return ModbusReq_BitOp(q, 0, 1, 2); }},
        {"area header of an area without a tag", [](StrModbusReq& q) { return ModbusReq_AreaHead(q, 1, 2); }},
        {"block read of 0 bytes", [](StrModbusReq& q) { return ModbusReq_BlockRead(q, 0, 0, 2); }},
        {"block read past the PDU limit", [](StrModbusReq& q) { return ModbusReq_BlockRead(q, 0, 251, 2); }},
        {"block write past the PDU limit", [&](StrModbusReq& q) { return ModbusReq_BlockWrite(q, 0, 249, data, 0); }},
        {"padded write past the PDU limit", [&](StrModbusReq& q) { return ModbusReq_BlockWritePad(q, 0, 125, data, 0); }},
        {"tagged block past the PDU limit", [&](StrModbusReq& q) { return ModbusReq_TagData(q, data, 233, "cfg0"); }},
    };
    for (const Case& c : cases) {
        StrModbusReq q;
        // 77 is an arbitrary mark: a builder that sets the length before it refuses would
        // overwrite it.
        q.reqLen = 77;
        EXPECT_FALSE(c.build(q)) << c.name;
        EXPECT_EQ(q.reqLen, 77) << c.name << ": the request is left as it was";
    }
}

TEST(Builders, PaddedWriteCarriesEachByteWithACapitalLetter)
{
    uint8_t data[120];
    // Multiplying by 7 and cutting to a byte gives 120 different values, so a misplaced byte is
    // noticed.
    for (int i = 0; i < 120; ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    StrModbusReq q;
    ASSERT_TRUE(ModbusReq_BlockWritePad(q, 120, 120, data, 0));
    // The header takes 5 bytes and each data byte two, so 5 + 2 * 120 = 245.
    EXPECT_EQ(q.reqLen, 245);
    EXPECT_EQ(Hex(q.pdu, 5), "42 00 F0 00 78") << "2n bytes, the source address";
    // Data byte i sits at 5 + 2i with its letter right behind it. The letters are not fixed, so
    // only their range can be tested.
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(q.pdu[5 + 2 * i], data[i]);
        EXPECT_TRUE(q.pdu[6 + 2 * i] >= 'A' && q.pdu[6 + 2 * i] <= 'Z');
    }
}

using Operations = LinkOnSimulator;

TEST_F(Operations, HandshakeAndReads)
{
    Serve(MB_MODE_RTU);
    ASSERT_EQ(link().OpenLink(link().Settings()), 0);
    EXPECT_TRUE(comm_Handshake());
    EXPECT_TRUE(comm_PlcDevInfoRead());
    EXPECT_TRUE(comm_PlcStatusRead());
    EXPECT_TRUE(comm_PlcInfoRead());
    EXPECT_TRUE(comm_PowerOnReset());
    EXPECT_EQ(sim.device().State().resets, 1);
    // The handshake request: markers, two capital letters and their check byte.
    const ctrlsim::LoggedRequest greet = sim.Requests().at(0);
    // The length is asserted first because the checks below index into the request.
    ASSERT_EQ(greet.pdu.size(), 7u);
    EXPECT_EQ(ctrlsim::Hex(greet.pdu.data(), 2), "45 01");
    EXPECT_TRUE(greet.pdu[4] >= 'A' && greet.pdu[4] <= 'Z' && greet.pdu[5] >= 'A' && greet.pdu[5] <= 'Z');
    // The source header lands in the source image, which it empties first.
    TransferSrcBuf() = "old bytes";
    EXPECT_TRUE(comm_PlcSrcHeadRead());
    EXPECT_EQ(Hex(TransferSrcBuf()), "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF");
}

TEST_F(Operations, ExtStatusRead)
{
    link().Settings().ucPort = 42;  // no such port
    // A port that cannot be opened gives the no-controller id, which callers can tell from the -1
    // of an open link without an answer.
    EXPECT_EQ(comm_PlcExtStatusRead(), PlcModule_IdNoPlc());
    Serve(MB_MODE_RTU);
    sim.device().Update([](ctrlsim::ControllerState& c) { c.model = 4; });
    EXPECT_EQ(comm_PlcExtStatusRead(), 4);
    // Device information gone and the next read unanswered: -1.
    GetVirtualPlc().SetDevInfoValid(false);
    // Just one reply is lost, so -1 also shows that a single unanswered read is enough to give up.
    sim.DropReplies(1);
    EXPECT_EQ(comm_PlcExtStatusRead(), -1);
}

TEST_F(Operations, BitPulseSendsTheInvertTwice)
{
    // Online changes compare the project's model with the controller's before they send, so the
    // test needs a project with the matching model, 8.
    ProjectModel project(8);
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    // Opening the link makes traffic of its own, which must not count among the two requests
    // expected.
    sim.ClearRequests();
    EXPECT_TRUE(comm_BitPulse(0x0020, 3));
    auto log = sim.Requests();
    ASSERT_EQ(log.size(), 2u);
    // Bit 3 is sent as the mask 08.
    EXPECT_EQ(ctrlsim::Hex(log[0].pdu), "46 00 20 08");
    EXPECT_EQ(log[1].pdu, log[0].pdu);
    // One millisecond of tolerance covers the rounding of the two time stamps.
    EXPECT_GE(log[1].ms - log[0].ms, kBitPulseMs - 1.0) << "the pause between the two";
    EXPECT_EQ(sim.device().State().ram[0x20], 0) << "inverted twice";
    // When the first fails, there is no second.
    sim.ClearRequests();
    sim.DropReplies(1);
    EXPECT_FALSE(comm_BitPulse(0x0020, 3));
    // The pause gives a wrongly sent second request time to reach the log before the count is
    // read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sim.RequestCount(), 1u);
}

TEST_F(Operations, OnlineChanges)
{
    ProjectModel project(8);
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    EXPECT_TRUE(comm_BitSet(0x0010, 9, 1));
    // Bit 9 counts as bit 1 of the same byte, so 0x02 appears at 0x10 and the address does not
    // move on to 0x11.
    EXPECT_EQ(sim.device().State().ram[0x10], 0x02);
    EXPECT_TRUE(comm_BitSet(0x0010, 9, 0));
    EXPECT_EQ(sim.device().State().ram[0x10], 0x00);
    EXPECT_TRUE(comm_BitInvert(0x0011, 0));
    EXPECT_EQ(sim.device().State().ram[0x11], 0x01);
    EXPECT_TRUE(comm_ValueWrite(0x0100, 0x1234, 2));
    // The value is stored low byte first: 0x1234 puts 34 at 0x100 and 12 at 0x101.
    EXPECT_EQ(sim.device().State().ram[0x100], 0x34);
    EXPECT_EQ(sim.device().State().ram[0x101], 0x12);
    // The log stays uncleared from here to the end, so the final count of 0 covers the two bad
    // sizes as well as the model mismatches.
    sim.ClearRequests();
    EXPECT_FALSE(comm_ValueWrite(0x0100, 0x1234, 0));
    EXPECT_FALSE(comm_ValueWrite(0x0100, 0x1234, 5));
    // Another model in the project: nothing goes out, and the mismatch is reported.
    project.model = 3;
    EXPECT_FALSE(comm_BitSet(0x0010, 1, 1));
    EXPECT_FALSE(comm_BitInvert(0x0010, 1));
    EXPECT_FALSE(comm_BitPulse(0x0010, 1));
    EXPECT_FALSE(comm_ValueWrite(0x0100, 1, 1));
    EXPECT_EQ(sim.RequestCount(), 0u);
    // The lines are never cleared in this test: four mismatches account for all four, and the bad
    // sizes add none.
    EXPECT_EQ(host.lines.size(), 4u);
}

TEST_F(Operations, Erase)
{
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    sim.ClearRequests();
    // The valid codes are 0 to 4, as the list of erased areas at the end shows; 5 and -1 lie just
    // outside.
    EXPECT_FALSE(comm_EraseArea(5));
    EXPECT_FALSE(comm_EraseArea(-1));
    EXPECT_EQ(sim.RequestCount(), 0u) << "an unknown erase code sends nothing";
    // The controller takes 2 s: the erase waits up to 2,500 ms, then the time-out is back.
    sim.DelayNextReply(2000);
    host.busy.clear();
    EXPECT_TRUE(comm_ErasePrgArea());
    EXPECT_EQ(sim.device().State().erased, (std::vector<int> {1}));
    // The longer wait belongs to the erase alone. If it stayed, every later request without an
    // answer would block that much longer.
    EXPECT_EQ(link().ResponseTimeout(), link().Settings().TimerOutRec);
    ASSERT_EQ(host.busy.size(), 2u);
    EXPECT_EQ(host.busy[0], wxString::FromUTF8("删除Controller程序区，请等待....."));
    // A failed erase restores it too.
    sim.DropReplies(1);
    EXPECT_FALSE(comm_EraseProgram());
    EXPECT_EQ(link().ResponseTimeout(), link().Settings().TimerOutRec);
    EXPECT_TRUE(comm_EraseParam1() && comm_EraseSrcArea() && comm_EraseParam2() && comm_EraseProgram());
    // The first 4 comes from the erase reported as failed: only its reply was lost, so the
    // controller had already done the work. It appears once, so a lost reply does not make the
    // erase run again. The last four entries follow the order of the chained calls, which && would
    // cut off at the first failure.
    EXPECT_EQ(sim.device().State().erased, (std::vector<int> {1, 4, 0, 2, 3, 4}));
}

TEST_F(Operations, SwitchPlcMode)
{
    Serve(MB_MODE_RTU);
    // The controller starts in run mode, so the first switch has nothing to wait for.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.runState = 1; });
    ASSERT_TRUE(link().TryOpen());
    // Already running as the run request is answered: only the device information follows.
    sim.ClearRequests();
    EXPECT_TRUE(comm_PlcRun());
    // Each entry is the start of one logged request: 45 03 switches the mode, 45 02 reads the
    // status and 45 04 reads the device information.
    EXPECT_EQ(Wire(), (std::vector<std::string> {"45 03", "45 04"}));

    // Stop: the controller shows it after two status reads; no device information.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.runSwitchDelay = 2; });
    sim.ClearRequests();
    EXPECT_TRUE(comm_PlcStop());
    EXPECT_EQ(Wire(), (std::vector<std::string> {"45 03", "45 02", "45 02"}));
    EXPECT_TRUE(GetVirtualPlc().IsPlcStopped());

    // A controller that never switches: at most five status reads.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.runSwitchDelay = 100; });
    sim.ClearRequests();
    // The call returns true although the controller never switched. The result tells that the
    // request was answered, so a caller that needs the mode itself has to look at the status.
    EXPECT_TRUE(comm_PlcRun());
    EXPECT_EQ(Wire(), (std::vector<std::string> {"45 03", "45 02", "45 02", "45 02", "45 02", "45 02", "45 04"}));

    // Failing three times: the error text with the code in four digits.
    sim.DropReplies(3);
    host.lines.clear();
    EXPECT_FALSE(comm_PlcRun());
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], wxString::FromUTF8("通讯有问题，检查串口设置，串口连线..\n<ErrorCode:0015>"));

    // Mode 2 is no mode: nothing is sent.
    sim.ClearRequests();
    host.lines.clear();
    EXPECT_FALSE(comm_SwitchPlcMode(2));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], "SwitchPlcMode Code not supporte!");
    EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(Operations, SingleReadAndWriteById)
{
    Serve(MB_MODE_TCP);
    // The parameters are written straight into the simulator's state, which is possible only when
    // it runs inside the test process.
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's parameters";
    ASSERT_TRUE(link().TryOpen());
    // The four bytes of the id differ, so the logged request shows their order: low byte first, 00
    // 01 02 03.
    const uint32_t id = 0x03020100;
    sim.device().Update([&](ctrlsim::ControllerState& c) {
        c.params[id] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        c.refused.insert(0x0000FFFF);
    });
    uint8_t buf[16];
    // The fill value acts as a fence: after a read of 4 bytes the fifth must still be EE, which
    // proves that nothing was written past the count.
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(comApp_DevSingleRead(id, 4, 0, buf), 4);
    EXPECT_EQ(Hex(buf, 5), "01 02 03 04 EE");
    // After the id come 32 for a read, where the write below has 33, and the count 04.
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 00 01 02 03 32 04 00 00");
    // The controller has fewer bytes than asked: only those.
    EXPECT_EQ(comApp_DevSingleRead(id, 12, 0, buf), 10);
    // A reply that claims more than it carries gives only what it carries.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.shortSingleReply = true; });
    std::memset(buf, 0xEE, sizeof buf);
    // Ten bytes are asked for but five arrive; trusting the claimed count would copy bytes that
    // are not in the reply.
    EXPECT_EQ(comApp_DevSingleRead(id, 10, 0, buf), 5);
    EXPECT_EQ(Hex(buf, 6), "01 02 03 04 05 EE");
    sim.device().Update([](ctrlsim::ControllerState& c) { c.shortSingleReply = false; });
    // Refused: 0 and the key text of the id.
    host.lines.clear();
    EXPECT_EQ(comApp_DevSingleRead(0x0000FFFF, 4, 0, buf), 0);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], "err: comApp_DevSingleRead, 0x0000FFFF");
    // A refusal gives 0 for writes as for reads, which keeps it apart from the -1 of a failed
    // link.
    EXPECT_EQ(comApp_DevSingleWrite(0x0000FFFF, 1, 0, buf), 0);
    EXPECT_EQ(host.lines.back(), "err: comApp_DevSingleWrite, 0x0000FFFF");
    // Counts stay below the refusal bit.
    EXPECT_EQ(comApp_DevSingleRead(id, 128, 0, buf), -1);

    const uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    EXPECT_EQ(comApp_DevSingleWrite(0x11, 3, 0, data), 3);
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "48 11 00 00 00 33 03 00 00 AA BB CC");
    EXPECT_EQ(sim.device().State().params[0x11], (ctrlsim::Bytes {0xAA, 0xBB, 0xCC}));
    // A link failure is -1.
    sim.DropReplies(1);
    EXPECT_EQ(comApp_DevSingleRead(id, 4, 0, buf), -1);
}

// The key text comes from the installed configuration when there is one.
TEST_F(Operations, KeyTextOfTheConfiguration)
{
    struct Keys : IBlockKeyText {
        wxString MakeKey(uint32_t id) const override { return wxString::Format("pd.block%u", id); }
    } keys;
    InstallBlockKeyText(&keys);
    EXPECT_EQ(CommBlockKey(7), "pd.block7");
    // The configuration is taken out before the local object ends, as later look-ups would
    // otherwise go through a dead pointer.
    InstallBlockKeyText(nullptr);
    // Without a configuration the id is shown as eight hex digits with leading zeros.
    EXPECT_EQ(CommBlockKey(7), "0x00000007");
}

TEST_F(Operations, OnlinePasswordUnlocks)
{
    Serve(MB_MODE_ASCII);
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.lock = 0x00;
        c.password = "KV000001";
    });
    ASSERT_TRUE(link().TryOpen());
    // The lock value 0x00 set above is read as locked, so the test starts from a controller that
    // refuses transfers.
    EXPECT_EQ(GetVirtualPlc().CheckPlcLockForTransfer(false), CVirtualPlc::LOCK_LOCKED);

    // Byte 0 is left free and the eight characters start at byte 1; MakeOnlinePasswordBlock then
    // turns the array in place into the block to send.
    uint8_t wrong[9] = {0, 'K', 'V', '0', '0', '0', '0', '0', '2'};
    ASSERT_TRUE(GetVirtualPlc().MakeOnlinePasswordBlock(wrong));
    // True means only that the exchange worked. Whether the password was right shows in the lock
    // state, which stays locked here.
    EXPECT_TRUE(comm_SendOnlinePassword(wrong));
    EXPECT_FALSE(sim.device().State().lastPasswordOk);
    EXPECT_TRUE(GetVirtualPlc().IsTransferLocked());
    EXPECT_EQ(std::count(wrong, wrong + 9, 0), 9) << "the block is wiped after sending";

    // A fresh array is needed for each attempt, because sending wipes the block.
    uint8_t right[9] = {0, 'K', 'V', '0', '0', '0', '0', '0', '1'};
    ASSERT_TRUE(GetVirtualPlc().MakeOnlinePasswordBlock(right));
    EXPECT_TRUE(comm_SendOnlinePassword(right));
    EXPECT_TRUE(sim.device().State().lastPasswordOk);
    // One accepted password opens both locks, the one for transfer and the one for debugging.
    EXPECT_EQ(GetVirtualPlc().CheckPlcLockForTransfer(false), CVirtualPlc::LOCK_FREE);
    EXPECT_EQ(GetVirtualPlc().CheckPlcLockForDebug(false), CVirtualPlc::LOCK_FREE);
    // Nothing of it was shown or logged.
    EXPECT_TRUE(host.lines.empty());

    // An answer from another controller is refused and changes nothing.
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.lock = 0x00;
        c.foreignPasswordAnswer = true;
    });
    uint8_t again[9] = {0, 'K', 'V', '0', '0', '0', '0', '0', '1'};
    ASSERT_TRUE(GetVirtualPlc().MakeOnlinePasswordBlock(again));
    // The result is false here, unlike for a wrong password, because the answer itself is not
    // accepted.
    EXPECT_FALSE(comm_SendOnlinePassword(again));
    // The simulator was locked again above, yet the state on this side stays free: a refused
    // answer must not alter what an accepted one has set.
    EXPECT_EQ(GetVirtualPlc().CheckPlcLockForTransfer(false), CVirtualPlc::LOCK_FREE);
}

} // namespace
