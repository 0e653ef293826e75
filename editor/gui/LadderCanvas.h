// The editing surface of one program block: paints the rungs with their
// numbers, comment boxes and symbol rows, keeps the scrollable size and the
// cursor in view, hit-tests points and answers the block's view codes. It keeps
// no program data: block, rungs and elements come from the model on every call.
#pragma once

#include <wx/cursor.h>
#include <wx/scrolwin.h>

#include "editor/canvas/LadderCanvasGeometry.h"

class CElement;
class CLadderInPlaceEdit;
class CLadderViewStyle;
class CNetworkList;
class CProgramBlock;
class CRung;
class CRungRow;

class CLadderCanvas : public wxScrolledWindow
{
public:
    CLadderCanvas(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CLadderCanvas() override;

    CProgramBlock* GetProgramBlock() const;
    CNetworkList* GetNetworkList() const;
    CElement* GetCurrentElement() const;
    CLadderViewStyle* GetStyle() const { return style_; }

    void OnDraw(wxDC& dc) override;
    void DrawRung(wxDC& dc, CRung& rung, int number, bool print);
    void DrawRow(wxDC& dc, CRungRow& row, bool print);
    void DrawElement(wxDC& dc, CElement& element, bool print);
    void LayoutAll(wxDC& dc);
    void LayoutRung(CRung& rung);
    void UpdateVirtualSize(bool refresh);
    void MarkLayoutDirty() { layoutDirty_ = true; }
    bool IsLayoutDirty() const { return layoutDirty_; }

    void EnsureElementVisible(CElement* element);
    void EnsureRectVisible(const wxRect& rect);
    void RefreshElement(CElement* element, bool mark);
    void RefreshElementCell(CElement* element);
    void RefreshAroundElement(CElement* element);
    void RefreshRung(CElement* element);
    void SetCurrentElement(CElement* element);
    void SetView(int xUnits, int yUnits, CElement* element);

    // Region code of a logical point; the rung and element hit, and the status bar told.
    int HitTest(int x, int y, CRung** rung, CElement** element);
    CElement* ElementAtPoint(int screenX, int screenY);
    wxPoint ToLogical(int screenX, int screenY) const;

    void OnViewHint(int code);

    // Rectangles repainted by the canvas's own refresh operations (for tests).
    int GetRepaintCount() const { return repaints_; }

private:
    void OnScrollWin(wxScrollWinEvent& event);
    void Repaint(const wxRect& rect);
    wxRect CellRect(const CElement& element) const;
    void ClearRungSelection(bool repaint);
    void ResetCursor();

    int wireMode_ = 0;
    bool wireDelete_ = false;
    wxPoint wireStart_;
    wxPoint wireCurrent_;
    CElement* wireStartCell_ = nullptr;
    CElement* wireEndCell_ = nullptr;
    CElement* hovered_ = nullptr;
    CElement* hotSpot_ = nullptr;
    wxCursor dragCursor_;
    wxCursor noDropCursor_;
    int dragMode_ = 0;
    CElement* dragSource_ = nullptr;
    CElement* dragTarget_ = nullptr;
    bool layoutDirty_ = true;
    CLadderViewStyle* style_;
    CLadderInPlaceEdit* inPlaceEdit_ = nullptr;
    int repaints_ = 0;

    wxDECLARE_EVENT_TABLE();
};
