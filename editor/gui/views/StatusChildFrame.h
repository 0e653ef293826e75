// The status chart view ("status"): one page per status chart, each a form of
// 100 rows under "Address", "Format", "Current Value" and "New Value" with two
// monitor tools in the grid's corner. What is typed stays in the page only.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/grid.h>
#include <wx/panel.h>

#include "ladder/model/symbols/MemoryTables.h"
#include "support/gui/aui/ChildViewFrame.h"

class wxToolBar;

// The status monitor toolbar (tools 6166 and 6167) with `parent` as its window.
wxToolBar* MakeToolBar_StatusMonitor(wxWindow* parent);

class CStatusGrid : public wxGrid
{
public:
    CStatusGrid(wxWindow* parent, const wxPoint& pos, const wxSize& size);

    wxToolBar* ToolBar() const { return toolBar_; }

private:
    wxToolBar* toolBar_;
};

class CStatusPanel : public wxPanel, public ITablePage
{
public:
    CStatusPanel(wxWindow* parent, wxWindowID id);
    ~CStatusPanel() override;

    // Records the chart shown (null detaches); the grid keeps what it holds.
    void SetTable(CStatusTable* table);
    CStatusTable* Table() const { return table_; }
    // ITablePage.
    void DetachTable() override { table_ = nullptr; }
    void PostClose() override;

    CStatusGrid* Grid() const { return grid_; }
    wxToolBar* ToolBar() const { return toolBar_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);

    CStatusGrid* grid_ = nullptr;
    CStatusTable* table_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
};

class CStatusChildFrame : public ChildViewFrame
{
public:
    CStatusChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~CStatusChildFrame() override;

    // The chart's page, made (not selected) when it has none; selected when asked.
    CStatusPanel* AddTablePage(CStatusTable& table, bool select);
    CStatusPanel* PageOf(const CStatusTable& table) const;
    CStatusPanel* GetCurrentPage() const;
    wxAuiNotebook* Notebook() const { return notebook_; }

private:
    wxAuiNotebook* CreateNotebook();
    void OnClosePage(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    wxAuiNotebook* notebook_ = nullptr;
};
