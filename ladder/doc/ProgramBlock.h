// One program block of a project: the main block, a subroutine or an interrupt
// routine, with its rungs, selection and undo stack, and the pages showing it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "ladder/model/project/BlockType.h"
#include "ladder/model/rungs/NetworkList.h"

class ByteReader;
class ByteWriter;
class CElement;
class CProgramBlocks;
class CRung;
class CUndoObj;
class CUndoObjUnit;
class CLadderCanvas;
class ILadderPage;
class local_val_view;
class IStlPage;

class CProgramBlock : public INetworkListOwner
{
public:
    CProgramBlock(int type, CProgramBlocks* owner);
    // Deletes the rungs and the undo steps. Pages must have been detached.
    ~CProgramBlock() override;

    CProgramBlock(const CProgramBlock&) = delete;
    CProgramBlock& operator=(const CProgramBlock&) = delete;

    // Creates the block's network list with one empty rung and makes it active.
    bool CreateNetworks();
    // Adopts a network list read elsewhere (the project stream) and makes it active.
    void SetNetworks(std::unique_ptr<CNetworkList> networks);
    // The list the compiler reads (null before CreateNetworks).
    CNetworkList* GetNetworks() const { return active_; }

    CProgramBlocks* GetOwner() const { return owner_; }
    int GetType() const { return type_; }
    uint32_t GetNumber() const { return number_; }
    void SetNumber(uint32_t number) { number_ = number; }
    // The user's name, else "Main", "OB-%d", "SBR-%d", "INT-%d" ("ErrType").
    wxString GetName() const;
    // "OB%d", "SBR%d", "INT%d" ("ErrType"); never the user's name.
    wxString GetShortName() const;
    const wxString& GetUserName() const { return userName_; }
    void SetUserName(const wxString& name) { userName_ = name; }

    // Carried through the project stream unchanged.
    uint32_t GetSaveTime() const { return saveTime_; }
    void SetSaveTime(uint32_t t) { saveTime_ = t; }
    uint32_t GetSpare() const { return spare_; }
    void SetSpare(uint32_t spare) { spare_ = spare; }
    const wxString& GetText1() const { return text1_; }
    void SetText1(const wxString& text) { text1_ = text; }
    const wxString& GetText2() const { return text2_; }
    void SetText2(const wxString& text) { text2_ = text; }

    // Pages (set by the frames that show the block).
    ILadderPage* GetLadderPage() const { return ladderPage_; }
    void SetLadderPage(ILadderPage* page) { ladderPage_ = page; }
    IStlPage* GetStlPage() const { return stlPage_; }
    void SetStlPage(IStlPage* page) { stlPage_ = page; }
    // Passes a view code to the ladder page.
    void NotifyView(int code);
    void RefreshView();
    // After the block was compiled: ok 13 then 1, else 5; the instruction list
    // is regenerated.
    void RefreshViews(bool ok);
    CElement* ShowElement(CElement* element);
    // Tells both pages they show no block, asks them to close and forgets them.
    void DetachViews();
    // The editor canvas and the local variable view of the ladder page, or null.
    CLadderCanvas* GetLadderCanvas() const;
    local_val_view* GetViewGrid() const;

    // Selection.
    CElement* GetSelectedElement() const { return selected_; }
    void SetSelectedElement(CElement* element) { selected_ = element; }
    std::vector<CRung*>& SelectedRungs() { return selectedRungs_; }
    // The element that was current before the last cursor move (view code 13
    // restores it while it is still in a rung), and the anchor of a rung range.
    CElement* GetPreviousElement() const { return previous_; }
    void SetPreviousElement(CElement* element) { previous_ = element; }
    CRung* GetAnchorRung() const { return anchorRung_; }
    void SetAnchorRung(CRung* rung) { anchorRung_ = rung; }
    bool CanCopy() const;
    bool CanCut() const { return CanCopy(); }
    bool CanPaste() const;
    // Orders the selected rungs by number (stable).
    void SortSelection();

    // Project stream record: kind and number, spare word, save time (stamped
    // now), user name, the two texts and the network list. Load keeps the low
    // byte of the number word; a list read without rungs gets one empty rung.
    bool Save(ByteWriter& out);
    bool Load(ByteReader& in);

    // Undo steps, newest first.
    bool CanUndo() const { return !undo_.empty(); }
    void PushUndo(std::unique_ptr<CUndoObj> step);
    void ClearUndo();
    // The step for the selected rungs (before they are cut or deleted): each
    // goes back to its place; when all rungs are selected the empty rung left
    // behind goes first. False, and nothing pushed, without a selection or
    // networks, or when a rung cannot be serialised.
    bool MakeUndoStep();
    // Applies and removes the newest step; false when there is none.
    bool Undo();
    // Serialises the rung into the unit: its number as index and its record.
    bool MakeUndoUnit(CUndoObjUnit& unit, CRung& rung);
    // The unit actions (kinds 0..3), each on its own. Undo applies a step's
    // units with these actions, but numbers the rungs only where a unit looks
    // one up by number and at the end, and lays them out once, at the end;
    // the units of a run of kind 1 go in in one pass.
    void UndoDeleteRung(const CUndoObjUnit& unit);
    void UndoInsertRung(const CUndoObjUnit& unit);
    void UndoReplaceRung(const CUndoObjUnit& unit);
    void UndoDeleteRungs(const CUndoObjUnit& unit, const CUndoObj& step);
    const std::vector<std::unique_ptr<CUndoObj>>& UndoSteps() const { return undo_; }

    void SetModified(bool modified);

    // Walks of the document.
    void DeleteComments();
    void ReparseOperands();
    void UpdateSymbolRows();

    // INetworkListOwner.
    void OnNetworkListChanged(int code) override { NotifyView(code); }

private:
    // A rung rebuilt from a unit's record, owned by the networks; null when
    // the record does not read.
    std::unique_ptr<CRung> RungFromUnit(const CUndoObjUnit& unit);
    // What the units applied so far owe the networks before the next unit
    // looks a rung up by number (the numbers) and at the end of the step.
    struct UndoOwed {
        bool numbers = false;
        bool layout = false;
    };
    void NumberForLookup(UndoOwed& owed);
    void SettleUndo(UndoOwed& owed);
    void ApplyDeleteRung(const CUndoObjUnit& unit, UndoOwed& owed);
    void ApplyInsertRungs(const std::vector<const CUndoObjUnit*>& units, UndoOwed& owed);
    void ApplyReplaceRung(const CUndoObjUnit& unit, UndoOwed& owed);
    void ApplyDeleteRungs(const CUndoObjUnit& unit, const CUndoObj& step, UndoOwed& owed);
    // Drops the selection pointers into a rung that is about to go.
    void ForgetRung(const CRung* rung);
    void SelectForUndo(CElement* element);

    CProgramBlocks* owner_;
    uint32_t saveTime_ = 0;
    uint32_t spare_ = 0;
    wxString text1_;
    wxString text2_;
    wxString userName_;
    int type_;
    uint32_t number_ = 0;
    CNetworkList* active_ = nullptr;
    std::unique_ptr<CNetworkList> networks_;
    ILadderPage* ladderPage_ = nullptr;
    IStlPage* stlPage_ = nullptr;
    CElement* selected_ = nullptr;
    CElement* previous_ = nullptr;
    CRung* anchorRung_ = nullptr;
    std::vector<CRung*> selectedRungs_;
    std::vector<std::unique_ptr<CUndoObj>> undo_;
};
