/*
 * Finds the list row under a point and the place where a context menu opens, both in the list's
 * client coordinates.
 */
#include "config/gui/ListRows.h"

#include <algorithm>
#include <wx/event.h>
#include <wx/listctrl.h>

long ListRows_At(wxListCtrl& list, const wxPoint& point)
{
    // Item rectangles are in the list's client coordinates, as the point is.
    const long top = std::max(0L, list.GetTopItem());
    // The two extra rows cover those partly visible: top 10 with 20 per page tests rows 10 to 31.
    const long end = std::min<long>(list.GetItemCount(), top + list.GetCountPerPage() + 2);
    for (long row = top; row < end; ++row) {
        wxRect rect;
        if (list.GetItemRect(row, rect) && rect.Contains(point))
            return row;
    }
    return -1;
}

wxPoint ListRows_MenuPoint(wxListCtrl& list, const wxContextMenuEvent& event)
{
    const wxPoint at = event.GetPosition();
    // A menu opened by keyboard has no position, so the middle of the list is used.
    if (at == wxDefaultPosition) {
        const wxSize client = list.GetClientSize();
        return wxPoint(client.x / 2, client.y / 2);
    }
    return list.ScreenToClient(at);
}
