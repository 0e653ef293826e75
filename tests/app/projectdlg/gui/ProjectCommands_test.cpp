// The project dialogs as the program shows them from its commands: the locked
// placeholders and their unlock box, the password, properties and RAM-resource
// dialogs on the main frame, and what the saved project then holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/bmpbuttn.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/projectdlg/gui/PasswordDlg.h"
#include "app/gui/ProjectDialogWindows.h"
#include "app/projectdlg/gui/PropertiesDlg.h"
#include "app/projectdlg/gui/RamResDlg.h"
#include "app/shell/CommandIds.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/LockedFrame.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/RamResText.h"
#include "support/gui/PasswordTextCtrl.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/app/projectdlg/gui/ProjectDialogsGuiEnv.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

namespace {

// The top-level window of type T, if one is shown.
template <class T>
T* Shown()
{
    // Hidden windows are passed over, because a closed dialog can stay in the list until it is
    // destroyed. The first match wins, and null means that none is shown.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && t->IsShown())
            return t;
    return nullptr;
}

class ProjectCommands : public ::testing::Test
{
protected:
    ProjectCommands()
    {
        frame = env.MakeFrame();
        ProjectDialogWindows_Install();
        env.AddWindows(ProjectFrameWindows);
    }
    // This body runs before the members are destroyed, so the hooks are cleared while env and its
    // frame still exist.
    ~ProjectCommands() override
    {
        InstallProjectDialogs(nullptr);
        InstallWelcomePageHost(nullptr);
    }
    void Post(int id, int value = 0, const wxString& text = wxString())
    {
        shelltest::PostCommand(frame, id, value, text);
    }
    // Posts the command whose handler shows the modal dialog T, and drives the
    // dialog with `use` once it is up. A dialog still open afterwards is
    // cancelled, and the test fails.
    template <class T>
    void WithDialog(int id, std::function<void(T&)> use)
    {
        bool seen = false;
        // Queued before the command is posted, because the command blocks in the dialog's modal
        // loop and that loop is what runs this call. The lambda borrows seen and use by reference,
        // so it must have run before this function returns.
        wxTheApp->CallAfter([&] {
            guitest::Yield(200);
            T* dlg = Shown<T>();
            // Leaving here keeps seen false, and the check after Post reports the missing dialog.
            if (!dlg)
                return;
            seen = true;
            use(*dlg);
            // use is expected to close the dialog. Ending it here lets Post return, so a forgotten
            // or refused OK gives a failure and not a hang.
            if (dlg->IsModal()) {
                ADD_FAILURE() << "the dialog stayed open";
                dlg->EndModal(wxID_CANCEL);
            }
        });
        Post(id);
        EXPECT_TRUE(seen) << "command " << id << " showed no dialog";
    }
    // The saved project's ladder stream or header block as the independent reader gives it.
    bool Read(const char* what, const std::string& project, std::string& bytes)
    {
        // The output is named after what, for example block.bin, and a second read of the same
        // kind overwrites it. The properties test opens that file by name later.
        const std::string out = dir.file(std::string(what) + ".bin");
        return testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/app/projectdlg/tools/ram_res_block.py " + what +
                             " '" + project + "' '" + out + "'") == 0 &&
               testutil::ReadFile(out, bytes);
    }
    std::string Saved(const char* name)
    {
        const std::string path = dir.file(name);
        // Not an assertion that stops the test: the path is returned even if saving failed, and
        // the reads that follow then fail as well.
        EXPECT_TRUE(frame->GetDocument()->SaveFile(wxString::FromUTF8(path)));
        return path;
    }
    // Null has two meanings: no view with that key, or a view that is not a placeholder. A test
    // that needs to know the view is gone altogether must ask FindChildView.
    CLockedFrame* Locked(const char* key) { return dynamic_cast<CLockedFrame*>(frame->FindChildView(key)); }
    void Unlock(CLockedFrame* page, const wxString& typed)
    {
        // The driver uses real pointer and key input, so the page has to be in front before its
        // field and button can be reached.
        frame->ActivateChild(page);
        guitest::Yield(100);
        ui.Type(page->Panel()->PasswordCtrl(), typed);
        ui.Click(page->Panel()->UnlockButton());
        guitest::Yield(100);
    }

    shelltest::ShellEnv env;
    CMainFrame* frame = nullptr;
    projectdlgtest::Driver ui;
    testutil::TempDir dir;
};

} // namespace

TEST_F(ProjectCommands, EitherPlaceholderUnlocksTheProjectAndBothClose)
{
    for (const char* unlockIn : {"ld", "symbol"}) {
        CLadderDoc* doc = env.NewProject();
        ASSERT_TRUE(doc->SetPassword("Kv-Lock7"));
        // The lock is set before the views are opened, so that both open as placeholders.
        doc->SetLocked(true);
        frame->OpenLadderView();
        frame->OpenSymbolView();
        ASSERT_NE(Locked("ld"), nullptr);
        ASSERT_NE(Locked("symbol"), nullptr);

        // Differs from the password only in the case of one letter. A refusal must leave the
        // project locked and both placeholders open, not just the one used.
        Unlock(Locked(unlockIn), "Kv-lock7");
        EXPECT_TRUE(doc->IsLocked()) << unlockIn;
        ASSERT_NE(Locked("ld"), nullptr);
        ASSERT_NE(Locked("symbol"), nullptr);
        // The driver types at the end of the field. If the refused entry stayed, the next attempt
        // would read "Kv-lock7Kv-Lock7" and fail for the wrong reason.
        EXPECT_TRUE(Locked(unlockIn)->Panel()->PasswordCtrl()->GetValue().empty());

        Unlock(Locked(unlockIn), "Kv-Lock7");
        EXPECT_FALSE(doc->IsLocked()) << unlockIn;
        EXPECT_EQ(Locked("ld"), nullptr) << unlockIn;
        EXPECT_EQ(Locked("symbol"), nullptr) << unlockIn;
        // Stronger than the null above it: no view of any kind may remain under this key.
        EXPECT_EQ(frame->FindChildView("symbol"), nullptr) << unlockIn;
    }
}

TEST_F(ProjectCommands, PasswordDialogStoresTheHashedFormOnly)
{
    CLadderDoc* doc = env.NewProject();
    WithDialog<CPasswordDlg>(Cmd::ProjectPassword, [&](CPasswordDlg& dlg) {
        EXPECT_TRUE(dlg.FirstField()->GetValue().empty());
        ui.Type(dlg.FirstField(), "Kv-Lock7");
        ui.Type(dlg.RepeatField(), "Kv-Lock7");
        ui.ClickButton(dlg, wxID_OK);
    });
    EXPECT_TRUE(doc->CheckPassword("Kv-Lock7"));
    // A password cut short by one character must not pass, which would show that only part of it
    // is compared.
    EXPECT_FALSE(doc->CheckPassword("Kv-Lock"));

    std::string file, stream;
    const std::string path = Saved("locked.devx");
    ASSERT_TRUE(testutil::ReadFile(path, file));
    ASSERT_TRUE(Read("stream", path, stream));
    // The saved file and the ladder stream taken out of it are both searched, so a password
    // visible only after extraction is found too.
    for (const std::string* bytes : {&file, &stream}) {
        EXPECT_EQ(bytes->find("Kv-Lock7"), std::string::npos) << "the typed password is in the file";
        EXPECT_EQ(bytes->find("Kv-Lock"), std::string::npos);
    }

    // Reopened, the project is locked behind its placeholder.
    ASSERT_TRUE(frame->OpenProject(wxString::FromUTF8(path)));
    // Opening a project can replace the document, so the pointer is fetched again and doc is not
    // used from here on.
    CLadderDoc* reopened = frame->GetDocument();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsLocked());
    EXPECT_TRUE(reopened->CheckPassword("Kv-Lock7"));
    frame->OpenLadderView();
    ASSERT_NE(Locked("ld"), nullptr);
    Unlock(Locked("ld"), "Kv-Lock7");
    EXPECT_FALSE(reopened->IsLocked());
}

TEST_F(ProjectCommands, PropertiesKeepTheStoredBlockByteForByte)
{
    CLadderDoc* doc = env.NewProject();
    ASSERT_TRUE(doc->SetComment("first line"));
    ASSERT_TRUE(doc->SetRamResText(RamRes_DefaultText()));
    // Copied before the dialogs run, as the reference for both the independent reader and the
    // reopened project.
    const std::string block = doc->GetRamResText();
    const std::string expected = dir.file("expected.bin");
    ASSERT_TRUE(testutil::WriteFile(expected, block));
    // The block follows the comment on a line of its own.
    const wxString shown = wxString(doc->GetComment()).BeforeFirst('\n').Trim();
    ASSERT_EQ(shown, "first line");
    // Setting the comment and the block may have marked the project modified. Clearing that makes
    // the check after Cancel speak for the dialog alone.
    doc->SetModified(false);

    WithDialog<CPropertiesDlg>(Cmd::ProjectProperties, [&](CPropertiesDlg& dlg) {
        wxTextCtrl* comment = dlg.Field(CPropertiesDlg::ID_Comment);
        EXPECT_EQ(wxString(comment->GetValue()).Trim(), "first line") << comment->GetValue();
        ui.ClickButton(dlg, wxID_CANCEL);
    });
    EXPECT_FALSE(doc->IsModified()) << "Cancel writes nothing";

    WithDialog<CPropertiesDlg>(Cmd::ProjectProperties, [&](CPropertiesDlg& dlg) {
        // The typed text is added after what the field already holds, so the comment must still
        // begin with "first line".
        ui.Type(dlg.Field(CPropertiesDlg::ID_Comment), " edited");
        ui.Type(dlg.Field(CPropertiesDlg::ID_Author), "Wang");
        ui.ClickButton(dlg, wxID_OK);
    });
    EXPECT_TRUE(doc->IsModified());
    const wxString edited(doc->GetComment());
    EXPECT_TRUE(edited.StartsWith("first line") && edited.Contains(" edited")) << edited;

    // The block as an independent reader finds it in the saved header.
    const std::string path = Saved("described.devx");
    std::string got;
    // This call also writes block.bin, which the cmp below reads, so it has to come first. cmp
    // exits with 0 only if the two files are identical.
    ASSERT_TRUE(Read("block", path, got));
    EXPECT_EQ(testutil::Run("cmp '" + expected + "' '" + dir.file("block.bin") + "'"), 0);

    ASSERT_TRUE(frame->OpenProject(wxString::FromUTF8(path)));
    CLadderDoc* reopened = frame->GetDocument();
    // The second way back: the program's own loader must return the same block, and the edited
    // comment with it.
    EXPECT_EQ(std::string(reopened->GetRamResText()), block);
    EXPECT_EQ(wxString(reopened->GetComment()), edited);
}

TEST_F(ProjectCommands, RamResourceCommandStoresWhatTheDialogGives)
{
    RecordingHost host;
    CLadderDoc* doc = env.NewProject(PlcModule_UserModelType);
    ASSERT_TRUE(doc->SetRamResText(RamRes_DefaultText()));
    // Starts as the default text, so if the dialog never opened, the inequality check below would
    // fail rather than compare an empty text.
    wxString edited = RamRes_DefaultText();
    WithDialog<dlg_RamRes>(Cmd::RamResource, [&](dlg_RamRes& dlg) {
        EXPECT_TRUE(dlg.Text()->GetValue().StartsWith("RamRes={\n")) << dlg.Text()->GetValue();
        dlg.SetTextValue("mcu", "c_cortex_m3");
        edited = dlg.Text()->GetValue();
        // Sends the update events at once, so the state of the buttons follows the changed text
        // before OK is clicked, without waiting for idle time.
        dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ui.ClickButton(dlg, wxID_OK);
    });
    EXPECT_NE(edited, RamRes_DefaultText());
    // The document must hold exactly what the dialog displayed, not a text rebuilt from its
    // values.
    EXPECT_EQ(wxString(doc->GetRamResText()), edited);
    EXPECT_EQ(doc->CodeGenTarget(), 0) << "C output on the C-core controller";
}
