// The editing surface of one program block: paints the rungs with their
// numbers, comment boxes and symbol rows, keeps the scrollable size and the
// cursor in view, hit-tests points and answers the block's view codes. It keeps
// no program data: block, rungs and elements come from the model on every call.
#pragma once

#include <memory>

#include <wx/cursor.h>
#include <wx/scrolwin.h>

#include "editor/canvas/LadderCanvasGeometry.h"
#include "editor/editing/LadderEditView.h"

class CElement;
class CElementParam;
class CLadderEditor;
class CLadderInPlaceEdit;
class CLadderViewStyle;
class CNetworkList;
class CProgramBlock;
class CRung;
class CRungRow;
class wxMenu;

// The dialogs and the clipboard the canvas's edits use; the canvas answers
// them with real dialogs and the system clipboard unless one is installed.
class ILadderCanvasDialogs
{
public:
    virtual ~ILadderCanvasDialogs() = default;
    virtual ElementEditResult EditElement(wxWindow* parent, CElement& element, const wxPoint& screen) = 0;
    virtual int PickInstruction(wxWindow* parent, int page, int currentType) = 0;
    virtual bool AskInsert(wxWindow* parent, InsertChoice& choice) = 0;
    virtual bool AskRungComment(wxWindow* parent, const wxString& text, wxString& result) = 0;
};

class CLadderCanvas : public wxScrolledWindow
{
public:
    CLadderCanvas(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CLadderCanvas() override;

    CProgramBlock* GetProgramBlock() const;
    CNetworkList* GetNetworkList() const;
    CElement* GetCurrentElement() const;
    CLadderViewStyle* GetStyle() const { return style_; }

    // The canvas keeps the keyboard while the in-place editor child exists.
    void SetCanFocus(bool canFocus) override;
    bool AcceptsFocus() const override { return true; }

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

    // The editing rules working on this canvas's block.
    CLadderEditor& Editor() { return *editor_; }
    void SetDialogs(ILadderCanvasDialogs* dialogs) { dialogs_ = dialogs; }
    ILadderCanvasDialogs* GetDialogs() const { return dialogs_; }

    // Input.
    CElement* TrackDropTarget(CElement* previous, int screenX, int screenY);
    // A new menu for a popup kind (a region code, 129 a selected rung) or null.
    wxMenu* BuildPopupMenu(int kind, CRung* rung);
    bool HasRungSelection() const;
    void ClearRungSelection(bool repaint);
    int GetWireMode() const { return wireMode_; }
    int GetDragMode() const { return dragMode_; }
    CLadderInPlaceEdit* GetInPlaceEdit() const { return inPlaceEdit_; }

    // Editing entry points of the panel and the in-place editor.
    void PlaceInstructionChecked(int type);
    bool Copy();
    void Cut();
    void Paste();
    bool Undo();
    void SetElementText(CElementParam* operand, const wxString& text);
    void CancelElementEdit(CElementParam* operand);
    // The operand is still one of the block's operands.
    bool IsOperandAlive(const CElementParam* operand) const;

    // Forgets the cells kept for the mouse (they may be gone).
    void ForgetCells();

private:
    friend class CLadderCanvasEditView;

    void OnScrollWin(wxScrollWinEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPopupCommand(wxCommandEvent& event);
    void OnPopupUpdate(wxUpdateUIEvent& event);
    // Forgets kept cells the block no longer holds (changed by another window).
    void DropDeadCells();
    void CancelWire();
    void EndWire();
    void StartWire(CElement* cell, bool remove, int mode);
    void SelectRungByClick(CRung* rung, bool ctrl, bool shift);
    void ScrollRungIntoView(CRung* rung);
    void ScrollSymbolRowsIntoView(CRung* rung);
    void Repaint(const wxRect& rect);
    wxRect CellRect(const CElement& element) const;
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
    wxCursor lineCursor_;
    wxCursor lineDeleteCursor_;
    int dragMode_ = 0;
    CElement* dragSource_ = nullptr;
    CElement* dragTarget_ = nullptr;
    // Where a button went down; a drag starts past the system threshold.
    wxPoint pressPoint_;
    bool pressed_ = false;
    bool layoutDirty_ = true;
    CLadderViewStyle* style_;
    CLadderInPlaceEdit* inPlaceEdit_ = nullptr;
    int repaints_ = 0;
    // The logical band a paint redraws (empty outside a paint: the whole view).
    wxRect paintBand_;
    std::unique_ptr<ILadderEditView> view_;
    std::unique_ptr<CLadderEditor> editor_;
    ILadderCanvasDialogs* dialogs_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
