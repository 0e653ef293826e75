// The menu bars, menus and toolbars of the program's windows, built from the
// tables of app/shell/MenuTables.h. A builder that returns a menu or bar hands
// it to the caller; one given a menu or toolbar only appends to it.
#pragma once

#include <wx/bitmap.h>

#include "app/shell/MenuTables.h"

class wxMenu;
class wxMenuBar;
class wxToolBar;
class wxWindow;

// Any table menu, new or appended to a given one.
wxMenu* Menu_Make(MenuId menu);
void Menu_Fill(wxMenu* menu, MenuId id);
wxMenuBar* MenuBar_Make(MenuBarId bar);

// The picture of a menu item or tool; the null bitmap when the set has none.
wxBitmap MenuPicture_Bitmap(const MenuPicture& picture);

wxMenuBar* MakeMenuBar_NoDoc();
wxMenuBar* MakeMenuBar_Document();
wxMenuBar* MakeMenuBar_Symbol();
wxMenuBar* MakeMenuBar_Frame();
wxMenuBar* MakeMenuBar_FileMode();
wxMenuBar* MakeMenuBar_SdBrowser();
wxMenuBar* MakeMenuBar_SdFile();
// The system block frame's bar: File, Controller, Tools and Help.
wxMenuBar* MakeMenuBar_DevCfg();

wxMenu* MakeMenu_Help();
wxMenu* MakeMenu_Window();
wxMenu* NewFileMenu();
// The project File items; the first File menu of a run keeps the recent-files
// list's submenu current, later ones show the entries of the moment.
void MakeMenu_File(wxMenu* menu);
void MakeMenu_Project(wxMenu* menu);
wxMenu* MakeMenu_Edit();
void MakeMenu_Find(wxMenu* menu);
wxMenu* MakeMenu_TableEdit();
void MakeMenu_TableItems(wxMenu* menu);
wxMenu* MakeMenu_View();
wxMenu* MakeMenu_Plc();
wxMenu* MakeMenu_PlcNoDoc();
wxMenu* MakeMenu_Debug();
wxMenu* MakeMenu_Tools();
wxMenu* MakeMenu_DevCfgFile();
wxMenu* MakeMenu_DevCfgCtrl();

// "On line", "Off line", a separator and "PC Communication Set...", after
// what the menu holds.
void MakeMenu_PcComm(wxMenu* menu);
// A new menu of those four; the caller deletes it.
wxMenu* MakeMenu_PcCommPopup();
// Queues the communication settings command 6076 to the window; nothing for null.
void PostPcCommSetCommand(wxWindow* window);

// Adds the tools of a table; a picture the sets do not hold shows empty.
void ToolBar_AddTools(wxToolBar* bar, const ToolTable& table);

// Toolbars. The standard and ladder edit toolbars fill one the caller made;
// the others are made as children of the parent.
void MakeToolBar_Standard(wxToolBar* bar);
void MakeToolBar_LadderEdit(wxToolBar* bar);
wxToolBar* MakeToolBar_Build(wxWindow* parent);
wxToolBar* MakeToolBar_MemMonitor(wxWindow* parent);
wxToolBar* MakeToolBar_View(wxWindow* parent);
