// The firmware workbench's sequence with a fake program around it and real
// package files, checked with the independent package checker.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/controller/FirmwareBench.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/RomPackage.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/config/controller/WebSlotFixture.h"
#include "tests/support/firmware/FwCheck.h"

namespace fs = std::filesystem;
using namespace webtest;

namespace {

// Runs the firmware workbench sequence against a fake program that records its calls and gives
// preset answers, using real package files in a temporary folder. The fixture writes a firmware
// package, a web file that just fits the slot and one that is a byte too long. A successful run
// goes from opening the link through compiling to posting a package path, and the package is then
// decoded and compared. The failure table changes one answer or file at a time and checks that
// nothing is posted.
class FakeBench : public IFirmwareBench
{
public:
    void SetCompileTarget(int t) override { target = t; }
    int CompileTarget() const override { return target; }
    bool OpenLink() override
    {
        calls.push_back("open");
        return linkOk;
    }
    int PlcMode() override { return mode; }
    void ReadPlcInfo() override { calls.push_back("info"); }
    int CompileAll() override
    {
        // The target is recorded as it stands at the call, so "compile 3" proves it was set before
        // compiling began.
        calls.push_back("compile " + std::to_string(target));
        return compileResult;
    }
    std::vector<uint8_t> ProgramImage() override { return program; }
    wxString WorkFolder() override { return folder; }
    // A fixed time makes the file names predictable: the base name becomes romx_1700000000.
    int64_t Now() override { return 1700000000; }
    void PostPackage(const wxString& path) override { posted.push_back(path); }

    // Starts at a value other than the 3 the tests expect, so that a run which never sets it is
    // noticed.
    int target = 1;
    bool linkOk = true;
    int mode = 2;
    int compileResult = 0;
    std::vector<uint8_t> program = {0x10, 0x20, 0x30};
    wxString folder;
    std::vector<std::string> calls;
    std::vector<wxString> posted;
};

class FirmwareBenchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash is needed because the posted path is this text directly followed by
        // the file name.
        bench.folder = dir_.file("work/");
        firmware = dir_.file("Fw.romx");
        ASSERT_TRUE(WriteFirmwarePackage(firmware, AppImage().Make(), "K1,ETH"));
        WebFileSpec w;
        w.data = std::string(64, 'W');
        web = Write("site.cb", w);
        // The first file has 64 bytes, exactly the slot's capacity; this extra byte makes 65.
        w.data += "!";
        tooBig = Write("big.cb", w);
    }
    void TearDown() override { romx_Load("/nonexistent/x.romx"); }

    std::string Write(const std::string& name, const WebFileSpec& spec)
    {
        const std::string path = dir_.file(name);
        // EXPECT is used because ASSERT can only return from a void function, and this one returns
        // the path.
        EXPECT_TRUE(WriteWebFile(path, spec));
        return path;
    }
    std::vector<std::string> WorkFiles() const { return FileNamesIn(dir_.file("work")); }

    RecordingHost host;
    testutil::TempDir dir_;
    FakeBench bench;
    std::string firmware, web, tooBig;
};

} // namespace

TEST_F(FirmwareBenchTest, PackageBuiltListedAndHandedOn)
{
    bench.mode = 3;
    FirmwareBenchFiles f;
    ASSERT_EQ(FirmwareBench_Run(bench, firmware, web, &f), FirmwareBenchResult::Posted);
    EXPECT_EQ(bench.calls, (std::vector<std::string>{"open", "info", "compile 3"}));
    EXPECT_EQ(bench.target, 3);
    EXPECT_EQ(f.work, "romx_1700000000");
    ASSERT_EQ(bench.posted.size(), 1u);
    EXPECT_EQ(bench.posted[0], bench.folder + "romx_1700000000.romx");
    // The names come sorted by byte value: "P" is before "r", and the "." of the package name is
    // before the "_" of the print file.
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"Plc_romx_1700000000.image", "romx_1700000000.romx",
                                                     "romx_1700000000_print.txt"}));
    struct stat st {};
    ASSERT_EQ(stat(dir_.file("work").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(host.lines.empty());

    int rc = -1;
    fwcheck::Fields p = fwcheck::Decode("romx-decode", std::string(f.package.utf8_str()), &rc);
    ASSERT_EQ(rc, 0) << p["error"];
    EXPECT_EQ(p["count"], "2");
    EXPECT_EQ(p["carried"], "K1,ETH");
    // The application image with the web content in its slot, then the program.
    PackSection want = AppImage().Make();
    // 0x600 is where the synthetic image puts its web slot. Replacing 64 bytes with 64 keeps the
    // size, so finding the whole image in the decoded section shows that nothing outside the slot
    // changed.
    want.data.replace(0x600, 64, std::string(64, 'W'));
    EXPECT_NE(p["section0"].find(HexOf(want.data)), std::string::npos);
    EXPECT_NE(p["section1"].find("102030"), std::string::npos);
    EXPECT_EQ(PackStore_Get().count, 0);  // the build is freed
}

TEST_F(FirmwareBenchTest, FailuresStopAndHandNothingOn)
{
    struct Case {
        const char* what;
        std::function<void(FakeBench&)> set;
        std::string firmware, web;
        int result;
        wxString line;
        std::vector<std::string> files;
    };
    // The image is written before the firmware and web files are looked at, so it remains after
    // those failures. A failed link, failed compile or empty program leaves no file.
    const std::vector<std::string> imageOnly = {"Plc_romx_1700000000.image"};
    // The unreadable firmware case passes the web file in place of the package, so the file exists
    // but does not load.
    const Case cases[] = {
        {"no controller", [](FakeBench& b) { b.linkOk = false; }, firmware, web, FirmwareBenchResult::LinkFailed,
         "Communication Error", {}},
        {"compile errors", [](FakeBench& b) { b.compileResult = 5; }, firmware, web,
         FirmwareBenchResult::CompileFailed, wxString::FromUTF8("梯形图有错误，请检查！"), {}},
        {"no firmware", [](FakeBench&) {}, "", web, FirmwareBenchResult::NoFirmware, "error Firmware empty",
         imageOnly},
        {"no web file", [](FakeBench&) {}, firmware, "", FirmwareBenchResult::NoWebFile, "error WebFile empty",
         imageOnly},
        {"unreadable firmware", [](FakeBench&) {}, web, web, FirmwareBenchResult::LoadFailed, "", imageOnly},
        {"web content over the slot", [](FakeBench&) {}, firmware, tooBig, FirmwareBenchResult::PatchFailed, "",
         imageOnly},
        {"no program", [](FakeBench& b) { b.program.clear(); }, firmware, web, FirmwareBenchResult::ImageFailed,
         "", {}},
    };
    for (const Case& c : cases) {
        FakeBench b;
        b.folder = bench.folder;
        c.set(b);
        host.lines.clear();
        // The rows share the work folder and the host, so both are cleared; otherwise an image or
        // message from the row before would be counted.
        fs::remove_all(dir_.file("work"));
        EXPECT_EQ(FirmwareBench_Run(b, c.firmware, c.web), c.result) << c.what;
        EXPECT_TRUE(b.posted.empty()) << c.what;
        // The target is 3 even when the link fails, so setting it does not depend on reaching the
        // controller.
        EXPECT_EQ(b.target, 3) << c.what;
        // Each failure reports exactly one line. ASSERT stops here because the first line is read
        // next; an empty expected text means only the count is checked.
        ASSERT_EQ(host.lines.size(), 1u) << c.what;
        if (!c.line.empty()) {
            EXPECT_EQ(host.lines[0], c.line) << c.what;
        }
        EXPECT_EQ(WorkFiles(), c.files) << c.what;
    }
}

TEST_F(FirmwareBenchTest, PrivateFolder)
{
    const std::string open = dir_.file("open");
    fs::create_directory(open);
    // The mode is set separately because the umask can remove bits when the folder is created. An
    // existing folder open to everyone is accepted and narrowed to its owner.
    chmod(open.c_str(), 0777);
    EXPECT_TRUE(FirmwareBench_PrivateFolder(open + "/"));
    struct stat st {};
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string link = dir_.file("link");
    fs::create_directory_symlink(open, link);
    // The link leads to the folder just accepted, so it is refused for being a link. The trailing
    // slash matters: with it, a path lookup would follow the link.
    EXPECT_FALSE(FirmwareBench_PrivateFolder(link + "/"));
    std::ofstream(dir_.file("plain")) << "x";
    EXPECT_FALSE(FirmwareBench_PrivateFolder(dir_.file("plain") + "/"));
}
