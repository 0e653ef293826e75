// One rung (network) of a program block: a rectangular grid of rows and
// columns with one element in every cell, the rung head, the comment box, the
// symbol rows, and the net groups of its last compile with the online power flow.
#pragma once

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/model/rungs/CrossRefEntry.h"

class ByteReader;
class ByteWriter;
class CElement;
class CLadderRowLayout;
class CNetworkList;
class CProgramBlock;
class CRungRow;
class CRungSymbolComment;
class CRungText;
class CSymbolTables;

// The elements of one row in column order, as the compiler reads them.
using ArrayCElementsOfRow = std::vector<CElement*>;

// One net of a rung: the elements whose left side is on it.
struct WireSingle {
    unsigned char pending = 0;
    unsigned char powered = 0;
    std::vector<CElement*> elements; // borrowed
};

// Sets an element's state bytes from the controller memory image (the online
// monitor answers it).
class IElementMonitor
{
public:
    virtual ~IElementMonitor() = default;
    virtual void Evaluate(CElement& element) = 0;
};

// What CRung::DeleteColumn did.
enum class ColumnDelete {
    None,          // no cursor, or the cursor is not in the rung
    Removed,       // the column is gone
    OutputCleared, // the output column was cleared instead (the caller beeps)
    KeptTwo,       // column 0 of a two-column rung was cleared instead
};

class CRung
{
public:
    // Net ids are (row << 8) | column and must stay below the right rail's id:
    // rows 0..98 and columns 0..255.
    static constexpr int MaxRows = 99;
    static constexpr int MaxColumns = 256;
    static bool IsSizeAllowed(int rows, int columns)
    {
        return rows >= 0 && columns >= 0 && rows <= MaxRows && columns <= MaxColumns;
    }

    explicit CRung(CNetworkList* owner = nullptr);
    // Deletes the head element, rows, columns, texts, symbol rows and net groups.
    virtual ~CRung();

    CRung(const CRung&) = delete;
    CRung& operator=(const CRung&) = delete;

    CNetworkList* GetOwner() const { return owner_; }
    // A rung that still holds compile snapshots tells its new list so.
    void SetOwner(CNetworkList* owner);
    int GetNumber() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    bool IsSelected() const { return selected_ != 0; }
    void SetSelected(bool selected) { selected_ = selected ? 1 : 0; }
    int GetTop() const { return top_; }
    void SetTop(int top) { top_ = top; }
    CElement* GetHeadElement() const { return head_; }
    // The comment box (laid out, drawn and saved) and the unused second box.
    CRungText& GetTitleText() const { return *title_; }
    CRungText& GetSecondText() const { return *second_; }
    CRungSymbolComment& GetSymbolRows() const { return *symbolRows_; }

    // The counts the project stream writes: filled from the grid before saving.
    void FillSavedCounts();
    int GetSavedColumnCount() const { return savedColumns_; }
    int GetSavedRowCount() const { return savedRows_; }
    int GetReserved() const { return reserved_; }
    void SetSavedCounts(int columns, int rows, int reserved)
    {
        savedColumns_ = columns;
        savedRows_ = rows;
        reserved_ = reserved;
    }

    // Grid access; null for an index or argument out of range.
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    CRungRow* GetRow(int i) const;
    CRungRow* GetFirstRow() const;
    CRungRow* GetLastRow() const;
    CRungRow* NextRow(const CRungRow* row) const;
    CRungRow* PrevRow(const CRungRow* row) const;
    // Index of a row, -1 when it is not in the rung.
    int IndexOfRow(const CRungRow* row) const;
    CElement* GetElementAt(int i, int j) const;
    bool ContainsElement(const CElement* e) const;
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    CLadderRowLayout* GetColumnCell(int j) const;

    // Whole grid.
    // A new grid: the settings' columns (default width) and rows, each row wired
    // empty (HLINE ... NOP).
    void InitGrid();
    // Deletes all rows with their elements and all columns.
    void ClearGrid();
    // Appends a column record of `width` (a loaded rung builds its columns so);
    // false beyond the size limit.
    bool AppendColumn(int width);
    // Appends a row (owned from now on); missing column records are added and
    // the cells are bound to their columns. False (the caller keeps the row)
    // beyond the size limit or for a row of another rung.
    bool AppendRow(CRungRow* row);
    // Project stream record (format 4; format 1 of old streams is read too):
    // counts, rung word, one zeroed record per column, rows, head element and
    // comment. Load empties the rung first and refuses grids over the size limit.
    static constexpr int RecordFormat = 4;
    bool Save(ByteWriter& out);
    bool Load(ByteReader& in);
    // Empty hook before the list deletes the rung.
    void BeforeDelete() {}

    // Editing; the cursor is the address of the editor's current element, which
    // the operation moves. Edits beyond the size limit are refused whole.
    // `count` FREE rows below (where 1) or above the element's row; a box that
    // spans the insertion point grows by a BODY cell.
    bool InsertRows(CElement* element, int where, int count);
    // `count` columns right (where 1) or left of the element's column; never to
    // the right of the output column.
    bool InsertColumns(CElement* element, int where, int count);
    // Deletes the cursor's row (the only row is refilled instead); false when the
    // cursor is not in the rung.
    bool DeleteRow(CElement** cursor);
    ColumnDelete DeleteColumn(CElement** cursor);
    // Deletes every row of FREE and BODY cells; returns how many.
    int RemoveEmptyRows();

    // Geometry.
    void LayoutColumns(bool resetWidths);
    // Places comment box, rows and symbol rows from the rung's top; returns the
    // y below the symbol rows.
    int Layout();
    int GetHeight();
    // Sum of the rows' spans (cached).
    int GetBodyHeight();
    int GetSymbolRowsHeight() const;
    int GetSpacerHeight() const { return 0; }
    int GetFirstRowY() const;
    int GetRightEdge() const;

    // Symbols.
    // Collects the rung's operand texts anew and recounts the symbol uses.
    void UpdateSymbolRows(bool full);
    void CollectRowSymbols(wxArrayString& names) const;
    // With the open project's symbol tables (nothing without them).
    void RecountSymbolUse(bool full);
    void RecountSymbolUse(bool full, CSymbolTables* tables);
    const wxArrayString& GetSymbolNames() const { return symbolNames_; }
    const wxArrayString& GetCountedNames() const { return countedNames_; }

    // Re-checks every element against the current controller model.
    void RevalidateElements();

    // Compile snapshots. They hold pointers into the grid, so every edit of the
    // block drops them (with the context elements) until the next compile.
    void BuildRowArrays();
    const std::vector<ArrayCElementsOfRow>& GetRowArrays() const { return rowArrays_; }
    // Every non-constant operand into the cross reference, column by column.
    void RegisterCrossRefs(ICrossRefSink& crossRef, CProgramBlock* block) const;
    CElement* GetMcsContext() const { return mcsContext_; }
    CElement* GetScrContext() const { return scrContext_; }
    void SetMcsContext(CElement* e);
    void SetScrContext(CElement* e);

    // Net groups and the power flow.
    // Groups the cells of the row vectors by their left net id.
    void BuildCellArrays();
    bool HasNetGroups() const { return groupsFresh_; }
    const std::vector<int>& GetNetIds() const { return netIds_; }
    const std::vector<WireSingle>& GetNetGroups() const { return groups_; }
    // "\r\nNetwork n\r\n" and one line per net ("VCC", "GND" or the id).
    void PrintGrid(wxString& text) const;
    // Clears the flags and lets the monitor evaluate every element's state.
    void ResetPowerFlow(IElementMonitor* monitor);
    // The power flow over the groups of the last compile; nothing without them.
    void EvaluatePowerFlow(IElementMonitor* monitor);
    void MarkNet(int netId, bool powered);
    bool IsNetPowered(int netId) const;

    // Drops the snapshots, net groups and context elements of this rung.
    void DropAnalysis();
    // Whether the rung holds any of them.
    bool HoldsAnalysis() const;
    // Rows report every change of their cells; the block's snapshots go.
    void OnGridChanged();
    // A row of the rung got cells: column records are added up to its width and
    // its cells bound to them.
    void OnRowCells(CRungRow* row);

private:
    void DeleteRowAt(int index);
    // The owner learns that this rung holds snapshots again.
    void AnalysisMade();
    // Points each cell at its column record and each box cell at its box.
    void BindCells();
    int NetIndex(int netId) const;

    CNetworkList* owner_;
    int number_ = 1;
    std::vector<CRungRow*> rows_;
    std::vector<CLadderRowLayout*> columns_;
    int savedColumns_ = 0;
    int savedRows_ = 0;
    int reserved_ = 0;
    unsigned char selected_ = 0;
    int top_ = 0;
    std::unique_ptr<CRungSymbolComment> symbolRows_;
    int bodyHeight_ = 0;
    std::unique_ptr<CRungText> title_;
    std::unique_ptr<CRungText> second_;
    CElement* head_;
    CElement* mcsContext_ = nullptr;
    CElement* scrContext_ = nullptr;
    wxArrayString symbolNames_;
    wxArrayString countedNames_;
    std::vector<ArrayCElementsOfRow> rowArrays_;
    std::vector<int> netIds_;
    std::vector<bool> netPowered_;
    std::vector<WireSingle> groups_;
    bool groupsFresh_ = false;
    bool clearing_ = false;
};
