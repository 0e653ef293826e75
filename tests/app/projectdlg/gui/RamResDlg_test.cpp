// The RAM-resource dialog over a real project and the shipped controller models:
// how it opens for the C-core controller and for others, what the boxes and the
// choice rewrite, and what OK writes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/choice.h>
#include <wx/frame.h>

#include "app/projectdlg/gui/RamResDlg.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcRamRes.h"
#include "ladder/model/catalogue/RamResText.h"
#include "tests/app/projectdlg/gui/ProjectDialogsGuiEnv.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

// Drives the RAM-resource dialog on a CLadderDoc and compares its text, its choice list and what
// OK stores. Project must come before Open, which builds the dialog on the current document;
// Choose, the box clicks and PressOk then act on it. The link line, box 6 and the list hang
// together: turning C output on sets a bit in the text and swaps the compile_ names for the c_
// names. Replaced makes the expected texts from the default block and returns it unchanged if the
// searched part does not occur.
wxString Replaced(const wxString& from, const wxString& to, wxString text = RamRes_DefaultText())
{
    text.Replace(from, to);
    return text;
}

class RamResDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(900, 700));
        owner->Show();
    }
    void TearDown() override
    {
        if (dlg)
            dlg->Destroy();
        owner->Destroy();
        guitest::Yield(50);
    }
    // The model is set before InitNew, so that the new project is made with it. An empty block
    // stores none, and the dialog then has to take the model's own.
    void Project(uint32_t model, const wxString& block)
    {
        doc = std::make_unique<CLadderDoc>();
        doc->SetPlcType(model);
        ASSERT_TRUE(doc->InitNew());
        if (!block.empty()) {
            ASSERT_TRUE(doc->SetRamResText(block));
        }
    }
    void Open()
    {
        dlg = new dlg_RamRes(owner, *doc);
        dlg->Show();
        guitest::Yield(200);
        // Enabled states are set by update events that normally wait for idle time; sending them
        // now makes the states ready to check.
        dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
    wxString Text() const { return dlg->Text()->GetValue(); }
    // A space follows each name, the last one too, so the expected strings end in a space.
    wxString Choices() const
    {
        wxString all;
        for (unsigned i = 0; i < dlg->Choice()->GetCount(); ++i)
            all += dlg->Choice()->GetString(i) + " ";
        return all;
    }
    wxString Chosen() const { return dlg->Choice()->GetStringSelection(); }
    void Choose(const wxString& name)
    {
        const int at = dlg->Choice()->FindString(name, true);
        ASSERT_NE(at, wxNOT_FOUND) << name;
        dlg->Choice()->SetSelection(at);
        // SetSelection sends no event, so the one a user's choice would cause is built by hand and
        // sent through the control, from where it reaches the dialog.
        wxCommandEvent e(wxEVT_CHOICE, dlg_RamRes::ID_Choice);
        e.SetInt(at);
        e.SetEventObject(dlg->Choice());
        dlg->Choice()->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(50);
    }
    bool PressOk()
    {
        // A changed text may enable or disable OK, so the states are brought up to date before the
        // click. A dialog still shown afterwards means that OK was refused.
        dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ui.ClickButton(*dlg, wxID_OK);
        return !dlg->IsShown();
    }

    // Declared first, so the table is ready before a project is made and is destroyed after the
    // document.
    moduletest::ModuleTable modules;
    std::unique_ptr<CLadderDoc> doc;
    wxFrame* owner = nullptr;
    dlg_RamRes* dlg = nullptr;
    projectdlgtest::Driver ui;
    RecordingHost host;
    testutil::LogRecorder log;
};

} // namespace

TEST_F(RamResDlgTest, CCoreControllerOpensWithCOutputOn)
{
    ASSERT_NE(plc_module_At(PlcModule_UserModelType), nullptr);
    Project(PlcModule_UserModelType, Replaced("mcu,c_stm8s", "mcu,c_cortex_m3"));
    Open();
    EXPECT_TRUE(dlg->LinkBox(6)->IsChecked());
    // For this controller C output is fixed on: the box is ticked but cannot be changed.
    EXPECT_FALSE(dlg->LinkBox(6)->IsEnabled());
    for (int bit = 0; bit < 6; ++bit)
        EXPECT_TRUE(dlg->LinkBox(bit)->IsEnabled()) << bit;
    EXPECT_TRUE(dlg->DemoButton()->IsEnabled());
    EXPECT_TRUE(dlg->Text()->IsEnabled());
    EXPECT_EQ(Choices(), "c_stm8s c_cortex_m0 c_cortex_m3 c2_cortex_asm c_cortex_asm ");
    // The selection comes from the mcu line of the block, not from the document's target.
    EXPECT_EQ(Chosen(), "c_cortex_m3");
    // The opening wrote the boxes' bits: program head and C output.
    EXPECT_TRUE(Text().EndsWith("link,01001000\n}\n")) << Text();
    EXPECT_EQ(log.lines, std::vector<wxString>{"_chk_c_out checked 1"});
}

TEST_F(RamResDlgTest, OtherControllerWithoutBlockShowsTheModelsBlockReadOnly)
{
    Project(8, "");
    // The project's target (a new project starts with target 0).
    doc->SetCodeGenTarget(CodeGen::Stm32);
    Open();
    wxString model;
    plc_RamResBlockText(model, 8);
    // Reading the flags and writing them back brings the link line into the eight-digit form the
    // dialog writes, as 001000 becomes 00001000.
    RamRes_SetLinkFlags(RamRes_GetLinkFlags(model), model);
    EXPECT_EQ(Text(), model);
    EXPECT_FALSE(dlg->Text()->IsEnabled());
    EXPECT_FALSE(dlg->LinkBox(6)->IsChecked());
    for (int bit = 0; bit < 6; ++bit)
        EXPECT_FALSE(dlg->LinkBox(bit)->IsEnabled()) << bit;
    EXPECT_FALSE(dlg->DemoButton()->IsEnabled());
    EXPECT_EQ(Choices(), "compile_default compile_mcs51 compile_stm32 compile_normal compile_c ");
    // With C output off the selection follows the document's code generation target.
    EXPECT_EQ(Chosen(), "compile_stm32");
}

TEST_F(RamResDlgTest, BoxesRewriteOnlyTheLinkLineAndCOutputSwapsTheList)
{
    Project(8, RamRes_DefaultText() + "after the block\n");
    Open();
    const wxString before = Text();
    // Opening drops the text behind the block and widens the link line from six digits to eight.
    ASSERT_TRUE(before.EndsWith("link,00001000\n}\n")) << before;
    ui.ClickCheck(dlg->LinkBox(6));
    ASSERT_TRUE(dlg->LinkBox(6)->IsChecked());
    // The digits are binary with bit 0 last. Box 6 adds 0x40 to the 0x08 already there, which
    // gives 01001000; the other lines stay as they were.
    EXPECT_EQ(Text(), Replaced("link,001000\n}\n", "link,01001000\n}\n"));
    EXPECT_EQ(Choices(), "c_stm8s c_cortex_m0 c_cortex_m3 c2_cortex_asm c_cortex_asm ");
    EXPECT_EQ(Chosen(), "c_stm8s");
    // The swap to C output can change which boxes are enabled, so the states are refreshed before
    // box 0 is clicked.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ui.ClickCheck(dlg->LinkBox(0));
    EXPECT_EQ(Text(), Replaced("link,001000\n}\n", "link,01001001\n}\n"));
    ui.ClickCheck(dlg->LinkBox(6));
    EXPECT_EQ(Choices(), "compile_default compile_mcs51 compile_stm32 compile_normal compile_c ");
    // Turning C output off clears bit 6 alone: 01001001 becomes 00001001, and the bit set by box 0
    // stays.
    EXPECT_EQ(Text(), Replaced("link,001000\n}\n", "link,00001001\n}\n"));
}

TEST_F(RamResDlgTest, ChipFamilyLineIsWrittenInPlaceOrBeforeCpathOrTheEnd)
{
    struct Case {
        wxString block;
        wxString expected;
    };
    const wxString m3 = "mcu,c_cortex_m3\n";
    // Opening turns C output on in the link line of a C-core project.
    const wxString on = Replaced("link,001000\n", "link,01001000\n");
    // The first case replaces an existing mcu line. The second has none, so the line goes before
    // cpath, which is its place in the default text too, hence the same result. The third has
    // neither line and gets it before the closing brace.
    const Case cases[] = {
        {RamRes_DefaultText(), Replaced("mcu,c_stm8s\n", m3, on)},
        {Replaced("mcu,c_stm8s\n", ""), Replaced("mcu,c_stm8s\n", m3, on)},
        {"RamRes={\nacc,4\nlink,01001000\n}\n", "RamRes={\nacc,4\nlink,01001000\n" + m3 + "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.ToStdString());
        Project(PlcModule_UserModelType, c.block);
        if (dlg)
            dlg->Destroy();
        Open();
        Choose("c_cortex_m3");
        EXPECT_EQ(Text(), c.expected);
        // 0x48 is bit 6 and bit 3, so writing the family line left the link flags alone.
        EXPECT_EQ(RamRes_GetLinkFlags(Text()), 0x48u);
    }
}

TEST_F(RamResDlgTest, OkSetsTheTargetAndStoresTheBlock)
{
    Project(8, "");
    doc->SetCodeGenTarget(CodeGen::Stm32);
    Open();
    EXPECT_EQ(Chosen(), "compile_stm32");
    Choose("compile_normal");
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(doc->CodeGenTarget(), CodeGen::Normal);
    EXPECT_TRUE(doc->IsModified());
    // OK stores the text as shown, so the model's block becomes the project's own even though it
    // could not be edited.
    EXPECT_EQ(wxString(doc->GetRamResText()), Text());

    // C output on: target 0 whatever the list showed.
    dlg->Destroy();
    // The second dialog opens on the same document, now with the block and target that the first
    // OK stored.
    Open();
    ui.ClickCheck(dlg->LinkBox(6));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(doc->CodeGenTarget(), CodeGen::Default);
    EXPECT_TRUE(RamRes_IsCOut(doc->GetRamResText()));
}

TEST_F(RamResDlgTest, DemoThenOkStoresTheDefaultBlock)
{
    // A value unlike the default and a target other than 0 make sure that the results below come
    // from the Demo button and OK.
    Project(PlcModule_UserModelType, Replaced("vb,256", "vb,300"));
    doc->SetCodeGenTarget(CodeGen::Mcs51);
    Open();
    ui.ClickButton(*dlg, dlg_RamRes::ID_Demo);
    // The default text goes in as it is, with link,001000; the C output bit written at opening is
    // not put back, and OK stores it that way.
    EXPECT_EQ(Text(), RamRes_DefaultText());
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(wxString(doc->GetRamResText()), RamRes_DefaultText());
    EXPECT_EQ(doc->CodeGenTarget(), CodeGen::Default);
}

TEST_F(RamResDlgTest, OkNeedsACompleteTextAndANumericPartTheModelCanRead)
{
    Project(PlcModule_UserModelType, RamRes_DefaultText());
    Open();
    // The closing brace is missing here, and the opening marker in the second text; either one
    // disables OK.
    dlg->Text()->ChangeValue("RamRes={\nacc,4\n");
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_FALSE(dlg->Choice()->IsEnabled());
    dlg->Text()->ChangeValue("acc,4\n}\n");
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg->FindWindow(wxID_OK)->IsEnabled());

    // 1,023 bytes of values: refused with a message, nothing stored.
    const wxString before = doc->GetRamResText();
    wxString values = "RamRes={\nacc,4\n";
    // The start has 15 characters and each turn adds 7, so 144 turns end at exactly 1023.
    while (values.length() < 1023)
        values += "rev0,1\n";
    // The closing lines make the text complete, so OK is enabled and the refusal comes from the
    // length of the values.
    values += "cpath,\nlink,01001000\n}\n";
    dlg->Text()->ChangeValue(values);
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(wxString(doc->GetRamResText()), before);
}
