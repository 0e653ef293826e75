// The main frame with the project views installed: the document's cross
// reference is the real table, the view keys open the real frames, and the
// workspace tree's commands travel through the main frame.
#include <algorithm>
#include <functional>
#include <memory>

#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/gui/frame/StandInWindows.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/gui/views/WorkspaceTreePanel.h"
#include "editor/views/WorkspacePopup.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "editor/gui/views/MemorySetDlg.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "editor/views/CrossRefTable.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/shell/CommandIds.h"
#include "editor/gui/views/CrossCanvas.h"
#include "editor/views/CrossGridText.h"
#include "editor/gui/views/StatusChildFrame.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/DevParamAccess.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/ScopedInstall.h"
#include "tests/ladder/model/StreamTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

using namespace shelltest;

// Runs the main window with the real project views and checks that a view asked for by a document
// table, a menu command or a tree node ends up as the child frame registered under its key, such
// as "cross", "ld" or "memory". The view frames and windows are registered before MakeFrame, and
// the project is made after it, so that the document meets the real views. Many results arrive
// through queued events, hence the Yield calls before checks. The tree tests share the panel's
// tree and look nodes up by folder and label.
TEST(ProjectViewFrames, CompiledProjectFillsTheCrossAndInstructionListViews)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    CMainFrame* frame = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    // The cast is made on the address so that another implementation behind the reference gives
    // null and a clean assertion failure, where a reference cast would throw.
    auto* table = dynamic_cast<CCrossRefTable*>(&doc->GetCrossReference());
    ASSERT_NE(table, nullptr);

    table->ShowView();
    auto* cross = dynamic_cast<CCrossChildFrame*>(frame->FindChildView("cross"));
    ASSERT_NE(cross, nullptr);
    // The link is checked from both ends: the main frame finds the view by key, and the table
    // points to that same frame.
    EXPECT_EQ(table->GetView(), cross);
    EXPECT_EQ(cross->GetTitle(), wxString::FromUTF8("Cross Referece索引参考"));

    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    doc->GetBlocks()->ShowBlockStl(main);
    guitest::Yield(30);
    auto* stl = dynamic_cast<CStlViewFrame*>(frame->FindChildView("stlv"));
    ASSERT_NE(stl, nullptr);
    // The frame makes a page for each block of the project, not just for the block that was asked
    // for.
    EXPECT_EQ(stl->GetNotebook()->GetPageCount(), doc->GetBlocks()->AllBlocks().size());
    EXPECT_EQ(frame->ShownBlock("stlv"), main);
    EXPECT_NE(main->GetStlPage(), nullptr);

    // The status key opens the status chart view; the charts show their pages in it.
    auto* status = dynamic_cast<CStatusViewFrame*>(frame->OpenStatusView());
    ASSERT_NE(status, nullptr);
    CStatusTable* chart = doc->GetStatusTables()->GetTable(0);
    doc->GetStatusTables()->OpenView(chart);
    ASSERT_NE(status->PageOf(*chart), nullptr);
    EXPECT_EQ(chart->GetView(), status->PageOf(*chart));
    // The symbol view shows the project's tables as the document asks.
    auto* symbols = dynamic_cast<CSymbolViewFrame*>(frame->OpenSymbolView());
    ASSERT_NE(symbols, nullptr);
    // Index 1 is the table used as the user's; a new project is expected to hold at least two
    // symbol tables, as the least count in the next test says.
    CSymbolTable* user = doc->GetSymbolTables()->GetTable(1);
    frame->ShowSymbolTablePage(*user, true);
    ASSERT_NE(symbols->PageOf(user), nullptr);
    EXPECT_EQ(symbols->GetCurrentPage(), symbols->PageOf(user));
    // Deleting the project's blocks lets the instruction-list frame go.
    doc->GetBlocks()->RemoveAll();
    // The frame goes while events are handled, not inside RemoveAll, so the check has to wait.
    guitest::Yield(50);
    EXPECT_EQ(frame->FindChildView("stlv"), nullptr);
}

// View > Symbol, Cross reference, Memory and Status open the views of the
// document's tables, as the workspace tree does; the same command closes them.
TEST(ProjectViewFrames, ViewCommandsOpenTheDocumentsViewsAndCloseThem)
{
    // Device parameters that hash, so that the whole compile succeeds.
    CDevParamBlocks device;
    device.hash = {0x48, 0x41, 0x53, 0x48, 0x01};
    device.hashResult = 0;
    // Locals are destroyed in reverse order, so the device declared before this outlives both the
    // install and the shell environment that compiles with it.
    ScopedInstall devParam(InstallDevParamImage, static_cast<IDevParamImage*>(&device));
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    CMainFrame* frame = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    CRung& rung = *main->GetNetworks()->GetRung(0);
    rung.ClearGrid();
    // The sample carries two operands, I0.3 and Q0.5, and the cross index below must list exactly
    // these, in this order.
    streamtest::FillSample(rung, {"K H O"}, {"I0.3", "Q0.5"}, "");
    // The rung was changed directly in the model, so numbering, layout and the modified mark are
    // brought up to date by hand before the compile.
    main->GetNetworks()->Renumber();
    main->GetNetworks()->LayoutRungs();
    doc->SetModified(true);
    PostCommand(frame, Cmd::CompileProject);
    auto* table = dynamic_cast<CCrossRefTable*>(&doc->GetCrossReference());
    ASSERT_NE(table, nullptr);
    // The last output pane line is added to the message just when the check fails, and tells how
    // the compile ended.
    ASSERT_TRUE(table->IsValid()) << shelltest::Lines(frame->GetOutputPane()).back();

    PostCommand(frame, Cmd::ViewCross);
    auto* cross = dynamic_cast<CCrossChildFrame*>(frame->FindChildView("cross"));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetTable(), table);
    EXPECT_EQ(table->GetView(), cross);
    // The operand list is read from column 0 of the index page, one row for each operand.
    CCrossCanvas* index = cross->GetPage(CrossPage::Index)->GetGrid();
    EXPECT_TRUE(index->IsTableValid());
    std::vector<wxString> operands;
    for (int r = 0; r < index->GetNumberRows(); ++r)
        operands.push_back(index->GetCellValue(r, 0));
    EXPECT_EQ(operands, (std::vector<wxString>{"I0.3", "Q0.5"}));

    // The symbol, memory and status views show a page for each of the document's tables.
    using View = decltype(frame->FindChildView(""));
    // One row for each view, so that opening, page checks and closing run through the same loops.
    // View is named with decltype, which takes the return type of FindChildView without calling
    // it.
    struct TablesView {
        int id;
        const char* key;
        // The fewest tables a new project must have; without it a view with no tables would pass
        // the page loop unchecked.
        int leastTables;
        std::function<int()> tables;
        std::function<bool(View, int)> shows;  // whether the view has table i's page
    };
    const TablesView views[] = {
        {Cmd::ViewSymbol, "symbol", 2, [&] { return doc->GetSymbolTables()->GetCount(); },
         [&](View v, int i) {
             // A null frame, or one of another class, gives a null cast, and the && then answers
             // false without touching it.
             auto* f = dynamic_cast<CSymbolViewFrame*>(v);
             return f && f->PageOf(doc->GetSymbolTables()->GetTable(i));
         }},
        {Cmd::ViewMemory, "memory", 1, [&] { return doc->GetMemoryTables()->GetCount(); },
         [&](View v, int i) {
             auto* f = dynamic_cast<CMemoryChildFrame*>(v);
             return f && f->PageOf(*doc->GetMemoryTables()->GetTable(i));
         }},
        {Cmd::ViewStatus, "status", 1, [&] { return doc->GetStatusTables()->GetCount(); },
         [&](View v, int i) {
             auto* f = dynamic_cast<CStatusChildFrame*>(v);
             return f && f->PageOf(*doc->GetStatusTables()->GetTable(i));
         }},
    };
    for (const TablesView& v : views) {
        // No Yield follows, so the checks rely on the command having been handled by the time
        // PostCommand returns.
        PostCommand(frame, v.id);
        const View view = frame->FindChildView(v.key);
        ASSERT_NE(view, nullptr) << v.key;
        ASSERT_GE(v.tables(), v.leastTables) << v.key;
        for (int i = 0; i < v.tables(); ++i)
            EXPECT_TRUE(v.shows(view, i)) << v.key << " table " << i;
    }

    // The same command again closes each.
    PostCommand(frame, Cmd::ViewCross);
    EXPECT_EQ(frame->FindChildView("cross"), nullptr);
    for (const TablesView& v : views) {
        // The commands are toggles: the first posting opened the view, and this one, with the view
        // open, closes it.
        PostCommand(frame, v.id);
        EXPECT_EQ(frame->FindChildView(v.key), nullptr) << v.key;
    }
    // A closed frame must also be forgotten by its table, or the table would keep a pointer to a
    // destroyed window.
    EXPECT_EQ(table->GetView(), nullptr);
}

// A symbol table of the tree opens the symbol view, when it is closed, on its page.
TEST(ProjectViewFrames, TreeSymbolTableOpensTheClosedSymbolView)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    env.AddWindows(WorkspaceTreeWindow);
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CLadderDoc* doc = env.NewProject();
    // The tree was made before the project, so it is filled again here to get the nodes of the
    // project's tables.
    panel->RefreshTree();
    CProjectTreeCtrl& tree = *panel->Tree();
    CSymbolTable* user = doc->GetSymbolTables()->GetTable(1);
    // Makes sure that the activation below is what opens the view, and not an earlier step.
    ASSERT_EQ(frame->FindChildView("symbol"), nullptr);
    const wxTreeItemId item = tree.FindChild(tree.FindNode("SymbolTable"), user->GetTitle());
    ASSERT_TRUE(item.IsOk()) << user->GetTitle();
    // The handler is called directly, so the test needs no mouse position or visible item.
    tree.OnItemActivated(item);
    guitest::Yield(50);
    auto* symbols = dynamic_cast<CSymbolViewFrame*>(frame->FindChildView("symbol"));
    ASSERT_NE(symbols, nullptr);
    ASSERT_NE(symbols->PageOf(user), nullptr);
    EXPECT_EQ(symbols->GetCurrentPage(), symbols->PageOf(user));
}

// Asks the document to show one block and expects a ladder frame with a page for each block, the
// asked one in front. The project's blocks are then removed while the find dialog is open, so the
// frame has to close with that dialog still up.
TEST(ProjectViewFrames, LadderKeyOpensTheLadderFrameWithAPagePerBlock)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    CMainFrame* frame = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    doc->GetBlocks()->ShowBlock(main);
    guitest::Yield(30);
    auto* ld = dynamic_cast<CLadderViewFrame*>(frame->FindChildView("ld"));
    ASSERT_NE(ld, nullptr);
    EXPECT_EQ(ld->GetNotebook()->GetPageCount(), doc->GetBlocks()->AllBlocks().size());
    EXPECT_EQ(frame->ShownBlock("ld"), main);
    EXPECT_NE(main->GetLadderCanvas(), nullptr);
    // The frame's document is the main window's.
    EXPECT_EQ(ld->Document(), doc);
    // Closing the project ends the find window and the pages.
    wxCommandEvent find(wxEVT_MENU, 5035);
    // The frame answers this menu id by opening its find dialog, as the next check shows.
    ld->GetEventHandler()->ProcessEvent(find);
    ASSERT_NE(ld->GetFindDialog(), nullptr);
    doc->GetBlocks()->RemoveAll();
    guitest::Yield(50);
    EXPECT_EQ(frame->FindChildView("ld"), nullptr);
}

// Follows tree activations into the views: a block node opens the ladder frame, an instruction
// node changes the current element there, and a memory table node opens the memory view on that
// table's page.
TEST(ProjectViewFrames, WorkspacePaneIsTheProjectTree)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    env.AddWindows(WorkspaceTreeWindow);
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CLadderDoc* doc = env.NewProject();
    doc->SetTitle("tank.devx");
    panel->RefreshTree();
    CProjectTreeCtrl& tree = *panel->Tree();
    const wxTreeItemId project = tree.FindTopNode("Project");
    ASSERT_TRUE(project.IsOk());
    // The project node drops the file extension: "tank.devx" is shown as "tank" followed by the
    // device in brackets. Just the start is compared, so the device's own name is left open.
    EXPECT_TRUE(tree.GetItemText(project).StartsWith("tank(PlcCore:"));

    // Activating a block opens it in the ladder frame; activating an
    // instruction inserts it there through the main window.
    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    tree.OnItemActivated(tree.FindChild(tree.FindNode("ProgramBlock"), "Main(OB0)"));
    guitest::Yield(50);
    auto* ld = dynamic_cast<CLadderViewFrame*>(frame->FindChildView("ld"));
    ASSERT_NE(ld, nullptr);
    EXPECT_EQ(ld->ShownBlock(), main);
    CElement* first = main->GetNetworks()->GetRung(0)->GetElementAt(0, 0);
    ASSERT_NE(first, nullptr);
    // The instruction goes to the current element, so the cell at row 0, column 0 is chosen before
    // the tree item is activated.
    main->GetLadderCanvas()->SetCurrentElement(first);
    const wxTreeItemId bits = tree.FindInstructionChild(tree.FindChild(tree.GetRootItem(), "InsRoot", true), "BitLogic");
    wxTreeItemIdValue cookie;
    wxTreeItemId contact = tree.GetFirstChild(bits, cookie);
    // Walks the folder's children by label. If none reads "||", the loop ends on an invalid item,
    // which the assertion below reports.
    while (contact.IsOk() && tree.GetItemText(contact) != "||")
        contact = tree.GetNextChild(bits, cookie);
    ASSERT_TRUE(contact.IsOk());
    // The element dialog would wait for the user: answered by a stand-in.
    struct Confirm : ILadderCanvasDialogs {
        // Accepts the element at once, while the other three answers decline, so no modal window
        // can stop the test.
        ElementEditResult EditElement(wxWindow*, CElement&, const wxPoint&) override { return {true, false}; }
        int PickInstruction(wxWindow*, int, int) override { return -1; }
        bool AskInsert(wxWindow*, InsertChoice&) override { return false; }
        bool AskRungComment(wxWindow*, const wxString&, wxString&) override { return false; }
    } confirm;
    main->GetLadderCanvas()->SetDialogs(&confirm);
    tree.OnItemActivated(contact);
    guitest::Yield(50);
    // Read from the grid again, because placing an instruction may put a new element in the cell
    // and leave the earlier pointer stale.
    CElement* placed = main->GetNetworks()->GetRung(0)->GetElementAt(0, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), ElemType_FromName("||"));
    main->GetLadderCanvas()->SetDialogs(nullptr);

    // A memory table node opens the memory view on the table's page.
    CMemoryTable* table = doc->GetMemoryTables()->GetTable(0);
    tree.OnItemActivated(tree.FindChild(tree.FindNode("MemoryCharts"), table->GetTitle()));
    guitest::Yield(50);
    auto* memory = dynamic_cast<CMemoryChildFrame*>(frame->FindChildView("memory"));
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(memory->PageOf(*table), nullptr);
    EXPECT_EQ(memory->GetCurrentPage(), memory->PageOf(*table));
}

namespace {

// Answers the memory settings dialog with a range, as OK would leave it.
ScriptedDialogs::Answer MemorySetAnswer(const MemoryRange& range, int* modelAsked = nullptr)
{
    // The range is captured by value because the answer runs later, when the dialog opens.
    // modelAsked is kept as a pointer, so the caller's variable must still exist then.
    return [range, modelAsked](wxDialog* dialog) {
        auto* dlg = dynamic_cast<dlg_MemorySet*>(dialog);
        // A dialog of another class is cancelled, so an unexpected one ends at once and its
        // command has no effect.
        if (!dlg)
            return static_cast<int>(wxID_CANCEL);
        // Takes down the device model the dialog was opened for, so that the caller can compare it
        // with the project's.
        if (modelAsked)
            *modelAsked = dlg->m_nPlcType;
        dlg->m_nArea = range.area;
        dlg->m_nStart = range.start;
        dlg->m_nCount = range.count;
        dlg->m_nDataLen = range.dataLength;
        dlg->m_nDisplay = range.displayType;
        dlg->m_bHideAddr = range.hideAddress != 0;
        return static_cast<int>(wxID_OK);
    };
}

} // namespace

// Takes one memory table through its life in the tree: a cancelled creation, an accepted one, and
// a new range set from its page. The tree node and the notebook tab both have to follow the
// table's title.
TEST(ProjectViewFrames, NewMemoryTableAndItsNewRangeReachTheTreeAndTheTab)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    env.AddWindows(WorkspaceTreeWindow);
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CLadderDoc* doc = env.NewProject();
    panel->RefreshTree();
    CProjectTreeCtrl& tree = *panel->Tree();
    CMemoryTables& tables = *doc->GetMemoryTables();
    ASSERT_EQ(tables.GetCount(), 1);

    // The list asks the settings dialog for the project's model; cancelled adds nothing.
    {
        // No answer is queued, so the dialog is counted as shown and nothing is added: the table
        // count stays at 1.
        ScriptedDialogs dialogs;
        tree.RunPopupCommand(tree.FindNode("MemoryCharts"), TreeCmd::NewMemoryTable);
        EXPECT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(tables.GetCount(), 1);
    }
    // Starts at -1 so that an answer that never ran is not taken for a real model number.
    int modelAsked = -1;
    {
        ScriptedDialogs dialogs;
        // The second value is the start address and the last one hides the addresses, which the
        // checks below read back as 10 and 1.
        dialogs.Then(MemorySetAnswer(MemoryRange{14, 10, 20, 2, 1, 1}, &modelAsked));
        tree.RunPopupCommand(tree.FindNode("MemoryCharts"), TreeCmd::NewMemoryTable);
        guitest::Yield(30);
    }
    EXPECT_EQ(modelAsked, static_cast<int>(doc->GetPlcType()));
    ASSERT_EQ(tables.GetCount(), 2);
    CMemoryTable* table = tables.GetTable(1);
    EXPECT_EQ(table->GetRange().start, 10);
    EXPECT_EQ(table->GetRange().hideAddress, 1);
    // Kept as a copy of the text, since the new range changes the table's title and the old one is
    // needed to prove that its node is gone.
    const wxString title = table->GetTitle();
    ASSERT_TRUE(tree.FindChild(tree.FindNode("MemoryCharts"), title).IsOk());
    auto* memory = dynamic_cast<CMemoryChildFrame*>(frame->FindChildView("memory"));
    ASSERT_NE(memory, nullptr);
    CMemoryPanel* page = memory->PageOf(*table);
    ASSERT_NE(page, nullptr);

    // The page's own settings: a new range retitles the tab and the tree's node.
    {
        ScriptedDialogs dialogs;
        dialogs.Then(MemorySetAnswer(MemoryRange{14, 30, 5, 1, 2, 0}));
        wxCommandEvent setRange(wxEVT_MENU, 6168);
        // The event goes straight to the page, with the same id as the toolbar's range tool. The
        // start moves from 10 to 30, and the title changes with the range.
        page->ProcessWindowEvent(setRange);
        guitest::Yield(30);
        EXPECT_EQ(dialogs.Shown(), 1);
    }
    const wxString retitled = table->GetTitle();
    ASSERT_NE(retitled, title);
    EXPECT_EQ(memory->Notebook()->GetPageText(static_cast<size_t>(memory->Notebook()->GetPageIndex(page))), retitled);
    // The old title must be missing as well as the new one present; otherwise the tree could have
    // gained a second node instead of renaming the first.
    EXPECT_FALSE(tree.FindChild(tree.FindNode("MemoryCharts"), title).IsOk());
    const wxTreeItemId node = tree.FindChild(tree.FindNode("MemoryCharts"), retitled);
    ASSERT_TRUE(node.IsOk());
    EXPECT_EQ(tree.GetItemText(node), retitled);
    // The first table's node and tab keep their titles.
    EXPECT_TRUE(tree.FindChild(tree.FindNode("MemoryCharts"), tables.GetTable(0)->GetTitle()).IsOk());

    // The page's tools are the shell's monitor toolbar, and they drive the page.
    wxToolBar* bar = page->ToolBar();
    ASSERT_NE(bar, nullptr);
    // The toolbar sits in the grid's corner window, so its commands have to travel up from there
    // to reach the page.
    EXPECT_EQ(bar->GetParent(), page->Grid()->GetGridCornerLabelWindow());
    EXPECT_EQ(bar->GetToolsCount(), 3u);
    EXPECT_EQ(bar->GetToolShortHelp(6166), wxString::FromUTF8("Debug监控数据表"));
    EXPECT_EQ(bar->GetToolShortHelp(6167), wxString::FromUTF8("Stop Debug停止监控"));
    EXPECT_EQ(bar->GetToolShortHelp(6168), wxString::FromUTF8("Set Range设置范围 "));
    wxCommandEvent start(wxEVT_TOOL, 6166);
    start.SetEventObject(bar);
    // Sent to the bar and not to the page, so the check covers that path upward as well as the
    // page's handler.
    bar->ProcessWindowEvent(start);
    EXPECT_TRUE(page->IsMonitoring());
    wxCommandEvent stop(wxEVT_TOOL, 6167);
    stop.SetEventObject(bar);
    bar->ProcessWindowEvent(stop);
    EXPECT_FALSE(page->IsMonitoring());
}

namespace {

// A configuration that exists and records the .cfg commands that reach it.
class RecordingConfigDoc : public ConfigDocDouble
{
public:
    // Counts the request and declines it, so the command is seen to arrive and nothing is
    // imported.
    bool ChooseImport(const wxString&, wxString&, wxString&) override
    {
        ++importAsked;
        return false;
    }
    // Reports success without writing, so the path can be checked and no file is left behind.
    bool SaveAs(const wxString& path) override
    {
        saved.push_back(path);
        return true;
    }
    int importAsked = 0;
    std::vector<wxString> saved;
};

// The save selector answers one path.
class SaveAnswer : public IShellDialogs
{
public:
    // Installs itself and keeps the selector it replaced, which the destructor puts back. Nested
    // ones must therefore end in reverse order, as locals do.
    SaveAnswer() : previous_(InstallShellDialogs(this)) {}
    ~SaveAnswer() override { InstallShellDialogs(previous_); }
    wxString ChooseSaveFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString& extension,
                            const wxString& filter) override
    {
        // The extension and the filter are joined with a space, so one comparison covers both.
        asked.push_back(extension + " " + filter);
        return "/tmp/kavel-tree-save.cfg";
    }
    std::vector<wxString> asked;

private:
    IShellDialogs* previous_;
};

} // namespace

// Sends commands both ways between tree and main frame: save and import go out through the panel's
// host, while popup commands and their enable rules come in through the frame. It then opens views
// under a free and a locked project, and closes the project.
TEST(ProjectViewFrames, TreeCommandsTravelThroughTheMainFrame)
{
    ShellEnv env;
    ProjectViewFrames_Install();
    env.AddWindows(ProjectViewWindows);
    env.AddWindows(WorkspaceTreeWindow);
    RecordingConfigDoc config;
    SaveAnswer dialogs;
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CLadderDoc* doc = env.NewProject();
    // The tree is filled through the main frame's own notice of a changed document, where the
    // other tests refresh the panel directly.
    frame->OnDocChanged();
    CProjectTreeCtrl& tree = *panel->Tree();
    ASSERT_TRUE(tree.FindTopNode("Project").IsOk());

    // The tree's .cfg export and import are the main frame's.
    panel->Host().SaveConfiguration();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], "cfg KavelConfig|*.cfg");
    ASSERT_EQ(config.saved.size(), 1u);
    EXPECT_EQ(config.saved[0], "/tmp/kavel-tree-save.cfg");
    panel->Host().ImportConfiguration();
    EXPECT_EQ(config.importAsked, 1);

    // A popup command sent to the main frame runs on the popup's node.
    const int charts = doc->GetStatusTables()->GetCount();
    // The command id does not say which node was meant; the popup item stands for the right-click
    // that would have set it.
    tree.SetPopupItem(tree.FindNode("StatusCharts"));
    wxCommandEvent add(wxEVT_MENU, TreeCmd::NewStatusChart);
    frame->ProcessWindowEvent(add);
    guitest::Yield(30);
    // Compared with the count taken before the command, so the check does not depend on how many
    // charts a new project has.
    EXPECT_EQ(doc->GetStatusTables()->GetCount(), charts + 1);
    EXPECT_TRUE(tree.FindChild(tree.FindNode("StatusCharts"), "CHT1").IsOk());

    // Its update rules come from the panel through the main frame.
    struct Rule {
        const char* folder;
        const char* node;
        int id;
        bool enabled;
    };
    const Rule rules[] = {
        {"ProgramBlock", "Main(OB0)", TreeCmd::Delete, false},
        {"ProgramBlock", "Main(OB0)", TreeCmd::InsertSubroutine, true},
        {"StatusCharts", "CHT1", TreeCmd::Delete, true},
    };
    for (const Rule& r : rules) {
        tree.SetPopupItem(tree.FindChild(tree.FindNode(r.folder), r.node));
        ASSERT_TRUE(tree.PopupItem().IsOk()) << r.node;
        wxUpdateUIEvent update(r.id);
        // Starts from the opposite of the expected state, so an event that no handler touches
        // fails. For the main block's Delete, expected off, it begins as enabled.
        update.Enable(!r.enabled);
        frame->ProcessWindowEvent(update);
        EXPECT_EQ(update.GetEnabled(), r.enabled) << r.node << " " << r.id;
    }
    // An empty item ends the simulated popup, so that later commands do not act on the last rule's
    // node.
    tree.SetPopupItem(wxTreeItemId());

    // The chart's node opens the status view on its page, the first chart's page beside it.
    CStatusTable* chart = doc->GetStatusTables()->GetTable(1);
    tree.OnItemActivated(tree.FindChild(tree.FindNode("StatusCharts"), "CHT1"));
    guitest::Yield(30);
    auto* status = dynamic_cast<CStatusChildFrame*>(frame->FindChildView("status"));
    ASSERT_NE(status, nullptr);
    // Two pages: the chart the project began with and the one added above. The activated one is
    // current.
    EXPECT_EQ(status->Notebook()->GetPageCount(), 2u);
    EXPECT_EQ(status->GetCurrentPage(), status->PageOf(*chart));
    // While the project is locked a table opens only the locked frame.
    doc->SetLocked(true);
    CMemoryTable* table = doc->GetMemoryTables()->GetTable(0);
    doc->GetMemoryTables()->OpenView(table);
    guitest::Yield(30);
    // A frame is found under the same key but is not a memory frame, and the table gets no view,
    // so its contents stay out of reach while the project is locked.
    wxAuiMDIChildFrame* locked = frame->FindChildView("memory");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(dynamic_cast<CMemoryChildFrame*>(locked), nullptr);
    EXPECT_EQ(table->GetView(), nullptr);
    doc->SetLocked(false);

    // Closing the project rebuilds the tree without it.
    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
    frame->ProcessWindowEvent(close);
    // Closing is finished in later events, so the document and the tree are checked after a pause.
    guitest::Yield(50);
    EXPECT_EQ(frame->GetDocument(), nullptr);
    EXPECT_FALSE(tree.FindTopNode("Project").IsOk());
}

// Opens the tree's context menu outside any item and compares its entries with a freshly built
// File menu. The popup runs its own event loop, so the entries are recorded while it is open and
// it is closed from within.
TEST(ProjectViewFrames, TreeOutsideItsItemsOffersTheFileMenu)
{
    ShellEnv env;
    env.AddWindows(WorkspaceTreeWindow);
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CProjectTreeCtrl& tree = *panel->Tree();
    auto labels = [](wxMenu* menu) {
        // Separators become "-", so their places are compared too. GetItemLabelText leaves out
        // mnemonics and shortcut keys.
        std::vector<wxString> texts;
        for (wxMenuItem* item : menu->GetMenuItems())
            texts.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        return texts;
    };
    // The comparison menu is attached to no window, so the test owns it and deletes it.
    std::unique_ptr<wxMenu> expected(NewFileMenu());
    std::vector<std::vector<wxString>> shown;
    // Bound before the context event is sent, since the menu opens and closes inside that call.
    tree.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (!e.GetMenu() || !e.IsPopup())
            return;
        shown.push_back(labels(e.GetMenu()));
        // The Escape key is queued, not sent at once, so that it arrives when the popup's own loop
        // is running. Without it the popup would wait for a user and ProcessWindowEvent would not
        // return.
        tree.CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    // A context menu without a position (the keyboard's) is outside any item.
    wxContextMenuEvent context(wxEVT_CONTEXT_MENU, tree.GetId(), wxDefaultPosition);
    context.SetEventObject(&tree);
    tree.SetFocus();
    tree.ProcessWindowEvent(context);
    guitest::Yield(50);
    // Exactly one popup is expected; a second menu for the same event would fail here.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], labels(expected.get()));
    // Equality alone would also hold for two empty menus, so one known File entry is looked for by
    // name.
    EXPECT_NE(std::find(shown[0].begin(), shown[0].end(), wxString::FromUTF8("Most Recent Files(最近工程)")),
              shown[0].end());
}
