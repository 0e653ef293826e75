// Every configuration page of the page registry in the system block frame
// over a device model that has all of them, with its configuration open,
// shown at the default font and at one and a half times that size: every
// protocol page of the channel pages in turn, no control cut and no GTK
// critical or warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/frame.h>

#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "config/InstallPoints.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/datalog/gui/DatalogPages.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "config/gui/tagedit/TagEditPage.h"
#include "config/io/DamDebugThread.h"
#include "config/io/DamIoModel.h"
#include "config/io/gui/DamIoPages.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

// A device model with a block of every page, every serial protocol on COM1
// and every TCP protocol on ETH1.
const char kEveryPageModel[] =
    "[NAME]\nDevice=D\n"
    "[MACHINE]\nMCU_EN=1\nCOMM_EN=1\nEMAIL_EN=1\nSOE_EN=1\nDLOGFS_EN=1\nBASEIO_EN=1\n"
    "[MCU]\nmcuEn=1\nRetenRage=1\ninfillter=1\noutFreeze=1\nsecret=1\nstate=1\n"
    "sysVoltageMin=12\nsysVoltageMax=21\nsysVoltageUnit=V\n"
    "[COMM]\nuartCount=2\ntcpCount=2\neNetHw=1\nstate=1\nlenDns=32\ndnsGroup=2\ncmdGroup=2\ncmd_romSize=2048\n"
    "routerTbls=2\n"
    "uart0=0|COM1|mbs,mbsr,mbsrNt,mbsPXM4100,Uart2Tcp,mUart_GPRS,mbm,mPXM4100|0|8.1|0\n"
    "uart1=1|COM2|mbs,mbm|1|8.1|1\n"
    "tcp0=10|ETH1|mbsTcp,mbsZTcp,mbsTcpPXM4100,mbsrTcp,mbsrZTcp,mbsrNtTcp,mbsrZNtTcp,mbmTcp,tcp2Uart_Client,"
    "tcp2Uart_Server,Tcp_Upx1,Tcp_Upxn,MqttTcp|-1|0|2\n"
    "tcp1=11|ETH2|mbsTcp,mbmTcp|-1|1|3\n"
    "Tcp_Upxn_dcMax=2\nupxNProtocol=<None>|JSON\nupxNfmt=Debug|Compact\n"
    "[EMAIL]\nviewEn=1\nemailEn=1\ntoCount=4\nstate=1\n"
    "[SOE]\ndien=1\naien=1\ndiChannelCount=12\naiChannelCount=32\nstate=1\n"
    "[DLOGFS]\nviewEn=1\ncount=4\nstate=1\n"
    "dlog1=<None>,0,0@ExTrigger,0,0@ms_Ex,100,30000@Second_Ex,1,10000|<None>,YYMMDD-HHMMSS|<None>,YYMMDD|8\n"
    "[BASEIO]\nDICards=1\nDICard0=IB0,FF,0F,F0\nDOCards=2\nDOCard0=QB0,FF,FF\nDOCard1=QB1\n"
    "AIChns=1\nstype0=+/- 2V\ntype0=Single_Voltage,stype0\nAICh0=type0&12\n"
    "AOChns=2\nValFormatTypeCout=1\nValFormatType0=V10@0,10.5@V\nAoCh0=12|1|V10\nAoCh1=12|1|V10\n"
    "[taghash]\nsize=8192\n";

// The I/O pages ask nothing unless monitoring; a link that never answers.
class SilentDamLink : public IDamLink
{
public:
    bool OnLine() override { return false; }
    bool Ask(DamRequest&) override { return false; }
};

// The pages the registry is filled from. The cases are known before any
// test runs; the registrations are made by the fixture, so that the other
// tests of the program find the registry as they fill it.
const ConfigPageDesc* const kPages[] = {
    &ConfigPage::Mcu,         &ConfigPage::RetentiveRange,     &ConfigPage::InputFilter,
    &ConfigPage::OutputFreeze, &ConfigPage::SecretProtect,     &ConfigPage::McuState,
    &ConfigPage::Com,         &ConfigPage::EthernetPort,       &ConfigPage::Tcp,
    &ConfigPage::GatewayTable, &ConfigPage::MasterCmdsTable,   &ConfigPage::CommunicationState,
    &ConfigPage::EmailSend,   &ConfigPage::EmailState,         &ConfigPage::SoeDi,
    &ConfigPage::SoeAi,       &ConfigPage::SoeState,           &ConfigPage::Dlog,
    &ConfigPage::DlogAndFileState, &ConfigPage::DigitalInput,  &ConfigPage::DigitalOutput,
    &ConfigPage::AnalogInput, &ConfigPage::AnalogOutput,       &ConfigPage::TagEdit,
};

void RegisterEveryPage()
{
    ChannelPages_Register();
    ControllerPages_Register();
    DatalogPages_Register();
    DamIoPages_Register();
    LiveStatePages_Register();
    TagEditPage_Register();
}

// The registry's codes, each once.
std::set<int32_t> RegisteredCodes()
{
    std::set<int32_t> codes;
    for (const PageRegistry* r = PageRegistry_Head(); r; r = r->next)
        codes.insert(r->code);
    return codes;
}

std::string PageCaseName(const ConfigPageDesc& page)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "_%06X", static_cast<unsigned>(page.code));
    return "SysBlock_" + std::string(page.name) + hex;
}

wxAuiMDIParentFrame* g_pageMain = nullptr;

// The first page of `code` selected in a system block frame over a main
// window that the owner frame holds.
wxWindow* PageInSysBlockFrame(wxFrame* owner, int32_t code)
{
    g_pageMain = new wxAuiMDIParentFrame(owner, wxID_ANY, "main", wxDefaultPosition, wxSize(1100, 800));
    g_pageMain->Show();
    g_PageVetoCount = 0;
    auto* frame = new CSysBlockFrame(g_pageMain, wxID_ANY, "SysBlock");
    guitest::WaitLaidOut(frame);
    for (int n = 0; n < frame->NodeCount(); ++n) {
        auto* page = dynamic_cast<_WidgetsPage*>(frame->Book()->GetPage(static_cast<size_t>(n)));
        if (!page || (page->m_BlockId & 0xFFFF00) != code)
            continue;
        wxCommandEvent select(wxEVT_MENU, SysBlock_SelectFirst + n);
        frame->GetEventHandler()->ProcessEvent(select);
        guitest::WaitLaidOut(page);
        return frame->GetCurrentPage() == page ? page : nullptr;
    }
    return nullptr;
}

// The frame's pages leave the configuration document before the main window goes.
void CloseSysBlockFrames(wxWindow* = nullptr)
{
    if (!g_pageMain)
        return;
    for (wxWindow* w : wxWindowList(g_pageMain->GetClientWindow()->GetChildren()))
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
            delete child;
    guitest::Yield();
}

const guitest::WalkedWindows& PageWindows()
{
    static const guitest::WalkedWindows windows = [] {
        guitest::WalkedWindows list;
        // The frame with its first page; the pages are cases of their own.
        list.push_back({"SysBlockFrame",
                        [](wxFrame* owner) -> wxWindow* {
                            wxWindow* page = PageInSysBlockFrame(owner, kPages[0]->code);
                            return page ? wxGetTopLevelParent(page) : nullptr;
                        },
                        {}, false, CloseSysBlockFrames});
        for (const ConfigPageDesc* page : kPages) {
            const int32_t code = page->code;
            list.push_back({PageCaseName(*page), [code](wxFrame* owner) { return PageInSysBlockFrame(owner, code); },
                            {}, true, CloseSysBlockFrames});
        }
        return list;
    }();
    return windows;
}

class ConfigPageLayout : public ModelTest, public ::testing::WithParamInterface<guitest::LayoutCase>
{
protected:
    // First, so that nothing logged reaches the GUI's message boxes.
    pagetest::LevelLog log;

    void SetUp() override
    {
        ModelTest::SetUp();
        RegisterEveryPage();
        DamIoModel_Install();
        InstallDamLink(&link);
        ConfigDoc_Release();
        WriteModel("S", "T", kEveryPageModel);
        cfgMachine_LoadAll();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        InstallWidgetsPageMainWindow([] { return static_cast<wxWindow*>(g_pageMain); });
    }
    void TearDown() override
    {
        guitest::SetFontScale(1.0);
        InstallWidgetsPageMainWindow(nullptr);
        g_pageMain = nullptr;
        g_PageVetoCount = 0;
        ConfigDoc_Release();
        InstallDamLink(nullptr);
        InstallIoTypeModel(nullptr);
        ModelTest::TearDown();
    }

    SilentDamLink link;
};

TEST_P(ConfigPageLayout, NoControlCutNoGtkMessage)
{
    const std::string faults = guitest::WalkFaults(PageWindows(), GetParam());
    EXPECT_EQ(faults, "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(KavelStudio, ConfigPageLayout, ::testing::ValuesIn(guitest::LayoutCases(PageWindows())),
                         guitest::LayoutCaseName);

// The cases are the registry's pages, and the model above gives each a node:
// a page missing from the frame is a case that shows nothing.
class ConfigPageNodes : public ConfigPageLayout
{
};

TEST_F(ConfigPageNodes, EveryRegisteredPageHasANode)
{
    std::set<int32_t> listed;
    for (const ConfigPageDesc* page : kPages)
        listed.insert(page->code);
    EXPECT_EQ(RegisteredCodes(), listed) << "a registered page that the cases above do not show, or the reverse";
    for (const ConfigPageDesc* page : kPages) {
        wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
        owner->Show();
        EXPECT_NE(PageInSysBlockFrame(owner, page->code), nullptr) << PageCaseName(*page);
        CloseSysBlockFrames();
        owner->Destroy();
        guitest::Yield();
    }
}

} // namespace
