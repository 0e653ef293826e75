// The Ethernet page's "Firmware &Upgrad..." in the running application: the
// shell's open project compiled, the package built in the program's temp
// folder, the main frame's firmware download sending it to the controller
// simulator on 127.0.0.1, and the package removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "app/shell/AppFolders.h"
#include "comm/device/Iap.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "config/controller/gui/EthernetPortPage.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/firmware/RomPackage.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/FixedClock.h"
#include "tests/config/controller/WebSlotFixture.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

using namespace webtest;

namespace {

// A temp folder of the test's own for the program, set before the shell starts.
class OwnTmpDir
{
public:
    OwnTmpDir()
    {
        if (const char* was = std::getenv("TMPDIR"))
            saved_ = was;
        had_ = std::getenv("TMPDIR") != nullptr;
        setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~OwnTmpDir()
    {
        if (had_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    OwnTmpDir(const OwnTmpDir&) = delete;
    OwnTmpDir& operator=(const OwnTmpDir&) = delete;

private:
    testutil::TempDir dir_;
    std::string saved_;
    bool had_ = false;
};

class FirmwareBenchEndToEnd : private OwnTmpDir, public AppRun
{
protected:
    void TearDown() override
    {
        IapDownloadJoin();
        if (host)
            host->Destroy();
        guitest::Yield(50);
        GetRS232().Close();
        SetPlcOnLine(false);
        GetRS232().Settings() = LinkSettings();
    }

    // A saved project of model 8 with one rung.
    void SaveProject(const std::string& path)
    {
        CLadderDoc doc;
        doc.SetPlcType(8);
        ASSERT_TRUE(doc.InitNew());
        CRung& rung = *doc.GetBlocks()->MainList().front()->GetNetworks()->GetRung(0);
        rung.ClearGrid();
        compilertest::FillRung(rung, {"||:I0.0 OUT:Q0.0"});
        ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path)));
    }

    FixedClock clock{1765000000};
    ctrlsim::Simulator sim;
    wxFrame* host = nullptr;
};

} // namespace

TEST_F(FirmwareBenchEndToEnd, TheSimulatorReceivesThePackageAndThePackageGoes)
{
    const std::string project = home.path() + "/fw.devx";
    SaveProject(project);
    Start({project});
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetDocument(), nullptr);

    const int port = sim.ServeTcp(0);
    ASSERT_GT(port, 0);
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.iap.info[0] = R"({"ser":"1","ver":"2.0","dt":"2026","dev":"ETH@K"})";
        c.iap.info[1] = R"({"ser":"1","ver":"1.0","dt":"2025","dev":"ETH-B"})";
    });
    LinkSettings& s = GetRS232().Settings();
    s.eMode = MB_MODE_TCP;
    s.TimerOutRec = 3000;  // replies come well within it on a loaded machine
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(port);

    const std::string firmware = home.path() + "/Fw.romx";
    ASSERT_TRUE(WriteFirmwarePackage(firmware, AppImage().Make(), "K1,ETH"));
    WebFileSpec w;
    w.data = "<p>pump</p>" + std::string(30, '.');
    const std::string web = home.path() + "/site.cb";
    ASSERT_TRUE(WriteWebFile(web, w));

    host = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700));
    auto* page = static_cast<ethNethw*>(ethNethw::CreatePage(host, 0, 0x30100, 0));
    ASSERT_NE(page, nullptr);
    page->CreateControls();
    host->Show();
    guitest::Yield(50);
    page->FirmwareField()->ChangeValue(wxString::FromUTF8(firmware));
    page->WebField()->ChangeValue(wxString::FromUTF8(web));

    wxCommandEvent click(wxEVT_BUTTON, EthPageId::FirmwareUpgrade);
    click.SetEventObject(page->FindWindow(EthPageId::FirmwareUpgrade));
    page->FindWindow(EthPageId::FirmwareUpgrade)->ProcessWindowEvent(click);
    const std::string program(GetPrgBuf().begin(), GetPrgBuf().end());
    ASSERT_FALSE(program.empty());
    const wxString folder = AppFolders_TempDir();
    const wxString package = folder + "romx_1765000000.romx";
    ASSERT_TRUE(wxFileExists(package)) << "built, not yet downloaded";

    // The main frame takes the posted command, starts the download and removes
    // the package.
    guitest::Yield(200);
    for (int i = 0; i < 100 && IapDownloadRunning(); ++i)
        guitest::Yield(50);
    IapDownloadJoin();
    EXPECT_FALSE(wxFileExists(package));
    EXPECT_TRUE(wxFileExists(folder + "Plc_romx_1765000000.image"));
    EXPECT_TRUE(wxFileExists(folder + "romx_1765000000_print.txt"));

    // What the controller received: the firmware with the web data in its
    // slot, then the program image's "prg" section with the compiled program.
    const ctrlsim::Bytes memory = sim.device().State().iap.memory;
    RomxSectionList sections;
    ASSERT_TRUE(Image_ParseSections(memory.data(), memory.size(), sections));
    ASSERT_EQ(sections.count, 2u);
    PackSection want = AppImage().Make();
    want.data.replace(0x600, w.data.size(), w.data);
    EXPECT_EQ(sections.sections[0].mainName, "image_App");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sections.sections[0].data), sections.sections[0].size), want.data);
    EXPECT_EQ(sections.sections[1].mainName, "image_Plc");
    EXPECT_EQ(sections.sections[1].subName, "prg");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sections.sections[1].data), sections.sections[1].size), program);
}
