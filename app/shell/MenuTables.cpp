/*
 * Describes the shell's menus, menu bars and toolbars as constant tables and hands them out by id.
 * Small constexpr helpers build the rows, so that each table states just what differs. Bar rows
 * name the menu under a title, and menu rows can name further menus, so a builder walks from
 * MenuBar_Rows to Menu_Rows and on through the nested ids. The answers point into static tables,
 * so the caller frees nothing. An id without a table gives a null pointer and a count of 0.
 */
#include "app/shell/MenuTables.h"

#include <wx/translation.h>

namespace {

constexpr MenuPicture NoPicture {};
// The number counts within the set named beside it, so Main(9) and LadderTool(9) are different
// pictures. No range is checked here.
constexpr MenuPicture Main(int n)
{
    return {PictureSet::Main, n};
}
// Stores the enumerator as a plain int, so pictures of each set share one type; the set must be
// looked at before the number is used.
constexpr MenuPicture Own(OwnPicture p)
{
    return {PictureSet::Own, static_cast<int>(p)};
}
constexpr MenuPicture LadderTool(int n)
{
    return {PictureSet::LadderTool, n};
}

// MenuId::Count fills the submenu field of rows that have none. It is no real menu, and Menu_Rows
// answers it with an empty table.
constexpr MenuRow Item(int id, const char* label, const char* help, MenuPicture picture = NoPicture)
{
    return {id, label, help, MenuItemKind::Normal, false, picture, MenuId::Count, false};
}
// Differs from Item in the flag for translated texts. wxTRANSLATE merely marks a string for the
// catalogue and leaves it unchanged, so the lookup has to happen when the menu is built.
constexpr MenuRow ItemT(int id, const char* label, const char* help, MenuPicture picture = NoPicture)
{
    return {id, label, help, MenuItemKind::Normal, true, picture, MenuId::Count, false};
}
// Takes no picture, unlike Item; checkable rows carry NoPicture.
constexpr MenuRow Check(int id, const char* label, const char* help)
{
    return {id, label, help, MenuItemKind::Check, false, NoPicture, MenuId::Count, false};
}
constexpr MenuRow CheckT(int id, const char* label, const char* help)
{
    return {id, label, help, MenuItemKind::Check, true, NoPicture, MenuId::Count, false};
}
// The id belongs to the entry that opens the submenu, so that entry can be enabled or disabled
// like a command.
constexpr MenuRow Holder(int id, const char* label, MenuId sub)
{
    return {id, label, "", MenuItemKind::Submenu, false, NoPicture, sub, false};
}
// Unlike Holder, it has no label and no id of its own, just the menu whose rows are meant.
constexpr MenuRow Include(MenuId sub)
{
    return {-1, "", "", MenuItemKind::Include, false, NoPicture, sub, false};
}
constexpr MenuRow Separator {-1, "", "", MenuItemKind::Separator, false, NoPicture, MenuId::Count, false};
// Differs from Separator in the last flag alone. In kHelp it stands before the 6082 row, which has
// the same flag, so both are treated alike.
constexpr MenuRow SeparatorNotInFileMode {-1, "", "", MenuItemKind::Separator, false, NoPicture, MenuId::Count, true};

// The library's any-id value: the holder gets a generated id.
constexpr int kAnyId = -1;

// The part of a label after the tab is the shortcut, which wxWidgets reads from the text itself,
// so editing a label can change a key. The 6399 row is the one translated entry among fixed
// two-language labels.
const MenuRow kFile[] = {
    Item(5002, "&New Project(新建)...\tCtrl+N", "Create a new project(创建新工程)", Own(OwnPicture::NewProject)),
    Item(5000, "&Open Project(打开)...\tCtrl+O", "Open an existing project(打开工程)", Own(OwnPicture::OpenProject)),
    Item(6068, "Open Upload (上载打开)",
         "Upload the project from VN5 then Open the project(从VN5中上载工程，然后打开工程)", Main(9)),
    Item(5001, "&Close Project(关闭)", "Close an open project(关闭工程)"),
    Separator,
    Item(5003, "&Save Project(保存)\tCtrl+S", "Save the project(保存工程)", Own(OwnPicture::SaveProject)),
    Item(5004, "Save Project &As(另存为)...", "Save the project with a new name(以新工程名另存)"),
    Separator,
    ItemT(6399, wxTRANSLATE("Firmware &Upgrad..."), wxTRANSLATE("New Firmware Upgrad")),
    Separator,
    Include(MenuId::Project),
    Separator,
    Item(5010, "&Print(打印)...", "Print all or parts of the current display.", Own(OwnPicture::Print)),
    Item(5011, "&Setup(打印设置)", "Print &Setup(打印设置)...", Own(OwnPicture::PrintSetup)),
    Item(5013, "Pre&view(打印预览)", "Print Pre&view(打印预览)", Own(OwnPicture::PrintPreview)),
    Separator,
    Holder(kCmdRecentFilesMenu, "Most Recent Files(最近工程)", MenuId::RecentFiles),
    Separator,
    Item(5006, "&Exit(退出)\tAlt+X", "退出应用程序。"),
};

// Included in kFile between two separators. The standard toolbar also offers 6050, but with a
// picture from another set, so a changed picture has to be set in both places.
const MenuRow kProject[] = {
    Item(6008, "Passwrod(工程密码)", "设置工程文档打开密码."),
    Item(6050, "Properties(工程说明)", "工程文档注释...", LadderTool(6)),
};

// The entry 6017 that opens the wire submenu falls under the ladder-edit rule of CommandRules_For,
// as do 6014, 6015 and 6034 to 6036. They are therefore enabled and disabled together with the
// wire commands. 6013 lies outside that range.
const MenuRow kEdit[] = {
    Item(5007, "&Undo(取消)\tCtrl+Z", "取消上一次操作"),
    Separator,
    Item(5031, "Cu&t(剪切)\tCtrl+X", "剪切选定的内容。", Own(OwnPicture::Cut)),
    Item(5032, "&Copy(拷贝)\tCtrl+C", "拷贝选定的内容到剪贴板。", Own(OwnPicture::Copy)),
    Item(5033, "&Paste(粘贴)\tCtrl+V", "粘贴剪贴板中的内容到当前光标处。", Own(OwnPicture::Paste)),
    Item(6014, "&Delete(删除)\tDel", "删除选定对象。"),
    Separator,
    Item(6015, "&Insert(插入)...\tIns", "显示插入多行多列对话框。"),
    Separator,
    Item(6034, "Contacts(触点)...\tF6", "显示触点类型指令选取对话框。", Main(43)),
    Item(6035, "Coils(线圈)...\tF7", "显示继电器类型指令选取对话框。", Main(42)),
    Item(6036, "Boxes(功能)...\tF8", "显示功能框指令选取对话框。", Main(44)),
    Holder(6017, "&Wire(画线)", MenuId::Wire),
    Separator,
    Item(6013, "&Delete Comment(删除所有程序块注释)", "删除所有程序块注释。"),
    Separator,
    Include(MenuId::Find),
};

// Each delete command is the matching add command plus 4, and its picture number is one higher:
// left is 6018 with picture 48, delete left is 6022 with picture 49. The shortcut is the same
// arrow with Shift added.
const MenuRow kWire[] = {
    Item(6018, "&Left(左连接)\tCtrl+Left", "当前光标左侧添加横线。", Main(48)),
    Item(6019, "&Right(右连接)\tCtrl+Right", "当前光标右侧添加横线。", Main(57)),
    Item(6020, "&Up(上连接)\tCtrl+Up", "当前光标处添加上竖线。", Main(59)),
    Item(6021, "&Down(下连接)\tCtrl+Down", "当前光标处添加下竖线。", Main(45)),
    Separator,
    Item(6022, "Delete Left(删除左连接)\tShift+Ctrl+Left", "删除光标左侧横线。", Main(49)),
    Item(6023, "Delete Right(删除右连接)\tShift+Ctrl+Right", "删除光标右侧横线。", Main(58)),
    Item(6024, "Delete Up(删除上连接)\tShift+Ctrl+Up", "删除光标处的上连线。", Main(60)),
    Item(6025, "Delete Down(删除下连接)\tShift+Ctrl+Down", "删除光标处的下连线。", Main(46)),
};

// Included by both kEdit and kTableEdit, so a row changed here changes in both menus.
const MenuRow kFind[] = {
    Item(5035, "&Find(查找)\tCtrl+F", "更加元件名称查找."),
    Item(5036, "&Replace(替换)\tCtrl+R", "替换梯形图中的元件。"),
    Item(6037, "&Go to...(定位)...\tCtrl+G", "定位到梯形图。"),
};

// Takes the place of kEdit on the symbol bar. Undo is repeated here because kTableItems does not
// have it.
const MenuRow kTableEdit[] = {
    Item(5007, "&Undo(取消)\tCtrl+Z", "取消上一次操作。"),
    Separator,
    Include(MenuId::TableItems),
    Separator,
    Include(MenuId::Find),
};

// The two entries that open submenus use kAnyId, so code cannot reach them through a fixed command
// id; the rows below them have fixed ones.
const MenuRow kTableItems[] = {
    Item(5031, "Cu&t(剪切)\tCtrl+X", "剪切选定的内容到剪切板。", Own(OwnPicture::Cut)),
    Item(5032, "&Copy(拷贝)\tCtrl+C", "拷贝选定的内容到剪切板。", Own(OwnPicture::Copy)),
    Item(5033, "&Paste(粘贴)\tCtrl+V", "粘贴剪切板内容到当前光标处。", Own(OwnPicture::Paste)),
    Item(5037, "&Select All(全选)\tCtrl+A", "全部选择。"),
    Separator,
    Holder(kAnyId, "&Insert插入", MenuId::TableInsert),
    Holder(kAnyId, "&Delete删除", MenuId::TableDelete),
};

// The ids run on into kTableDelete: 6174 to 6176 here, 6177 and 6178 there.
const MenuRow kTableInsert[] = {
    Item(6174, "&Row(行)", ""),
    Separator,
    Item(6175, "&NewSymbolTable(新符号表)", ""),
    Item(6176, "&Rungbench系统符号表", ""),
};

const MenuRow kTableDelete[] = {
    Item(6177, "&Selection(选定)", ""),
    Separator,
    Item(6178, "&Table(当前表)", ""),
};

// The first six rows are the view toggles 6040 to 6045, listed in a different order from their
// ids. The seventh toggle, 6046, has no row here and is offered by the standard toolbar.
const MenuRow kView[] = {
    Check(6044, "&Ladder View(梯形图视图)", "Toggles the Ladder Diagram(梯形图编辑)"),
    Check(6045, "&STL View(语句表视图)", "Toggles the STL View(指令表显示)"),
    Check(6042, "&Memory View 内存表", ""),
    Check(6040, "&Symbol View 符合表", ""),
    Check(6041, "&Cross Referece索引参考", ""),
    Check(6043, "&Status View 状态表", ""),
    Separator,
    Item(6012, "&Options(注释选项)...", "Change Options for the Ladder Diagram(修改梯形图显示注释)"),
    Separator,
    Holder(6051, "Frame(视图)", MenuId::ViewFrame),
    Holder(6056, "Tools(工具)", MenuId::ViewTools),
};

const MenuRow kViewFrame[] = {
    Check(6052, "&Navigation bar(导航)", "无用菜单。"),
    Check(6053, "&Tree(工程/指令树)", "显示或关闭工程/指令树"),
    Check(6054, "&Output bar(输出视图)", "显示或关闭输出窗口."),
    Separator,
    Item(6055, "&Reset All(复位视图)", "无用菜单。"),
};

// 6059 is a normal item among checkable ones, so code that ticks these rows must leave it out:
// wxWidgets asserts when an uncheckable item is checked.
const MenuRow kViewTools[] = {
    Check(6057, "&Standard(标准)", "无用菜单。"),
    Check(6058, "&Debug(调试)", "无用菜单。"),
    Item(6059, "&Commo(导航)", "无用菜单。"),
    Check(6060, "&Instruction(指令)", "无用菜单。"),
    Separator,
    Item(6061, "&Reset All(复位)", "无用菜单。"),
};

// Copied into kPlc, kPlcNoDoc and kDevCfgCtrl. It has to stay above them, since their initialisers
// read it and objects in one source file are initialised in order of definition.
const MenuRow kDeviceConfigItem =
    Check(6047, "&VN5 Configuration(VN5配置)", "Toggles the Device Configuration View(VN5 Configuration)");

// The menu for bars with a document. Compared with kPlcNoDoc it adds the run, transfer, compile
// and type commands between the shared first and last rows.
const MenuRow kPlc[] = {
    Include(MenuId::PcComm),
    Separator,
    Item(6062, "&RUN(运行)\tF5", "Place the VN5 module in run mode(置VN5逻辑模块为运行模式)", Main(10)),
    Item(6063, "&Stop(停止)", "Place the VN5 module in stop mode(置VN5逻辑模块为停止模式)", Main(11)),
    Separator,
    Item(6071, "&Clear(清除)", ""),
    Item(6070, "&PowerOn Reset(带电重启)", "Power On Reset VN5(VN5下载参数后需重启VN5)"),
    Separator,
    Item(6065, "&DownLoad(下载程序至VN5)", "Download to VN5(从PC下载到VN5)", Main(8)),
    Item(6066, "&UpLoad(上载程序至PC)", "upload 从VN5上载到PC", Main(9)),
    Separator,
    Item(6038, "Compile Current Ladder(编译当前梯形图)...", "Compiles current ladder.编译当前梯形图", Main(1)),
    Item(6039, "Compile Project(编译工程)...", "Compiles the Project编译工程.", Main(2)),
    Separator,
    Item(6132, "&Type(VN5型号)", "VN5 type (VN5型号)"),
    Separator,
    kDeviceConfigItem,
};

const MenuRow kPlcNoDoc[] = {
    Include(MenuId::PcComm),
    Separator,
    kDeviceConfigItem,
};

// Includes the connection rows that kPlc has too, so on the document and symbol bars their ids
// occur twice. A search of the whole bar by id finds just one of the two entries.
const MenuRow kDebug[] = {
    Check(6064, "&RUN(监控)\tF9", "Start Ladder Debug Mode(开始梯形图监控)"),
    Separator,
    Include(MenuId::PcComm),
};

// Shared by the document, no-document, symbol, frame and device configuration bars, so an entry
// added here appears on all five.
const MenuRow kTools[] = {
    ItemT(6272, wxTRANSLATE("&Option..."), ""),
    Separator,
    ItemT(6273, wxTRANSLATE("Sd file ..."), ""),
    Separator,
    CheckT(6274, wxTRANSLATE("Info Out Bar"), ""),
    CheckT(6275, wxTRANSLATE("TreeBrow"), ""),
    ItemT(6276, wxTRANSLATE("TreeBrow Width..."), wxTRANSLATE("TreeBrow Width....")),
};

// Has the id of the Exit row in kFile but a translated label. It closes kDevCfgFile and kSdFile
// and is the whole of kFileModeFile, and must be defined before them because they copy it.
const MenuRow kExitT = ItemT(5006, wxTRANSLATE("E&xit\tAlt-X"), "");

// Reuses the ids 5000 to 5004 of kFile with wording for configuration files. A handler or rule
// that looks at the id alone cannot tell the two apart; it needs to know which window the command
// came from.
const MenuRow kDevCfgFile[] = {
    ItemT(5002, wxTRANSLATE("&New\tCtrl-N"), wxTRANSLATE("Create a new device configuration file")),
    ItemT(5000, wxTRANSLATE("&Open\tCtrl-O"), wxTRANSLATE("Open an exisiting device configuration file")),
    ItemT(6391, wxTRANSLATE("Open UpLoad(&U)\tCtrl-U"), wxTRANSLATE("Open device configuration data of uploaded")),
    ItemT(5001, wxTRANSLATE("File &Close"), wxTRANSLATE("Close an device configuration file")),
    Separator,
    ItemT(5003, wxTRANSLATE("&Save"), wxTRANSLATE("Save the device configuration file")),
    ItemT(5004, wxTRANSLATE("Save &As..."), wxTRANSLATE("Save the device configuration file with a new name.")),
    Separator,
    ItemT(6399, wxTRANSLATE("Firmware &Upgrad..."), wxTRANSLATE("New Firmware Upgrad")),
    Separator,
    ItemT(6271, wxTRANSLATE("&Direction set..."), ""),
    Separator,
    kExitT,
};

// 6065, 6066 and 6070 are the ids kPlc uses for download, upload and power-on reset, here worded
// for parameters. Their picture numbers match those in kPlc.
const MenuRow kDevCfgCtrl[] = {
    Include(MenuId::PcComm),
    Separator,
    ItemT(6070, wxTRANSLATE("PowerOn Reset"), wxTRANSLATE("PowerOn Reset controller")),
    Separator,
    ItemT(6065, wxTRANSLATE("Write all"), wxTRANSLATE("Write all parameters to controller"), Main(8)),
    ItemT(6066, wxTRANSLATE("Read all"), wxTRANSLATE("Read all parameters to computer"), Main(9)),
    Separator,
    ItemT(6392, wxTRANSLATE("Firmware version"), wxTRANSLATE("Firmware version")),
    Separator,
    kDeviceConfigItem,
};

// Used in two ways: included as rows by kPlc, kPlcNoDoc, kDebug and kDevCfgCtrl, and hung directly
// under a title on the SD browser bar. It therefore must make sense as a complete menu too.
const MenuRow kPcComm[] = {
    ItemT(6077, wxTRANSLATE("On line"), wxTRANSLATE("Open Communication, place controller to on line status")),
    ItemT(6078, wxTRANSLATE("Off line"), wxTRANSLATE("Break Communication,  place controller to off line status")),
    Separator,
    ItemT(6076, wxTRANSLATE("PC Communication Set..."),
          wxTRANSLATE("Set computer communication param to communicate controller."), Main(83)),
};

const MenuRow kHelp[] = {
    Item(5015, "&Help(帮助文档)\tF1", "联机帮助文档 KavelStudio联机帮助文档。"),
    Separator,
    Item(6080, "&Welcome(欢迎)", "Welcome Frame(欢迎页面) KavelStudio软件快速指南。"),
    SeparatorNotInFileMode,
    {6082, "&Upata(更新)", "Upata KavelStudioUpata", MenuItemKind::Normal, false, NoPicture, MenuId::Count, true},
    Separator,
    Item(5014, "&About(关于)", "Displays KavelStudio软件信息。"),
};

// The whole label, Chinese part included, is the key looked up in the translation catalogue, so
// changing any of it loses the existing translation.
const MenuRow kWindow[] = {
    ItemT(6518, wxTRANSLATE("Cl&ose关闭当前窗口"), ""),
    ItemT(6519, wxTRANSLATE("Close All关闭所有窗口"), ""),
    Separator,
    ItemT(6520, wxTRANSLATE("&Next下一窗口"), ""),
    ItemT(6521, wxTRANSLATE("&Previous前一窗口"), ""),
};

const MenuRow kFileModeFile[] = {kExitT};

// Opening has its own id 6277 here, so it is not confused with the project command 5000, although
// both show Ctrl-O or Ctrl+O.
const MenuRow kSdFile[] = {
    ItemT(6277, wxTRANSLATE("&Open\tCtrl-O"), wxTRANSLATE("Open an exisiting sd file...")),
    Separator,
    ItemT(6278, wxTRANSLATE("&Export..."), wxTRANSLATE("Export sd file data to excel file ")),
    Separator,
    kExitT,
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added. Just arrays of static storage may be passed, because the result keeps a pointer
// to them.
template <std::size_t N>
constexpr MenuTable Rows(const MenuRow (&rows)[N])
{
    return {rows, N};
}

template <std::size_t N>
constexpr MenuBarTable Bar(const MenuBarRow (&rows)[N])
{
    return {rows, N};
}

template <std::size_t N>
constexpr ToolTable Tools(const ToolRow (&rows)[N])
{
    return {rows, N};
}

// The titles below are copied into several bars, so they are defined first. Changing a label here
// changes it on each bar that uses the constant.
const MenuBarRow kFileTitle {"&File文件", false, MenuId::File};
const MenuBarRow kEditTitle {"&Edit编辑", false, MenuId::Edit};
const MenuBarRow kViewTitle {"&View视图", false, MenuId::View};
const MenuBarRow kToolsTitle {wxTRANSLATE("&Tools"), true, MenuId::Tools};
const MenuBarRow kWindowTitle {"&Window窗口", false, MenuId::Window};
const MenuBarRow kHelpTitle {"&Help帮助", false, MenuId::Help};
// Reads the same on screen as the title for MenuId::Plc in the document bar; the menu behind it is
// the difference.
const MenuBarRow kPlcNoDocTitle {"&VN5控制器", false, MenuId::PlcNoDoc};

const MenuBarRow kNoDocBar[] = {kFileTitle, kEditTitle, kPlcNoDocTitle, kViewTitle, kToolsTitle, kWindowTitle,
                                kHelpTitle};
const MenuBarRow kDocumentBar[] = {kFileTitle, kEditTitle, {"&VN5控制器", false, MenuId::Plc},
                                   {"&Debug监控", false, MenuId::Debug}, kViewTitle, kToolsTitle, kWindowTitle,
                                   kHelpTitle};
// The document bar with TableEdit in place of Edit; the other titles and their order are the same,
// so a change to one bar usually concerns both.
const MenuBarRow kSymbolBar[] = {kFileTitle, {"&Edit编辑", false, MenuId::TableEdit},
                                 {"&VN5控制器", false, MenuId::Plc}, {"&Debug监控", false, MenuId::Debug},
                                 kViewTitle, kToolsTitle, kWindowTitle, kHelpTitle};
// The no-document bar without its Edit title.
const MenuBarRow kFrameBar[] = {kFileTitle, kPlcNoDocTitle, kViewTitle, kToolsTitle, kWindowTitle, kHelpTitle};
const MenuBarRow kFileModeBar[] = {{wxTRANSLATE("&File"), true, MenuId::FileModeFile}, kHelpTitle};
// The file-mode bar with the connection menu added between File and Help.
const MenuBarRow kSdBrowserBar[] = {{wxTRANSLATE("&File"), true, MenuId::FileModeFile},
                                    {"&VN5控制器", false, MenuId::PcComm}, kHelpTitle};
// MenuId::SdFormatSet has no rows in this table set, so Menu_Rows gives an empty table for it and
// a builder must accept a title with nothing under it.
const MenuBarRow kSdFileBar[] = {{wxTRANSLATE("&File"), true, MenuId::SdFile},
                                 {wxTRANSLATE("Format Set"), true, MenuId::SdFormatSet}, kHelpTitle};
// Help has a translated title here, yet opens the same MenuId::Help as kHelpTitle, whose rows keep
// their fixed texts.
const MenuBarRow kDevCfgBar[] = {{wxTRANSLATE("&File"), true, MenuId::DevCfgFile},
                                 {wxTRANSLATE("&Controller"), true, MenuId::DevCfgCtrl}, kToolsTitle,
                                 {wxTRANSLATE("&Help"), true, MenuId::Help}};

// Leaves the long help empty and the button unpressed. Tools that can stay down are made with
// CheckTool.
constexpr ToolRow Tool(int id, const char* label, const char* shortHelp, MenuPicture picture)
{
    return {id, ToolKind::Normal, label, shortHelp, "", picture, false};
}
// The long help comes before the pressed flag, so a tool that starts pressed has to pass a long
// help text as well, even an empty one.
constexpr ToolRow CheckTool(int id, const char* label, const char* shortHelp, MenuPicture picture,
                            const char* longHelp = "", bool pressed = false)
{
    return {id, ToolKind::Check, label, shortHelp, longHelp, picture, pressed};
}
constexpr ToolRow ToolSeparator {-1, ToolKind::Separator, "", "", "", NoPicture, false};

// The ids are those of the menu commands, so a button and its menu entry share one handler and one
// rule. 6044 to 6046 are check tools because CommandRules_For gives the view toggles a tick.
const ToolRow kStandardTools[] = {
    Tool(5002, "新建工程(Ctrl+N)", "创建新工程", Own(OwnPicture::NewProject)),
    Tool(5000, "打开已有工程(Ctrl+O)", "打开已有工程", Own(OwnPicture::OpenProject)),
    Tool(5003, "保存当前工程(Ctrl+S)", "保存工程", Own(OwnPicture::SaveProject)),
    ToolSeparator,
    Tool(6050, "工程说明", "工程说明", Own(OwnPicture::Properties)),
    ToolSeparator,
    CheckTool(6044, "显示梯形图", "显示梯形图视图", Own(OwnPicture::LadderView)),
    CheckTool(6045, "显示指令表", "显示指令表视图", Own(OwnPicture::StlView)),
    CheckTool(6046, "硬件组态对话框", "硬件组态...", Own(OwnPicture::Hardware)),
    ToolSeparator,
    Tool(5014, "关于", "软件信息...", Own(OwnPicture::About)),
};

// 6026 to 6033 appear in no menu table, so this bar is their one entry here. The later buttons
// repeat ids and pictures from kEdit and kWire, with each wire command followed by its delete
// counterpart.
const ToolRow kLadderEditTools[] = {
    Tool(6026, "常开触点", "", Main(54)),
    Tool(6027, "常闭触点", "", Main(51)),
    Tool(6028, "＝B", "", Main(47)),
    Tool(6029, "<>B", "", Main(52)),
    Tool(6030, "<B", "", Main(50)),
    Tool(6031, ">=B", "", Main(41)),
    Tool(6032, "上升延", "", Main(55)),
    Tool(6033, "下降延", "", Main(53)),
    Tool(6034, "触点列表选择(F6)", "", Main(43)),
    Tool(6035, "线圈例表选择(F7)", "", Main(42)),
    Tool(6036, "功能例表选择(F8)", "", Main(44)),
    ToolSeparator,
    Tool(6020, "画上连接(Ctrl+Up)", "", Main(59)),
    Tool(6024, "删除上连接(Shf+Ctrl+Up)", "", Main(60)),
    Tool(6021, "画下连接(Ctrl+Down)", "", Main(45)),
    Tool(6025, "删除下连接(Shf+Ctrl+Down)", "", Main(46)),
    Tool(6019, "向右画横线(Ctrl+Right)", "", Main(57)),
    Tool(6023, "向右删除横线(Shf+Ctrl+Left)", "", Main(58)),
    Tool(6018, "(向左画横线Ctrl+Left)", "", Main(48)),
    Tool(6022, "向左删除横线(Shf+Ctrl+Left)", "", Main(49)),
};

// Ids and picture numbers match the rows in kPlc and must be changed together. 6064 is the
// checkable monitoring command of kDebug and the one tool with a long help text, which names the
// opposite action.
const ToolRow kBuildTools[] = {
    Tool(6038, "complie", "complie current Ladder编译当前梯形图", Main(1)),
    Tool(6039, "complie all", "complie all ladder,编译工程", Main(2)),
    ToolSeparator,
    Tool(6065, "download", "download从PC下载到VN5 ", Main(8)),
    Tool(6066, "upload", "upload 从VN5上载到PC", Main(9)),
    ToolSeparator,
    Tool(6062, "Runging", "置VN5运行", Main(10)),
    Tool(6063, "Stoping", "置VN5停止", Main(11)),
    ToolSeparator,
    CheckTool(6064, "start debug", "开始监控", Main(3), "停止监控"),
};

// These ids come from MemMonitorCmd, and no menu table offers them.
const ToolRow kMemMonitorTools[] = {
    Tool(MemMonitorCmd::Start, "开始监控", "Debug监控数据表", Main(3)),
    Tool(MemMonitorCmd::Stop, "停止监控", "Stop Debug停止监控", Main(4)),
    Tool(MemMonitorCmd::Range, "选择内存", "Set Range设置范围 ", Main(7)),
};

// 6173 starts pressed and 6172 does not. The empty string before true merely fills the long help
// to reach the flag.
const ToolRow kViewToolBar[] = {
    CheckTool(6173, "", "显示块标题栏", Main(99), "", true),
    CheckTool(6172, "", "显示注释表", Main(101)),
};

} // namespace

// Resolves one level only: for Edit the answer still holds references to Wire and Find, and the
// caller asks again for each. No table leads back to itself, and that must stay so, or a builder
// that follows the references would never end.
MenuTable Menu_Rows(MenuId menu)
{
    switch (menu) {
    case MenuId::File: return Rows(kFile);
    case MenuId::Project: return Rows(kProject);
    case MenuId::Edit: return Rows(kEdit);
    case MenuId::Wire: return Rows(kWire);
    case MenuId::Find: return Rows(kFind);
    case MenuId::TableEdit: return Rows(kTableEdit);
    case MenuId::TableItems: return Rows(kTableItems);
    case MenuId::TableInsert: return Rows(kTableInsert);
    case MenuId::TableDelete: return Rows(kTableDelete);
    case MenuId::View: return Rows(kView);
    case MenuId::ViewFrame: return Rows(kViewFrame);
    case MenuId::ViewTools: return Rows(kViewTools);
    case MenuId::Plc: return Rows(kPlc);
    case MenuId::PlcNoDoc: return Rows(kPlcNoDoc);
    case MenuId::Debug: return Rows(kDebug);
    case MenuId::Tools: return Rows(kTools);
    case MenuId::DevCfgFile: return Rows(kDevCfgFile);
    case MenuId::DevCfgCtrl: return Rows(kDevCfgCtrl);
    case MenuId::PcComm: return Rows(kPcComm);
    case MenuId::Help: return Rows(kHelp);
    case MenuId::Window: return Rows(kWindow);
    case MenuId::FileModeFile: return Rows(kFileModeFile);
    case MenuId::SdFile: return Rows(kSdFile);
    // Listed by name and without a default, so a compiler that checks enum switches can point out
    // a newly added menu. The recent files and the SD format set have no fixed rows and share the
    // empty answer.
    case MenuId::RecentFiles:
    case MenuId::SdFormatSet:
    case MenuId::Count: break;
    }
    return {nullptr, 0};
}

// The rows carry titles and menu ids, not the menus themselves; each id is then passed to
// Menu_Rows.
MenuBarTable MenuBar_Rows(MenuBarId bar)
{
    switch (bar) {
    case MenuBarId::NoDoc: return Bar(kNoDocBar);
    case MenuBarId::Document: return Bar(kDocumentBar);
    case MenuBarId::Symbol: return Bar(kSymbolBar);
    case MenuBarId::Frame: return Bar(kFrameBar);
    case MenuBarId::FileMode: return Bar(kFileModeBar);
    case MenuBarId::SdBrowser: return Bar(kSdBrowserBar);
    case MenuBarId::SdFile: return Bar(kSdFileBar);
    case MenuBarId::DevCfg: return Bar(kDevCfgBar);
    case MenuBarId::Count: break;
    }
    // Reached for Count and for a value outside the enumeration. The count of 0 lets a loop over
    // the rows end at once without touching the null pointer.
    return {nullptr, 0};
}

// Toolbar rows name no further tables, so one call gives the complete bar.
ToolTable ToolBar_Rows(ToolBarId bar)
{
    switch (bar) {
    case ToolBarId::Standard: return Tools(kStandardTools);
    case ToolBarId::LadderEdit: return Tools(kLadderEditTools);
    case ToolBarId::Build: return Tools(kBuildTools);
    case ToolBarId::MemMonitor: return Tools(kMemMonitorTools);
    case ToolBarId::View: return Tools(kViewToolBar);
    case ToolBarId::Count: break;
    }
    return {nullptr, 0};
}
