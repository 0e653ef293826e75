// The codes a project's document, blocks, rung lists and symbol tables send to the
// pages that show a block.
#pragma once

// Codes the document and its blocks send to the pages of a block.
namespace ViewCode {
enum : int {
    Refresh = 1,        // refresh and show the selected element
    RedrawNoCursor = 4, // redraw without a cursor
    CompileFailed = 5,  // refresh after a failed compile
    SymbolsChanged = 9, // the symbol tables changed
    TextsChanged = 8,   // rung texts changed: re-measure and redraw
    MonitorOn = 11,
    MonitorOff = 12,
    RestoreCursor = 13, // restore the cursor held before the compile
    // To the ladder child frame.
    RefreshFind = 14,
    CloseFind = 15,
};
}

// Codes to the views of the symbol tables.
namespace SymbolViewCode {
enum : int {
    Refresh = 2, // redraw the grid
    Restyle = 7, // reload the table with the display style's colours
};
}
