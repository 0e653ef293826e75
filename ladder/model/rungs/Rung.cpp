/*
 * Keeps a rung as a grid of owned rows over owned column records, and edits, measures and
 * evaluates it. Cells point at their column record and, in boxes, at the box, so edits that shift
 * cells end in BindCells. Changes to the grid go through OnGridChanged, which discards compile
 * results holding cell pointers. Those results build on each other: BuildRowArrays copies the cell
 * pointers, BuildCellArrays groups them by left net, and EvaluatePowerFlow spreads power through
 * the groups. One index means the same net in netIds_, netPowered_ and groups_.
 */
#include "ladder/model/rungs/Rung.h"

#include <algorithm>
#include <unordered_set>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"

CRung::CRung(CNetworkList* owner)
    : owner_(owner),
      symbolRows_(std::make_unique<CRungSymbolComment>(this)),
      title_(std::make_unique<CRungText>(LadderLayoutMetrics().RungTextWidth())),
      second_(std::make_unique<CRungText>(LadderLayoutMetrics().RungTextWidth())),
      head_(new CElement(this))
{
}

// Rows, columns and head_ are raw pointers owned by the rung. Cells point at column records, so
// the rows go before the columns.
CRung::~CRung()
{
    for (CRungRow* r : rows_)
        delete r;
    for (CLadderRowLayout* c : columns_)
        delete c;
    delete head_;
}

// A rung that already holds compile results must report them to its new list, because a list that
// was not told skips its rungs when it drops analysis.
void CRung::SetOwner(CNetworkList* owner)
{
    owner_ = owner;
    if (HoldsAnalysis())
        AnalysisMade();
}

void CRung::FillSavedCounts()
{
    savedColumns_ = GetColumnCount();
    savedRows_ = GetRowCount();
}

// Grid access.

CRungRow* CRung::GetRow(int i) const
{
    return i >= 0 && i < GetRowCount() ? rows_[i] : nullptr;
}

CRungRow* CRung::GetFirstRow() const
{
    return rows_.empty() ? nullptr : rows_.front();
}

CRungRow* CRung::GetLastRow() const
{
    return rows_.empty() ? nullptr : rows_.back();
}

// The search compares addresses only. The -1 for a null or foreign row is what the editing methods
// use to reject elements of another rung.
int CRung::IndexOfRow(const CRungRow* row) const
{
    if (!row)
        return -1;
    auto it = std::find(rows_.begin(), rows_.end(), row);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

CRungRow* CRung::NextRow(const CRungRow* row) const
{
    const int i = IndexOfRow(row);
    return i < 0 ? nullptr : GetRow(i + 1);
}

CRungRow* CRung::PrevRow(const CRungRow* row) const
{
    const int i = IndexOfRow(row);
    // Covers both the first row (0) and a row that is not in this rung (-1).
    return i <= 0 ? nullptr : GetRow(i - 1);
}

CElement* CRung::GetElementAt(int i, int j) const
{
    const CRungRow* row = GetRow(i);
    return row ? row->GetAt(j) : nullptr;
}

bool CRung::ContainsElement(const CElement* e) const
{
    if (!e)
        return false;
    for (const CRungRow* r : rows_)
        if (r->Contains(e))
            return true;
    return false;
}

CLadderRowLayout* CRung::GetColumnCell(int j) const
{
    return j >= 0 && j < GetColumnCount() ? columns_[j] : nullptr;
}

// Whole grid.

void CRung::InitGrid()
{
    ClearGrid();
    const ILadderMetrics& m = LadderLayoutMetrics();
    // Clamped so that a new grid has at least one row and one column and stays within the size
    // limits, whatever the metrics say.
    const int columns = std::clamp(m.InitColumns(), 1, MaxColumns);
    const int rows = std::clamp(m.InitRows(), 1, MaxRows);
    for (int j = 0; j < columns; ++j)
        AppendColumn(m.ColumnWidth());
    for (int i = 0; i < rows; ++i) {
        CRungRow* row = new CRungRow(this);
        rows_.push_back(row);
        row->FillEmpty();
    }
    OnGridChanged();
}

void CRung::ClearGrid()
{
    // The rows are swapped out first, so anything that looks at the rung while they are being
    // deleted finds no rows instead of half-deleted ones.
    std::vector<CRungRow*> rows;
    rows.swap(rows_);
    for (CRungRow* r : rows)
        delete r;
    for (CLadderRowLayout* c : columns_)
        delete c;
    columns_.clear();
    bodyHeight_ = 0;
    OnGridChanged();
}

// Adds a column at the right end, handing it the current last column as its left neighbour, or
// null for the first. False at MaxColumns, with nothing added.
bool CRung::AppendColumn(int width)
{
    if (GetColumnCount() >= MaxColumns)
        return false;
    columns_.push_back(new CLadderRowLayout(width, columns_.empty() ? nullptr : columns_.back(),
                                            LadderLayoutMetrics().LeftMargin()));
    return true;
}

// Takes ownership on true only; after false the caller still has to free the row. The row must
// have been made for this rung and not be listed yet.
bool CRung::AppendRow(CRungRow* row)
{
    if (!row || row->GetRung() != this || IndexOfRow(row) >= 0 || GetRowCount() >= MaxRows ||
        row->GetCount() > MaxColumns)
        return false;
    rows_.push_back(row);
    OnRowCells(row);
    BindCells();
    OnGridChanged();
    return true;
}

// Widens the grid to fit the row, then points its cells at the column records. With 5 columns and
// a row of 7 cells, two columns are added; the loop also ends when AppendColumn refuses at
// MaxColumns.
void CRung::OnRowCells(CRungRow* row)
{
    // A row built cell by cell may be wider than the column list so far.
    while (GetColumnCount() < row->GetCount() && AppendColumn(LadderLayoutMetrics().ColumnWidth())) {
    }
    for (int j = 0; j < row->GetCount(); ++j)
        row->GetAt(j)->GetPosition().column = GetColumnCell(j);
}

// Restores the pointers from cells to columns and boxes after cells moved. It covers the whole
// grid, since inserting or removing a column shifts the cells of each row.
void CRung::BindCells()
{
    // All cells present are collected first, so an old box pointer is only compared by address.
    // Its box may already be deleted and must not be dereferenced.
    std::unordered_set<const CElement*> cells;
    for (const CRungRow* r : rows_)
        for (int j = 0; j < r->GetCount(); ++j)
            cells.insert(r->GetAt(j));
    for (CRungRow* r : rows_)
        for (int j = 0; j < r->GetCount(); ++j) {
            CElement* e = r->GetAt(j);
            e->GetPosition().column = GetColumnCell(j);
            // A box pointer never outlives its box: one that left the grid is
            // looked up again (box cells) or dropped.
            if (e->GetBoxOwner() && cells.count(e->GetBoxOwner()))
                continue;
            e->SetBoxOwner(IsBoxCellType(e->GetType()) ? CElement::FindBoxOwner(e) : nullptr);
        }
}

// The index must be valid, as it is not checked. Callers run BindCells afterwards, RemoveEmptyRows
// once for all the rows it deletes.
void CRung::DeleteRowAt(int index)
{
    CRungRow* row = rows_[index];
    // Boxes let their cells go while the row can still reach them.
    row->Clear();
    rows_.erase(rows_.begin() + index);
    delete row;
    OnGridChanged();
}

// Editing.

bool CRung::InsertRows(CElement* element, int where, int count)
{
    if (!element || count < 1)
        return false;
    const int b = IndexOfRow(element->GetParentRow());
    if (b < 0 || !IsSizeAllowed(GetRowCount() + count, GetColumnCount()))
        return false;
    const int at = where == 1 ? b + 1 : b;
    for (int n = 0; n < count; ++n) {
        CRungRow* row = new CRungRow(this);
        // Each row goes in at the same index, above the one added just before. It must be listed
        // before NextRow can find the row below it.
        rows_.insert(rows_.begin() + at, row);
        row->FillFree();
        // A box that spans the insertion point grows by one BODY row.
        CElement* last = row->Last();
        const CRungRow* below = NextRow(row);
        const CElement* under = below && last ? below->GetAt(row->IndexOf(last)) : nullptr;
        if (under && IsBoxCellType(under->GetType()))
            last->SetType(ElemId::BODY);
    }
    BindCells();
    OnGridChanged();
    if (owner_)
        owner_->LayoutRungs();
    return true;
}

// Inserts columns right of the element when where is 1, otherwise left of it. The last column is
// the output column and stays last, so there the new ones go to its left even when where is 1.
bool CRung::InsertColumns(CElement* element, int where, int count)
{
    if (!element || count < 1)
        return false;
    CRungRow* row = element->GetParentRow();
    if (IndexOfRow(row) < 0)
        return false;
    const int b = row->IndexOf(element);
    if (b < 0)
        return false;
    const bool output = b == GetColumnCount() - 1;
    const int c = output || where != 1 ? b : b + 1;
    const bool left = c == b;
    if (!IsSizeAllowed(GetRowCount(), GetColumnCount() + count))
        return false;
    const ILadderMetrics& m = LadderLayoutMetrics();
    for (int n = 0; n < count; ++n) {
        columns_.insert(columns_.begin() + c, new CLadderRowLayout(m.ColumnWidth(), nullptr, m.LeftMargin()));
        for (CRungRow* r : rows_) {
            // When inserting to the left, index b holds the newest cell after the first round.
            // With count 2 the flags thus move twice and end on the leftmost new column.
            CElement* ref = r->GetAt(b);
            if (!ref)
                continue;
            int flags = 0;
            if (left) {
                // The vertical wires on the old column's left edge move to the new one.
                flags = ref->GetFlags();
                ref->SetFlags(0);
            }
            // A wire continues through the new column where the row had an element or a wire;
            // beside a free or BODY cell the new one stays free.
            const int type = ElemType_IsFreeOrBody(ref->GetType()) ? ElemId::FREE : ElemId::HLINE;
            CElement* cell = new CElement;
            cell->Init(type, r, columns_[c], flags);
            r->elements_.insert(r->elements_.begin() + c, cell);
        }
    }
    BindCells();
    OnGridChanged();
    // The new records were made without a left neighbour, so the positions are recomputed here;
    // false keeps the existing widths.
    LayoutColumns(false);
    return true;
}

// Deletes the cursor's row and moves the cursor to the same column of a neighbouring row, or to
// that row's last cell if it is shorter.
bool CRung::DeleteRow(CElement** cursor)
{
    if (!cursor || !*cursor)
        return false;
    CRungRow* row = (*cursor)->GetParentRow();
    const int i = IndexOfRow(row);
    if (i < 0)
        return false;
    const int column = row->IndexOf(*cursor);
    // The only row is refilled instead of deleted, so this edit cannot leave the rung without
    // rows. The cursor is then fetched again by column.
    if (GetRowCount() == 1) {
        row->FillEmpty();
        *cursor = row->GetAt(column) ? row->GetAt(column) : row->Last();
        BindCells();
        return true;
    }
    // Prefers the row above; row 0 hands over to row 1. The cursor moves before the deletion, as
    // its cell dies with the row.
    const CRungRow* target = i > 0 ? rows_[i - 1] : rows_[i + 1];
    *cursor = target->GetAt(column) ? target->GetAt(column) : target->Last();
    row->UnlinkNeighbours();
    DeleteRowAt(i);
    BindCells();
    return true;
}

// Removes the cursor's column, or only clears it where the grid has to keep it. The grid does not
// shrink below two columns here: of two, the left one is emptied (KeptTwo) and the right one is
// cleared as output.
ColumnDelete CRung::DeleteColumn(CElement** cursor)
{
    if (!cursor || !*cursor)
        return ColumnDelete::None;
    CRungRow* row = (*cursor)->GetParentRow();
    if (IndexOfRow(row) < 0)
        return ColumnDelete::None;
    const int a = row->IndexOf(*cursor);
    if (a < 0)
        return ColumnDelete::None;
    const int last = GetColumnCount() - 1;
    ColumnDelete result;
    // The output column is emptied in place, flags included, and the cursor stays on it.
    if (a == last) {
        for (CRungRow* r : rows_)
            if (CElement* e = r->GetAt(a)) {
                e->Clear();
                e->SetFlags(0);
            }
        result = ColumnDelete::OutputCleared;
    } else {
        *cursor = row->Next(*cursor);
        if (a == 0 && a + 1 == last) {
            for (size_t i = 0; i < rows_.size(); ++i)
                if (CElement* e = rows_[i]->GetAt(0)) {
                    e->Clear();
                    // The first row keeps a plain wire to its output; the left cells of the other
                    // rows stay cleared.
                    if (i == 0)
                        e->SetType(ElemId::HLINE);
                }
            result = ColumnDelete::KeptTwo;
        } else {
            for (CRungRow* r : rows_) {
                CElement* gone = r->GetAt(a);
                CElement* next = r->GetAt(a + 1);
                // The removed cell's flags are merged into its right neighbour, so vertical wires
                // on its left edge are not lost.
                if (gone && next)
                    next->SetFlags(next->GetFlags() | gone->GetFlags());
                r->DeleteAt(a);
            }
            delete columns_[a];
            columns_.erase(columns_.begin() + a);
            LayoutColumns(false);
            result = ColumnDelete::Removed;
        }
    }
    BindCells();
    OnGridChanged();
    return result;
}

// Deletes the rows made up of free and BODY cells and returns how many. It may leave the rung with
// no rows at all; CNetworkList::RemoveEmptyRungs deletes such rungs.
int CRung::RemoveEmptyRows()
{
    int removed = 0;
    // Runs from the bottom up, so a deletion does not shift the rows still to be checked.
    for (int i = GetRowCount() - 1; i >= 0; --i) {
        if (!rows_[i]->IsFreeOrBodyOnly())
            continue;
        DeleteRowAt(i);
        ++removed;
        if (owner_)
            owner_->Notify(ViewCode::Refresh);
    }
    if (removed)
        BindCells();
    return removed;
}

// Geometry.

void CRung::LayoutColumns(bool resetWidths)
{
    const ILadderMetrics& m = LadderLayoutMetrics();
    const CLadderRowLayout* previous = nullptr;
    // Positions build from left to right, each column placed after the one before it, so a change
    // of width moves everything to its right.
    for (CLadderRowLayout* c : columns_) {
        if (resetWidths)
            c->SetWidth(m.ColumnWidth());
        c->PlaceAfter(previous, m.LeftMargin());
        previous = c;
    }
}

// Stacks title, rows and symbol rows downwards from top_ and returns the bottom edge. With top
// 100, a title of 20 and two rows of 30, the rows start at 120 and 150 and the symbol rows at 180.
int CRung::Layout()
{
    int y = top_;
    title_->SetPosition(LadderLayoutMetrics().LeftMargin() + 2, y);
    y += title_->GetHeight();
    for (CRungRow* r : rows_) {
        r->SetY(y);
        y += r->GetSpan();
    }
    symbolRows_->SetTop(y);
    return y + symbolRows_->GetHeight();
}

int CRung::GetBodyHeight()
{
    int sum = 0;
    for (const CRungRow* r : rows_)
        sum += r->GetSpan();
    bodyHeight_ = sum;
    return sum;
}

// Adds a gap to the stacked parts that Layout's result does not include. Parts totalling 80 at a
// scale of 1.5 give 87.5, cut to 87.
int CRung::GetHeight()
{
    const int sum = title_->GetHeight() + GetBodyHeight() + GetSymbolRowsHeight();
    return static_cast<int>(sum + 5.0 * LadderLayoutMetrics().ContentScale());
}

int CRung::GetSymbolRowsHeight() const
{
    return symbolRows_->GetHeight();
}

// The y from the last Layout call, or -1 for a rung without rows.
int CRung::GetFirstRowY() const
{
    return rows_.empty() ? -1 : rows_.front()->GetY();
}

int CRung::GetRightEdge() const
{
    return columns_.empty() ? 3000 : columns_.back()->GetRight();
}

// Symbols.

void CRung::UpdateSymbolRows(bool full)
{
    symbolNames_.Clear();
    CollectRowSymbols(symbolNames_);
    RecountSymbolUse(full);
}

void CRung::CollectRowSymbols(wxArrayString& names) const
{
    for (const CRungRow* r : rows_)
        r->CollectSymbols(names);
}

void CRung::RecountSymbolUse(bool full)
{
    RecountSymbolUse(full, LadderContext().SymbolTables());
}

// Without full, the uses this rung added last time are taken back before the present ones are
// added: going from A, B to B, C lowers A, leaves B level and raises C. With full nothing is taken
// back and the uses go to AddRecount instead.
void CRung::RecountSymbolUse(bool full, CSymbolTables* tables)
{
    // Returning before countedNames_ is touched keeps the earlier uses on record, so they can
    // still be taken back later.
    if (!tables)
        return;
    if (!full)
        for (const wxString& name : countedNames_)
            if (CSymbol* s = tables->FindByName(name))
                s->AddUse(-1);
    countedNames_.Clear();
    for (const wxString& name : symbolNames_) {
        CSymbol* s = tables->FindByName(name);
        if (!s)
            continue;
        if (full)
            s->AddRecount(1);
        else
            s->AddUse(1);
        // Only names that were found are remembered, once per use counted, so the next pass takes
        // back exactly what was added.
        countedNames_.Add(name);
    }
    if (!full)
        tables->NotifyViews(2);
}

void CRung::RevalidateElements()
{
    for (CRungRow* r : rows_)
        r->Revalidate();
}

// Compile snapshots.

void CRung::BuildRowArrays()
{
    rowArrays_.clear();
    for (const CRungRow* r : rows_) {
        ArrayCElementsOfRow cells;
        for (int j = 0; j < r->GetCount(); ++j)
            cells.push_back(r->GetAt(j));
        rowArrays_.push_back(std::move(cells));
    }
    AnalysisMade();
}

void CRung::RegisterCrossRefs(ICrossRefSink& crossRef, CProgramBlock* block) const
{
    if (rowArrays_.empty())
        return;
    // Goes down each column before moving right: row 0 and row 1 of column 0, then column 1. The
    // first row sets the number of columns, and shorter rows are skipped where they end.
    const size_t n = rowArrays_.front().size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < rowArrays_.size(); ++j)
            if (i < rowArrays_[j].size())
                rowArrays_[j][i]->RegisterCrossRefs(crossRef, static_cast<int>(j), static_cast<int>(i), block);
}

void CRung::DropAnalysis()
{
    rowArrays_.clear();
    netIds_.clear();
    netPowered_.clear();
    groups_.clear();
    groupsFresh_ = false;
    mcsContext_ = nullptr;
    scrContext_ = nullptr;
}

// netPowered_ needs no test of its own, since BuildCellArrays gives it the same size as netIds_.
bool CRung::HoldsAnalysis() const
{
    return !rowArrays_.empty() || !netIds_.empty() || !groups_.empty() || groupsFresh_ || mcsContext_ ||
           scrContext_;
}

void CRung::AnalysisMade()
{
    if (owner_)
        owner_->NoteAnalysisHeld();
}

void CRung::SetMcsContext(CElement* e)
{
    mcsContext_ = e;
    // Clearing the context holds nothing new, so the list is told only about a non-null element.
    if (e)
        AnalysisMade();
}

void CRung::SetScrContext(CElement* e)
{
    scrContext_ = e;
    if (e)
        AnalysisMade();
}

void CRung::OnGridChanged()
{
    // In a list the drop covers the other rungs' results and the compile message too; a rung
    // without a list clears just its own.
    if (owner_)
        owner_->DropAnalysis();
    else
        DropAnalysis();
}

// Net groups and the power flow.

int CRung::NetIndex(int netId) const
{
    auto it = std::find(netIds_.begin(), netIds_.end(), netId);
    return it == netIds_.end() ? -1 : static_cast<int>(it - netIds_.begin());
}

// Groups the cells of the row arrays by left net, so BuildRowArrays and the net numbering must
// come first. Left nets 5, 5 and 7 give netIds_ {5, 7} with two cells in the first group and one
// in the second.
void CRung::BuildCellArrays()
{
    netIds_.clear();
    netPowered_.clear();
    groups_.clear();
    const size_t n = rowArrays_.empty() ? 0 : rowArrays_.front().size();
    for (const ArrayCElementsOfRow& cells : rowArrays_)
        for (size_t j = 0; j < n && j < cells.size(); ++j) {
            CElement* e = cells[j];
            const int id = e->GetState().leftNet;
            // A negative id means the cell has no left net, so it joins no group and the power
            // flow does not reach it.
            if (id < 0)
                continue;
            int index = NetIndex(id);
            if (index < 0) {
                index = static_cast<int>(netIds_.size());
                netIds_.push_back(id);
                groups_.emplace_back();
            }
            groups_[index].elements.push_back(e);
        }
    netPowered_.assign(netIds_.size(), false);
    // Without row arrays the groups do not count as fresh, and EvaluatePowerFlow leaves the rung
    // alone.
    groupsFresh_ = !rowArrays_.empty();
    AnalysisMade();
}

// Appends the rung number and its net ids, one per line in the order BuildCellArrays met them. The
// cells themselves are not printed.
void CRung::PrintGrid(wxString& text) const
{
    text += wxString::Format("\r\nNetwork %u\r\n", static_cast<unsigned>(number_));
    for (int id : netIds_) {
        if (id == NetId::Vcc)
            text += "VCC";
        else if (id == NetId::Gnd)
            text += "GND";
        else
            text += wxString::Format("%d", id);
        text += "\r\n";
    }
}

// Queues a net's group for another visit and, if powered is true, powers it. False does not take
// power away; ResetPowerFlow does that. A net without a group is ignored.
void CRung::MarkNet(int netId, bool powered)
{
    const int index = NetIndex(netId);
    if (index < 0)
        return;
    if (powered) {
        netPowered_[index] = true;
        groups_[index].powered = 1;
    }
    groups_[index].pending = 1;
}

bool CRung::IsNetPowered(int netId) const
{
    const int index = NetIndex(netId);
    return index >= 0 && netPowered_[index];
}

void CRung::ResetPowerFlow(IElementMonitor* monitor)
{
    std::fill(netPowered_.begin(), netPowered_.end(), false);
    for (WireSingle& g : groups_) {
        g.powered = 0;
        // Each group starts pending, so unpowered ones are visited as well and their cells get
        // leftPowered cleared.
        g.pending = 1;
    }
    // Without a monitor the flow works with the operand states the cells already have.
    if (!monitor)
        return;
    const size_t n = rowArrays_.empty() ? 0 : rowArrays_.front().size();
    for (const ArrayCElementsOfRow& cells : rowArrays_)
        for (size_t j = 0; j < n && j < cells.size(); ++j)
            monitor->Evaluate(*cells[j]);
}

namespace {

// Whether an element passes power, given the power p of its left net.
bool PassesPower(const CElement& e, bool p)
{
    const CElementState& s = e.GetState();
    const int type = e.GetType();
    switch (type) {
    case ElemId::HLINE:
        return p;
    case ElemId::CONTACT_NOT:
    case ElemId::CONTACT_NI: // normally closed, as "|/|"
        return p && !s.operandOn;
    case ElemId::NOT:
        return !p;
    case ElemId::CONTACT_DP:
        // Passes when operandOn is set and lastState is not, so a change from off to on;
        // CONTACT_DF below tests the opposite change.
        return p && s.operandOn && !s.lastState;
    case ElemId::CONTACT_DF:
        return p && !s.operandOn && s.lastState;
    case ElemId::EDGE_P:
    case ElemId::EDGE_N:
        // The power of the left net plays no part here: operandOn alone decides, as it does for
        // LSCR below.
        return s.operandOn;
    default:
        break;
    }
    if (ElemType_IsContact(type) || ElemType_IsCoil(type))
        return p && s.operandOn;
    if (ElemType_IsBox(type))
        return type == ElemId::LSCR ? s.operandOn : p;
    // Types matched by none of the cases above pass nothing.
    return false;
}

} // namespace

// Spreads power from the Vcc net until no group is pending. It needs the groups of BuildCellArrays
// and does nothing once an edit has dropped them.
void CRung::EvaluatePowerFlow(IElementMonitor* monitor)
{
    if (!groupsFresh_)
        return;
    ResetPowerFlow(monitor);
    bool enabled = true;
    if (mcsContext_)
        enabled = mcsContext_->GetState().leftPowered;
    if (scrContext_)
        enabled = scrContext_->GetState().operandOn;
    MarkNet(NetId::Vcc, enabled);
    while (true) {
        // Restarts from the first pending group each time. If Vcc feeds net 5 through a closed
        // contact but net 5 is listed first, net 5 is visited unpowered, then again after Vcc has
        // marked it.
        auto pending = std::find_if(groups_.begin(), groups_.end(), [](const WireSingle& g) { return g.pending; });
        if (pending == groups_.end())
            break;
        pending->pending = 0;
        const bool p = pending->powered != 0;
        // Marking nets may not grow the groups, so the element list stays put.
        for (CElement* e : pending->elements) {
            CElementState& s = e->GetState();
            s.leftPowered = p;
            // Testing enabled here as well as on Vcc matters for cells such as NOT, which pass
            // power when their left net has none.
            if (enabled && PassesPower(*e, p)) {
                s.rightPowered = true;
                s.bodyPowered = true;
                // Only a net not yet powered is marked, so after the reset a group is queued again
                // at most once and the loop ends even if wires form a ring.
                if (!IsNetPowered(s.rightNet))
                    MarkNet(s.rightNet, true);
            } else {
                s.rightPowered = false;
                s.bodyPowered = false;
            }
        }
    }
}
