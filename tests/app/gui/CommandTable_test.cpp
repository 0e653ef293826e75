// The main frame's command table on the real window: update rules seen on
// menu items and tools, the posted commands, the view and pane toggles,
// compile, and the project state and project commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <memory>
#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/gui/frame/PlcTypeDlg.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/shell/CommandIds.h"
#include "app/shell/AppFolders.h"
#include "app/shell/CommandRules.h"
#include "comm/link/Rs232.h"
#include "config/shell/ConfigShell.h"
#include "comm/link/VirtualPlc.h"
#include "editor/editing/LadderCommands.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/PlcModuleDump.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;
using shelltest::CommandCounter;

namespace {

// Dialogs that answer from the test.
class DialogsDouble : public IProjectDialogs
{
public:
    // InstallProjectDialogs hands back the dialogs that were installed before, and the destructor
    // installs them again. The double therefore takes effect for exactly its own lifetime, and it
    // has to be destroyed in the reverse order of installing if several are nested.
    DialogsDouble() : previous_(InstallProjectDialogs(this)) {}
    ~DialogsDouble() override { InstallProjectDialogs(previous_); }
    bool HasProperties() const override { return true; }
    // Copies the record before changing it, so shown holds what the frame offered to the user,
    // while the caller gets the new comment and author back as if OK had been pressed.
    bool EditProperties(wxWindow*, ProjectPropertiesRecord& r) override
    {
        shown = r;
        r.comment = newComment;
        r.author = "me";
        return true;
    }
    // Answers "pw" and accepts. A test can tell that this dialog, and not a posted text, set the
    // password by checking the project against "pw".
    bool EnterPassword(wxWindow*, wxString& p) override
    {
        ++passwordAsked;
        p = "pw";
        return true;
    }
    // A negative typeAnswer, the default, plays the user cancelling: the question is still
    // counted, and model keeps the caller's value. A value of 0 or more is written to model as the
    // chosen type, so a test sets typeAnswer = 8 to choose model 8.
    bool ChooseControllerType(wxWindow*, int& model) override
    {
        ++typeAsked;
        if (typeAnswer < 0)
            return false;
        model = typeAnswer;
        return true;
    }
    ProjectPropertiesRecord shown;
    wxString newComment = "new comment";
    int passwordAsked = 0;
    int typeAsked = 0;
    int typeAnswer = -1;

private:
    IProjectDialogs* previous_;
};

// Records the save dialog's proposal.
class FileDialogsDouble : public IShellDialogs
{
public:
    // Unlike DialogsDouble this one keeps no previous installation: its destructor installs
    // nullptr. Two of them must not overlap, since the end of the inner one would also take the
    // outer one out of use.
    FileDialogsDouble() { InstallShellDialogs(this); }
    ~FileDialogsDouble() override { InstallShellDialogs(nullptr); }
    // The parameters have the same names as the fields and hide them, hence this-> on the left of
    // the assignments. The call count tells a test whether the question came up at all, which the
    // recorded strings alone would not.
    wxString ChooseSaveFile(wxWindow*, const wxString&, const wxString& folder, const wxString& name,
                            const wxString& extension, const wxString& filter) override
    {
        ++asked;
        this->folder = folder;
        this->name = name;
        this->extension = extension;
        this->filter = filter;
        return wxString();
    }
    int asked = 0;
    wxString folder, name, extension, filter;
};

// Fixture with a fresh shell and main frame for each test. The frame is created by env and reached
// through a plain pointer, so it must not be used once env is gone. Tests drive it by posting
// commands and then read the result from menus, panes, views and the status bar.
class CommandTable : public ::testing::Test
{
protected:
    // The document's menu bar is set even though there is no project yet. MenuEnabled and
    // MenuChecked look their items up in this bar, so the rules for commands such as Save can be
    // checked in the state without a project too.
    CommandTable()
    {
        frame = env.MakeFrame();
        frame->SetMenuBar(MakeMenuBar_Document());
    }
    // The online and debug-run states are set through free functions and are not part of the
    // fixture, so they would carry over into the next test. This body also runs after a failed
    // ASSERT has left a test early, and it runs before the members, env included, are destroyed.
    ~CommandTable() override
    {
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
    }
    void Post(int id, int value = 0, const wxString& text = wxString())
    {
        shelltest::PostCommand(frame, id, value, text);
    }
    // An item keeps the state of its last update, so the update rules are run first and the item
    // is read after them. A missing item fails the test besides answering false; otherwise an
    // EXPECT_FALSE on an id that is not in the menu would pass unnoticed.
    bool MenuEnabled(int id)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        return item && item->IsEnabled();
    }
    // Runs the update rules first, as MenuEnabled does, but a missing item simply reads as
    // unchecked. An expected false says something only for an id known to be in the menu; the test
    // of ViewLadder gets this from the later expected true.
    bool MenuChecked(int id)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        return item && item->IsChecked();
    }

    shelltest::ShellEnv env;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(CommandTable, RulesOnTheRealMenuItemsAndTools)
{
    EXPECT_FALSE(MenuEnabled(Cmd::Save));
    EXPECT_FALSE(MenuEnabled(Cmd::SaveAs));
    EXPECT_FALSE(MenuEnabled(Cmd::Close));
    EXPECT_FALSE(MenuEnabled(Cmd::ViewLadder));
    EXPECT_TRUE(MenuEnabled(Cmd::DeviceConfig));
    EXPECT_TRUE(MenuEnabled(Cmd::New));

    // A new project starts unmodified, so Save stays disabled although a document now exists.
    // Setting the modified flag is the single change between the two checks, which ties the rule
    // to that flag and not to the document alone.
    CLadderDoc* doc = env.NewProject();
    EXPECT_FALSE(MenuEnabled(Cmd::Save));
    doc->SetModified(true);
    EXPECT_TRUE(MenuEnabled(Cmd::Save));
    EXPECT_TRUE(MenuEnabled(Cmd::CompileProject));

    // These commands are checked as disabled while the controller is in debug run. CompileProject
    // was seen enabled just above with the same project, so for it the state alone makes the
    // difference. The state is taken back before the rules that follow.
    SetPlcDebugRun(true);
    for (int id : {Cmd::New, Cmd::Open, Cmd::CompileProject, Cmd::DeleteComments, Cmd::ProjectPassword})
        EXPECT_FALSE(MenuEnabled(id)) << id;
    SetPlcDebugRun(false);

    // Passes either when the item is enabled or when no rule handles the command, so the check
    // binds only if CommandRules has a rule for CommSettings.
    EXPECT_TRUE(MenuEnabled(Cmd::CommSettings) || !CommandRules_Handled(Cmd::CommSettings));
    EXPECT_FALSE(MenuEnabled(Cmd::GoOffLine));

    // The view toggles tick with their views, on the menu and on the view toolbar's tools.
    EXPECT_FALSE(MenuChecked(Cmd::ViewLadder));
    // Showing a block with nullptr opens the ladder view without naming a block. The yield lets
    // the pending window events run before the tick is read.
    doc->GetBlocks()->ShowBlock(nullptr);
    guitest::Yield(50);
    EXPECT_TRUE(MenuChecked(Cmd::ViewLadder));
    EXPECT_TRUE(MenuChecked(Cmd::OutputPane));
    // The two display switches are tools of the view toolbar only.
    auto* view = dynamic_cast<wxToolBar*>(frame->GetAuiManager().GetPane("view").window);
    ASSERT_NE(view, nullptr);
    // Tools take their state from update events, which normally come when the program is idle.
    // Forcing the update here makes the state current at the moment it is read, and it is needed
    // again after the command below has changed a switch.
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(view->GetToolState(Cmd::CommentTable));
    Post(Cmd::BlockTitle);
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(view->GetToolState(Cmd::BlockTitle));
}

TEST_F(CommandTable, SystemBlockPageCommand)
{
    // The values 3 and 0x55AA03 share the low byte 3 but act differently. Without a configuration
    // the command opens no view. With one, a plain 3 opens the view, yet sends no page command
    // once it is open, while 0x55AA03 then sends SysBlockFirstPage + 3 to it.
    Post(Cmd::SysBlockPage, 0x55AA03);
    EXPECT_EQ(frame->FindChildView("sysblock"), nullptr) << "no configuration: dropped";

    shelltest::ConfigDocDouble config;
    Post(Cmd::SysBlockPage, 3);
    wxAuiMDIChildFrame* sys = frame->FindChildView("sysblock");
    ASSERT_NE(sys, nullptr);
    // The counter needs the view as its target, so it can be bound only after the first post has
    // opened it. It counts from here on: nothing for the plain 3, then one command for 0x55AA03.
    // The last check shows that the same view was reused and not opened again.
    CommandCounter page(sys, Cmd::SysBlockFirstPage + 3);
    Post(Cmd::SysBlockPage, 3);
    EXPECT_TRUE(page.values.empty());
    Post(Cmd::SysBlockPage, 0x55AA03);
    EXPECT_EQ(page.values.size(), 1u);
    EXPECT_EQ(frame->FindChildView("sysblock"), sys);
}

TEST_F(CommandTable, LinkStateAndControllerStatus)
{
    CMainStatusBar* bar = frame->GetMainStatusBar();
    // For this command 0 reports an opened link and 1 a closed one. The expected tooltip is asked
    // from the link itself with the matching flag, so the comparison holds whatever the link
    // settings are.
    Post(Cmd::LinkState, 0);
    EXPECT_TRUE(IsPlcOnLine());
    wxString open;
    GetRS232().GetLinkDescription(open, true);
    EXPECT_EQ(bar->Led()->Window()->GetToolTipText(), open);
    EXPECT_TRUE(bar->Led()->IsBlinking());
    Post(Cmd::LinkState, 1);
    EXPECT_FALSE(IsPlcOnLine());
    EXPECT_FALSE(bar->Led()->IsBlinking());
    wxString closed;
    GetRS232().GetLinkDescription(closed, false);
    EXPECT_EQ(bar->Led()->Window()->GetToolTipText(), closed);

    GetVirtualPlc().SetRunStatusValid(true);
    // The run status was marked valid just before, and still -1 must show the offline text. With 1
    // the field shows the text the virtual controller gives for its run state, so the two posts
    // cover both sources of the field.
    Post(Cmd::PlcStatus, -1);
    EXPECT_EQ(bar->GetStatusText(StatusField::RunState), wxString::FromUTF8("脱机状态"));
    Post(Cmd::PlcStatus, 1);
    wxString state;
    GetVirtualPlc().GetRunStateText(state);
    EXPECT_EQ(bar->GetStatusText(StatusField::RunState), state);
}

TEST_F(CommandTable, ConfigAppliedAndTheTwoToggles)
{
    // Posted with no project open, where there is no document to mark: the command has to get
    // through this without one. The second post, with a project, is the one that has a visible
    // effect.
    Post(Cmd::ConfigApplied);
    CLadderDoc* doc = env.NewProject();
    Post(Cmd::ConfigApplied);
    EXPECT_TRUE(doc->IsModified());

    EXPECT_TRUE(g_ShowCommentTable);
    EXPECT_TRUE(g_ShowBlockTitle);
    // Both switches are read after the first post to show that the comment table toggle leaves the
    // block title alone. The second round of posts checks the way back, and it also returns the
    // two global switches to true.
    Post(Cmd::CommentTable);
    EXPECT_FALSE(g_ShowCommentTable);
    EXPECT_TRUE(g_ShowBlockTitle);
    Post(Cmd::BlockTitle);
    EXPECT_FALSE(g_ShowBlockTitle);
    Post(Cmd::CommentTable);
    Post(Cmd::BlockTitle);
    EXPECT_TRUE(g_ShowCommentTable);
    EXPECT_TRUE(g_ShowBlockTitle);
}

TEST_F(CommandTable, LadderViewToggleClosesAndOpens)
{
    env.NewProject()->GetBlocks()->ShowBlock(nullptr);
    guitest::Yield(50);
    ASSERT_NE(frame->FindChildView("ld"), nullptr);
    // The same command closes an open view and opens a closed one. The closing gets a yield to
    // finish before the lookup, because a view still waiting to be destroyed could otherwise be
    // found.
    Post(Cmd::ViewLadder);
    guitest::Yield(100);
    EXPECT_EQ(frame->FindChildView("ld"), nullptr);
    Post(Cmd::ViewLadder);
    EXPECT_NE(frame->FindChildView("ld"), nullptr);

    // The output pane toggle hides and shows "OUT".
    Post(Cmd::OutputPane);
    EXPECT_FALSE(frame->GetAuiManager().GetPane("OUT").IsShown());
    Post(Cmd::OutputPane);
    EXPECT_TRUE(frame->GetAuiManager().GetPane("OUT").IsShown());
}

TEST_F(CommandTable, CompileProjectAndBlockWriteIntoTheClearedPane)
{
    CLadderDoc* doc = env.NewProject();
    // A marker line written before the compile. What the compiler prints does not matter here: if
    // the marker is gone, the pane was cleared before the new output, and the non-empty check
    // shows that output did arrive.
    frame->OutBarAppend("old line");
    Post(Cmd::CompileProject);
    std::vector<wxString> lines = shelltest::Lines(frame->GetOutputPane());
    ASSERT_FALSE(lines.empty());
    for (const wxString& l : lines)
        EXPECT_NE(l, "old line");

    doc->GetBlocks()->ShowBlock(nullptr);
    guitest::Yield(50);
    frame->OutBarClear();
    frame->OutBarAppend("old line");
    // The block to compile belongs to the ladder view, so that view is made the active one first.
    // Unlike the project compile, an empty pane is accepted afterwards; testing for empty first
    // also keeps lines[0] from being read when there is no line.
    frame->ActivateChild(frame->FindChildView("ld"));
    Post(Cmd::CompileBlock);
    lines = shelltest::Lines(frame->GetOutputPane());
    EXPECT_TRUE(lines.empty() || lines[0] != "old line");

    // Nothing on a locked project.
    doc->SetLocked(true);
    // On a locked project the marker must still be the last line. That covers two things at once:
    // the pane was not cleared, and nothing was written after the marker.
    frame->OutBarAppend("kept");
    Post(Cmd::CompileProject);
    lines = shelltest::Lines(frame->GetOutputPane());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "kept");
}

TEST_F(CommandTable, DocChangedClosesTheWelcomePageAndCloseProjectBringsItBack)
{
    // The frame is told which view is its welcome page, so that the document change can close it.
    // The yield after OnDocChanged lets the closing finish before the view is looked up by its
    // key.
    frame->SetWelcomeFrame(frame->OpenWelcomeView());
    env.NewProject();
    frame->OnDocChanged();
    guitest::Yield(100);
    EXPECT_EQ(frame->FindChildView("wel"), nullptr);
    EXPECT_EQ(frame->GetMainStatusBar()->GetStatusText(StatusField::PlcCore),
              "PlcCore:" + PlcModule_DisplayName(8));

    // Debug run, monitor mode and print mode are switched on just so that closing the project has
    // something to reset. Without these lines the three checks after Close would pass on their
    // initial values.
    SetPlcDebugRun(true);
    GetLadderViewStyle()->monitorMode = true;
    GetLadderViewStyle()->printMode = true;
    Post(Cmd::Close);
    guitest::Yield(100);
    EXPECT_FALSE(IsPlcDebugRun());
    EXPECT_FALSE(GetLadderViewStyle()->monitorMode);
    EXPECT_FALSE(GetLadderViewStyle()->printMode);
    EXPECT_EQ(frame->GetDocument(), nullptr);
    EXPECT_EQ(frame->GetTitle(), "KavelStudio");
    EXPECT_EQ(frame->GetMainStatusBar()->GetStatusText(StatusField::Device), "Device: None");
    EXPECT_EQ(frame->GetMainStatusBar()->GetStatusText(StatusField::PlcCore), "");
    EXPECT_NE(frame->FindChildView("wel"), nullptr) << "6080 opened it";
}

TEST_F(CommandTable, UnsetModelWithConfigurationOpensTheSystemBlockView)
{
    shelltest::ConfigDocDouble config;
    CLadderDoc* doc = env.NewProject();
    // With a configuration present and the model id set to the not-set value, the document change
    // leads to the system block view instead of the ladder view. The configuration double has to
    // be in place before OnDocChanged makes that choice.
    doc->SetPlcType(static_cast<uint32_t>(PlcModule_IdNotSet()));
    frame->OnDocChanged();
    wxAuiMDIChildFrame* sys = frame->FindChildView("sysblock");
    ASSERT_NE(sys, nullptr);
    // SysBlockOpened arrives later, while events are being processed, and not during OnDocChanged.
    // The counter must be bound between the opening of the view and the yield; bound after the
    // yield it would miss the command.
    CommandCounter opened(sys, Cmd::SysBlockOpened);
    guitest::Yield(100);
    EXPECT_EQ(opened.values.size(), 1u);
    EXPECT_EQ(frame->FindChildView("ld"), nullptr);
}

TEST_F(CommandTable, ControllerTypeChange)
{
    DialogsDouble dialogs;
    CLadderDoc* doc = env.NewProject();
    frame->OnDocChanged();
    doc->SetModified(false);
    // Model 8 is the type the new project already has, as the status bar test shows. Choosing it
    // again still asks the question, but must not mark the project modified; the flag was cleared
    // above so that a change would be seen.
    dialogs.typeAnswer = 8;
    Post(Cmd::ControllerType);
    EXPECT_EQ(dialogs.typeAsked, 1);
    EXPECT_FALSE(doc->IsModified()) << "the same type changes nothing";

    // Takes the lowest existing model id below 200 that is not 8, so the test depends on no second
    // fixed id. If 0 exists it is taken at once; if nothing is found, other stays -1 and the
    // ASSERT stops the test.
    int other = -1;
    for (int id = 0; id < 200 && other < 0; ++id)
        if (id != 8 && PlcModule_Exists(id))
            other = id;
    ASSERT_GE(other, 0);
    dialogs.typeAnswer = other;
    Post(Cmd::ControllerType);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame->GetMainStatusBar()->GetStatusText(StatusField::PlcCore),
              "PlcCore:" + PlcModule_DisplayName(other));
}

TEST_F(CommandTable, PasswordCommands)
{
    DialogsDouble dialogs;
    testutil::LogRecorder log;
    CLadderDoc* doc = env.NewProject();
    ASSERT_TRUE(doc->SetPassword("s3cret"));
    doc->SetLocked(true);
    Post(Cmd::ProjectPassword);
    EXPECT_EQ(dialogs.passwordAsked, 0) << "a locked project shows its locked panel";
    EXPECT_NE(frame->FindChildView("ld"), nullptr);

    // PasswordFromPanel marks the posted text as a password entered in the locked panel: it is
    // checked against the project's password and no dialog is opened. The wrong one is tried
    // first, because the right one unlocks the project and ends the state being tested.
    Post(Cmd::ProjectPassword, CmdValue::PasswordFromPanel, "wrong");
    EXPECT_TRUE(doc->IsLocked());
    Post(Cmd::ProjectPassword, CmdValue::PasswordFromPanel, "s3cret");
    EXPECT_FALSE(doc->IsLocked());
    bool ok = false, error = false;
    // Walks the whole log and does not stop at a match, since each line must also be checked for
    // the password. The two flags collect whether the success and the failure message were seen,
    // in whichever order they came.
    for (const wxString& l : log.lines) {
        ok = ok || l.Contains("Password ok");
        error = error || l.Contains("Password Error");
        EXPECT_FALSE(l.Contains("s3cret")) << "the password is never logged";
    }
    EXPECT_TRUE(ok);
    EXPECT_TRUE(error);

    // The same command without a panel value, now on the unlocked project, asks through the
    // dialog. The double answers "pw", and that becomes the project's password.
    Post(Cmd::ProjectPassword);
    EXPECT_EQ(dialogs.passwordAsked, 1);
    EXPECT_TRUE(doc->CheckPassword("pw"));
}

TEST_F(CommandTable, PropertiesKeepTheRamResourceBlock)
{
    DialogsDouble dialogs;
    CLadderDoc* doc = env.NewProject();
    ASSERT_TRUE(doc->SetComment("my comment"));
    // The RAM resource text is set beside the comment and must survive an edit that replaces the
    // comment. The dialog may see the comment but not this block. The checks use StartsWith and
    // Contains, so different line breaks or text added at the end do not fail them.
    ASSERT_TRUE(doc->SetRamResText("RamRes={\nchip=x\n}"));
    Post(Cmd::ProjectProperties);
    EXPECT_TRUE(dialogs.shown.comment.StartsWith("my comment")) << dialogs.shown.comment;
    EXPECT_FALSE(dialogs.shown.comment.Contains("RamRes"));
    EXPECT_TRUE(wxString(doc->GetComment()).StartsWith("new comment")) << doc->GetComment();
    const wxString ramRes(doc->GetRamResText());
    EXPECT_TRUE(ramRes.StartsWith("RamRes={") && ramRes.Contains("chip=x")) << ramRes;
}

TEST_F(CommandTable, SaveCommandsWithoutADocumentAndTheConfigurationSave)
{
    FileDialogsDouble files;
    // Without a document neither command may get as far as the file dialog. NewConfigFile is then
    // called directly with the same expectation, as there is no configuration document either.
    Post(Cmd::Save);
    Post(Cmd::SaveAs);
    EXPECT_EQ(files.asked, 0);
    frame->NewConfigFile();
    EXPECT_EQ(files.asked, 0) << "no configuration document";

    shelltest::ConfigDocDouble config;
    testutil::TempDir dir;
    CLadderDoc* doc = env.NewProject();
    // The proposal for the configuration file is derived from the project's path: <temp
    // folder>/plant.devx gives the folder, the name "plant" without its extension, and "cfg" as
    // the new extension. The project file itself need not exist, since it is only named here and
    // not saved.
    doc->SetFileName(wxString::FromUTF8(dir.file("plant.devx")));
    frame->NewConfigFile();
    ASSERT_EQ(files.asked, 1);
    EXPECT_EQ(files.folder, wxString::FromUTF8(dir.path()));
    EXPECT_EQ(files.name, "plant");
    EXPECT_EQ(files.extension, "cfg");
    EXPECT_EQ(files.filter, "KavelConfig|*.cfg");
}

TEST_F(CommandTable, OpenAndRecentFiles)
{
    // A failed open offers a new project: its controller type question is cancelled here.
    DialogsDouble dialogs;
    // The list is opened by the test and closed again on its last line. The reference is valid
    // between the two, so nothing may use recent after RecentFiles_Close.
    CRecentFiles& recent = *RecentFiles_Open();
    testutil::TempDir dir;
    std::vector<wxString> paths;
    // Saves p0, p1 and p2 from documents that are separate from the frame's own, adding each path
    // to the front of the list. The order is then p2, p1, p0. Opening p0 later moves it to the
    // front without adding an entry, giving p0, p2, p1.
    for (int i = 0; i < 3; ++i) {
        paths.push_back(wxString::FromUTF8(dir.file("p" + std::to_string(i) + ".devx")));
        CLadderDoc doc;
        doc.SetPlcType(8);
        ASSERT_TRUE(doc.InitNew());
        ASSERT_TRUE(doc.SaveFile(paths.back()));
        recent.AddFileToHistory(paths.back());
    }
    RecordingHost host;
    EXPECT_FALSE(frame->OpenProject(wxString::FromUTF8(dir.file("missing.devx"))));
    EXPECT_EQ(recent.GetCount(), 3u) << "a failed open adds nothing";
    EXPECT_TRUE(frame->OpenProject(paths[0]));
    EXPECT_EQ(recent.GetHistoryFile(0), paths[0]);

    // A gone entry with a modified project: Cancel keeps project and list.
    fs::remove(std::string(paths[1].utf8_str()));
    frame->GetDocument()->SetModified(true);
    // Answers are queued before the post that will ask for them. In the order p0, p2, p1 the entry
    // RecentFirst + 2 is p1, whose file was just removed. Cancel stops before the open is tried,
    // so the entry stays and no controller type question comes up.
    host.answers.push_back(IHost::Cancel);
    Post(Cmd::RecentFirst + 2);
    EXPECT_EQ(recent.GetCount(), 3u);
    EXPECT_TRUE(frame->GetDocument()->IsOpen());
    EXPECT_EQ(frame->GetDocument()->GetFilePath(), paths[0]);
    // Answered No: the project is emptied, then the entry goes, and with the
    // new project not made the frame has no project.
    host.answers.push_back(IHost::No);
    Post(Cmd::RecentFirst + 2);
    EXPECT_EQ(recent.GetCount(), 2u);
    EXPECT_EQ(frame->GetDocument(), nullptr);
    EXPECT_EQ(frame->GetTitle(), "KavelStudio");
    // One question came from missing.devx and one from the gone entry after the answer No. The
    // attempt that was cancelled added none, and the successful open of p0 needed none.
    EXPECT_EQ(dialogs.typeAsked, 2) << "the two failed opens";
    RecentFiles_Close();
}

TEST_F(CommandTable, ControllerTypeDialog)
{
    InstallPlcModelReader([] { return 8; });
    dlg_PlcType dlg(frame, wxID_ANY, wxString::FromUTF8("Controller型号"));
    EXPECT_EQ(dlg.ChosenModel(), 8);
    wxChoice* series = dlg.SeriesChoice();
    wxChoice* models = dlg.ModelChoice();
    // The series choice can be used only if there are at least two series to choose from. The
    // block further down that switches series depends on the same count.
    EXPECT_EQ(series->IsEnabled(), series->GetCount() >= 2);
    EXPECT_EQ(models->GetStringSelection(), PlcModule_DisplayName(8));
    const wxString summary = wxString::Format(wxString::FromUTF8("当前选择:%s 系列， %s CPU\n"),
                                              PlcModule_SeriesName(8), PlcModule_DisplayName(8)) +
                             wxString::FromUTF8("更改controller型号后请核对controller内存资源。");
    EXPECT_EQ(dlg.Summary()->GetValue(), summary);

    if (series->GetCount() >= 2) {
        const int start = series->GetSelection();
        // SetSelection sends no event in wxWidgets, so the choice event is made by hand and given
        // to the dialog. Another series selects its last model, for example index 3 of 4. Going
        // back to the starting series selects the starting model 8 again.
        series->SetSelection(start == 0 ? 1 : 0);
        wxCommandEvent e(wxEVT_CHOICE, series->GetId());
        e.SetEventObject(series);
        dlg.ProcessWindowEvent(e);
        EXPECT_EQ(models->GetSelection(), static_cast<int>(models->GetCount()) - 1);
        series->SetSelection(start);
        dlg.ProcessWindowEvent(e);
        EXPECT_EQ(models->GetStringSelection(), PlcModule_DisplayName(8));
    }

    // Read controller: a known other model is shown, with the starting model's series in the summary.
    static int read = -1;
    for (int id = 0; id < 200 && read < 0; ++id)
        if (id != 8 && PlcModule_Exists(id))
            read = id;
    ASSERT_GE(read, 0);
    // read is a static local, so the lambda can use it without a capture. The reader is replaced
    // while the dialog is open and the next click already uses the new one, so it is looked up at
    // each click and not when the dialog is made.
    InstallPlcModelReader([] { return read; });
    wxCommandEvent click(wxEVT_BUTTON, dlg_PlcType::ID_ReadController);
    dlg.ProcessWindowEvent(click);
    EXPECT_EQ(models->GetStringSelection(), PlcModule_DisplayName(read));
    EXPECT_TRUE(dlg.Summary()->GetValue().Contains(PlcModule_SeriesName(8) + wxString::FromUTF8(" 系列")));
    EXPECT_TRUE(dlg.Summary()->GetValue().Contains(PlcModule_DisplayName(read)));
    EXPECT_EQ(dlg.ChosenModel(), 8) << "only OK takes the selection";
    const wxString before = dlg.Summary()->GetValue();
    InstallPlcModelReader([] { return 10000; });
    dlg.ProcessWindowEvent(click);
    EXPECT_EQ(dlg.Summary()->GetValue(), before) << "an unknown model changes nothing";

    // The communication button is disabled while the link is online and enabled again afterwards.
    // Its state comes from an update event, so each change of the link state is followed by a
    // forced update before the button is read.
    SetPlcOnLine(true);
    dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg.CommButton()->IsEnabled());
    SetPlcOnLine(false);
    dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dlg.CommButton()->IsEnabled());
    // The installed reader is not tied to the dialog's lifetime, so it is taken out here and does
    // not answer in place of a controller later on.
    InstallPlcModelReader(nullptr);
}

TEST_F(CommandTable, ControllerTypeDialogReadsTheSimulatedController)
{
    ctrlsim::Simulator sim;
    CRS232& link = GetRS232();
    // The link object is shared by the whole program, so it is closed before its settings change
    // and they are reset to defaults first. Port 0 lets the system pick a free port; the number
    // returned by ServeTcp is the one the link has to connect to.
    link.Close();
    link.Settings() = LinkSettings();
    link.Settings().eMode = MB_MODE_TCP;
    link.Settings().TimerOutRec = 3000;  // replies come well within it on a loaded machine
    const int port = sim.ServeTcp(0);
    ASSERT_GT(port, 0);
    std::strcpy(link.Settings().m_sHost, "127.0.0.1");
    link.Settings().m_wPort = static_cast<uint16_t>(port);

    static int other = -1;
    for (int id = 0; id < 200 && other < 0; ++id)
        if (id != 8 && PlcModule_Exists(id))
            other = id;
    ASSERT_GE(other, 0);
    struct Case {
        int reported;
        bool known;
    };
    // One model that exists and one that does not, each with a new dialog that starts from model 8
    // again. The controller reports its model in one byte: 199 fits, and the search below 200
    // keeps other within the byte as well, so the cast loses nothing.
    for (const Case c : {Case{other, true}, Case{199, false}}) {
        ASSERT_FALSE(PlcModule_Exists(199));
        sim.device().Update([&](ctrlsim::ControllerState& s) { s.model = static_cast<uint8_t>(c.reported); });
        dlg_PlcType dlg(frame, wxID_ANY, wxString::FromUTF8("Controller型号"));
        const wxString before = dlg.Summary()->GetValue();
        wxCommandEvent click(wxEVT_BUTTON, dlg_PlcType::ID_ReadController);
        dlg.ProcessWindowEvent(click);
        if (c.known) {
            EXPECT_EQ(dlg.ModelChoice()->GetStringSelection(), PlcModule_DisplayName(other));
            // The summary combines two models: the series name still comes from the starting model
            // 8, while the CPU name is that of the model just read.
            const wxString summary =
                wxString::Format(wxString::FromUTF8("当前选择:%s 系列， %s CPU\n"), PlcModule_SeriesName(8),
                                 PlcModule_DisplayName(other)) +
                wxString::FromUTF8("更改controller型号后请核对controller内存资源。");
            EXPECT_EQ(dlg.Summary()->GetValue(), summary);
        } else {
            EXPECT_EQ(dlg.ModelChoice()->GetStringSelection(), PlcModule_DisplayName(8));
            EXPECT_EQ(dlg.Summary()->GetValue(), before) << "an unknown model changes nothing";
        }
        EXPECT_EQ(dlg.ChosenModel(), 8) << "only OK takes the selection";
    }
    // Closing and resetting leaves the shared link without the address and port of a simulator
    // that ends with this test.
    link.Close();
    link.Settings() = LinkSettings();
}

TEST_F(CommandTable, EscapeClosesTheControllerTypeDialog)
{
    // The Escape key as the user presses it; the keyboard follows the pointer
    // on the test display. A dialog still open after it is ended with "abort".
    int chosen = -1;
    // Queued before ShowModal because that call blocks until the dialog ends; the function then
    // runs inside the dialog's own event loop. It finds the dialog among the top-level windows.
    // The cast is assigned on each round, so dlg is null after the loop if no window matched.
    wxTheApp->CallAfter([&] {
        dlg_PlcType* dlg = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if ((dlg = dynamic_cast<dlg_PlcType*>(w)))
                break;
        if (!dlg)
            return;
        wxWindow* target = dlg->ModelChoice();
        EXPECT_TRUE(guitest::YieldUntil([&] { return target->IsShownOnScreen(); }));
        wxUIActionSimulator sim;
        sim.MouseMove(target->ClientToScreen(wxPoint(target->GetSize().x / 2, target->GetSize().y / 2)));
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(guitest::SettleInput(sim));
        // Escape normally has ended the modal loop by now. If not, ending it here with another
        // code makes the test fail on the answer, where it would otherwise wait in ShowModal
        // without end.
        if (dlg->IsModal())
            dlg->EndModal(wxID_ABORT);
    });
    wxWindowID answer = wxID_NONE;
    {
        // The inner scope destroys this dialog before the second part begins, so the later search
        // through the top-level windows meets just the dialog opened by ChooseControllerType.
        dlg_PlcType dlg(frame, wxID_ANY, wxString::FromUTF8("Controller型号"));
        dlg.Centre();
        answer = dlg.ShowModal();
        if (answer == wxID_OK)
            chosen = dlg.ChosenModel();
    }
    EXPECT_EQ(answer, wxID_CANCEL) << "Escape did not close the dialog";
    EXPECT_EQ(chosen, -1);
    // Through the shell's question: cancelled, the model index stays.
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<dlg_PlcType*>(w))
                dlg->EndModal(wxID_CANCEL);
    });
    // No DialogsDouble is installed in this test, so the call opens the real dialog, which the
    // queued function above cancels. The answer must be false and chosen must keep its -1.
    EXPECT_FALSE(ProjectDialogs().ChooseControllerType(frame, chosen));
    EXPECT_EQ(chosen, -1);
}

TEST_F(CommandTable, FirmwareImageIsRemovedOnlyFromTheProgramsTempFolder)
{
    // The link cannot be opened here (no controller is configured): the
    // command stops, and removes an image it left in its own temp folder only.
    RecordingHost host;
    testutil::TempDir dir;
    // The file name is appended directly, so the folder has to come with its trailing separator.
    // Both files really exist before the posts; otherwise a missing file afterwards would not show
    // that the command removed it.
    const wxString own = AppFolders_TempDir() + "fw_test.bin";
    const wxString other = wxString::FromUTF8(dir.file("fw.bin"));
    testutil::WriteFile(std::string(own.utf8_str()), "image");
    testutil::WriteFile(std::string(other.utf8_str()), "image");
    Post(Cmd::FirmwareUpgrade, CmdValue::FirmwareFromPage, other);
    EXPECT_TRUE(wxFileExists(other));
    Post(Cmd::FirmwareUpgrade, CmdValue::FirmwareFromPage, own);
    EXPECT_FALSE(wxFileExists(own));
}

// Help shows the manual in the browser; without the manual, or without a
// browser that can show it, the user is told so.
TEST_F(CommandTable, HelpShowsTheManualOrSaysWhyNot)
{
    // The base class installs and removes the object as the shell's dialogs; this one adds the
    // browser call. The path is recorded before works is returned, so a refused attempt is
    // recorded as well.
    class Browser : public FileDialogsDouble
    {
    public:
        bool OpenInBrowser(const wxString& path) override
        {
            shown.push_back(path);
            return works;
        }
        std::vector<wxString> shown;
        bool works = true;
    } browser;
    testutil::TempDir dir;
    wxString share;
    // Remembers whether the variable was set at all, and not just its value. At the end a variable
    // that was set gets its value back and one that was not is unset again, since an empty value
    // and no value are different states.
    const bool hadShare = wxGetEnv("KAVEL_SHARE", &share);
    wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(dir.path()));
    const wxString manual = wxString::FromUTF8(dir.file("help/index.html"));
    RecordingHost host;

    // The test goes through three states in order, with messages adding up. No manual: the browser
    // is not asked and one message names the path. Manual present: it is shown and the count stays
    // 1. Browser refuses: a second message, with a different reason.
    Post(Cmd::Help);
    EXPECT_TRUE(browser.shown.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains(manual) && host.messages[0].text.Contains("not installed"))
        << host.messages[0].text;

    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(dir.file("help")), wxS_DIR_DEFAULT));
    ASSERT_TRUE(testutil::WriteFile(dir.file("help/index.html"), "<html></html>"));
    Post(Cmd::Help);
    EXPECT_EQ(browser.shown, std::vector<wxString> {manual});
    EXPECT_EQ(host.messages.size(), 1u) << "a shown manual needs no message";

    browser.works = false;
    Post(Cmd::Help);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(host.messages[1].text.Contains(manual) && host.messages[1].text.Contains("could not be opened"))
        << host.messages[1].text;

    if (hadShare)
        wxSetEnv("KAVEL_SHARE", share);
    else
        wxUnsetEnv("KAVEL_SHARE");
}

// 6047 in developer mode writes the models' RAM maps and both key-list dumps
// into the developer folder before the parameter image is rebuilt; outside it
// the rebuild alone runs and nothing is written.
TEST_F(CommandTable, DeviceConfigWritesTheDeveloperDumpsBeforeTheRebuild)
{
    class DeveloperHost : public ICompileHost
    {
    public:
        CLadderDoc* OpenDocument() override { return GetLadderDoc(); }
        wxString DeveloperFolder() const override { return folder; }
        wxString folder;
    } compileHost;
    // Stands in for the configuration and takes a snapshot of the folder at the moment the rebuild
    // is called. A check after the command could not tell whether the files were written before or
    // after the rebuild; the snapshot can.
    class Rebuilds : public shelltest::ConfigDocDouble
    {
    public:
        void RebuildFromDevice() override { filesAtRebuild.push_back(Files()); }
        std::set<wxString> Files() const
        {
            std::set<wxString> names;
            wxArrayString found;
            // Before the command, and in normal mode after it too, the folder does not exist. It
            // is then reported as an empty set without trying to list it. Names are kept without
            // their path, so they can be compared with plain file names.
            if (wxFileName::DirExists(folder))
                wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES);
            for (const wxString& path : found)
                names.insert(wxFileName(path).GetFullName());
            return names;
        }
        wxString folder;
        std::vector<std::set<wxString>> filesAtRebuild;
    } config;
    RecordingHost host;
    ICompileHost* previousHost = InstallCompileHost(&compileHost);
    const bool devMode = g_DevMode;
    const bool recordDevMode = ConfigShellRecord().devMode;
    testutil::TempDir dir;
    const Str_PlcModule* model = PlcModule_Get(8);
    ASSERT_NE(model, nullptr);

    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer mode" : "normal mode");
        // The developer mode is held in two places, the global flag and the configuration record.
        // Both are set to the same value here, and both were saved above so that they can be
        // restored after the loop.
        g_DevMode = developer;
        ConfigShellRecord().devMode = developer;
        // Each mode gets its own folder, so files from one cannot appear in the snapshot of the
        // other. The developer folder "dev/out" has a parent that does not exist either, so
        // writing the dumps includes creating both levels.
        compileHost.folder = config.folder = wxString::FromUTF8(dir.file(developer ? "dev/out" : "plain"));
        config.filesAtRebuild.clear();
        Post(Cmd::DeviceConfig);
        // Exactly one snapshot is needed before index 0 is read below. It was cleared before the
        // post, so the count belongs to this mode alone.
        ASSERT_EQ(config.filesAtRebuild.size(), 1u) << "the rebuild runs once";
        const std::set<wxString>& files = config.filesAtRebuild[0];
        if (!developer) {
            EXPECT_TRUE(files.empty());
            EXPECT_FALSE(wxFileName::DirExists(config.folder));
            continue;
        }
        for (const wxString& name : {wxString("S_DevParam.txt"), wxString("S_DevParam.hash"),
                                     wxString("S_DevParam_src.txt"), wxString("S_DevParam_src.hash"),
                                     plc_module_DumpFileName(*model)})
            EXPECT_EQ(files.count(name), 1u) << name << " was not written before the rebuild";
    }
    g_DevMode = devMode;
    ConfigShellRecord().devMode = recordDevMode;
    InstallCompileHost(previousHost);
}

namespace {

// The items of the frame's menu bar that show a shortcut, each id once.
std::vector<wxMenuItem*> ShortcutItems(wxMenuBar* bar)
{
    std::vector<wxMenuItem*> items;
    std::set<int> ids;
    // A std::function and not a plain lambda, because the function calls itself by name for
    // submenus.
    std::function<void(wxMenu*)> collect = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            // GetAccel returns a new object that the caller owns, hence the unique_ptr. The id is
            // marked as seen only after a shortcut was found, so an item without one does not keep
            // out a later item with the same id that has one.
            if (item->GetSubMenu())
                collect(item->GetSubMenu());
            else if (std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                     accel && ids.insert(item->GetId()).second)
                items.push_back(item);
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        collect(bar->GetMenu(i));
    return items;
}

// Where a walk over the shortcuts presses its keys and where their commands go.
struct ShortcutWalk {
    std::function<void()> focus = [] {}; // run before each key
    // The active view and the commands it takes before the frame.
    wxWindow* view = nullptr;
    // May be left empty; PressEveryShortcut tests it before calling. With no view or no function,
    // a command is expected at the frame.
    std::function<bool(int)> viewCommand;
    // The focused window and the shortcuts it keeps for itself.
    wxWindow* keyWindow = nullptr;
    // Written the way wxAcceleratorEntry::ToString gives them, such as "Ctrl+Left", because they
    // are looked up by that text.
    std::set<wxString> keptKeys;
};

// Presses the shortcut of every enabled item of the frame's menu bar and
// checks its command arrives once, at the view that takes it or else at the
// frame, and nowhere for a key the focused window keeps (that window sees the
// key). The counters are bound last, so they come before the handlers and no
// command runs. Answers the keys pressed.
std::set<wxString> PressEveryShortcut(CMainFrame* frame, const ShortcutWalk& walk)
{
    const int modifierMask = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
    wxUIActionSimulator sim;
    std::vector<std::pair<int, int>> keysSeen; // key code, modifiers
    // Skip passes the key on, so the window's own handling still runs after the spy has noted it.
    // The modifiers are cut to Alt, Ctrl and Shift, the same mask as for the accelerator, so that
    // the two pairs can be compared directly.
    auto spy = [&](wxKeyEvent& e) {
        keysSeen.emplace_back(e.GetKeyCode(), e.GetModifiers() & modifierMask);
        e.Skip();
    };
    if (walk.keyWindow)
        walk.keyWindow->Bind(wxEVT_KEY_DOWN, spy);
    std::set<wxString> pressed;
    for (wxMenuItem* item : ShortcutItems(frame->GetMenuBar())) {
        // The focus is put back first because the previous key may have moved it. The menu rules
        // are run after that, for this item anew, since a key kept by the focused window really
        // acts there and may change what is enabled.
        walk.focus();
        frame->DoMenuUpdates();
        if (!item->IsEnabled())
            continue;
        const int id = item->GetId();
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        const wxString keys = accel->ToString();
        const int modifiers = accel->GetFlags() & modifierMask;
        int key = accel->GetKeyCode();
        // An accelerator holds its letter in upper case; it is pressed in lower case so that no
        // Shift is implied. For Ctrl+N, 'N' (78) becomes 'n' (110). The comparison with the keys
        // seen uses the original code, as key-down events report letters in upper case.
        if (key >= 'A' && key <= 'Z')
            key += 'a' - 'A';
        const bool toView = walk.view && walk.viewCommand && walk.viewCommand(id);
        CommandCounter counter(toView ? walk.view : frame, id);
        keysSeen.clear();
        sim.Char(key, modifiers);
        EXPECT_TRUE(guitest::SettleInput(sim)) << keys;
        const bool kept = walk.keptKeys.count(keys) > 0;
        EXPECT_EQ(counter.values.size(), kept ? 0u : 1u)
            << keys << " " << item->GetItemLabelText() << " (" << id << ") at the " << (toView ? "view" : "frame");
        if (kept) {
            EXPECT_NE(std::find(keysSeen.begin(), keysSeen.end(), std::make_pair(accel->GetKeyCode(), modifiers)),
                      keysSeen.end())
                << keys << " did not reach the focused window";
        }
        // Kept keys are included, items that were disabled are not. The callers compare this set
        // with the keys they require, so a shortcut skipped as disabled does not go unnoticed.
        pressed.insert(keys);
    }
    // Unbind needs the same functor object that was bound. It must happen before returning, since
    // spy and the list it refers to are locals of this function.
    if (walk.keyWindow)
        walk.keyWindow->Unbind(wxEVT_KEY_DOWN, spy);
    return pressed;
}

} // namespace

// Every item of the start-up menus that shows a shortcut is reached by pressing
// that key on the window: its command arrives at the frame once.
TEST_F(CommandTable, StartMenuShortcutsReachTheirCommands)
{
    frame->SetMenuBar(MakeMenuBar_NoDoc());
    frame->Raise();
    wxWindow* client = frame->GetClientWindow();
    ASSERT_TRUE(guitest::YieldUntil([&] { return client->IsShownOnScreen(); }));
    wxUIActionSimulator sim;
    // The keyboard follows the pointer on the test display, so the pointer is moved into the
    // middle of the client area before a key is pressed. The wait above makes sure that area is on
    // screen, as its coordinates are used here.
    sim.MouseMove(client->ClientToScreen(wxPoint(client->GetSize().x / 2, client->GetSize().y / 2)));
    ASSERT_TRUE(guitest::SettleInput(sim));

    // The default walk has no view, no kept keys and a focus step that does nothing, so each
    // shortcut pressed must arrive at the frame.
    const std::set<wxString> pressed = PressEveryShortcut(frame, ShortcutWalk());
    for (const char* keys : {"Ctrl+N", "Ctrl+O", "Alt+X", "F1"})
        EXPECT_EQ(pressed.count(keys), 1u) << keys << " was not pressed: its item was disabled";
}

// With a modified project and the ladder view open, every shortcut of the
// document's menus reaches its command, whether the ladder canvas or the
// views' tab strip has the focus.
TEST_F(CommandTable, ProjectMenuShortcutsReachTheirCommands)
{
    // The project's view windows are made known before the view is opened, because the cast below
    // needs the real ladder frame. The project is marked modified so that Save is enabled;
    // otherwise Ctrl+S would be skipped and the final check would fail.
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    env.NewProject()->SetModified(true);
    Post(Cmd::ViewLadder);
    auto* ladder = dynamic_cast<CLadderChildFrame*>(frame->FindChildView(ViewKey::Ladder));
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(ladder->GetCurrentPanel(), nullptr);
    CProgramBlock* block = ladder->ShownBlock();
    ASSERT_NE(block, nullptr);
    CLadderCanvas* canvas = block->GetLadderCanvas();
    ASSERT_NE(canvas, nullptr);
    // The active view's menus (the document's) are the frame's.
    ASSERT_EQ(frame->GetMenuBar(), ladder->GetMenuBar());
    frame->Raise();
    ASSERT_TRUE(guitest::YieldUntil([&] { return canvas->IsShownOnScreen(); }));
    // The focus where a click puts it; each key is pressed with it there.
    wxUIActionSimulator sim;
    auto clickAndKeepFocus = [&](wxWindow* window, wxPoint at) {
        sim.MouseMove(window->ClientToScreen(at));
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        EXPECT_TRUE(guitest::SettleInput(sim));
        EXPECT_EQ(wxWindow::FindFocus(), window) << "the click did not focus the " << window->GetClassInfo()->GetClassName();
        // The returned function copies the window pointer, since the parameter is gone by the time
        // it runs. It runs before the next key, so a failed check here speaks of the key before.
        // It then sets the focus again and waits for it, so one failure does not spread to the
        // keys that follow.
        return [window] {
            EXPECT_EQ(wxWindow::FindFocus(), window) << "a key moved the focus";
            window->SetFocus();
            guitest::YieldUntil([window] { return wxWindow::FindFocus() == window; });
        };
    };

    // The ladder view takes its editing, clipboard and find commands.
    ShortcutWalk walk;
    walk.view = ladder;
    walk.viewCommand = [](int id) {
        return (id >= Cmd::LadderEditFirst && id <= Cmd::LadderEditLast) || id == LadderCommand::Undo ||
               id == LadderCommand::Cut || id == LadderCommand::Copy || id == LadderCommand::Paste ||
               id == LadderCommand::Find || id == LadderCommand::Replace || id == LadderCommand::FindNext;
    };
    // The focused canvas makes the same edits as these shortcuts itself.
    walk.focus = clickAndKeepFocus(canvas, wxPoint(canvas->GetSize().x / 2, canvas->GetSize().y / 2));
    walk.keyWindow = canvas;
    // On the canvas these nine keys must produce no command, but must be seen by the canvas. In
    // the second walk the list is empty, so the same keys have to arrive as commands at the ladder
    // view.
    walk.keptKeys = {"Delete", "Ctrl+Left", "Ctrl+Right", "Ctrl+Up", "Ctrl+Down",
                     "Ctrl+Shift+Left", "Ctrl+Shift+Right", "Ctrl+Shift+Up", "Ctrl+Shift+Down"};
    const std::set<wxString> onCanvas = PressEveryShortcut(frame, walk);

    wxAuiTabCtrl* tabs = nullptr;
    // The tab strip has no accessor here, so it is searched for among the children of the client
    // window. As the cast is assigned on each round, tabs is null after the loop if no child
    // matched, and the ASSERT catches that.
    for (wxWindow* child : frame->GetClientWindow()->GetChildren())
        if ((tabs = dynamic_cast<wxAuiTabCtrl*>(child)))
            break;
    ASSERT_NE(tabs, nullptr);
    // Clicks 20 pixels from the left edge, halfway down the strip. The ladder frame stays the
    // walk's view: with the focus on the tabs, its commands are still expected there and not at
    // the frame.
    walk.focus = clickAndKeepFocus(tabs, wxPoint(20, tabs->GetSize().y / 2));
    walk.keyWindow = nullptr;
    walk.keptKeys.clear();
    const std::set<wxString> onTabs = PressEveryShortcut(frame, walk);
    for (const char* keys : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Alt+X", "F1", "Delete", "Insert", "F5", "F6", "F7",
                             "F8", "F9", "Ctrl+Left", "Ctrl+Shift+Down", "Ctrl+F", "Ctrl+R", "Ctrl+G"}) {
        // Both walks must have pressed the same listed keys. "Delete" and "Ctrl+Left" show the
        // difference best: they were kept by the canvas in the first walk and came as commands in
        // the second, and they count as pressed in both.
        EXPECT_EQ(onCanvas.count(keys), 1u) << keys << " was not pressed on the canvas: its item was disabled";
        EXPECT_EQ(onTabs.count(keys), 1u) << keys << " was not pressed on the tab strip: its item was disabled";
    }
}
