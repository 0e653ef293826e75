/*
 * Raises minimum sizes so that controls given sizes in pixels still have room for their content.
 * GrowControlsToBestSize walks the window tree and hands the controls it finds to GrowToBestSize,
 * and GrowControlsToBestSizeWhenShown runs that walk now and once more after a paint. Minimums are
 * only raised, so a repeated walk keeps what the earlier one gave.
 */
#include "support/gui/FitSize.h"

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/dataview.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

bool ScrollsItsContent(wxWindow* w)
{
    if (dynamic_cast<wxListBox*>(w) || dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxTreeCtrl*>(w) ||
        dynamic_cast<wxDataViewCtrl*>(w) || dynamic_cast<wxScrollHelperBase*>(w))
        return true;
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return text->IsMultiLine();
    // HasFlag is true when any of the or-ed bits is set, so one ellipsizing style is enough.
    if (auto* label = dynamic_cast<wxStaticText*>(w))
        return label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return false;
}

} // namespace

void GrowToBestSize(wxWindow* control)
{
    if (!control)
        return;
    // The best size is cached; dropping it makes a changed font or label count.
    control->InvalidateBestSize();
    const wxSize best = control->GetBestSize();
    wxSize least = control->GetMinSize();
    // An unset component stays unset, as sizers use the best size for it anyway: a minimum of 80
    // by wxDefaultCoord with a best size of 95 by 30 becomes 95 by wxDefaultCoord.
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

void GrowControlsToBestSize(wxWindow* top)
{
    if (!top)
        return;
    for (wxWindow* child : top->GetChildren()) {
        if (child->IsTopLevel() || ScrollsItsContent(child))
            continue;
        // A box's size follows its sizer; a book grows to its pages once
        // they have grown.
        if (dynamic_cast<wxStaticBox*>(child)) {
            GrowControlsToBestSize(child);
        } else if (dynamic_cast<wxBookCtrlBase*>(child)) {
            GrowControlsToBestSize(child);
            GrowToBestSize(child);
        } else if (dynamic_cast<wxControl*>(child)) {
            // Boxes and books are wxControls too, so this test must follow theirs, or the controls
            // inside them would be missed.
            GrowToBestSize(child);
        } else {
            GrowControlsToBestSize(child);
        }
    }
}

void GrowControlsToBestSizeWhenShown(wxWindow* top)
{
    if (!top)
        return;
    GrowControlsToBestSize(top);
    // Again after the first paint: by then the toolkit has given the controls
    // their style.
    auto regrow = [top, done = false](wxPaintEvent& event) mutable {
        event.Skip();
        if (done)
            return;
        // The handler stays bound, but only the first paint queues the second walk.
        done = true;
        // The window may be destroyed before the queued call runs, so the call holds a weak
        // reference instead of the bare pointer.
        wxWeakRef<wxWindow> alive(top);
        top->CallAfter([alive] {
            if (!alive || alive->IsBeingDeleted())
                return;
            GrowControlsToBestSize(alive);
            // A larger minimum changes what each parent needs, so the layout is redone outwards
            // until a window that scrolls or stands alone takes up the difference.
            for (wxWindow* w = alive; w; w = w->GetParent()) {
                if (dynamic_cast<wxScrollHelperBase*>(w))
                    w->FitInside();
                if (w->GetSizer())
                    w->Layout();
                if (w->IsTopLevel() || dynamic_cast<wxScrollHelperBase*>(w))
                    break;
            }
        });
    };
    top->Bind(wxEVT_PAINT, regrow);
    top->Refresh();
}

void ShowRows(wxWindow* list, int rows)
{
    if (!list || rows <= 0)
        return;
    // A row is a line of text with the cell's padding above and below; the
    // frame and its inner border come once.
    const int row = list->GetCharHeight() + list->FromDIP(8);
    // With a character height of 16 and no display scaling, a row is 24 and five rows need 5 * 24
    // + 8 = 128. An unset minimum height is -1 and so is always raised; the width is left alone.
    const int height = rows * row + list->FromDIP(8);
    wxSize least = list->GetMinSize();
    if (least.y < height)
        least.y = height;
    list->SetMinSize(least);
}
