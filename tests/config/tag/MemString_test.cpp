// Address texts: the nine syntaxes, aliases, display forms and descriptors,
// and the descriptor back to text.
#include <gtest/gtest.h>

#include "config/tag/MemString.h"

TEST(MemString, Addresses)
{
    struct Case {
        const char* address;
        const char* shown;      // null: invalid
        const char* descriptor; // of a valid one
    };
    // A descriptor is a type code, an area letter and a number, then any array sizes after dots.
    // Bit addresses are flattened, so v10.3 gives 10 x 8 + 3 = 83. One array size adds 20 to the
    // type code and two add 40: 5 for a word becomes ] in vw0[2][3]. The letters x, y and z stand
    // for SM, AI and AQ inside descriptors but are refused as typed areas. In v536870912.0 the bit
    // address would be 2 to the power of 32, one past the largest.
    const Case cases[] = {
        {" vw0100 ", "VW100", "5v100"},
        {"vw0i", "VW0i", "6v0"},
        {"vl0d", "VL0d", "<v0"},
        {"v10.3", "V10.3", "0v83"},
        {"sm1.5", "SM1.5", "0x13"},
        {"q2.0[8]", "Q2.0[8]", "Dq16.8"},
        {"aiw0", "AIW0", "5y0"},
        {"tsetw3", "TSETW3", "5T3"},
        {"t5", "T5", "0t5"},
        {"vw0[2][3]", "VW0[2][3]", "]v0.2.3"},
        {"VB0[16]s", "VB0[16]s", "Ev0.16"},
        {"t5[300]", "T5[300]", "Dt5.300"},
        {"v w 1 0", "VW10", "5v10"},
        {"aqw4", "AQW4", "5z4"},
        {"tsw2", "TSW2", "5T2"},
        {"hsetd1", "HSETD1", "7H1"},
        {"hd2i", "HD2i", "8h2"},
        {"c7[2][3]", "C7[2][3]", "Xc7.2.3"},
        {"m1.7[2][255]", "M1.7[2][255]", "Xm15.2.255"},
        {"vd4f", "VD4f", "9v4"},
        {"vl8", "VL8", ":v8"},
        {"vb0[2]", "VB0[2]", "Fv0.2"},
        {"xw0", nullptr, nullptr},
        {"yw0", nullptr, nullptr},
        {"zw0", nullptr, nullptr},
        {"h5", nullptr, nullptr},
        {"m1.8", nullptr, nullptr},
        {"vb0[1]", nullptr, nullptr},
        {"vb0[256]", nullptr, nullptr},
        {"vw0s", nullptr, nullptr},
        {"vw0[4]s", nullptr, nullptr},
        {"vw0[2][3]s", nullptr, nullptr},
        {"vbf0", nullptr, nullptr},
        {"vb0f", nullptr, nullptr}, // bf has no type
        {"aiw0i", "AIW0i", "6y0"},
        {"aid0", nullptr, nullptr}, // ai words only
        {"tsd0", nullptr, nullptr},
        {"vw4294967295", "VW4294967295", "5v4294967295"},
        {"vw4294967296", nullptr, nullptr}, // beyond 32 bits
        {"v536870912.0", nullptr, nullptr},  // its bit address is beyond 32 bits
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        wxString address = wxString::FromUTF8(c.address);
        // Parse rewrites the address in place and returns the descriptor through its second
        // argument. The preset word shows whether a refused address leaves that argument alone.
        wxString descriptor = "kept";
        const int result = MemString_Parse(address, descriptor);
        if (!c.shown) {
            EXPECT_EQ(result, -1) << c.address;
            // A refused address loses its outer blanks but is otherwise kept as typed, with no
            // change of case.
            EXPECT_EQ(address, wxString::FromUTF8(c.address).Trim(true).Trim(false)) << c.address;
            EXPECT_EQ(descriptor, "kept") << c.address;
            continue;
        }
        EXPECT_EQ(result, 0) << c.address;
        EXPECT_EQ(address, c.shown) << c.address;
        EXPECT_EQ(descriptor, c.descriptor) << c.address;
    }
}

TEST(MemString, LongAddresses)
{
    // 127 characters without blanks still parse; 128 do not.
    wxString fits = "vw" + wxString('0', 124) + "7";
    wxString descriptor;
    ASSERT_EQ(fits.length(), 127u);
    EXPECT_EQ(MemString_Parse(fits, descriptor), 0);
    EXPECT_EQ(descriptor, "5v7");
    wxString tooLong = "vw" + wxString('0', 125) + "7";
    EXPECT_EQ(MemString_Parse(tooLong, descriptor), -1);
    // The limit applies after the blanks are removed, so this text of more than 300 characters is
    // reduced to vw1 and parses.
    wxString spaced = "  v w " + wxString(' ', 300) + "1  ";
    EXPECT_EQ(MemString_Parse(spaced, descriptor), 0);
    EXPECT_EQ(spaced, "VW1");
}

TEST(MemString, DescriptorToText)
{
    struct Case {
        const char* descriptor;
        const char* text;
    };
    // The text comes back in lower case, with bit numbers split again: 13 becomes byte 1, bit 5.
    // Valid type codes run from 0 to <, and 20 or 40 higher for arrays. The characters /, = and l
    // lie below, between and above these ranges, so they give an empty text, as do an empty and a
    // null descriptor.
    for (const Case& c : {Case{"5v100", "vw100"}, Case{"0x13", "sm1.5"}, Case{"5T3", "tsetw3"}, Case{"6v0", "vw0i"},
                          Case{"Fv0.4", "vb0[4]"}, Case{"Xv0.2.3", "v0.0[2][3]"}, Case{"<v0", "vl0d"},
                          Case{"Ev0.16", "vb0[16]s"}, Case{"0t5", "t5"}, Case{"Dq16.8", "q2.0[8]"},
                          Case{"5y0", "aiw0"}, Case{"]v0.2.3", "vw0[2][3]"}, Case{"7H1", "hsetd1"},
                          Case{"lv0", ""}, Case{"/v0", ""}, Case{"=v0", ""}, Case{"", ""}})
        EXPECT_EQ(TagDesc_ToText(c.descriptor), c.text) << c.descriptor;
    EXPECT_EQ(TagDesc_ToText(nullptr), "");
}

TEST(MemString, TypeCodesAndAreas)
{
    // Names and codes are paired by position. Here ws and wu share code 5, and a pairing that has
    // no type, such as bd or wf, gives /, the character just before 0.
    const char* names[] = {"b0", "bs", "bu", "bi", "ws", "wu", "wi", "du", "di", "df", "lu", "li", "ld", "bd", "wf", "ls"};
    const char codes[] = {'0', '1', '2', '3', '5', '5', '6', '7', '8', '9', ':', ';', '<', '/', '/', '/'};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(MemString_TypeCode(names[i]), codes[i]) << names[i];

    struct Area {
        char area;
        const char* allowed; // type codes 0 to 12 admitted
    };
    // Lower-case t and c also admit the bit code 0, while their upper-case forms take words only.
    // Neither h nor H admits a bit, which is why the address h5 is refused above.
    for (const Area& a : {Area{'t', "056"}, Area{'c', "056"}, Area{'h', "78"}, Area{'T', "56"}, Area{'C', "56"},
                          Area{'H', "78"}, Area{'y', "56"}, Area{'z', "56"}, Area{'x', "0123456789:;<"},
                          Area{'v', "0123456789:;<"}})
        for (char code = '0'; code <= '<'; ++code) {
            const bool allowed = std::string(a.allowed).find(code) != std::string::npos;
            EXPECT_EQ(MemString_AreaTypeOk(a.area, code), allowed) << a.area << code;
            // Adding 40 gives the code of the same type with two array sizes, which must be
            // admitted or refused like the plain one. The highest, < + 40, is 100 and still fits a
            // signed char.
            EXPECT_EQ(MemString_AreaTypeOk(a.area, static_cast<char>(code + 40)), allowed) << a.area << code;
        }
    // Blanks and tabs go from inside the text too, not just from its ends; this is what lets v w 1
    // 0 be read as vw10.
    EXPECT_EQ(MemString_Compact(" a b\tc "), "abc");
}
