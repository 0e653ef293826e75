/*
 * Builds the workspace tree as plain nested nodes, without touching a window. WorkspaceTree_Build
 * fills the root from top to bottom: communication, file nodes, device configuration, then the
 * project and the instruction tree, stopping early when there is no document. The instruction tree
 * is made from the element-type catalogue, filtered into folders by group number, plus one call
 * entry for each subroutine. Nodes hold bare pointers to the document's objects and don't keep
 * them alive, so a tree must be rebuilt before its pointers are used once those objects are gone.
 */
#include "editor/views/WorkspaceTree.h"

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/text/SourceText.h"

namespace {

WorkspaceNode Node(int kind, const wxString& label, const wxString& key, int image, void* object = nullptr)
{
    WorkspaceNode node;
    node.kind = kind;
    node.label = label;
    node.key = key;
    node.image = image;
    node.object = object;
    return node;
}

// The flag is what tells the two trees apart: InsKind and TreeKind both count from 0, so kind 2 is
// a category folder here but the symbol folder in the project tree. Code that reads `kind` must
// look at `instruction` first.
WorkspaceNode InsNode(int kind, const wxString& label, const wxString& key, int image)
{
    WorkspaceNode node = Node(kind, label, key, image);
    node.instruction = true;
    return node;
}

// One folder of the instruction tree. An element type belongs to it when its group lies in
// firstGroup .. lastGroup, both ends included; "BitLogic" takes groups 1 and 2, the other folders
// one group each. The ranges don't overlap, so no type is listed twice.
struct InsCategory {
    const char* key;
    const char* label;
    int image;
    int firstGroup;
    int lastGroup;
};

// Folders in the order they stand under the root; groups 0 list nothing.
const InsCategory kCategories[] = {
    {"BitLogic", "位指令", 24, 1, 2},        {"Clock", "实时时钟", 25, 3, 3},
    {"Communications", "通讯指令", 27, 4, 4}, {"Compare", "数据比较", 28, 5, 5},
    {"Convert", "数据转化", 29, 6, 6},       {"Counters", "计数器", 26, 7, 7},
    {"FloatMath", "浮点数学", 32, 8, 8},     {"InterMath", "整数数学", 31, 9, 9},
    {"Interrupt", "中断", 33, 10, 10},       {"LogicalOperat", "逻辑数学", 24, 11, 11},
    {"Move", "数据移动", 34, 12, 12},        {"ProgramControl", "程序控制", 35, 13, 13},
    {"ShiftRotate", "移位", 36, 14, 14},     {"String", "字符", 39, 15, 15},
    {"Table", "数据表", 37, 16, 16},         {"Timers", "定时器", 38, 17, 17},
    {"Other", "其他", 42, 18, 18},
};

// Category 0 is drawn as a contact and 1 as a coil; any other value falls back to the box, so a
// new category still gets a picture.
int EntryImage(uint32_t category, bool enabled)
{
    switch (category) {
    case 0:
        return enabled ? TreeImage::Contact : TreeImage::ContactDisabled;
    case 1:
        return enabled ? TreeImage::Coil : TreeImage::CoilDisabled;
    default:
        return enabled ? TreeImage::Box : TreeImage::BoxDisabled;
    }
}

// Appends to the folder, so the order of the calls is the order of the block types in the tree.
// The label serves as the key too, which means a renamed block is found only under its new label
// after a rebuild. A block whose GetText2() is not empty gets the locked picture.
void AddBlocks(WorkspaceNode& folder, const CProgramBlocks::List& list, int kind)
{
    for (CProgramBlock* block : list) {
        const wxString label = WorkspaceTree_BlockLabel(*block);
        folder.children.push_back(Node(kind, label, label,
                                       block->GetText2().empty() ? TreeImage::Block : TreeImage::LockedBlock, block));
    }
}

// Adds the project node and, beside it under the root, the instruction tree. A locked project
// shows its own node alone: no folders, no tables and no instructions, so nothing of its content
// can be reached through the tree.
void AddProject(CLadderDoc& doc, WorkspaceNode& root)
{
    const bool locked = doc.IsLocked();
    WorkspaceNode project = Node(TreeKind::Project, WorkspaceTree_ProjectLabel(doc), "Project",
                                 locked ? TreeImage::LockedProject : TreeImage::Project, &doc);
    if (!locked) {
        CProgramBlocks* blocks = doc.GetBlocks();
        WorkspaceNode blockFolder =
            Node(TreeKind::BlockFolder, U8("程序块Program Block"), "ProgramBlock", TreeImage::BlockFolder, blocks);
        // Without a block container the folder still appears, empty and with a null object.
        if (blocks) {
            AddBlocks(blockFolder, blocks->MainList(), TreeKind::MainBlock);
            AddBlocks(blockFolder, blocks->InterruptList(), TreeKind::InterruptBlock);
            AddBlocks(blockFolder, blocks->SubroutineList(), TreeKind::SubroutineBlock);
        }
        WorkspaceNode symbols = Node(TreeKind::SymbolFolder, U8("符号表Symbol Table"), "SymbolTable", TreeImage::SymbolFolder);
        if (CSymbolTables* tables = doc.GetSymbolTables())
            for (int i = 0; i < tables->GetCount(); ++i) {
                CSymbolTable* table = tables->GetTable(i);
                // The kind chosen here also decides the popup: the mask of SystemSymbols has no
                // delete bit, the one of UserSymbols has.
                const bool system = table->GetKind() == SymbolTableKind::Blocks;
                const wxString title = table->GetTitle();
                symbols.children.push_back(Node(system ? TreeKind::SystemSymbols : TreeKind::UserSymbols, title, title,
                                                system ? TreeImage::SystemSymbols : TreeImage::UserSymbols, table));
            }
        WorkspaceNode status = Node(TreeKind::StatusFolder, U8("状态表Status Char"), "StatusCharts", TreeImage::StatusFolder);
        if (CStatusTables* tables = doc.GetStatusTables())
            for (int i = 0; i < tables->GetCount(); ++i) {
                CStatusTable* table = tables->GetTable(i);
                const wxString title = table->GetTitle();
                status.children.push_back(Node(TreeKind::StatusChart, title, title, TreeImage::StatusChart, table));
            }
        WorkspaceNode memory = Node(TreeKind::MemoryFolder, U8("数据表Data Block"), "MemoryCharts", TreeImage::MemoryFolder);
        if (CMemoryTables* tables = doc.GetMemoryTables())
            for (int i = 0; i < tables->GetCount(); ++i) {
                CMemoryTable* table = tables->GetTable(i);
                const wxString title = table->GetTitle();
                memory.children.push_back(Node(TreeKind::MemoryTable, title, title, TreeImage::MemoryTable, table));
            }
        // The folders are moved in only when complete; this order is the one shown under the
        // project.
        project.children.push_back(std::move(blockFolder));
        project.children.push_back(std::move(symbols));
        project.children.push_back(std::move(status));
        project.children.push_back(std::move(memory));
        project.children.push_back(
            Node(TreeKind::CrossReference, U8("参考索引Cross Reference"), "CrossReference", TreeImage::CrossReference));
    }
    root.children.push_back(std::move(project));
    if (!locked)
        root.children.push_back(InstructionTree_Build(static_cast<int>(doc.GetPlcType()), &doc));
}

} // namespace

// Looks at direct children only. Keys needn't be unique: all element entries share "InsIns", so a
// search for that key yields just the first. The result points into `children` and becomes invalid
// when that vector grows or is replaced.
const WorkspaceNode* WorkspaceNode::Child(const wxString& childKey, bool instructionNode) const
{
    for (const WorkspaceNode& child : children)
        if (child.instruction == instructionNode && child.key == childKey)
            return &child;
    return nullptr;
}

wxString WorkspaceTree_ProjectLabel(const CLadderDoc& doc)
{
    wxString title = doc.GetTitle();
    // Searches from the end, so "line.v2.prj" keeps "line.v2"; a title without a dot is used
    // whole.
    const int dot = title.Find('.', true);
    if (dot != wxNOT_FOUND)
        title.Truncate(dot);
    return title + "(PlcCore:" + PlcModule_DisplayName(static_cast<int>(doc.GetPlcType())) + ")";
}

wxString WorkspaceTree_BlockLabel(const CProgramBlock& block)
{
    return block.GetName() + "(" + block.GetShortName() + ")";
}

bool WorkspaceTree_Build(const WorkspaceSource& source, WorkspaceNode& root)
{
    // Replaces whatever the root held before, so the same root can be passed again for a rebuild.
    root = Node(TreeKind::Plain, "TreeBorwRoot", "TreeBorwRoot", TreeImage::Project);
    root.children.push_back(Node(TreeKind::Communication, U8("上位机通讯设置PC Communications Set"), "CommunicationBlock",
                                 TreeImage::Communication));
    if (source.fileBrowserMode) {
        root.children.push_back(Node(TreeKind::Communication, U8("文件管理"), "fs_brown", TreeImage::Project));
        root.children.push_back(Node(TreeKind::Communication, U8("文件转Execl"), "fs_convert", TreeImage::CrossReference));
    }
    CLadderDoc* doc = source.doc;
    if (!doc)
        return false;

    if (source.hasConfig) {
        WorkspaceNode system = Node(TreeKind::SystemBlock, U8("系统参数System Block"), "SystemBlock", TreeImage::SystemBlock);
        // Pages before the first group stand directly under the system node.
        WorkspaceNode* parent = &system;
        uint32_t n = 0;
        for (const WorkspaceConfigEntry& entry : source.config) {
            // The label is shown as it stands: separators in it shift nothing.
            WorkspaceNode node = Node(entry.group ? TreeKind::Plain : TreeKind::ConfigPage, entry.label, entry.label, 0);
            // Groups and pages are counted together, so the tag minus WorkspacePageTag is the
            // index in source.config. For a page, a group and a page the tags are 0x55AA00,
            // 0x55AA01 and 0x55AA02.
            node.tag = WorkspacePageTag + n++;
            node.picture = entry.picture;
            if (entry.group) {
                system.children.push_back(std::move(node));
                parent = &system.children.back();
            } else {
                parent->children.push_back(std::move(node));
            }
        }
        root.children.push_back(std::move(system));
    }

    // Type numbers from the "not set" id upwards count as no model. Such a document gets neither a
    // project nor an instruction tree, yet the result is still true.
    const bool modelSet = doc->GetPlcType() < static_cast<uint32_t>(PlcModule_IdNotSet());
    if (modelSet && doc->IsOpen()) {
        AddProject(*doc, root);
    } else if (modelSet) {
        WorkspaceNode project = Node(TreeKind::Project, WorkspaceTree_ProjectLabel(*doc), "Project", TreeImage::Project, doc);
        // The placeholder has the key of the real block folder, so a search for "ProgramBlock"
        // succeeds here too; its kind is Plain, which has no popup.
        project.children.push_back(Node(TreeKind::Plain, U8("空"), "ProgramBlock", TreeImage::BlockFolder, doc->GetBlocks()));
        root.children.push_back(std::move(project));
    }
    return true;
}

int InstructionTree_FirstCallId()
{
    // Element ids end below ElemType_Count(), so call ids can't meet them. With a count of 300,
    // calls would start at 500 and subroutine 3 would get 503. The ids shift when the count
    // changes, so they are no good for storing.
    return ElemType_Count() + 200;
}

int InstructionTree_CallId(uint32_t number)
{
    return InstructionTree_FirstCallId() + static_cast<int>(number);
}

std::vector<WorkspaceNode> InstructionTree_CallEntries(const CLadderDoc* doc)
{
    std::vector<WorkspaceNode> entries;
    const CProgramBlocks* blocks = doc ? doc->GetBlocks() : nullptr;
    if (!blocks)
        return entries;
    for (CProgramBlock* block : blocks->SubroutineList()) {
        WorkspaceNode entry = InsNode(InsKind::Entry, WorkspaceTree_BlockLabel(*block), "InsInsSub",
                                      block->GetText2().empty() ? TreeImage::Call : TreeImage::LockedCall);
        // The id carries the subroutine's number and is all that identifies the call; the node's
        // object stays null.
        entry.elementId = InstructionTree_CallId(block->GetNumber());
        entry.enabled = true;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The model doesn't change which entries are listed, only whether each is enabled and which
// picture it gets. The catalogue is walked once per folder, so entries stand in id order, and a
// type whose group is in no folder's range doesn't appear.
WorkspaceNode InstructionTree_Build(int model, const CLadderDoc* doc)
{
    WorkspaceNode root =
        InsNode(InsKind::Root, wxString::Format(U8("指令(CPU%s)"), PlcModule_DisplayName(model)), "InsRoot", TreeImage::InsRoot);
    root.children.push_back(InsNode(InsKind::Favorites, U8("收藏"), "Favorites", TreeImage::Favorites));
    for (const InsCategory& category : kCategories) {
        WorkspaceNode folder = InsNode(InsKind::Category, U8(category.label), category.key, category.image);
        for (int id = ElemType_First; id < ElemType_Count(); ++id) {
            const int group = static_cast<int>(ElemDesc_GetGroup(id));
            if (group < category.firstGroup || group > category.lastGroup)
                continue;
            const bool enabled = PlcModule_InstEnabled(model, static_cast<uint32_t>(id));
            WorkspaceNode entry =
                InsNode(InsKind::Entry, ElemType_NameOf(id), "InsIns", EntryImage(ElemDesc_GetCategory(id), enabled));
            entry.elementId = id;
            entry.enabled = enabled;
            folder.children.push_back(std::move(entry));
        }
        root.children.push_back(std::move(folder));
    }
    root.children.push_back(InsNode(InsKind::Libraries, U8("功能库"), "Libraries", TreeImage::Libraries));
    WorkspaceNode calls = InsNode(InsKind::CallFolder, U8("子程序"), "CallSubroutines", TreeImage::InsRoot);
    calls.children = InstructionTree_CallEntries(doc);
    root.children.push_back(std::move(calls));
    return root;
}
