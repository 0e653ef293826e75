// The plain menu bars of the main frame, made from its command table until the
// menu builders of the menus and toolbars are installed: File (New, Open, the
// recent files, Save, Save As, Close, Exit), View, Controller, Tools and Help
// with the usual shortcuts; in file-browser mode File (Exit) and Help.
#pragma once

#include "app/gui/ShellWindows.h"

class wxMenu;
class wxMenuBar;

// The bar of a kind; null for the child views' kinds, whose frames then show
// the main frame's bar.
wxMenuBar* StartupMenus_MakeBar(ShellMenuBar kind);
