// Sizes given in pixels are the least a control takes: where its best size is
// larger (a larger font, a longer translation, GTK's wider spin buttons) the
// control grows to it.
#pragma once

#include <initializer_list>

class wxWindow;

// Raises the control's minimum size to its best size where that is larger.
void GrowToBestSize(wxWindow* control);
void GrowToBestSize(std::initializer_list<wxWindow*> controls);

// GrowToBestSize for every control inside `top` (its children's children
// too), but not for those that scroll their content (lists, trees, grids,
// multi-line texts, ellipsized labels, scrolled windows), which show what
// fits: for a window whose controls were made with sizes in pixels.
void GrowControlsToBestSize(wxWindow* top);

// GrowControlsToBestSize on `top` now and again after its first paint (GTK
// reports some controls' whole size only once they are on the screen), then
// lays out again the windows from `top` up to the first top-level or
// scrolled window, which takes the new size as its virtual size.
void GrowControlsToBestSizeWhenShown(wxWindow* top);

// Makes a list tall enough to show `rows` rows of its font without scrolling
// (the least height; a sizer may give it more).
void ShowRows(wxWindow* list, int rows);

// The control, grown: for a control made and added in one expression.
template <class Control>
Control* Grown(Control* control)
{
    GrowToBestSize(control);
    return control;
}
