// The table of every TagGrid: a grid table that also tells the grid how many
// rows hold records, which columns take part in the clipboard and whether the
// grid may change it, and that can be cleared and loaded from text.
#pragma once

#include <wx/grid.h>

class TagGridTableBase : public wxGridTableBase
{
public:
    // True marks the cell; the tag grid string renderer draws its text red.
    virtual bool IsCellFlagged(int row, int col) = 0;
    // Reads the named file (a UTF-8 path) whole and loads it through LoadText.
    // 0 on success, -1 when the file cannot be read or the table has no loader.
    virtual int LoadFile(const char* path);
    // Parses a NUL-terminated text into records and appends them; 0 on success.
    virtual int LoadText(const char* text);
    // Removes every record and tells the view.
    virtual void ClearRecords() = 0;
    // Rows that hold a record; rows at or beyond it are never deleted by the grid.
    virtual int GetRecordCount();
    // Columns whose text is copied and pasted.
    virtual bool IsClipboardColumn(int col);
    // True while the grid must not change the table.
    virtual bool IsReadOnly();
};
