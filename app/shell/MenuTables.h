// The menus, menu bars and toolbars of the program's windows as data: every
// item with its id, label, help text, kind, translation mark and picture, in
// menu order. The builders (app/gui/menus/MenuBuilders.h) turn them into
// windows; what a command does is up to the window that receives it.
#pragma once

#include <cstddef>

enum class MenuItemKind {
    Normal,
    Check,
    Separator,
    Submenu, // holds the menu `sub` names
    Include, // the items of the menu `sub` names, appended in place
};

// Pictures the menus and the standard toolbar carry of their own (drawn
// 16 x 15, the print setup 32 x 32; shown at 16 x 16 device-independent pixels).
enum class OwnPicture {
    NewProject,
    OpenProject,
    SaveProject,
    Cut,
    Copy,
    Paste,
    Print,
    PrintSetup,
    PrintPreview,
    Properties,
    LadderView,
    StlView,
    Hardware,
    About,
};

enum class PictureSet {
    None,
    Main,       // number: a picture of the main set
    LadderTool, // number: a ladder tool picture, used as it comes
    Own,        // number: an OwnPicture
};

struct MenuPicture {
    PictureSet set = PictureSet::None;
    int number = 0;
};

// The menus a row can hold or include.
enum class MenuId {
    File,
    Project,
    RecentFiles, // the application's recent projects, filled when built
    Edit,
    Wire,
    Find,
    TableEdit,
    TableItems,
    TableInsert,
    TableDelete,
    View,
    ViewFrame,
    ViewTools,
    Plc,
    PlcNoDoc,
    Debug,
    Tools,
    DevCfgFile,
    DevCfgCtrl,
    PcComm,
    Help,
    Window,
    FileModeFile, // one item: Exit
    SdFile,
    SdFormatSet, // the data-log viewer's format set menu, made by its owner
    Count,
};

// An item; `translate` marks the texts looked up in the language catalogue
// when the menu is built (the text is the key and the fallback).
struct MenuRow {
    int id;
    const char* label; // UTF-8; "\t" comes before the accelerator
    const char* help;
    MenuItemKind kind;
    bool translate;
    MenuPicture picture;
    MenuId sub; // Submenu and Include rows
    bool notInFileMode; // left out in file-browser mode
};

struct MenuTable {
    const MenuRow* rows;
    std::size_t count;
};

MenuTable Menu_Rows(MenuId menu);

// The menu bars and the menus they hold, left to right.
enum class MenuBarId {
    NoDoc,     // the main frame at start-up
    Document,  // the ladder, cross-reference, memory, status and instruction-list views
    Symbol,    // the symbol view
    Frame,     // the welcome view
    FileMode,  // file-browser mode: the main frame and the ladder view
    SdBrowser, // the SD file browser page
    SdFile,    // the SD file converter page
    DevCfg,    // the system block frame
    Count,
};

struct MenuBarRow {
    const char* title;
    bool translate;
    MenuId menu;
};

struct MenuBarTable {
    const MenuBarRow* rows;
    std::size_t count;
};

MenuBarTable MenuBar_Rows(MenuBarId bar);

// Toolbars.
enum class ToolKind {
    Normal,
    Check,
    Separator,
};

struct ToolRow {
    int id;
    ToolKind kind;
    const char* label;
    const char* shortHelp;
    const char* longHelp;
    MenuPicture picture;
    bool pressed; // set pressed as soon as it is added
};

enum class ToolBarId {
    Standard,
    LadderEdit,
    Build,
    MemMonitor,
    View,
    Count,
};

struct ToolTable {
    const ToolRow* rows;
    std::size_t count;
};

ToolTable ToolBar_Rows(ToolBarId bar);

// The commands of the memory view's toolbar.
namespace MemMonitorCmd {
enum : int {
    Start = 6166,
    Stop = 6167,
    Range = 6168,
};
}
// The holder of the File menu's recent-files submenu.
constexpr int kCmdRecentFilesMenu = 6502;
