// The table of the monitor grids: tells the check-box renderer which cells
// are check boxes and which state icon each shows.
#pragma once

#include <wx/grid.h>

class wxGridTableBase_ : public wxGridTableBase
{
public:
    // Per-column test for the owning pages.
    virtual bool IsCheckColumn(int col);
    // True: the cell is drawn as a check box. Default: GetCellFlag(row, col, 1).
    virtual bool IsBoolCell(int row, int col);
    // Index into the grid's icon list, -1 for none.
    virtual int GetCellIcon(int row, int col);
    // A yes/no property of the cell selected by `kind`.
    virtual bool GetCellFlag(int row, int col, int kind);
    virtual void SetCellFlag(int row, int col, bool value, int kind);
    // The same change as SetCellFlag, returning what must be refreshed.
    virtual int ApplyCellFlag(int row, int col, bool value, int kind);
};
