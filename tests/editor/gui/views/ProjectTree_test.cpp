// The workspace tree in a real window over a project whose "ld" view is the
// real ladder frame: expansion, activation of every node kind, popups and
// their commands, and dragging instructions onto the ladder canvas.
#include <gtest/gtest.h>


#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "editor/editing/LadderCommands.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/views/ProjectTreePanel.h"
#include "editor/views/WorkspacePopup.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "ladder/model/symbols/SymbolFile.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "tests/common/TestUtil.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"

namespace {

// Stands in for the main frame. Tests write the plain fields to choose what the tree is told, then
// read the counters to see which calls came back. The getters return the fields as they are at
// that moment, so a change counts from the next question; nodes that depend on one, such as those
// of file mode, need a RefreshTree first.
struct TreeHost : IProjectTreeHost {
    CLadderDoc* doc = nullptr;
    wxWindow* main = nullptr;
    bool monitoring = false;
    bool config = false;
    std::vector<WorkspaceConfigEntry> entries;
    bool fileMode = false;
    int beeps = 0;
    std::vector<wxString> symbolFiles;
    int saves = 0;
    int imports = 0;

    CLadderDoc* Document() override { return doc; }
    wxWindow* MainWindow() override { return main; }
    bool HasConfig() override { return config; }
    std::vector<WorkspaceConfigEntry> ConfigEntries() override { return entries; }
    bool FileBrowserMode() override { return fileMode; }
    bool Monitoring() override { return monitoring; }
    void SaveConfiguration() override { ++saves; }
    void ImportConfiguration() override { ++imports; }
    std::vector<wxString> SystemSymbolFiles() override { return symbolFiles; }
    // The File menu of the popup outside any item; tells when it is deleted.
    struct FileMenu : wxMenu {
        // The flag lives in the host, not in the menu, so that it can still be read once the menu
        // is gone. The host must therefore outlive the menu.
        explicit FileMenu(bool& gone) : gone_(gone) { gone_ = false; }
        ~FileMenu() override { gone_ = true; }
        bool& gone_;
    };
    // Also true before the first menu is made, so it proves a deletion only together with a check
    // that the menu did open.
    bool fileMenuGone = true;
    // Hands over a bare new menu and keeps no pointer to it; the caller has to delete it.
    wxMenu* NewFileMenu() override
    {
        auto* menu = new FileMenu(fileMenuGone);
        menu->Append(wxID_NEW, "&New");
        menu->Append(wxID_OPEN, "&Open...");
        return menu;
    }
    void Beep() override { ++beeps; }
};

// Confirms every element dialog unchanged.
struct ConfirmingDialogs : ILadderCanvasDialogs {
    // Answers at once without opening a window, like the other three, so no modal dialog can halt
    // a test that inserts an element.
    ElementEditResult EditElement(wxWindow*, CElement&, const wxPoint&) override { return {true, false}; }
    int PickInstruction(wxWindow*, int, int) override { return -1; }
    bool AskInsert(wxWindow*, InsertChoice&) override { return false; }
    bool AskRungComment(wxWindow*, const wxString&, wxString&) override { return false; }
};

// Gives UTF-8 bytes, so that text can be compared with the UTF-8 literals here and printed by a
// failing check.
std::string S(const wxString& s)
{
    return std::string(s.utf8_str());
}

class ProjectTree : public ::testing::Test
{
protected:
    // The project and the host's answers are complete before the panel is created, because the
    // tests look up nodes without calling RefreshTree first.
    ProjectTree()
    {
        env.Host().realLadder = true;
        // Rung 0 holds "||", "|/|" and OUT in columns 0 to 2; rung 1 holds "|/|" and OUT. The
        // insertion tests count "||" from here: one in rung 0 and none in rung 1.
        env.project->Fill(env.project->Main(), {{"||:M0.1 |/|:M0.1 OUT:Q0.0"}, {"|/|:M0.2 OUT:Q0.1"}});
        env.Doc().SetTitle("demo.devx");
        host.doc = &env.Doc();
        host.main = env.main;
        host.config = true;
        // An entry with true is a group, and a false one after it becomes its child: COM1 is
        // looked up as SystemBlock, Communication, COM1.
        host.entries = {{true, "System", 0x10000, 1}, {false, "MCU", 0x10000, 2}, {false, "Filter", 0x10200, 3},
                        {true, "Communication", 0x30000, 4}, {false, "COM1", 0x30000, 5}};
        // Beside the main window, so that the canvas is never under it.
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(1010, 0), wxSize(260, 700));
        panel = new CProjectTreePanel(frame, host);
        frame->Show();
        // The panel is stretched over the frame on a size event; it is sent here so that the tree
        // has its final size before any point in it is computed.
        frame->SendSizeEvent();
        // Records just these four ids, in order of arrival. The values are copied out because the
        // event does not outlive its handler.
        for (int id : {6048, 6049, 6076, 6170})
            env.main->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { posted.push_back({e.GetId(), e.GetInt(), S(e.GetString())}); },
                           id);
        guitest::Yield(50);
    }
    ~ProjectTree() override
    {
        // Destroy only queues a top-level window for deletion. The yield gives it time to go while
        // host and env, which the panel uses, are still alive; the members are destroyed after
        // this body.
        frame->Destroy();
        guitest::Yield(20);
    }
    CProjectTreeCtrl& Tree() { return *panel->Tree(); }
    // Walks down from the hidden root, one key per level, and stops at the first key that is not
    // found, so an invalid item is never searched for children. The tests rely on this to check
    // that a node is absent: the result is then not IsOk.
    wxTreeItemId Item(std::initializer_list<const char*> path, bool instruction = false)
    {
        wxTreeItemId item = Tree().GetRootItem();
        bool first = true;
        for (const char* key : path) {
            item = Tree().FindChild(item, wxString::FromUTF8(key), instruction && !first ? true : instruction);
            first = false;
            if (!item.IsOk())
                break;
        }
        return item;
    }
    // Looks at the displayed text of the direct children, where Item goes by key. The first match
    // wins, and an invalid item means there was none.
    wxTreeItemId EntryNamed(const wxTreeItemId& folder, const char* label)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tree().GetFirstChild(folder, cookie); c.IsOk(); c = Tree().GetNextChild(folder, cookie))
            if (Tree().GetItemText(c) == label)
                return c;
        return wxTreeItemId();
    }
    // Null until the ladder frame has been opened on the main block. The dialogs are set on each
    // call, so whichever canvas is current gets them before a test uses it.
    CLadderCanvas* MainCanvas()
    {
        CLadderCanvas* canvas = env.project->Main().GetLadderCanvas();
        if (canvas)
            canvas->SetDialogs(&dialogs);
        return canvas;
    }
    // The middle of an element's body on the screen.
    wxPoint Body(CElement* e)
    {
        // Element positions are in unscrolled canvas coordinates, so the scroll offset is applied
        // first and the screen origin second. An element at x 100 with width 60 gives x 130; on a
        // canvas scrolled 50 pixels to the right that is client x 80. The canvas must be open.
        CLadderCanvas* c = MainCanvas();
        const CElementPostion& p = e->GetPosition();
        return c->ClientToScreen(
            c->CalcScrolledPosition(wxPoint(p.GetX() + p.GetWidth() / 2, p.GetBodyTop() + env.style.style->RowHeight() / 2)));
    }
    // May return null for a cell without an element, which is why Count tests the pointer.
    CElement* At(int rung, int row, int column)
    {
        return env.project->Main().GetNetworks()->GetRung(rung)->GetElementAt(row, column);
    }
    // Compares type numbers, so the operand plays no part: in the filled rung 0 "||" gives 1,
    // although "|/|" uses M0.1 as well. Each comparison adds 0 or 1.
    int Count(int rung, const char* name)
    {
        int n = 0;
        CRung* r = env.project->Main().GetNetworks()->GetRung(rung);
        for (int row = 0; row < r->GetRowCount(); ++row)
            for (int col = 0; col < r->GetColumnCount(); ++col)
                if (CElement* e = r->GetElementAt(row, col))
                    n += e->GetType() == ElemType_FromName(name);
        return n;
    }
    // Opens the ladder frame on the main block and lays it out.
    void OpenLadder()
    {
        env.Doc().GetBlocks()->ShowBlock(&env.project->Main());
        guitest::Yield(50);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_NE(MainCanvas(), nullptr);
        // Refresh merely marks the canvas for painting; Update paints it now, before Body reads
        // the element positions.
        MainCanvas()->Refresh();
        MainCanvas()->Update();
        guitest::Yield(50);
    }
    // The item is scrolled into view first, because an item out of sight has no usable rectangle.
    // With the last argument true the rectangle covers the label without indent and expander
    // button, so a press 4 pixels inside it hits the item and does not toggle the branch.
    wxPoint ItemPoint(const wxTreeItemId& item)
    {
        Tree().EnsureVisible(item);
        guitest::Yield(20);
        wxRect rect;
        Tree().GetBoundingRect(item, rect, true);
        return Tree().ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2));
    }

    // One command as it reached the main window, copied from the event.
    struct Posted {
        int id;
        int number;
        std::string text;
    };
    // Declared first so that it is destroyed last: host points to its document and main window.
    viewstest::ViewsEnv env;
    TreeHost host;
    ConfirmingDialogs dialogs;
    wxFrame* frame = nullptr;
    // Owned by frame as its child window, so the destructor destroys the frame alone.
    CProjectTreePanel* panel = nullptr;
    std::vector<Posted> posted;
};

} // namespace

TEST_F(ProjectTree, ExpandingOneBranchCollapsesItsSiblings)
{
    const wxTreeItemId project = Item({"Project"});
    const wxTreeItemId blocks = Item({"Project", "ProgramBlock"});
    const wxTreeItemId symbols = Item({"Project", "SymbolTable"});
    ASSERT_TRUE(blocks.IsOk() && symbols.IsOk());
    // The state straight after building: these three are open before the test expands anything, so
    // the later collapse of blocks is a real change.
    EXPECT_TRUE(Tree().IsExpanded(project));
    EXPECT_TRUE(Tree().IsExpanded(blocks));
    EXPECT_TRUE(Tree().IsExpanded(Item({"SystemBlock"})));
    // Blocks and symbols share the parent Project, so opening one closes the other.
    Tree().Expand(symbols);
    EXPECT_TRUE(Tree().IsExpanded(symbols));
    EXPECT_FALSE(Tree().IsExpanded(blocks));

    // Configuration groups.
    const wxTreeItemId system = Item({"SystemBlock", "System"});
    const wxTreeItemId comm = Item({"SystemBlock", "Communication"});
    Tree().Expand(system);
    Tree().Expand(comm);
    EXPECT_TRUE(Tree().IsExpanded(comm));
    EXPECT_FALSE(Tree().IsExpanded(system));

    // The project node's parent is the hidden root: expanding it or the
    // instruction root collapses nothing.
    const wxTreeItemId ins = Tree().InsRootItem();
    ASSERT_TRUE(ins.IsOk());
    Tree().Expand(ins);
    EXPECT_TRUE(Tree().IsExpanded(project));
    EXPECT_TRUE(Tree().IsExpanded(Item({"SystemBlock"})));
    EXPECT_TRUE(Tree().IsExpanded(symbols));
}

TEST_F(ProjectTree, ActivatingNodesOpensTheirViews)
{
    // A block opens in "ld"; with "stlv" open it shows there too.
    Tree().OnItemActivated(Item({"Project", "ProgramBlock", "SBR-0(SBR0)"}));
    guitest::Yield(30);
    ASSERT_NE(env.Host().Ladder(), nullptr);
    EXPECT_EQ(env.Host().Ladder()->ShownBlock(), &env.project->Sbr());
    env.Host().OpenView(ViewKey::Stl);
    guitest::Yield(30);
    env.project->Int().GetNetworks();
    // Puts the main block into this view first, so that finding INT-0 there afterwards can only
    // come from the activation. The ladder still shows SBR-0 at this point and has to change too.
    env.Doc().GetBlocks()->ShowBlockStl(&env.project->Main());
    Tree().OnItemActivated(Item({"Project", "ProgramBlock", "INT-0(INT0)"}));
    guitest::Yield(30);
    EXPECT_EQ(env.Host().Ladder()->ShownBlock(), &env.project->Int());
    ASSERT_NE(env.Host().Stl(), nullptr);
    EXPECT_EQ(env.Host().Stl()->ShownBlock(), &env.project->Int());

    // The cross reference.
    Tree().OnItemActivated(Item({"Project", "CrossReference"}));
    guitest::Yield(30);
    EXPECT_NE(env.Host().Cross(), nullptr);

    // Configuration nodes post 6170 with their number; the communication node 6076.
    posted.clear();
    Tree().OnItemActivated(Item({"SystemBlock", "Communication", "COM1"}));
    Tree().OnItemActivated(Item({"SystemBlock"}));
    Tree().OnItemActivated(Item({"CommunicationBlock"}));
    guitest::Yield(30);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].id, 6170);
    EXPECT_EQ(posted[0].number, 0x55AA04);
    EXPECT_EQ(posted[0].text, "COM1");
    EXPECT_EQ(posted[1].id, 6170);
    EXPECT_EQ(posted[1].number, 0);
    EXPECT_EQ(posted[2].id, 6076);

    // Selection: the communication node waits for activation; the file nodes open at once.
    posted.clear();
    Tree().SelectItem(Item({"CommunicationBlock"}));
    guitest::Yield(30);
    EXPECT_TRUE(posted.empty());
    // The file nodes exist only in a tree built in this mode, so the rebuild has to come before
    // they are selected.
    host.fileMode = true;
    panel->RefreshTree();
    Tree().SelectItem(Item({"fs_brown"}));
    Tree().SelectItem(Item({"fs_convert"}));
    guitest::Yield(30);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].id, 6048);
    EXPECT_EQ(posted[1].id, 6049);

    // A locked project: only its node, whose activation brings up the ladder view.
    env.Doc().SetLocked(true);
    // A locked document still counts as a document, hence true; the false further down is for
    // having none at all.
    EXPECT_TRUE(panel->RefreshTree());
    EXPECT_FALSE(Tree().ItemHasChildren(Item({"Project"})));
    EXPECT_FALSE(Tree().InsRootItem().IsOk());
    env.Doc().SetLocked(false);
    // Without a document: false, the communication and file nodes.
    host.doc = nullptr;
    EXPECT_FALSE(panel->RefreshTree());
    // Counts the top level only. File mode is still on from above, so the three are the
    // communication node and the two file nodes.
    EXPECT_EQ(Tree().GetChildrenCount(Tree().GetRootItem(), false), 3u);
}

TEST_F(ProjectTree, BlockCommandsOfThePopup)
{
    // Call entries are numbered after the element types, 200 further on, in the order of the
    // subroutines. With 150 types SBR-0 would be 350 and SBR-1 351.
    const int callFirst = ElemType_Count() + 200;
    // Reads the call folder afresh each time, since block commands change its entries. Comparing
    // the whole list checks number, order and count at once.
    auto calls = [this] {
        std::vector<int> ids;
        const wxTreeItemId folder = Tree().CallSubItem();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tree().GetFirstChild(folder, cookie); c.IsOk(); c = Tree().GetNextChild(folder, cookie))
            ids.push_back(Tree().NodeOf(c)->elementId);
        return ids;
    };
    EXPECT_EQ(calls(), (std::vector<int>{callFirst}));
    // A subroutine through the popup: its call entry at once, the block shown in "ld".
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock"}), TreeCmd::InsertSubroutine);
    guitest::Yield(30);
    ASSERT_EQ(env.Doc().GetBlocks()->SubroutineList().size(), 2u);
    // Index 1 because the new block is appended after SBR-0.
    CProgramBlock* sbr1 = env.Doc().GetBlocks()->SubroutineList()[1];
    EXPECT_EQ(calls(), (std::vector<int>{callFirst, callFirst + 1}));
    EXPECT_TRUE(Item({"Project", "ProgramBlock", "SBR-1(SBR1)"}).IsOk());
    EXPECT_TRUE(env.Doc().IsModified());
    ASSERT_NE(env.Host().Ladder(), nullptr);
    EXPECT_EQ(env.Host().Ladder()->ShownBlock(), sbr1);

    // 128 interrupt blocks fill the list: the 129th does nothing.
    while (env.Doc().GetBlocks()->InterruptList().size() < 128u)
        Tree().RunPopupCommand(Item({"Project", "ProgramBlock"}), TreeCmd::InsertInterrupt);
    // Taken with the list full, so that the refused command is checked in the tree as well as in
    // the document.
    const size_t nodes = Tree().GetChildrenCount(Item({"Project", "ProgramBlock"}), false);
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock"}), TreeCmd::InsertInterrupt);
    EXPECT_EQ(env.Doc().GetBlocks()->InterruptList().size(), 128u);
    EXPECT_EQ(Tree().GetChildrenCount(Item({"Project", "ProgramBlock"}), false), nodes);

    // The main block: delete and renumber beep and keep it; so does the
    // command while monitoring, without a beep.
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock", "Main(OB0)"}), TreeCmd::Delete);
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock", "Main(OB0)"}), TreeCmd::Rename);
    EXPECT_EQ(host.beeps, 2);
    EXPECT_EQ(env.Doc().GetBlocks()->MainList().size(), 1u);
    // The same delete runs twice with only this flag changed: first the list stays at 2, then it
    // drops to 1, so monitoring alone was what held it back.
    host.monitoring = true;
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock", "SBR-1(SBR1)"}), TreeCmd::Delete);
    EXPECT_EQ(env.Doc().GetBlocks()->SubroutineList().size(), 2u);
    host.monitoring = false;
    Tree().RunPopupCommand(Item({"Project", "ProgramBlock", "SBR-1(SBR1)"}), TreeCmd::Delete);
    guitest::Yield(30);
    EXPECT_EQ(env.Doc().GetBlocks()->SubroutineList().size(), 1u);
    EXPECT_FALSE(Item({"Project", "ProgramBlock", "SBR-1(SBR1)"}).IsOk());
    // The call entry goes with its subroutine, which leaves the folder as it was at the start.
    EXPECT_EQ(calls(), (std::vector<int>{callFirst}));

    // The project's export and import, and the configuration's.
    Tree().RunPopupCommand(Item({"SystemBlock"}), TreeCmd::Export);
    Tree().RunPopupCommand(Item({"SystemBlock"}), TreeCmd::Import);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.imports, 1);
}

TEST_F(ProjectTree, TablesOfThePopup)
{
    testutil::TempDir dir;
    CSymbolTables& symbols = *env.Doc().GetSymbolTables();
    // A system symbol file written by the table itself.
    {
        // A temporary table that serves to write the file. It is removed again before the count is
        // taken, so before covers just the project's own tables, and the block ends the use of
        // source along with it.
        CSymbolTable* source = symbols.AddTable();
        source->Symbols().Append("Pump", "Q0.0", "");
        source->Symbols().Rebuild();
        ASSERT_TRUE(SymbolFile_Save(*source, wxString::FromUTF8(dir.file("RungbenchSymbols.sym"))));
        symbols.RemoveTable(source);
    }
    const std::string good = dir.file("RungbenchSymbols.sym");
    const int before = symbols.GetCount();
    // The missing file comes first, to show that it does not keep the next one from loading. Each
    // of the two runs adds one table, so loading the same file again neither replaces nor merges
    // the earlier table.
    host.symbolFiles = {wxString::FromUTF8(dir.file("missing.sym")), wxString::FromUTF8(good)};
    panel->RefreshTree();
    for (int i = 0; i < 2; ++i)
        Tree().RunPopupCommand(Item({"Project", "SymbolTable"}), TreeCmd::LoadSystemSymbols);
    ASSERT_EQ(symbols.GetCount(), before + 2);
    for (int i = before; i < before + 2; ++i) {
        // Both tables carry this same name, so a table name is not unique and cannot serve to tell
        // them apart.
        EXPECT_EQ(S(symbols.GetTable(i)->GetName()), "系统符号");
        EXPECT_EQ(symbols.GetTable(i)->Symbols().GetCount(), 1);
    }
    EXPECT_EQ(Tree().GetChildrenCount(Item({"Project", "SymbolTable"}), false), static_cast<size_t>(before + 2));

    // Truncated, oversized count, missing: nothing added, nothing said.
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(good, bytes));
    const std::string truncated = dir.file("truncated.sym");
    // Three bytes short, so the data ends before the last value is complete.
    ASSERT_TRUE(testutil::WriteFile(truncated, bytes.substr(0, bytes.size() - 3)));
    std::string oversized = bytes;
    // The count lies 4 bytes plus the value of the first byte into the file: a first byte of 16
    // puts it at 20 to 23. The cast keeps a first byte of 128 or more from turning negative.
    const size_t countAt = 4 + static_cast<unsigned char>(bytes[0]);
    // Low byte first, these four bytes read 0x7FFFFFFF, or 2147483647, the largest signed 32-bit
    // number and far more entries than the file holds.
    oversized[countAt] = '\xff';
    oversized[countAt + 1] = '\xff';
    oversized[countAt + 2] = '\xff';
    oversized[countAt + 3] = '\x7f';
    const std::string huge = dir.file("huge.sym");
    ASSERT_TRUE(testutil::WriteFile(huge, oversized));
    // The list is replaced for each path, so every bad file is tried alone and the printed path
    // tells which one failed.
    for (const std::string& path : {truncated, huge, dir.file("none.sym")}) {
        host.symbolFiles = {wxString::FromUTF8(path)};
        Tree().RunPopupCommand(Item({"Project", "SymbolTable"}), TreeCmd::LoadSystemSymbols);
        EXPECT_EQ(symbols.GetCount(), before + 2) << path;
    }

    // A new user table, then its delete; a status chart and its delete.
    Tree().RunPopupCommand(Item({"Project", "SymbolTable"}), TreeCmd::NewSymbolTable);
    ASSERT_EQ(symbols.GetCount(), before + 3);
    // Kept as a copy because the table is gone by the time the title is needed again, to show that
    // its node went too. The old item id must not be used after the delete.
    const wxString title = symbols.GetTable(before + 2)->GetTitle();
    const wxTreeItemId added = Item({"Project", "SymbolTable", title.utf8_str()});
    ASSERT_TRUE(added.IsOk());
    Tree().RunPopupCommand(added, TreeCmd::Delete);
    EXPECT_EQ(symbols.GetCount(), before + 2);
    EXPECT_FALSE(Item({"Project", "SymbolTable", title.utf8_str()}).IsOk());

    CStatusTables& charts = *env.Doc().GetStatusTables();
    Tree().RunPopupCommand(Item({"Project", "StatusCharts"}), TreeCmd::NewStatusChart);
    // The project starts with one chart, so the new one is the second and is called CHT1.
    ASSERT_EQ(charts.GetCount(), 2);
    EXPECT_EQ(Tree().GetItemText(Item({"Project", "StatusCharts", "CHT1"})), "CHT1");
    Tree().RunPopupCommand(Item({"Project", "StatusCharts", "CHT1"}), TreeCmd::Delete);
    EXPECT_EQ(charts.GetCount(), 1);
    EXPECT_FALSE(Item({"Project", "StatusCharts", "CHT1"}).IsOk());
    // A cancelled settings dialog adds no memory table; an answer adds one at the end.
    CMemoryTables& memory = *env.Doc().GetMemoryTables();
    // No answer has been set yet, which stands for a cancelled dialog. The model recorded below
    // shows that the question was still asked, and with the document's PLC type.
    Tree().RunPopupCommand(Item({"Project", "MemoryCharts"}), TreeCmd::NewMemoryTable);
    EXPECT_EQ(memory.GetCount(), 1);
    EXPECT_EQ(env.Host().memoryModelAsked, static_cast<int>(env.Doc().GetPlcType()));
    MemoryRange range;
    range.area = 11;
    range.start = 4;
    range.count = 8;
    range.hideAddress = 1;
    // From here on the question is answered with this range. Reading start and hideAddress back
    // from the table shows that the answer was stored in it.
    env.Host().memoryAnswer = range;
    Tree().RunPopupCommand(Item({"Project", "MemoryCharts"}), TreeCmd::NewMemoryTable);
    ASSERT_EQ(memory.GetCount(), 2);
    EXPECT_EQ(memory.GetTable(1)->GetRange().start, 4);
    EXPECT_EQ(memory.GetTable(1)->GetRange().hideAddress, 1);
    const wxString memoryTitle = memory.GetTable(1)->GetTitle();
    const wxTreeItemId memoryItem = Item({"Project", "MemoryCharts", memoryTitle.utf8_str()});
    ASSERT_TRUE(memoryItem.IsOk());
    // The title finds the node wherever it is; this comparison pins it to the last place.
    EXPECT_EQ(Tree().GetLastChild(Item({"Project", "MemoryCharts"})), memoryItem);
    Tree().RunPopupCommand(memoryItem, TreeCmd::Delete);
    EXPECT_EQ(memory.GetCount(), 1);
}

TEST_F(ProjectTree, PopupMenusFollowTheirRules)
{
    // The menu comes as a bare pointer and the unique_ptr takes it over. The item must carry node
    // data, as NodeOf is dereferenced.
    auto menuOf = [this](const wxTreeItemId& item) {
        std::unique_ptr<wxMenu> menu(panel->BuildPopupMenu(*Tree().NodeOf(item)));
        return menu;
    };
    const wxTreeItemId sbr = Item({"Project", "ProgramBlock", "SBR-0(SBR0)"});
    host.monitoring = true;
    std::unique_ptr<wxMenu> menu = menuOf(sbr);
    for (int id : {6134, 6135, 6136, 6137, 6138, 6139, 6145, 6146})
        EXPECT_FALSE(menu->IsEnabled(id)) << id;
    EXPECT_TRUE(menu->IsEnabled(6133));
    host.monitoring = false;
    // Built anew because the enabled states are read from a menu made for the current monitoring
    // state; the earlier menu still shows the disabled ones.
    menu = menuOf(sbr);
    for (int id : {6134, 6137, 6145, 6146})
        EXPECT_TRUE(menu->IsEnabled(id)) << id;
    // Delete is off for the main block even without monitoring, which matches the beep when the
    // command is run on it directly. The label names the node it would delete.
    menu = menuOf(Item({"Project", "ProgramBlock", "Main(OB0)"}));
    EXPECT_FALSE(menu->IsEnabled(6145));
    EXPECT_EQ(S(menu->GetLabelText(6145)), "Delete Main(OB0)");
    menu = menuOf(Item({"Project"}));
    EXPECT_FALSE(menu->IsEnabled(6132));

    // The update rule through the panel while a popup item is set.
    Tree().SetPopupItem(Item({"Project", "ProgramBlock", "Main(OB0)"}));
    wxUpdateUIEvent update(6145);
    panel->OnUpdateTreeCommand(update);
    EXPECT_FALSE(update.GetEnabled());
    // An invalid item clears the setting, so later updates are no longer judged by the main block.
    Tree().SetPopupItem(wxTreeItemId());

    // Instruction nodes: the About id is disabled.
    const wxTreeItemId contact = EntryNamed(Item({"InsRoot", "BitLogic"}, true), "||");
    ASSERT_TRUE(contact.IsOk());
    menu = menuOf(contact);
    EXPECT_FALSE(menu->IsEnabled(TreeCmd::About));
    EXPECT_TRUE(menu->IsEnabled(TreeCmd::Unhandled));
}

TEST_F(ProjectTree, InstructionsInsertByActivationAndByDragging)
{
    OpenLadder();
    CLadderCanvas* canvas = MainCanvas();
    const wxTreeItemId contact = EntryNamed(Item({"InsRoot", "BitLogic"}, true), "||");
    ASSERT_TRUE(contact.IsOk());
    EXPECT_EQ(Count(0, "||"), 1);

    // Activation inserts at the current element.
    canvas->SetCurrentElement(At(0, 0, 1));
    Tree().OnItemActivated(contact);
    guitest::Yield(50);
    EXPECT_EQ(Count(0, "||"), 2);

    // Folders and the project node start no drag; an entry does.
    EXPECT_FALSE(Tree().BeginDrag(Item({"InsRoot", "BitLogic"}, true)));
    EXPECT_FALSE(Tree().BeginDrag(Item({"Project"})));
    EXPECT_FALSE(Tree().IsDragging());

    // Over one element, then another: the highlight moves; over the tree it
    // stays; the release inserts at the last element.
    ASSERT_TRUE(Tree().BeginDrag(contact));
    // DragMotion takes screen coordinates, as Body and ClientToScreen deliver them, because the
    // pointer crosses from one window to another.
    Tree().DragMotion(Body(At(1, 0, 0)));
    EXPECT_EQ(Tree().DropTarget(), At(1, 0, 0));
    Tree().DragMotion(Body(At(0, 0, 0)));
    EXPECT_EQ(Tree().DropTarget(), At(0, 0, 0));
    Tree().DragMotion(Body(At(1, 0, 0)));
    CElement* target = At(1, 0, 0);
    EXPECT_EQ(Tree().DropTarget(), target);
    // A point in the tree, outside the canvas. The target is kept, so the release below still
    // inserts into rung 1 although the pointer is no longer over it.
    Tree().DragMotion(Tree().ClientToScreen(wxPoint(5, 5)));
    EXPECT_EQ(Tree().DropTarget(), target);
    EXPECT_TRUE(Tree().HasDropTarget());
    const int before = Count(1, "||");
    Tree().DragRelease();
    guitest::Yield(50);
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_EQ(Count(1, "||"), before + 1);
    EXPECT_EQ(canvas->GetCurrentElement() == nullptr, false);

    // Released on the empty part of the canvas, or over another window
    // without touching an element: nothing.
    const int total = Count(0, "||") + Count(1, "||");
    ASSERT_TRUE(Tree().BeginDrag(contact));
    const wxSize size = canvas->GetClientSize();
    // Three pixels inside the lower right corner, away from the two short rungs.
    Tree().DragMotion(canvas->ClientToScreen(wxPoint(size.x - 3, size.y - 3)));
    EXPECT_FALSE(Tree().HasDropTarget());
    Tree().DragRelease();
    // A new drag that never touches an element. The same point in the tree kept a target before;
    // here there is none, so a target does not carry over from an earlier drag.
    ASSERT_TRUE(Tree().BeginDrag(contact));
    Tree().DragMotion(Tree().ClientToScreen(wxPoint(5, 5)));
    Tree().DragRelease();
    guitest::Yield(50);
    EXPECT_EQ(Count(0, "||") + Count(1, "||"), total);
}

TEST_F(ProjectTree, RealPointerDragOntoAnElement)
{
    OpenLadder();
    frame->Raise();
    guitest::Yield(50);
    const wxTreeItemId contact = EntryNamed(Item({"InsRoot", "BitLogic"}, true), "||");
    ASSERT_TRUE(contact.IsOk());
    // Both end points are fixed before the button goes down, because finding the item may scroll
    // the tree and runs the event loop.
    const wxPoint from = ItemPoint(contact);
    CElement* target = At(1, 0, 0);
    const wxPoint to = Body(target);
    const int before = Count(1, "||");
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    // Every simulated step is settled before the next, so that the press is handled at the place
    // the pointer was moved to.
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.MouseDown();
    ASSERT_TRUE(guitest::SettleInput(sim));
    // A tree control starts a drag only on motion with the button held, so the way is cut into
    // steps. Multiplying before dividing makes the last step land exactly on the target: for a
    // distance of -503 the first step is -50 and the tenth -503.
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(from + (to - from) * step / 10);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    // Checked before the button is released, since the release ends the drag.
    EXPECT_EQ(Tree().DropTarget(), target);
    sim.MouseUp();
    ASSERT_TRUE(guitest::SettleInput(sim));
    EXPECT_EQ(Count(1, "||"), before + 1);
}

TEST_F(ProjectTree, RightClickOutsideAnyItemShowsTheFileMenu)
{
    frame->Raise();
    wxTreeItemIdValue cookie;
    // With every top branch closed the tree is short, which leaves free space below the items for
    // the click.
    for (wxTreeItemId top = Tree().GetFirstChild(Tree().GetRootItem(), cookie); top.IsOk();
         top = Tree().GetNextChild(Tree().GetRootItem(), cookie))
        Tree().Collapse(top);
    guitest::Yield(50);
    // Every popup that opens, by its labels, closed once it is up.
    std::vector<std::vector<wxString>> shown;
    // Separators are noted as "-", so a recorded list stands for the whole menu and can be
    // compared as one value.
    Tree().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (!e.GetMenu() || !e.IsPopup())
            return;
        std::vector<wxString> labels;
        for (wxMenuItem* item : e.GetMenu()->GetMenuItems())
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        shown.push_back(labels);
        // The event arrives before the menu can take keys, so Escape is deferred until its loop
        // runs. Without it the popup would stay open and the click would never return.
        Tree().CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    // Starts with an empty record, so each check sees the popups of its own click alone.
    auto rightClick = [&](const wxPoint& screen) {
        shown.clear();
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        ASSERT_TRUE(guitest::SettleInput(sim));
        // The click's handler returns once the popup it opened has closed.
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(guitest::SettleInput(sim));
    };
    const wxPoint emptyPart(20, Tree().GetClientSize().y - 20);
    int flags = 0;
    // Makes sure the point really misses all items; otherwise the clicks below would test an
    // item's popup instead.
    ASSERT_FALSE(Tree().HitTest(emptyPart, flags).IsOk());
    // The item labels without the ampersands that mark their shortcut letters.
    const std::vector<wxString> fileMenu {"New", "Open..."};

    rightClick(Tree().ClientToScreen(emptyPart));
    EXPECT_EQ(shown, std::vector<std::vector<wxString>> {fileMenu});
    EXPECT_TRUE(host.fileMenuGone) << "the popup is deleted after it closes";

    // On an item only the item's own popup opens.
    rightClick(ItemPoint(Item({"Project"})));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], fileMenu);

    // In file-browser mode nothing opens outside the items.
    host.fileMode = true;
    rightClick(Tree().ClientToScreen(emptyPart));
    EXPECT_TRUE(shown.empty());
}
