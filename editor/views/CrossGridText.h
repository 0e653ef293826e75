// What the three grids of the cross view show: row and column counts, labels
// and cell texts of the cross index (kind 0), the byte usage (1) and the bit
// usage (2), read live from a table. A table that is missing or not valid
// shows no rows.
#pragma once

#include <wx/string.h>

class CCrossRefTable;

namespace CrossPage {
enum : int {
    Index = 0,
    Bytes = 1,
    Bits = 2,
};
}

// The page titles ("交叉索引", "字节使用", "位使用"); "" for another kind.
wxString CrossPage_Title(int kind);

int CrossGrid_RowCount(const CCrossRefTable* table, int kind);
int CrossGrid_ColCount(int kind);
wxString CrossGrid_ColLabel(int kind, int col);
// The index numbers its rows from 1 (also past the end); the usage pages show
// the row's label, empty past the end or without a valid table.
wxString CrossGrid_RowLabel(const CCrossRefTable* table, int kind, int row);
wxString CrossGrid_Value(const CCrossRefTable* table, int kind, int row, int col);
