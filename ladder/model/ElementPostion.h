// Placement data of a ladder element: its column record and its own width.
#pragma once

class CLadderRowLayout;

struct CElementPostion {
    CLadderRowLayout* column = nullptr; // column record of the cell's column (not owned)
    int width = 50;                     // own width
    bool widthInUse = false;            // the own width overrides the column's
};
