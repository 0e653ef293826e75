// The "Format Set" menu: "None" (translated) and one radio item per stored set, a separator,
// "Format Set" (the format editor) and "Paras test..." (the expression test).
#pragma once

#include <wx/vector.h>

class wxMenu;
class wxMenuItem;

// The radio items of the last filled menu, in g_SdCfgNames order. The menu owns them.
extern wxVector<wxMenuItem*> g_SdCfgMenuItems;

// Fills an empty menu, chooses the current set and loads it.
void SdCfg_FillFormatSetMenu(wxMenu* menu);
// The same on a new menu when given null; returns the menu.
wxMenu* SdCfg_FormatSetMenu(wxMenu* menu);
// Fills every living menu filled before again from the folder (after a new
// set was stored and made current).
void SdCfg_RefillFormatSetMenus();
