// The master command dialog's fields as texts: shown records and built records.
#include <gtest/gtest.h>

#include "config/channels/MbmCmdForm.h"

namespace {

// List indexes of the function choice.
enum { F01 = 0, F02, F03, F04, F05, F06, F15, F16, F22 };

// Fills the dialog texts with slave "1". The function is a list index, not a Modbus code, and -1
// as second area means that none is chosen.
MbmCmdTexts Texts(int function, const char* address, const char* quantity, int area, const char* value,
                  const char* scan = "500", int area2 = -1, const char* value2 = "")
{
    MbmCmdTexts t;
    t.slave = "1";
    t.function = function;
    t.address = address;
    t.quantity = quantity;
    t.firstArea = area;
    t.firstValue = value;
    t.secondArea = area2;
    t.secondValue = value2;
    t.scan = scan;
    return t;
}

// Gives the 14 encoded bytes of a record, so that a failed comparison shows the exact layout.
std::vector<uint8_t> Bytes(const _mbmcmdShortStd& r)
{
    uint8_t b[14];
    MbmCmd_Encode(r, b);
    return std::vector<uint8_t>(b, b + 14);
}

} // namespace

TEST(MbmCmdForm, NewCommandOpens)
{
    // The second argument is the register of V byte 0, used only to write out trigger scan words.
    const MbmCmdTexts t = MbmCmdForm_Show(_mbmcmdShortStd(), 288);
    EXPECT_EQ(t.slave, "1");
    EXPECT_EQ(t.function, F03);
    EXPECT_EQ(t.address, "1");
    EXPECT_EQ(t.quantity, "1");
    EXPECT_EQ(t.firstArea, MbmArea::VB);
    EXPECT_EQ(t.firstValue, "0");
    EXPECT_EQ(t.scan, "1000");
    EXPECT_FALSE(t.trigger);

    _mbmcmdShortStd stored;
    // Code 7 is not in the function list, so showing it selects nothing.
    stored.function = 7;
    const MbmCmdTexts unknown = MbmCmdForm_Show(stored, 288);
    EXPECT_EQ(unknown.function, -1);
    EXPECT_EQ(MbmCmdForm_Layout(unknown.function).columns, 0);
    _mbmcmdShortStd r = stored;
    // Without a function the other texts have no meaning. Build names that field and leaves the
    // record as it was.
    EXPECT_EQ(MbmCmdForm_Build(unknown, r), MbmCmdField::Function);
    EXPECT_EQ(r, stored);

    _mbmcmdShortStd trig;
    // The high bit marks a trigger and the rest is V byte 100, which is register 288 + 100 / 2 =
    // 338.
    trig.scan = 0x8064;
    const MbmCmdTexts t2 = MbmCmdForm_Show(trig, 288);
    EXPECT_EQ(t2.scan, "4x00338(VW00100)");
    EXPECT_TRUE(t2.trigger);
}

TEST(MbmCmdForm, LayoutsByFunction)
{
    struct Case {
        int function;
        int columns;
        bool quantity, second, bit, constOffered;
        const char* firstLabel;
    };
    // Functions with a quantity use six columns and the others four. Coil and discrete input
    // functions take a value with a bit. A constant is offered only where a single value or mask
    // is written (05, 06 and 22), because the other functions work on a range of memory.
    const Case cases[] = {
        {F01, 6, true, false, true, false, "Save to"},    {F02, 6, true, false, true, false, "Save to"},
        {F03, 6, true, false, false, false, "Save to"},   {F04, 6, true, false, false, false, "Save to"},
        {F05, 4, false, false, true, true, "Read form"},  {F06, 4, false, false, false, true, "Read form"},
        {F15, 6, true, false, true, false, "Read form"},  {F16, 6, true, false, false, false, "Read form"},
        {F22, 4, false, true, false, true, "And Mask Read form"},
    };
    for (const Case& c : cases) {
        const MbmCmdLayout l = MbmCmdForm_Layout(c.function);
        EXPECT_EQ(l.columns, c.columns) << c.function;
        EXPECT_EQ(l.quantity, c.quantity) << c.function;
        EXPECT_EQ(l.secondArea, c.second) << c.function;
        EXPECT_EQ(l.bitValue, c.bit) << c.function;
        EXPECT_EQ(l.constOffered, c.constOffered) << c.function;
        EXPECT_STREQ(l.firstAreaLabel, c.firstLabel) << c.function;
    }
    EXPECT_STREQ(MbmCmdForm_Layout(F22).secondAreaLabel, "Or Mask Read form");
}

TEST(MbmCmdForm, BuildsTheWordsOfEachFunction)
{
    struct Case {
        MbmCmdTexts texts;
        std::vector<uint8_t> bytes;
    };
    // The bytes are slave, function, address, four words and scan, each 16-bit number low byte
    // first. Functions with a quantity put it in the first word, so their area moves to the
    // second; 05, 06 and 22 start with the area. A bit value is split at the dot: "12.3" gives the
    // words 12 and 3. Scan "500" ends a record with F4 01, and the trigger on VW00100 ends it with
    // 64 80.
    const Case cases[] = {
        {Texts(F22, "10", "", MbmArea::Const, "255", "500", MbmArea::MB, "4"),
         {0x01, 0x16, 0x0A, 0x00, 0x08, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x04, 0x00, 0xF4, 0x01}},
        {Texts(F01, "7", "8", MbmArea::MB, "12.3"),
         {0x01, 0x01, 0x07, 0x00, 0x08, 0x00, 0x02, 0x00, 0x0C, 0x00, 0x03, 0x00, 0xF4, 0x01}},
        {Texts(F03, "65535", "125", MbmArea::VB, "100"),
         {0x01, 0x03, 0xFF, 0xFF, 0x7D, 0x00, 0x03, 0x00, 0x64, 0x00, 0x00, 0x00, 0xF4, 0x01}},
        {Texts(F05, "1", "", MbmArea::QB, "2.5"),
         {0x01, 0x05, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0xF4, 0x01}},
        {Texts(F05, "1", "", MbmArea::Const, "1.0"),
         {0x01, 0x05, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x01}},
        {Texts(F06, "2", "", MbmArea::Const, "1234"),
         {0x01, 0x06, 0x02, 0x00, 0x08, 0x00, 0xD2, 0x04, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x01}},
        {Texts(F15, "3", "10", MbmArea::IB, "4.7"),
         {0x01, 0x0F, 0x03, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x07, 0x00, 0xF4, 0x01}},
        {Texts(F16, "4", "2", MbmArea::AQW, "6", "4x00338(VW00100)"),
         {0x01, 0x10, 0x04, 0x00, 0x02, 0x00, 0x05, 0x00, 0x06, 0x00, 0x00, 0x00, 0x64, 0x80}},
    };
    for (const Case& c : cases) {
        // Words the function does not use are 0 whatever they held.
        _mbmcmdShortStd r;
        // The four patterns would show up in the bytes if Build left an unused word alone.
        r.word = {0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD};
        ASSERT_EQ(MbmCmdForm_Build(c.texts, r), MbmCmdField::None) << c.texts.function;
        EXPECT_EQ(Bytes(r), c.bytes) << c.texts.function;
        // Shown again, the record gives the same texts back.
        const MbmCmdTexts shown = MbmCmdForm_Show(r, 288);
        // A fresh record, so equality proves that the shown texts alone carry all the values.
        _mbmcmdShortStd again;
        ASSERT_EQ(MbmCmdForm_Build(shown, again), MbmCmdField::None) << c.texts.function;
        EXPECT_EQ(again, r) << c.texts.function;
    }
}

TEST(MbmCmdForm, RefusedFields)
{
    struct Case {
        MbmCmdTexts texts;
        MbmCmdField field;
    };
    // All other fields are valid here, so the slave text alone decides the result.
    auto slave = [](const char* s) {
        MbmCmdTexts t = Texts(F03, "1", "1", MbmArea::VB, "0");
        t.slave = s;
        return t;
    };
    // A number is read from its leading digits, so " 12abc" passes as 12 while "x1" does not. The
    // slave ends at 255 and the other numbers at 65535. Bit functions need both parts of the
    // value: "12", "12." and a bit of 70000 are refused, and so is the constant "1" under 05.
    // Function 22 takes a constant for its first mask but not for its second. A poll period runs
    // from 1 to 32767.
    const Case cases[] = {
        {slave("256"), MbmCmdField::Slave},
        {slave("-1"), MbmCmdField::Slave},
        {slave(""), MbmCmdField::Slave},
        {slave("x1"), MbmCmdField::Slave},
        {slave("0"), MbmCmdField::None},
        {slave("255"), MbmCmdField::None},
        {slave(" 12abc"), MbmCmdField::None},
        {Texts(F03, "70000", "1", MbmArea::VB, "0"), MbmCmdField::Address},
        {Texts(F03, "", "1", MbmArea::VB, "0"), MbmCmdField::Address},
        {Texts(F03, "-1", "1", MbmArea::VB, "0"), MbmCmdField::Address},
        {Texts(F03, "1", "70000", MbmArea::VB, "0"), MbmCmdField::Quantity},
        {Texts(F03, "1", "1", -1, "0"), MbmCmdField::FirstArea},
        {Texts(F03, "1", "1", MbmArea::Const, "0"), MbmCmdField::FirstArea},
        {Texts(F03, "1", "1", MbmArea::VB, "70000"), MbmCmdField::FirstValue},
        {Texts(F01, "1", "1", MbmArea::MB, "12"), MbmCmdField::FirstValue},
        {Texts(F01, "1", "1", MbmArea::MB, "12."), MbmCmdField::FirstValue},
        {Texts(F01, "1", "1", MbmArea::MB, "12.70000"), MbmCmdField::FirstValue},
        {Texts(F05, "1", "", MbmArea::Const, "1"), MbmCmdField::FirstValue},
        {Texts(F22, "1", "", MbmArea::VB, "2", "500", -1, "4"), MbmCmdField::SecondArea},
        {Texts(F22, "1", "", MbmArea::VB, "2", "500", MbmArea::Const, "4"), MbmCmdField::SecondArea},
        {Texts(F22, "1", "", MbmArea::VB, "2", "500", MbmArea::MB, ""), MbmCmdField::SecondValue},
        {Texts(F03, "1", "1", MbmArea::VB, "0", "0"), MbmCmdField::Scan},
        {Texts(F03, "1", "1", MbmArea::VB, "0", "40000"), MbmCmdField::Scan},
        {Texts(F03, "1", "1", MbmArea::VB, "0", ""), MbmCmdField::Scan},
    };
    for (const Case& c : cases) {
        _mbmcmdShortStd r;
        // The rows refused for a later field have the valid slave "1", so a record filled in step
        // by step would lose the 77 and fail the comparison.
        r.slave = 77;
        const _mbmcmdShortStd before = r;
        EXPECT_EQ(MbmCmdForm_Build(c.texts, r), c.field) << c.texts.slave << " " << c.texts.address << " "
                                                        << c.texts.firstValue << " " << c.texts.scan;
        // An accepted row does change the record, so there only the returned field is checked.
        if (c.field != MbmCmdField::None)
            EXPECT_EQ(r, before);
    }
}
