// The "cross" view: a child frame of the main window with three pages (cross
// index, byte usage, bit usage) over the project's cross reference, and its
// printout, which cuts each grid's rows into pages with a header line and a
// page number.
#pragma once

#include <memory>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/print.h>

#include "editor/views/CrossRefTable.h"
#include "editor/gui/views/GridPrintout.h"
#include "support/gui/aui/ChildViewFrame.h"

class CCrossCanvas;
class CCrossPanel;
class CLadderViewStyle;

class CrosswxAuiNotebook : public wxAuiNotebook
{
public:
    CrosswxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

private:
    void OnPageChanging(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class CCrossChildFrame : public ChildViewFrame, public ICrossView
{
public:
    CCrossChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxDEFAULT_FRAME_STYLE);
    ~CCrossChildFrame() override;

    // ICrossView.
    void AttachTable(CCrossRefTable* table) override;
    void RequestClose() override { Close(); }
    void DetachTable();
    CCrossRefTable* GetTable() const { return table_; }

    CrosswxAuiNotebook* GetNotebook() const { return notebook_; }
    // Index, byte and bit page, in this order.
    CCrossPanel* GetPage(int i) const { return i >= 0 && i < 3 ? pages_[i] : nullptr; }
    CCrossPanel* const* Pages() const { return pages_; }

    // Prints the three pages with `data`; with `prompt` the print dialog is
    // shown. Reports a failure or a cancel to the user; true after a print.
    bool PrintPages(wxPrintDialogData& data, bool prompt);
    // "Ladder [<project path>]" with a project open, else "".
    wxString PrintTitle() const;

private:
    void CreateNotebook();
    void OnSize(wxSizeEvent& event);
    void OnClosePage(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);

    CrosswxAuiNotebook* notebook_ = nullptr;
    CCrossRefTable* table_ = nullptr;
    CCrossPanel* pages_[3] = {nullptr, nullptr, nullptr};

    wxDECLARE_EVENT_TABLE();
};

class CCrossPrintout : public CGridPrintout
{
public:
    CCrossPrintout(CCrossPanel* const pages[3], const wxString& title);

    using CrossPrintOjb = GridPrintOjb;

protected:
    // The three grids with "project title / grid title" headers.
    std::vector<PrintedGrid> PrintedGrids() override;

private:
    CCrossCanvas* grids_[3] = {nullptr, nullptr, nullptr};
};

