/*
 * Supplies neutral defaults: flags read false, writes are ignored and no icon is shown. Overriding
 * GetCellFlag for kind 1 is enough to make IsBoolCell report check boxes.
 */
#include "support/gui/grid/MonitorGridTable.h"

bool wxGridTableBase_::IsCheckColumn(int)
{
    return false;
}

bool wxGridTableBase_::IsBoolCell(int row, int col)
{
    return GetCellFlag(row, col, 1);
}

int wxGridTableBase_::GetCellIcon(int, int)
{
    return -1;
}

bool wxGridTableBase_::GetCellFlag(int, int, int)
{
    return false;
}

void wxGridTableBase_::SetCellFlag(int, int, bool, int)
{
}

int wxGridTableBase_::ApplyCellFlag(int, int, bool, int)
{
    return 0;
}
