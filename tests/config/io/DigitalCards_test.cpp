// The digital input and output card models: card texts, address forms and
// their areas, masks, counters, the bit helpers and state images, and the
// BaseIO.di / BaseIO.do records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/io/DamArea.h"
#include "config/io/DiCards.h"
#include "config/io/DoCards.h"

namespace {

// Stops at the first text that is refused, so later ones aren't read and n is the number accepted.
// The count has to be set before the build, which makes the counters from the cards.
void LoadDi(const std::vector<const char*>& texts)
{
    int n = 0;
    for (const char* t : texts) {
        if (DamDi_CardParse(n, t) != 0)
            break;
        ++n;
    }
    DamDi_CardCountSet(n);
    DamDi_ChannelsBuild();
}

// The same steps for the output cards: parse, set the count, then build.
void LoadDo(const std::vector<const char*>& texts)
{
    int n = 0;
    for (const char* t : texts) {
        if (DamDo_CardParse(n, t) != 0)
            break;
        ++n;
    }
    DamDo_CardCountSet(n);
    DamDo_ChannelsBuild();
}

} // namespace

TEST(DamArea, SizesTagsAndAddresses)
{
    struct Size {
        const char* tag;
        uint16_t count, bytes;
    };
    // Bit areas round up to whole bytes: 10 bits need 2, and 65535 need 8192, which also shows
    // that adding 7 doesn't wrap in 16 bits. The others multiply: AI 2 bytes, ID, cc and aq 4, VB
    // 1. An unknown tag gives 0.
    for (const Size& s : {Size{"I.", 10, 2}, Size{"s.", 8, 1}, Size{"Q.", 0, 0}, Size{"AI", 10, 20},
                          Size{"ID", 3, 12}, Size{"cc", 16, 64}, Size{"VB", 5, 5}, Size{"aq", 2, 8},
                          Size{"XX", 10, 0}, Size{"I.", 65535, 8192}}) {
        EXPECT_EQ(damArea_ByteSize(DamTag(s.tag[0], s.tag[1]), s.count), s.bytes) << s.tag << " " << s.count;
    }
    EXPECT_EQ(damArea_ByteToBit(DamArea::QB), DamTag('Q', '.'));
    EXPECT_EQ(damArea_ByteToBit(DamArea::sB), DamTag('s', '.'));
    // An area without a bit form answers 0.
    EXPECT_EQ(damArea_ByteToBit(DamArea::AI), 0);
    EXPECT_EQ(DamArea::AI, 0x4941);
    EXPECT_EQ(DamArea::IB, 0x4249);

    struct Address {
        const char* text;
        uint16_t area;
        int32_t address;
    };
    // SB and SMB are different areas, told apart by a small or capital s in the tag. Lower-case
    // texts, a missing number and one too large are refused with area 0, while letters after the
    // number are ignored.
    for (const Address& a : {Address{"IB0", 0x4249, 0}, Address{"QB12", 0x4251, 12}, Address{"MB5", 0x424D, 5},
                             Address{"VB100", 0x4256, 100}, Address{"SB3", 0x4273, 3}, Address{"SMB10", 0x4253, 10},
                             Address{"AB1", 0, 0}, Address{"ib0", 0, 0}, Address{"IB", 0, 0}, Address{"I0", 0, 0},
                             Address{"SMB", 0, 0}, Address{"IB7x", 0x4249, 7},
                             Address{"IB99999999999", 0, 0}, Address{"", 0, 0}}) {
        // Starts at -1 so that a refused text has to write the 0 expected below.
        int32_t address = -1;
        EXPECT_EQ(DamArea_FromCardAddress(a.text, address), a.area) << a.text;
        EXPECT_EQ(address, a.address) << a.text;
    }
    struct Mask {
        const char* text;
        uint8_t value;
    };
    // Reading stops at the first character that is no hex digit, so ag gives 0x0A, and a longer
    // number keeps its low byte, so 1FF gives 0xFF. No digits at all, or nine of them, give the
    // default 0x77.
    for (const Mask& m : {Mask{"0F", 0x0F}, Mask{"0x3c", 0x3C}, Mask{"1FF", 0xFF}, Mask{"ag", 0x0A},
                          Mask{"", 0x77}, Mask{"z", 0x77}, Mask{"123456789", 0x77}, Mask{"0x", 0x77}}) {
        EXPECT_EQ(DamArea_HexMask(m.text, 0x77), m.value) << m.text;
    }
}

TEST(DamDiCards, CardsCountersAndFlags)
{
    LoadDi({"IB0"});
    EXPECT_EQ(DamDi_CardCount(), 1);
    EXPECT_EQ(DamDi_Cards()[0].present, 0xFF);
    // Without masks all 8 inputs are present but none can be reversed or counted, so there is
    // nothing to set and the card is free.
    EXPECT_TRUE(DamDi_IsCardFree(0));
    EXPECT_EQ(DamDi_ChnCount(), 8);
    EXPECT_EQ(DamDi_CntCount(), 0);

    LoadDi({"IB2,0F,03,0C"});
    const _damDiCard& c = DamDi_Cards()[0];
    EXPECT_EQ(c.present, 0x0F);
    EXPECT_EQ(c.reversible, 0x03);
    EXPECT_EQ(c.countable, 0x0C);
    EXPECT_EQ(c.byteAddress, 2);
    EXPECT_EQ(c.area, 0x4249);
    EXPECT_EQ(c.Address(), "IB2");
    ASSERT_EQ(DamDi_CntCount(), 2);
    EXPECT_EQ(DamDi_Cnts()[0].label, "I2.2 ( c018 )");
    EXPECT_EQ(DamDi_Cnts()[1].label, "I2.3 ( c019 )");
    // A counter's number is byte * 8 + bit: byte 2 with bit 2 gives 18, and with bit 3 gives 19.
    EXPECT_EQ(DamDi_Cnts()[0].number, 18);
    EXPECT_EQ(DamDi_Cnts()[1].number, 19);
    EXPECT_EQ(DamDi_Cnts()[1].area, DamArea::Counter);
    EXPECT_EQ(DamDi_Cnts()[1].channel, 3);
    EXPECT_FALSE(DamDi_IsCardFree(0));
    EXPECT_TRUE(DamDi_StateIcons());

    LoadDi({"QB1,FF,00,FF"});
    // The countable mask is kept for an output address, but counters and state icons come only
    // with the input area.
    EXPECT_EQ(DamDi_CntCount(), 0);
    EXPECT_TRUE(DamDi_AnyCountable());
    EXPECT_FALSE(DamDi_AnyReversible());
    EXPECT_FALSE(DamDi_StateIcons());

    LoadDi({"IB0,FF,00,FF", "IB1,FF,00,FF"});
    ASSERT_EQ(DamDi_CntCount(), 16);
    // Numbers run on across the cards: counter 9 is card 1, bit 1.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(DamDi_Cnts()[i].number, i);
        EXPECT_EQ(DamDi_Cnts()[i].card, i / 8);
        EXPECT_EQ(DamDi_Cnts()[i].bit, i % 8);
    }
    EXPECT_EQ(DamDi_Cnts()[15].label, "I1.7 ( c015 )");

    // An empty text ends the list; masks that are no numbers keep the defaults.
    LoadDi({"IB0,zz,qq", "IB1", "", "IB3"});
    EXPECT_EQ(DamDi_CardCount(), 2);
    EXPECT_EQ(DamDi_Cards()[0].present, 0xFF);
    EXPECT_EQ(DamDi_Cards()[0].reversible, 0);
    EXPECT_EQ(DamDi_Cards()[2].present, 0); // past the count: cleared
    // An index outside the 32 cards answers 0, just like a text that was read; only the empty text
    // answers -2. A caller can't use the 0 to tell that a card was stored.
    EXPECT_EQ(DamDi_CardParse(32, "IB9"), 0);
    EXPECT_EQ(DamDi_CardParse(-1, "IB9"), 0);
    EXPECT_EQ(DamDi_CardParse(0, ""), -2);
    EXPECT_TRUE(DamDi_IsCardFree(32));
    DamDi_CardCountSet(40);
    // A count above the room is held at 32.
    EXPECT_EQ(DamDi_CardCount(), 32);

    // A long address is cut to 31 bytes with its zero.
    LoadDi({"IB1234567890123456789012345678901234567890"});
    EXPECT_EQ(DamDi_Cards()[0].Address().length(), 31u);
    EXPECT_EQ(DamDi_Cards()[0].address[31], '\0');
    EXPECT_EQ(DamDi_Cards()[0].area, 0); // its number does not fit
}

TEST(DamDiCards, BitHelpersAndImages)
{
    LoadDi({"IB0,7F,55,3C"}); // present 0x7F, reversible 0x55, countable 0x3C
    // Column c holds bit 7 - c.
    EXPECT_TRUE(DamDi_GetBit(0, 7, DamDiBit_Present));
    EXPECT_FALSE(DamDi_GetBit(0, 0, DamDiBit_Present));
    // A column past 7 and an unknown kind read as false.
    EXPECT_FALSE(DamDi_GetBit(0, 8, DamDiBit_Present));
    EXPECT_FALSE(DamDi_GetBit(0, 1, 6));

    struct Set {
        int col, kind;
        bool value;
        int answer;
    };
    // The answer is 3 for a changed setting, 1 for a live bit and 0 when nothing may change. Each
    // kind is checked against its own mask: reversible, countable or present.
    const Set sets[] = {
        {7, DamDiBit_Reverse, true, 3},      // bit 0 reversible
        {6, DamDiBit_Reverse, true, 0},      // bit 1 not reversible
        {5, DamDiBit_CountEnable, true, 3},  // bit 2 countable
        {7, DamDiBit_CountEnable, true, 0},  // bit 0 not countable
        {1, DamDiBit_Live, true, 1},         // bit 6 present
        {0, DamDiBit_Live, true, 0},         // bit 7 absent
        {1, DamDiBit_Present, false, 0},     // not a settable kind
        {-1, DamDiBit_Reverse, true, 0},
    };
    for (const Set& s : sets)
        EXPECT_EQ(DamDi_SetBit(0, s.col, s.value, s.kind), s.answer) << s.col << "/" << s.kind;
    const _damDiCard& c = DamDi_Cards()[0];
    EXPECT_EQ(c.reverse, 0x01);
    EXPECT_EQ(c.countEnable, 0x04);
    EXPECT_EQ(c.live, 0x40);
    // Clearing a bit answers 3 as well, so the answer tells what kind of change was made and not
    // the new value.
    EXPECT_EQ(DamDi_SetBit(0, 7, false, DamDiBit_Reverse), 3);
    EXPECT_EQ(c.reverse, 0);

    // The state image table, row by row: (reversible, inverted, countable, counting).
    LoadDi({"IB0,FF,F0,CC"});
    // The fields are written directly, past the mask checks of DamDi_SetBit. The masks F0 and CC
    // make bits 7 and 6 both reversible and countable, 5 and 4 only reversible, 3 and 2 only
    // countable, and 1 and 0 neither.
    _damDiCard& d = DamDi_Cards()[0];
    d.reverse = 0xA0;     // bits 7 and 5
    d.countEnable = 0x88; // bits 7 and 3
    struct Image {
        int bit, image;
    };
    // bit: reversible / inverted / countable / counting
    for (const Image& im : {Image{0, -1},  // no / - / no
                            Image{4, 0},   // yes / no / no
                            Image{5, 1},   // yes / yes / no
                            Image{2, 2},   // no / - / yes / no
                            Image{3, 3},   // no / - / yes / yes
                            Image{6, 4},   // yes / no / yes / no
                            Image{7, 7}}) {// yes / yes / yes / yes
        EXPECT_EQ(DamDi_BitImage(0, 7 - im.bit), im.image) << im.bit;
    }
    // Only bits 6 and 7 have both abilities, so the four images for that case can't all show at
    // once. Swapping the flags gives the other two: column 1 is bit 6 and column 0 is bit 7.
    d.countEnable = 0x40; // bit 6 counting, not inverted
    d.reverse = 0x80;     // bit 7 inverted, not counting
    EXPECT_EQ(DamDi_BitImage(0, 1), 6);
    EXPECT_EQ(DamDi_BitImage(0, 0), 5);
    EXPECT_EQ(DamDi_BitImage(0, 8), DamDi_NoImage);
}

TEST(DamDoCards, CardsAndMasks)
{
    LoadDo({});
    // An empty list still goes through the count and the build, and leaves no cards behind.
    EXPECT_EQ(DamDo_CardCount(), 0);
    EXPECT_EQ(DamDo_HasPowerOn(), 0);
    EXPECT_EQ(DamDo_ChannelCount(), 0);

    LoadDo({"QB0"});
    EXPECT_EQ(DamDo_Cards()[0].present, 0xFF);
    EXPECT_EQ(DamDo_Cards()[0].powerOnMask, 0);
    EXPECT_EQ(DamDo_ChannelCount(), 8);
    EXPECT_TRUE(DamDo_IsCardFree(0));

    LoadDo({"QB0,0F,03"});
    EXPECT_EQ(DamDo_Cards()[0].present, 0x0F);
    EXPECT_EQ(DamDo_Cards()[0].powerOnMask, 0x03);
    EXPECT_EQ(DamDo_HasPowerOn(), 0x03);
    // Channels are counted from the present mask: 0F has 4 bits set.
    EXPECT_EQ(DamDo_ChannelCount(), 4);
    EXPECT_FALSE(DamDo_IsCardFree(0));

    LoadDo({"QB0,0F,F0", "SB3,1,1", "SMB10", "AB1,FF,FF"});
    // The power-on mask F0 doesn't meet any output of the present mask 0F, so this card has
    // nothing to set.
    EXPECT_TRUE(DamDo_IsCardFree(0));
    const _damDoCard* c = DamDo_Cards();
    EXPECT_EQ(c[1].area, DamArea::sB);
    EXPECT_EQ(c[1].address, 3);
    EXPECT_EQ(c[2].area, DamArea::SB);
    EXPECT_EQ(c[2].address, 10);
    EXPECT_EQ(c[3].area, 0);
    EXPECT_EQ(c[3].Name(), "AB1");
    EXPECT_EQ(DamDo_HasPowerOn(), 0xFF);
    // The mask bits add up to 21. The card AB1 has no known area, but its 8 outputs still count.
    EXPECT_EQ(DamDo_ChannelCount(), 4 + 1 + 8 + 8);

    LoadDo({"QB0,", "", "QB2"});
    EXPECT_EQ(DamDo_CardCount(), 1);
    EXPECT_EQ(DamDo_Cards()[0].present, 0xFF); // an empty mask keeps the default
    EXPECT_EQ(DamDo_Cards()[1].present, 0);
    EXPECT_EQ(DamDo_CardParse(32, "QB1"), 0);
    // As with the input cards, an index past the last answers 0 and an empty text -2.
    EXPECT_EQ(DamDo_CardParse(0, ""), -2);
}

TEST(DigitalRecords, EncodeAndDecode)
{
    uint8_t di[DamDiParam_Bytes];
    _damDiParam p;
    p.reverse = 0x12;
    p.countEnable = 0x34;
    DamDiParam_Encode(p, di);
    // The last two bytes of an input record are written as 0xFF although no field here sets them.
    // The second byte of an output record is written as 0.
    const uint8_t expectedDi[] = {0x12, 0x34, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(di, expectedDi, 4), 0);
    EXPECT_EQ(DamDiParam_Decode(di).countEnable, 0x34);
    uint8_t dout[DamDoParam_Bytes];
    _damDoParam q;
    q.powerOn = 0xA5;
    DamDoParam_Encode(q, dout);
    EXPECT_EQ(dout[0], 0xA5);
    EXPECT_EQ(dout[1], 0);
    EXPECT_EQ(DamDoParam_Decode(dout).powerOn, 0xA5);
}
