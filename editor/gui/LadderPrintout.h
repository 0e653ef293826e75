// The printout of the whole ladder program: every block (Main/OB, then SBR,
// then INT) with its local variable table on its first page, its rungs cut
// into pages between rungs, a title above and the page number below, scaled so
// that the widest rung fills the printable width. Blocks are laid out and drawn
// from the model, so printing works while the program is monitored too.
#pragma once

#include <memory>
#include <vector>

#include <wx/print.h>

#include "editor/views/PrintLayout.h"

class CLadderDoc;
class CLadderViewStyle;
class CLocalVarGrid;
class CProgramBlock;

class CLadderPrintout : public wxPrintout
{
public:
    // One printed block.
    struct LadderPrintOjb {
        wxString title;
        CProgramBlock* block = nullptr;
        CLocalVarGrid* grid = nullptr;
        int gridWidth = 0;
        int gridHeight = 0;
        std::vector<int> pageStarts; // rung indexes
    };

    CLadderPrintout(CLadderDoc* document, const wxString& title);
    ~CLadderPrintout() override;

    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    int GetPageCount() const { return pageCount_; }
    // The scale and the printable rectangle are of the page's pixels (the
    // printer's); a page is drawn in the pixels of the device in use.
    double GetScale() const { return scale_; }
    const PrintRect& GetPrintRect() const { return printRect_; }
    const std::vector<std::unique_ptr<LadderPrintOjb>>& GetObjects() const { return objects_; }
    // A page could not be drawn (past the table, or no printer context).
    bool PageFailed() const { return pageFailed_; }

private:
    void BuildPages();
    std::vector<CProgramBlock*> Blocks() const;

    CLadderDoc* document_;
    CLadderViewStyle* style_ = nullptr;
    PrintRect printRect_;
    PrintRect paperRect_;
    double scale_ = 1.0;
    std::vector<std::unique_ptr<LadderPrintOjb>> objects_;
    int pageCount_ = 1;
    bool pageFailed_ = false;
};
