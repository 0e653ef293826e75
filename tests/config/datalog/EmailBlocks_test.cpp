// The e-mail blocks: the account with its checks, the signature, the
// receivers with their events text, sorts and clipboard record, and the
// receiver dialog's rules over the model's tables.
#include <gtest/gtest.h>

#include <cstring>

#include "config/datalog/EmailBlocks.h"
#include "config/doc/model/MachineComm.h"
#include "tests/common/TestUtil.h"
#include "tests/config/datalog/EmailReceiverRecord.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Checks the e-mail account, signature and receivers as stored bytes, then the receiver dialog's
// rules against a loaded model. Good supplies an account that passes the checks, and the account
// test spoils it field by field to see which refusal comes back. Receiver lists go through the
// block, the sorts and the clipboard record, and MailAddresses turns each result into texts that
// can be compared. The model test has to load its configuration first, because the trigger ranges
// and reserved events are looked up there.
EmailAccount Good()
{
    EmailAccount a;
    a.service = "smtp.example.org";
    a.port = "25";
    a.name = "user";
    a.password = "secret";
    a.from = "a@b.c";
    return a;
}

using emailtest::Receiver;

// Only the address survives here, so tests that need to tell equal addresses apart look at
// triggerMode as well.
std::vector<std::string> MailAddresses(const std::vector<_str_eMailTox1>& v)
{
    std::vector<std::string> out;
    for (const auto& r : v)
        out.push_back(EmailTo_Address(r).ToStdString());
    return out;
}

} // namespace

TEST(EmailSend, ChecksInOrderAndStoresTheAccount)
{
    // Ports 1 to 65534 pass, and the whole text must be the number, so 12a is refused. A sender
    // needs one @ with text before it and a dotted domain without an empty part; a server must be
    // an ASCII name and not an IPv4 address. The last two rows hold several faults at once and fix
    // the order of the checks: port, sender, server.
    const struct {
        const char* what;
        const char* port;
        const char* from;
        const char* server;
        EmailRefusal refusal;
    } cases[] = {
        {"port 0", "0", "a@b.c", "smtp.example.org", EmailRefusal::Port},
        {"port 65535", "65535", "a@b.c", "smtp.example.org", EmailRefusal::Port},
        {"port -1", "-1", "a@b.c", "smtp.example.org", EmailRefusal::Port},
        {"port 12a", "12a", "a@b.c", "smtp.example.org", EmailRefusal::Port},
        {"port empty", "", "a@b.c", "smtp.example.org", EmailRefusal::Port},
        {"port 1", "1", "a@b.c", "smtp.example.org", EmailRefusal::None},
        {"port 65534", "65534", "a@b.c", "smtp.example.org", EmailRefusal::None},
        {"sender a@bc", "25", "a@bc", "smtp.example.org", EmailRefusal::Sender},
        {"sender a@b..c", "25", "a@b..c", "smtp.example.org", EmailRefusal::Sender},
        {"sender a@@b.c", "25", "a@@b.c", "smtp.example.org", EmailRefusal::Sender},
        {"sender @b.c", "25", "@b.c", "smtp.example.org", EmailRefusal::Sender},
        {"sender with blank", "25", "a b@c.d", "smtp.example.org", EmailRefusal::Sender},
        {"server IPv4", "25", "a@b.c", "192.168.0.1", EmailRefusal::Server},
        {"server a..b.c", "25", "a@b.c", "a..b.c", EmailRefusal::Server},
        {"server a b.c", "25", "a@b.c", "a b.c", EmailRefusal::Server},
        {"server not ASCII", "25", "a@b.c", "邮件.cn", EmailRefusal::Server},
        {"server empty", "25", "a@b.c", "", EmailRefusal::Server},
        {"port before sender", "0", "@", "", EmailRefusal::Port},
        {"sender before server", "25", "@", "", EmailRefusal::Sender},
    };
    for (const auto& c : cases) {
        // A fresh good account for each row leaves only the three fields below as a possible
        // reason for refusal.
        EmailAccount a = Good();
        a.port = wxString::FromUTF8(c.port);
        a.from = wxString::FromUTF8(c.from);
        a.service = wxString::FromUTF8(c.server);
        uint8_t block[EmailSend_Bytes];
        // The server name starts at byte 0, so 0xEE still standing there after a refusal means the
        // checks ran before the first store.
        std::memset(block, 0xEE, sizeof block);
        EXPECT_EQ(EmailSend_Encode(a, block), c.refusal) << c.what;
        if (c.refusal != EmailRefusal::None)
            EXPECT_EQ(block[0], 0xEE) << c.what << ": nothing written";
    }

    // Blanks around texts are trimmed, also when a check refuses.
    EmailAccount a = Good();
    a.port = " 25 ";
    a.from = " a@b.c ";
    a.service = " 1.2.3.4 ";
    uint8_t block[EmailSend_Bytes] = {};
    // The encoder trims the caller's own account, so the shortened texts stay with the caller
    // although the server is refused as an IPv4 address.
    EXPECT_EQ(EmailSend_Encode(a, block), EmailRefusal::Server);
    EXPECT_EQ(a.port, "25");
    EXPECT_EQ(a.from, "a@b.c");
    EXPECT_EQ(a.service, "1.2.3.4");

    // The stored layout, an empty user name and password as NUL bytes.
    a = Good();
    a.port = " 25 ";
    a.name = "";
    a.password = "";
    ASSERT_EQ(EmailSend_Encode(a, block), EmailRefusal::None);
    // The server name has bytes 0 to 31 and the port follows as a word, low byte first: 25 is 19
    // 00.
    EXPECT_EQ(testutil::Hex(block + 32, 2), "19 00");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 17), std::string("smtp.example.org\0", 17));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 82), 6), std::string("a@b.c\0", 6));
    // The user name takes 32 bytes from 34 and the password 16 from 66, which brings the sender to
    // 82. Both being empty, all 48 bytes must be zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 34), 48), std::string(48, '\0'));
    EmailAccount back;
    ASSERT_TRUE(EmailSend_Decode(block, back));
    EXPECT_EQ(back.port, "25");
    EXPECT_EQ(back.service, "smtp.example.org");
    EXPECT_EQ(back.from, "a@b.c");

    // A full-width password has no terminator and reads back whole; a text
    // without a CP936 form is refused.
    a = Good();
    a.password = "0123456789abcdef";
    ASSERT_EQ(EmailSend_Encode(a, block), EmailRefusal::None);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 66), 16), "0123456789abcdef");
    // The password fills bytes 66 to 81 to the last one. The decoder has to stop at the field's
    // width, or it would run on into the sender at 82.
    ASSERT_TRUE(EmailSend_Decode(block, back));
    EXPECT_EQ(back.password, "0123456789abcdef");
    a = Good();
    a.name = wxString::FromUTF8("\xF0\x9F\x98\x80"); // an emoji
    EXPECT_EQ(EmailSend_Encode(a, block), EmailRefusal::Text);
}

TEST(EmailFoot, CutOnACharacterBoundary)
{
    // The character takes two bytes in CP936, so 150 of them need 300 bytes and the field keeps
    // the first 100. They fill it without a terminator.
    wxString footer;
    for (int i = 0; i < 150; ++i)
        footer += wxString::FromUTF8("签");
    char field[EmailFoot_Bytes];
    ASSERT_TRUE(EmailText_ToField(footer, field, sizeof field));
    wxString back;
    ASSERT_TRUE(EmailText_FromField(field, sizeof field, back));
    EXPECT_EQ(back, footer.Left(100));
    // An odd width never splits a double-byte character.
    char even[6];
    ASSERT_TRUE(EmailText_ToField(wxString::FromUTF8("a签签签"), even, sizeof even));
    // One byte for the letter and two for each of two characters make 5. The third character would
    // need two more, so the sixth byte stays NUL and does not take half of it.
    EXPECT_EQ(std::string(even, 6), std::string("a\xC7\xA9\xC7\xA9\0", 6));
}

TEST(EmailTo, BlockEventsAndSorts)
{
    std::vector<_str_eMailTox1> four = {Receiver("b@x.y", 2, 0, 1), Receiver("a@x.y", 1), Receiver("ab@x.y", 3),
                                        Receiver("a@x.y", 2)};
    uint8_t block[EmailTo_Bytes];
    std::memset(block, 0xEE, sizeof block);
    EmailTo_Encode(four, block);
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[1], 0);
    // Two bytes with the count come before the records of 40 bytes. The first record therefore has
    // its trigger mode at byte 2 and its event mask, 4 bytes into the record, at byte 6.
    EXPECT_EQ(block[2], 2);
    EXPECT_EQ(block[6], 1);
    for (size_t i = 2 + 4 * 40; i < EmailTo_Bytes; ++i)
        ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(MailAddresses(EmailTo_Decode(block)), MailAddresses(four));
    // A stored count above six takes the six records the block holds.
    block[0] = 200;
    // The records behind the first four are all zero and still count: the result follows the
    // bounded count, not the contents.
    EXPECT_EQ(EmailTo_Decode(block).size(), 6u);

    // Bit 0 is the leftmost digit. Bits 0 to 7 stand before the dash and 8 to 23 after it, so bit
    // 8 opens the second part; bits 24 to 31 are not shown, as the last row proves.
    const struct {
        uint32_t mask;
        const char* text;
    } masks[] = {{0, "0000 0000 - 0000 0000 0000 0000"},
                 {1u << 0, "1000 0000 - 0000 0000 0000 0000"},
                 {1u << 1 | 1u << 8, "0100 0000 - 1000 0000 0000 0000"},
                 {0x00FFFFFF, "1111 1111 - 1111 1111 1111 1111"},
                 {1u << 23 | 0xFF000000u, "0000 0000 - 0000 0000 0000 0001"}};
    for (const auto& m : masks)
        EXPECT_EQ(EmailEvents_Text(m.mask), m.text) << m.mask;

    std::vector<_str_eMailTox1> v = four;
    EmailTo_SortByAddress(v, true);
    EXPECT_EQ(MailAddresses(v), (std::vector<std::string>{"a@x.y", "a@x.y", "ab@x.y", "b@x.y"}));
    EXPECT_EQ(v[0].triggerMode, 1) << "equal keys keep their order";
    EmailTo_SortByAddress(v, false);
    EXPECT_EQ(MailAddresses(v), (std::vector<std::string>{"b@x.y", "ab@x.y", "a@x.y", "a@x.y"}));
    EXPECT_EQ(v[2].triggerMode, 1);
    EmailTo_SortByTrigger(v, false);
    EXPECT_EQ(MailAddresses(v), (std::vector<std::string>{"ab@x.y", "b@x.y", "a@x.y", "a@x.y"}));
    // Bytes compare unsigned, and a full 32-byte address has no NUL.
    _str_eMailTox1 high = Receiver("\xC7\xA9@x.y");
    _str_eMailTox1 full{};
    std::memset(full.toAddr, 'z', sizeof full.toAddr);
    // As signed characters 0xC7 would be negative and sort first; it has to come last. The address
    // of 32 z's also needs a comparison that ends at the field's width.
    v = {high, Receiver("z@x.y"), full};
    EmailTo_SortByAddress(v, true);
    EXPECT_EQ(v[0].toAddr[1], '@');
    EXPECT_EQ(v[1].toAddr[31], 'z');
    EXPECT_EQ(static_cast<uint8_t>(v[2].toAddr[0]), 0xC7);
}

TEST(EmailTo, ClipboardRecord)
{
    const std::vector<_str_eMailTox1> four = {Receiver("a@x.y"), Receiver("b@x.y"), Receiver("c@x.y"), Receiver("d@x.y")};
    const std::string record = EmailToClip_Build(four, {0, 2, 3});
    // Three of the four receivers are chosen: 12 + 3 * 40 = 132, which is the 84 in the head's
    // second word.
    ASSERT_EQ(record.size(), 12u + 120u);
    EXPECT_EQ(testutil::Hex(record.substr(0, 12)), "01 00 00 00 84 00 00 00 03 00 00 00");
    std::vector<_str_eMailTox1> parsed;
    ASSERT_TRUE(EmailToClip_Parse(record, parsed));
    EXPECT_EQ(MailAddresses(parsed), (std::vector<std::string>{"a@x.y", "c@x.y", "d@x.y"}));

    std::string badSize = record;
    badSize[4] = 0x85;
    std::string badWord = record;
    badWord[0] = 2;
    // The size word is held against the count and not against the bytes present. A record cut to
    // 97 bytes still says 132 and 3, and gives the two whole records it holds; 0x85 (133) does not
    // fit a count of 3 and is refused.
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
        size_t n;
    } cases[] = {{"the record", record, true, 3},
                 {"cut after two records", record.substr(0, 12 + 80 + 5), true, 2},
                 {"size field not 12 + 40n", badSize, false, 0},
                 {"format word 2", badWord, false, 0},
                 {"short head", record.substr(0, 8), false, 0}};
    for (const auto& c : cases) {
        // One record is there beforehand, so an accepted parse must replace the list and not
        // append to it.
        std::vector<_str_eMailTox1> out(1);
        EXPECT_EQ(EmailToClip_Parse(c.bytes, out), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(out.size(), c.n) << c.what;
    }
}

// Adds nothing to ModelTest; it only gives the receiver rules their own suite.
class EmailModelTest : public ModelTest
{
};

TEST_F(EmailModelTest, ReceiverDialogRules)
{
    // Entries are divided by bars, and an entry's place is its trigger mode, so these four are
    // modes 0 to 3. Mode 3 asks for 5000 as its upper limit and comes out as 1000 below.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[EMAIL]\ntoTriggerProp=<None>,0,0|ExTrigger,0,0|Minute_Ex,10,1000|Hour_Ex,1,5000\n"));
    const EmailCfg& mail = cfgMachine().email;
    const struct {
        int mode;
        int lowest, highest;
    } ranges[] = {{0, 0, 0}, {1, 0, 0}, {2, 10, 1000}, {3, 1, 1000}, {4, 0, 0}, {-1, 0, 0}};
    for (const auto& r : ranges) {
        int lo = -1, hi = -1;
        EmailTrigger_Range(mail, r.mode, lo, hi);
        EXPECT_EQ(lo, r.lowest) << r.mode;
        EXPECT_EQ(hi, r.highest) << r.mode;
    }
    EXPECT_EQ(EmailTrigger_Mode(mail, 3), 3);
    // Mode 4 lies past the last entry and falls back to mode 0.
    EXPECT_EQ(EmailTrigger_Mode(mail, 4), 0);
    EXPECT_EQ(EmailDlog_Count(4), 4);
    EXPECT_EQ(EmailDlog_Count(40), 16);

    // System events 0 and 1 are named, 2 to 7 reserved; four data logs.
    EXPECT_FALSE(EmailEvent_IsReserved(mail, 0));
    EXPECT_TRUE(EmailEvent_IsReserved(mail, 2));
    bool boxes[24] = {};
    boxes[0] = true;
    // All 16 data-log boxes are ticked although the call below names only four logs, so the extra
    // ticks have to be dropped.
    for (int k = 0; k < 16; ++k)
        boxes[8 + k] = true;
    const uint32_t stored = 0xFF000000u | 1u << 5 | 1u << 1;
    // Bit 0 comes from its ticked box, and bit 1 is cleared because its box is not ticked. Bit 5
    // is reserved and keeps its stored value, bits 8 to 11 are the four data logs, and the stored
    // top byte is dropped: 0x0F21 in all.
    const uint32_t mask = EmailReceiver_Mask(mail, stored, boxes, 4);
    EXPECT_EQ(mask, 1u << 0 | 1u << 5 | 0xFu << 8) << std::hex << mask;
}
