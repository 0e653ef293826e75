/*
 * Turns the kind of a tree node into popup menu data. A table gives each kind a bit mask, and the
 * entry builders test the bits in turn, so the order of the tests is the order on screen, whatever
 * the bit values. Project menus then take their enabled states from a rule function that can be
 * asked again later, while instruction menus disable entries by command id. Nothing is kept
 * between calls; a menu is built anew and returned by value.
 */
#include "editor/views/WorkspacePopup.h"

#include <iterator>

#include "editor/views/WorkspaceTree.h"
#include "support/text/SourceText.h"

namespace {

TreeMenuEntry Item(const char* label, int id, const char* help = "")
{
    TreeMenuEntry entry;
    entry.label = U8(label);
    entry.id = id;
    entry.help = U8(help);
    return entry;
}

TreeMenuEntry TreeSeparator()
{
    TreeMenuEntry entry;
    entry.type = TreeMenuEntry::Separator;
    return entry;
}

TreeMenuEntry Insert(std::vector<TreeMenuEntry> items)
{
    TreeMenuEntry entry;
    entry.type = TreeMenuEntry::Submenu;
    entry.label = U8("insert 插入...");
    entry.items = std::move(items);
    return entry;
}

// Indexed by TreeKind, so the order must follow that enum. Kind 12 (system symbols) has 0x96 =
// 0x80 + 0x10 + 0x4 + 0x2: rename, insert table, clipboard and open. Kind 13 (user symbols) has
// 0xD6, which adds 0x40, the delete entry.
const uint32_t kProjectMasks[16] = {0x1,   0x8,   0x10,  0x20,  0x400, 0x1000, 0x2,  0x2,
                                    0x800, 0x3CE, 0x3CE, 0x3CE, 0x96,  0xD6,   0xE6, 0x4C6};
// Indexed by InsKind. The bits have their own meaning here: 0x2 is Hide in this table but Open in
// the project masks.
const uint32_t kInstructionMasks[9] = {0x2, 0x2, 0x2, 0x41, 0x2, 0x43, 0x3, 0x81, 0x3};

} // namespace

uint32_t ProjectPopup_Mask(int kind)
{
    // Kinds without a row, such as TreeKind::Plain (16), get mask 0 and therefore an empty menu.
    return kind >= 0 && kind < static_cast<int>(std::size(kProjectMasks)) ? kProjectMasks[kind] : 0;
}

std::vector<TreeMenuEntry> ProjectPopup_Entries(int kind, const wxString& key, bool locked)
{
    const uint32_t mask = ProjectPopup_Mask(kind);
    std::vector<TreeMenuEntry> menu;
    if (mask & 0x800) {
        menu.push_back(Item("On line", TreeCmd::OnLine, "Open Communication, place controller to on line status"));
        menu.push_back(Item("Off line", TreeCmd::OffLine, "Break Communication,  place controller to off line status"));
        menu.push_back(TreeSeparator());
        TreeMenuEntry settings = Item("PC Communication Set...", TreeCmd::CommSettings,
                                      "Set computer communication param to communicate controller.");
        settings.picture = 83;
        menu.push_back(settings);
    }
    if (mask & 0x1000) {
        menu.push_back(Item("&Open打开", TreeCmd::Open));
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Inport...导入", TreeCmd::Import));
        menu.push_back(Item("&Export...导出", TreeCmd::Export));
    }
    if (mask & 0x1) {
        // Leaves before the enable loop at the end, so the unlock entry keeps its default state,
        // enabled.
        if (locked)
            return {Item("Unlock Passwrod(解除工程密码)", TreeCmd::FilePassword, "解除工程文档密码.")};
        menu.push_back(Item("Change Type... 更改型号...", TreeCmd::ChangeType));
        menu.push_back(TreeSeparator());
        menu.push_back(Item("Passwrod(工程密码)", TreeCmd::FilePassword, "设置工程文档打开密码."));
        menu.push_back(Item("Properties(工程说明)", TreeCmd::ProjectProperties, "工程文档注释..."));
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Inport...导入", TreeCmd::Import));
        menu.push_back(Item("&Export...导出", TreeCmd::Export));
    }
    if (mask & 0x2)
        menu.push_back(Item("&Open打开", TreeCmd::Open));
    if (mask & 0x4) {
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Cut 剪切       Ctrl+X", TreeCmd::Cut));
        menu.push_back(Item("&Copy拷贝       Ctrl+C", TreeCmd::Copy));
        menu.push_back(Item("&Paste粘贴      Ctrl+V", TreeCmd::Paste));
        menu.push_back(TreeSeparator());
    }
    if (mask & 0x8)
        menu.push_back(Insert({Item("Cycle Block    循环程序", TreeCmd::InsertMain),
                               Item("interrupt Block 中断程序", TreeCmd::InsertInterrupt),
                               Item("subroutine Block子程序", TreeCmd::InsertSubroutine)}));
    if (mask & 0x10)
        menu.push_back(Insert({Item("Table      符合表", TreeCmd::NewSymbolTable),
                               Item("Rungbench系统符号表", TreeCmd::LoadSystemSymbols)}));
    if (mask & 0x20)
        menu.push_back(Insert({Item("Chart 监控表", TreeCmd::NewStatusChart)}));
    if (mask & 0x400)
        menu.push_back(Insert({Item("Memory 内存表", TreeCmd::NewMemoryTable)}));
    if (mask & 0x40) {
        TreeMenuEntry entry = Item("Delete ", TreeCmd::Delete);
        // Block nodes use their label as key, so a block "Pump(SBR3)" gives "Delete Pump(SBR3)".
        entry.label += key;
        menu.push_back(entry);
    }
    if (mask & 0x80) {
        menu.push_back(TreeSeparator());
        menu.push_back(Item("Rename 重命名", TreeCmd::Rename));
    }
    if (mask & 0x100) {
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Export...导出", TreeCmd::Export));
    }
    if (mask & 0x200) {
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Properties...属性...", TreeCmd::Properties));
    }
    // The update rules decide the starting state too.
    for (TreeMenuEntry& entry : menu) {
        // Submenus are passed over and their items stay enabled, which agrees with the rules while
        // not monitoring. Monitoring is passed as false, so a caller that is monitoring must ask
        // ProjectPopup_IsEnabled again for the live state.
        if (entry.type == TreeMenuEntry::Item)
            entry.enabled = ProjectPopup_IsEnabled(entry.id, kind, false);
    }
    return menu;
}

bool ProjectPopup_IsEnabled(int id, int kind, bool monitoring)
{
    switch (id) {
    case TreeCmd::ChangeType:
        return false;
    case TreeCmd::Cut:
    case TreeCmd::Copy:
    case TreeCmd::Paste:
    case TreeCmd::InsertMain:
    case TreeCmd::InsertSubroutine:
    case TreeCmd::InsertInterrupt:
    case TreeCmd::Rename:
    case TreeCmd::Import:
        return !monitoring;
    // The one command whose answer depends on the node kind: the main block can't be deleted,
    // interrupt and subroutine blocks only while not monitoring, and tables at any time.
    case TreeCmd::Delete:
        if (kind == TreeKind::MainBlock)
            return false;
        if (kind == TreeKind::InterruptBlock || kind == TreeKind::SubroutineBlock)
            return !monitoring;
        return true;
    default:
        return true;
    }
}

uint32_t InstructionPopup_Mask(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kInstructionMasks)) ? kInstructionMasks[kind] : 0;
}

std::vector<TreeMenuEntry> InstructionPopup_Entries(int kind)
{
    const uint32_t mask = InstructionPopup_Mask(kind);
    std::vector<TreeMenuEntry> menu;
    if (mask & 0x100)
        menu.push_back(Item("&Delete 删除", TreeCmd::Unhandled));
    if (mask & 0x2)
        menu.push_back(Item("&Hide 隐藏", TreeCmd::Unhandled));
    // A comparison, not a bit test; in the table only 0x81 (kind 7) reaches it.
    if (mask >= 0x80)
        menu.push_back(Item("Version Check 版本检查", TreeCmd::Unhandled));
    if (mask & 0x40) {
        menu.push_back(Item("Creat &Library...创建库...", TreeCmd::About));
        menu.push_back(Item("&Add/Remove Libraries...添加/删除...", TreeCmd::About));
    }
    if (mask & 0x1) {
        menu.push_back(TreeSeparator());
        menu.push_back(Item("&Help  帮助...", TreeCmd::About));
    }
    // Selects by id, so the libraries kind (0x41) ends up with both library entries and the help
    // entry disabled, while entries with the Unhandled id stay enabled.
    for (TreeMenuEntry& entry : menu)
        if (entry.id == TreeCmd::About)
            entry.enabled = false;
    return menu;
}
