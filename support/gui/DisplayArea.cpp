#include "support/gui/DisplayArea.h"

#include <algorithm>
#include <unordered_set>

#include <wx/display.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// The top-level windows whose least size is kept inside the display's client
// area from now on.
std::unordered_set<const wxWindow*>& KeptWindows()
{
    static std::unordered_set<const wxWindow*> kept;
    return kept;
}

// GTK adds the window manager's frame to a window's least size once the
// manager tells its size, where the window was at its least size then: the
// least size is cut again whenever the window's size changes.
void KeepInsideTheDisplay(wxWindow* window)
{
    if (!KeptWindows().insert(window).second)
        return;
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
        event.Skip();
        const wxSize least = window->GetMinSize();
        const wxSize fitted = DisplayArea_LeastSize(window, least);
        if (fitted != least)
            window->SetMinSize(fitted);
    });
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetWindow() == window)
            KeptWindows().erase(window);
    });
}

} // namespace

wxRect DisplayArea_Client(const wxWindow* window)
{
    if (wxDisplay::GetCount() == 0)
        return wxRect();
    const int at = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxDisplay display(at == wxNOT_FOUND ? 0u : unsigned(at));
    wxRect area = display.GetClientArea();
    if (area.IsEmpty())
        area = display.GetGeometry();
    if (wxGetDisplayInfo().type == wxDisplayWayland && area == display.GetGeometry()) {
        // Half the room on each side: where the panels are is not known.
        const int room = window ? window->FromDIP(DisplayArea_PanelRoom) : DisplayArea_PanelRoom;
        area.Deflate(std::min(room, area.width / 4) / 2, std::min(room, area.height / 4) / 2);
    }
    return area;
}

wxSize DisplayArea_LeastSize(const wxWindow* window, const wxSize& least)
{
    if (!window || !window->IsTopLevel())
        return least;
    const wxRect area = DisplayArea_Client(window);
    if (area.IsEmpty())
        return least;
    wxSize fitted = least;
    if (fitted.x != wxDefaultCoord)
        fitted.x = std::min(fitted.x, area.width);
    if (fitted.y != wxDefaultCoord)
        fitted.y = std::min(fitted.y, area.height);
    return fitted;
}

void DisplayArea_SetLeastSize(wxWindow* window, const wxSize& least)
{
    if (!window)
        return;
    window->SetMinSize(DisplayArea_LeastSize(window, least));
    if (window->IsTopLevel())
        KeepInsideTheDisplay(window);
}

void DisplayArea_SetLeastClientSize(wxWindow* window, const wxSize& leastClient)
{
    if (!window)
        return;
    const wxSize around = window->GetSize() - window->GetClientSize();
    wxSize least = leastClient;
    if (least.x != wxDefaultCoord)
        least.x += around.x;
    if (least.y != wxDefaultCoord)
        least.y += around.y;
    DisplayArea_SetLeastSize(window, least);
}

wxSize DisplayArea_ClientSizeWithin(const wxWindow* window, const wxSize& client)
{
    if (!window || !window->IsTopLevel())
        return client;
    const wxRect area = DisplayArea_Client(window);
    if (area.IsEmpty())
        return client;
    const wxSize around = window->GetSize() - window->GetClientSize();
    return wxSize(std::min(client.x, std::max(0, area.width - around.x)),
                  std::min(client.y, std::max(0, area.height - around.y)));
}
