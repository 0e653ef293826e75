// The folders of the configuration tool, each ending in '/': below the
// program's per-user data folder, KavelStudio/KavelConfig/ with cfgMachine,
// cfgMachinez (device series and Devices.datz) and cfgConfig (the shell's
// settings files). Empty until cfgPath_Init fills them.
#pragma once

#include <wx/string.h>

const wxString& cfgPath_CommonAppData();
const wxString& cfgPath_App();
const wxString& cfgPath_Root();
const wxString& cfgPath_Machine();
const wxString& cfgPath_Machinez();
const wxString& cfgPath_Config();

// Fills every path that is still empty and creates its folder when missing.
void cfgPath_Init();
// Empties the paths again (tests).
void cfgPath_Reset();

// The device series shipped with the program (share/kavelstudio/cfgMachinez/).
wxString cfgPath_ShippedMachinez();
