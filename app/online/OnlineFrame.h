// What the online commands, the download command, the transfers and the export
// need of the main frame: its project, its status fields, the dialogs they show
// and the device it last uploaded from. The main frame implements it with real
// windows; tests implement it with a recording double.
#pragma once

#include <cstdint>

#include <wx/string.h>

struct DownloadObjSelRec;
class CLadderDoc;

// The frame's picture of the device of the project: the configuration type name
// (shown after "Device:"), the controller core name and the controller type.
struct OnlineDeviceFields {
    wxString cfgTypeName;
    wxString plcCoreName;
    int plcType = 0;
};

class IOnlineFrame
{
public:
    virtual ~IOnlineFrame() = default;

    // The open project; null when there is none.
    virtual CLadderDoc* Document() = 0;
    // A new empty document made the frame's (there was none before).
    virtual CLadderDoc* MakeDocument() = 0;
    virtual OnlineDeviceFields& Device() = 0;
    // The project changed: title, views and workspace follow.
    virtual void DocChanged() = 0;

    // Status bar fields.
    virtual void SetRunStateText(const wxString& text) = 0;
    virtual void SetLinkText(const wxString& text) = 0;
    virtual void ClearOutput() = 0;
    // Queues the go-off-line command (6078) to the frame itself.
    virtual void PostGoOffLine() = 0;
    // The display style's monitoring presentation on or off; its print presentation off.
    virtual void SetMonitorPresentation(bool on) = 0;

    // Dialogs.
    // The communication settings dialog, modal.
    virtual void ShowCommSettings() = 0;
    // The download selection dialog over the record, modal; true when it ended with OK.
    virtual bool SelectDownloadObjects(DownloadObjSelRec& rec, const wxString& caption) = 0;
    // The online password entry; "" when cancelled. The caller wipes what it gets.
    virtual wxString EnterOnlinePassword(const wxString& message, const wxString& caption) = 0;
    // A folder; "" when cancelled.
    virtual wxString ChooseFolder(const wxString& message, const wxString& start) = 0;
    // The pause between the stop request and the first transfer.
    virtual void Pause(int ms) = 0;
};
