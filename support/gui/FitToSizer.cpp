#include "support/gui/FitToSizer.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "support/gui/DisplayArea.h"

namespace {

// Under GTK some controls (a read-only combo box) report their whole best
// size only once shown: a top-level window fits again when first shown,
// growing only, and is centred again when it grew and was centred.
void RefitWhenShown(wxWindow* window, const wxSize& given, int centreDirection)
{
    if (!window->IsTopLevel() || window->IsShown())
        return;
    // `given` is the client size the fit gave: while being shown the toolkit
    // may answer another one for a moment.
    auto refit = [window, given, centreDirection, done = false](wxShowEvent& event) mutable {
        event.Skip();
        if (done || !event.IsShown())
            return;
        done = true;
        wxWeakRef<wxWindow> alive(window);
        window->CallAfter([alive, centreDirection, given] {
            wxSizer* sizer = alive ? alive->GetSizer() : nullptr;
            if (!sizer)
                return;
            const wxSize needed = sizer->ComputeFittingClientSize(alive);
            wxSize client = alive->GetClientSize();
            client.IncTo(given);
            if (needed.x <= client.x && needed.y <= client.y)
                return;
            DisplayArea_SetLeastClientSize(alive, needed);
            alive->SetClientSize(DisplayArea_ClientSizeWithin(
                alive, wxSize(std::max(needed.x, client.x), std::max(needed.y, client.y))));
            if (centreDirection != 0)
                alive->Centre(centreDirection);
        });
    };
    window->Bind(wxEVT_SHOW, refit);
}

wxSize Fit(wxWindow* window, const wxSize& startSize)
{
    wxSizer* sizer = window->GetSizer();
    const wxSize needed = sizer->ComputeFittingClientSize(window);
    DisplayArea_SetLeastClientSize(window, needed);
    // The start size is the whole window's; the sizer's need is its client area's.
    const wxSize decorations = window->GetSize() - window->GetClientSize();
    wxSize client = needed;
    if (startSize.x != wxDefaultCoord)
        client.x = std::max(client.x, startSize.x - decorations.x);
    if (startSize.y != wxDefaultCoord)
        client.y = std::max(client.y, startSize.y - decorations.y);
    client = DisplayArea_ClientSizeWithin(window, client);
    window->SetClientSize(client);
    return client;
}

} // namespace

void FitToSizer(wxWindow* window, const wxSize& startSize)
{
    if (!window || !window->GetSizer())
        return;
    RefitWhenShown(window, Fit(window, startSize), 0);
}

void FitToSizerAndCentre(wxWindow* window, const wxSize& startSize, int direction)
{
    if (!window)
        return;
    if (window->GetSizer()) {
        RefitWhenShown(window, Fit(window, startSize), direction);
    }
    window->Centre(direction);
}
