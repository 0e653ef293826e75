// The read-only ladder of one program block while the controller is
// monitored: paints the rungs in monitor mode every 500 ms, moves a cursor
// element with the mouse and the arrow keys, and offers the force and write
// commands on the cursor element's operands through a popup menu.
#pragma once

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "editor/gui/monitor/LadderMonitorCanvas.h"
#include "editor/monitor/MonitorPopup.h"

class CLadderViewStyle;
class CNetworkList;
class CProgramBlock;
class CRung;
class CRungRow;
class wxMenu;

// Builds the menu of a popup plan (the caller owns it).
wxMenu* MonitorPopup_CreateMenu(const MonitorMenuPlan& plan);

class CLadderDebugCanvas : public wxScrolledWindow, public ILadderMonitorCanvas
{
public:
    static constexpr int kRefreshMs = 500;

    CLadderDebugCanvas(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CLadderDebugCanvas() override;

    // ILadderMonitorCanvas.
    wxWindow* GetWindow() override { return this; }
    void UpdateVirtualSize(bool repaint) override;
    CElement* GetCurrentElement() override;
    CElement* SetView(int x, int y, CElement* element) override;
    // Moves the cursor; the previous current element.
    CElement* SetCurrentElement(CElement* element, bool alignTop) override;
    int OnViewHint(int code) override;
    void GetViewStart(int* x, int* y) const override { wxScrolledWindow::GetViewStart(x, y); }

    CProgramBlock* GetProgramBlock() const;
    CNetworkList* GetNetworkList() const;

    void OnDraw(wxDC& dc) override;
    void DrawRung(wxDC& dc, CRung& rung, int number);
    void DrawRow(wxDC& dc, CRungRow& row);
    void DrawElement(wxDC& dc, CElement& element);
    void Relayout();
    bool IsLayoutNeeded() const { return layoutNeeded_; }

    // Region (CanvasRegion) of a point in unscrolled pixels; the rung and
    // element hit; the status bar told.
    int HitTest(int x, int y, CRung** rung = nullptr, CElement** element = nullptr);

    // The mouse and key handling at a point in unscrolled pixels (the event
    // handlers call these).
    void MouseDown(int x, int y);
    void DoubleClick(int x, int y);
    // An arrow key moved the cursor; false when the key is to be passed on.
    bool MoveCursor(int keyCode);

    void ScrollToElement(CElement* element, bool alignTop);
    void ScrollToRect(const wxRect& rect);

    // The popup of a hit kind over the current element; null unless an element.
    wxMenu* BuildPopupMenu(int kind);
    const CMonitorPopupTable& GetPopupTable() const { return popupTable_; }
    // Runs the popup command of an id on the link.
    bool RunPopupCommand(int id);
    // Where a value write asks for the value (default: the value dialog).
    void SetValueAsk(IMonitorValueAsk* ask) { valueAsk_ = ask; }

    wxTimer& GetRefreshTimer() { return timer_; }

private:
    void OnMouseDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPOP_Debug(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    void ResetCursor();
    void ClearRungSelection(bool repaint);
    void RepaintCell(CElement* element);
    wxRect CellRect(const CElement& element) const;

    bool layoutNeeded_ = true;
    CLadderViewStyle* style_;
    CMonitorPopupTable popupTable_;
    wxTimer timer_;
    IMonitorValueAsk* valueAsk_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
