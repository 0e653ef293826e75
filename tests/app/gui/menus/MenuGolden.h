// The menus and toolbars as the program's tables describe them, written out by
// hand: one line per item, "id|label|help|kind|T|picture" (kind n normal,
// c check, s submenu holder, "-" alone a separator; T the translation mark;
// picture "main <n>", "tool <n>", "own <name>" or empty; "any" a generated id).
// A holder's items follow it with ">" in front.
#pragma once

namespace golden {

// A tab inside the label field separates the text from its shortcut, so the first line reads as id
// 5002, label "&New Project(新建)..." with Ctrl+N, a help text, kind n, no translation mark and
// picture "own new". Empty fields keep their bars, so an item line has five. Item 6502 is a holder
// with no ">" lines after it, meaning a submenu without listed items.
inline const char* const kFile = R"(5002|&New Project(新建)...	Ctrl+N|Create a new project(创建新工程)|n||own new
5000|&Open Project(打开)...	Ctrl+O|Open an existing project(打开工程)|n||own open
6068|Open Upload (上载打开)|Upload the project from VN5 then Open the project(从VN5中上载工程，然后打开工程)|n||main 9
5001|&Close Project(关闭)|Close an open project(关闭工程)|n||
-
5003|&Save Project(保存)	Ctrl+S|Save the project(保存工程)|n||own save
5004|Save Project &As(另存为)...|Save the project with a new name(以新工程名另存)|n||
-
6399|Firmware &Upgrad...|New Firmware Upgrad|n|T|
-
6008|Passwrod(工程密码)|设置工程文档打开密码.|n||
6050|Properties(工程说明)|工程文档注释...|n||tool 6
-
5010|&Print(打印)...|Print all or parts of the current display.|n||own print
5011|&Setup(打印设置)|Print &Setup(打印设置)...|n||own printsetup
5013|Pre&view(打印预览)|Print Pre&view(打印预览)|n||own preview
-
6502|Most Recent Files(最近工程)||s||
-
5006|&Exit(退出)	Alt+X|退出应用程序。|n||)";

// The lines from 6018 to 6025 belong to holder 6017, and ">-" is a separator inside that submenu.
// Each "main" picture number here is the one kLadderEditTools gives for the same id, for example
// 6018 with main 48, so a changed picture has to be changed in both strings.
inline const char* const kEdit = R"(5007|&Undo(取消)	Ctrl+Z|取消上一次操作|n||
-
5031|Cu&t(剪切)	Ctrl+X|剪切选定的内容。|n||own cut
5032|&Copy(拷贝)	Ctrl+C|拷贝选定的内容到剪贴板。|n||own copy
5033|&Paste(粘贴)	Ctrl+V|粘贴剪贴板中的内容到当前光标处。|n||own paste
6014|&Delete(删除)	Del|删除选定对象。|n||
-
6015|&Insert(插入)...	Ins|显示插入多行多列对话框。|n||
-
6034|Contacts(触点)...	F6|显示触点类型指令选取对话框。|n||main 43
6035|Coils(线圈)...	F7|显示继电器类型指令选取对话框。|n||main 42
6036|Boxes(功能)...	F8|显示功能框指令选取对话框。|n||main 44
6017|&Wire(画线)||s||
>6018|&Left(左连接)	Ctrl+Left|当前光标左侧添加横线。|n||main 48
>6019|&Right(右连接)	Ctrl+Right|当前光标右侧添加横线。|n||main 57
>6020|&Up(上连接)	Ctrl+Up|当前光标处添加上竖线。|n||main 59
>6021|&Down(下连接)	Ctrl+Down|当前光标处添加下竖线。|n||main 45
>-
>6022|Delete Left(删除左连接)	Shift+Ctrl+Left|删除光标左侧横线。|n||main 49
>6023|Delete Right(删除右连接)	Shift+Ctrl+Right|删除光标右侧横线。|n||main 58
>6024|Delete Up(删除上连接)	Shift+Ctrl+Up|删除光标处的上连线。|n||main 60
>6025|Delete Down(删除下连接)	Shift+Ctrl+Down|删除光标处的下连线。|n||main 46
-
6013|&Delete Comment(删除所有程序块注释)|删除所有程序块注释。|n||
-
5035|&Find(查找)	Ctrl+F|更加元件名称查找.|n||
5036|&Replace(替换)	Ctrl+R|替换梯形图中的元件。|n||
6037|&Go to...(定位)...	Ctrl+G|定位到梯形图。|n||)";

// The two holders have "any" as id because theirs are generated, while their items have fixed ids.
// The ids shared with kEdit have partly different help texts, for example 5031, so neither string
// can stand in for the other.
inline const char* const kTableEdit = R"(5007|&Undo(取消)	Ctrl+Z|取消上一次操作。|n||
-
5031|Cu&t(剪切)	Ctrl+X|剪切选定的内容到剪切板。|n||own cut
5032|&Copy(拷贝)	Ctrl+C|拷贝选定的内容到剪切板。|n||own copy
5033|&Paste(粘贴)	Ctrl+V|粘贴剪切板内容到当前光标处。|n||own paste
5037|&Select All(全选)	Ctrl+A|全部选择。|n||
-
any|&Insert插入||s||
>6174|&Row(行)||n||
>-
>6175|&NewSymbolTable(新符号表)||n||
>6176|&Rungbench系统符号表||n||
any|&Delete删除||s||
>6177|&Selection(选定)||n||
>-
>6178|&Table(当前表)||n||
-
5035|&Find(查找)	Ctrl+F|更加元件名称查找.|n||
5036|&Replace(替换)	Ctrl+R|替换梯形图中的元件。|n||
6037|&Go to...(定位)...	Ctrl+G|定位到梯形图。|n||)";

// An item without help keeps the empty field, as in "6042|&Memory View 内存表||c||". A submenu ends
// at the first line without ">", so 6056 closes the one of 6051 and opens its own.
inline const char* const kView = R"(6044|&Ladder View(梯形图视图)|Toggles the Ladder Diagram(梯形图编辑)|c||
6045|&STL View(语句表视图)|Toggles the STL View(指令表显示)|c||
6042|&Memory View 内存表||c||
6040|&Symbol View 符合表||c||
6041|&Cross Referece索引参考||c||
6043|&Status View 状态表||c||
-
6012|&Options(注释选项)...|Change Options for the Ladder Diagram(修改梯形图显示注释)|n||
-
6051|Frame(视图)||s||
>6052|&Navigation bar(导航)|无用菜单。|c||
>6053|&Tree(工程/指令树)|显示或关闭工程/指令树|c||
>6054|&Output bar(输出视图)|显示或关闭输出窗口.|c||
>-
>6055|&Reset All(复位视图)|无用菜单。|n||
6056|Tools(工具)||s||
>6057|&Standard(标准)|无用菜单。|c||
>6058|&Debug(调试)|无用菜单。|c||
>6059|&Commo(导航)|无用菜单。|n||
>6060|&Instruction(指令)|无用菜单。|c||
>-
>6061|&Reset All(复位)|无用菜单。|n||)";

// This is a macro and not a constant because the compiler joins only adjacent literals, which lets
// the block be built into longer menus. Its lines need written "\n" escapes, and the last one has
// none, so whatever follows must supply the line break.
#define GOLDEN_PC_COMM                                                                                                 \
    "6077|On line|Open Communication, place controller to on line status|n|T|\n"                                    \
    "6078|Off line|Break Communication,  place controller to off line status|n|T|\n"                                \
    "-\n"                                                                                                              \
    "6076|PC Communication Set...|Set computer communication param to communicate controller.|n|T|main 83"

// The block alone: two items, a separator and the settings item.
inline const char* const kPcComm = GOLDEN_PC_COMM;

// The raw string starts with a line break on purpose: it ends the block's last line. Without it
// the separator would run into the picture field as "main 83-".
inline const char* const kPlc = GOLDEN_PC_COMM R"(
-
6062|&RUN(运行)	F5|Place the VN5 module in run mode(置VN5逻辑模块为运行模式)|n||main 10
6063|&Stop(停止)|Place the VN5 module in stop mode(置VN5逻辑模块为停止模式)|n||main 11
-
6071|&Clear(清除)||n||
6070|&PowerOn Reset(带电重启)|Power On Reset VN5(VN5下载参数后需重启VN5)|n||
-
6065|&DownLoad(下载程序至VN5)|Download to VN5(从PC下载到VN5)|n||main 8
6066|&UpLoad(上载程序至PC)|upload 从VN5上载到PC|n||main 9
-
6038|Compile Current Ladder(编译当前梯形图)...|Compiles current ladder.编译当前梯形图|n||main 1
6039|Compile Project(编译工程)...|Compiles the Project编译工程.|n||main 2
-
6132|&Type(VN5型号)|VN5 type (VN5型号)|n||
-
6047|&VN5 Configuration(VN5配置)|Toggles the Device Configuration View(VN5 Configuration)|c||)";

// Keeps just the link block and the last item of kPlc; the run, transfer and compile items are
// left out.
inline const char* const kPlcNoDoc = GOLDEN_PC_COMM R"(
-
6047|&VN5 Configuration(VN5配置)|Toggles the Device Configuration View(VN5 Configuration)|c||)";

// Here the block comes last, so the raw string ends with the line break that separates the two
// parts. Item 6064 is a check item, as it is in kBuildTools, but has no picture here.
inline const char* const kDebug = R"(6064|&RUN(监控)	F9|Start Ladder Debug Mode(开始梯形图监控)|c||
-
)" GOLDEN_PC_COMM;

// The doubled bar after most labels is an empty help field; 6274 and 6275 are the check items.
inline const char* const kTools = R"(6272|&Option...||n|T|
-
6273|Sd file ...||n|T|
-
6274|Info Out Bar||c|T|
6275|TreeBrow||c|T|
6276|TreeBrow Width...|TreeBrow Width....|n|T|)";

// Reuses ids of kFile, such as 5002 and 5000, with other texts, the translation mark and no
// pictures. Shortcuts are written with a hyphen here, "Ctrl-N" against "Ctrl+N" in kFile.
inline const char* const kDevCfgFile = R"(5002|&New	Ctrl-N|Create a new device configuration file|n|T|
5000|&Open	Ctrl-O|Open an exisiting device configuration file|n|T|
6391|Open UpLoad(&U)	Ctrl-U|Open device configuration data of uploaded|n|T|
5001|File &Close|Close an device configuration file|n|T|
-
5003|&Save|Save the device configuration file|n|T|
5004|Save &As...|Save the device configuration file with a new name.|n|T|
-
6399|Firmware &Upgrad...|New Firmware Upgrad|n|T|
-
6271|&Direction set...||n|T|
-
5006|E&xit	Alt-X||n|T|)";

// 6065 and 6066 keep the pictures they have in kPlc, main 8 and main 9, under other labels. The
// last item is the only one without the translation mark.
inline const char* const kDevCfgCtrl = GOLDEN_PC_COMM R"(
-
6070|PowerOn Reset|PowerOn Reset controller|n|T|
-
6065|Write all|Write all parameters to controller|n|T|main 8
6066|Read all|Read all parameters to computer|n|T|main 9
-
6392|Firmware version|Firmware version|n|T|
-
6047|&VN5 Configuration(VN5配置)|Toggles the Device Configuration View(VN5 Configuration)|c||)";

// Differs from kHelpFileMode by item 6082 and one separator; a change to the other items belongs
// in both.
inline const char* const kHelp = R"(5015|&Help(帮助文档)	F1|联机帮助文档 KavelStudio联机帮助文档。|n||
-
6080|&Welcome(欢迎)|Welcome Frame(欢迎页面) KavelStudio软件快速指南。|n||
-
6082|&Upata(更新)|Upata KavelStudioUpata|n||
-
5014|&About(关于)|Displays KavelStudio软件信息。|n||)";

inline const char* const kHelpFileMode = R"(5015|&Help(帮助文档)	F1|联机帮助文档 KavelStudio联机帮助文档。|n||
-
6080|&Welcome(欢迎)|Welcome Frame(欢迎页面) KavelStudio软件快速指南。|n||
-
5014|&About(关于)|Displays KavelStudio软件信息。|n||)";

// No help and no shortcuts, so each item has two bars between label and kind.
inline const char* const kWindow = R"(6518|Cl&ose关闭当前窗口||n|T|
6519|Close All关闭所有窗口||n|T|
-
6520|&Next下一窗口||n|T|
6521|&Previous前一窗口||n|T|)";

// The same line that ends kDevCfgFile and kSdFile, without a separator before it.
inline const char* const kExitOnly = R"(5006|E&xit	Alt-X||n|T|)";

// The help of 6278 ends in a space before the bar, and the raw string keeps it.
inline const char* const kSdFile = R"(6277|&Open	Ctrl-O|Open an exisiting sd file...|n|T|
-
6278|&Export...|Export sd file data to excel file |n|T|
-
5006|E&xit	Alt-X||n|T|)";

// Toolbars: "id|kind|label|short help|long help|picture" (kind n or c, "-" a
// separator; "pressed" after the picture for a tool pressed when added).
inline const char* const kStandardTools = R"(5002|n|新建工程(Ctrl+N)|创建新工程||own new
5000|n|打开已有工程(Ctrl+O)|打开已有工程||own open
5003|n|保存当前工程(Ctrl+S)|保存工程||own save
-
6050|n|工程说明|工程说明||own properties
-
6044|c|显示梯形图|显示梯形图视图||own ladder
6045|c|显示指令表|显示指令表视图||own stl
6046|c|硬件组态对话框|硬件组态...||own hardware
-
5014|n|关于|软件信息...||own about)";

// Both help fields are empty, hence the three bars between label and picture. A ">" in a label
// such as ">=B" is plain text, since it does not start the line.
inline const char* const kLadderEditTools = R"(6026|n|常开触点|||main 54
6027|n|常闭触点|||main 51
6028|n|＝B|||main 47
6029|n|<>B|||main 52
6030|n|<B|||main 50
6031|n|>=B|||main 41
6032|n|上升延|||main 55
6033|n|下降延|||main 53
6034|n|触点列表选择(F6)|||main 43
6035|n|线圈例表选择(F7)|||main 42
6036|n|功能例表选择(F8)|||main 44
-
6020|n|画上连接(Ctrl+Up)|||main 59
6024|n|删除上连接(Shf+Ctrl+Up)|||main 60
6021|n|画下连接(Ctrl+Down)|||main 45
6025|n|删除下连接(Shf+Ctrl+Down)|||main 46
6019|n|向右画横线(Ctrl+Right)|||main 57
6023|n|向右删除横线(Shf+Ctrl+Left)|||main 58
6018|n|(向左画横线Ctrl+Left)|||main 48
6022|n|向左删除横线(Shf+Ctrl+Left)|||main 49)";

// 6064 is the only check tool and the only one with a long help.
inline const char* const kBuildTools = R"(6038|n|complie|complie current Ladder编译当前梯形图||main 1
6039|n|complie all|complie all ladder,编译工程||main 2
-
6065|n|download|download从PC下载到VN5 ||main 8
6066|n|upload|upload 从VN5上载到PC||main 9
-
6062|n|Runging|置VN5运行||main 10
6063|n|Stoping|置VN5停止||main 11
-
6064|c|start debug|开始监控|停止监控|main 3)";

// Starting and stopping are two normal tools here, where kBuildTools has the single check tool
// 6064.
inline const char* const kMemMonitorTools = R"(6166|n|开始监控|Debug监控数据表||main 3
6167|n|停止监控|Stop Debug停止监控||main 4
6168|n|选择内存|Set Range设置范围 ||main 7)";

// The labels are empty and the text is in the short help. Only 6173 has the seventh field, so 6172
// starts unpressed.
inline const char* const kViewTools = R"(6173|c||显示块标题栏||main 99|pressed
6172|c||显示注释表||main 101)";

} // namespace golden
