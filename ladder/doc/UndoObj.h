// Undo steps of a program block: a step is a list of units, each of which puts
// back one piece of the block's rungs from a serialised rung record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UndoKind {
enum : int {
    DeleteRung = 0,  // delete the rung numbered `index`
    InsertRung = 1,  // insert the saved rung as rung `index`
    ReplaceRung = 2, // the saved rung replaces the rung numbered `rung`
    DeleteRungs = 3, // delete `index` rungs from position `rung`
};
}

class CUndoObjUnit
{
public:
    // A unit of `kind` with index 0, no data and -1 as rung, row and column.
    explicit CUndoObjUnit(int kind) : kind_(kind) {}
    virtual ~CUndoObjUnit() = default;

    CUndoObjUnit(const CUndoObjUnit&) = delete;
    CUndoObjUnit& operator=(const CUndoObjUnit&) = delete;

    int GetKind() const { return kind_; }
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    // The serialised rung (kinds 1 and 2).
    uint32_t GetLength() const { return static_cast<uint32_t>(data_.size()); }
    const std::string& GetData() const { return data_; }
    void SetData(const std::string& data) { data_ = data; }
    int GetRung() const { return rung_; }
    void SetRung(int rung) { rung_ = rung; }
    // Element to select after a replacement (kind 2); -1 none.
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    void SetCell(int row, int column)
    {
        row_ = row;
        column_ = column;
    }

private:
    int kind_;
    int index_ = 0;
    std::string data_;
    int rung_ = -1;
    int row_ = -1;
    int column_ = -1;
};

class CUndoObj
{
public:
    CUndoObj() = default;
    virtual ~CUndoObj() = default;

    CUndoObj(const CUndoObj&) = delete;
    CUndoObj& operator=(const CUndoObj&) = delete;

    // Inserts the unit (owned from now on) before the others: of units added so,
    // the last added is applied first.
    void AddUnit(CUndoObjUnit* unit);
    // Appends the unit (owned from now on) after the others.
    void AppendUnit(CUndoObjUnit* unit);
    int GetUnitCount() const { return static_cast<int>(units_.size()); }
    CUndoObjUnit* GetUnit(int index) const;

    // Element to select after the step (used by kind 3); -1 none.
    int GetCursorRung() const { return cursorRung_; }
    int GetCursorRow() const { return cursorRow_; }
    int GetCursorColumn() const { return cursorColumn_; }
    void SetCursor(int rung, int row, int column)
    {
        cursorRung_ = rung;
        cursorRow_ = row;
        cursorColumn_ = column;
    }

private:
    std::vector<std::unique_ptr<CUndoObjUnit>> units_;
    int cursorRung_ = -1;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};
