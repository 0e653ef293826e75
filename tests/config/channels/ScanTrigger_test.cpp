// When a master command is sent: the trigger dialog's rules.
#include <gtest/gtest.h>

#include "config/channels/ScanTrigger.h"

// The top bit of the stored word selects trigger mode and the low 15 bits hold the VW address or
// the scan time: 0x83E8 is a trigger at address 1000. The field of the mode not in use opens with
// "1000".
TEST(ScanTrigger, Opening)
{
    const ScanTrigView trig = ScanTrig_Open(0x8000, 288);
    EXPECT_TRUE(trig.triggerMode);
    EXPECT_EQ(trig.addressText, "0");
    EXPECT_EQ(trig.scanText, "1000");
    EXPECT_EQ(trig.label, "Modubs HoldReg Addr: 4x00288 ( VW:00000 )");

    // In scan mode the label shows 2000 + 1000 / 2 = 2500 and does not follow the base 288 passed
    // in. A scan time of 0 also keeps OK disabled until the user types another.
    const ScanTrigView scan = ScanTrig_Open(0, 288);
    EXPECT_FALSE(scan.triggerMode);
    EXPECT_EQ(scan.scanText, "0");
    EXPECT_EQ(scan.addressText, "1000");
    EXPECT_EQ(scan.label, "Modubs HoldReg Addr: 4x02500 ( VW:01000 )");
    EXPECT_FALSE(ScanTrig_OkEnabled(false, scan.scanText));

    EXPECT_EQ(ScanTrig_Open(0x83E8, 2000).label, "Modubs HoldReg Addr: 4x02500 ( VW:01000 )");
    EXPECT_EQ(ScanTrig_Open(0x83E8, 2000).addressText, "1000");
    // 32767 is 0x7FFF with the top bit clear, so it opens as a scan time, although Accept refuses
    // that text.
    EXPECT_EQ(ScanTrig_Open(32767, 0).scanText, "32767");
}

// The register is the base plus half the VW address, since two VW bytes make one register: 2000 +
// 1000 / 2 = 2500, and -4 gives 1998. An odd address has no register of its own.
TEST(ScanTrigger, AddressLabel)
{
    struct Case {
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {"1000", "Modubs HoldReg Addr: 4x02500 ( VW:01000 )"},
        {"", "Modubs HoldReg Addr: 4x02000 ( VW:00000 )"},
        {"+4", "Modubs HoldReg Addr: 4x02002 ( VW:00004 )"},
        {"-4", "Modubs HoldReg Addr: 4x01998 ( VW:-00004 )"},
        {"12a", "Error Address"},
        {" 12", "Error Address"},
        {"-", "Modubs HoldReg Addr: 4x02000 ( VW:00000 )"},
        {"1001", "Error Address，VW Addr must even number"},
    };
    // One expected label holds a full-width comma, so the texts are converted from UTF-8
    // explicitly and not by the current locale.
    for (const Case& c : cases)
        EXPECT_EQ(ScanTrig_AddressLabel(c.text, 2000), wxString::FromUTF8(c.label)) << c.text;
}

// OkEnabled and Accept must agree on every row, or the dialog would offer an OK that stores
// nothing. Scan times run from 1 to 32766; trigger addresses are even, from 0 to 32766, and are
// stored with 0x8000 added, so 32766 becomes 0xFFFE.
TEST(ScanTrigger, OkAndTheStoredWord)
{
    struct Case {
        bool trigger;
        const char* text;
        bool ok;
        uint16_t word;
    };
    const Case cases[] = {
        {false, "1", true, 1},           {false, "32766", true, 0x7FFE}, {false, "32767", false, 0},
        {false, "0", false, 0},          {false, "", false, 0},          {false, "-5", false, 0},
        {false, "12a", false, 0},        {false, "99999999999", false, 0},
        {true, "32766", true, 0xFFFE},   {true, "2", true, 0x8002},      {true, "1001", false, 0},
        {true, "32768", false, 0},       {true, "-2", false, 0},
        // A text that is no number does not count as address 0.
        {true, "12a", false, 0},         {true, " 2", false, 0},
        // Address 0 is a trigger by VW0, as the dialog shows it on opening.
        {true, "0", true, 0x8000},       {true, "", true, 0x8000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanTrig_OkEnabled(c.trigger, c.text), c.ok) << c.trigger << " " << c.text;
        // 0x1234 shows that a refused text leaves the stored word as it was.
        uint16_t word = 0x1234;
        EXPECT_EQ(ScanTrig_Accept(c.trigger, c.text, word), c.ok) << c.trigger << " " << c.text;
        EXPECT_EQ(word, c.ok ? c.word : 0x1234) << c.trigger << " " << c.text;
    }
}
