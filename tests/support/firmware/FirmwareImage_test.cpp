/*
 * Packs program and parameter blocks into image files, then decodes the written file with fwcheck
 * and compares its summary, payload size and sections with what went in. The cases cover where an
 * image is put and how it is named, which paths and blocks are refused, and that a refusal leaves
 * the output name and existing files alone. One test calls the inner steps directly, filling a
 * record by hand for inDataPack_Make and inDataPack_Pack. All tests share the global pack store,
 * so the fixture resets it before and after each one and gives each its own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/firmware/FirmwareImage.h"
#include "support/firmware/PackPath.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/PackSummary.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tests/support/firmware/FwCheck.h"

namespace fs = std::filesystem;

namespace {

class FirmwareImageTest : public ::testing::Test
{
protected:
    void SetUp() override { PackStore_Get() = PackStore(); }
    void TearDown() override { PackStore_Get() = PackStore(); }

    // The result code starts at -1, so a decoder run that never sets it counts as a failure. The
    // check is an EXPECT, so the fields come back even then and the caller's comparisons still
    // run.
    fwcheck::Fields Decode(const std::string& path)
    {
        int rc = -1;
        fwcheck::Fields f = fwcheck::Decode("image-decode", path, &rc);
        EXPECT_EQ(rc, 0) << f["error"];
        return f;
    }

    testutil::TempDir dir_;
};

} // namespace

TEST_F(FirmwareImageTest, ProgramAndParameterImageBesideTheSource)
{
    fs::create_directories(dir_.file("prj"));
    // A foreign ROM package held in the store neither shapes the image nor is lost.
    PackStore_ResetType(32);
    PackStore_Get().flags = 0x80;
    ASSERT_TRUE(PackStore_AddSection("app", 3, 0x08000000, 32, "App(code)"));
    wxString made;
    // The empty folder argument puts the image beside the source. Only the path text of the source
    // counts here, as no Demo.PRG is ever written.
    ASSERT_EQ(inDataPack_PlcImage("\x01\x02\x03\x04\x05", 5, "\xA0\xB0\xC0", 3, "",
                                  dir_.file("prj/Demo.PRG"), &made),
              0);
    EXPECT_EQ(made, dir_.file("prj/Plc_Demo.image"));
    const PackStore& held = PackStore_Get();
    EXPECT_EQ(held.type, 32);
    EXPECT_EQ(held.flags, 0x80);
    ASSERT_EQ(held.count, 1);
    EXPECT_EQ(held.sections[0].description, "App(code)");

    fwcheck::Fields f = Decode(dir_.file("prj/Plc_Demo.image"));
    EXPECT_EQ(f["summary_keys"], "product,type,name,dt,DataCnt,Datas");
    EXPECT_EQ(f["summary.product"], "Dolmar");
    EXPECT_EQ(f["summary.type"], "image_Plc");
    EXPECT_EQ(f["summary.name"], "Plc_Demo.image");
    EXPECT_EQ(f["summary.Datas"], "Demo(plc.prg)|Demo(plc.param)");
    // The payload is 132 bytes plus the data of the blocks, here 132 + 5 + 3. The 132 is the same
    // for one section and for two, as BlocksGivenAndRefused shows.
    EXPECT_EQ(f["payload_size"], "140");
    EXPECT_EQ(f["section0"], "40,0,0,5,image_Plc,prg,0102030405");
    // The third and fourth values are the offset and length of the block within the data: the
    // parameters start at 5, right behind the five program bytes. The last value is the block
    // itself in hex.
    EXPECT_EQ(f["section1"], "42,0,5,3,image_Plc,param,a0b0c0");
}

TEST_F(FirmwareImageTest, NamesTheImageFile)
{
    const std::string d = dir_.path();
    // A given folder wins over the folder of the source, which then lends only its file name; this
    // is why a source under "C:\" works with a folder and is refused without one. Only the last
    // extension is dropped, so "Mixed.Case.PRG" keeps "Mixed.Case", and the leading dot of
    // ".hidden" starts no extension.
    struct Case {
        bool rtu;
        std::string folder, source;
        std::string image;  // empty: refused
        std::string name;   // header name, seen in the section description
    } cases[] = {
        {false, "", d + "/prj/NoDot", d + "/prj/Plc_NoDot.image", "NoDot"},
        {false, d + "/out", "elsewhere/Demo.prg", d + "/out/Plc_Demo.image", "Demo"},
        {false, d + "/out2/", "Demo.Prg", d + "/out2/Plc_Demo.image", "Demo"},
        {true, d + "/deep/er", "C:\\prj\\Io.Cfg", d + "/deep/er/Rtu_Io.image", "Io"},
        {false, "", d + "/prj/Mixed.Case.PRG", d + "/prj/Plc_Mixed.Case.image", "Mixed.Case"},
        {false, "", d + "/prj/.hidden", d + "/prj/Plc_.hidden.image", ".hidden"},
        {false, "", d + "/prj/Trail.", d + "/prj/Plc_Trail.image", "Trail"},
        {false, "", "Demo.PRG", "", ""},               // no folder anywhere
        {false, "", "C:\\prj\\Demo.PRG", "", ""},     // a folder of another system
        {true, "D:\\out", d + "/prj/Io.cfg", "", ""},
        {false, d + "/out", "/Demo.PRG", "", ""},      // the name would carry a separator
        {false, "", d + "/prj/" + std::string(256, 'n') + ".prg", "", ""},
        {false, d + "/" + std::string(250 - d.size(), 'f'), "x/Demo.prg", "", ""},  // path over 255
        {false, "", d + "/prj/" + std::string(120, 'n') + ".prg", "", ""},  // description over 127
    };
    // Two rows test lengths by sum. The long folder comes to 251 characters, and "/Plc_Demo.image"
    // adds 15, giving 266 against the limit of 255. The 120-letter name plus "(plc.prg)" makes a
    // description of 129 against 127. The folder row needs a temporary path shorter than 250
    // characters, or its unsigned subtraction wraps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The starting text shows whether a refused call has touched the output argument, which it
        // must not.
        wxString made = "unchanged";
        const int rc = c.rtu ? inDataPack_RtuParam("\x11\x22", 2, c.folder, c.source, &made)
                             : inDataPack_PlcImage("\x11\x22", 2, nullptr, 0, c.folder, c.source, &made);
        if (c.image.empty()) {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(made, "unchanged");
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(made, c.image);
        // Decoding from the expected path also proves that the file really is there, including
        // folders such as "deep/er" that the packer had to create.
        fwcheck::Fields f = Decode(c.image);
        EXPECT_EQ(f["summary.name"], fs::path(c.image).filename().string());
        EXPECT_EQ(f["summary.type"], c.rtu ? "image_Rtu" : "image_Plc");
        EXPECT_EQ(f["summary.Datas"], c.name + (c.rtu ? "(rtu.param)" : "(plc.prg)"));
        EXPECT_EQ(f["section0"], c.rtu ? "50,0,0,2,image_Rtu,param,1122" : "40,0,0,2,image_Plc,prg,1122");
    }
    // Packing must leave no section behind in the global store, whether it succeeded or was
    // refused.
    EXPECT_EQ(PackStore_Get().count, 0);
}

TEST_F(FirmwareImageTest, WindowsFormPathsMakeNoDriveFolder)
{
    // Run where a relative "C:/prj/" would land.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process and has to be put back before the test ends.
    // All checks up to that point are EXPECTs, since a failing ASSERT would return early and leave
    // later tests in the wrong folder.
    fs::current_path(dir_.path());
    wxString made = "unchanged";
    EXPECT_EQ(inDataPack_PlcImage("\x01", 1, nullptr, 0, "", "C:\\prj\\Demo.PRG", &made), -1);
    EXPECT_EQ(inDataPack_RtuParam("\x01", 1, "c:\\out\\", "Io.cfg", &made), -1);
    EXPECT_EQ(inDataPack_PlcImage("\x01", 1, nullptr, 0, "\\\\server\\share", "Demo.PRG", &made), -1);
    EXPECT_EQ(made, "unchanged");
    EXPECT_FALSE(Path_MakeFolders("C:\\prj\\sub"));
    EXPECT_FALSE(Package_WriteFile("C:\\prj\\Plc_Demo.image", "payload", PackSummary_Buffer()));
    EXPECT_FALSE(Package_WriteFile("C:Plc_Demo.image", "payload", PackSummary_Buffer()));
    // A relative path with backslashes is a path here.
    EXPECT_TRUE(Path_MakeFolders("rel\\sub"));
    EXPECT_TRUE(fs::is_directory(dir_.file("rel/sub")));
    // The listing must hold "rel" and nothing else. A folder named "C:", or an entry with
    // backslashes in its name, would appear here as an additional one.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        names.push_back(e.path().filename().string());
    fs::current_path(before);
    EXPECT_EQ(names, std::vector<std::string>{"rel"});
}

TEST_F(FirmwareImageTest, BlocksGivenAndRefused)
{
    const std::string src = dir_.file("Demo.prg");
    const std::string image = dir_.file("Plc_Demo.image");

    ASSERT_EQ(inDataPack_PlcImage(nullptr, 0, "\x07", 1, "", src), 0);
    fwcheck::Fields f = Decode(image);
    EXPECT_EQ(f["count"], "1");
    EXPECT_EQ(f["summary.Datas"], "Demo(plc.param)");
    // A parameter block given alone keeps its kind 42 and its name, though it now comes first and
    // starts at offset 0.
    EXPECT_EQ(f["section0"], "42,0,0,1,image_Plc,param,07");

    // A pointer with a zero length is a given, empty block.
    ASSERT_EQ(inDataPack_PlcImage("", 0, nullptr, 0, "", src), 0);
    f = Decode(image);
    EXPECT_EQ(f["payload_size"], "132");
    EXPECT_EQ(f["section0"], "40,0,0,0,image_Plc,prg,");

    // The old content must survive all the refusals below, so the arguments have to be checked
    // before the target file is opened. An empty block is refused for the Rtu form, while the Plc
    // form above accepts one.
    ASSERT_TRUE(testutil::WriteFile(image, "old bytes"));
    EXPECT_EQ(inDataPack_PlcImage(nullptr, 0, nullptr, 0, "", src), -1);
    EXPECT_EQ(inDataPack_PlcImage(nullptr, 4, "\x07", 1, "", src), -1);  // length without data
    EXPECT_EQ(inDataPack_PlcImage("\x07", 1, nullptr, 9, "", src), -1);
    EXPECT_EQ(inDataPack_RtuParam(nullptr, 4, "", src), -1);
    EXPECT_EQ(inDataPack_RtuParam("\x07", 0, "", src), -1);
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(image, bytes));
    EXPECT_EQ(bytes, "old bytes");

    // An existing image is replaced whole.
    std::string big(100000, 'p');
    ASSERT_EQ(inDataPack_PlcImage(big.data(), big.size(), "\x01\x02", 2, "", src), 0);
    f = Decode(image);
    EXPECT_EQ(f["payload_size"], std::to_string(132 + 100002));
    EXPECT_EQ(f["section1"], "42,0,100000,2,image_Plc,param,0102");
}

TEST_F(FirmwareImageTest, MakerRecordAndHeader)
{
    // The record is the packer's input and also takes a result: inDataPack_Make works out outPath
    // from srcPath and fills the header from the type and the slots. Each slot holds data, length
    // and section name.
    inDataPack record;
    record.type = "image_Plc";
    record.count = 1;
    record.slots[0] = {"\x01", 1, "prg"};
    record.srcPath = dir_.file("a/B.TXT");
    ImageHeaderRec header;
    ASSERT_TRUE(inDataPack_Make(record, header));
    EXPECT_EQ(record.outPath, dir_.file("a/Plc_B.image"));
    EXPECT_EQ(header.name, "B");
    EXPECT_EQ(header.type, "image_Plc");
    EXPECT_EQ(header.count, 1u);
    EXPECT_EQ(header.sectionNames[0], "prg");

    // The type must match exactly, upper and lower case included; unknown and empty types are
    // refused.
    for (const char* bad : {"image_plc", "image_App", ""}) {
        record.type = bad;
        EXPECT_FALSE(inDataPack_Make(record, header)) << bad;
    }
    // A section name outside the data table would give a wrong kind.
    record.type = "image_Plc";
    record.slots[0].name = "code";
    EXPECT_FALSE(inDataPack_Pack(record));
    // Neither the successful inDataPack_Make above nor the refused pack may have created the file,
    // although outPath was already worked out.
    EXPECT_FALSE(fs::exists(dir_.file("a/Plc_B.image")));
}
