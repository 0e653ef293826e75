// The main frame with the project views installed: the document's cross
// reference is the real table, and the "cross" and "stlv" keys open the real
// frames while the other keys keep their windows.
#include "app/gui/StandInWindows.h"
#include "app/gui/views/ProjectViewFrames.h"
#include "app/gui/views/WorkspaceTreePanel.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/elements/ElemTypes.h"
#include "ladder/model/elements/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "editor/views/CrossRefTable.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "tests/app/gui/ShellTestEnv.h"

using namespace shelltest;

TEST(ProjectViewFrames, CompiledProjectFillsTheCrossAndInstructionListViews)
{
    ShellEnv env;
    InstallProjectViewFrames();
    CMainFrame* frame = env.MakeFrame();
    CLadderDoc* doc = env.NewProject();
    auto* table = dynamic_cast<CCrossRefTable*>(&doc->GetCrossReference());
    ASSERT_NE(table, nullptr);

    table->ShowView();
    auto* cross = dynamic_cast<CCrossChildFrame*>(frame->FindChildView("cross"));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(table->GetView(), cross);
    EXPECT_EQ(cross->GetTitle(), wxString::FromUTF8("Cross Referece索引参考"));

    CProgramBlock* main = doc->GetBlocks()->MainList().front();
    doc->GetBlocks()->ShowBlockStl(main);
    guitest::Yield(30);
    auto* stl = dynamic_cast<CStlViewFrame*>(frame->FindChildView("stlv"));
    ASSERT_NE(stl, nullptr);
    EXPECT_EQ(stl->GetNotebook()->GetPageCount(), doc->GetBlocks()->AllBlocks().size());
    EXPECT_EQ(frame->ShownBlock("stlv"), main);
    EXPECT_NE(main->GetStlPage(), nullptr);

    // The other keys keep the windows they had.
    EXPECT_NE(dynamic_cast<CViewFrameStandIn*>(frame->OpenStatusView()), nullptr);
    // The symbol view shows the project's tables as the document asks.
    auto* symbols = dynamic_cast<CSymbolViewFrame*>(frame->OpenSymbolView());
    ASSERT_NE(symbols, nullptr);
    CSymbolTable* user = doc->GetSymbolTables()->GetTable(1);
    frame->ShowSymbolTablePage(*user, true);
    ASSERT_NE(symbols->PageOf(user), nullptr);
    EXPECT_EQ(symbols->GetCurrentPage(), symbols->PageOf(user));
    // Deleting the project's blocks lets the instruction-list frame go.
    doc->GetBlocks()->RemoveAll();
    guitest::Yield(50);
    EXPECT_EQ(frame->FindChildView("stlv"), nullptr);
}

TEST(ProjectViewFrames, LadderKeyOpensTheLadderFrameWithAPagePerBlock)
{
    ShellEnv env;
    InstallProjectViewFrames();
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
    ld->GetEventHandler()->ProcessEvent(find);
    ASSERT_NE(ld->GetFindDialog(), nullptr);
    doc->GetBlocks()->RemoveAll();
    guitest::Yield(50);
    EXPECT_EQ(frame->FindChildView("ld"), nullptr);
}

TEST(ProjectViewFrames, WorkspacePaneIsTheProjectTree)
{
    ShellEnv env;
    InstallProjectViewFrames();
    InstallWorkspaceTree();
    CMainFrame* frame = env.MakeFrame();
    auto* panel = dynamic_cast<CWorkspaceTreePanel*>(frame->GetWorkspacePanel());
    ASSERT_NE(panel, nullptr);
    CLadderDoc* doc = env.NewProject();
    doc->SetTitle("tank.devx");
    panel->RefreshTree();
    CProjectTreeCtrl& tree = *panel->Tree();
    const wxTreeItemId project = tree.FindTopNode("Project");
    ASSERT_TRUE(project.IsOk());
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
    main->GetLadderCanvas()->SetCurrentElement(first);
    const wxTreeItemId bits = tree.FindInstructionChild(tree.FindChild(tree.GetRootItem(), "InsRoot", true), "BitLogic");
    wxTreeItemIdValue cookie;
    wxTreeItemId contact = tree.GetFirstChild(bits, cookie);
    while (contact.IsOk() && tree.GetItemText(contact) != "||")
        contact = tree.GetNextChild(bits, cookie);
    ASSERT_TRUE(contact.IsOk());
    // The element dialog would wait for the user: answered by a stand-in.
    struct Confirm : ILadderCanvasDialogs {
        ElementEditResult EditElement(wxWindow*, CElement&, const wxPoint&) override { return {true, false}; }
        int PickInstruction(wxWindow*, int, int) override { return -1; }
        bool AskInsert(wxWindow*, InsertChoice&) override { return false; }
        bool AskRungComment(wxWindow*, const wxString&, wxString&) override { return false; }
    } confirm;
    main->GetLadderCanvas()->SetDialogs(&confirm);
    tree.OnItemActivated(contact);
    guitest::Yield(50);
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
