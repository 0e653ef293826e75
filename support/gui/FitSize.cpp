#include "support/gui/FitSize.h"

#include <wx/window.h>

void GrowToBestSize(wxWindow* control)
{
    if (!control)
        return;
    control->InvalidateBestSize();
    const wxSize best = control->GetBestSize();
    wxSize least = control->GetMinSize();
    if (least.x != wxDefaultCoord && least.x < best.x)
        least.x = best.x;
    if (least.y != wxDefaultCoord && least.y < best.y)
        least.y = best.y;
    control->SetMinSize(least);
}

void GrowToBestSize(std::initializer_list<wxWindow*> controls)
{
    for (wxWindow* control : controls)
        GrowToBestSize(control);
}

void ShowRows(wxWindow* list, int rows)
{
    if (!list || rows <= 0)
        return;
    // A row is a line of text with the cell's padding above and below; the
    // frame and its inner border come once.
    const int row = list->GetCharHeight() + list->FromDIP(8);
    const int height = rows * row + list->FromDIP(8);
    wxSize least = list->GetMinSize();
    if (least.y < height)
        least.y = height;
    list->SetMinSize(least);
}
