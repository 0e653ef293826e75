// The display style's keys in the edit settings file: defaults, masking and
// clamping on load, the stored 0x00BBGGRR order read and written by python3.
#include <gtest/gtest.h>

#include <memory>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "editor/style/LadderStyleSettings.h"
#include "tests/common/TestUtil.h"

namespace {

// Checks how display colours, element widths and show flags pass between settings text and the
// style structures. Most cases parse a short text into an in-memory config and compare the loaded
// result, so they need no file on disk. The last test goes through real files in both directions,
// with Python's configparser as an independent reader and writer, so a byte-order mistake made
// alike in load and save would still show.
std::unique_ptr<wxFileConfig> ConfigFromText(const std::string& text)
{
    wxStringInputStream in(wxString::FromUTF8(text));
    return std::make_unique<wxFileConfig>(in);
}

// Both outputs of one load, kept together because the nickname flag in one follows the symbol flag
// in the other.
struct Loaded {
    LadderStyleSettings style;
    LadderShowFlags show;
};

// Each call starts from fresh structures and its own config, so nothing carries over from an
// earlier case. The config is needed only during the load.
Loaded Load(const std::string& text)
{
    Loaded l;
    auto config = ConfigFromText(text);
    LadderStyle_LoadSettings(*config, l.style, l.show);
    return l;
}

} // namespace

TEST(LadderStyleSettings, NoFileGivesTheDefaultTable)
{
    const Loaded l = Load("");
    struct Row {
        int id;
        const char* name;
        int r, g, b;
    };
    const Row rows[] = {
        {COLOR_ID_Default, "COLOR_ID_Default", 0, 0, 0},
        {COLOR_ID_PouComment, "COLOR_ID_PouComment", 0, 128, 0},
        {COLOR_ID_InstructionText, "COLOR_ID_InstructionText", 0, 0, 0},
        {COLOR_ID_Symbols, "COLOR_ID_Symbols", 128, 128, 255},
        {COLOR_ID_Adress, "COLOR_ID_Adress", 0, 0, 0},
        {COLOR_ID_ConstData, "COLOR_ID_ConstData", 128, 128, 64},
        {COLOR_ID_Error, "COLOR_ID_Error", 255, 0, 0},
        {COLOR_ID_Block_Cross, "COLOR_ID_Block_Cross", 0, 128, 192},
        {COLOR_ID_Location_Cross, "COLOR_ID_Location_Cross", 255, 128, 0},
        {COLOR_ID_Context_Cross, "COLOR_ID_Context_Cross", 0, 128, 0},
        {COLOR_ID_Value_Debug, "COLOR_ID_Value_Debug", 255, 0, 255},
        {COLOR_ID_Flow_Debug, "COLOR_ID_Flow_Debug", 0, 255, 0},
        {COLOR_ID_OnText_Debug, "COLOR_ID_OnText_Debug", 255, 0, 0},
    };
    // Ties the table's length to the colour count, so adding a colour ID without a row here fails.
    // It is fatal because the loop below relies on the table being complete.
    ASSERT_EQ(std::size(rows), size_t(COLOR_ID_Count));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(LadderColour_Name(row.id), row.name);
        EXPECT_EQ(l.style.colours[row.id], (LadderRgb{uint8_t(row.r), uint8_t(row.g), uint8_t(row.b)}));
    }
    EXPECT_EQ(l.style.widths[LADDER_WIDTH_Contact], 50);
    EXPECT_EQ(l.style.widths[LADDER_WIDTH_CompContact], 120);
    EXPECT_EQ(l.style.widths[LADDER_WIDTH_Coil], 100);
    EXPECT_EQ(l.style.widths[LADDER_WIDTH_Box], 140);
    EXPECT_TRUE(l.style.showSymbol);
    EXPECT_FALSE(l.show.showDescription);
    EXPECT_FALSE(l.show.showWiring);
    EXPECT_TRUE(l.show.showNickname); // follows Show_Symbol
}

TEST(LadderStyleSettings, WidthsAreClampedAndColoursMasked)
{
    struct Case {
        const char* key;
        int id;
        long stored;
        int expected;
    };
    // The cases show limits of 50 to 90 for a contact, 140 to 200 for a box, 170 at the top for a
    // compare contact and 100 at the bottom for a coil. Values outside go to the nearest limit,
    // not back to the default: 201 gives 200.
    const Case cases[] = {
        {"CONTACT_WIDTH", LADDER_WIDTH_Contact, 200, 90},  {"CONTACT_WIDTH", LADDER_WIDTH_Contact, -5, 50},
        {"CONTACT_WIDTH", LADDER_WIDTH_Contact, 70, 70},   {"COMP_CONTACT_WIDTH", LADDER_WIDTH_CompContact, 500, 170},
        {"COIL_WIDTH", LADDER_WIDTH_Coil, 115, 115},       {"COIL_WIDTH", LADDER_WIDTH_Coil, 99, 100},
        {"BOX_WIDTH", LADDER_WIDTH_Box, 0, 140},           {"BOX_WIDTH", LADDER_WIDTH_Box, 201, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        const Loaded l = Load(std::string("[ElemWidth]\n") + c.key + "=" + std::to_string(c.stored) + "\n");
        EXPECT_EQ(l.style.widths[c.id], c.expected);
    }
    // The high byte is ignored; a negative number keeps its low three bytes.
    const Loaded l = Load("[ElemColor]\nCOLOR_ID_Error=4278255360\nCOLOR_ID_Symbols=-1\n");
    // 4278255360 is 0xFF00FF00; without the high byte it is 0x00FF00, which is pure green.
    EXPECT_EQ(l.style.colours[COLOR_ID_Error], (LadderRgb{0, 255, 0}));
    EXPECT_EQ(l.style.colours[COLOR_ID_Symbols], (LadderRgb{255, 255, 255}));
    // Show_Nickname is read but follows Show_Symbol.
    const Loaded flags = Load("[LadderShow]\nShow_Symbol=0\nShow_Nickname=1\nShow_Wiring=1\n");
    EXPECT_FALSE(flags.style.showSymbol);
    // The stored 1 for the nickname loses to the 0 for the symbol.
    EXPECT_FALSE(flags.show.showNickname);
    EXPECT_TRUE(flags.show.showWiring);
}

TEST(LadderStyleSettings, SavedFileIsReadByPythonAndAPythonFileLoads)
{
    testutil::TempDir dir;
    const std::string path = dir.file("Edit_Unicode.dat");
    LadderStyleSettings style;
    // Three different bytes, so any swap of channels shows up in the text read back.
    style.colours[COLOR_ID_Flow_Debug] = {0x12, 0x34, 0x56};
    style.widths[LADDER_WIDTH_Box] = 180;
    LadderShowFlags show;
    show.showWiring = true;
    {
        // The inner scope destroys the config before Python opens the file. Flush is called
        // explicitly so that a failed write stops the test here.
        wxFileConfig config(wxEmptyString, wxEmptyString, wxString::FromUTF8(path), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        LadderStyle_SaveSettings(config, style, show);
        ASSERT_TRUE(config.Flush());
    }
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // turn to lower case. Colours are printed as six hex digits, blue first.
    const std::string read = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read(sys.argv[1])
for k in ("COLOR_ID_Symbols", "COLOR_ID_Flow_Debug", "COLOR_ID_Error"):
    print("%s=%06X" % (k, int(c["ElemColor"][k])))
print("BOX_WIDTH=%s" % c["ElemWidth"]["BOX_WIDTH"])
print("Show_Wiring=%s" % c["LadderShow"]["Show_Wiring"])
)";
    std::string out;
    // The "-" makes Python take its program from standard input, where the script is passed, and
    // leaves the path as sys.argv[1].
    ASSERT_EQ(testutil::Run(testutil::Python() + " - " + testutil::ShellQuote(path), &out, &read), 0) << out;
    const auto values = testutil::KeyValueLines(out);
    // Red 128, green 128, blue 255 is stored as 0xFF8080, with red in the low byte.
    EXPECT_EQ(values.at("COLOR_ID_Symbols"), "FF8080");
    EXPECT_EQ(values.at("COLOR_ID_Flow_Debug"), "563412");
    EXPECT_EQ(values.at("COLOR_ID_Error"), "0000FF");
    EXPECT_EQ(values.at("BOX_WIDTH"), "180");
    EXPECT_EQ(values.at("Show_Wiring"), "1");

    // A file written by python3 in the same order loads with the same colours.
    const std::string crafted = dir.file("crafted.dat");
    // The delimiters are written without spaces, giving plain key=value lines. One colour carries
    // 0x7F in its high byte to check the masking on this path too.
    const std::string write = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c["ElemColor"] = {"COLOR_ID_Default": str(0x00C08040), "COLOR_ID_Value_Debug": str(0x7F102030)}
c["ElemWidth"] = {"COIL_WIDTH": "125"}
with open(sys.argv[1], "w") as f:
    c.write(f, space_around_delimiters=False)
)";
    ASSERT_EQ(testutil::Run(testutil::Python() + " - " + testutil::ShellQuote(crafted), &out, &write), 0);
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(crafted, text));
    const Loaded l = Load(text);
    EXPECT_EQ(l.style.colours[COLOR_ID_Default], (LadderRgb{0x40, 0x80, 0xC0}));
    // 0x7F102030 loses its 0x7F; the low byte 0x30 is red and 0x10 is blue.
    EXPECT_EQ(l.style.colours[COLOR_ID_Value_Debug], (LadderRgb{0x30, 0x20, 0x10}));
    EXPECT_EQ(l.style.widths[LADDER_WIDTH_Coil], 125);
    // A key absent from a group that does exist still gets its default.
    EXPECT_EQ(l.style.colours[COLOR_ID_Symbols], LadderColour_Default(COLOR_ID_Symbols));
}
