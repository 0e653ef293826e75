// The settings files the application shell reads and writes besides the
// display settings: config.dat and run.dat of the configuration folder
// (read at construction; run.dat's tag-name keys written by the tag-name rule
// dialog) and Run.dat of the EditUnicode folder (read at start-up, written at exit).
#pragma once

#include <wx/string.h>

// The developer settings of run.dat: the access code the command line's
// developer option must carry (no built-in value: empty refuses the option)
// and the folder the compiler's developer files go to.
struct DeveloperSettings {
    wxString accessCode;
    wxString outputFolder;
};
DeveloperSettings& Developer();
// "$KAVEL_HOME/compile" (the per-user data folder's compile/).
wxString Developer_DefaultOutputFolder();
// Whether `given` is the access code; compared in constant time, and false
// while no access code is set.
bool Developer_CodeMatches(const wxString& given);

// The three files' paths.
wxString RunSettingsPath();  // <EditUnicode>/Run.dat
wxString EditSettingsPath(); // <EditUnicode>/Edit_Unicode.dat
wxString ConfigDatPath();    // <cfgConfig>/config.dat
wxString RunDatPath();       // <cfgConfig>/run.dat

// The configuration folders, config.dat (the data-log transfer folder, made
// when missing), then RunDat_Load.
void LoadUserConfigDat();
// run.dat: the image output folder, the tag-name characters and rule, the
// developer settings.
bool RunDat_Load();
// The two tag-name keys are written by RunDat_SaveTagRegEx
// (config/tag/RunDat.h), at the path the shell's IConfigShell answers.

// Run.dat: the image output folder, the link settings, the rung grid size.
bool LoadRunSettings();
bool SaveRunSettings();
