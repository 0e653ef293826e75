// The process-wide installation points of the device configuration, in the form
// of support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null (or an empty function)
// restores the built-in default. Code that only reads an installed object includes
// the header of its interface, not this one.
#pragma once

#include <cstdint>
#include <functional>

class IConfigShell;
class IFirmwareLink;
class IIoTypeModel;
class wxString;
class wxWindow;

// What the configuration needs of the shell: developer mode, the project's path,
// the image folder (config/doc/ConfigShell.h); default: a record in memory.
IConfigShell* InstallConfigShell(IConfigShell* shell);

// The I/O module type model (config/doc/IoTypeModel.h); default: the recording stand-in.
IIoTypeModel* InstallIoTypeModel(IIoTypeModel* model);

// The link the firmware upgrade hands its file to (config/doc/FirmwareUpgrade.h);
// default: a stand-in with no controller on line.
IFirmwareLink* InstallFirmwareLink(IFirmwareLink* link);

// The PC clock record the controller state block sends (config/doc/DevParamOps.h);
// default: none, so that operation fails. The configuration document installs
// DevTime_FromPc.
using DevTimeFromPcFn = int (*)(uint8_t* buffer);
DevTimeFromPcFn InstallDevTimeSource(DevTimeFromPcFn source);

// The file questions of the document's save and of the import (config/doc/ConfigDoc.h,
// config/doc/ConfigImport.h): the chosen path, empty when cancelled; default: none,
// so the question is cancelled. The GUI installs the file dialogs.
using ConfigSaveChooser = std::function<wxString(const wxString& message, const wxString& name,
                                                 const wxString& extension, const wxString& wildcard)>;
ConfigSaveChooser InstallConfigSaveChooser(ConfigSaveChooser chooser);
using ConfigOpenChooser = std::function<wxString(const wxString& message, const wxString& extension,
                                                 const wxString& wildcard)>;
ConfigOpenChooser InstallConfigOpenChooser(ConfigOpenChooser chooser);

// Sees the steps of a device model load in order ("MACHINE", "MCU", ...)
// (config/doc/ModelLoader.h); default: none.
using ModelLoadTrace = void (*)(const char* step);
ModelLoadTrace InstallModelLoadTrace(ModelLoadTrace trace);

// The main window a page's Apply posts to (config/gui/WidgetsPage.h); default:
// none, nothing is posted.
using WidgetsPageMainWindow = std::function<wxWindow*()>;
WidgetsPageMainWindow InstallWidgetsPageMainWindow(WidgetsPageMainWindow getter);
