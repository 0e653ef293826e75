// The process-wide installation points of the controller link, in the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of its
// interface, not this one.
#pragma once

class IBlockKeyText;
class IDevParamConfig;
class IFsUploadFolderSettings;
class IFsHostNameSource;
class IFsProgressSink;
class IFsUploadQueueBody;
class IMainWindowEvents;
class IReplyStore;
class wxString;
class wxWindow;

// Where checked replies land: run state, memory image, status (comm/modbus/ReplyCheck.h);
// default: a store that keeps nothing. The link (comm/link/Rs232.h) installs its
// store when it is made.
IReplyStore* InstallReplyStore(IReplyStore* store);

// The main window's events of the link (comm/link/LinkEvents.h); default: dropped.
// KavelStudio's wiring installs the main frame's sink (MainFrame_EventSink).
IMainWindowEvents* InstallMainWindowEvents(IMainWindowEvents* sink);

// Key texts of parameter block ids (comm/link/LinkServices.h); default: the id in hex.
const IBlockKeyText* InstallBlockKeyText(const IBlockKeyText* keys);

// The cloud login after a TCP connect (comm/link/LinkServices.h): true when written
// or not wanted; default: Cloud_SendLogin.
using TcpCloudLoginFn = bool (*)(int socketFd);
TcpCloudLoginFn InstallTcpCloudLogin(TcpCloudLoginFn login);

// The device configuration the parameter transfer reads (comm/device/DevParamConfig.h);
// default: none.
IDevParamConfig* InstallDevParamConfig(IDevParamConfig* config);

// The body of the SD upload queue (comm/device/FsUpload.h); default: the real fetch
// (fs_RunUploadQueue), which copies the queued files and clears the busy flag.
IFsUploadQueueBody* InstallFsUploadQueueBody(IFsUploadQueueBody* body);

// The SD upload folder settings (comm/device/FsUpload.h); default: kept in memory.
IFsUploadFolderSettings* InstallFsUploadFolderSettings(IFsUploadFolderSettings* settings);

// The folder chooser of the upload folder dialog (comm/gui/FsUploadDirectionDlg.h):
// the chosen folder, empty when cancelled; default: the library's folder dialog.
using FsFolderChooser = wxString (*)(wxWindow* parent, const wxString& message, const wxString& start);
FsFolderChooser InstallFsFolderChooser(FsFolderChooser chooser);

// Where the SD upload's progress reports go (comm/device/FsFetch.h); default: none,
// reports are dropped. The GUI installs its sink with its first progress window.
IFsProgressSink* InstallFsProgressSink(IFsProgressSink* sink);

// The model and configuration facts of the default upload folder name
// (comm/device/FsFetch.h); default: none, no Ethernet. The configuration installs its own.
IFsHostNameSource* InstallFsHostNameSource(IFsHostNameSource* source);
