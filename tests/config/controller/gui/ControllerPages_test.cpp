// The MCU, input filter and Ethernet port pages on real windows, on a device
// model of their own: registrations, load, apply with the block's bytes and the
// open project's record, the modified flag, each page's event table, the title
// under a Chinese catalogue, copy and paste through the display's clipboard,
// and the firmware rows.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "config/InstallPoints.h"
#include "config/controller/ControllerBlocks.h"
#include "config/controller/FirmwareBench.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/controller/gui/EthernetPortPage.h"
#include "config/controller/gui/InputFilterPage.h"
#include "config/controller/gui/McuPage.h"
#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/McuStatePage.h"
#include "ladder/compiler/ParamHead.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/controller/gui/ControllerPageFixture.h"


// Records of a code with a given factory (other tests of this program register
// stand-ins of their own for some codes).
const PageRegistry* Registered(int32_t code, PageFactory factory)
{
    for (const PageRegistry* r = PageRegistry_Head(); r; r = r->next)
        if (r->code == code && r->factory == factory)
            return r;
    return nullptr;
}

TEST(ControllerPageRegistry, NamesKindsAndBlockOrder)
{
    ControllerPages_Register();
    LiveStatePages_Register();
    const struct {
        int32_t code;
        const char* name;
        PageFactory factory;
    } pages[] = {{0x10000, "MCU", mcu::CreatePage},
                 {0x10100, "retentiverange", retentiverange::CreatePage},
                 {0x10200, "inputfillter", inputfillter::CreatePage},
                 {0x10300, "outputfreeze", outputfreeze::CreatePage},
                 {0x10600, "SecretProtect", SecretProtect::CreatePage},
                 {0x30100, "ethNethwPort", ethNethw::CreatePage}};
    for (const auto& p : pages) {
        const PageRegistry* r = Registered(p.code, p.factory);
        ASSERT_NE(r, nullptr) << p.name;
        EXPECT_EQ(r->name, p.name);
        EXPECT_EQ(r->kind, 2);
    }
    std::vector<const PageRegistry*> order;
    for (const PageRegistry* r = PageRegistry_Head(); r; r = r->next)
        order.push_back(r);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
                               [](const PageRegistry* a, const PageRegistry* b) { return a->code < b->code; }));
    auto at = [&](const PageRegistry* r) { return std::find(order.begin(), order.end(), r) - order.begin(); };
    EXPECT_LT(at(Registered(0x10000, mcu::CreatePage)), at(Registered(0x10100, retentiverange::CreatePage)));
    EXPECT_LT(at(Registered(0x10100, retentiverange::CreatePage)), at(Registered(0x10200, inputfillter::CreatePage)));
    EXPECT_LT(at(Registered(0x10200, inputfillter::CreatePage)), at(Registered(0x10300, outputfreeze::CreatePage)));
    EXPECT_LT(at(Registered(0x10300, outputfreeze::CreatePage)), at(Registered(0x10600, SecretProtect::CreatePage)));
    EXPECT_LT(at(Registered(0x10600, SecretProtect::CreatePage)), at(Registered(0x10F00, McuState::CreatePage)));
    EXPECT_LT(at(Registered(0x10F00, McuState::CreatePage)), at(Registered(0x30100, ethNethw::CreatePage)));

    // The factory of the Ethernet block makes an Ethernet port page without controls.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "f");
    _WidgetsPage* page = Registered(0x30100, ethNethw::CreatePage)->factory(frame, 0, 0x30100, 0);
    EXPECT_NE(dynamic_cast<ethNethw*>(page), nullptr);
    EXPECT_EQ(page->GetChildren().GetCount(), 0u);
    frame->Destroy();
    guitest::Yield();
}

TEST_F(ControllerPageTest, McuPageLoadApplyAndModelRange)
{
    auto* page = Make<mcu>(0x10000);
    EXPECT_EQ(page->m_Title, "MCU");
    EXPECT_EQ(page->ScanTime()->GetValue(), 5);
    EXPECT_EQ(page->WatchDog()->GetValue(), 200);
    EXPECT_EQ(page->LowPower()->GetValue(), 12);
    EXPECT_EQ(page->LowPower()->GetMin(), 12);
    EXPECT_EQ(page->LowPower()->GetMax(), 21);
    EXPECT_EQ(page->PowerGroup()->GetStaticBox()->GetLabel(), "power (V)");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    Put(0x10000, {5, 200, 12, 7, 7, 7});
    Spin(page->ScanTime(), 20);
    Spin(page->WatchDog(), 150);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10000, 6), (BlockBytes{20, 150, 12, 0, 0, 0}));
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(main->applied, 1);
    EXPECT_TRUE(doc->IsModified());

    // A reload shows the image and leaves the flag as it was, set or clear.
    g_PageVetoCount = 2;
    Put(0x10000, {9, 120, 14, 0, 0, 0});
    page->LoadFromDoc();
    EXPECT_EQ(page->ScanTime()->GetValue(), 9);
    EXPECT_EQ(g_PageVetoCount, 0);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    Spin(page->ScanTime(), 10);
    page->LoadFromDoc();
    EXPECT_EQ(page->ScanTime()->GetValue(), 9);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    page->Destroy();

    Open(std::string(kModel) + "sysVoltageMin=100\nsysVoltageMax=240\nsysVoltageUnit=x0.1V\n");
    page = Make<mcu>(0x10000);
    EXPECT_EQ(page->PowerGroup()->GetStaticBox()->GetLabel(), "power ( x0.1V )");
    EXPECT_EQ(page->LowPower()->GetMin(), 100);
    EXPECT_EQ(page->LowPower()->GetMax(), 240);
    Put(0x10000, {5, 200, 180, 0, 0, 0});
    page->LoadFromDoc();
    EXPECT_EQ(page->LowPower()->GetValue(), 180);  // tenths, not converted
}

TEST_F(ControllerPageTest, InputFilterChoicesDefaultAndUnknownCodes)
{
    auto* page = Make<inputfillter>(0x10200);
    for (size_t i = 0; i < InputFilterBytes; ++i) {
        EXPECT_EQ(page->Choice(i)->GetStringSelection(), "0.0");
        EXPECT_EQ(page->Choice(i)->GetCount(), 8u);
    }
    Pick(page->Choice(5), 7);  // "12.8" for "I2.4 - 7"
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{0, 0, 0, 0, 0, 7, 0, 0}));
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // Default alone marks the page and leaves the block; Apply then writes zeros.
    Click(page, wxID_DEFAULT);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{0, 0, 0, 0, 0, 7, 0, 0}));
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10200, 8), BlockBytes(8, 0));

    // A stored code the list lacks shows no selection and is written back as it stood.
    Put(0x10200, {1, 2, 3, 4, 5, 6, 9, 0xFF});
    page->LoadFromDoc();
    EXPECT_EQ(page->Choice(6)->GetSelection(), wxNOT_FOUND);
    Pick(page->Choice(0), 3);
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{3, 2, 3, 4, 5, 6, 9, 0xFF}));
}

// The page's operations on its eight choices: a block's codes select their
// filter times and read back as they stood, a code beyond the list included;
// the reset selects "0.0" in all. None of them marks the page.
TEST_F(ControllerPageTest, InputFilterGetSetAndResetChoices)
{
    auto* page = Make<inputfillter>(0x10200);
    const InputFilterBlock codes{7, 6, 5, 4, 3, 2, 1, 0};
    const char* shown[] = {"12.8", "6.4", "3.2", "1.6", "0.8", "0.4", "0.2", "0.0"};
    page->SetChoices(codes);
    InputFilterBlock read{};
    page->GetChoices(read);
    EXPECT_EQ(read, codes);
    for (size_t i = 0; i < InputFilterBytes; ++i)
        EXPECT_EQ(page->Choice(i)->GetStringSelection(), shown[i]) << "byte " << i;

    // Codes the list lacks show no selection and read back as they stood
    // until a pick replaces them.
    page->SetChoices({8, 0xFF, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(page->Choice(0)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->Choice(1)->GetSelection(), wxNOT_FOUND);
    page->Choice(1)->SetSelection(4);
    page->GetChoices(read);
    EXPECT_EQ(read, (InputFilterBlock{8, 4, 1, 1, 1, 1, 1, 1}));

    page->ResetChoices();
    page->GetChoices(read);
    EXPECT_EQ(read, InputFilterBlock{});
    for (size_t i = 0; i < InputFilterBytes; ++i)
        EXPECT_EQ(page->Choice(i)->GetStringSelection(), "0.0") << "byte " << i;
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // Loading is SetChoices of the block, Apply writes GetChoices'.
    Put(0x10200, {0, 9, 2, 3, 4, 5, 6, 7});
    page->LoadFromDoc();
    page->GetChoices(read);
    EXPECT_EQ(read, (InputFilterBlock{0, 9, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(page->Apply());
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{0, 9, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ProjectPageTest, InputFilterApplyFillsTheProjectsRecord)
{
    OpenProject(kV1000);
    Put(0x10200, {1, 1, 1, 1, 2, 2, 2, 2});
    auto* page = Make<inputfillter>(0x10200);
    EXPECT_EQ(Record(ParamRecOfs::InFilter, 8), BlockBytes(8, 0));  // the image alone does not reach it
    Pick(page->Choice(5), 7);
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{1, 1, 1, 1, 2, 7, 2, 2}));
    EXPECT_EQ(Record(ParamRecOfs::InFilter, 8), (BlockBytes{1, 1, 1, 1, 2, 7, 2, 2}));

    // A write the block operation refuses (an instance the image has no room
    // for) still refreshes the record, with the codes the image holds.
    Put(0x10200, {3, 3, 3, 3, 0, 0, 0, 0});
    auto* other = Make<inputfillter>(0x10201);
    Pick(other->Choice(0), 4);
    Click(other, wxID_APPLY);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);
    EXPECT_TRUE(Enabled(other, wxID_APPLY));
    EXPECT_EQ(Block(0x10200, 8), (BlockBytes{3, 3, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Record(ParamRecOfs::InFilter, 8), (BlockBytes{3, 3, 3, 3, 0, 0, 0, 0}));
}

TEST_F(ControllerPageTest, EthernetPageLoadAndApply)
{
    auto* page = Make<ethNethw>(0x30100);
    EXPECT_EQ(page->m_Title, "ethNethwPort");
    EXPECT_TRUE(page->DhcpBox()->GetValue());
    for (int id : {EthPageId::Ip, EthPageId::Mask, EthPageId::Gateway, EthPageId::Dns1, EthPageId::Dns2}) {
        EXPECT_EQ(page->Address(id)->GetValue(), "0.0.0.0");
        EXPECT_FALSE(Enabled(page, id));
    }
    EXPECT_EQ(page->UserName()->GetValue(), "Dolmar");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // An empty host name becomes the default; with DHCP on the addresses are not read.
    page->HostName()->SetValue("");
    page->Address(EthPageId::Gateway)->SetValue("not an address");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    EXPECT_EQ(page->HostName()->GetValue(), "_blank_name");
    BlockBytes want(TcpHwBytes, 0);
    want[0] = 1;
    std::memcpy(&want[22], "_blank_name", 11);
    std::memcpy(&want[38], "Dolmar", 6);
    EXPECT_EQ(Block(0x30100, TcpHwBytes), want);
    EXPECT_EQ(main->applied, 1);

    // DHCP off: the trimmed address in its place, the mask before the gateway.
    Toggle(page->DhcpBox());
    EXPECT_TRUE(Enabled(page, EthPageId::Ip));
    page->Address(EthPageId::Ip)->SetValue(" 10.0.0.5 ");
    page->Address(EthPageId::Mask)->SetValue("255.255.255.0");
    page->Address(EthPageId::Gateway)->SetValue("10.0.0.256");
    Click(page, wxID_APPLY);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);
    EXPECT_EQ(Block(0x30100, TcpHwBytes), want);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(page->Address(EthPageId::Ip)->GetValue(), "10.0.0.5");
    page->Address(EthPageId::Gateway)->SetValue("10.0.0.1");
    Click(page, wxID_APPLY);
    const BlockBytes stored = Block(0x30100, TcpHwBytes);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(BlockBytes(stored.begin() + 2, stored.begin() + 14), (BlockBytes{10, 0, 0, 5, 10, 0, 0, 1, 255, 255, 255, 0}));
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A stored host name of 16 bytes shows its first 15; a reload never marks the page.
    BlockBytes full = stored;
    std::memcpy(&full[22], "ABCDEFGHIJKLMNOP", 16);
    Put(0x30100, full);
    page->LoadFromDoc();
    EXPECT_EQ(page->HostName()->GetValue(), "ABCDEFGHIJKLMNO");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
}

// A Chinese catalogue of the test's own with one text, compiled with msgfmt and
// in use while the object lives.
class ChineseCatalogue
{
public:
    ChineseCatalogue(const std::string& id, const std::string& text)
    {
        const std::string folder = dir_.path() + "/zh_CN/LC_MESSAGES";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream po(folder + "/pagetest.po");
        po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        po << "msgid \"" << id << "\"\nmsgstr \"" << text << "\"\n\n";
        po.close();
        EXPECT_EQ(testutil::Run("msgfmt --check -o " + testutil::ShellQuote(folder + "/pagetest.mo") + " " +
                                testutil::ShellQuote(folder + "/pagetest.po")),
                  0);
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(dir_.path()));
        translations->SetLanguage("zh_CN");
        EXPECT_TRUE(translations->AddCatalog("pagetest"));
    }
    ~ChineseCatalogue() { wxTranslations::Set(nullptr); }
    ChineseCatalogue(const ChineseCatalogue&) = delete;
    ChineseCatalogue& operator=(const ChineseCatalogue&) = delete;

private:
    testutil::TempDir dir_;
};

// The registry keeps the name it got at start-up; the page shows the catalogue's.
TEST_F(ControllerPageTest, EthernetPageTitleUnderAChineseCatalogue)
{
    const wxString chinese = wxString::FromUTF8("以太网端口");
    ChineseCatalogue catalogue("ethNethwPort", "以太网端口");
    ASSERT_EQ(wxGetTranslation("ethNethwPort"), chinese);
    ControllerPages_Register();
    const PageRegistry* record = Registered(0x30100, ethNethw::CreatePage);
    ASSERT_NE(record, nullptr);
    auto* page = dynamic_cast<ethNethw*>(record->factory(main, 0, 0x30100, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_Title, chinese);
    EXPECT_EQ(record->name, "ethNethwPort");
    page->Destroy();
}

TEST_F(ControllerPageTest, EthernetCopyAndPaste)
{
    auto* page = Make<ethNethw>(0x30100);
    BlockBytes source(TcpHwBytes, 0);
    source[0] = 0;
    const uint8_t addr[] = {192, 168, 1, 9};
    std::memcpy(&source[2], addr, 4);
    std::memcpy(&source[22], "ABCDEFGHIJKLMNOP", 16);
    std::memcpy(&source[38], "op", 2);
    Put(0x30100, source);
    page->LoadFromDoc();
    EXPECT_TRUE(Enabled(page, wxID_COPY));
    EXPECT_TRUE(page->_Copy());
    EXPECT_TRUE(page->CanPaste());

    // Another configuration takes the 54 bytes with the name terminators forced.
    Put(0x30100, BlockBytes(TcpHwBytes, 0));
    page->LoadFromDoc();
    EXPECT_TRUE(Enabled(page, wxID_PASTE));
    EXPECT_TRUE(page->_Paste());
    BlockBytes want = source;
    want[22 + 15] = 0;
    EXPECT_EQ(Block(0x30100, TcpHwBytes), want);
    EXPECT_EQ(page->Address(EthPageId::Ip)->GetValue(), "192.168.1.9");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    EXPECT_FALSE(Enabled(page, wxID_COPY));  // not while modified

    // Records that are not the page's own are refused before anything is written.
    const std::string good = ClipRecord_Pack(want.data(), TcpHwBytes, TcpHwClipBytes);
    std::string wrongKind = good;
    wrongKind[0] = 7;
    const std::string forged[] = {good.substr(0, 40), wrongKind};
    Put(0x30100, BlockBytes(TcpHwBytes, 0));
    for (const std::string& bytes : forged) {
        ASSERT_TRUE(PageClipboard_PutBytes(EthPageId::ClipFormat, bytes));
        EXPECT_FALSE(page->_Paste());
        EXPECT_EQ(Block(0x30100, TcpHwBytes), BlockBytes(TcpHwBytes, 0));
    }
    EXPECT_EQ(log.Count(wxLOG_Warning, wxString::FromUTF8("剪贴板获取数据错误！")), 2);

    // Another program's content: nothing changes and the paste reports
    // success; the paste command goes once the clipboard has answered.
    ASSERT_TRUE(guitest::PutOnClipboard("hello"));
    EXPECT_TRUE(guitest::YieldUntil([&] { return !page->CanPaste(); }));
    EXPECT_TRUE(page->_Paste());
    EXPECT_EQ(Block(0x30100, TcpHwBytes), BlockBytes(TcpHwBytes, 0));
}

// One row of a page's event table: an event as a control of the page sends it
// (the page's own control of that id, else a bare child window with the id),
// the modified flag before and after, and whether the parent receives it.
struct EventRow {
    const char* what;
    wxEventType type;
    int id;
    bool markedBefore;
    bool markedAfter;
    bool travels;
};

constexpr int kAnyId = 4321;

class PageEventTableTest : public ControllerPageTest
{
protected:
    void ExpectRows(ControllerPage* page, std::initializer_list<EventRow> rows)
    {
        bool arrived = false;
        const auto seen = [&arrived](wxCommandEvent& e) {
            arrived = true;
            e.Skip();
        };
        const auto eachType = [](const auto& act) {
            act(wxEVT_CHOICE);
            act(wxEVT_SPINCTRL);
            act(wxEVT_BUTTON);
            act(wxEVT_CHECKBOX);
            act(wxEVT_TEXT);
        };
        eachType([&](const auto& type) { main->Bind(type, seen); });
        for (const EventRow& r : rows) {
            SCOPED_TRACE(page->m_Title + ": " + r.what);
            page->m_Flags = WidgetsPage_Built | (r.markedBefore ? WidgetsPage_Modified : 0u);
            wxWindow* from = page->FindWindow(r.id);
            std::unique_ptr<wxWindow> standIn;
            if (!from) {
                standIn = std::make_unique<wxWindow>(page, r.id);
                from = standIn.get();
            }
            std::unique_ptr<wxCommandEvent> e(r.type == wxEVT_SPINCTRL ? new wxSpinEvent(r.type, r.id)
                                                                      : new wxCommandEvent(r.type, r.id));
            e->SetEventObject(from);
            arrived = false;
            from->ProcessWindowEvent(*e);
            EXPECT_EQ(page->IsModified(), r.markedAfter);
            EXPECT_EQ(Enabled(page, wxID_APPLY), r.markedAfter);
            EXPECT_EQ(arrived, r.travels);
        }
        eachType([&](const auto& type) { main->Unbind(type, seen); });
        guitest::Yield();
    }
};

TEST_F(PageEventTableTest, McuPage)
{
    ExpectRows(Make<mcu>(0x10000),
               {{"choice marks, stops", wxEVT_CHOICE, kAnyId, false, true, false},
                {"spin marks, goes on", wxEVT_SPINCTRL, McuPageId::ScanTime, false, true, true},
                {"spin of any id", wxEVT_SPINCTRL, kAnyId, false, true, true},
                {"apply clears, stops", wxEVT_BUTTON, wxID_APPLY, true, false, false},
                {"check box not in the table", wxEVT_CHECKBOX, kAnyId, false, false, true},
                {"text not in the table", wxEVT_TEXT, kAnyId, false, false, true},
                {"no Default button", wxEVT_BUTTON, wxID_DEFAULT, false, false, true}});
}

TEST_F(PageEventTableTest, InputFilterPage)
{
    auto* page = Make<inputfillter>(0x10200);
    ExpectRows(page,
               {{"choice marks, goes on", wxEVT_CHOICE, page->Choice(3)->GetId(), false, true, true},
                {"choice of any id", wxEVT_CHOICE, kAnyId, false, true, true},
                {"Default marks, stops", wxEVT_BUTTON, wxID_DEFAULT, false, true, false},
                {"apply clears, stops", wxEVT_BUTTON, wxID_APPLY, true, false, false},
                {"spin not in the table", wxEVT_SPINCTRL, kAnyId, false, false, true},
                {"check box not in the table", wxEVT_CHECKBOX, kAnyId, false, false, true},
                {"other button", wxEVT_BUTTON, kAnyId, true, true, true}});
}

TEST_F(PageEventTableTest, EthernetPortPage)
{
    ExpectRows(Make<ethNethw>(0x30100),
               {{"DHCP box marks, goes on", wxEVT_CHECKBOX, EthPageId::Dhcp, false, true, true},
                {"check box of any id", wxEVT_CHECKBOX, kAnyId, false, true, true},
                {"address text marks, goes on", wxEVT_TEXT, EthPageId::Ip, false, true, true},
                {"text of any id", wxEVT_TEXT, kAnyId, false, true, true},
                {"apply clears, goes on", wxEVT_BUTTON, wxID_APPLY, true, false, true},
                {"choice not in the table", wxEVT_CHOICE, kAnyId, false, false, true},
                {"no Default button", wxEVT_BUTTON, wxID_DEFAULT, false, false, true}});
}

namespace {

class RecordingBench : public IFirmwareBench
{
public:
    void SetCompileTarget(int t) override { target = t; }
    int CompileTarget() const override { return target; }
    bool OpenLink() override
    {
        ++opened;
        return false;
    }
    int PlcMode() override { return 0; }
    void ReadPlcInfo() override {}
    int CompileAll() override { return 0; }
    std::vector<uint8_t> ProgramImage() override { return {}; }
    wxString WorkFolder() override { return wxString(); }
    int64_t Now() override { return 0; }
    void PostPackage(const wxString&) override {}
    int target = 0;
    int opened = 0;
};

} // namespace

TEST_F(ControllerPageTest, FirmwareRows)
{
    auto* page = Make<ethNethw>(0x30100);
    std::vector<wxString> asked;
    wxString answer = "/tmp/fw.romx";
    InstallEthernetFileQuestion([&](const wxString& wildcard) {
        asked.push_back(wildcard);
        return answer;
    });
    Click(page, EthPageId::FirmwareBrowse);
    EXPECT_EQ(page->FirmwareField()->GetValue(), "/tmp/fw.romx");
    answer = "/tmp/site.cb";
    Click(page, EthPageId::WebBrowse);
    EXPECT_EQ(page->WebField()->GetValue(), "/tmp/site.cb");
    answer.clear();  // cancelled
    Click(page, EthPageId::WebBrowse);
    EXPECT_EQ(page->WebField()->GetValue(), "");
    EXPECT_EQ(asked, (std::vector<wxString>{"romx files (*.romx)|*.romx", "romx files (*.cb)|*.cb",
                                            "romx files (*.cb)|*.cb"}));

    RecordingBench bench;
    InstallEthernetFirmwareBench(&bench);
    Click(page, EthPageId::FirmwareUpgrade);
    EXPECT_EQ(bench.opened, 1);
    EXPECT_EQ(bench.target, 3);
    EXPECT_EQ(host.lines, (std::vector<wxString>{"Communication Error"}));
    Click(page, EthPageId::FirmwareConfig);
    EXPECT_EQ(log.Count(wxLOG_Message, "On_BTN_FirmwareCfg"), 1);
}
