// The RAM-resource block text of a project: key lookups, link flags and their
// rewrite, the C structure check and the C output folder.
#include <gtest/gtest.h>

#include "ladder/model/catalogue/RamResText.h"

TEST(RamResText, DefaultTextReadsBack)
{
    const wxString text = RamRes_DefaultText();
    EXPECT_TRUE(text.StartsWith(RamRes_Mark));
    EXPECT_EQ(RamRes_GetLinkFlags(text), 8u);
    EXPECT_FALSE(RamRes_IsCOut(text));
    wxString mcu = "unset";
    RamRes_GetKeyValue("mcu", mcu, text);
    EXPECT_EQ(mcu, "c_stm8s");
    wxString cpath = "unset";
    RamRes_GetKeyValue("cpath", cpath, text);
    EXPECT_EQ(cpath, "");
    // A key is found where it starts a line: "c" is the counters, not the end of "acc".
    wxString counters;
    RamRes_GetKeyValue("c", counters, text);
    EXPECT_EQ(counters, "16");
}

TEST(RamResText, KeyAndLinkLookups)
{
    struct Case {
        const char* text;
        uint32_t link;
        bool cOut;
        const char* mcu; // "unset" when the lookup leaves the value alone
    } cases[] = {
        {"RamRes={\nlink,1001000\n}\n", 0x48, true, "unset"},
        {"RamRes={\nlink,0002\n}\n", 0, false, "unset"},
        {"RamRes={\nlink,x1\n}\n", 0, false, "unset"},
        {"RamRes={\nlink,\n}\n", 0, false, "unset"},
        {"RamRes={\nlink,01000000", 0, false, "unset"}, // no line feed after the value
        {"RamRes={\n}\n", 0, false, "unset"},
        {"RamRes={\nmcu,c_cortex_m3\nlink,1000000\n}\n", 0x40, true, "c_cortex_m3"},
        {"RamRes={\nlink,00001000\nmcu,c_cortex_m0", 8, false, "unset"}, // last line, no line feed
        {"RamRes={\ncpath,out/mcu,x\nlink,0\n}\n", 0, false, "unset"},   // "mcu," inside another line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RamRes_GetLinkFlags(c.text), c.link) << c.text;
        EXPECT_EQ(RamRes_IsCOut(c.text), c.cOut) << c.text;
        wxString mcu = "unset";
        RamRes_GetKeyValue("mcu", mcu, c.text);
        EXPECT_EQ(mcu, c.mcu) << c.text;
    }
}

TEST(RamResText, SetLinkFlagsRewritesTheEnd)
{
    wxString text = RamRes_DefaultText();
    RamRes_SetLinkFlags(0x48, text);
    EXPECT_TRUE(text.EndsWith("\ncpath,\nlink,01001000\n}\n")) << text;
    EXPECT_EQ(RamRes_GetLinkFlags(text), 0x48u);
    EXPECT_TRUE(RamRes_IsCOut(text));

    // Whatever followed the link line is gone; a text without one gets the lines appended.
    wxString tail = "RamRes={\nlink,1\nmcu,c_stm8s\n}\nmore\n";
    RamRes_SetLinkFlags(0xFF, tail);
    EXPECT_EQ(tail, "RamRes={\nlink,11111111\n}\n");
    wxString none = "RamRes={\nacc,4\n";
    RamRes_SetLinkFlags(0x01, none);
    EXPECT_EQ(none, "RamRes={\nacc,4\nlink,00000001\n}\n");
    // Bits above 7 are not written.
    wxString high = "RamRes={\nlink,0\n}\n";
    RamRes_SetLinkFlags(0x1A5, high);
    EXPECT_EQ(high, "RamRes={\nlink,10100101\n}\n");
}

TEST(RamResText, CStructureCheck)
{
    struct Case {
        uint32_t flags;
        size_t blocks;
        bool ok;
    } cases[] = {
        {0x00, 5, true},  {0x08, 5, true},  {0x48, 5, true},  {0x7F, 5, true}, // no C output, or a program head
        {0x40, 0, true},  {0x40, 1, false}, {0x40, 2, false},                  // blocks need the head
        {0x41, 0, false}, {0x42, 0, false}, {0x44, 0, false}, {0x50, 0, false}, {0x60, 0, false},
        {0xC0, 0, true},  // bit 7 has no meaning
    };
    for (const Case& c : cases) {
        wxString message;
        EXPECT_EQ(RamRes_c_n_Chk(c.flags, c.blocks, message), c.ok) << std::hex << c.flags << " " << c.blocks;
        EXPECT_EQ(message, c.ok ? "" : "RamRes.c_n_Chk error") << std::hex << c.flags;
    }
}

TEST(RamResText, CPathStaysBelowTheProjectFolder)
{
    struct Case {
        const char* cpath;
        const char* folder; // null when refused
    } cases[] = {
        {"", "/p/proj"},
        {"out", "/p/proj/out"},
        {"out\\c src", "/p/proj/out/c src"},
        {"./a//b/../c/", "/p/proj/a/c"},
        {"a/..", "/p/proj"},
        {"..", nullptr},
        {"a/../../x", nullptr},
        {"..\\..\\windows", nullptr},
        {"/etc", nullptr},
        {"\\\\server\\share", nullptr},
        {"C:\\out", nullptr},
        {"c:out", nullptr},
        {"a/C:x", nullptr},
    };
    for (const Case& c : cases) {
        wxString folder = "unchanged";
        EXPECT_EQ(RamRes_ResolveCPath("/p/proj/", c.cpath, folder), c.folder != nullptr) << c.cpath;
        EXPECT_EQ(folder, c.folder ? c.folder : "unchanged") << c.cpath;
    }
    EXPECT_TRUE(RamRes_IsCPathInside("a/b"));
    EXPECT_FALSE(RamRes_IsCPathInside("../b"));
    wxString folder;
    EXPECT_FALSE(RamRes_ResolveCPath("", "out", folder));
}
