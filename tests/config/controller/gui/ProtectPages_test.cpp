// The password protection and output freeze pages on real windows, with an
// open project: levels, marks, the masked fields, the stored forms, the output
// boxes' order, and the project's record after each Apply.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>

#include "comm/modbus/ParamPassword.h"
#include "ladder/compiler/ParamHead.h"
#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "support/gui/PasswordTextCtrl.h"
#include "tests/config/controller/gui/ControllerPageFixture.h"

namespace {

// Each test builds a page over one block of the configuration document, works its controls,
// presses Apply and compares the bytes in the block with the copy in the open project's record.
// The password page owns ten bytes at 0x10600 and the freeze page eighteen at 0x10300. Where a
// test puts bytes straight into the page's own block, LoadFromDoc has to follow before the
// controls show them. Refused presses are told by the warning in the log together with unchanged
// bytes.
class ProtectPageTest : public ProjectPageTest
{
protected:
    void SetUp() override
    {
        ProjectPageTest::SetUp();
        // Record reads from the open project, so one must be open before a test body compares
        // anything with it.
        OpenProject(kV1000);
    }
    // The record carries the password block as stored.
    void ExpectPasswordInRecord() { EXPECT_EQ(Record(ParamRecOfs::Pwd, 10), Block(0x10600, 10)); }
    static void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // Looks through both the log and the host's lines, and a secret inside a longer line counts as
    // a hit.
    bool NoSecretIn(const wxString& secret)
    {
        for (const auto& l : log.lines)
            if (l.second.Contains(secret))
                return false;
        for (const wxString& l : host.lines)
            if (l.Contains(secret))
                return false;
        return true;
    }
};

} // namespace

TEST_F(ProtectPageTest, LevelsMarksAndApply)
{
    auto* page = Make<SecretProtect>(0x10600);
    EXPECT_EQ(page->m_Title, "SecretProtect");

    Pick(page->LevelList(), 1);
    EXPECT_TRUE(page->PasswordField()->IsEnabled());
    // One character short of eight: both marks are set although the two texts agree, so a matching
    // confirmation does not make up for the length.
    Type(page->PasswordField(), "abcdefg");  // 7 characters
    Type(page->ConfirmField(), "abcdefg");
    EXPECT_EQ(page->PasswordMark(), 1);
    EXPECT_EQ(page->ConfirmMark(), 1);
    // Block and whole record are kept from before the press, to show that the refusal touched
    // neither.
    const BlockBytes before = Block(0x10600, 10);
    const BlockBytes recordBefore = Record(0, ParamHead_RecordBytes);
    Click(page, wxID_APPLY);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);
    EXPECT_EQ(Block(0x10600, 10), before);
    EXPECT_EQ(Record(0, ParamHead_RecordBytes), recordBefore);

    Type(page->PasswordField(), "abcdefgh");
    // Differs from the password in the case of the last letter only, so the comparison must
    // respect case.
    Type(page->ConfirmField(), "abcdefgH");
    EXPECT_EQ(page->PasswordMark(), 0);
    EXPECT_EQ(page->ConfirmMark(), 1);
    Type(page->ConfirmField(), "abcdefgh");
    EXPECT_EQ(page->ConfirmMark(), 0);
    Click(page, wxID_APPLY);
    // Byte 0 is the chosen list index and the text's area starts at byte 1. The area is scrambled:
    // it must not read as the typed text, and byte 9, which is 0 in the plain form, is not 0 here.
    const BlockBytes stored = Block(0x10600, 10);
    EXPECT_EQ(stored[0], 1);
    EXPECT_NE(stored[9], 0);
    EXPECT_NE(std::memcmp(&stored[1], "abcdefgh", 8), 0);
    ExpectPasswordInRecord();
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    // Reloading shows that the page can turn the scrambled bytes back into the typed text.
    page->LoadFromDoc();
    EXPECT_EQ(page->PasswordField()->GetValue(), "abcdefgh");
    EXPECT_EQ(page->ConfirmField()->GetValue(), "abcdefgh");

    // Level 1 empties and closes both fields; the area holds an empty password.
    Pick(page->LevelList(), 0);
    EXPECT_EQ(page->PasswordField()->GetValue(), "");
    EXPECT_FALSE(page->PasswordField()->IsEnabled());
    // Empty fields carry no mark at this level, though they would be too short at the next.
    EXPECT_EQ(page->PasswordMark(), 0);
    EXPECT_EQ(page->ConfirmMark(), 0);
    Click(page, wxID_APPLY);
    BlockBytes off = Block(0x10600, 10);
    EXPECT_EQ(off[0], 0);
    ExpectPasswordInRecord();
    // Unscrambles in place, on the local copy and without the level byte; an empty password gives
    // nine zeros.
    SecretProtect_PwdUnscramble(&off[1], 9);
    EXPECT_EQ(BlockBytes(off.begin() + 1, off.end()), BlockBytes(9, 0));
    EXPECT_TRUE(NoSecretIn("abcdefgh"));
}

TEST_F(ProtectPageTest, StoredFormsShowAndWideText)
{
    auto* page = Make<SecretProtect>(0x10600);
    Put(0x10600, {1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0});  // plain
    page->LoadFromDoc();
    EXPECT_EQ(page->LevelList()->GetSelection(), 1);
    EXPECT_EQ(page->PasswordField()->GetValue(), "abcdefgh");
    EXPECT_EQ(page->ConfirmField()->GetValue(), "abcdefgh");
    // Filling the fields from the block does not count as an edit.
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A level the list lacks: none chosen, the fields open, Apply refused.
    Put(0x10600, {7, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0});
    page->LoadFromDoc();
    EXPECT_EQ(page->LevelList()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(Enabled(page, SecretProtectId::Password));
    // Loading leaves Apply greyed, so the page is marked modified by hand for the press to reach
    // the level check.
    page->SetModified(true);
    Click(page, wxID_APPLY);
    EXPECT_EQ(Block(0x10600, 10)[0], 7);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);

    // Sixteen CP936 bytes are stored cut to eight: four characters, a cross.
    Pick(page->LevelList(), 2);
    const wxString wide = wxString::FromUTF8("密码密码密码密码");
    Type(page->PasswordField(), wide);
    Type(page->ConfirmField(), wide);
    Click(page, wxID_APPLY);
    ExpectPasswordInRecord();
    page->LoadFromDoc();
    EXPECT_EQ(page->PasswordField()->GetValue(), wxString::FromUTF8("密码密码"));
    // The length counts characters, not bytes: the eight typed ones passed Apply, but the four
    // that come back fall short although they fill all eight bytes.
    EXPECT_EQ(page->PasswordMark(), 1);
}

TEST_F(ProtectPageTest, ShowPasswordKeepsTextsMarksAndFlag)
{
    auto* page = Make<SecretProtect>(0x10600);
    Pick(page->LevelList(), 1);
    Type(page->PasswordField(), "abcdefgh");
    // A wrong last letter gives the two fields different marks, 0 and 1, so a mark lost or swapped
    // by the switch would show.
    Type(page->ConfirmField(), "abcdefgX");
    EXPECT_TRUE(page->PasswordField()->HasFlag(wxTE_PASSWORD));
    const bool modified = Enabled(page, wxID_APPLY);
    // The first toggle uncovers the text and the second masks it again.
    for (bool shown : {true, false}) {
        Toggle(page->ShowBox());
        EXPECT_EQ(page->PasswordField()->HasFlag(wxTE_PASSWORD), !shown);
        EXPECT_EQ(page->ConfirmField()->HasFlag(wxTE_PASSWORD), !shown);
        EXPECT_EQ(page->PasswordField()->GetValue(), "abcdefgh");
        EXPECT_EQ(page->ConfirmField()->GetValue(), "abcdefgX");
        EXPECT_EQ(page->PasswordMark(), 0);
        EXPECT_EQ(page->ConfirmMark(), 1);
        EXPECT_EQ(Enabled(page, wxID_APPLY), modified);
    }
}

TEST_F(ProtectPageTest, OutputFreezeBoxesAndApply)
{
    auto* page = Make<outputfreeze>(0x10300);
    EXPECT_EQ(page->m_Title, "outputfreeze");
    // Known bytes in the password block let the later record check notice a freeze Apply that
    // spills into them.
    Put(0x10600, {1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0});
    BlockBytes block(18, 0);
    block[0] = 1;
    block[1] = 0x81;
    // Bytes 1 to 16 hold eight boxes each, highest bit first: 0x01 here is box 127, the last of
    // its eight. The 0x81 in byte 1 gives boxes 0 and 7 read from either end, so only this byte
    // settles the order.
    block[16] = 0x01;
    // Lies behind the masks and must light no box.
    block[17] = 0x44;
    Put(0x10300, block);
    page->LoadFromDoc();
    const std::vector<wxCheckBox*> boxes = page->OutputBoxes();
    ASSERT_EQ(boxes.size(), 128u);
    EXPECT_TRUE(page->EnableBox()->GetValue());
    EXPECT_TRUE(boxes[0]->IsEnabled());
    for (size_t c = 0; c < boxes.size(); ++c)
        EXPECT_EQ(boxes[c]->GetValue(), c == 0 || c == 7 || c == 127) << c;
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A change and its undo leave the page modified; Apply writes byte 17 as 0.
    for (int i = 0; i < 2; ++i) {
        Toggle(boxes[9]);
    }
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    block[17] = 0;
    EXPECT_EQ(Block(0x10300, 18), block);
    // The record takes bytes 0-16; the password block behind them stays its own.
    EXPECT_EQ(Record(ParamRecOfs::OutFreeze, ParamRec_OutFreezeBytes), BlockBytes(block.begin(), block.begin() + 17));
    ExpectPasswordInRecord();

    // Off: the boxes still show the mask, greyed; Apply stores sixteen zero masks.
    block[0] = 2;
    // The enabling byte is now 2, which shows as off just as 0 would.
    Put(0x10300, block);
    page->LoadFromDoc();
    EXPECT_FALSE(page->EnableBox()->GetValue());
    EXPECT_FALSE(boxes[0]->IsEnabled());
    EXPECT_TRUE(boxes[0]->GetValue());
    Click(page, wxID_DEFAULT);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    // Byte 0 is cleared along with the masks, so the 2 does not survive.
    EXPECT_EQ(Block(0x10300, 18), BlockBytes(18, 0));
    EXPECT_EQ(Record(ParamRecOfs::OutFreeze, ParamRec_OutFreezeBytes), BlockBytes(17, 0));
    page->SetModified(true);
    page->LoadFromDoc();
    EXPECT_TRUE(Enabled(page, wxID_APPLY));  // a refresh keeps a modified page modified
}
