// The ladder body of a program block: its rungs in network order, the block's
// last compile message, its instruction-list lines and its local symbols.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/rungs/CrossRefEntry.h"
#include "ladder/model/project/BlockType.h"
#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/symbols/SymbolHash.h"

class ByteReader;
class ByteWriter;
class CElement;
class CProgramBlock;
class CRung;
class CSymbol;
class IElementMonitor;

// Where a list reports its changes (the owning program block).
class INetworkListOwner
{
public:
    virtual ~INetworkListOwner() = default;
    // A ViewCode: ViewCode::Refresh when rungs or rows were added or removed.
    virtual void OnNetworkListChanged(int code) = 0;
};

class CNetworkList
{
public:
    // An empty list of a block of that type (a BlockType).
    explicit CNetworkList(CProgramBlock* block = nullptr, int blockType = BlockType::Main);
    // Deletes the rungs still held and the local symbols.
    virtual ~CNetworkList();

    CNetworkList(const CNetworkList&) = delete;
    CNetworkList& operator=(const CNetworkList&) = delete;

    CProgramBlock* GetBlock() const { return block_; }
    int GetBlockType() const { return blockType_; }
    // A block adopts the list.
    void SetBlock(CProgramBlock* block, int blockType)
    {
        block_ = block;
        blockType_ = blockType;
    }
    void SetOwnerSink(INetworkListOwner* sink) { sink_ = sink; }

    wxArrayString& IlLines() { return ilLines_; }
    const wxArrayString& IlLines() const { return ilLines_; }
    wxArrayString& SecondLines() { return secondLines_; }

    // Contents.
    int GetRungCount() const { return static_cast<int>(rungs_.size()); }
    // The rung at a 0-based position, null out of range.
    CRung* GetRung(int index) const;
    // Empties the lines, deletes every rung and all local symbols.
    void Clear();
    bool AppendRungs(int count);
    // `count` new rungs below (where 1) or above the cursor's rung; the cursor
    // moves to the first cell of the new rung farthest from its old one.
    bool InsertRungs(CElement** cursor, int where, int count);
    // A paste: the rungs (owned from now on) go before the cursor's rung, each
    // numbered with its new position. False, and nothing taken, when the cursor
    // is not in the list or a rung is null, already listed or over the size limit.
    bool InsertRungList(CElement* cursor, const std::vector<CRung*>& rungs);
    // Inserts a rung (owned from now on) at a 1-based position, appending at one
    // past the last; false (the caller keeps it) for another position.
    bool InsertRungAt(CRung* rung, int position);
    // Rungs (owned from now on) put in as InsertRungAt puts them one after
    // the other, in one pass: each position counts the rungs before it in the
    // list. The positions rise; false, and nothing taken, when one does not,
    // is out of range at its turn, or its rung is null, listed, given twice
    // or over the size limit. The rungs are numbered by the caller.
    struct RungAt {
        CRung* rung;
        int position;
    };
    bool InsertRungsAt(const std::vector<RungAt>& rungs);
    void DeleteRung(CRung* rung);
    // Deletes up to `count` rungs from 1-based position `first`; returns how many.
    int DeleteRungs(int first, int count);
    // Deletes those of `rungs` that are in the list, in one pass, and lays the
    // rest out; returns how many went.
    int DeleteRungs(const std::vector<CRung*>& rungs);
    bool DeleteRungByNumber(int number);
    // Puts `rung` (owned from now on) in place of the rung numbered `number`,
    // which is deleted.
    bool ReplaceRung(int number, CRung* rung);
    // Removes the empty rows of every rung and deletes rungs left without rows;
    // returns the number of rungs deleted.
    int RemoveEmptyRungs();

    // Project stream record: rung count, rungs, local symbol count, symbols.
    // Load empties the list first; loaded rungs are numbered 1..n.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    // Numbering and lookup.
    void Renumber();
    CRung* FindRungByNumber(int number) const;
    CElement* GetElementAt(int number, int row, int column) const;
    int IndexOfRung(const CRung* rung) const;
    CRung* GetFirstRung() const;
    CRung* NextRung(const CRung* rung) const;
    CRung* PrevRung(const CRung* rung) const;
    bool ContainsElement(const CElement* element) const;

    // Cursor moves: the cell of the same column one row down (up), across rungs;
    // a shorter row gives its last cell.
    CElement* NextElement(const CElement* element) const;
    CElement* PrevElement(const CElement* element) const;

    // Whole-list passes.
    int LayoutRungs();
    void EvaluatePowerFlow(IElementMonitor* monitor);
    void RevalidateElements();
    void UpdateAllSymbolRows();
    // Numbers the rungs and appends a record for every operand whose text equals
    // `text` (ignoring case); `mode` is not used.
    void VisitElements(std::vector<CCrossRefEntry>& results, const wxString& text, int mode);
    // The MCS nesting of the rungs, one line per rung.
    void Dump(wxString& text) const;

    // Compile message.
    CCompileMsg& CompileMsg() { return compileMsg_; }
    const CCompileMsg& CompileMsg() const { return compileMsg_; }
    void ClearCompileMsg() { compileMsg_.Clear(); }
    CElement* SetCompileMsg(int code, CElement* element, const wxString& text = wxString())
    {
        compileMsg_.Set(code, element, text);
        return element;
    }

    // Every edit drops what the last compile left pointing into the grid: the
    // rungs' row vectors, net groups and context elements, and the message.
    // Only a list whose rungs made some since the last drop walks its rungs,
    // so an edit costs the same in a long list as in a short one.
    void DropAnalysis();
    // A rung of the list made compile snapshots (the rungs call it).
    void NoteAnalysisHeld() { analysisHeld_ = true; }

    void Notify(int code);

    // Local symbols.
    CSymbolHash& SymbolHash() { return symbols_; }
    const CSymbolHash& SymbolHashConst() const { return symbols_; }
    CSymbol* FindLocalSymbol(const wxString& name) const;

private:
    void DeleteAllRungs();
    bool Adoptable(const CRung* rung) const;

    std::vector<CRung*> rungs_;
    int blockType_;
    wxArrayString ilLines_;
    CProgramBlock* block_;
    CCompileMsg compileMsg_;
    wxArrayString secondLines_;
    CSymbolHash symbols_;
    INetworkListOwner* sink_ = nullptr;
    bool analysisHeld_ = false;
};
