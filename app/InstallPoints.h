// The process-wide installation points of the application shell, in the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of its
// interface, not this one.
#pragma once

class IShellConfigDoc;
class IShellDialogs;
class wxString;

// The shell's access to the device configuration document (app/shell/ConfigDocAccess.h);
// default: one without a configuration document.
IShellConfigDoc* InstallShellConfigDoc(IShellConfigDoc* doc);

// The dialogs the main frame shows (app/gui/MainFrame.h); default: the real ones.
IShellDialogs* InstallShellDialogs(IShellDialogs* dialogs);

// Where a settings file that cannot be written is reported
// (app/shell/SettingsFile.h); default: standard error.
using SettingsFileReporter = void (*)(const wxString& text);
SettingsFileReporter InstallSettingsFileReporter(SettingsFileReporter reporter);

// What the update check tells (app/shell/UpdateCheck.h); default: information
// log lines and no progress dialog. The main frame's update command installs
// its dialog for the check.
class IUpdateReport;
IUpdateReport* InstallUpdateReport(IUpdateReport* report);
