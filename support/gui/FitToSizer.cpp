#include "support/gui/FitToSizer.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/sizer.h>

void FitToSizer(wxWindow* window, const wxSize& startSize)
{
    wxSizer* sizer = window ? window->GetSizer() : nullptr;
    if (!sizer)
        return;
    const wxSize needed = sizer->ComputeFittingClientSize(window);
    window->SetMinClientSize(needed);
    // The start size is the whole window's; the sizer's need is its client area's.
    const wxSize decorations = window->GetSize() - window->GetClientSize();
    wxSize client = needed;
    if (startSize.x != wxDefaultCoord)
        client.x = std::max(client.x, startSize.x - decorations.x);
    if (startSize.y != wxDefaultCoord)
        client.y = std::max(client.y, startSize.y - decorations.y);
    window->SetClientSize(client);
}

void FitToSizerAndCentre(wxWindow* window, const wxSize& startSize, int direction)
{
    if (!window)
        return;
    FitToSizer(window, startSize);
    window->Centre(direction);
}

bool CreateDialogFromSizer(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style,
                           const std::function<void()>& buildControls, int direction)
{
    dialog->SetExtraStyle(dialog->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!dialog->wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr))
        return false;
    if (buildControls)
        buildControls();
    FitToSizerAndCentre(dialog, wxDefaultSize, direction);
    return true;
}
