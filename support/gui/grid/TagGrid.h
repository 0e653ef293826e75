// The editable table control of the program's list editors: a grid with
// copy, cut and paste as tab-separated text, deletion of the selection, row
// insertion, a bilingual popup menu and icons in the first six column labels.
// Its table is always a TagGridTableBase, attached by the derived grid.
#pragma once

#include <wx/bitmap.h>
#include <wx/grid.h>

class wxMenu;
class TagGridTableBase;

class TagGrid : public wxGrid
{
public:
    enum {
        ID_INSERT_ROW = 5999,   // insert one row at the current row
        ID_INSERT_ROWS = 6000,  // ask how many rows and insert them
        ID_IGNORED = 6003,      // consumed without action
        ID_CHANGED = 6999       // posted to the parent after data changed
    };
    enum { LABEL_BITMAPS = 6 };

    TagGrid(wxWindow* parent, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
    ~TagGrid() override;

    // Icon drawn centred in the label of column 0 to 5.
    void SetColLabelBitmap(const wxBitmap& bmp, int col);
    const wxBitmap& GetColLabelBitmap(int col) const;

    // Puts the selection on the clipboard as tab-separated text.
    void CopySelection();
    // Deletes the selected record rows, or empties the selected cells.
    void DeleteSelection();
    void CutSelection();
    // Writes the clipboard text into the grid from the current cell on.
    void PasteClipboard();

    // Posts command 6999 to the parent: the data shown by this grid changed.
    void NotifyChanged();
    // Clears the table and loads the file through it; the table's result.
    int ImportFile(const char* path);

    // The attached table, or null when there is none.
    TagGridTableBase* GetTagTable() const;

    virtual void OnLabelLeftClick(wxGridEvent& event);
    virtual void OnLabelRightClick(wxGridEvent& event);
    virtual void ShowPopupMenu(int x, int y);

    // The popup menu ShowPopupMenu shows (owned by the caller), or null while
    // the table is read-only.
    wxMenu* CreatePopupMenu();

protected:
    void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;
    void DrawColLabel(wxDC& dc, int col) override;
    void DrawColLabelBitmap(wxDC& dc, int col);

private:
    bool TableReadOnly() const;
    void InsertRowsAtCursor(int count);

    void OnCellLeftClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnUpdateConsumed(wxUpdateUIEvent& event);
    void OnIgnored(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnInsertRow(wxCommandEvent& event);
    void OnInsertRows(wxCommandEvent& event);

    wxBitmap m_labelBitmaps[LABEL_BITMAPS];

    wxDECLARE_EVENT_TABLE();
};
