// What the ladder work-tab panel needs of the on-line monitor canvas, and a
// factory for it. The project views install the real monitor canvas; until
// then a plain stand-in keeps the view start and the cursor.
#pragma once

#include <functional>

#include <wx/scrolwin.h>

class CElement;
class CProgramBlock;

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
// Installs the factory (an empty one restores the stand-in).
void SetLadderMonitorCanvasFactory(LadderMonitorCanvasFactory factory);
ILadderMonitorCanvas* CreateLadderMonitorCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size);

// The stand-in: a blank scrolled window that remembers what it is told.
class CLadderMonitorStandIn : public wxScrolledWindow, public ILadderMonitorCanvas
{
public:
    CLadderMonitorStandIn(wxWindow* parent, const wxPoint& pos, const wxSize& size);

    wxWindow* GetWindow() override { return this; }
    void UpdateVirtualSize(bool repaint) override;
    CElement* GetCurrentElement() override;
    CElement* SetView(int x, int y, CElement* element) override;
    CElement* SetCurrentElement(CElement* element, bool refresh) override;
    int OnViewHint(int code) override;
    void GetViewStart(int* x, int* y) const override { wxScrolledWindow::GetViewStart(x, y); }

    int setViewCalls = 0;
    wxPoint lastView;

private:
    CProgramBlock* Block() const;
};
