// The process-wide installation points of the device configuration, in the form
// of support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null (or an empty function)
// restores the built-in default. Code that only reads an installed object includes
// the header of its interface, not this one.
#pragma once

#include <cstdint>
#include <functional>

class IConfigShell;
class IDamLink;
class IFirmwareBench;
class IFirmwareLink;
class IIoTypeModel;
class IMcuLink;
class wxArrayString;
class wxString;
class wxWindow;
struct MbmRequestDesc;
struct _mbmcmdShortStd;

// What the configuration needs of the shell: developer mode, the project's path,
// the image folder (config/shell/ConfigShell.h); default: a record in memory.
IConfigShell* InstallConfigShell(IConfigShell* shell);

// The I/O module type model (config/doc/model/IoTypeModel.h); default: the recording stand-in.
IIoTypeModel* InstallIoTypeModel(IIoTypeModel* model);

// The link the firmware upgrade hands its file to (config/firmware/FirmwareUpgrade.h);
// default: a stand-in with no controller on line.
IFirmwareLink* InstallFirmwareLink(IFirmwareLink* link);

// The PC clock record the controller state block sends (config/doc/blocks/DevParamOps.h);
// default: none, so that operation fails. The configuration document installs
// DevTime_FromPc.
using DevTimeFromPcFn = int (*)(uint8_t* buffer);
DevTimeFromPcFn InstallDevTimeSource(DevTimeFromPcFn source);

// The file questions of the document's save and of the import (config/doc/ConfigDoc.h,
// config/doc/ConfigImport.h): the chosen path, empty when cancelled; default: none,
// so the question is cancelled. KavelStudio installs the file dialogs
// (ConfigDoc_InstallFileDialogs, config/gui/ConfigDocDialogs.h).
using ConfigSaveChooser = std::function<wxString(const wxString& message, const wxString& name,
                                                 const wxString& extension, const wxString& wildcard)>;
ConfigSaveChooser InstallConfigSaveChooser(ConfigSaveChooser chooser);
using ConfigOpenChooser = std::function<wxString(const wxString& message, const wxString& extension,
                                                 const wxString& wildcard)>;
ConfigOpenChooser InstallConfigOpenChooser(ConfigOpenChooser chooser);

// Sees the steps of a device model load in order ("MACHINE", "MCU", ...)
// (config/doc/model/ModelLoader.h); default: none. Optional.
using ModelLoadTrace = void (*)(const char* step);
ModelLoadTrace InstallModelLoadTrace(ModelLoadTrace trace);

// The main window a page's Apply posts to (config/gui/WidgetsPage.h); default:
// none, nothing is posted. KavelStudio installs its main frame.
using WidgetsPageMainWindow = std::function<wxWindow*()>;
WidgetsPageMainWindow InstallWidgetsPageMainWindow(WidgetsPageMainWindow getter);

// Opens the route edit dialog of a gateway table's row `index` (uids 32 * index + 1
// to 32 * index + 32) over `rowText` with `parent` as its parent; on OK it answers
// true with the dialog's row text in `result` (config/channels/gui/RouteChoice.h).
// Default: the route edit dialog (RouteEditDialog_Open).
using RouteEditOpener = std::function<bool(int index, const wxString& rowText, wxWindow* parent, wxString& result)>;
RouteEditOpener InstallRouteEditOpener(RouteEditOpener opener);

// Edits a record of the master command lists (config/channels/gui/commands/CmdListCtrls.h):
// true on OK with the record edited; default: the master command edit dialog
// (MbmCmdDialog_Edit).
using MbmCmdEditor = std::function<bool(wxWindow* parent, _mbmcmdShortStd& record)>;
MbmCmdEditor InstallMbmCmdEditor(MbmCmdEditor editor);

// The firmware workbench the Ethernet page's upgrade button runs
// (config/controller/gui/EthernetPortPage.h); default: the program's own, over the link.
IFirmwareBench* InstallEthernetFirmwareBench(IFirmwareBench* bench);

// The file question of the Ethernet page's two "..." buttons: the chosen path,
// empty when cancelled (config/controller/gui/EthernetPortPage.h); default: the
// file selector.
using EthernetFileQuestion = std::function<wxString(const wxString& wildcard)>;
EthernetFileQuestion InstallEthernetFileQuestion(EthernetFileQuestion question);

// The file questions of the hash test dialog (config/gui/tagedit/DlgHashTest.h):
// (title, extension, wildcard, save?) -> the chosen path, empty when cancelled;
// default: the file dialogs.
using HashTestFileChooser =
    std::function<wxString(const wxString& title, const wxString& extension, const wxString& wildcard, bool save)>;
HashTestFileChooser InstallHashTestFileChooser(HashTestFileChooser chooser);

// The file questions of the JSON parse test bench (config/gui/benches/DlgJsonParseTest.h):
// the chosen path, empty when cancelled; default: the file dialogs.
using JsonTestFileChooser = std::function<wxString(bool save)>;
JsonTestFileChooser InstallJsonTestFileChooser(JsonTestFileChooser chooser);

// The two file questions of the hash-file converter (config/gui/HashFilesCommand.h):
// fills the folder, the chosen file names and the output path, false when the user
// gave up; default: the file dialogs.
using HashFiles2cChooser = std::function<bool(wxString& folder, wxArrayString& names, wxString& output)>;
HashFiles2cChooser InstallHashFiles2cChooser(HashFiles2cChooser chooser);

// The file question of the tag edit page's CSV commands (config/gui/tagedit/TagEditPage.h):
// the chosen path, empty when cancelled; default: the file dialogs.
using TagEditFileChooser = std::function<wxString(bool save)>;
TagEditFileChooser InstallTagEditFileChooser(TagEditFileChooser chooser);

// The connection id of the MQTT sign-in, five characters and a terminator
// (config/mqtt/MqttSign.h); default: drawn from the current second.
using MqttConnIdSource = std::function<void(char* out)>;
MqttConnIdSource InstallMqttConnIdSource(MqttConnIdSource source);

// The calibration window's holding-register reads (config/io/gui/AiAdjDialog.h):
// false when nothing was read; default: the reads through the link (comApp_RecordRead).
using AiAdjRegisterReader = std::function<bool(const MbmRequestDesc& desc, uint16_t* words)>;
AiAdjRegisterReader InstallAiAdjRegisterReader(AiAdjRegisterReader reader);

// The calibration window's reference prompt (config/io/gui/AiAdjDialog.h): false
// when cancelled; default: the library's text prompt.
using AiAdjReferencePrompt = std::function<bool(const wxString& current, wxString& text)>;
AiAdjReferencePrompt InstallAiAdjReferencePrompt(AiAdjReferencePrompt prompt);

// The link of the I/O module pages (config/io/gui/DamPage.h); default: the
// communication core's (DamLink).
IDamLink* InstallDamLink(IDamLink* link);

// The upload of an I/O module page's blocks into the reference copy, true when it
// failed (config/io/gui/DamPage.h); default: comApp_DevParamSingleDebugUpload.
using DamPageUpload = std::function<bool(uint32_t code)>;
DamPageUpload InstallDamPageUpload(DamPageUpload upload);

// The link of the MCU live state pages made from now on
// (config/livestate/gui/McuStatePage.h); default: the communication core's
// (McuLinkOnComm).
IMcuLink* InstallMcuLink(IMcuLink* link);

// The title of the open project on the tag list's printed pages, "" when none
// (config/gui/tagedit/TagPrintout.h); default: none, no title. KavelStudio
// installs the open project's title.
using TagPrintProjectTitle = std::function<wxString()>;
TagPrintProjectTitle InstallTagPrintProjectTitle(TagPrintProjectTitle title);
