// The firmware upgrade's checks against a fake device, and the parameter
// image output read back by the support library and an independent checker.
#include <map>
#include <wx/dir.h>

#include "config/InstallPoints.h"
#include "config/doc/blocks/RomImage.h"
#include "config/firmware/FirmwareUpgrade.h"
#include "config/shell/ConfigShell.h"
#include "support/firmware/FirmwareInfo.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/RomPackage.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/support/firmware/FwCheck.h"

namespace {

// The device: information blocks by number (a missing block cannot be read),
// and whether a download thread can be made.
class FakeDevice : public IFirmwareLink
{
public:
    std::map<int, std::string> blocks;
    bool threadStarts = true;
    // Block numbers in the order they were asked for, which lets a test check how far the upgrade
    // got before it stopped.
    std::vector<int> reads;
    // Owns the image once a download has started; null means that none did.
    std::unique_ptr<FirmwareImageRec> downloading;

    bool IsPlcOnLine() override { return true; }
    bool ReadFwInfo(int block, std::string& text) override
    {
        // Noted before the lookup, so a failed read is listed too: with block 0 missing the list
        // is {0}.
        reads.push_back(block);
        auto it = blocks.find(block);
        if (it == blocks.end())
            return false;
        text = it->second;
        return true;
    }
    bool StartIapDownload(std::unique_ptr<FirmwareImageRec>& image) override
    {
        // Refuses before the move, so the image stays with the caller, who then has to free it.
        if (!threadStarts)
            return false;
        downloading = std::move(image);
        return true;
    }
};

// Connects the upgrade to the fake device and builds the firmware files it is given. The link, the
// shell record and the pack store are global and are cleared again after each test.
class FirmwareTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The link keeps the address of the member, so tests renew the device by assigning to it
        // and never by replacing the object.
        InstallFirmwareLink(&device);
        ConfigShellRecord() = CConfigShellRecord();
    }
    void TearDown() override
    {
        InstallFirmwareLink(nullptr);
        ConfigShellRecord() = CConfigShellRecord();
        FirmwareUpgrad_x_ClearInfo(0);
        PackStore_Reset();
        ModelTest::TearDown();
    }
    // A firmware file: a ROM package with its information text, or without
    // one a .rom image; boot-type sections when `boot`.
    std::string Firmware(const char* info, bool boot)
    {
        // The name depends only on info, so a second call of the same sort overwrites the earlier
        // file in the test's folder.
        const std::string name = info ? "fw.romx" : "fw.rom";
        // The description for the build tool is put together as JSON by hand. info goes in
        // unescaped, so it must not contain quotes or backslashes.
        std::string spec = "{\"type\":\"image_App\",\"name\":\"" + name + "\",\"sections\":[" +
                           "{\"kind\":32,\"address\":4096,\"hex\":\"00112233\",\"desc\":\"App\"}";
        if (boot)
            spec += ",{\"kind\":24,\"address\":0,\"hex\":\"4455\",\"desc\":\"Iap\"}";
        spec += "]";
        if (info)
            spec += std::string(",\"carried\":\"") + info + "\"";
        spec += "}";
        const std::string path = files.file(name);
        // A failed build is reported together with its description, but the path is returned all
        // the same.
        EXPECT_TRUE(fwcheck::Build("romx-build", spec, path)) << spec;
        return path;
    }

    FakeDevice device;
    testutil::TempDir files;
};

// Information texts of the application and of the boot loader. The exact target AB12X7 fits the
// application's "AB12X7@K", so the part from '@' on does not take part in the comparison.
const char kApp[] = "{\"ser\":\"1\",\"ver\":\"2.0\",\"dt\":\"2024\",\"dev\":\"AB12X7@K\"}";
const char kBoot[] = "{\"ser\":\"1\",\"ver\":\"1.0\",\"dt\":\"2023\",\"dev\":\"AB12X7-B\"}";

} // namespace

TEST_F(FirmwareTest, ChecksAgainstTheDevice)
{
    struct Case {
        const char* what;
        const char* info; // null: a file without information text
        bool boot;
        std::map<int, std::string> blocks;
        bool devMode;
        const char* message; // a log line holding this text; null: none expected
        bool started;
        // The exact list of blocks read; it ties each refusal to the step at which it happens.
        std::vector<int> reads;
    };
    // Block 0 is read first, then block 1, and block 3 only in developer mode. An unreadable block
    // ends the check at once, while an empty text is judged by its content: an empty block 0 means
    // that only the boot loader runs, an empty block 1 is an error. The second field of the file's
    // text is the target: AB12* fits AB12X7, while AB12 and ab12* do not.
    const Case cases[] = {
        {"wildcard target", "K1,AB12*,V2", false, {{0, kApp}, {1, kBoot}}, false, "Creat iap download thread", true,
         {0, 1}},
        {"whole target", "K1,AB12,V2", false, {{0, kApp}, {1, kBoot}}, false,
         "The firmware does not match the current controller", false, {0, 1}},
        {"exact target", "K1,AB12X7", false, {{0, kApp}, {1, kBoot}}, false, "ok!", true, {0, 1}},
        {"target case", "K1,ab12*", false, {{0, kApp}, {1, kBoot}}, false,
         "The firmware does not match the current controller", false, {0, 1}},
        {"boot loader only", "K1,AB12*", false, {{0, ""}, {1, kBoot}}, false, "ok!", true, {0, 1}},
        {"boot loader only, boot section", "K1,AB12*", true, {{0, ""}, {1, kBoot}}, false,
         "The device runs in boot mode and only supports app firmware upgrades", false, {0, 1}},
        {"boot section outside developer mode", "K1,AB12*", true, {{0, kApp}, {1, kBoot}, {3, "{\"cp\":\"x#1A2B\"}"}},
         false, "The firmware version in the device is too old to support new firmware upgrades", false, {0, 1}},
        {"identity with XY", "K1,AB12*", true, {{0, kApp}, {1, kBoot}, {3, "{\"cp\":\"x#1A2B\"}"}}, true,
         "Updata boot, the XY is: 0x1A2B", true, {0, 1, 3}},
        {"identity without #", "K1,AB12*", true, {{0, kApp}, {1, kBoot}, {3, "{\"cpy\":\"x1A2B\"}"}}, true,
         "too old to support", false, {0, 1, 3}},
        {"identity unreadable", "K1,AB12*", false, {{0, kApp}, {1, kBoot}}, true,
         "Unable to successfully establish communication ", false, {0, 1, 3}},
        {"block 0 unreadable", "K1,AB12*", false, {{1, kBoot}}, false, "Unable to successfully establish communication ",
         false, {0}},
        {"no boot loader information", "K1,AB12*", false, {{0, kApp}, {1, ""}}, false,
         "There is something wrong with the firmware of the current controller", false, {0, 1}},
        {"no model text", "K1,AB12*", false, {{0, "{\"ver\":\"2\"}"}, {1, kBoot}}, false,
         "There is something wrong with the firmware of the current controller", false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a new device empties the list of reads and drops the image of the last case,
        // while the installed link stays valid.
        device = FakeDevice();
        device.blocks = c.blocks;
        ConfigShellRecord().devMode = c.devMode;
        const std::string path = Firmware(c.info, c.boot);
        // Made after the file has been built, so it records only what the upgrade logs.
        testutil::LogRecorder log;
        FirmwareUpgrad_x(wxString::FromUTF8(path));
        bool found = false;
        for (const wxString& l : log.lines) {
            EXPECT_TRUE(l.StartsWith("FirmwareUpgrad_x: ")) << l;
            // One matching line is enough; the message may be any part of it.
            found = found || l.Find(c.message) != wxNOT_FOUND;
        }
        EXPECT_TRUE(found) << c.message;
        EXPECT_EQ(device.downloading != nullptr, c.started);
        EXPECT_EQ(device.reads, c.reads);
        if (c.started) {
            EXPECT_EQ(device.downloading->path, wxString::FromUTF8(path));
            EXPECT_FALSE(device.downloading->payload.empty());
        }
    }
    // Every file above carries an information text, so the user is not asked once.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FirmwareTest, UncheckedFilesAndFailures)
{
    // A file without information text is sent only when the user says so.
    const std::string bare = Firmware(nullptr, true);
    host.answers = {IHost::No};
    FirmwareUpgrad_x(wxString::FromUTF8(bare));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].style & IHost::StyleYesNo, IHost::StyleYesNo);
    EXPECT_EQ(device.downloading, nullptr);
    // After No the device has not even been read.
    EXPECT_TRUE(device.reads.empty());
    host.answers = {IHost::Yes};
    FirmwareUpgrad_x(wxString::FromUTF8(bare));
    EXPECT_NE(device.downloading, nullptr);
    // Yes skips the comparison altogether: the download starts without a single block being read.
    EXPECT_TRUE(device.reads.empty());

    // A thread that cannot be made: a warning, and the image is freed here.
    device = FakeDevice();
    device.blocks = {{0, kApp}, {1, kBoot}};
    // Set after the device was renewed, which also dropped the image accepted above; otherwise the
    // null check below would see that one.
    device.threadStarts = false;
    {
        testutil::LogRecorder log;
        FirmwareUpgrad_x(wxString::FromUTF8(Firmware("K1,AB12*", false)));
        ASSERT_FALSE(log.lines.empty());
        // The failed start has to be the last line logged, after those of the checks that passed.
        EXPECT_NE(log.lines.back().Find("fault!"), wxNOT_FOUND) << log.lines.back();
    }
    EXPECT_EQ(device.downloading, nullptr);

    // A file that cannot be read.
    testutil::LogRecorder log;
    FirmwareUpgrad_x(wxString::FromUTF8(files.file("none.romx")));
    // The recorder of the inner block is gone by now, so this one holds just the single line for
    // the missing file.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].Find("There's a problem with the firmware file:"), wxNOT_FOUND);

    EXPECT_EQ(FirmwareUpgrad_Filter(), "romx files (*.romx)|*.romx");
    ConfigShellRecord().devMode = true;
    // Plain .rom images are offered in developer mode only.
    EXPECT_EQ(FirmwareUpgrad_Filter(), "rom & romx files (*.rom;*.romx)|*.rom;*.romx");
}

TEST_F(FirmwareTest, ParameterImageOutput)
{
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=3\nuart0=1|C1|mbs\nuart1=2|C2|mbs\nuart2=3|C3|mbs\n"
                     "[rom_map]\ncnt=3\nmap0=mcu.mcu\nmap1=mcu.pwd\nmap2=com.uart\n"));
    // Fills the ten password bytes with 0x61 to 0x6A, so the block that map1 puts into the image
    // has contents that can be told from zeros and from each other.
    for (int k = 0; k < 10; ++k)
        DevParam_LiveImage()[DevParam_FindBlock(DevBlk::McuPwd)->offset + k] = static_cast<uint8_t>(0x61 + k);
    std::vector<uint8_t> expected(RomImage_MaxBytes);
    // The build's result is the number of bytes used; the buffer is cut to it so that the
    // comparisons below cover exactly the image. It is built before the output is written, from
    // the same live image.
    const uint32_t n = *RomImage_Build(expected.data(), expected.size(), 1);
    expected.resize(n);
    // The project's file name without its extension returns twice below: in Rtu_plant.image and in
    // the section description plant(rtu.param).
    ConfigShellRecord().projectPath = wxString::FromUTF8(files.file("plant.devx"));

    // Cancelled: the stored folder is emptied and nothing is written.
    ConfigShellRecord().imageOutPath = "/somewhere";
    EXPECT_FALSE(ImageOutPath_Apply(""));
    EXPECT_EQ(ConfigShell().ImageOutPath(), "");

    for (const char* tail : {"", "/"}) {
        testutil::TempDir out;
        // The folder does not exist yet. With or without a closing slash the image has to land in
        // the same place, while the stored path keeps the slash as it was typed.
        const wxString chosen = wxString::FromUTF8(out.file("new")) + tail;
        ASSERT_TRUE(ImageOutPath_Apply(chosen));
        EXPECT_EQ(ConfigShell().ImageOutPath(), chosen);
        const std::string image = out.file("new/image/Rtu_plant.image");
        ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(image))) << tail;
        // The dump folder belongs to developer mode, which is still off here.
        EXPECT_FALSE(wxDirExists(wxString::FromUTF8(out.file("new/image/binout"))));

        // The support library's reader and the independent checker agree.
        PackStore_Reset();
        // The store is shared and was emptied just before; otherwise the second round would count
        // two sections instead of one.
        ASSERT_TRUE(Image_AddToStore(wxString::FromUTF8(image)));
        const PackStore& store = PackStore_Get();
        ASSERT_EQ(store.count, 1);
        EXPECT_EQ(store.sections[0].description, "plant(rtu.param)");
        EXPECT_EQ(store.sections[0].data, std::string(expected.begin(), expected.end()));
        // Starts at a value that is not success, so the check below passes only if the decoder
        // really reports 0.
        int rc = -1;
        fwcheck::Fields f = fwcheck::Decode("image-decode", image, &rc);
        EXPECT_EQ(rc, 0) << f["error"];
        EXPECT_EQ(f["summary.type"], "image_Rtu");
        EXPECT_EQ(f["count"], "1");
        EXPECT_NE(f["section0"].find(",image_Rtu,param,"), std::string::npos) << f["section0"];
        // The section's data is the last field of the line, so everything behind the last comma is
        // its hex text.
        const std::string hex = f["section0"].substr(f["section0"].rfind(',') + 1);
        std::string plain;
        for (uint8_t b : expected) {
            static const char* digits = "0123456789abcdef";
            // High half first, in lower case: 0x6A becomes "6a", the form the decoder prints.
            plain += digits[b >> 4];
            plain += digits[b & 15];
        }
        EXPECT_EQ(hex, plain);
    }

    // Developer mode adds the dump files.
    ConfigShellRecord().devMode = true;
    testutil::TempDir dev;
    ASSERT_TRUE(ImageOutPath_Apply(wxString::FromUTF8(dev.path())));
    for (const char* name : {"MenMap.Bin", "MenMapInv.Bin", "MenRomMap.Bin", "MenRomMapInv.Bin", "info_out.txt"})
        EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(dev.file(std::string("image/binout/") + name))))
            << name;
}

TEST_F(FirmwareTest, ImageTooLargeForTheBuffer)
{
    // With cmd_romSize at 8192, ten map lines come to 81920 bytes even if each is counted for one
    // group only, which is past the 65536 named in the message.
    std::string text = "[NAME]\nDevice=D\n[COMM]\ncmdGroup=16\ncmd_romSize=8192\n[rom_map]\ncnt=10\n";
    for (int i = 0; i < 10; ++i)
        text += "map" + std::to_string(i) + "=com.MbmCmd\n";
    ASSERT_TRUE(Load(text));
    ConfigShellRecord().projectPath = "plant.devx";
    testutil::TempDir out;
    EXPECT_FALSE(ImageOutPath_Apply(wxString::FromUTF8(out.path())));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.Find("larger than 65536 bytes"), wxNOT_FOUND);
    wxArrayString written;
    // Searches the subfolders as well, so a partly written file under image would be found; empty
    // folders do not count.
    wxDir::GetAllFiles(wxString::FromUTF8(out.path()), &written);
    EXPECT_TRUE(written.empty());
}
