// The online controller object: locks, model match, run-state text, host name,
// and the password block with the simulator's inverse of its mixing.
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/OnlinePassword.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace linktest;

namespace {

// Builds the 24-byte device information block the tests feed to the object: model in byte 1,
// twelve identity bytes 0x31 to 0x3C in bytes 4 to 15, lock byte in 16, mark in 23. Two blocks
// built here always share one identity, so a test that needs a different one has to alter a byte
// itself.
std::vector<uint8_t> DevInfo(uint8_t model, uint8_t lock, uint8_t mark = 0)
{
    std::vector<uint8_t> b(24, 0);
    b[1] = model;
    for (int i = 0; i < 12; ++i)
        b[4 + i] = static_cast<uint8_t>(0x31 + i);
    b[16] = lock;
    b[23] = mark;
    return b;
}

// Builds the 24-byte run status. Byte 0 decides how the two time bytes t5 and t6 are read, and
// byte 7 holds a lock byte of its own, at another offset than in the device information.
std::vector<uint8_t> RunStatus(uint8_t format, uint8_t model, uint8_t state, uint8_t t5, uint8_t t6, uint8_t lock)
{
    std::vector<uint8_t> b(24, 0);
    b[0] = format;
    b[1] = model;
    b[2] = state;
    b[5] = t5;
    b[6] = t6;
    b[7] = lock;
    return b;
}

class VirtualPlcTest : public ::testing::Test
{
protected:
    void SetUp() override { plc.Reset(); }
    CVirtualPlc plc;
    RecordingHost host;
};

// Bit 0 of the lock byte frees transfer and bit 1 frees debugging, and a clear bit locks.
// Whichever block arrived last decides, and losing the validity of either block locks again.
TEST_F(VirtualPlcTest, LockRule)
{
    EXPECT_EQ(plc.CheckPlcLockForTransfer(false), CVirtualPlc::LOCK_LOCKED) << "locked from the start";
    EXPECT_EQ(plc.CheckPlcLockForDebug(false), CVirtualPlc::LOCK_LOCKED);
    struct Case {
        uint8_t lock;
        bool transferLocked, debugLocked;
    };
    // 0x01 frees only transfer and 0x02 only debugging. 0xFC has every bit set except these two
    // and still locks both, so the upper bits must not count.
    for (const Case& c : {Case {0x03, false, false}, Case {0x01, false, true}, Case {0x02, true, false},
                          Case {0x00, true, true}, Case {0xFC, true, true}}) {
        plc.SetPlcDevInfo(DevInfo(8, c.lock).data());
        EXPECT_EQ(plc.CheckPlcLockForTransfer(false), c.transferLocked ? 1 : 0) << int(c.lock);
        EXPECT_EQ(plc.CheckPlcLockForDebug(false), c.debugLocked ? 1 : 0) << int(c.lock);
        // The run status carries its own lock byte (7).
        plc.SetPlcRunStatus(RunStatus(0, 8, 1, 0, 0, c.lock).data());
        EXPECT_EQ(plc.IsTransferLocked(), c.transferLocked) << int(c.lock);
        EXPECT_EQ(plc.IsDebugLocked(), c.debugLocked) << int(c.lock);
    }
    // Invalid run status locks both, whatever the valid device information says.
    plc.SetPlcDevInfo(DevInfo(8, 0x03).data());
    plc.SetRunStatusValid(false);
    EXPECT_TRUE(plc.IsTransferLocked());
    EXPECT_TRUE(plc.IsDebugLocked());
    EXPECT_TRUE(plc.IsDevInfoValid());
    // Marking the device information valid again applies its lock byte.
    plc.SetDevInfoValid(true);
    EXPECT_FALSE(plc.IsTransferLocked());
    // Without valid device information the lock falls back to closed and the online type to -1,
    // although the last block had 0x03 and model 8.
    plc.SetDevInfoValid(false);
    EXPECT_TRUE(plc.IsTransferLocked());
    EXPECT_EQ(plc.GetOnlinePlcType(), -1);
}

TEST_F(VirtualPlcTest, LockQuestionGoesThroughTheHost)
{
    plc.SetPlcDevInfo(DevInfo(8, 0x00).data());
    // One answer for each question, in order: Ok to the transfer question gives
    // LOCK_UNLOCK_CHOSEN, Cancel to the debug question leaves it LOCK_LOCKED.
    host.answers = {IHost::Ok, IHost::Cancel};
    EXPECT_EQ(plc.CheckPlcLockForTransfer(true), CVirtualPlc::LOCK_UNLOCK_CHOSEN);
    EXPECT_EQ(plc.CheckPlcLockForDebug(true), CVirtualPlc::LOCK_LOCKED);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, wxString::FromUTF8("当前Controller处理锁定状态"));
    EXPECT_TRUE(host.messages[0].text.StartsWith(wxString::FromUTF8("Controller加锁中...")));
    // Masked, so that other style bits, such as an icon, do not matter as long as both buttons are
    // offered.
    EXPECT_EQ(host.messages[0].style & (IHost::Ok | IHost::Cancel), IHost::Ok | IHost::Cancel);
    // Unlocked: no question.
    plc.SetPlcDevInfo(DevInfo(8, 0x03).data());
    EXPECT_EQ(plc.CheckPlcLockForTransfer(true), CVirtualPlc::LOCK_FREE);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(VirtualPlcTest, ModelMatch)
{
    ShippedModels models;
    ProjectModel project(3);
    struct Case {
        const char* name;
        uint8_t model;
        uint8_t mark;
        bool valid;
        bool match;
    };
    // The project is for model 3. Model 8 matches only with the mark 'U' in byte 23, and model 3
    // without a device information block does not match, since nothing is known about the
    // controller.
    for (const Case& c : {Case {"same model", 3, 0, true, true}, Case {"other model", 8, 0, true, false},
                          Case {"universal controller", 8, 'U', true, true},
                          Case {"no device information", 3, 0, false, false}}) {
        // Without the reset the last case would still see the valid block of the case before it.
        plc.Reset();
        if (c.valid)
            plc.SetPlcDevInfo(DevInfo(c.model, 3, c.mark).data());
        EXPECT_EQ(plc.IsOnlinePlcTypeMatch(false), c.match) << c.name;
    }
    EXPECT_TRUE(host.lines.empty()) << "without show nothing is said";
    plc.Reset();
    plc.SetPlcDevInfo(DevInfo(8, 3).data());
    EXPECT_FALSE(plc.IsOnlinePlcTypeMatch(true));
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], wxString::FromUTF8("Controller型号不匹配，更改工程目标Controller型号，\n"
                                                 "目前连接的Controller型号:KV-M20\n当前工程的Controller型号:KV-S10"));
}

TEST_F(VirtualPlcTest, RunStateText)
{
    ShippedModels models;
    // The text starts as "x", so an empty result shows that the call clears its argument and does
    // not just return early.
    EXPECT_EQ([&] { wxString t = "x"; plc.GetRunStateText(t); return t; }(), "") << "no valid run status";
    struct Case {
        std::vector<uint8_t> block;
        const char* text;
    };
    // Format 0 takes byte 5 as whole milliseconds and byte 6 as tenths: 3 and 7 give 3.7. Formats
    // 1 and 2 are checked as a low-byte-first count of tenths: 0x25, 0x00 is 37, so 3.7 ms, and
    // 0x10, 0x27 is 0x2710 = 10000, so 1000.0 ms.
    for (const Case& c : {Case {RunStatus(0, 8, 1, 3, 7, 3), "KV-M20运行中:3.7ms"},
                          Case {RunStatus(1, 8, 1, 0x25, 0x00, 3), "KV-M20运行中:3.7ms"},
                          Case {RunStatus(0, 4, 0, 12, 0, 3), "KV-S20停止状态:12.0ms"},
                          Case {RunStatus(2, 3, 0, 0x10, 0x27, 3), "KV-S10停止状态:1000.0ms"}}) {
        plc.SetPlcRunStatus(c.block.data());
        wxString t;
        plc.GetRunStateText(t);
        EXPECT_EQ(t, wxString::FromUTF8(c.text));
        EXPECT_EQ(plc.IsPlcRunning(), c.block[2] == 1);
        EXPECT_EQ(plc.IsPlcStopped(), c.block[2] == 0);
    }
}

TEST_F(VirtualPlcTest, HostNameOnlyInLinkMode3)
{
    uint8_t info[100] = {};
    // The name sits at offset 44 of the 100-byte block. 14 bytes are its 13 characters and the
    // closing zero.
    std::memcpy(info + 44, "Station-North", 14);
    plc.SetPlcInfoBlock(info);
    // The top bit is a flag beside the mode, so 0x82 counts as mode 2 and gives no name, while
    // 0x83 below reads back as mode 3 with the flag set.
    for (uint8_t mode : {0, 1, 2, 4, 0x80 | 2}) {
        plc.SetPlcMode(mode);
        EXPECT_FALSE(plc.GetPlcHostName().has_value()) << int(mode);
    }
    plc.SetPlcMode(0x80 | 3);
    EXPECT_EQ(plc.GetPlcMode(), 3);
    EXPECT_TRUE(plc.GetPlcModeFlag());
    EXPECT_EQ(plc.GetPlcHostName().value_or(""), "Station-North");
    uint8_t area[CVirtualPlc::kInfoAreaLength];
    plc.GetPlcInfoBlock(area);
    EXPECT_EQ(std::memcmp(area, info, 24), 0) << "the head repeats the block's first 24 bytes";
    EXPECT_EQ(std::memcmp(area + 24, info, 100), 0);
}

TEST_F(VirtualPlcTest, CheckedDeviceInformationNeedsTheSameIdentity)
{
    plc.SetPlcDevInfo(DevInfo(8, 0x00).data());
    std::vector<uint8_t> answer = DevInfo(8, 0x03);
    // Byte 9 lies inside the identity (bytes 4 to 15), so one flipped bit makes this the answer of
    // another controller. Its lock byte 0x03 would open both locks if it were taken over.
    answer[9] ^= 0x40;
    EXPECT_EQ(plc.SetPlcDevInfoChecked(answer.data()), MB_EXC_LENGTH);
    EXPECT_TRUE(plc.IsTransferLocked()) << "refused: nothing changes";
    EXPECT_EQ(plc.SetPlcDevInfoChecked(DevInfo(8, 0x03).data()), 0);
    EXPECT_FALSE(plc.IsTransferLocked());
}

TEST_F(VirtualPlcTest, PasswordBlockMixing)
{
    // The last password has a zero as its eighth byte. Passwords are therefore handled as eight
    // raw bytes with memcpy and memcmp, never as C strings.
    const char* passwords[] = {"00000000", "KV000001", "abcdefgh", "\x01\x02\x03\x04\xFD\xFE\xFF\x00"};
    // The simulator's inverse with the same key table gives the typed bytes back,
    // whichever key the block picked.
    plc.SetPlcDevInfo(DevInfo(8, 0).data());
    const std::vector<uint8_t> info = DevInfo(8, 0);
    // The keys are the first eight identity bytes, 4 to 11 of the device information, here 0x31 to
    // 0x38.
    const std::vector<uint8_t> keyTable(info.begin() + 4, info.begin() + 12);
    std::set<int> indexes;
    for (const char* p : passwords) {
        // Byte 0 of the block comes back as the key index and bytes 1 to 8 as the mixed password.
        // Four passwords in 64 rounds make 256 picks, so that all eight indexes can be expected to
        // turn up below.
        for (int round = 0; round < 64; ++round) {
            uint8_t block[9] = {};
            std::memcpy(block + 1, p, 8);
            ASSERT_TRUE(plc.MakeOnlinePasswordBlock(block));
            ASSERT_LT(block[0], 8);
            indexes.insert(block[0]);
            uint8_t back[8];
            std::memcpy(back, block + 1, 8);
            OnlinePassword_Unmix(keyTable[block[0]], back);
            EXPECT_EQ(std::memcmp(back, p, 8), 0);
        }
    }
    EXPECT_EQ(indexes.size(), 8u) << "every key index is used";
    // Every key, both ways; each mixed byte depends on the one before.
    for (int key = 0; key < 256; ++key) {
        for (const char* p : passwords) {
            uint8_t b[8];
            std::memcpy(b, p, 8);
            OnlinePassword_Mix(static_cast<uint8_t>(key), b);
            uint8_t changed[8];
            std::memcpy(changed, p, 8);
            // One flipped bit in the first byte has to change all eight mixed bytes. A mixing that
            // treated each byte alone would differ in byte 0 only.
            changed[0] ^= 0x01;
            OnlinePassword_Mix(static_cast<uint8_t>(key), changed);
            for (int i = 0; i < 8; ++i)
                EXPECT_NE(b[i], changed[i]) << "key " << key << " byte " << i;
            OnlinePassword_Unmix(static_cast<uint8_t>(key), b);
            EXPECT_EQ(std::memcmp(b, p, 8), 0) << "key " << key;
        }
    }
    // Before the device information was read no block is made.
    plc.Reset();
    uint8_t block[9] = {0, 'K', 'V', '0', '0', '0', '0', '0', '1'};
    EXPECT_FALSE(plc.MakeOnlinePasswordBlock(block));
    EXPECT_EQ(std::count(block, block + 9, 0), 9) << "and the typed bytes are wiped";
}

} // namespace
