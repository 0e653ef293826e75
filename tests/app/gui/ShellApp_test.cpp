// The application's start-up and exit run in the test application with a
// fresh data folder: the splash, the main frame with its start-up menu bar,
// file-browser mode, the command-line project, recent files and the
// compiler's host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <wx/cmdline.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/generic/prntdlgg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/gui/frame/ShellPrintData.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/ShellApp.h"
#include "app/gui/SplashLogo.h"
#include "app/shell/AppSettings.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandLine.h"
#include "app/shell/ShellGlobals.h"
#include "config/gui/tagedit/TagPrintout.h"
#include "editor/gui/LadderPrintout.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace fs = std::filesystem;

namespace {

// A null bar gives an empty list, because the loop tests the pointer before it asks for a count.
// The label text comes without mnemonic marks, so titles compare as plain words. Callers check the
// size before they index the result.
wxArrayString MenuTitles(wxMenuBar* bar)
{
    wxArrayString titles;
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.Add(bar->GetMenuLabelText(i));
    return titles;
}

} // namespace

// The test follows the splash through its life: input while it is up, a polled wait until it has
// gone, then the state of the frame that takes its place.
TEST_F(AppRun, NoArgumentsSplashThenMaximisedFrameWithWelcomeAndStartUpMenus)
{
    Start({}, true);
    // On a loaded machine its time may run out during any wait below, and the
    // window then goes: it is looked at through a weak reference.
    wxWeakRef<CSplashLogo> splash = FindSplash();
    // An assertion and not an expectation, since the next lines read through the reference.
    ASSERT_TRUE(splash);
    // Its time counts from when it is up, after the first page has opened.
    const auto begin = splash->shownAt;
    // Copied now, like the start time, because the window may be destroyed in any later wait; the
    // mouse position below then needs no live splash.
    const wxRect splashRect = splash->GetScreenRect();
    EXPECT_EQ(splash->GetId(), CSplashLogo::kWindowId);
    EXPECT_EQ(splash->GetParent(), frame);
    EXPECT_FALSE(frame->IsShown()) << "the frame waits for the splash";
    // (The test display has no window manager, so the maximised state cannot be seen here.)

    // Clicks and keys on the splash leave it there.
    wxUIActionSimulator sim;
    // The simulator takes screen coordinates, so the offset of 20 pixels is added to the splash's
    // own screen position to land inside it.
    sim.MouseMove(splashRect.GetPosition() + wxPoint(20, 20));
    sim.MouseClick();
    sim.Char('a');
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(guitest::SettleInput(sim));
    const auto clicked = std::chrono::steady_clock::now();
    // Checked only when the input was handled within 1000 ms, which is below the 1100 ms the
    // splash must last. If a slow machine needs 1300 ms for the clicks, the splash may rightly be
    // gone and nothing is claimed here.
    if (clicked - begin < std::chrono::milliseconds(1000))
        EXPECT_NE(FindSplash(), nullptr) << "closed before its time";

    // The yields let the event loop run, without which the splash could not close. The limit of 60
    // seconds makes a splash that stays up fail the next check instead of hanging the test.
    while (FindSplash() && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60))
        guitest::Yield(20);
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(FindSplash(), nullptr);
    // Only a lower bound is checked. The closing time is taken after the loop notices it, so load
    // can make the measured span longer but not shorter.
    EXPECT_GE(closed - begin, std::chrono::milliseconds(1100));
    EXPECT_TRUE(frame->IsShown());

    EXPECT_NE(frame->FindChildView("wel"), nullptr);
    // The search by name and the accessor must lead to the same window, not to two welcome pages.
    EXPECT_EQ(frame->GetWelcomeFrame(), frame->FindChildView("wel"));
    const wxArrayString titles = MenuTitles(frame->GetMenuBar());
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], wxString::FromUTF8("File文件"));
    EXPECT_EQ(titles.Last(), wxString::FromUTF8("Help帮助"));
    // Lower-cased first, so that any capitalisation of the word is found.
    for (const wxString& t : titles)
        EXPECT_FALSE(t.Lower().Contains("debug")) << t;
    EXPECT_NE(frame->GetMenuBar()->FindItem(Cmd::Open), nullptr);
    EXPECT_EQ(frame->GetAuiManager().GetPane("File").IsOk(), true);
    EXPECT_EQ(GetCurPlcType(), 8);
    // Masked to the one bit, so the notebook's other style flags do not matter.
    EXPECT_EQ(frame->GetNotebook()->GetWindowStyleFlag() & wxAUI_NB_WINDOWLIST_BUTTON, wxAUI_NB_WINDOWLIST_BUTTON);
    EXPECT_EQ(g_PrintData->GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(g_PageSetupData->GetMarginTopLeft(), wxPoint(15, 15));
    EXPECT_EQ(g_PageSetupData->GetMarginBottomRight(), wxPoint(15, 15));
}

TEST_F(AppRun, FileBrowserModeHasNoToolbarsNoWelcomeAndDebugLevelZero)
{
    // Level 9 is asked for together with file-browser mode, and the expected level is 0: the mode
    // wins over the option.
    Start({"-f", "-d", "9"});
    EXPECT_TRUE(g_FileBrowserMode);
    EXPECT_EQ(g_DebugLevel, 0);
    EXPECT_FALSE(frame->GetAuiManager().GetPane("File").IsOk());
    EXPECT_EQ(frame->FindChildView("wel"), nullptr);
    const wxArrayString titles = MenuTitles(frame->GetMenuBar());
    // The exact count matters here: the reduced bar keeps Exit but has no Open command.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(Cmd::Open), nullptr);
    EXPECT_NE(frame->GetMenuBar()->FindItem(Cmd::Exit), nullptr);
}

TEST_F(AppRun, ProjectNamedInCapitalsIsOpenedUnderThePathAsGiven)
{
    // The extension must be recognised in capitals while the path keeps its case, since on a
    // case-sensitive file system a lowered path would name another file.
    const std::string path = home.path() + "/Plant/PUMP.DEVX";
    MakeProject(path);
    Start({path});
    ASSERT_NE(frame->GetDocument(), nullptr);
    EXPECT_TRUE(frame->GetDocument()->IsOpen());
    EXPECT_EQ(frame->GetDocument()->GetFilePath(), wxString::FromUTF8(path));
    EXPECT_EQ(GetProjectPath(), wxString::FromUTF8(path));
    EXPECT_EQ(GetCurPlcType(), 8);
    EXPECT_EQ(frame->FindChildView("wel"), nullptr);
    ASSERT_EQ(RecentFiles()->GetCount(), 1u);
    EXPECT_EQ(RecentFiles()->GetHistoryFile(0), wxString::FromUTF8(path));
    EXPECT_TRUE(g_CmdLineFiles.empty());
}

TEST_F(AppRun, QuotedProjectPathLosesItsQuotes)
{
    const std::string path = home.path() + "/with space/a.devx";
    MakeProject(path);
    // The quotes are characters of the argument itself here, as no command shell takes them off
    // before the program sees them.
    Start({"\"" + path + "\""});
    ASSERT_NE(frame->GetDocument(), nullptr);
    EXPECT_EQ(frame->GetDocument()->GetFilePath(), wxString::FromUTF8(path));
}

TEST_F(AppRun, PositionalWithoutProjectExtensionOpensTheWelcomePage)
{
    // The file is really there, so a missing file cannot be the reason that no project opens.
    const std::string path = home.path() + "/notes.txt";
    testutil::WriteFile(path, "x");
    Start({path});
    // Either no document or one that is not open will do; the null test comes first so that the
    // second call has an object.
    EXPECT_TRUE(!frame->GetDocument() || !frame->GetDocument()->IsOpen());
    EXPECT_NE(frame->FindChildView("wel"), nullptr);
}

// The order traced: p0 p1 p2 p3 p4 at start; choosing index 3 gives p3 p0 p1 p2 p4; dropping p1 at
// index 2 gives p3 p0 p2 p4.
TEST_F(AppRun, RecentEntriesMoveToTheTopAndGoneFilesDisappear)
{
    std::vector<std::string> paths;
    std::string text = "[FileHistory]\n";
    for (int i = 0; i < 5; ++i) {
        paths.push_back(home.path() + "/p" + std::to_string(i) + ".devx");
        MakeProject(paths.back());
        text += "file" + std::to_string(i) + "=" + paths.back() + "\n";
    }
    // Written before the start, so that the program finds the history when it reads its settings.
    home.Write(home.editUnicode() + "/Edit_Unicode.dat", text);
    Start({});
    CRecentFiles* recent = RecentFiles();
    ASSERT_EQ(recent->GetCount(), 5u);

    // The File menu lists them with their full paths.
    wxMenuItem* first = frame->GetMenuBar()->FindItem(Cmd::RecentFirst);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetItemLabelText().Contains(wxString::FromUTF8(paths[0]))) << first->GetItemLabelText();

    // The menu ids run on from the first recent entry, so adding 3 chooses p3. The event is
    // handled before the call returns, and the results can be checked at once.
    wxCommandEvent choose(wxEVT_MENU, Cmd::RecentFirst + 3);
    frame->ProcessWindowEvent(choose);
    ASSERT_NE(frame->GetDocument(), nullptr);
    EXPECT_EQ(frame->GetDocument()->GetFilePath(), wxString::FromUTF8(paths[3]));
    EXPECT_EQ(recent->GetHistoryFile(0), wxString::FromUTF8(paths[3]));
    EXPECT_EQ(recent->GetHistoryFile(1), wxString::FromUTF8(paths[0]));
    EXPECT_EQ(recent->GetHistoryFile(3), wxString::FromUTF8(paths[2]));

    // Entry 2 is now p1; its file goes, and choosing it removes it.
    fs::remove(paths[1]);
    RecordingHost host; // the document reports the file it cannot read
    // The failed open offers a new project; its controller type question is cancelled.
    struct NoNewProject : IProjectDialogs {
        // Returning false cancels the question and leaves the type unwritten; the count shows
        // afterwards that it was asked exactly once.
        bool ChooseControllerType(wxWindow*, int&) override
        {
            ++asked;
            return false;
        }
        int asked = 0;
    } dialogs;
    IProjectDialogs* builtIn = InstallProjectDialogs(&dialogs);
    wxCommandEvent gone(wxEVT_MENU, Cmd::RecentFirst + 2);
    frame->ProcessWindowEvent(gone);
    InstallProjectDialogs(builtIn);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(recent->GetCount(), 4u);
    for (size_t i = 0; i < recent->GetCount(); ++i)
        EXPECT_NE(recent->GetHistoryFile(i), wxString::FromUTF8(paths[1]));

    Stop();
    auto edit = shelltest::IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["FileHistory/file0"], paths[3]);
    EXPECT_EQ(edit["FileHistory/file3"], paths[4]);
    // Four entries remain, numbered 0 to 3, so the fifth place that the file had at the start must
    // read as empty.
    EXPECT_EQ(edit["FileHistory/file4"], "");
}

TEST_F(AppRun, CompilerSeesTheOpenProjectAndWritesDeveloperFilesFromLevelFive)
{
    EXPECT_EQ(CompileHost().OpenDocument(), nullptr);
    const std::string path = home.path() + "/c.devx";
    MakeProject(path);
    Start({"-d", "5", path});
    EXPECT_EQ(CompileHost().DebugLevel(), 5);
    EXPECT_EQ(CompileHost().OpenDocument(), frame->GetDocument());
    const std::string out = home.data() + "/compile";
    EXPECT_EQ(CompileHost().DeveloperFolder(), wxString::FromUTF8(out));
    RecordingHost host;
    g_Copile_x_all(0);
    // Asserted first, because asking whether a missing folder is empty would throw.
    ASSERT_TRUE(fs::is_directory(out));
    EXPECT_FALSE(fs::is_empty(out)) << "no developer files";
}

TEST_F(AppRun, CompilerSeesNoProjectWithoutOne)
{
    Start({});
    EXPECT_EQ(CompileHost().OpenDocument(), nullptr);
    EXPECT_FALSE(CompileHost().DeveloperMode());
}

// The views' printouts print on the shell's print data and page setup: the
// margins Print Setup leaves there set the printable rectangle of the ladder
// and tag printouts; after exit the views are back on their own settings.
TEST_F(AppRun, PrintSetupReachesThePrintoutsOfTheViews)
{
    const std::string path = home.path() + "/p.devx";
    MakeProject(path);
    Start({path});
    ASSERT_NE(frame->GetDocument(), nullptr);
    // Addresses are compared, not values: the views must share the shell's objects, or margins
    // changed later through the globals would not reach them.
    EXPECT_EQ(&ViewPrintData(), g_PrintData);
    EXPECT_EQ(&ViewPageSetupData(), g_PageSetupData);

    // What the page setup dialog leaves: left 25, top 10, right 20, bottom 30 mm.
    g_PageSetupData->SetMarginTopLeft(wxPoint(25, 10));
    // All four margins differ, so swapped sides would show in the rectangle.
    g_PageSetupData->SetMarginBottomRight(wxPoint(20, 30));
    CLadderPrintout ladder(frame->GetDocument(), "ladder");
    CTagPrintout tags(nullptr, "tags");
    const struct {
        const char* name;
        wxPrintout* printout;
        // The two printouts give their rectangle through different accessors; the function brings
        // both to one type and is called only after the page setup below.
        std::function<wxRect()> printable;
    } cases[] = {
        {"ladder", &ladder,
         [&] {
             const PrintRect& r = ladder.GetPrintRect();
             return wxRect(r.x, r.y, r.width, r.height);
         }},
        {"tags", &tags, [&] { return tags.PrintableRect(); }},
    };
    // A4 at 10 pixels a millimetre.
    wxBitmap paper(2100, 2970);
    for (const auto& c : cases) {
        wxMemoryDC dc(paper);
        c.printout->SetDC(&dc);
        c.printout->SetPPIScreen(96, 96);
        // 254 dots per inch are 10 per millimetre, so the 210 by 297 mm sheet is 2100 by 2970
        // pixels.
        c.printout->SetPPIPrinter(254, 254);
        c.printout->SetPageSizePixels(2100, 2970);
        c.printout->SetPageSizeMM(210, 297);
        c.printout->SetPaperRectPixels(wxRect(0, 0, 2100, 2970));
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        // The page numbers are not looked at; the call stands for the print framework asking for
        // the pages, and the rectangle is read only after it.
        c.printout->GetPageInfo(&minPage, &maxPage, &from, &to);
        // Left 25 mm and top 10 mm start it at 250, 100; the width is 1650 and the height 2570.
        EXPECT_EQ(c.printable(), wxRect(250, 100, 2100 - 250 - 200, 2970 - 100 - 300)) << c.name;
        // The device context ends with this pass of the loop while the printout lives on, so its
        // pointer is taken back first.
        c.printout->SetDC(nullptr);
    }

    Stop();
    EXPECT_EQ(g_PageSetupData, nullptr);
    EXPECT_EQ(ViewPageSetupData().GetMarginTopLeft(), wxPoint(15, 15));
    EXPECT_EQ(ViewPageSetupData().GetMarginBottomRight(), wxPoint(15, 15));
}

// Print Setup's margin fields, typed into as a hand does: the next printout's
// printable rectangle has the new left margin; a cancelled dialog changes nothing.
TEST_F(AppRun, PageSetupMarginsReachTheNextPrintout)
{
    const std::string path = home.path() + "/p.devx";
    MakeProject(path);
    Start({path});
    ASSERT_NE(frame->GetDocument(), nullptr);
    // Each call builds a new printout, so the result shows the margins as they stand at that
    // moment. The rectangle is returned by value because the printout ends with the call.
    auto printable = [&] {
        CLadderPrintout ladder(frame->GetDocument(), "ladder");
        // A4 at 10 pixels a millimetre.
        wxBitmap paper(2100, 2970);
        wxMemoryDC dc(paper);
        ladder.SetDC(&dc);
        ladder.SetPPIScreen(96, 96);
        ladder.SetPPIPrinter(254, 254);
        ladder.SetPageSizePixels(2100, 2970);
        ladder.SetPageSizeMM(210, 297);
        ladder.SetPaperRectPixels(wxRect(0, 0, 2100, 2970));
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        ladder.GetPageInfo(&minPage, &maxPage, &from, &to);
        const PrintRect& r = ladder.GetPrintRect();
        ladder.SetDC(nullptr);
        return wxRect(r.x, r.y, r.width, r.height);
    };
    EXPECT_EQ(printable(), wxRect(150, 150, 2100 - 300, 2970 - 300)) << "15 mm all round at start";

    // The handler is registered before the command is sent, since the command does not return
    // while the modal dialog is open.
    auto setup = [&](const char* left, bool confirm) {
        guitest::WhenModal<wxGenericPageSetupDialog>(
            [&](wxGenericPageSetupDialog* dlg) {
                wxUIActionSimulator sim;
                wxTextCtrl* field = dlg->m_marginLeftText;
                ASSERT_NE(field, nullptr);
                field->SetFocus();
                // Simulated keys go to whichever window has the focus, and the focus may arrive
                // late, so typing waits for it.
                ASSERT_TRUE(guitest::YieldUntil([&] { return wxWindow::FindFocus() == field; }));
                // Selected so that the typed number replaces the old margin instead of being added
                // to its digits.
                field->SelectAll();
                sim.Text(left);
                // The digits must have reached the field before the button is clicked, or the
                // dialog could close with the old value.
                ASSERT_TRUE(guitest::SettleInput(sim));
                wxWindow* button = dlg->FindWindow(confirm ? wxID_OK : wxID_CANCEL);
                ASSERT_NE(button, nullptr);
                sim.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(5, 5));
                sim.MouseClick();
                ASSERT_TRUE(guitest::SettleInput(sim));
            },
            guitest::ModalInput::Keys);
        wxCommandEvent command(wxEVT_MENU, Cmd::PrintSetup);
        frame->GetEventHandler()->ProcessEvent(command);
    };
    setup("25", true);
    EXPECT_EQ(g_PageSetupData->GetMarginTopLeft(), wxPoint(25, 15));
    // Only the left side moved: it starts at 250 and the width falls from 1800 to 1700, while the
    // height stays 2670.
    EXPECT_EQ(printable(), wxRect(250, 150, 2100 - 250 - 150, 2970 - 300));
    setup("40", false);
    EXPECT_EQ(g_PageSetupData->GetMarginTopLeft(), wxPoint(25, 15));
    // Had the cancelled 40 been kept, the rectangle would start at 400 and be 1550 wide.
    EXPECT_EQ(printable(), wxRect(250, 150, 2100 - 250 - 150, 2970 - 300));
}
