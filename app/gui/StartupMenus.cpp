/*
 * Builds complete menu bars out of command ids and bilingual labels, one for the frame without a
 * document and one for file-browser mode. Nothing is bound here: an entry only carries its id, and
 * the frame that gets the bar has to handle it. The bar without a document also ties its
 * recent-files submenu to the shared list, so building it has an effect beyond the returned
 * object.
 */
#include "app/gui/StartupMenus.h"

#include <wx/menu.h>

#include "app/gui/RecentFiles.h"
#include "app/shell/CommandIds.h"
#include "config/io/gui/AiAdjDialog.h"
#include "tools/gui/IOConfigShell.h"

namespace {

// The labels are UTF-8 literals. Converting them explicitly keeps the Chinese text right in any
// locale, which a plain char* conversion to wxString would depend on.
wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

// Makes a new menu at each call, because a wxMenu can belong to only one bar.
wxMenu* HelpMenu()
{
    auto* help = new wxMenu;
    // The text after the tab is the shortcut, which wxWidgets installs by itself, and the letter
    // after & is the mnemonic. Changing a label can therefore change its keys.
    help->Append(Cmd::Help, U8("&Help帮助\tF1"));
    help->AppendSeparator();
    help->Append(Cmd::About, U8("&About关于..."));
    return help;
}

// The bar takes ownership of the menus appended to it, and so does NoDocBar's.
wxMenuBar* FileModeBar()
{
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(Cmd::Exit, U8("E&xit退出\tCtrl+Q"));
    bar->Append(file, U8("&File文件"));
    bar->Append(HelpMenu(), U8("&Help帮助"));
    return bar;
}

wxMenuBar* NoDocBar()
{
    auto* bar = new wxMenuBar;

    auto* file = new wxMenu;
    file->Append(Cmd::New, U8("&New新建\tCtrl+N"));
    file->Append(Cmd::Open, U8("&Open打开...\tCtrl+O"));
    auto* recentMenu = new wxMenu;
    file->AppendSubMenu(recentMenu, U8("Recent &Files最近文件"));
    // The list shows its entries in the first File menu that asks.
    if (CRecentFiles* recent = RecentFiles())
        if (recent->GetMenus().IsEmpty()) {
            // As in wxFileHistory, UseMenu only registers the menu for later changes, so the
            // entries already in the list are added by the second call. The history has to be
            // loaded by then for them to show. When another menu is registered already, this
            // submenu stays empty.
            recent->UseMenu(recentMenu);
            recent->AddFilesToMenu(recentMenu);
        }
    file->Append(Cmd::Save, U8("&Save保存\tCtrl+S"));
    file->Append(Cmd::SaveAs, U8("Save &As另存为...\tCtrl+Shift+S"));
    file->Append(Cmd::Close, U8("&Close关闭\tCtrl+W"));
    file->AppendSeparator();
    file->Append(Cmd::ProjectPassword, U8("Pass&word项目密码..."));
    file->Append(Cmd::ProjectProperties, U8("P&roperties项目属性..."));
    file->Append(Cmd::PrintSetup, U8("Print Set&up打印设置..."));
    file->AppendSeparator();
    file->Append(Cmd::Exit, U8("E&xit退出\tCtrl+Q"));
    bar->Append(file, U8("&File文件"));

    auto* view = new wxMenu;
    // Check items start unticked; their state is not set here.
    view->AppendCheckItem(Cmd::ViewLadder, U8("&Ladder梯形图\tCtrl+1"));
    view->AppendCheckItem(Cmd::ViewStl, U8("S&TL指令表\tCtrl+2"));
    view->AppendCheckItem(Cmd::ViewSymbol, U8("S&ymbols符号表\tCtrl+3"));
    view->AppendCheckItem(Cmd::ViewStatus, U8("St&atus状态表\tCtrl+4"));
    view->AppendCheckItem(Cmd::ViewMemory, U8("&Memory内存表\tCtrl+5"));
    view->AppendCheckItem(Cmd::ViewCross, U8("&Cross Reference交叉引用\tCtrl+6"));
    view->AppendSeparator();
    view->AppendCheckItem(Cmd::WorkspacePane, U8("&Workspace工作区"));
    view->AppendCheckItem(Cmd::OutputPane, U8("&Output输出栏"));
    view->AppendCheckItem(Cmd::BlockTitle, U8("显示块标题栏"));
    view->AppendCheckItem(Cmd::CommentTable, U8("显示注释表"));
    bar->Append(view, U8("&View查看"));

    auto* plc = new wxMenu;
    plc->Append(Cmd::ControllerType, U8("Controller &Type型号..."));
    plc->AppendSeparator();
    plc->Append(Cmd::CompileBlock, U8("Compile &Block编译当前块\tCtrl+F7"));
    plc->Append(Cmd::CompileProject, U8("&Compile All编译全部\tF7"));
    plc->Append(Cmd::RamResource, U8("&RAM Resource内存资源..."));
    plc->Append(Cmd::DeleteComments, U8("&Delete All Comments删除全部注释"));
    plc->AppendSeparator();
    plc->Append(Cmd::CommSettings, U8("Co&mmunications通讯设置..."));
    plc->Append(Cmd::GoOnLine, U8("O&n Line联机"));
    plc->Append(Cmd::GoOffLine, U8("O&ff Line脱机"));
    plc->AppendSeparator();
    plc->Append(Cmd::PlcDownload, U8("Do&wnload下载...\tCtrl+D"));
    plc->Append(Cmd::PlcUpload, U8("&Upload上载...\tCtrl+U"));
    plc->Append(Cmd::PlcRun, U8("&Run运行"));
    plc->Append(Cmd::PlcStop, U8("&Stop停止"));
    plc->AppendCheckItem(Cmd::PlcMonitor, U8("M&onitor监控\tF5"));
    bar->Append(plc, U8("&Controller控制器"));

    auto* tools = new wxMenu;
    tools->Append(Cmd::DeviceConfig, U8("&Device Configuration设备配置"));
    // These two entries are appended by the modules they belong to, so the order of the calls is
    // their order in the menu.
    IOConfig_AppendToolsMenuItem(*tools);
    AiAdj_AppendToolsMenuItem(tools);
    bar->Append(tools, U8("&Tools工具"));

    bar->Append(HelpMenu(), U8("&Help帮助"));
    return bar;
}

} // namespace

wxMenuBar* StartupMenus_MakeBar(ShellMenuBar kind)
{
    // The caller owns the new bar until it hands it to a frame with SetMenuBar, and must be ready
    // for null from the other kinds.
    switch (kind) {
    case ShellMenuBar::NoDoc:
        return NoDocBar();
    case ShellMenuBar::FileMode:
        return FileModeBar();
    default:
        return nullptr;
    }
}
