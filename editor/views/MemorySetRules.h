// The rules of the memory view settings: the areas a memory table can show,
// their names and default formats, which data lengths a number format
// allows, and the address ranges of an area.
#pragma once

#include <wx/string.h>

struct MemoryAreaFormat {
    int display = 2;    // display type index (MemoryFormat)
    int dataLength = 1; // data length index (MemoryLength)
    bool changeable = false;
};

// The thirteen areas in the order of the area choice.
constexpr int MemoryArea_Count = 13;
int MemoryArea_CodeAt(int index);

// "IB" .. "AQW"; the translation of "UnknowMemory" for a code in no row.
wxString MemoryAreaName(int area);
// The row of the code; 0 when none has it.
int MemoryAreaIndex(int area);
// The row's format; HEX, 8bit, not changeable for a code in no row.
MemoryAreaFormat MemoryAreaDefaultFormat(int area);

// The data lengths a display type allows and the length selected after a
// change of display type from `currentLength`.
struct MemoryLengthChoice {
    bool enabled[4] = {true, true, true, true};
    int selected = 1;
};
MemoryLengthChoice MemorySet_LengthsFor(int display, int currentLength);

// Spin ranges of an area of `size` units: start 0 .. size - 2, end 1 ..
// size - 1, never inverted (an area of one unit gives start and end 0 .. 0).
struct MemorySpinRanges {
    int startMin = 0, startMax = 0, endMin = 0, endMax = 0;
};
MemorySpinRanges MemorySet_Ranges(int size);

// The count of a start and end address; 0 or less is refused.
inline int MemorySet_Count(int start, int end)
{
    return end - start + 1;
}

// The texts of the refusals.
wxString MemorySet_OrderMessage();  // end below start
wxString MemorySet_NoUnitsMessage(const wxString& areaName); // the model has no units of the area
