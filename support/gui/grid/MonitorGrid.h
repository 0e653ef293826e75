// The grid of the channel and bit-mask pages: it owns a short list of state
// icons that its check-box cells show beside the box.
#pragma once

#include <memory>
#include <wx/grid.h>
#include <wx/icon.h>

class wxGrid_ : public wxGrid
{
public:
    enum { ICON_SLOTS = 64 };

    wxGrid_(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
            const wxString& name = wxASCII_STR(wxGridNameStr));
    ~wxGrid_() override;

    // Appends an icon to the list (slots fill from 0 on); false when all 64
    // slots are taken.
    bool AddStateIcon(const wxIcon& icon);
    // Number of icons in the list.
    int GetStateIconCount() const;
    // Icon i of the list, or null at or beyond the end of the list.
    const wxIcon* GetStateIcon(int i) const;

private:
    std::unique_ptr<wxIcon> m_icons[ICON_SLOTS];
};

// Repaints every cell of one row at once (and the current-cell highlight when
// it lies in the row). A row outside the grid does nothing.
void GridRedrawRow(wxGrid* grid, int row);
