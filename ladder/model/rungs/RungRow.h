// One row of a rung: its elements, one per column, left to right, and the row's
// vertical place and size.
#pragma once

#include <vector>

#include <wx/arrstr.h>

#include "ladder/model/rungs/CrossRefEntry.h"

class ByteReader;
class ByteWriter;
class CElement;
class CProgramBlock;
class CRung;

class CRungRow
{
public:
    // An empty row with the display's row height and gap.
    explicit CRungRow(CRung* rung);
    // Deletes the row's elements.
    virtual ~CRungRow();

    CRungRow(const CRungRow&) = delete;
    CRungRow& operator=(const CRungRow&) = delete;

    CRung* GetRung() const { return rung_; }
    int GetCount() const { return static_cast<int>(elements_.size()); }

    // Element of column j, or null when j is out of range.
    CElement* GetAt(int j) const;
    CElement* First() const;
    CElement* Last() const;
    // Neighbour of e in the row; null when e is null, not in the row or at the end.
    CElement* Next(const CElement* e) const;
    CElement* Prev(const CElement* e) const;
    // Column of e, -1 when e is not in the row.
    int IndexOf(const CElement* e) const;
    bool Contains(const CElement* e) const { return IndexOf(e) >= 0; }

    // Inserts e (owned from now on) before column j, or appends when j is the count.
    void InsertAt(int j, CElement* e);
    // Deletes the element of column j; a multi-row box first releases its cells.
    void DeleteAt(int j);
    // Deletes all elements (boxes release their cells first).
    void Clear();

    // Project stream record: element count, then the elements left to right.
    // Load fails for a row wider than the rung's column records.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    // Every element is FREE or BODY (also for an empty row).
    bool IsFreeOrBodyOnly() const;
    // Some element after column 0 has the up link or is a PIN or BODY cell.
    bool HasLinkOrBoxCell() const;

    // Replaces the elements by a wired row: HLINE up to the output column, NOP
    // there (which takes the coil width); resets gap and height.
    void FillEmpty();
    // Replaces the elements by FREE cells: column 0 carries the rail, and a
    // vertical wire that crossed the row's place keeps running through it;
    // resets gap and height.
    void FillFree();
    // Before the row goes away: a cell with only the up link clears the down
    // link above, one with only the down link clears the up link below.
    void UnlinkNeighbours();

    // Re-checks every element against the current controller model.
    void Revalidate();
    // Appends the valid, non-constant operand texts not yet in `names`.
    void CollectSymbols(wxArrayString& names) const;
    // Appends a find record for every operand whose text equals `text`
    // (ignoring case); `row` is this row's index.
    void VisitElements(std::vector<CCrossRefEntry>& results, const wxString& text, CProgramBlock* block,
                       int row) const;

    int GetY() const { return y_; }
    void SetY(int y) { y_ = y; }
    int GetGap() const { return gap_; }
    void SetGap(int gap) { gap_ = gap; }
    // Height of the element bodies.
    int GetHeight() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    // Band at the top of the row for symbol names (0 unless widened for them).
    int GetBandHeight() const { return band_; }
    void SetBandHeight(int band) { band_ = band; }
    // Vertical space the row takes: band + height + gap.
    int GetSpan() const { return band_ + height_ + gap_; }

private:
    friend class CRung;
    // Deletes the elements without releasing box cells (the whole grid goes).
    void DropElements();
    void ResetSize();
    void Changed();

    CRung* rung_;
    std::vector<CElement*> elements_;
    int y_ = 0;
    int gap_ = 0;
    int height_ = 55;
    int band_ = 0;
};
