// The update rules of the main frame's commands as one function of the
// frame's flags: whether a command is enabled and, for the checkable ones,
// whether it is ticked. The menus and toolbars only apply the answer.
#pragma once

#include <wx/string.h>

struct CommandFlags {
    bool docExists = false;      // the frame has a document
    bool open = false;           // it holds a project
    bool locked = false;         // the project waits for its password
    bool modified = false;
    bool monitorMode = false;    // the document's monitor mode
    bool monitoringRuns = false; // online monitoring runs
    bool onLine = false;         // the link is on line
    bool monitorShown = false;   // the ladder display shows the monitor
    bool ladderActive = false;   // the child "ld" exists and is the active child
    unsigned openViews = 0;      // ViewBit of every child key that exists
    bool workspaceShown = false; // the pane "BROW"
    bool outputShown = false;    // the pane "OUT"
    bool showCommentTable = false;
    bool showBlockTitle = false;
    // The dialogs other parts of the program bring are there.
    bool propertiesDialog = true;
    bool ramResDialog = true;
};

// The child keys the view toggles and the device configuration item look at.
enum ViewBit : unsigned {
    ViewBit_Symbol = 1u << 0,
    ViewBit_Cross = 1u << 1,
    ViewBit_Memory = 1u << 2,
    ViewBit_Status = 1u << 3,
    ViewBit_Ladder = 1u << 4,
    ViewBit_Stl = 1u << 5,
    ViewBit_IoConfig = 1u << 6,
    ViewBit_DeviceConfig = 1u << 7, // "VN5config", a view nothing makes
};
// The bit of a child key (0 for other keys).
unsigned ViewBit_OfKey(const wxString& key);
// The child key of a view toggle 6040 .. 6046 ("" for other ids).
wxString ViewToggle_Key(int id);

struct CommandState {
    bool ruled = false;    // the rules speak of this id
    bool enable = true;    // applied when `setsEnable`
    bool setsEnable = false;
    bool check = false;    // applied when `setsCheck`
    bool setsCheck = false;
};

// The rule of one command id; `ruled` is false for ids the frame leaves alone
// (the workspace tree's 6132 .. 6151 answer for themselves).
CommandState CommandRules_For(int id, const CommandFlags& flags);

// Commands whose handlers come with other parts of the program stay disabled
// until their part says it handles them (online, download, upload, export,
// display options, update check, about, the SD windows of the tree); the
// frame disables them whatever the rule says.
bool CommandRules_Handled(int id);
void CommandRules_SetHandled(int first, int last, bool handled = true);
