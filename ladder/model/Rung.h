// One rung (network) of a program block: a grid of rows, each with one element
// per column, and the head element drawn at the rung's left.
#pragma once

#include <vector>

class CElement;
class CLadderRowLayout;
class CNetworkList;
class CRungRow;

class CRung
{
public:
    explicit CRung(CNetworkList* owner = nullptr);
    // Deletes the head element and the rows with their elements.
    virtual ~CRung();

    CRung(const CRung&) = delete;
    CRung& operator=(const CRung&) = delete;

    CNetworkList* GetOwner() const { return owner_; }
    int GetNumber() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    CElement* GetHeadElement() const { return head_; }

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

    // Number of columns (all rows have the same count).
    int GetColumnCount() const;
    // The column record of column j (null when the cells carry none).
    CLadderRowLayout* GetColumnCell(int j) const;

    // Appends a row (owned from now on).
    void AppendRow(CRungRow* row);
    // Inserts `count` FREE rows below (where 1) or above the element's row; a row
    // inserted above a PIN or BODY cell continues that box with a BODY cell.
    // False when the element is not in the rung.
    bool InsertRows(CElement* element, int where, int count);

private:
    CNetworkList* owner_;
    int number_ = 1;
    std::vector<CRungRow*> rows_;
    CElement* head_;
};
