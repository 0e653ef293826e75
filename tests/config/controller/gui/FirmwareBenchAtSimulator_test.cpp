// The Ethernet page's "Firmware &Upgrad..." on the program's own workbench: the
// one link at the controller simulator on 127.0.0.1, the real compile of an
// open project, the temp folder and the post to the main window, with the
// clock frozen. The package is read back with the independent package reader.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/textctrl.h>

#include "comm/InstallPoints.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "config/controller/gui/EthernetPortPage.h"
#include "config/shell/ConfigShell.h"
#include "ladder/InstallPoints.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/FixedClock.h"
#include "tests/common/RecordingHost.h"
#include "tests/config/controller/WebSlotFixture.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
// After the compiler's helpers: its byte vector's short name is global.
#include "tests/config/controller/gui/ControllerPageFixture.h"

namespace fs = std::filesystem;
using namespace webtest;

namespace {

constexpr std::time_t kNow = 1700000000;
const std::vector<std::string> kAllThree = {"Plc_romx_1700000000.image", "romx_1700000000.romx",
                                           "romx_1700000000_print.txt"};

// The open project, and what the simulator had been asked when the compile
// began: the workbench asks for the project too, the compile alone for its
// C output.
struct WatchedProject : ICompileHost {
    CLadderDoc* doc = nullptr;
    std::function<void()> compileBegins;
    CLadderDoc* OpenDocument() override { return doc; }
    bool WantsCOutput(CLadderDoc& project, RamResCfg& ramRes) override
    {
        if (compileBegins)
            compileBegins();
        return ICompileHost::WantsCOutput(project, ramRes);
    }
};

class FirmwareBenchAtSimulator : public ProjectPageTest
{
protected:
    static constexpr uint16_t kReplyTimeoutMs = 3000;
    void SetUp() override
    {
        ProjectPageTest::SetUp();
        // The compiler's own data comes from the program's data folder.
        wxUnsetEnv("KAVEL_SHARE");
        link().Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        link().Settings() = LinkSettings();
        link().Settings().TimerOutRec = kReplyTimeoutMs;  // replies come well within it on a loaded machine
        link().Settings().eMode = MB_MODE_TCP;
        std::strcpy(link().Settings().m_sHost, "127.0.0.1");
        const int port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        link().Settings().m_wPort = static_cast<uint16_t>(port);
        SetPlcOnLine(false);

        ConfigShellRecord().tempFolder = wxString::FromUTF8(files.file("tmp/"));
        OpenProject(kV1000);
        ASSERT_TRUE(project->InitNew());
        SetProgram({{"||:M0.0 OUT:M0.1"}});
        watched.doc = project.get();
        watched.compileBegins = [this] {
            if (asked.empty())
                asked = Wire();
        };
        InstallCompileHost(&watched);
        project->SetCodeGenTarget(1);

        firmware = files.file("Fw.romx");
        ASSERT_TRUE(WriteFirmwarePackage(firmware, AppImage().Make(), "K1,ETH"));
        WebFileSpec w;
        w.data = "<html>KavelStudio</html>" + std::string(40, 'w');
        webData = w.data;
        web = files.file("site.cb");
        ASSERT_TRUE(WriteWebFile(web, w));

        page = Make<ethNethw>(0x30100);
        page->FirmwareField()->ChangeValue(wxString::FromUTF8(firmware));
        page->WebField()->ChangeValue(wxString::FromUTF8(web));
        main->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { posted.push_back({e.GetInt(), e.GetString()}); },
                   EthPageId::FirmwareUpgrade);
    }
    void TearDown() override
    {
        link().Close();
        SetPlcOnLine(false);
        link().Settings() = LinkSettings();
        ConfigShellRecord() = CConfigShellRecord();
        ProjectPageTest::TearDown();
    }
    static CRS232& link() { return GetRS232(); }

    // The main block's rungs.
    void SetProgram(const std::vector<std::vector<std::string>>& rungs)
    {
        compilertest::FillRungs(*project->GetBlocks()->MainList().front()->GetNetworks(), rungs);
    }
    // Presses "Firmware &Upgrad..." with the target set to something else first.
    void Press()
    {
        project->SetCodeGenTarget(1);
        asked.clear();
        host.lines.clear();
        Click(page, EthPageId::FirmwareUpgrade);
        guitest::Yield(50);
    }
    // The function and sub-code of each request the simulator logged.
    std::vector<std::string> Wire()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests())
            out.push_back(ctrlsim::Hex(r.pdu.data(), std::min<size_t>(r.pdu.size(), r.pdu[0] == 0x45 ? 2 : 1)));
        return out;
    }
    std::vector<std::string> TempFiles() const { return FileNamesIn(files.file("tmp")); }
    std::string Tmp(const std::string& name) const { return files.file("tmp/" + name); }
    static std::string Lines(const std::vector<wxString>& lines)
    {
        std::string all;
        for (const wxString& l : lines)
            all += l.utf8_string() + "\n";
        return all;
    }

    FixedClock clock{kNow};
    laddertest::LayoutEnv layout;
    RecordingHost host;
    ctrlsim::Simulator sim;
    testutil::TempDir files;
    WatchedProject watched;
    std::vector<std::string> asked; // the wire when the compile began
    std::vector<std::pair<int, wxString>> posted;
    std::string firmware, web, webData;
    ethNethw* page = nullptr;
};

} // namespace

// The refusals before any file: no controller, and a project with compile
// errors; and the controller's mode deciding the information read before the
// compile.
TEST_F(FirmwareBenchAtSimulator, NoControllerOrCompileErrorsWriteNothing)
{
    sim.DropReplies(100);
    link().Settings().TimerOutRec = 200;  // every reply is lost
    Press();
    EXPECT_NE(Lines(host.lines).find("Communication Error\n"), std::string::npos) << Lines(host.lines);
    EXPECT_EQ(host.lines.back(), "Communication Error");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(project->CodeGenTarget(), 3);
    EXPECT_TRUE(asked.empty()) << "no compile";

    sim.DropReplies(0);
    link().Settings().TimerOutRec = kReplyTimeoutMs;
    SetProgram({{"|NOT| OUT:M0.0"}});
    Press();
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.back(), wxString::FromUTF8("梯形图有错误，请检查！")) << Lines(host.lines);
    EXPECT_FALSE(asked.empty()) << "compiled";
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(project->CodeGenTarget(), 3);
}

TEST_F(FirmwareBenchAtSimulator, ModeThreeAsksTheInformationBlockBeforeTheCompile)
{
    const auto infoReads = [](const std::vector<std::string>& wire) {
        return std::count(wire.begin(), wire.end(), "45 0A");
    };
    // Mode 0: neither the link's open nor the workbench asks it.
    Press();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(infoReads(asked), 0);
    ASSERT_EQ(posted.size(), 1u) << Lines(host.lines);

    link().Close();
    sim.ClearRequests();
    sim.device().Update([](ctrlsim::ControllerState& c) { c.linkMode = 3; });
    Press();
    ASSERT_FALSE(asked.empty());
    // Once in the link's open, once by the workbench, which is the last
    // request before the compile.
    EXPECT_EQ(infoReads(asked), 2);
    EXPECT_EQ(asked.back(), "45 0A");
    EXPECT_EQ(GetVirtualPlc().GetPlcMode(), 3);
    EXPECT_EQ(project->CodeGenTarget(), 3);
    EXPECT_EQ(posted.size(), 2u) << Lines(host.lines);
}

TEST_F(FirmwareBenchAtSimulator, PackageHoldsTheFirmwareWithTheWebDataAndTheProgram)
{
    Press();
    ASSERT_EQ(posted.size(), 1u) << Lines(host.lines);
    EXPECT_EQ(posted[0].first, 8888);
    EXPECT_EQ(posted[0].second, wxString::FromUTF8(Tmp("romx_1700000000.romx")));
    EXPECT_EQ(project->CodeGenTarget(), 3);
    EXPECT_EQ(TempFiles(), kAllThree);
    struct stat st {};
    ASSERT_EQ(stat(files.file("tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string program(GetPrgBuf().begin(), GetPrgBuf().end());
    ASSERT_FALSE(program.empty());
    int rc = -1;
    fwcheck::Fields image = fwcheck::Decode("image-decode", Tmp("Plc_romx_1700000000.image"), &rc);
    ASSERT_EQ(rc, 0) << image["error"];
    EXPECT_EQ(image["count"], "1");
    EXPECT_NE(image["section0"].find(",image_Plc,prg," + HexOf(program)), std::string::npos) << image["section0"];

    fwcheck::Fields package = fwcheck::Decode("romx-decode", Tmp("romx_1700000000.romx"), &rc);
    ASSERT_EQ(rc, 0) << package["error"];
    EXPECT_EQ(package["count"], "2");
    EXPECT_EQ(package["carried"], "K1,ETH");
    // The firmware's section with the web data at the slot and nothing else
    // changed, then the program image's section.
    PackSection want = AppImage().Make();
    want.data.replace(0x600, webData.size(), webData);
    const std::string app = package["section0"];
    EXPECT_EQ(app.substr(0, app.find(',')), "32");
    EXPECT_EQ(app.substr(app.rfind(',') + 1), HexOf(want.data));
    EXPECT_NE(package["section1"].find(",image_Plc,prg," + HexOf(program)), std::string::npos) << package["section1"];

    std::string listing;
    ASSERT_TRUE(testutil::ReadFile(Tmp("romx_1700000000_print.txt"), listing));
    EXPECT_NE(listing.find("romx_1700000000.romx"), std::string::npos);
}

// Two presses in one second: the same work name, the three files replaced by
// whole new ones holding the second program.
TEST_F(FirmwareBenchAtSimulator, TwoPressesInOneSecondReplaceTheFilesWhole)
{
    Press();
    ASSERT_EQ(posted.size(), 1u) << Lines(host.lines);
    std::map<std::string, ino_t> first;
    for (const std::string& name : kAllThree) {
        struct stat st {};
        ASSERT_EQ(stat(Tmp(name).c_str(), &st), 0) << name;
        first[name] = st.st_ino;
    }
    const std::string firstProgram(GetPrgBuf().begin(), GetPrgBuf().end());

    clock.Advance(900);
    SetProgram({{"||:M0.0 OUT:M0.1"}, {"||:M1.1 |/|:M1.2 OUT:M2.1"}});
    Press();
    ASSERT_EQ(posted.size(), 2u) << Lines(host.lines);
    EXPECT_EQ(posted[1].second, posted[0].second);
    EXPECT_EQ(TempFiles(), kAllThree) << "no other file left";
    for (const std::string& name : kAllThree) {
        struct stat st {};
        ASSERT_EQ(stat(Tmp(name).c_str(), &st), 0) << name;
        EXPECT_NE(st.st_ino, first[name]) << name << " written over in place";
    }
    const std::string program(GetPrgBuf().begin(), GetPrgBuf().end());
    ASSERT_NE(program, firstProgram);
    int rc = -1;
    fwcheck::Fields package = fwcheck::Decode("romx-decode", Tmp("romx_1700000000.romx"), &rc);
    ASSERT_EQ(rc, 0) << package["error"];
    EXPECT_EQ(package["section1"].substr(package["section1"].rfind(',') + 1), HexOf(program));
    EXPECT_EQ(project->CodeGenTarget(), 3);
}
