// The strip above the ladder canvas with the block's local symbols, and the
// grid in it, which can also print itself for the block printout.
#pragma once

#include <vector>

#include <wx/panel.h>

#include "support/gui/grid/TagGrid.h"

class CLadderViewStyle;
class CNetworkList;

class CLocalVarGrid : public TagGrid
{
public:
    CLocalVarGrid(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Width: the column widths + one pixel per column; height: (rows + 1) x
    // (text height + 3) + 9.
    wxSize GetPrintSize();
    void Print(wxDC& dc, CLadderViewStyle* style, const wxPoint& origin);

    std::vector<int> printColWidths;
    int printX = 0;
    int printY = 0;
    CLadderViewStyle* style = nullptr;

protected:
    // The plain labels of the grid library, without the tag grid's pictures.
    void DrawColLabel(wxDC& dc, int col) override;

private:
    void CacheColWidths();
    void PrintHeader(wxDC& dc);
    void PrintBody(wxDC& dc);
};

class local_val_view : public wxPanel
{
public:
    local_val_view(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~local_val_view() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void CreateControls();
    // Shows the block's local symbols (the grid deletes the previous table).
    void BindTable(CNetworkList* networks);

    CLocalVarGrid* GetGrid() const { return grid; }
    CNetworkList* GetNetworkList() const { return networkList; }

    CLocalVarGrid* grid = nullptr;
    CNetworkList* networkList = nullptr;

private:
    void OnSize(wxSizeEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(local_val_view);
    wxDECLARE_EVENT_TABLE();

public:
    local_val_view() = default;
};
