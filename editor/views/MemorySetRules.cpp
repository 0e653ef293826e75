/*
 * Holds the fixed choices behind the memory view settings: a constant table of areas with their
 * names and default formats, and functions that narrow data lengths and address ranges to what
 * fits. Lookups by area code go through RowOf and fall back to a default when no row matches,
 * while lookups by position depend on the table's order.
 */
#include "editor/views/MemorySetRules.h"

#include <wx/intl.h>

#include "editor/views/MemoryGrid.h"

namespace {

struct AreaRow {
    int code;
    const char* name;
    MemoryAreaFormat format;
};

// The table names the formats and lengths unqualified; the directives stay in here.
namespace area_table {

using namespace MemoryFormat;
using namespace MemoryLength;

// The row order is the index that MemoryArea_CodeAt and MemoryAreaIndex exchange, so moving a row
// changes the positions callers see. Too many rows fail to compile, but a missing one would be
// filled in with code 0 and a null name.
const AreaRow kAreas[MemoryArea_Count] = {
    {9, "IB", {Unsigned, Byte, true}},     {10, "QB", {Unsigned, Byte, true}},
    {11, "MB", {Unsigned, Byte, true}},    {14, "VB", {Unsigned, Byte, true}},
    {7, "T", {Binary, Bit, false}},        {8, "C", {Binary, Bit, false}},
    {12, "SMB", {Unsigned, Byte, true}},   {15, "LB", {Unsigned, Byte, true}},
    {13, "SB", {Unsigned, Byte, true}},    {23, "Tcur", {Signed, Word, false}},
    {24, "Ccur", {Signed, Word, false}},   {25, "AIW", {Signed, Word, false}},
    {26, "AQW", {Signed, Word, false}},
};

} // namespace area_table

const AreaRow* RowOf(int area)
{
    for (const AreaRow& row : area_table::kAreas)
        if (row.code == area)
            return &row;
    return nullptr;
}

} // namespace

int MemoryArea_CodeAt(int index)
{
    // An index out of range yields the first row's code.
    return index >= 0 && index < MemoryArea_Count ? area_table::kAreas[index].code : area_table::kAreas[0].code;
}

wxString MemoryAreaName(int area)
{
    const AreaRow* row = RowOf(area);
    return row ? wxString(row->name) : wxGetTranslation("UnknowMemory");
}

int MemoryAreaIndex(int area)
{
    const AreaRow* row = RowOf(area);
    // An unknown code gives 0 just as IB does, so the result cannot tell the two apart.
    return row ? static_cast<int>(row - area_table::kAreas) : 0;
}

MemoryAreaFormat MemoryAreaDefaultFormat(int area)
{
    const AreaRow* row = RowOf(area);
    return row ? row->format : MemoryAreaFormat{MemoryFormat::Hex, MemoryLength::Byte, false};
}

MemoryLengthChoice MemorySet_LengthsFor(int display, int currentLength)
{
    // For a current length among the four, the selected length ends up enabled: Signed moves Byte
    // to Word, Unsigned moves Bit to Byte, and Hex keeps them all.
    MemoryLengthChoice choice;
    choice.selected = currentLength;
    switch (display) {
    case MemoryFormat::Signed:
        choice.enabled[MemoryLength::Bit] = choice.enabled[MemoryLength::Byte] = false;
        if (currentLength == MemoryLength::Bit || currentLength == MemoryLength::Byte)
            choice.selected = MemoryLength::Word;
        break;
    case MemoryFormat::Unsigned:
        choice.enabled[MemoryLength::Bit] = false;
        if (currentLength == MemoryLength::Bit)
            choice.selected = MemoryLength::Byte;
        break;
    case MemoryFormat::Binary:
        choice.enabled[MemoryLength::DoubleWord] = false;
        if (currentLength == MemoryLength::DoubleWord)
            choice.selected = MemoryLength::Word;
        break;
    case MemoryFormat::Float:
        choice.enabled[MemoryLength::Bit] = choice.enabled[MemoryLength::Byte] = false;
        choice.enabled[MemoryLength::Word] = false;
        // Set without a test because only one length remains enabled.
        choice.selected = MemoryLength::DoubleWord;
        break;
    default:
        break;
    }
    return choice;
}

MemorySpinRanges MemorySet_Ranges(int size)
{
    MemorySpinRanges r;
    const int last = size > 0 ? size - 1 : 0;
    // Start stops one short of the last unit so that a higher end remains: size 10 gives start
    // 0..8 and end 1..9. Start 5 with end 2 still fits both ranges, so the order needs its own
    // check through MemorySet_Count.
    r.startMax = size >= 2 ? size - 2 : 0;
    r.endMin = size >= 2 ? 1 : 0;
    r.endMax = last;
    return r;
}

wxString MemorySet_OrderMessage()
{
    // Decoded explicitly as UTF-8, so the text does not depend on the current locale.
    return wxString::FromUTF8("开始地址大于结束地址，重新输入");
}

wxString MemorySet_NoUnitsMessage(const wxString& areaName)
{
    return wxString::Format(wxGetTranslation("The controller model has no %s memory."), areaName);
}
