// The controller parameter pages inside the real system block frame, made from
// the page registry for a device model with every controller block: the seven
// pages in block order under their categories, each built when first shown,
// and a password typed on its page that reaches neither a saved .cfg, the
// settings files, the log nor the output pane in clear.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/frame/ShellHosts.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "app/shell/AppSettings.h"
#include "config/InstallPoints.h"
#include "config/controller/gui/ControllerPageRegistrations.h"
#include "config/controller/gui/EthernetPortPage.h"
#include "config/controller/gui/InputFilterPage.h"
#include "config/controller/gui/McuPage.h"
#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/gui/WidgetsPage.h"
#include "config/livestate/gui/LiveStatePages.h"
#include "config/livestate/gui/McuStatePage.h"
#include "config/tag/RunDat.h"
#include "support/gui/PasswordTextCtrl.h"
#include "tests/app/gui/views/SysBlockFrameEnv.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Every block of the controller category, its live state page and the Ethernet port.
const char kControllerModel[] = "[NAME]\nDevice=D\n[MACHINE]\nMCU_EN=1\nCOMM_EN=1\n"
                                "[MCU]\nmcuEn=1\nRetenRage=1\ninfillter=1\noutFreeze=1\nsecret=1\nstate=1\n"
                                "[COMM]\neNetHw=1\n";

// Runs the controller pages in a real frame over a model the fixture writes itself, so the nodes
// the tests expect follow from that text and the registered pages. Pages are reached by selecting
// their node, since a page makes its controls on its first showing. What a page applies is then
// read back from the live parameter image by block id, from the saved configuration and from the
// files on disk, so one test can follow a value from the keyboard to storage and back.
class ControllerPagesInFrame : public ModelTest, protected SysBlockFrameEnv
{
protected:
    void SetUp() override
    {
        // The model has to be written before cfgMachine_LoadAll reads the models, and the document
        // made before OpenFrame, because the pages are checked to hold this very document.
        ModelTest::SetUp();
        ControllerPages_Register();
        LiveStatePages_Register();
        WriteModel("S", "T", kControllerModel);
        cfgMachine_LoadAll();
        doc = ConfigDoc_Create("T");
        // A fatal failure here leaves SetUp before OpenFrame; googletest then skips the test body
        // but still runs TearDown.
        ASSERT_NE(doc, nullptr);
        OpenFrame();
    }
    void TearDown() override
    {
        // The frame goes first: its pages keep the document in m_pDoc, which would point to a
        // released document if the order were turned round.
        CloseFrame();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    // Selects the node of the page titled `title` and answers the page.
    template <class Page>
    Page* Open(const wxString& title)
    {
        // The first node whose title matches exactly is selected before its page is asked for.
        // Null means that no title matched or that the page is of another class, so callers assert
        // on it.
        for (int n = 0; n < sysblock->NodeCount(); ++n)
            if (sysblock->Book()->GetPageText(static_cast<size_t>(n)) == title) {
                Select(n);
                return dynamic_cast<Page*>(sysblock->GetCurrentPage());
            }
        return nullptr;
    }
    static std::vector<uint8_t> Block(uint32_t id, size_t n)
    {
        std::vector<uint8_t> out(n, 0);
        // The request carries the buffer's address but no length, so n must cover what the block
        // writes; the password test reads block 0x10600 with n = 10.
        DevParamOpReq req(id, DevOp::ap_r, out.data());
        EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
        return out;
    }

    ConfigDoc* doc = nullptr;
};

// Gives the node table a plain function pointer for each page class. A null page answers false, as
// dynamic_cast of null is null.
template <class Page>
bool Is(_WidgetsPage* page)
{
    return dynamic_cast<Page*>(page) != nullptr;
}

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty
    // string, in which no search finds anything, so callers assert a size or that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text as UTF-8 (ASCII) and as UTF-16 and UTF-32 little-endian bytes.
std::vector<std::string> Encodings(const std::string& ascii)
{
    // Each ASCII character gets one zero byte after it for UTF-16 and three for UTF-32: 'q'
    // becomes 71 00 and 71 00 00 00. The braces matter, since std::string(c, '\0') would mean c
    // copies of a zero byte.
    std::string utf16, utf32;
    for (char c : ascii) {
        utf16 += std::string{c, '\0'};
        utf32 += std::string{c, '\0', '\0', '\0'};
    }
    return {ascii, utf16, utf32};
}

} // namespace

TEST_F(ControllerPagesInFrame, SevenPagesInBlockOrderEachBuiltWhenShown)
{
    struct Node {
        const char* text;
        uint32_t block; // 0 for a category node
        // Null for a category node, where the loop moves on before it would be called.
        bool (*isPage)(_WidgetsPage*);
    };
    const Node nodes[] = {
        {"System", 0, nullptr},
        {"MCU", 0x10000, &Is<mcu>},
        {"retentiverange", 0x10100, &Is<retentiverange>},
        {"inputfillter", 0x10200, &Is<inputfillter>},
        {"outputfreeze", 0x10300, &Is<outputfreeze>},
        {"SecretProtect", 0x10600, &Is<SecretProtect>},
        {"McuState", 0x10F00, &Is<McuState>},
        {"Communication", 0, nullptr},
        {"ethNethwPort", 0x30100, &Is<ethNethw>},
    };
    ASSERT_EQ(sysblock->NodeCount(), static_cast<int>(std::size(nodes)));
    CSysBlockTreebook* book = sysblock->Book();
    for (size_t n = 0; n < std::size(nodes); ++n) {
        SCOPED_TRACE(nodes[n].text);
        EXPECT_EQ(book->GetPageText(n), nodes[n].text);
        auto* page = dynamic_cast<_WidgetsPage*>(book->GetPage(n));
        if (!nodes[n].block) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(page->m_BlockId), nodes[n].block);
        EXPECT_TRUE(nodes[n].isPage(page));
        EXPECT_EQ(page->m_pDoc, doc);
        // Only the first page is built with the frame; each other one when shown.
        EXPECT_EQ((page->m_Flags & WidgetsPage_Built) != 0, n == 1);
        Select(static_cast<int>(n));
        EXPECT_EQ(sysblock->GetCurrentPage(), page);
        // The whole flag word is compared, not one masked bit, so a page that marks itself
        // modified while it loads fails here.
        EXPECT_EQ(page->m_Flags, static_cast<uint32_t>(WidgetsPage_Built)) << "built, not modified";
        EXPECT_GT(page->GetChildren().GetCount(), 0u);
    }
}

TEST_F(ControllerPagesInFrame, TypedPasswordIsInNoFileLogOrPaneLineInClear)
{
    testutil::LogRecorder log;
    const std::string secret = "qz7kv5wx";
    auto* page = Open<SecretProtect>("SecretProtect");
    ASSERT_NE(page, nullptr);
    page->LevelList()->SetSelection(2);
    // Setting a selection from code sends no event in wxWidgets, so the page's handler is reached
    // by an event made by hand with the same index, 2.
    wxCommandEvent level(wxEVT_COMBOBOX, SecretProtectId::Level);
    level.SetInt(2);
    level.SetEventObject(page->LevelList());
    page->LevelList()->ProcessWindowEvent(level);
    main->Raise();
    wxUIActionSimulator keys;
    for (PasswordTextCtrl* field : {page->PasswordField(), page->ConfirmField()}) {
        field->SetFocus();
        guitest::Yield(50);
        keys.Text(secret.c_str());
        EXPECT_TRUE(guitest::SettleInput(keys));
        // Proves that the keys arrived: without it the searches below would also succeed for a
        // text that was never typed.
        ASSERT_EQ(field->GetValue(), secret) << "typed into the field";
    }
    EXPECT_EQ(page->ConfirmMark(), 0);
    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    apply.SetEventObject(page->FindWindow(wxID_APPLY));
    page->FindWindow(wxID_APPLY)->ProcessWindowEvent(apply);
    guitest::Yield();
    const std::vector<uint8_t> block = Block(0x10600, 10);
    ASSERT_EQ(block[0], 2) << "applied";

    // The saved configuration carries the block as stored, scrambled.
    const std::string cfg = home.file("saved.cfg");
    ASSERT_TRUE(doc->WriteFile(wxString::FromUTF8(cfg)));
    const std::string saved = FileBytes(cfg);
    // The block starts 0x84 past the header, so the file needs at least 132 + 10 = 142 bytes
    // beyond it. The check also keeps substr from throwing for a start past the end.
    ASSERT_GE(saved.size(), CfgHeader_Bytes + 0x84 + 10);
    EXPECT_EQ(saved.substr(CfgHeader_Bytes + 0x84, 10), std::string(block.begin(), block.end()));
    // The settings files as the program writes them.
    SaveRunSettings();
    {
        CShellConfigShell shell;
        ScopedInstall installed(InstallConfigShell, &shell);
        ASSERT_TRUE(RunDat_SaveTagRegEx());
    }
    // A set keeps a path that the directory walk meets again from being searched twice.
    std::set<std::string> files = {cfg, RunSettingsPath().utf8_string(), RunDatPath().utf8_string()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
        if (entry.is_regular_file())
            files.insert(entry.path().string());
    ASSERT_TRUE(std::filesystem::exists(RunSettingsPath().utf8_string()));
    ASSERT_TRUE(std::filesystem::exists(RunDatPath().utf8_string()));

    const std::vector<std::string> forms = Encodings(secret);
    for (const std::string& path : files) {
        const std::string bytes = FileBytes(path);
        for (const std::string& form : forms)
            EXPECT_EQ(bytes.find(form), std::string::npos) << path;
    }
    for (const wxString& line : log.lines)
        EXPECT_FALSE(line.Contains(secret)) << line;
    for (const wxString& line : host.lines)
        EXPECT_FALSE(line.Contains(secret)) << line;
    // Loaded back, it shows masked.
    page->LoadFromDoc();
    // GetValue gives the real text even for a masked control, so this shows that the stored block
    // turns back into the password; the masking is what the wxTE_PASSWORD flags prove.
    EXPECT_EQ(page->PasswordField()->GetValue(), secret);
    EXPECT_TRUE(page->PasswordField()->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(page->ConfirmField()->HasFlag(wxTE_PASSWORD));
}
