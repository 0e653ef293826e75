// The workspace tree's content over small projects: labels, kinds, keys and
// images of the project and configuration nodes, the instruction tree with
// its call entries, and the popup entry lists with their enable rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/views/WorkspacePopup.h"
#include "editor/views/WorkspaceTree.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "tests/editor/views/CrossTestEnv.h"
#include "tests/common/WxText.h"

namespace {

using testutil::Utf8;

// Takes the direct children alone, in tree order, so one comparison with a vector checks count,
// order and text together.
std::vector<std::string> Labels(const WorkspaceNode& node)
{
    std::vector<std::string> labels;
    for (const WorkspaceNode& child : node.children)
        labels.push_back(Utf8(child.label));
    return labels;
}

// "label|id" per item, "-" per separator, "[label: ...]" per submenu; "!" marks a disabled item.
std::string MenuText(const std::vector<TreeMenuEntry>& menu)
{
    std::string text;
    for (const TreeMenuEntry& entry : menu) {
        // Text is empty only before the first entry, since each branch below appends something
        // even for an empty label.
        if (!text.empty())
            text += ", ";
        // The "!" mark is written for plain items alone, so a disabled submenu would read the same
        // here as an enabled one; its inner items still show their own marks.
        if (entry.type == TreeMenuEntry::Separator)
            text += "-";
        else if (entry.type == TreeMenuEntry::Submenu)
            text += "[" + Utf8(entry.label) + ": " + MenuText(entry.items) + "]";
        else
            text += (entry.enabled ? "" : "!") + Utf8(entry.label) + "|" + std::to_string(entry.id);
    }
    return text;
}

// Gives each test a fresh project and a source that points at its document. A test changes the
// project or the source's fields first and then calls Build, which makes a new tree from their
// current state. The source holds a plain pointer into the project, so it is declared after the
// project and goes away before it.
class WorkspaceTree : public ::testing::Test
{
protected:
    WorkspaceTree()
    {
        // Two dots on purpose: the expected project label starts with "pump.station", so just the
        // last extension may be cut off.
        project.doc->SetTitle("pump.station.devx");
        source.doc = project.doc.get();
    }
    CProgramBlock& AddSubroutine(uint32_t number, const wxString& name)
    {
        // Number and name are set before SortLists, so the lists are sorted with the block's final
        // values.
        CProgramBlocks& blocks = *project.doc->GetBlocks();
        CProgramBlock* block = blocks.CreateBlock(BlockType::Subroutine);
        block->SetNumber(number);
        block->SetUserName(name);
        blocks.SortLists();
        block->CreateNetworks();
        return *block;
    }
    WorkspaceNode Build()
    {
        WorkspaceNode root;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns a node. Builds that should fail call
        // WorkspaceTree_Build directly.
        EXPECT_TRUE(WorkspaceTree_Build(source, root));
        return root;
    }

    crosstest::ProjectEnv<> project;
    WorkspaceSource source;
};

TEST_F(WorkspaceTree, ProjectNodesBlocksAndTables)
{
    // One named and one unnamed subroutine: the name gives "Pump(SBR3)", while the empty one falls
    // back to "SBR-5(SBR5)". SBR0 and INT0 come with the project.
    AddSubroutine(3, "Pump");
    AddSubroutine(5, "");
    const WorkspaceNode root = Build();
    EXPECT_EQ(Utf8(root.key), "TreeBorwRoot");
    // No configuration: communication, project, instructions.
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].kind, TreeKind::Communication);
    EXPECT_EQ(Utf8(root.children[0].key), "CommunicationBlock");
    const WorkspaceNode* projectNode = root.Child("Project");
    // Fatal, because the pointer is dereferenced from the next line on.
    ASSERT_NE(projectNode, nullptr);
    EXPECT_EQ(Utf8(projectNode->label), Utf8("pump.station(PlcCore:" + PlcModule_DisplayName(crosstest::kModel) + ")"));
    EXPECT_EQ(projectNode->image, TreeImage::Project);
    // Nodes carry the addresses of the document's own objects, not copies: the document here, its
    // block collection and the main block below. A tree's object pointers are therefore good for
    // no longer than the document.
    EXPECT_EQ(projectNode->object, project.doc.get());
    EXPECT_EQ(Labels(*projectNode), (std::vector<std::string>{"程序块Program Block", "符号表Symbol Table",
                                                              "状态表Status Char", "数据表Data Block",
                                                              "参考索引Cross Reference"}));

    // Main, then interrupts, then subroutines in list order; the label is the key.
    const WorkspaceNode& blocks = *projectNode->Child("ProgramBlock");
    EXPECT_EQ(blocks.object, project.doc->GetBlocks());
    EXPECT_EQ(Labels(blocks), (std::vector<std::string>{"Main(OB0)", "INT-0(INT0)", "SBR-0(SBR0)", "Pump(SBR3)",
                                                        "SBR-5(SBR5)"}));
    const std::vector<int> kinds = {TreeKind::MainBlock, TreeKind::InterruptBlock, TreeKind::SubroutineBlock,
                                    TreeKind::SubroutineBlock, TreeKind::SubroutineBlock};
    // The index is streamed into the kind check, because a bare mismatch of two numbers would not
    // tell which block it belongs to.
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(blocks.children[i].kind, kinds[i]) << i;
        EXPECT_EQ(blocks.children[i].key, blocks.children[i].label);
        EXPECT_EQ(blocks.children[i].image, TreeImage::Block);
    }
    EXPECT_EQ(blocks.children[0].object, &project.Main());

    // Tables by title: table 0 is the system table.
    const WorkspaceNode& symbols = *projectNode->Child("SymbolTable");
    // A new project has the system table and one user table, and the system table gets its own
    // kind and image. The user node's key must be the table's title.
    ASSERT_EQ(symbols.children.size(), 2u);
    EXPECT_EQ(symbols.children[0].kind, TreeKind::SystemSymbols);
    EXPECT_EQ(symbols.children[0].image, TreeImage::SystemSymbols);
    EXPECT_EQ(symbols.children[1].kind, TreeKind::UserSymbols);
    EXPECT_EQ(symbols.children[1].image, TreeImage::UserSymbols);
    EXPECT_EQ(symbols.children[1].key, project.doc->GetSymbolTables()->GetTable(1)->GetTitle());
    EXPECT_EQ(Labels(*projectNode->Child("StatusCharts")), (std::vector<std::string>{"CHT0"}));
    const WorkspaceNode& memory = *projectNode->Child("MemoryCharts");
    ASSERT_EQ(memory.children.size(), 1u);
    EXPECT_EQ(memory.children[0].kind, TreeKind::MemoryTable);
    EXPECT_EQ(memory.children[0].label, project.doc->GetMemoryTables()->GetTable(0)->GetTitle());
}

// The steps build on each other: the document keeps its title, subroutine password and lock as the
// later cases are added, and the source keeps hasConfig. Moving a step changes what the following
// ones check.
TEST_F(WorkspaceTree, TitlesPasswordsLocksAndMissingDocuments)
{
    // A title without a dot has no extension to cut and must appear whole.
    project.doc->SetTitle("plain");
    // A non-empty text here must change two pictures: the block's in the project tree and its
    // call's in the instruction tree.
    project.Sbr().SetText2("secret");
    WorkspaceNode root = Build();
    EXPECT_EQ(Utf8(root.Child("Project")->label), Utf8("plain(PlcCore:" + PlcModule_DisplayName(crosstest::kModel) + ")"));
    EXPECT_EQ(root.Child("Project")->Child("ProgramBlock")->Child("SBR-0(SBR0)")->image, TreeImage::LockedBlock);
    const WorkspaceNode* calls = root.Child("InsRoot", true)->Child("CallSubroutines", true);
    ASSERT_EQ(calls->children.size(), 1u);
    EXPECT_EQ(calls->children[0].image, TreeImage::LockedCall);

    // Locked: the project node alone, padlocked, and no instruction tree.
    project.doc->SetLocked(true);
    root = Build();
    // Communication and project are what remains, so index 1 below is the project node.
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[1].image, TreeImage::LockedProject);
    EXPECT_TRUE(root.children[1].children.empty());
    EXPECT_EQ(root.Child("InsRoot", true), nullptr);

    // No document: the communication and file nodes, and false.
    source.doc = nullptr;
    source.fileBrowserMode = true;
    source.hasConfig = true;
    // The root still holds the two nodes of the locked build. The exact list expected next shows
    // that a build replaces earlier children, even when it returns false.
    EXPECT_FALSE(WorkspaceTree_Build(source, root));
    // No system node is listed although hasConfig is set, so without a document the configuration
    // is left out too.
    EXPECT_EQ(Labels(root), (std::vector<std::string>{"上位机通讯设置PC Communications Set", "文件管理", "文件转Execl"}));
    EXPECT_EQ(Utf8(root.children[1].key), "fs_brown");
    EXPECT_EQ(Utf8(root.children[2].key), "fs_convert");
    // The file nodes share the communication kind and differ by key, which is why the popup test
    // tries kind 8 with "fs_brown" as well.
    for (const WorkspaceNode& node : root.children)
        EXPECT_EQ(node.kind, TreeKind::Communication);

    // A model but no open project: the placeholder below the project node.
    source.doc = project.doc.get();
    source.fileBrowserMode = false;
    // The document is still locked from the step above, yet the placeholder is expected, so a
    // project that is not open takes precedence over the lock.
    project.doc->SetOpen(false);
    root = Build();
    EXPECT_EQ(Labels(*root.Child("Project")), (std::vector<std::string>{"空"}));
    // No model: no project node.
    project.doc->SetPlcType(PlcModule_IdNotSet());
    root = Build();
    EXPECT_EQ(root.Child("Project"), nullptr);
    // hasConfig is still true from the step without a document, so the system node must show even
    // when the project node is gone.
    EXPECT_NE(root.Child("SystemBlock"), nullptr);
}

TEST_F(WorkspaceTree, ConfigurationGroupsAndPagesWithTheirNumbers)
{
    // The records below hold a group flag, a label, a number and a picture. A group takes the
    // pages that follow it until the next group, so "MCU, ch:1" and "Filter" go under
    // "System:Core, a", and "COM1" under "Communication". "Lead page" has no group before it and
    // hangs directly below the system node.
    source.hasConfig = true;
    // A page before any group, and labels holding the separators of a text list.
    source.config = {{false, "Lead page", 0x10000, 1}, {true, "System:Core, a", 0x10000, 2},
                     {false, "MCU, ch:1", 0x10000, 3},   {false, "Filter", 0x10200, 4},
                     {true, "Communication", 0x30000, 5}, {false, "COM1", 0x30080, 6}};
    const WorkspaceNode root = Build();
    const WorkspaceNode* system = root.Child("SystemBlock");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(Utf8(system->label), "系统参数System Block");
    EXPECT_EQ(system->kind, TreeKind::SystemBlock);
    EXPECT_EQ(Labels(*system), (std::vector<std::string>{"Lead page", "System:Core, a", "Communication"}));
    EXPECT_EQ(system->children[0].kind, TreeKind::ConfigPage);
    // The tag is the base plus the record's index in the config list, with groups and pages
    // counted alike: "Lead page" is 0, the first group 1, its first page 2, and "COM1" 5.
    EXPECT_EQ(system->children[0].tag, WorkspacePageTag + 0);
    const WorkspaceNode& group = system->children[1];
    // Group headers are Plain, so the kind tells them from pages even though both carry a page
    // tag.
    EXPECT_EQ(group.kind, TreeKind::Plain);
    EXPECT_EQ(group.tag, WorkspacePageTag + 1);
    EXPECT_EQ(Labels(group), (std::vector<std::string>{"MCU, ch:1", "Filter"}));
    EXPECT_EQ(group.children[0].tag, WorkspacePageTag + 2);
    // The comma and the colon must survive in the key; a label split at either would give a
    // shorter one.
    EXPECT_EQ(group.children[0].key, "MCU, ch:1");
    EXPECT_EQ(group.children[0].picture, 3);
    // at() throws when the group has no page, which the framework reports as a failure, where []
    // would read past the end.
    EXPECT_EQ(system->children[2].children.at(0).tag, WorkspacePageTag + 5);
    // The system node stands after the communication node, before the project.
    EXPECT_EQ(Utf8(root.children[1].key), "SystemBlock");
}

TEST_F(WorkspaceTree, InstructionFoldersEntriesAndCalls)
{
    AddSubroutine(3, "Pump");
    const WorkspaceNode root = Build();
    const WorkspaceNode* ins = root.Child("InsRoot", true);
    ASSERT_NE(ins, nullptr);
    // FromUTF8 keeps the Chinese part independent of the current locale, which the plain char
    // constructor of wxString would use for the conversion.
    EXPECT_EQ(Utf8(ins->label), Utf8(wxString::FromUTF8("指令(CPU") + PlcModule_DisplayName(crosstest::kModel) + ")"));
    std::vector<std::string> keys;
    for (const WorkspaceNode& folder : ins->children)
        keys.push_back(Utf8(folder.key));
    // Folder order matters beyond this check: the loop below finds a folder by position, with
    // Favorites at 0, the seventeen instruction folders at 1 to 17, then Libraries and
    // CallSubroutines.
    EXPECT_EQ(keys, (std::vector<std::string>{"Favorites", "BitLogic", "Clock", "Communications", "Compare", "Convert",
                                              "Counters", "FloatMath", "InterMath", "Interrupt", "LogicalOperat", "Move",
                                              "ProgramControl", "ShiftRotate", "String", "Table", "Timers", "Other",
                                              "Libraries", "CallSubroutines"}));
    EXPECT_TRUE(ins->children.front().children.empty());
    EXPECT_TRUE(ins->Child("Libraries", true)->children.empty());

    // Every instruction once, under the folder of its group, in id order.
    const std::vector<std::pair<int, int>> groups = {{1, 2}, {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                                     {8, 8}, {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13},
                                                     {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}};
    // Summed over the instruction folders and compared at the end with the number of grouped
    // instructions in the catalogue.
    size_t entries = 0;
    for (size_t f = 0; f < groups.size(); ++f) {
        // The offset skips Favorites: f = 0 is BitLogic, the one folder that takes two groups (1
        // and 2), and f = 16 is Other with group 18.
        const WorkspaceNode& folder = ins->children[f + 1];
        EXPECT_EQ(folder.kind, InsKind::Category);
        // Starts again for each folder. The strict comparison below also rules out the same id
        // twice in one folder.
        int last = 0;
        for (const WorkspaceNode& entry : folder.children) {
            const int group = static_cast<int>(ElemDesc_GetGroup(entry.elementId));
            EXPECT_TRUE(group >= groups[f].first && group <= groups[f].second) << Utf8(entry.label);
            EXPECT_GT(entry.elementId, last);
            last = entry.elementId;
            // The instruction entries share this key, so it cannot identify one of them; the
            // element id does.
            EXPECT_EQ(Utf8(entry.key), "InsIns");
            EXPECT_EQ(entry.kind, InsKind::Entry);
            EXPECT_EQ(Utf8(entry.label), ElemType_NameOf(entry.elementId));
            EXPECT_EQ(entry.enabled, PlcModule_InstEnabled(crosstest::kModel, entry.elementId));
        }
        entries += folder.children.size();
    }
    // Counts in the catalogue what the folders ought to hold. The group ranges do not overlap and
    // ids rise strictly within a folder, so equal totals mean that no instruction is missing or
    // listed twice.
    size_t grouped = 0;
    for (int id = ElemType_First; id < ElemType_Count(); ++id)
        grouped += ElemDesc_GetGroup(id) >= 1 && ElemDesc_GetGroup(id) <= 18;
    EXPECT_EQ(entries, grouped);
    // The plain contact is expected first in BitLogic, so data() points at it.
    const WorkspaceNode* contact = ins->Child("BitLogic", true)->children.data();
    EXPECT_EQ(Utf8(contact->label), "||");
    EXPECT_EQ(contact->image, contact->enabled ? TreeImage::Contact : TreeImage::ContactDisabled);

    // Calls of SBR0 and SBR3: count + 200 + number.
    const WorkspaceNode* calls = ins->Child("CallSubroutines", true);
    ASSERT_EQ(calls->children.size(), 2u);
    // Numbers from the element count upwards lie past the instruction ids, which end at count - 1,
    // so a call entry cannot be mistaken for an instruction. SBR3 gives count + 203.
    EXPECT_EQ(calls->children[0].elementId, ElemType_Count() + 200);
    EXPECT_EQ(calls->children[1].elementId, ElemType_Count() + 203);
    EXPECT_EQ(Utf8(calls->children[1].label), "Pump(SBR3)");
    EXPECT_EQ(Utf8(calls->children[1].key), "InsInsSub");
    EXPECT_TRUE(calls->children[1].enabled);
    EXPECT_EQ(calls->children[1].image, TreeImage::Call);
    // No document is a valid input and yields an empty list; the next test builds a whole
    // instruction tree that way.
    EXPECT_TRUE(InstructionTree_CallEntries(nullptr).empty());
}

// Needs a model table but no project, hence no fixture. A package for model 3 is written to a
// temporary directory, and the table is then set up over that directory. The directory is declared
// first, so it outlives the table.
TEST(WorkspaceTreeModels, AnInstructionTheModelLacksIsDisabled)
{
    testutil::TempDir dir;
    ASSERT_TRUE(moduletest::WritePackage(dir.file("3.datz"), moduletest::ModelMembers("Small", 3)));
    moduletest::ModuleTable models(dir.path());
    // Stops here if the model did not load; otherwise the mismatches below would say nothing about
    // the enable rule.
    ASSERT_TRUE(PlcModule_Exists(3));
    const WorkspaceNode ins = InstructionTree_Build(3, nullptr);
    const WorkspaceNode& bits = *ins.Child("BitLogic", true);
    // At least two entries are needed, so that the loop meets the enabled contact and also
    // something disabled.
    ASSERT_GE(bits.children.size(), 2u);
    for (const WorkspaceNode& entry : bits.children) {
        const bool contact = Utf8(entry.label) == "||";
        EXPECT_EQ(entry.enabled, contact) << Utf8(entry.label);
        // The disabled contact picture is required of category 0 entries alone; other entries of
        // the folder are checked for their enabled state and not for their image.
        if (!contact && ElemDesc_GetCategory(entry.elementId) == 0)
            EXPECT_EQ(entry.image, TreeImage::ContactDisabled);
    }
    EXPECT_TRUE(ins.Child("CallSubroutines", true)->children.empty());
}

TEST(WorkspacePopup, EntryListsOfEveryKind)
{
    // The index is the kind, and the bits choose the parts of its menu. For example, kind 12 has
    // 0x96 and kind 13 has 0xD6; the extra 0x40 is the Delete entry that separates their menus
    // below.
    const uint32_t masks[] = {0x1,   0x8,   0x10,  0x20,  0x400, 0x1000, 0x2,  0x2,
                              0x800, 0x3CE, 0x3CE, 0x3CE, 0x96,  0xD6,   0xE6, 0x4C6};
    for (int kind = 0; kind < 16; ++kind)
        EXPECT_EQ(ProjectPopup_Mask(kind), masks[kind]) << kind;
    // 16 is the first kind past the table and -1 lies before it. Both ends must give an empty mask
    // and an empty menu.
    for (int kind : {16, 17, 100, -1}) {
        EXPECT_EQ(ProjectPopup_Mask(kind), 0u);
        EXPECT_TRUE(ProjectPopup_Entries(kind, "x", false).empty());
    }
    // The clipboard run with a separator at either end, as it stands between Open and the insert
    // submenu in the menus of kinds 9 and up.
    const std::string ccp = "-, &Cut 剪切       Ctrl+X|6134, &Copy拷贝       Ctrl+C|6135, &Paste粘贴      Ctrl+V|6136, -";
    const std::string comm = "On line|6077, Off line|6078, -, PC Communication Set...|6076";
    // The key matters where the menu has a Delete entry, whose label ends with it: "Pump(SBR3)"
    // gives "Delete Pump(SBR3)".
    struct Case {
        int kind;
        const char* key;
        std::string menu;
    };
    const Case cases[] = {
        {0, "Project",
         "!Change Type... 更改型号...|6132, -, Passwrod(工程密码)|6008, Properties(工程说明)|6050, -, "
         "&Inport...导入|6148, &Export...导出|6147"},
        {1, "ProgramBlock",
         "[insert 插入...: Cycle Block    循环程序|6137, interrupt Block 中断程序|6139, subroutine Block子程序|6138]"},
        {2, "SymbolTable", "[insert 插入...: Table      符合表|6140, Rungbench系统符号表|6141]"},
        {3, "StatusCharts", "[insert 插入...: Chart 监控表|6143]"},
        {4, "MemoryCharts", "[insert 插入...: Memory 内存表|6144]"},
        {5, "SystemBlock", "&Open打开|6133, -, &Inport...导入|6148, &Export...导出|6147"},
        {6, "MCU", "&Open打开|6133"},
        {7, "CrossReference", "&Open打开|6133"},
        {8, "CommunicationBlock", comm},
        {8, "fs_brown", comm},
        {9, "Main(OB0)",
         "&Open打开|6133, " + ccp +
             ", [insert 插入...: Cycle Block    循环程序|6137, interrupt Block 中断程序|6139, subroutine "
             "Block子程序|6138], !Delete Main(OB0)|6145, -, Rename 重命名|6146, -, &Export...导出|6147, -, "
             "&Properties...属性...|6149"},
        {11, "Pump(SBR3)",
         "&Open打开|6133, " + ccp +
             ", [insert 插入...: Cycle Block    循环程序|6137, interrupt Block 中断程序|6139, subroutine "
             "Block子程序|6138], Delete Pump(SBR3)|6145, -, Rename 重命名|6146, -, &Export...导出|6147, -, "
             "&Properties...属性...|6149"},
        {12, "POU", "&Open打开|6133, " + ccp +
                        ", [insert 插入...: Table      符合表|6140, Rungbench系统符号表|6141], -, Rename 重命名|6146"},
        {13, "USR1", "&Open打开|6133, " + ccp +
                         ", [insert 插入...: Table      符合表|6140, Rungbench系统符号表|6141], Delete USR1|6145, -, "
                         "Rename 重命名|6146"},
        {14, "CHT0", "&Open打开|6133, " + ccp +
                         ", [insert 插入...: Chart 监控表|6143], Delete CHT0|6145, -, Rename 重命名|6146"},
        {15, "VB0:100", "&Open打开|6133, " + ccp +
                            ", [insert 插入...: Memory 内存表|6144], Delete VB0:100|6145, -, Rename 重命名|6146"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuText(ProjectPopup_Entries(c.kind, wxString::FromUTF8(c.key), false)), c.menu) << c.kind;

    // Locked: the unlock entry alone; the communication entries keep their helps and picture.
    const std::vector<TreeMenuEntry> locked = ProjectPopup_Entries(0, "Project", true);
    // The unlock entry has the id of the password entry in the open project's menu, 6008, so the
    // command's handler cannot tell the two apart by id.
    EXPECT_EQ(MenuText(locked), "Unlock Passwrod(解除工程密码)|6008");
    EXPECT_EQ(Utf8(locked[0].help), "解除工程文档密码.");
    const std::vector<TreeMenuEntry> commMenu = ProjectPopup_Entries(8, "CommunicationBlock", false);
    // Index 3, because the separator after Off line counts as an entry.
    EXPECT_EQ(commMenu[3].picture, 83);
    EXPECT_EQ(Utf8(commMenu[0].help), "Open Communication, place controller to on line status");
}

TEST(WorkspacePopup, EnableRulesWhileMonitoring)
{
    struct Case {
        int id;
        int kind;
        bool idle;
        bool monitoring;
    };
    // Monitoring takes away the clipboard, block insert, rename and import commands, while Open,
    // Export and Properties stay. Delete (6145) depends on the kind too: refused for the main
    // block (9), allowed for kinds 10 and 11 only when idle, and for 13 and 15 in both states. The
    // idle column agrees with the "!" marks in the menus above.
    const Case cases[] = {
        {6132, 0, false, false},  {6133, 11, true, true},   {6134, 11, true, false}, {6135, 11, true, false},
        {6136, 11, true, false},  {6137, 1, true, false},   {6138, 11, true, false}, {6139, 11, true, false},
        {6146, 11, true, false},  {6148, 0, true, false},   {6147, 0, true, true},   {6140, 2, true, true},
        {6145, 9, false, false},  {6145, 10, true, false},  {6145, 11, true, false}, {6145, 13, true, true},
        {6145, 15, true, true},   {6149, 9, true, true},    {6151, 9, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectPopup_IsEnabled(c.id, c.kind, false), c.idle) << c.id << " kind " << c.kind;
        EXPECT_EQ(ProjectPopup_IsEnabled(c.id, c.kind, true), c.monitoring) << c.id << " kind " << c.kind;
    }
}

TEST(WorkspacePopup, InstructionPopupsWithoutAnAboutBox)
{
    const std::string folder = "&Hide 隐藏|5034";
    const std::string entry = "&Hide 隐藏|5034, -, !&Help  帮助...|5014";
    const std::string libraries =
        "&Hide 隐藏|5034, !Creat &Library...创建库...|5014, !&Add/Remove Libraries...添加/删除...|5014, -, "
        "!&Help  帮助...|5014";
    // The index is the kind. Kind 3 has the libraries menu without its Hide entry, made by cutting
    // that prefix off; size() counts bytes, which is right because the whole text is UTF-8.
    const std::string menus[] = {folder,
                                 folder,
                                 folder,
                                 libraries.substr(std::string("&Hide 隐藏|5034, ").size()),
                                 folder,
                                 libraries,
                                 entry,
                                 "Version Check 版本检查|5034, -, !&Help  帮助...|5014",
                                 entry};
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(MenuText(InstructionPopup_Entries(kind)), menus[kind]) << kind;
    // Kind 9 is the first one past the list and must give an empty menu.
    EXPECT_TRUE(InstructionPopup_Entries(9).empty());
}

} // namespace
