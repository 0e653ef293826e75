// The project properties dialog over a real project document: what it shows,
// what OK hands back through the document's setters, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <wx/frame.h>

#include "app/projectdlg/gui/PropertiesDlg.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProjectRecords.h"
#include "support/text/Cp936.h"
#include "tests/app/projectdlg/gui/ProjectDialogsGuiEnv.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

namespace {

// Runs the properties dialog on a live CLadderDoc. A test prepares the document, Open copies its
// header values into the dialog, and PressOk clicks OK and carries the dialog's values back
// through the document's setters. The RamRes block lies in the same header field as the comment,
// so the tests compare raw header bytes as well as the document's getters.
const char* const kBlock = "RamRes={\nacc,4\nmb,32\nmcu,c_stm8s\ncpath,\nlink,001000\n}\n";

// Reads the header directly rather than through the getters, so a test sees the stored bytes,
// zeros included. Offset plus size must stay inside the header.
std::string HeaderBytes(const CLadderDoc& doc, size_t offset, size_t size)
{
    const auto* at = reinterpret_cast<const char*>(doc.Header().bytes.data()) + offset;
    return std::string(at, size);
}

// What the comment field holds, up to its first zero byte.
std::string CommentBytes(const CLadderDoc& doc)
{
    const std::string field = HeaderBytes(doc, ProjectHeaderRec::OffComment, 1024);
    // Without a zero byte find gives npos, and substr then returns the whole field.
    return field.substr(0, field.find('\0'));
}

class PropertiesDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.InitNew());
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(700, 600));
        owner->Show();
    }
    void TearDown() override
    {
        // The dialog is a child of the owner frame, so it goes first. It is null if the test never
        // came to Open.
        if (dlg)
            dlg->Destroy();
        owner->Destroy();
        // Destroy on a top-level window only queues the deletion; the yield gives the event loop
        // time to carry it out.
        guitest::Yield(50);
    }
    // Fills and shows the dialog as the main frame does.
    void Open()
    {
        dlg = new CPropertiesDlg(owner, wxID_ANY, "Project Properties", wxDefaultPosition, wxSize(400, 300),
                                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        const ProjectHeaderRec& h = doc.Header();
        dlg->SetLocation("/projects/x.devx");
        dlg->SetCreatedOn(static_cast<int32_t>(h.CreatedTime()));
        dlg->SetLastSaved(static_cast<int32_t>(h.SavedTime()));
        wxString text;
        Cp936_FromField(reinterpret_cast<const char*>(h.bytes.data()) + ProjectHeaderRec::OffVersionText, 64, text);
        dlg->SetVersion(text);
        // The document keeps CP936 bytes, so the conversion must be named; the locale's default
        // one could misread Chinese text.
        dlg->SetComment(wxString(doc.GetComment(), Cp936_Conv()));
        // The block is handed over apart from the comment, so the user edits only the comment
        // while the block is kept for OK.
        dlg->SetKeptBlock(wxString(doc.GetRamResText(), Cp936_Conv()));
        dlg->SetExtraText("io text");
        dlg->Show();
        guitest::Yield(200);
    }
    // Returns false if the dialog refused OK and stayed open; the document is then untouched.
    // After an accepted OK the dialog is merely hidden, so its getters can still be read for the
    // write-back.
    bool PressOk()
    {
        ui.ClickButton(*dlg, wxID_OK);
        if (dlg->IsShown())
            return false;
        // The main frame's write-back.
        doc.SetModified(false);
        // The modified flag was cleared just before, so a later IsModified tells about these
        // setters alone and not about the test's preparation.
        doc.SetVersionText(dlg->GetVersion());
        doc.SetAuthor(dlg->GetAuthor());
        doc.SetCompany(dlg->GetCompany());
        doc.SetComment(dlg->GetComment());
        doc.SetIoConfigText(dlg->GetExtraText());
        return true;
    }

    CLadderDoc doc;
    wxFrame* owner = nullptr;
    // Null until Open. A test that opens a second dialog destroys the first one itself, because
    // TearDown knows only this pointer.
    CPropertiesDlg* dlg = nullptr;
    projectdlgtest::Driver ui;
    RecordingHost host;
};

} // namespace

TEST_F(PropertiesDlgTest, TimeTextsAreThoseOfTheCLibrary)
{
    const char* const previous = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string keep = previous ? previous : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    Open();
    // One second after the epoch, a present-day time, the largest 32-bit value, a time one year
    // before the epoch, and 29 February 2000.
    const int64_t times[] = {1, 1700000000, 2147483647, -86400 * 365, 951782400};
    for (int64_t t : times) {
        SCOPED_TRACE(t);
        dlg->SetCreatedOn(t);
        std::string expected;
        // The child process gets the same zone on its command line. The cut at 24 characters and
        // the empty end leave the text without a line break.
        ASSERT_EQ(testutil::Run("TZ=Asia/Shanghai " + testutil::Python() + " -c 'import time; print(time.ctime(" +
                                    std::to_string(t) + ")[:24], end=\"\")'",
                                &expected),
                  0);
        EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_CreatedOn)->GetValue(), expected);
    }
    dlg->SetLastSaved(0);
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_LastSaved)->GetValue(), "Has not been saved.");
    // A variable that was unset must be removed again, since an empty TZ is not the same as none.
    if (previous)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(PropertiesDlgTest, ReadOnlyFieldsAndANeverSavedProject)
{
    Open();
    for (int id : {CPropertiesDlg::ID_Location, CPropertiesDlg::ID_CreatedOn, CPropertiesDlg::ID_LastSaved})
        EXPECT_FALSE(dlg->Field(id)->IsEnabled()) << id;
    for (int id : {CPropertiesDlg::ID_Version, CPropertiesDlg::ID_Author, CPropertiesDlg::ID_Company,
                   CPropertiesDlg::ID_Comment})
        EXPECT_TRUE(dlg->Field(id)->IsEnabled()) << id;
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_Location)->GetValue(), "/projects/x.devx");
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_LastSaved)->GetValue(), "Has not been saved.");
    // A new project already has a creation time, while its save time is still zero and gives the
    // text checked above.
    EXPECT_NE(dlg->Field(CPropertiesDlg::ID_CreatedOn)->GetValue(), "Has not been saved.");
}

TEST_F(PropertiesDlgTest, TheBlockStaysBehindTheEditedComment)
{
    ASSERT_TRUE(doc.SetComment("first line\n"));
    ASSERT_TRUE(doc.SetRamResText(kBlock));
    const std::string blockBefore = doc.GetRamResText();
    Open();
    // The comment shows without its block (the block was put behind a line break).
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_Comment)->GetValue(), "first line\n\r\n");
    // ChangeValue empties the field without sending a text event; the new text then arrives as
    // typed input.
    dlg->Field(CPropertiesDlg::ID_Comment)->ChangeValue("");
    ui.Type(dlg->Field(CPropertiesDlg::ID_Comment), "new text");
    ASSERT_TRUE(PressOk());
    // The block follows the new text directly, with no line break put between them.
    EXPECT_EQ(CommentBytes(doc), std::string("new text") + kBlock);
    EXPECT_EQ(doc.GetRamResText(), blockBefore);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PropertiesDlgTest, ACommentWithoutBlockAndOkWithoutChange)
{
    ASSERT_TRUE(doc.SetComment("plain comment"));
    ASSERT_TRUE(doc.SetVersionText("v1"));
    Open();
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_Comment)->GetValue(), "plain comment");
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(CommentBytes(doc), "plain comment");
    EXPECT_EQ(dlg->GetExtraText(), "io text");
    EXPECT_EQ(HeaderBytes(doc, ProjectHeaderRec::OffIoConfig, 7), "io text");
    // Every setter ran: the project counts as modified though nothing changed.
    EXPECT_TRUE(doc.IsModified());

    doc.SetModified(false);
    dlg->Destroy();
    // Cleared so that the pointer does not name the destroyed dialog while the next one is being
    // made.
    dlg = nullptr;
    Open();
    // Clicked directly and not through PressOk, so no write-back runs and the flag shows whether
    // the dialog itself touched the document.
    ui.ClickButton(*dlg, wxID_CANCEL);
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PropertiesDlgTest, AChineseCommentIsStoredAsCp936)
{
    Open();
    const wxString chinese = wxString::FromUTF8("梯形图项目，版本二");
    dlg->Field(CPropertiesDlg::ID_Comment)->ChangeValue(chinese);
    ASSERT_TRUE(PressOk());
    const std::string utf8 = chinese.utf8_string();
    std::string expected;
    // The expected bytes come from iconv, independent of the program's own converter, with the
    // UTF-8 text as its input.
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &expected, &utf8), 0);
    EXPECT_EQ(CommentBytes(doc), expected);
}

TEST_F(PropertiesDlgTest, TooLongForTheBlockIsRefusedAndATypedMarkerIsBrokenUp)
{
    ASSERT_TRUE(doc.SetRamResText(kBlock));
    const std::string block = doc.GetRamResText();
    Open();
    // The field has 1024 bytes and one is left for the closing zero. If the block reads back as
    // the 54 bytes of kBlock, room is 969; 968 letters and one two-byte character then make 970,
    // one too many.
    const size_t room = 1023 - block.size();
    // Two bytes per Chinese character.
    const wxString longText = wxString(room - 1, 'a') + wxString::FromUTF8("中");
    dlg->Field(CPropertiesDlg::ID_Comment)->ChangeValue(longText);
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.Find("1 bytes too long"), wxNOT_FOUND) << host.messages[0].text;
    // A refusal leaves the typed text in place, so the user can shorten it.
    EXPECT_EQ(dlg->Field(CPropertiesDlg::ID_Comment)->GetValue(), longText);
    EXPECT_EQ(doc.GetRamResText(), block);

    // Exactly full is taken.
    dlg->Field(CPropertiesDlg::ID_Comment)->ChangeValue(wxString(room, 'a'));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(doc.GetRamResText(), block);

    // A marker typed by the user does not become the block.
    dlg->Show();
    dlg->Field(CPropertiesDlg::ID_Comment)->ChangeValue("note\nRamRes={\nacc,99\n}\n");
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(doc.GetRamResText(), block);
    // A space is put behind the brace of the typed marker, so it no longer reads as the start of a
    // block and the real one is still found.
    EXPECT_EQ(std::string(doc.GetComment()), "note\nRamRes={ \nacc,99\n}\n");
}
