// One row of a rung: its elements, one per column, left to right.
#pragma once

#include <vector>

class CElement;
class CRung;

class CRungRow
{
public:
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
    // Deletes the element of column j.
    void DeleteAt(int j);
    // Deletes all elements.
    void Clear();

    // Every element is FREE or BODY (also for an empty row).
    bool IsFreeOrBodyOnly() const;
    // Some element after column 0 has the up link or is a PIN or BODY cell.
    bool HasLinkOrBoxCell() const;

    // Replaces the elements by FREE cells: column 0 carries the rail, and a
    // vertical wire that crossed the row's place keeps running through it.
    void FillFree();

    int GetY() const { return y_; }
    void SetY(int y) { y_ = y; }
    int GetGap() const { return gap_; }
    void SetGap(int gap) { gap_ = gap; }
    int GetHeight() const { return height_; }
    void SetHeight(int height) { height_ = height; }

private:
    CRung* rung_;
    std::vector<CElement*> elements_;
    int y_ = 0;
    int gap_ = 0;
    int height_ = 55;
};
