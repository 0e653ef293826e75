// The three controller blocks as page values and bytes, and the clipboard record.
#include <array>
#include <cstring>
#include <gtest/gtest.h>

#include "config/controller/ControllerBlocks.h"
#include "config/doc/model/MachineComm.h"

using namespace std::string_literals;

namespace {

// Checks the controller block functions in both directions: stored bytes are read into page
// values, and page values are written back to bytes. The helper builds a zeroed TCP block from
// offset and byte string pairs, and it supplies both the inputs and the expected results. Write
// tests fill the output with a nonzero pattern first, so a byte the function leaves alone shows up
// in the comparison. Refused input is checked against a copy of the buffer taken before the call.
std::array<uint8_t, TcpHwBytes> Block(std::initializer_list<std::pair<size_t, std::string>> fields)
{
    std::array<uint8_t, TcpHwBytes> b{};
    // The copy has no bounds check, so an offset plus its length must stay within TcpHwBytes.
    // Bytes no field names stay zero, and a later field overwrites an earlier one.
    for (const auto& [at, bytes] : fields)
        std::memcpy(b.data() + at, bytes.data(), bytes.size());
    return b;
}

} // namespace

TEST(McuBlock, ValuesAndBytes)
{
    const uint8_t stored[McuBlockBytes] = {5, 200, 12, 7, 8, 9};
    const McuValues v = McuBlock_Read(stored);
    EXPECT_EQ(v.scanTime, 5);
    EXPECT_EQ(v.watchDog, 200);
    EXPECT_EQ(v.lowPower, 12);
    uint8_t out[McuBlockBytes];
    // The pattern proves that the last three bytes are written as zeros and not just skipped.
    std::memset(out, 0xEE, sizeof out);
    McuBlock_Write({100, 255, 21}, out);
    const uint8_t want[McuBlockBytes] = {100, 255, 21, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, want, sizeof out));
}

// Each limit is held to 0..255, so -5 becomes 0 and 400 becomes 255. A maximum below the minimum
// is raised to it, as 30 and 10 give 30..30. Two zero limits fall back to 12..21.
TEST(McuBlock, LowPowerRangeHeldToAByte)
{
    struct Case {
        int min, max, unit;
        int wantMin, wantMax;
        bool tenths;
    } cases[] = {
        {12, 21, 0, 12, 21, false},
        {100, 240, 1, 100, 240, true},
        {-5, 400, 0, 0, 255, false},
        {30, 10, 0, 30, 30, false},  // a maximum below the minimum
        {0, 0, 0, 12, 21, false},    // no model loaded
    };
    for (const Case& c : cases) {
        McuCfg m;
        m.sysVoltageMin = c.min;
        m.sysVoltageMax = c.max;
        m.voltageUnit = c.unit;
        const McuLowPowerRange r = McuBlock_LowPowerRange(m);
        EXPECT_EQ(r.min, c.wantMin) << c.min;
        EXPECT_EQ(r.max, c.wantMax) << c.max;
        EXPECT_EQ(r.tenths, c.tenths);
    }
}

TEST(InputFilter, FilterCodesTheirTimesAndSelections)
{
    // From code 1 on, each time is twice the one before: code 1 is 0.2, code 4 is 1.6 and code 7
    // is 12.8.
    const char* times[] = {"0.0", "0.2", "0.4", "0.8", "1.6", "3.2", "6.4", "12.8"};
    ASSERT_EQ(FilterCode_Texts().size(), 8u);
    for (int code = 0; code < FilterCode_Count; ++code)
        EXPECT_EQ(FilterCode_Texts()[code], times[code]);
    EXPECT_EQ(FilterCode_Texts()[FilterCode_None], "0.0");
    // Each entry covers four inputs, two entries to an input byte: index 5 is the upper half of
    // byte 2, "I2.4 - 7".
    const char* labels[] = {"I0.0 - 3", "I0.4 - 7", "I1.0 - 3", "I1.4 - 7",
                            "I2.0 - 3", "I2.4 - 7", "I3.0 - 3", "I3.4 - 7"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(InputFilter_Labels()[i], labels[i]);

    // A stored code selects its own index; one the list does not have selects
    // nothing and is kept when written back without a pick.
    const struct {
        FilterCode stored;
        int selection;
        int picked;
        FilterCode written;
    } cases[] = {{0, 0, -1, 0}, {7, 7, -1, 7}, {3, 3, 5, 5}, {8, -1, -1, 8}, {0xFF, -1, -1, 0xFF}, {9, -1, 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        const int selection = FilterCode_Selection(c.stored);
        EXPECT_EQ(selection, c.selection);
        // A picked value of -1 stands for no pick, so the selection just read is passed back.
        // Stored 8 gives selection -1 and is written as 8 again, while stored 9 with entry 7
        // picked is written as 7.
        EXPECT_EQ(FilterCode_OfSelection(c.picked < 0 ? selection : c.picked, c.stored), c.written);
    }
}

TEST(TcpHw, ReadShowsPageOrderAndBoundedNames)
{
    const auto b = Block({{TcpHwDhcp, "\x00"s},
                          {TcpHwIp, "\x0A\x00\x00\x05"s},
                          {TcpHwGateway, "\x0A\x00\x00\x01"s},
                          {TcpHwMask, "\xFF\xFF\xFF\x00"s},
                          {TcpHwDns1, "\x08\x08\x08\x08"s},
                          {TcpHwDns2, "\x01\x01\x01\x01"s},
                          {TcpHwHostName, "ABCDEFGHIJKLMNOP"}});  // 16 bytes, no zero
    const TcpHwValues v = TcpHw_Read(b.data());
    EXPECT_FALSE(v.dhcp);
    EXPECT_EQ(v.ip, "10.0.0.5");
    EXPECT_EQ(v.mask, "255.255.255.0");
    EXPECT_EQ(v.gateway, "10.0.0.1");
    EXPECT_EQ(v.dns1, "8.8.8.8");
    EXPECT_EQ(v.dns2, "1.1.1.1");
    // The sixteenth byte is never taken as text, so the final "P" is dropped even though the field
    // holds no terminator.
    EXPECT_EQ(v.hostName, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(v.userName, "Dolmar");  // empty reads the default
    // Only 1 reads as on; 2 reads as off. The temporary block lives until the end of the full
    // expression, so the pointer from data() is still valid during the read.
    EXPECT_TRUE(TcpHw_Read(Block({{0, "\x01"s}}).data()).dhcp);
    EXPECT_FALSE(TcpHw_Read(Block({{0, "\x02"s}}).data()).dhcp);
}

TEST(TcpHw, WriteTable)
{
    struct Case {
        const char* what;
        TcpHwValues in;
        bool ok;
        std::array<uint8_t, TcpHwBytes> want;
        wxString host, user;
    };
    TcpHwValues dhcp;
    dhcp.hostName = "  pump ";
    dhcp.userName = "";
    dhcp.ip = "not an address";
    TcpHwValues fixed;
    fixed.dhcp = false;
    fixed.hostName = "";
    fixed.userName = "op";
    fixed.ip = " 10.0.0.5 ";
    fixed.mask = "255.255.255.0";
    fixed.gateway = "10.0.0.1";
    fixed.dns1 = "8.8.8.8";
    fixed.dns2 = "0.0.0.0";
    TcpHwValues badGateway = fixed;
    badGateway.gateway = "10.0.0.256";
    TcpHwValues badMask = fixed;
    badMask.mask = "255.255.255";
    TcpHwValues wide = dhcp;
    // Eight characters of two bytes need 16, but one byte is kept for the terminator. Fifteen
    // bytes hold seven whole characters, so the eighth is dropped instead of being split.
    wide.hostName = wxString::FromUTF8("水泵水泵水泵水泵");  // 16 bytes in CP936
    TcpHwValues unconvertible = dhcp;
    unconvertible.userName = wxString::FromUTF8("\xF0\x9F\x98\x80");

    const Case cases[] = {
        {"dhcp on ignores the addresses", dhcp, true,
         Block({{0, "\x01"s}, {TcpHwHostName, "pump"}, {TcpHwUserName, "Dolmar"}}), "pump", "Dolmar"},
        {"static addresses in block order", fixed, true,
         Block({{TcpHwIp, "\x0A\x00\x00\x05"s},
                {TcpHwMask, "\xFF\xFF\xFF\x00"s},
                {TcpHwGateway, "\x0A\x00\x00\x01"s},
                {TcpHwDns1, "\x08\x08\x08\x08"s},
                {TcpHwHostName, "_blank_name"},
                {TcpHwUserName, "op"}}),
         "_blank_name", "op"},
        {"a gateway above 255", badGateway, false, {}, "_blank_name", "op"},
        {"a short mask", badMask, false, {}, "_blank_name", "op"},
        {"a wide name cut on a character boundary", wide, true,
         Block({{0, "\x01"s}, {TcpHwUserName, "Dolmar"}}), wxString::FromUTF8("水泵水泵水泵水"), "Dolmar"},
        {"a name without an 8-bit form", unconvertible, false, {}, "pump", ""},
    };
    // Each case is copied because TcpHw_Write changes the values passed to it, putting the names
    // it settled on back into them.
    for (Case c : cases) {
        std::array<uint8_t, TcpHwBytes> out;
        out.fill(0xEE);
        const auto before = out;
        EXPECT_EQ(TcpHw_Write(c.in, out.data()), c.ok) << c.what;
        // The host name is compared for refused cases too: it is trimmed or replaced by
        // "_blank_name" even when the write then fails. The user name is compared only after a
        // successful write.
        EXPECT_EQ(c.in.hostName, c.host) << c.what;
        if (c.ok) {
            // The expected block leaves this host name zero. Its length is checked separately,
            // then the field is cleared so that the whole block comparison still covers the other
            // bytes.
            if (c.host == wxString::FromUTF8("水泵水泵水泵水")) {
                std::string bytes(reinterpret_cast<const char*>(out.data() + TcpHwHostName), 16);
                EXPECT_EQ(bytes.find('\0'), 14u) << c.what;  // 14 bytes, then zeros
                std::memset(out.data() + TcpHwHostName, 0, 16);
            }
            EXPECT_EQ(out, c.want) << c.what;
            EXPECT_EQ(c.in.userName, c.user) << c.what;
        } else {
            EXPECT_EQ(out, before) << c.what;
        }
    }
    EXPECT_EQ(fixed.ip, " 10.0.0.5 ");  // the table worked on copies
}

TEST(ClipRecord, PackAndCheckedUnpack)
{
    // Both names fill their 16 bytes, so the last character of each has to give way to a
    // terminator.
    auto block = Block({{TcpHwHostName, "ABCDEFGHIJKLMNOP"}, {TcpHwUserName, "QRSTUVWXYZ012345"}});
    TcpHw_ForceTerminators(block.data());
    EXPECT_EQ(block[TcpHwHostName + 15], 0);
    EXPECT_EQ(block[TcpHwUserName + 15], 0);
    const std::string record = ClipRecord_Pack(block.data(), TcpHwBytes, TcpHwClipBytes);
    ASSERT_EQ(record.size(), 64u);
    // The header is two little-endian 32-bit numbers: 1 for the kind and 0x40 for the size, which
    // equals the 64 bytes of the whole record.
    EXPECT_EQ(record.substr(0, 8), std::string("\x01\0\0\0\x40\0\0\0", 8));
    EXPECT_EQ(record.substr(62), std::string(2, '\0'));

    std::array<uint8_t, TcpHwBytes> out{};
    ASSERT_TRUE(ClipRecord_Unpack(record, TcpHwBytes, TcpHwClipBytes, out.data()));
    EXPECT_EQ(out, block);

    std::string wrongKind = record;
    wrongKind[0] = 2;
    std::string wrongSize = record;
    wrongSize[4] = 63;
    // The first record is cut to 63 bytes while its header still says 64; the third keeps its 64
    // bytes but declares 63. The second differs only in its kind.
    const std::string refused[] = {record.substr(0, 63), wrongKind, wrongSize, std::string("hello")};
    for (const std::string& r : refused) {
        std::array<uint8_t, TcpHwBytes> untouched;
        // A refused record must not be copied even in part, which the pattern would reveal.
        untouched.fill(0x5A);
        const auto before = untouched;
        EXPECT_FALSE(ClipRecord_Unpack(r, TcpHwBytes, TcpHwClipBytes, untouched.data())) << r.size();
        EXPECT_EQ(untouched, before);
    }
}
