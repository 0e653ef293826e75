// The device record: defaults, limits, display texts and the address parser,
// whose answers are compared with glibc's inet_aton.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestUtil.h"
#include "tools/ioconfig/IODevice.h"

namespace {

std::string IpHex(const std::array<uint8_t, 4>& ip)
{
    // Four bytes at two digits each, plus the closing zero.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", ip[0], ip[1], ip[2], ip[3]);
    return buf;
}

TEST(IODevice, DefaultsAndLimits)
{
    CIODevice d;
    EXPECT_EQ(d.GetType(), IODEVICE_Woodhead);
    EXPECT_EQ(d.GetControllerNumber(), 1);
    EXPECT_EQ(d.GetScanInterval(), 200);
    EXPECT_EQ(d.GetIpText(), "127.0.0.1");
    EXPECT_EQ(d.GetStartInput(), 0u);
    EXPECT_EQ(d.GetStartOutput(), 0u);
    EXPECT_EQ(d.GetInputCount(), 8);
    EXPECT_EQ(d.GetOutputCount(), 8);

    // Types outside 1 to 4 are moved to the nearer end: -7 becomes 1 and 1000 becomes 4.
    const std::pair<int, int> types[] = {{-7, 1}, {0, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {1000, 4}};
    for (auto [in, want] : types) {
        d.SetType(in);
        EXPECT_EQ(d.GetType(), want) << in;
    }
    // The setter takes an unsigned value, so -1 arrives as 4294967295 and ends at the upper limit,
    // not the lower one.
    const std::pair<int, int> scans[] = {{5, 20}, {20, 20}, {500, 500}, {10000, 10000}, {20000, 10000}, {-1, 10000}};
    for (auto [in, want] : scans) {
        d.SetScanInterval(static_cast<unsigned>(in));
        EXPECT_EQ(d.GetScanInterval(), want) << in;
    }
    // Blanks around the number and a plus sign are accepted. Too large a number gives 255, even
    // one too long for an int; a negative one, or text that is not wholly a number, gives 0.
    const std::pair<const char*, int> octets[] = {{"12", 12},  {" 7 ", 7},  {"255", 255}, {"256", 255},
                                                  {"99999999999999", 255}, {"-3", 0}, {"abc", 0}, {"1x", 0},
                                                  {"", 0},   {"+9", 9}};
    for (auto [in, want] : octets) {
        d.SetIpOctet(2, in);
        EXPECT_EQ(d.GetIp()[2], want) << in;
    }
    EXPECT_EQ(IODevice_TypeName(0), "Unknown Device");
    EXPECT_EQ(IODevice_TypeName(2), "Woodhead RJLnxx  TEN-888-R18-05");

    CIODevice copy;
    // The count is moved off its default first, so the comparison would fail if CopyFrom left it
    // out.
    d.SetInputCount(3);
    copy.CopyFrom(d);
    EXPECT_TRUE(copy == d);
}

TEST(IODevice, DisplayTexts)
{
    struct Case {
        int type;
        uint32_t startIn;
        int inputs;
        uint32_t startOut;
        int outputs;
        const char* in;
        const char* out;
    };
    // The last address is start plus count minus one: 16 and 8 give X23. The count is padded to
    // three places. A count of 0 shows "N/A", and type 1 shows it for both sides whatever its
    // counts are.
    const Case cases[] = {
        {2, 16, 8, 0, 8, "  8 Inputs, X16 - X23", "  8 Outputs, Y0 - Y7"},
        {3, 0, 0, 4, 12, "N/A", " 12 Outputs, Y4 - Y15"},
        {2, 0, 200, 0, 0, "200 Inputs, X0 - X199", "N/A"},
        {4, 3, 2, 5, 2, "  2 Inputs, AI3 - AI4", "  2 Outputs, AO5 - AO6"},
        {1, 0, 8, 0, 8, "N/A", "N/A"},
    };
    for (const Case& c : cases) {
        CIODevice d;
        d.SetType(c.type);
        d.SetStartInput(c.startIn);
        d.SetInputCount(c.inputs);
        d.SetStartOutput(c.startOut);
        d.SetOutputCount(c.outputs);
        EXPECT_EQ(d.GetInputsText(), c.in);
        EXPECT_EQ(d.GetOutputsText(), c.out);
    }
}

TEST(IODevice, AddressTexts)
{
    // Cases where the answer follows glibc, and the deviations where a leading
    // part above 255 spills into the byte before it (glibc refuses those).
    const std::pair<const char*, const char*> cases[] = {
        {"10.1", "0a000001"},      {"0x7f.1", "7f000001"},   {"1.2.3.256", nullptr}, {"1.2.3.4.5", nullptr},
        {"1.2.3.4 junk", "01020304"}, {"4294967295", "ffffffff"}, {"4294967296", nullptr}, {"0x100000000", nullptr},
        {"192.0.2.10", "c000020a"}, {"010.0x10.1", "08100001"}, {"1.65535", "0100ffff"}, {"1.2.65535", "0102ffff"},
        {"1.2.65536", nullptr},    {"1.16777216", nullptr},  {"08", nullptr},        {"0x", nullptr},
        {" 1.2.3.4", nullptr},     {"1.2.3.4x", nullptr},    {"", nullptr},          {"1..2", nullptr},
    };
    for (auto [text, want] : cases) {
        // The array is filled with 9s, so a refused text can be shown to leave the caller's
        // address untouched.
        std::array<uint8_t, 4> ip{9, 9, 9, 9};
        const bool ok = IODevice_ParseIp(text, ip);
        EXPECT_EQ(ok, want != nullptr) << text;
        if (want)
            EXPECT_EQ(IpHex(ip), want) << text;
        else
            EXPECT_EQ(IpHex(ip), "09090909") << text;
    }
    // The part above 255 is ORed into the byte before it, not added. In "1.256.3", 256 is 0x100:
    // its low byte 00 stays in place and the carried 1 meets a 1, giving 01; in "2.256.3" it meets
    // a 2 and gives 03. For the first part there is no byte before it, so 300 (0x12c) simply
    // becomes 2c.
    const std::pair<const char*, const char*> deviations[] = {
        {"1.256.3", "01000003"}, {"2.256.3", "03000003"}, {"1.300.2.3", "012c0203"},
        {"300.1.2.3", "2c010203"}, {"256.1", "00000001"}, {"0x1ff.0", "ff000000"},
    };
    for (auto [text, want] : deviations) {
        std::array<uint8_t, 4> ip{};
        ASSERT_TRUE(IODevice_ParseIp(text, ip)) << text;
        EXPECT_EQ(IpHex(ip), want) << text;
    }
    CIODevice d;
    // A refused text keeps the address that was set before.
    EXPECT_FALSE(d.SetIpAddress("1.2.3.256"));
    EXPECT_EQ(d.GetIpText(), "127.0.0.1");
    EXPECT_TRUE(d.SetIpAddress("192.0.2.20"));
    EXPECT_EQ(d.GetIpText(), "192.0.2.20");
}

// Texts of digits, x, X, a-f, dots and blanks, many of them dotted numbers.
std::vector<std::string> GeneratedAddressTexts()
{
    // The seed is fixed and pick uses a plain remainder. The standard defines the output of
    // mt19937 but not that of its distributions, so this gives the same texts with every library.
    std::mt19937 rng(20240611);
    const std::string alphabet = "0123456789xXabcdef. ";
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::string> texts;
    for (int i = 0; i < 4000; ++i) {
        std::string t;
        const int len = 1 + pick(14);
        for (int k = 0; k < len; ++k)
            t += alphabet[pick(static_cast<int>(alphabet.size()))];
        texts.push_back(t);
    }
    for (int i = 0; i < 5000; ++i) {
        std::string t;
        // Up to five parts, one more than an address may have, so that some texts are refused for
        // their length.
        const int parts = 1 + pick(5);
        for (int p = 0; p < parts; ++p) {
            if (p)
                t += '.';
            const int kind = pick(4);
            // A quarter of the values span the full 32 bits. Of the rest, two thirds lie below 260
            // and one third below 70000, which gathers them around the limits 255 and 65535.
            const unsigned v = pick(4) == 0 ? rng() : static_cast<unsigned>(pick(pick(3) ? 260 : 70000));
            char buf[32];
            if (kind == 0)
                std::snprintf(buf, sizeof buf, "0x%x", v);
            else if (kind == 1)
                std::snprintf(buf, sizeof buf, "0%o", v);
            else if (kind == 2)
                std::snprintf(buf, sizeof buf, "0X%X", v);
            else
                std::snprintf(buf, sizeof buf, "%u", v);
            t += buf;
        }
        // One text in six gets a tail. After a blank, anything may follow the address; the lone
        // "a" is junk behind a decimal or octal part but one more digit behind a hexadecimal one.
        if (pick(6) == 0)
            t += pick(2) ? " abc" : "a";
        texts.push_back(t);
    }
    return texts;
}

TEST(IODevice, AddressesAgreeWithInetAton)
{
    const std::vector<std::string> texts = GeneratedAddressTexts();
    // All texts go to the script in one run, one per line, and its answers are read back in the
    // same order.
    std::string input;
    for (const std::string& t : texts)
        input += t + "\n";
    std::string out;
    const std::string script = testutil::TestsDir() + "/tools/ioconfig/inet_aton_check.py";
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(script), &out, &input), 0);
    std::istringstream lines(out);
    int compared = 0, accepted = 0, spilled = 0;
    for (const std::string& text : texts) {
        // An answer is "ok" with the address in hex, or "err", followed by one more word. All its
        // words must be read even when they are not needed, or the next text would be matched with
        // the wrong answer.
        std::string result, lead;
        ASSERT_TRUE(lines >> result) << "no answer for " << text;
        std::string hex;
        if (result == "ok")
            lines >> hex;
        lines >> lead;
        std::array<uint8_t, 4> ip{};
        const bool ok = IODevice_ParseIp(wxString::FromUTF8(text), ip);
        // This word marks the texts whose results differ by design, so they are counted apart and
        // left out of the comparison.
        if (lead == "lead") {
            // glibc refuses a leading part above 255; here it spills over.
            EXPECT_EQ(result, "err") << text;
            // Adds 1 only for texts the parser accepted; a marked text can still be refused for
            // another reason.
            spilled += ok;
            continue;
        }
        ++compared;
        EXPECT_EQ(ok, result == "ok") << "'" << text << "'";
        if (ok && result == "ok") {
            ++accepted;
            EXPECT_EQ(IpHex(ip), hex) << "'" << text << "'";
        }
    }
    // The generated table is large enough and holds accepted, refused and
    // spilled-over texts alike.
    EXPECT_GT(compared, 5000);
    // Without these lower bounds, a change to the generator could leave almost nothing but refused
    // texts, and the test would still pass.
    EXPECT_GT(accepted, 500);
    EXPECT_GT(spilled, 100);
}

} // namespace
