// What the ladder editing rules ask of the window that shows a block: its
// block, repaints, scrolling, the beep, the focus, the three dialogs and the
// clipboard. The editor canvas answers it with real windows; tests answer it
// with a script.
#pragma once

#include <string>

#include <wx/string.h>

class CElement;
class CProgramBlock;
class CRung;

// The insert dialog's answer: object (InsertObject), position (0 before the
// cursor, 1 after it) and count.
struct InsertChoice {
    int object = 0;
    int position = 0;
    int count = 1;
};

// What the element properties dialog reports after a confirmation.
struct ElementEditResult {
    bool confirmed = false;
    bool modified = false; // an operand text was changed
};

class ILadderEditView
{
public:
    virtual ~ILadderEditView() = default;

    // The block shown, or null.
    virtual CProgramBlock* GetProgramBlock() const = 0;

    // Window effects.
    virtual void Repaint() {}
    // The area around a cell that gains or loses the cursor.
    virtual void RepaintCursorCell(CElement& /*element*/) {}
    virtual void RefreshElementCell(CElement* /*element*/) {}
    virtual void RefreshRung(CElement* /*element*/) {}
    virtual void EnsureElementVisible(CElement* /*element*/) {}
    virtual void EnsureRectVisible(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    virtual void MarkLayoutDirty() {}
    virtual void UpdateVirtualSize(bool /*refresh*/) {}
    // Lays the whole block out again on a device context of the window.
    virtual void LayoutAll() {}
    virtual void LayoutRung(CRung& /*rung*/) {}
    // Cells may have gone: the window forgets the cells it keeps for the
    // mouse (hovered cell, hot spot, wire and drag cells).
    virtual void CellsChanged() {}
    virtual void Beep() {}
    virtual void TakeFocus() {}
    virtual void SetBusy(bool /*busy*/) {}

    // Dialogs. The element dialog works on `element` (a free-standing copy)
    // with its top-left corner at the logical point (x, y).
    virtual ElementEditResult EditElement(CElement& /*element*/, int /*x*/, int /*y*/) { return {}; }
    // The instruction picker on a page (PickerPage) with a type preselected;
    // the chosen type, -1 when cancelled.
    virtual int PickInstruction(int /*page*/, int /*currentType*/) { return -1; }
    virtual bool AskInsert(InsertChoice& /*choice*/) { return false; }
    virtual bool AskRungComment(const wxString& /*text*/, wxString& /*result*/) { return false; }

    // Clipboard. Put: false when the clipboard cannot be opened. Get: the
    // ladder format offered (element format preferred, then rungs) with its
    // bytes; 0 when neither is offered, -1 when the clipboard cannot be opened.
    virtual bool ClipboardPut(int /*format*/, const std::string& /*data*/) { return false; }
    virtual int ClipboardGet(std::string& /*data*/) { return -1; }
};

// Shows the busy cursor for its lifetime.
class LadderBusy
{
public:
    explicit LadderBusy(ILadderEditView& view) : view_(view) { view_.SetBusy(true); }
    ~LadderBusy() { view_.SetBusy(false); }
    LadderBusy(const LadderBusy&) = delete;
    LadderBusy& operator=(const LadderBusy&) = delete;

private:
    ILadderEditView& view_;
};
