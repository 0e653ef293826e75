// Windows lay out from their sizers: a size given in pixels is where a window
// starts, and the window grows to what its sizer needs where that is larger.
#pragma once

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// The window's minimum becomes what its sizer needs; its size is startSize,
// grown to that minimum where smaller (a component left at wxDefaultCoord
// takes the sizer's). A top-level window not yet shown fits again when first
// shown, growing only (some controls know their whole size only then).
// Without a sizer the window is left as it is.
void FitToSizer(wxWindow* window, const wxSize& startSize = wxDefaultSize);

// FitToSizer, then centres the window (direction as wxWindow::Centre takes
// it), and again when the fit on first show grew it.
void FitToSizerAndCentre(wxWindow* window, const wxSize& startSize = wxDefaultSize, int direction = wxBOTH);
