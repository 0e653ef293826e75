// What the ladder work-tab panel needs of the on-line monitor canvas, and a
// factory for it (the monitor canvas unless a test installs another).
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class CElement;
class wxWindow;

class ILadderMonitorCanvas
{
public:
    virtual ~ILadderMonitorCanvas() = default;
    virtual wxWindow* GetWindow() = 0;
    virtual void UpdateVirtualSize(bool repaint) = 0;
    virtual CElement* GetCurrentElement() = 0;
    // Scrolls to the view start (units) and makes the element current; the previous one.
    virtual CElement* SetView(int x, int y, CElement* element) = 0;
    virtual CElement* SetCurrentElement(CElement* element, bool refresh) = 0;
    virtual int OnViewHint(int code) = 0;
    virtual void GetViewStart(int* x, int* y) const = 0;
};

using LadderMonitorCanvasFactory =
    std::function<ILadderMonitorCanvas*(wxWindow* parent, const wxPoint& pos, const wxSize& size)>;
// Installed with InstallLadderMonitorCanvasFactory (editor/InstallPoints.h).
ILadderMonitorCanvas* CreateLadderMonitorCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size);
