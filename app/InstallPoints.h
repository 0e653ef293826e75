// The process-wide installation points of the application shell (the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use, answers the
// one it replaces, and null restores the default).
#pragma once

class wxString;

// Where a settings file that cannot be written is reported
// (app/shell/SettingsFile.h); default: standard error.
using SettingsFileReporter = void (*)(const wxString& text);
SettingsFileReporter InstallSettingsFileReporter(SettingsFileReporter reporter);
