// The popup menus of the workspace tree's nodes as data: which entries a node
// kind shows, in which order, and which of the tree's commands are enabled.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

// Command ids of the tree's popups.
namespace TreeCmd {
enum : int {
    FilePassword = 6008,
    ProjectProperties = 6050,
    CommSettings = 6076,
    OnLine = 6077,
    OffLine = 6078,
    ChangeType = 6132,
    Open = 6133,
    Cut = 6134,
    Copy = 6135,
    Paste = 6136,
    InsertMain = 6137,
    InsertSubroutine = 6138,
    InsertInterrupt = 6139,
    NewSymbolTable = 6140,
    LoadSystemSymbols = 6141,
    NewStatusChart = 6143,
    NewMemoryTable = 6144,
    Delete = 6145,
    Rename = 6146,
    Export = 6147,
    Import = 6148,
    Properties = 6149,
    First = 6132,
    Last = 6151,
    // The instruction popup's ids: the stock About and one no window handles.
    About = 5014,
    Unhandled = 5034,
};
}

struct TreeMenuEntry {
    enum Type { Item, Separator, Submenu };
    Type type = Item;
    wxString label;
    int id = 0;
    wxString help;
    int picture = -1; // main picture set index, -1 none
    bool enabled = true;
    std::vector<TreeMenuEntry> items; // of a submenu
};

// The popup mask of a project node kind; 0 (no popup) above 15.
uint32_t ProjectPopup_Mask(int kind);
// The entries of a project node's popup. `key` is the node's key (the delete
// entry names it); a locked project's popup holds only the unlock entry.
std::vector<TreeMenuEntry> ProjectPopup_Entries(int kind, const wxString& key, bool locked);
// Whether a tree command is enabled for the popup's node (kinds of WorkspaceTree.h).
bool ProjectPopup_IsEnabled(int id, int kind, bool monitoring);

// The popup of an instruction node kind (none above 8).
uint32_t InstructionPopup_Mask(int kind);
// Entries with the stock About id have no action here and are disabled.
std::vector<TreeMenuEntry> InstructionPopup_Entries(int kind);
