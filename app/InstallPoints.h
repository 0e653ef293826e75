// The process-wide installation points of the application shell, in the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of its
// interface, not this one.
#pragma once

#include <cstdint>

class IOnlineConfigDoc;
class IProjectDialogs;
class IShellConfigDoc;
class IShellDialogs;
class IShellWindows;
class wxString;

// The shell's access to the device configuration document (app/shell/ConfigDocAccess.h);
// default: one without a configuration document.
IShellConfigDoc* InstallShellConfigDoc(IShellConfigDoc* doc);

// The factories of the windows the main frame places (app/gui/windows/ShellWindows.h);
// default: the stand-ins (app/gui/frame/StandInWindows.h). KavelStudio installs its
// windows once at start-up.
IShellWindows* InstallShellWindows(IShellWindows* windows);

// The dialogs the main frame shows (app/gui/frame/MainFrame.h); default: the real ones.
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

// The dialogs of the project commands that other parts build (app/gui/frame/ProjectDialogs.h);
// default: the built-in ones, without properties, RAM resource, new-file and display
// options. KavelStudio installs the project dialog windows (app/gui/ProjectDialogWindows.h).
IProjectDialogs* InstallProjectDialogs(IProjectDialogs* dialogs);

// How the controller type dialog's "Read controller" asks the connected controller
// for its model, 10000 when the link cannot be opened (app/gui/frame/PlcTypeDlg.h);
// default: ReadOnlinePlcModel.
using PlcModelReader = int (*)();
PlcModelReader InstallPlcModelReader(PlcModelReader reader);

// What the device-parameter transfers and the upload need of the device configuration
// document (app/online/OnlineConfigDoc.h); default: the real configuration document.
IOnlineConfigDoc* InstallOnlineConfigDoc(IOnlineConfigDoc* doc);

// The scramble of the online password's second attempt, 9 bytes in place
// (app/online/OnlinePasswordPrompt.h); default: none, only the plain block is sent.
// The shell installs the password page's scramble at start-up.
using OnlinePasswordScrambleFn = void (*)(uint8_t bytes[9]);
OnlinePasswordScrambleFn InstallOnlinePasswordScramble(OnlinePasswordScrambleFn scramble);
