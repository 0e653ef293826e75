// The tag-name settings the shell keeps in its settings file run.dat
// ("/MqttTagRegEx_PatternChar/g_RegEx_Sel" and ".../g_RegEx_Pattern_Char_User"),
// at the path the shell gives (IConfigShell::RunDatPath; none: nothing is
// read or written).
#pragma once

// Reads the stored choice (1 when missing) and User set, then forms and
// compiles the set in force.
void RunDat_LoadTagRegEx();
// Writes the stored choice and User set; false when the file cannot be written.
bool RunDat_SaveTagRegEx();
