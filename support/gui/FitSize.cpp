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
