// Command ids of the ladder editor: the menu and accelerator commands the
// work-tab panel hands to the canvas, and the items of the canvas's popup.
#pragma once

namespace LadderCommand {
enum : int {
    Undo = 5007,
    Cut = 5031,
    Copy = 5032,
    Paste = 5033,
    Consumed = 5037, // "Select All": consumed without effect
    DeleteAtCursor = 6014,
    InsertDialog = 6015,
    WireFirst = 6018, // left, right, up, down drawn; then the same four removed
    WireLeft = 6018,
    WireRight = 6019,
    WireUp = 6020,
    WireDown = 6021,
    WireDeleteLeft = 6022,
    WireDeleteRight = 6023,
    WireDeleteUp = 6024,
    WireDeleteDown = 6025,
    WireLast = 6025,
    QuickFirst = 6026,
    QuickLast = 6033,
    PickerFirst = 6034, // contacts (F6), coils (F7), boxes (F8)
    PickContact = 6034,
    PickCoil = 6035,
    PickBox = 6036,
    PickerLast = 6036,
    // The popup's properties item: edits the current element.
    ElementProperties = 6152,
    PopupFirst = 6153,
    InsertRow = 6153,
    InsertColumn = 6154,
    InsertRung = 6155,
    DeleteRow = 6156,
    DeleteColumn = 6157,
    DeleteRung = 6158,
    StatusChart = 6159, // offered on a selected rung, not built (disabled)
    PopupLast = 6159,
    ConsumedFirst = 6160, // block commands of the popup, answered elsewhere
    CycleBlock = 6160,
    SubroutineBlock = 6161,
    InterruptBlock = 6162,
    DeleteBlock = 6163,
    ConsumedLast = 6163,
    PlaceInstruction = 6165, // the event's integer is the element type
    ClosePage = 6131,
    Print = 5010,
    PrintPreview = 5013,
    Find = 5035,
    Replace = 5036,
    FindNext = 6037,
};
}

// The pages of the instruction picker.
namespace PickerPage {
enum : int { Contacts = 0, Coils = 1, Boxes = 2, Count = 3 };
}

// What an insertion adds (the insert dialog's object choice).
namespace InsertObject {
enum : int { Rungs = 0, Rows = 1, Columns = 2 };
}

// What a deletion removes.
namespace DeleteObject {
enum : int { Row = 0, Column = 1, Rung = 2 };
}

// Directions of the cursor keys.
namespace CursorKey {
enum : int { Left = 0, Up = 1, Right = 2, Down = 3 };
}
