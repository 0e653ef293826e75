// Section cutting of the template libraries and the byte rows of the
// generated arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/codegen/plccore/TemplateSections.h"

namespace {

// The body starts as "stale" so that a failed cut has to clear it, and the tests can expect "" for
// a missing section.
wxString Cut(const wxString& name, const wxString& templ, bool* found = nullptr)
{
    wxString body = "stale";
    const bool ok = c_plc_GetSection(body, name, templ);
    if (found)
        *found = ok;
    return body;
}

// The rule of plain prefix search, for libraries whose longer names come last.
wxString PrefixRuleCut(const wxString& name, const wxString& templ)
{
    // The name is not closed here, so the search for PLC_LD also stops at an earlier PLC_LDN.
    const wxString begin = "////@Begin " + name, end = "////@End " + name;
    const size_t b = templ.find(begin), e = templ.find(end);
    if (b == wxString::npos || e == wxString::npos)
        return "";
    // The 2 skips the CR LF after the begin marker, which is right only if the whole name matched.
    // At a "timer_fresh0" marker, a search for "timer_fresh" would skip the 0 and the CR and begin
    // the body with the LF.
    const size_t body = b + begin.length() + 2;
    return templ.substr(body, e - body);
}

} // namespace

TEST(TemplateSections, ByteRows)
{
    // A row has an indent of two blanks, a comma after the last byte too, and a line end even when
    // there are no bytes.
    struct Case {
        std::vector<unsigned char> bytes;
        const char* row;
    } cases[] = {
        {{0x0A, 0xFF, 0x00}, "  0x0AU,0xFFU,0x00U,\r\n"},
        {{}, "  \r\n"},
        {{0x5C, 0x7B}, "  0x5CU,0x7BU,\r\n"},
    };
    for (const Case& c : cases) {
        // The text already there must stay in front, since rows are appended to a growing array.
        wxString text = "x";
        c_plc_AppendByteRow(text, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(text, wxString("x") + c.row);
    }
}

TEST(TemplateSections, OneSectionTemplate)
{
    // The end marker closes the library without a line end, and still counts.
    const wxString c = "////@Begin X\r\na\r\n////@End X";
    bool found = false;
    EXPECT_EQ(Cut("X", c, &found), "a\r\n");
    EXPECT_TRUE(found);
    EXPECT_EQ(Cut("Y", c, &found), "");
    EXPECT_FALSE(found);

    // Assembly markers begin with four semicolons and close the name with an @.
    const wxString a = ";;;;@Begin X@\r\na\r\n;;;;@End X@";
    wxString body;
    EXPECT_TRUE(c_plc_GetAsmSection(body, "X", a));
    // The assembly cutter adds a CR LF of its own after the body, so "a" with its line end comes
    // back with a blank line behind it. The C cutter adds nothing.
    EXPECT_EQ(body, "a\r\n\r\n");
    body = "stale";
    EXPECT_FALSE(c_plc_GetAsmSection(body, "Y", a));
    EXPECT_EQ(body, "");
    // The C cutter does not read assembly markers.
    EXPECT_FALSE(c_plc_GetSection(body, "X", a));
}

TEST(TemplateSections, BodyKeepsBlanksBeforeTheEndMarker)
{
    // The body runs up to the first slash of the end marker, so the blank line and the two blanks
    // before the marker belong to it.
    const wxString c = "head\r\n////@Begin S\r\n  one\r\n\r\n  ////@End S\r\ntail";
    EXPECT_EQ(Cut("S", c), "  one\r\n\r\n  ");
    // An end marker before the begin marker is not the section's.
    EXPECT_EQ(Cut("S", "////@End S\r\n////@Begin S\r\nz\r\n"), "");
}

TEST(TemplateSections, MarkersMatchWholeNames)
{
    // The longer names first: a prefix search would cut the wrong sections.
    const wxString lib = "////@Begin timer_fresh0\r\nT0\r\n////@End timer_fresh0\r\n"
                         "////@Begin timer_fresh\r\nT\r\n////@End timer_fresh\r\n"
                         "////@Begin asm_plc_call_c0\r\nC0\r\n////@End asm_plc_call_c0\r\n"
                         "////@Begin asm_plc_call_c\r\nC\r\n////@End asm_plc_call_c\r\n"
                         "////@Begin PLC_LDN\r\nLDN\r\n////@End PLC_LDN\r\n"
                         "////@Begin PLC_LD\r\nLD\r\n////@End PLC_LD";
    // Each longer name stands in front of the name it begins with. A prefix search for "PLC_LD"
    // would therefore cut the LDN section.
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"timer_fresh0", "T0\r\n"}, {"timer_fresh", "T\r\n"}, {"asm_plc_call_c0", "C0\r\n"},
        {"asm_plc_call_c", "C\r\n"}, {"PLC_LDN", "LDN\r\n"},  {"PLC_LD", "LD\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.name, lib), c.body) << c.name;
    // "PLC_L" and "timer" only begin the names of sections, so they name no section themselves.
    EXPECT_EQ(Cut("PLC_L", lib), "");
    EXPECT_EQ(Cut("timer", lib), "");

    // Ordered with every shorter name first, the library gives what the
    // plain prefix rule gives.
    const wxString ordered = "////@Begin timer_fresh\r\nT\r\n////@End timer_fresh\r\n"
                             "////@Begin timer_fresh0\r\nT0\r\n////@End timer_fresh0\r\n"
                             "////@Begin PLC_LD\r\nLD\r\n  ////@End PLC_LD\r\n"
                             "////@Begin PLC_LDN\r\nLDN\r\n////@End PLC_LDN\r\n";
    // PLC_OUT is in neither form of the library's markers, so both rules must give an empty body.
    // The indented end marker of PLC_LD checks that they also agree on trailing blanks.
    for (const char* name : {"timer_fresh", "timer_fresh0", "PLC_LD", "PLC_LDN", "PLC_OUT"})
        EXPECT_EQ(Cut(name, ordered), PrefixRuleCut(name, ordered)) << name;
}

TEST(TemplateSections, AssemblyMarkersEndInTheirAt)
{
    // The closing @ is part of the marker, so "PLC_LD@" cannot match inside "PLC_LDN@" even though
    // the longer name comes first.
    const wxString lib = ";;;;@Begin PLC_LDN@\r\nn\r\n;;;;@End PLC_LDN@\r\n"
                         ";;;;@Begin PLC_LD@\r\nl\r\n;;;;@End PLC_LD@\r\n";
    wxString body;
    EXPECT_TRUE(c_plc_GetAsmSection(body, "PLC_LD", lib));
    EXPECT_EQ(body, "l\r\n\r\n");
    // The same variable is used again, so the second cut has to replace the first body and not add
    // to it.
    EXPECT_TRUE(c_plc_GetAsmSection(body, "PLC_LDN", lib));
    EXPECT_EQ(body, "n\r\n\r\n");
}
