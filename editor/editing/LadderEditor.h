// The editing rules of the ladder canvas, free of any window: the cursor and
// the rung selection, cursor keys and keyboard wires, wires drawn with the
// mouse, element drag and drop, placing instructions, the properties and
// comment edits, inserting and deleting rows, columns and rungs, the
// clipboard and undo. Every change pushes its undo step first, then changes
// the model and ends with the same bookkeeping. The block is asked of the
// view on every call; nothing of the program is kept here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editing/LadderEditView.h"

class CElement;
class CElementParam;
class CLadderDoc;
class CNetworkList;
class CProgramBlock;
class CRung;

// Whether a change of an element's type from `from` to `to` keeps its
// operands: the same type, or both in one of the groups that share operand
// kinds (bit contacts, the compare groups, the outputs without NOP).
bool LadderEdit_KeepsOperands(int from, int to);

// The element type a quick-instruction command places; 0 for other ids.
int LadderEdit_QuickInstructionType(int commandId);

class CLadderEditor
{
public:
    explicit CLadderEditor(ILadderEditView& view) : view_(view) {}

    CProgramBlock* Block() const { return view_.GetProgramBlock(); }
    CNetworkList* Networks() const;
    CElement* Current() const;
    // The document of the block, or null.
    CLadderDoc* Document() const;

    // Cursor.
    void SetCurrentElement(CElement* element);
    // Drops the cursor without repainting.
    void DropCursor();
    // The cell is still one of the block's cells (no pointer is followed).
    bool IsAlive(const CElement* element) const;

    // Rung selection.
    void SelectRung(CRung* rung);
    void DeselectRung(CRung* rung);
    void ClearRungSelection(bool repaint);
    void SelectRungRange(CRung* rung);
    bool HasRungSelection() const;
    void ExtendRungSelection(int key);

    // Keyboard.
    void MoveCursor(int key);
    void WireByKey(int key, bool remove);
    void WireLeft(bool remove);
    void WireRight(bool remove);
    void WireUp(bool remove);
    void WireDown(bool remove);

    // Mouse wires between two cells.
    bool CompleteWire(CElement* start, CElement* end, bool remove);
    void DrawHorizontalWire(CElement* first, CElement* last, bool remove);
    void DrawVerticalWire(CElement* top, CElement* bottom, bool remove);

    // Element drag and drop.
    static bool IsDraggable(const CElement* element);
    bool CanDrop(CElement* source, CElement* target) const;
    void DropDragged(CElement* source, CElement* target);

    // Placing instructions.
    void PlaceInstructionChecked(int type);
    void PlaceInstruction(int type, CElement* cell);
    void QuickInstruction(int commandId);
    void OpenPickerByCommand(int commandId);
    void OpenPicker(int page);
    void WireCommand(int commandId);

    // Dialog edits.
    void EditElementProperties(CElement* element);
    void EditRungComment(CRung* rung);
    void InsertDialog();

    // Rows, columns and rungs (InsertObject; after 1 behind the cursor).
    void InsertRowsColumnsRungs(int what, int after, int count);
    void DeleteAtCursor();
    void DeleteRowColumnOrRung(int what);
    void DeleteSelectedRungs();
    // The popup's commands 6152..6159 (ctrl: the Ctrl key is held).
    void PopupCommand(int commandId, bool ctrl);

    // Clipboard and undo.
    bool Copy();
    void Cut();
    void Paste();
    bool CopyElementToClipboard(CElement* element);
    bool CopyRungsToClipboard();
    bool PasteElement(CElement* pasted);
    bool PasteRungs(std::vector<std::unique_ptr<CRung>>& rungs);
    bool Undo();

    // The in-place operand editor.
    void SetElementText(CElementParam* operand, const wxString& text);
    void CancelElementEdit(CElementParam* operand);
    // The element holding the operand when it is still in the block, else
    // null; the operand itself is never followed.
    CElement* FindOperandOwner(const CElementParam* operand) const;

    // Puts `source`'s instruction and operands into `target`; a multi-row box
    // placed at a row's end claims the cells below it.
    void AssignElement(CElement* target, const CElement* source);

    // Undo steps.
    void PushRungUndo(CElement* element);
    void PushCurrentRungUndo();
    void PushRungsUndo(int kind, const std::vector<CRung*>& rungs);
    void PushRungInsertUndo(CElement* element, int after, int count);

    // Program changed: the document is marked modified and what the last
    // compile left pointing into the grid is dropped.
    void MarkChanged();

private:
    // "commit": changed, layout dirty, the rung's symbol rows, repaint.
    void Commit(CRung* rung);
    void Renumber();
    void ResolveAll();
    // Insertion at a given cell (the cursor's, or a drop target).
    bool InsertAt(CElement*& cell, int what, int after, int count);
    // Makes `cell` current, or its box owner for a box cell.
    void MakeCurrentOrOwner(CElement* cell);
    // A copy of `cell` with type `type`; operands kept or rebuilt.
    std::unique_ptr<CElement> MakeTypedCopy(const CElement& cell, int type, bool keepOperands);
    // Forgets the block's pointers into rungs about to be deleted.
    void ForgetRungs(const std::vector<CRung*>& rungs);
    bool IsLabel(const CElement* element) const;

    ILadderEditView& view_;
};
