/*
 * Tests ROM packages from end to end: loading a template, adding images, saving, listing and
 * reading for an upgrade. Packages come from the independent checker through JSON specs, and saved
 * ones are decoded by it again, so the code under test is not its own judge. Loading fills the
 * shared package store and the carried text; adding an image appends to the store, and saving
 * writes it out. Adding and saving need a loaded package, so the fixture starts and ends each test
 * with none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bytes/ByteIO.h"
#include "support/firmware/FirmwareImage.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/PackSummary.h"
#include "support/firmware/RomPackage.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tests/support/firmware/FwCheck.h"
#include "tests/support/pack/PackCheck.h"

namespace fs = std::filesystem;
using testutil::ShellQuote;

namespace {

// One section as the checker's spec describes it. The texts go into the JSON as they are, so they
// must not need escaping.
struct Sec {
    int kind;
    uint32_t address;
    std::string hex;
    std::string desc;
};

// A JSON spec for fwcheck.py; `extra` holds further members (",\"count\":3").
std::string Spec(const std::string& type, const std::string& name, const std::vector<Sec>& secs,
                 const char* carried, const std::string& extra = "")
{
    std::string s = "{\"type\":\"" + type + "\",\"name\":\"" + name + "\",\"sections\":[";
    for (size_t i = 0; i < secs.size(); ++i) {
        if (i)
            s += ",";
        // Kind and address are written as decimal numbers, because JSON has no hexadecimal form.
        s += "{\"kind\":" + std::to_string(secs[i].kind) + ",\"address\":" +
             std::to_string(secs[i].address) + ",\"hex\":\"" + secs[i].hex + "\",\"desc\":\"" +
             secs[i].desc + "\"}";
    }
    s += "]";
    // Null leaves the member out, which gives a package without a carried block; an empty string
    // still writes the member. The two cases are tested separately.
    if (carried)
        s += std::string(",\"carried\":\"") + carried + "\"";
    // `extra` goes in just before the closing brace, so it has to begin with its own comma.
    return s + extra + "}";
}

// One code and one e2rom section, with different lengths and addresses so that mixed-up fields
// would show.
const std::vector<Sec> kTemplateSections = {
    {32, 0x08004000, "00112233445566778899", "App(code)"},
    {33, 0x08080000, "a1a2", "App(e2rom)"},
};
// An array and not a pointer, because the block test takes its length with sizeof.
const char kCarried[] = "K1,ETH,V2.1";

// Holds the temporary folder and the helpers that build and decode packages in it.
class RomPackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed load is used to unload the package, since romx_Clear() empties only the store.
        romx_Load("/nonexistent/x.romx");  // not loaded
        PackStore_Get() = PackStore();
    }
    void TearDown() override
    {
        romx_Load("/nonexistent/x.romx");
        PackStore_Get() = PackStore();
    }

    // Builds a package with the checker; its path.
    std::string Build(const std::string& file, const std::string& spec, bool image = false)
    {
        const std::string path = dir_.file(file);
        EXPECT_TRUE(fwcheck::Build(image ? "image-build" : "romx-build", spec, path)) << spec;
        return path;
    }
    std::string Template(const std::string& file = "Tpl.romx")
    {
        // The file name is also written as the name in the summary, because a package whose two
        // names differ is refused.
        return Build(file, Spec("image_App", file, kTemplateSections, kCarried));
    }

    // A decoding failure is reported here with the checker's error text, so callers can go
    // straight to the fields.
    fwcheck::Fields DecodeRomx(const std::string& path)
    {
        int rc = -1;
        fwcheck::Fields f = fwcheck::Decode("romx-decode", path, &rc);
        EXPECT_EQ(rc, 0) << f["error"];
        return f;
    }

    testutil::TempDir dir_;
};

} // namespace

// Follows one package through its whole life: template, added image, saved file, second load and
// text listing.
TEST_F(RomPackageTest, TemplatePlusProgramImageSavedAndListed)
{
    const std::string tpl = Template();
    ASSERT_TRUE(romx_Load(tpl));
    EXPECT_EQ(romx_CarriedText(), kCarried);
    // A reference to the live store, so each later check sees what the call before it did.
    const PackStore& s = PackStore_Get();
    EXPECT_EQ(s.type, 32);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.flags, 1);  // payload byte 2 plus one
    const PackSection* app = romx_FindSection("image_App");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->address, 0x08004000u);
    EXPECT_EQ(app->description, "App(code)");
    EXPECT_EQ(testutil::Hex(app->data), "00 11 22 33 44 55 66 77 88 99");

    wxString image;
    // The project path supplies the name Demo: the image is called Plc_Demo.image and its sections
    // Demo(plc.prg) and Demo(plc.param).
    ASSERT_EQ(inDataPack_PlcImage("\x01\x02\x03\x04\x05", 5, "\x09\x08\x07", 3, dir_.file("img"),
                                  dir_.file("prj/Demo.PRG"), &image),
              0);
    ASSERT_TRUE(romx_AddImageFile(image));
    // The two template sections come first and the image's two are appended; the image counts as
    // one source.
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.sourceCount, 1u);

    // The folder "out" does not exist yet, so saving has to create it.
    const std::string saved = dir_.file("out/New.romx");
    ASSERT_TRUE(romx_Save(saved));
    EXPECT_EQ(s.count, 4);  // the store is kept until cleared
    romx_Clear();
    EXPECT_EQ(s.count, 0);
    // Clearing empties the store but leaves the package marked as loaded.
    EXPECT_TRUE(romx_IsLoaded());

    fwcheck::Fields f = DecodeRomx(saved);
    EXPECT_EQ(f["summary_keys"], "product,type,name,dt,DataCnt,Datas,srccnt,srcs");
    EXPECT_EQ(f["summary.product"], "Dolmar");
    EXPECT_EQ(f["summary.type"], "image_App");
    // The summary takes the new file name, not the template's, which is what allows the saved file
    // to load later.
    EXPECT_EQ(f["summary.name"], "New.romx");
    EXPECT_EQ(f["summary.Datas"], "App(code)|App(e2rom)|Demo(plc.prg)|Demo(plc.param)");
    EXPECT_EQ(f["summary.srcs"], "Plc_Demo.image");
    EXPECT_EQ(f["carried"], kCarried);
    // The store's flags are 1 after loading, yet the payload byte is written as 0.
    EXPECT_EQ(f["flags"], "0");
    EXPECT_EQ(f["count"], "4");
    // The fields are kind, address, offset, size, the two kind names and the data. Data begins at
    // 144 and each section is followed by 8 bytes, so the next offset is 144 + 10 + 8 = 162, then
    // 162 + 2 + 8 = 172 and 172 + 5 + 8 = 185.
    EXPECT_EQ(f["section0"], "32,134234112,144,10,image_App,code,00112233445566778899");
    EXPECT_EQ(f["section1"], "33,134742016,162,2,image_App,e2rom,a1a2");
    EXPECT_EQ(f["section2"], "40,0,172,5,image_Plc,prg,0102030405");
    EXPECT_EQ(f["section3"], "42,0,185,3,image_Plc,param,090807");
    // The header, 8 closing bytes for each of the four sections, and 20 bytes of data: 196 in all.
    EXPECT_EQ(f["payload_size"], std::to_string(144 + 4 * 8 + 10 + 2 + 5 + 3));

    // The saved package loads again, and its listing is written.
    ASSERT_TRUE(romx_Load(saved));
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.sources[0], "Plc_Demo.image");
    romx_Clear();
    const std::string listing = dir_.file("print/sub/New.txt");
    // Writes the listing of the second path into the first, creating folders as needed, and leaves
    // the store empty.
    ASSERT_TRUE(romx_AddFile(listing, saved));
    EXPECT_EQ(s.count, 0);
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(listing, text));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // the package path on its own line, then the summary.
    EXPECT_EQ(text.rfind(saved + "\r\n{", 0), 0u) << text;
    EXPECT_NE(text.find("\"srcs\""), std::string::npos);
    // The carried text stands on a line of its own between the summary and the first section.
    EXPECT_NE(text.find("\r\nK1,ETH,V2.1\r\n//----"), std::string::npos);
    EXPECT_NE(text.find("desc:Demo(plc.param)\r\ntype:image_Plc,param\r\naddrMcu:00000000\r\n"
                        "size:3\r\n00000000: 09 08 07 \n\n\n\r\n\r\n"),
              std::string::npos);
}

// Fixes the payload byte by byte, so that a change of layout is noticed even if writer and reader
// were changed together.
TEST_F(RomPackageTest, OneSectionPayloadLayout)
{
    PackStore_ResetType(32);
    ASSERT_TRUE(PackStore_AddSection("0123456789", 10, 0x08000000, 32, "App"));
    const std::string p = Romx_BuildPayload();
    // 144 bytes of header, 10 of data and 8 behind the data.
    ASSERT_EQ(p.size(), 162u);
    // The count 1 is followed by its complement FE; the third byte is the one the flags are read
    // from.
    EXPECT_EQ(testutil::Hex(p.substr(0, 4)), "01 FE 00 00");
    EXPECT_EQ(testutil::Hex(p.substr(4, 8)), "FF 00 00 00 00 00 00 00");
    // The first section record is 16 bytes, little-endian: kind 0x20 in its second byte, then
    // address 0x08000000, offset 0x90 = 144 and size 10.
    EXPECT_EQ(testutil::Hex(p.substr(12, 16)), "00 20 00 00 00 00 00 08 90 00 00 00 0A 00 00 00");
    // The seven unused records, 7 * 16 = 112 bytes, stay zero. Eight records from offset 12 end at
    // 140, where a fixed marker closes the header.
    EXPECT_EQ(p.substr(28, 112), std::string(112, '\0'));
    EXPECT_EQ(Get32LE(p.data() + 140), 0xAA5555AAu);
    EXPECT_EQ(p.substr(144, 10), "0123456789");
    // Each section's data is followed by the complements of its offset and size.
    EXPECT_EQ(Get32LE(p.data() + 154), ~144u);
    EXPECT_EQ(Get32LE(p.data() + 158), ~10u);

    RomxSectionList list;
    ASSERT_TRUE(Image_ParseSections(p.data(), p.size(), list));
    ASSERT_EQ(list.count, 1u);
    // The list points into the payload instead of copying it, so the payload must outlive the list
    // and stay unchanged.
    EXPECT_EQ(list.sections[0].data, reinterpret_cast<const uint8_t*>(p.data()) + 144);
    EXPECT_EQ(list.sections[0].size, 10u);
    EXPECT_EQ(list.sections[0].address, 0x08000000u);
}

TEST_F(RomPackageTest, LoadRefusals)
{
    // The valid spec; most cases below differ from it in a single point.
    const std::string good = Spec("image_App", "Pkg.romx", kTemplateSections, kCarried);
    // The flags cases turn on the value after one is added: 127 becomes 128 and 254 becomes 255,
    // both with bit 0x80 set, and such a package may bear another name. 255 wraps to 0, the bit is
    // clear, and the name must match again.
    struct Case {
        const char* what;
        std::string spec;
        bool loads;
        bool prints;  // romx_AddFile, which needs no carried text
    } cases[] = {
        {"valid", good, true, true},
        {"renamed", Spec("image_App", "Other.romx", kTemplateSections, kCarried), false, false},
        {"renamed, foreign flag 127", Spec("image_App", "Other.romx", kTemplateSections, kCarried,
                                           ",\"flags\":127"), true, true},
        {"renamed, foreign flag 254", Spec("image_App", "Other.romx", kTemplateSections, kCarried,
                                           ",\"flags\":254"), true, true},
        {"renamed, flag 255 wraps to 0", Spec("image_App", "Other.romx", kTemplateSections,
                                              kCarried, ",\"flags\":255"), false, false},
        {"no carried block", Spec("image_App", "Pkg.romx", kTemplateSections, nullptr), false, true},
        {"empty carried text", Spec("image_App", "Pkg.romx", kTemplateSections, ""), false, true},
        {"unknown type", Spec("image_Foo", "Pkg.romx", kTemplateSections, kCarried), false, false},
        {"three names, two sections",
         Spec("image_App", "Pkg.romx", kTemplateSections, kCarried,
              ",\"summary\":\"{\\\"type\\\":\\\"image_App\\\",\\\"name\\\":\\\"Pkg.romx\\\","
              "\\\"Datas\\\":[\\\"a\\\",\\\"b\\\",\\\"c\\\"]}\""),
         false, false},
        {"summary not JSON", Spec("image_App", "Pkg.romx", kTemplateSections, kCarried,
                                  ",\"summary\":\"{\\\"type\\\":\""), false, false},
        {"count 9", Spec("image_App", "Pkg.romx", kTemplateSections, kCarried, ",\"count\":9"), false, false},
        {"count without its complement",
         Spec("image_App", "Pkg.romx", kTemplateSections, kCarried, ",\"complement\":0"), false, false},
        {"section past the payload",
         Spec("image_App", "Pkg.romx",
              {{32, 0, "0011", "App(code)"}, {33, 0, "22", "e2"}}, kCarried, ""), true, true},
    };
    // The last case is made to overrun by hand below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is built under the same file name, so a spec that names Other.romx stands for
        // a renamed file.
        const std::string path = Build("Pkg.romx", c.spec);
        EXPECT_EQ(romx_Load(path), c.loads);
        // A failed load must also drop the package that an earlier case left loaded.
        EXPECT_EQ(romx_IsLoaded(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(PackStore_Get().count, 0);
        }
        // Listing comes last because it uses the store as well and would disturb the checks above.
        EXPECT_EQ(romx_AddFile(dir_.file("list.txt"), path), c.prints);
    }

    const std::string overrun =
        Spec("image_App", "Pkg.romx", {{32, 0, "0011", "App(code)"}}, kCarried, "");
    // In the third case offset and size add up to 4294967360, which is 64 in 32 bits; a bounds
    // check on a wrapped sum would let it pass.
    for (const char* bad : {"\"size\":1000", "\"offset\":4294967295", "\"offset\":160,\"size\":4294967200"}) {
        SCOPED_TRACE(bad);
        std::string spec = overrun;
        // Puts the false values into the only section, just before its data.
        spec.replace(spec.find("\"hex\""), 0, std::string(bad) + ",");
        const std::string path = Build("Pkg.romx", spec);
        EXPECT_FALSE(romx_Load(path));
        EXPECT_FALSE(romx_AddFile(dir_.file("list.txt"), path));
        std::string payload;
        // Reading the file succeeds, because the section records are checked only when they are
        // parsed.
        ASSERT_TRUE(Image_LoadFile(path, payload));
        RomxSectionList list;
        // A count left over from earlier use must be cleared when parsing fails, so that a caller
        // finds no stale sections.
        list.count = 5;
        EXPECT_FALSE(Image_ParseSections(payload.data(), payload.size(), list));
        EXPECT_EQ(list.count, 0u);
    }

    // Payload byte 2 of 255 gives flags 0.
    ASSERT_TRUE(romx_Load(Build("Pkg.romx", Spec("image_App", "Pkg.romx", kTemplateSections, kCarried,
                                                 ",\"flags\":255"))));
    EXPECT_EQ(PackStore_Get().flags, 0);

    // A version-3 container has a 360-byte description area; its summary is read from it.
    std::string payload3;
    ASSERT_TRUE(Image_LoadFile(Build("Pkg.romx", good), payload3));
    const std::string summary3 = "{\"type\":\"image_App\",\"name\":\"V3.bin\",\"Datas\":[\"a\",\"b\"]}";
    ASSERT_TRUE(testutil::WriteFile(dir_.file("plain"), payload3));
    // The filler is longer than the area, so the text fills all 360 bytes with no NUL to end it,
    // and the reader has to stop at the end of the area.
    ASSERT_TRUE(testutil::WriteFile(dir_.file("desc"), summary3 + std::string(400, 'x')));
    ASSERT_EQ(packcheck::Run("datz-build 3 " + ShellQuote(dir_.file("plain")) + " " +
                             ShellQuote(dir_.file("V3.bin")) + " " + ShellQuote(dir_.file("desc"))),
              0);
    std::string back;
    ASSERT_TRUE(Image_LoadFile(dir_.file("V3.bin"), back));  // text without NUL ends with the area
    EXPECT_EQ(back, payload3);
    EXPECT_EQ(PackSummary_TextLength(), 360u);
    EXPECT_EQ(PackSummary_DataCount(), 2u);  // the lenient reader passes over the filler

    // A container without a description area.
    ASSERT_TRUE(testutil::WriteFile(dir_.file("plain"), std::string(144, '\0')));
    ASSERT_EQ(packcheck::Run("datz-build 1 " + ShellQuote(dir_.file("plain")) + " " +
                             ShellQuote(dir_.file("V1.romx"))),
              0);
    // Without a description area there is no summary to check, so both ways of reading refuse the
    // file.
    EXPECT_FALSE(romx_Load(dir_.file("V1.romx")));
    std::string payload;
    EXPECT_FALSE(Image_LoadFile(dir_.file("V1.romx"), payload));
}

// Adding an image has its own checks, and the limit of eight sections applies across all images
// added to a package.
TEST_F(RomPackageTest, AddingImages)
{
    wxString image;
    ASSERT_EQ(inDataPack_RtuParam("\x05\x06", 2, dir_.path(), dir_.file("Io.cfg"), &image), 0);
    EXPECT_FALSE(romx_AddImageFile(image));  // nothing loaded

    ASSERT_TRUE(romx_Load(Template()));
    ASSERT_TRUE(romx_AddImageFile(image));
    EXPECT_EQ(PackStore_Get().count, 3);
    // 50 is main code 48, image_Rtu, plus sub code 2 for param.
    EXPECT_EQ(PackStore_Get().sections[2].kind, 50);
    EXPECT_EQ(PackStore_Get().sections[2].description, "Io(rtu.param)");
    EXPECT_EQ(PackStore_Get().type, 32);  // the package keeps its template's type

    // An image renamed after it was made, or whose summary names another number of
    // sections, or whose section lies past its payload, is refused.
    fs::copy_file(image.ToStdString(), dir_.file("Rtu_Renamed.image"));
    const std::string twoNames =
        Build("Rtu_Two.image", Spec("image_Rtu", "Rtu_Two.image", {{50, 0, "01", "a"}}, nullptr,
                                    ",\"summary\":\"{\\\"name\\\":\\\"Rtu_Two.image\\\","
                                    "\\\"Datas\\\":[\\\"a\\\",\\\"b\\\"]}\""),
              true);
    // The record claims two bytes while the spec supplies one. The position to insert at is found
    // in a second, identical spec, because the one being changed is a temporary.
    const std::string overrun = Build(
        "Rtu_Over.image",
        Spec("image_Rtu", "Rtu_Over.image", {{50, 0, "01", "a"}}, nullptr, "")
            .replace(std::string(Spec("image_Rtu", "Rtu_Over.image", {{50, 0, "01", "a"}}, nullptr, ""))
                         .find("\"hex\""),
                     0, "\"size\":2,"),
        true);
    for (const std::string& bad : {dir_.file("Rtu_Renamed.image"), twoNames, overrun}) {
        SCOPED_TRACE(bad);
        // Loads anew for each file, so that a refusal cannot come from having no package loaded.
        ASSERT_TRUE(romx_Load(Template()));
        EXPECT_FALSE(romx_AddImageFile(bad));
    }

    // Past eight sections the store is emptied and the add fails.
    ASSERT_TRUE(romx_Load(Template()));
    // The same image may be added repeatedly: 2 + 3 * 1 = 5 sections.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(romx_AddImageFile(image));
    EXPECT_EQ(PackStore_Get().count, 5);
    ASSERT_EQ(inDataPack_PlcImage("\x01", 1, "\x02", 2, dir_.path(), dir_.file("Two.prg"), &image), 0);
    ASSERT_TRUE(romx_AddImageFile(image));
    EXPECT_EQ(PackStore_Get().count, 7);
    // 7 + 2 would be 9 sections. The failure also discards the seven already there, so the caller
    // has to load again.
    EXPECT_FALSE(romx_AddImageFile(image));
    EXPECT_EQ(PackStore_Get().count, 0);
}

TEST_F(RomPackageTest, SavingRefusals)
{
    EXPECT_FALSE(romx_Save(dir_.file("x.romx")));  // nothing loaded

    // A carried text that fills the summary buffer leaves no room for a long summary.
    const std::string long_(850, 'c');
    ASSERT_TRUE(romx_Load(Build("Big.romx", Spec("image_App", "Big.romx", kTemplateSections, long_.c_str()))));
    EXPECT_EQ(romx_CarriedText(), long_);
    EXPECT_FALSE(romx_Save(dir_.file("A_much_longer_package_name_that_no_longer_fits_" +
                                      std::string(40, 'n') + ".romx")));
    // The refused save leaves the package loaded, so saving under a shorter name works straight
    // away.
    ASSERT_TRUE(romx_Save(dir_.file("Big2.romx")));
    EXPECT_EQ(DecodeRomx(dir_.file("Big2.romx"))["carried"], long_);

    // A name over the store's 127 bytes is refused, and nothing is written.
    const std::string over = dir_.file(std::string(124, 'n') + ".romx");
    EXPECT_FALSE(romx_Save(over));
    EXPECT_FALSE(fs::exists(over));

    // A package saved from an empty carried text holds the seven-byte block: it lists,
    // but does not load. Reading a package without a block empties the carried text.
    ASSERT_TRUE(romx_Load(Template()));
    const std::string bare = Build("NoBlock.romx", Spec("image_App", "NoBlock.romx", kTemplateSections, nullptr));
    std::string payload;
    const char* description = nullptr;
    // Reads a different file while the template stays loaded: the carried text is replaced, but
    // saving is still possible.
    ASSERT_TRUE(Package_ReadFile(bare, payload, &description));
    EXPECT_EQ(romx_CarriedText(), "");
    ASSERT_TRUE(romx_Save(dir_.file("Seven.romx")));
    // The six marker bytes and the closing NUL, with no text between them.
    EXPECT_EQ(DecodeRomx(dir_.file("Seven.romx"))["carried_block"], "7");
    EXPECT_FALSE(romx_Load(dir_.file("Seven.romx")));
    ASSERT_TRUE(romx_AddFile(dir_.file("l.txt"), dir_.file("Seven.romx")));
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(dir_.file("l.txt"), text));
    EXPECT_NE(text.find("\r\n\r\n//----"), std::string::npos) << text;  // an empty carried line
}

// Reads a package as the upgrade does: Image_LoadFile yields the payload and the carried text,
// then Image_ParseSections splits each kind and points at the data.
TEST_F(RomPackageTest, FirmwareUpgradeReading)
{
    // The addresses count up from 1 so that each section can be recognised by its index, and the
    // last section has no data.
    const std::vector<Sec> secs = {
        {0, 1, "00", "a"},  {8, 2, "01", "b"},  {9, 3, "02", "c"},   {10, 4, "03", "d"},
        {25, 5, "04", "e"}, {33, 6, "05", "f"}, {40, 7, "0607", "g"}, {42, 8, "", "h"},
    };
    const std::string path = Build("Up.romx", Spec("image_Iap", "Up.romx", secs, kCarried));
    std::string payload;
    std::optional<std::string> carried;
    ASSERT_TRUE(Image_LoadFile(path, payload, &carried));
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(*carried, kCarried);
    // Image_LoadFile also sets the store's flags, here to 0 + 1.
    EXPECT_EQ(PackStore_Get().flags, 1);

    RomxSectionList list;
    ASSERT_TRUE(Image_ParseSections(payload.data(), payload.size(), list));
    ASSERT_EQ(list.count, 8u);
    // The kind divides into a multiple of 8 and a remainder, so 33 gives 32 and 1. Of these kinds
    // only 8, 9, 25 and 33 count as firmware; kind 0, the unknown sub code in 10 and the two
    // image_Plc kinds do not.
    struct Want {
        uint8_t firmware;
        uint32_t main, sub;
        const char* mainName;
        const char* subName;
    } want[] = {
        {0, 0, 0, "image_Rom", "code"},    {1, 8, 0, "imageS19_Exe", "code"},
        {1, 8, 1, "imageS19_Exe", "e2rom"}, {0, 8, 2, "imageS19_Exe", "Mem_Unkonw"},
        {1, 24, 1, "image_Iap", "e2rom"},  {1, 32, 1, "image_App", "e2rom"},
        {0, 40, 0, "image_Plc", "prg"},    {0, 40, 2, "image_Plc", "param"},
    };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const RomxSectionInfo& info = list.sections[i];
        EXPECT_EQ(info.firmware, want[i].firmware);
        EXPECT_EQ(info.mainKind, want[i].main);
        EXPECT_EQ(info.subKind, want[i].sub);
        EXPECT_EQ(info.kind, want[i].main + want[i].sub);
        EXPECT_EQ(info.mainName, want[i].mainName);
        EXPECT_EQ(info.subName, want[i].subName);
        EXPECT_EQ(info.address, i + 1);
    }
    EXPECT_EQ(list.sections[6].size, 2u);
    EXPECT_EQ(list.sections[6].data[1], 0x07);

    // A renamed package is refused even when its flags mark it foreign; a ROM package
    // must carry its text; other files need none.
    Build("Up2.romx", Spec("image_Iap", "Up.romx", secs, kCarried, ",\"flags\":127"));
    // romx_Load accepts this combination of foreign flags and another name, but Image_LoadFile
    // does not.
    EXPECT_FALSE(Image_LoadFile(dir_.file("Up2.romx"), payload, &carried));
    // A failed read also clears the carried text left from the read before, so old text cannot be
    // taken for this file's.
    EXPECT_FALSE(carried.has_value());
    Build("Bare.romx", Spec("image_Iap", "Bare.romx", secs, nullptr));
    EXPECT_FALSE(Image_LoadFile(dir_.file("Bare.romx"), payload, &carried));
    fs::copy_file(dir_.file("Bare.romx"), dir_.file("Bare.bin"));
    Build("Bare.bin", Spec("image_Iap", "Bare.bin", secs, nullptr));
    // The .romx extension is what makes the carried text compulsory; under .bin the same contents
    // are read and the text is simply absent.
    ASSERT_TRUE(Image_LoadFile(dir_.file("Bare.bin"), payload, &carried));
    EXPECT_FALSE(carried.has_value());
}

// Takes the block apart: marker, stored text and NUL. Building and restoring must undo each other,
// and a malformed block must give an empty text.
TEST_F(RomPackageTest, CarriedBlock)
{
    ASSERT_TRUE(romx_Load(Template()));
    std::string block;
    ASSERT_TRUE(RomxCarried_Block(block));
    // sizeof counts the literal's NUL, hence the minus 1: 11 characters, 6 marker bytes and a NUL
    // make 18.
    ASSERT_EQ(block.size(), sizeof kCarried - 1 + 7);
    EXPECT_EQ(block.compare(0, 6, reinterpret_cast<const char*>(kRomxCarriedMarker), 6), 0);
    EXPECT_EQ(block.back(), '\0');
    RomxCarried_Restore(block.data(), block.size());
    EXPECT_EQ(romx_CarriedText(), kCarried);

    // The stored text is not the plain text, so a harmless-looking stored byte can restore to NUL,
    // which would end the text early; such a block is refused whole.
    struct Case {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"no marker", "\x01\x02\x03\x04\x05\x06text" + std::string(1, '\0')},
        {"no NUL", block.substr(0, block.size() - 1)},
        {"empty", block.substr(0, 6) + std::string(1, '\0')},
        {"too long", block.substr(0, 6) + std::string(1017, 'x') + std::string(1, '\0')},
        {"stored byte that restores to NUL", block.substr(0, 6) + "a\x01" + std::string(1, '\0')},
        {"short", block.substr(0, 3)},
    };
    for (const Case& c : bad) {
        // Restores a good block first, so that the empty text afterwards is known to come from the
        // bad one.
        RomxCarried_Restore(block.data(), block.size());
        RomxCarried_Restore(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(romx_CarriedText(), "") << c.what;
    }
    // 1016 characters is the longest text accepted; the table above refuses 1017.
    const std::string longest = block.substr(0, 6) + std::string(1016, 'x') + std::string(1, '\0');
    RomxCarried_Restore(longest.data(), longest.size());
    EXPECT_EQ(romx_CarriedText().size(), 1016u);
}
