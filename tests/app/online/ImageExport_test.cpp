// The export of program and source: the .prg file against srec_cat's reading of
// the HEX file and python's intelhex, the image package through the package
// reader, the folders the two commands remember, and a compile error that
// writes nothing.
#include "app/online/ImageExport.h"

#include <filesystem>

#include "support/firmware/RomPackage.h"
#include "tests/app/online/OnlineTestEnv.h"
#include "tests/common/TestUtil.h"

using namespace onlinetest;
namespace fs = std::filesystem;

namespace {

uint32_t Le32(const std::string& b, size_t at)
{
    // Each byte goes through uint8_t first, as a signed char of 0x80 or more would set the upper
    // bits of the result. The last byte is widened to uint32_t before its shift by 24, which could
    // overflow an int. Bytes 84 00 00 00 give 0x84, or 132. The indexes are unchecked, so the
    // caller makes sure that four bytes follow.
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

class Export : public OnlineOnSimulator
{
protected:
    void SetUp() override
    {
        OnlineOnSimulator::SetUp();
        env.doc->SetFileName(wxString::FromUTF8(dir.file("Proj.devx")));
    }
    testutil::TempDir dir;
    CImageExport exporter {frame};
};

} // namespace

TEST_F(Export, PrgAndHexCarryProgramThenSource)
{
    frame.folders = {wxString::FromUTF8(dir.path())};
    exporter.OnExportHex();
    const std::string prg = dir.file("hexOut/PrgAndSrc_Proj.prg"), hex = dir.file("hexOut/PrgAndSrc_Proj.hex");
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(prg, bytes));
    // With an empty program the comparisons below would say nothing about program and source
    // standing in the right order.
    ASSERT_FALSE(GetPrgBuf().empty());
    EXPECT_EQ(bytes.size(), GetPrgBuf().size() + SrcImageBuffer().size());
    EXPECT_EQ(bytes, std::string(GetPrgBuf().begin(), GetPrgBuf().end()) + SrcImageBuffer());

    // srec_cat reads the HEX file back from 0x40000 to the same bytes.
    const std::string bin = dir.file("back.bin");
    // The negative offset moves the data down to address 0; without it the binary file would begin
    // with 0x40000 bytes of gap and not match.
    ASSERT_EQ(testutil::Run("srec_cat " + testutil::ShellQuote(hex) + " -intel -offset -0x40000 -o " +
                            testutil::ShellQuote(bin) + " -binary"),
              0);
    std::string back;
    ASSERT_TRUE(testutil::ReadFile(bin, back));
    EXPECT_EQ(back, bytes);
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(hex, text));
    // The first record sets the upper half of the address: 02 data bytes, address 0000, type 04,
    // data 0004, so 0x0004 << 16 = 0x40000. The checksum is 0x100 - (02 + 04 + 00 + 04) = 0xF6.
    EXPECT_EQ(text.substr(0, 15), ":020000040004F6");
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " -c " +
                                testutil::ShellQuote("import intelhex,sys; h=intelhex.IntelHex(sys.argv[1]); "
                                                     "print(hex(h.minaddr()), h.maxaddr() - h.minaddr() + 1)") +
                                " " + testutil::ShellQuote(hex),
                            &out),
              0);
    EXPECT_EQ(out, "0x40000 " + std::to_string(bytes.size()) + "\n");
}

TEST_F(Export, ImagePackageHoldsTheProgramAndTheInformationBlock)
{
    frame.folders = {wxString::FromUTF8(dir.path() + "/")};
    exporter.OnExportImage();
    const std::string image = dir.file("image/Plc_Proj.image");
    ASSERT_TRUE(fs::exists(image)) << "the separator is not doubled";
    std::string payload;
    const char* description = nullptr;
    ASSERT_TRUE(Package_ReadFile(wxString::FromUTF8(image), payload, &description));
    ASSERT_NE(description, nullptr);
    EXPECT_NE(std::string(description).find("image_Plc"), std::string::npos) << description;
    ASSERT_GE(payload.size(), 132u);
    ASSERT_EQ(static_cast<uint8_t>(payload[0]), 2);
    const std::string prg = std::string(GetPrgBuf().begin(), GetPrgBuf().end()) + SrcImageBuffer();
    // The section records start at bytes 4 and 20, 16 apart, with the offset at +8 and the size at
    // +12: section 0 has them at 12 and 16, section 1 at 28 and 32. Offsets count from byte 132,
    // where the data begins, so 132 is added before each substr.
    const uint32_t size0 = Le32(payload, 4 + 12), off0 = Le32(payload, 4 + 8);
    const uint32_t size1 = Le32(payload, 20 + 12), off1 = Le32(payload, 20 + 8);
    EXPECT_EQ(payload.substr(132 + off0, size0), prg) << "the prg section";
    EXPECT_EQ(size1, 174u) << "the param section is the information block";
    EXPECT_EQ(payload.substr(132 + off1, size1), std::string(GetParam1Buf().begin(), GetParam1Buf().begin() + 174));
}

TEST_F(Export, EachCommandRemembersItsFolder)
{
    const wxString a = wxString::FromUTF8(dir.file("a")), b = wxString::FromUTF8(dir.file("b"));
    // One chooser answer for each of the four exports below, in order: image a, HEX b, image
    // cancelled, HEX a. The last chooser still starts at b, which shows that the cancelled image
    // export left the HEX folder alone.
    frame.folders = {a, b, wxString(), a};
    exporter.OnExportImage();
    exporter.OnExportHex();
    EXPECT_EQ(exporter.ImageFolder(), a);
    EXPECT_EQ(exporter.HexFolder(), b);
    // A cancelled chooser forgets the folder; the other command keeps its own.
    exporter.OnExportImage();
    EXPECT_EQ(exporter.ImageFolder(), "");
    exporter.OnExportHex();
    EXPECT_EQ(frame.folderStarts, (std::vector<std::string> {"", "", Str(a), Str(b)}));
    EXPECT_TRUE(fs::exists(dir.file("a/image/Plc_Proj.image")));
    EXPECT_TRUE(fs::exists(dir.file("b/hexOut/PrgAndSrc_Proj.hex")));
}

TEST_F(Export, NothingIsWrittenWhenTheProjectDoesNotCompile)
{
    // An earlier export's images stay in the buffers; none of them may be written.
    frame.folders = {wxString::FromUTF8(dir.file("ok"))};
    exporter.OnExportHex();
    env.Fill(env.Main(), {{"||:I0.0"}, {"||:M0.1 OUT:Q0.1"}});
    frame.folders = {wxString::FromUTF8(dir.file("bad")), wxString::FromUTF8(dir.file("bad"))};
    // Cleared after the good export, so the count below takes in the two refused exports and
    // nothing earlier.
    env.out.lines.clear();
    exporter.OnExportHex();
    exporter.OnExportImage();
    EXPECT_FALSE(fs::exists(dir.file("bad/hexOut/PrgAndSrc_Proj.prg")));
    EXPECT_FALSE(fs::exists(dir.file("bad/hexOut/PrgAndSrc_Proj.hex")));
    EXPECT_FALSE(fs::exists(dir.file("bad/image/Plc_Proj.image")));
    const auto said = std::count_if(env.out.lines.begin(), env.out.lines.end(),
                                    [](const wxString& l) { return l.Contains("nothing is written"); });
    EXPECT_EQ(said, 2) << "each command says why";
}
