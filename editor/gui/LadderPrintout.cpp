/*
 * Prints the program's blocks, each starting on a new page, at one common scale. BuildPages lays
 * out the rungs and records for each block which rung starts each page; OnPrintPage looks a page
 * up in those records and draws it. GetPageInfo must therefore run before printing. Layout stays
 * in unscaled units, and the scale and device origin map it to the paper or preview.
 */
#include "editor/gui/LadderPrintout.h"

#include <algorithm>

#include <wx/cmndata.h>
#include <wx/dc.h>

#include "editor/canvas/LadderCanvasGeometry.h"
#include "editor/gui/drawing/LadderRungDraw.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/LocalVarGrid.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/print/LadderPrintPages.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"

CLadderPrintout::CLadderPrintout(CLadderDoc* document, const wxString& title)
    : wxPrintout(title), document_(document)
{
}

CLadderPrintout::~CLadderPrintout() = default;

// The order here is the print order: main, subroutines, interrupts. Blocks without networks are
// left out, so later code can use GetNetworks without a test.
std::vector<CProgramBlock*> CLadderPrintout::Blocks() const
{
    std::vector<CProgramBlock*> blocks;
    CProgramBlocks* all = document_ ? document_->GetBlocks() : nullptr;
    if (!all)
        return blocks;
    for (const CProgramBlocks::List* list : {&all->MainList(), &all->SubroutineList(), &all->InterruptList()})
        for (CProgramBlock* b : *list)
            if (b->GetNetworks())
                blocks.push_back(b);
    return blocks;
}

void CLadderPrintout::BuildPages()
{
    style_ = GetLadderViewStyle();
    objects_.clear();
    pageFailed_ = false;
    const wxRect paper = GetPaperRectPixels();
    paperRect_ = {paper.x, paper.y, paper.width, paper.height};
    int wMm = 0, hMm = 0;
    GetPageSizeMM(&wMm, &hMm);
    printRect_ = Print_PrintableRect(paperRect_, wMm, hMm, ViewPrintMargins());
    pageCount_ = 1;
    // Without a style no block is recorded, and the count stays at one page.
    if (!style_)
        return;
    wxDC* dc = GetDC();
    // Print mode and font are set before anything is measured, so the layout is made with the
    // settings used for drawing.
    style_->SetPrintMode(true);
    if (dc)
        dc->SetFont(style_->GetTextFont());

    // The widest rung of the program sets the scale.
    int width = style_->LeftMargin() + style_->Metrics().pageWidth;
    const std::vector<CProgramBlock*> blocks = Blocks();
    for (CProgramBlock* b : blocks) {
        CNetworkList& networks = *b->GetNetworks();
        networks.Renumber();
        LadderCanvas_LayoutAll(networks, *style_);
        for (int i = 0; i < networks.GetRungCount(); ++i)
            width = std::max(width, networks.GetRung(i)->GetRightEdge());
    }
    scale_ = LadderPrint_Scale(printRect_.width, width);
    if (dc)
        dc->SetUserScale(scale_, scale_);
    const int pageHeight = LadderPrint_PageHeight(printRect_.height, scale_);

    int pages = 0;
    for (CProgramBlock* b : blocks) {
        auto obj = std::make_unique<LadderPrintOjb>();
        obj->title = wxString::Format("%s / %s", document_->GetTitle(), b->GetName());
        obj->block = b;
        if (local_val_view* view = b->GetViewGrid())
            obj->grid = view->GetGrid();
        if (obj->grid) {
            // The grid needs the print style before it is asked for its size.
            obj->grid->style = style_;
            const wxSize size = obj->grid->GetPrintSize();
            obj->gridWidth = size.x;
            obj->gridHeight = size.y;
        }
        CNetworkList& networks = *b->GetNetworks();
        std::vector<LadderPrintRung> rungs;
        for (int i = 0; i < networks.GetRungCount(); ++i) {
            CRung* r = networks.GetRung(i);
            rungs.push_back({r->GetTop(), r->GetHeight()});
        }
        // Each entry is the index of a page's first rung. The grid height is passed in because the
        // grid takes space on the block's first page.
        obj->pageStarts = LadderPrint_PageStarts(rungs, obj->gridHeight, pageHeight);
        pages += static_cast<int>(obj->pageStarts.size());
        objects_.push_back(std::move(obj));
    }
    pageCount_ = std::max(1, pages);
}

void CLadderPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo)
{
    BuildPages();
    *minPage = 1;
    *maxPage = pageCount_;
    *selFrom = 1;
    *selTo = pageCount_;
}

bool CLadderPrintout::HasPage(int page)
{
    // Only the upper bound is tested here; OnPrintPage refuses pages below 1.
    return page <= pageCount_;
}

bool CLadderPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || page < 1 || page > pageCount_) {
        pageFailed_ = true;
        return false;
    }
    style_ = GetLadderViewStyle();
    if (!style_) {
        pageFailed_ = true;
        return false;
    }
    style_->SetPrintMode(true);
    dc->SetFont(style_->GetTextFont());
    style_->SetDrawingTextColour(*dc);
    // The page is laid out in the page's pixels and drawn in the device's:
    // a preview's bitmap is smaller than the printer's page.
    const double f = PrintoutDeviceFactor(*this);
    const PrintRect area = Print_OnDevice(printRect_, f);
    // With a scale of 0.8 and a device factor of 0.5, drawing uses 0.4. The page height below
    // still uses 0.8, so a preview breaks pages where the printer does.
    const double scale = scale_ * f;
    dc->SetUserScale(scale, scale);
    const int pageHeight = LadderPrint_PageHeight(printRect_.height, scale_);
    const int g = ViewTextHeight();

    // With blocks of 2 and 3 pages, page 4 is the second page of the second block: index 1,
    // inBlock 1.
    std::vector<int> counts;
    for (const auto& obj : objects_)
        counts.push_back(static_cast<int>(obj->pageStarts.size()));
    int index = 0, inBlock = 0;
    if (!LadderPrint_FindPage(counts, page, index, inBlock)) {
        // An empty program prints one empty page.
        if (page == 1 && counts.empty()) {
            dc->SetDeviceOrigin(area.x, area.y);
            dc->DrawText(wxString::Format("Page: %d", page), style_->LeftMargin(), pageHeight + g / 2);
            return true;
        }
        pageFailed_ = true;
        return false;
    }
    LadderPrintOjb& obj = *objects_[static_cast<size_t>(index)];
    CNetworkList* networks = obj.block->GetNetworks();
    const int first = obj.pageStarts[static_cast<size_t>(inBlock)];
    // The networks are read afresh, so a recorded start may lie past the last rung by now; the
    // page then fails.
    if (!networks || first >= networks->GetRungCount()) {
        pageFailed_ = true;
        return false;
    }
    CRung* rung = networks->GetRung(first);
    const int t = rung->GetTop();
    // Rungs keep their block coordinates, so the origin moves up by the first rung's top. With t =
    // 3000 and a scale of 0.4 that is 1200 pixels, which puts the rung at the top of the area.
    dc->SetDeviceOrigin(area.x, area.y - static_cast<int>(t * scale));
    int limit = t + pageHeight;
    // The title and page number lie outside the rung area, so they are drawn before the clip is
    // set.
    dc->DrawText(obj.title, style_->LeftMargin(), t - g * 3 / 2);
    dc->DrawText(wxString::Format("Page: %d", page), style_->LeftMargin(), t + pageHeight + g / 2);
    // The added 1 makes up for the fraction lost in the conversion.
    const int width = static_cast<int>(printRect_.width / scale_) + 1;
    if (first == 0 && obj.grid) {
        obj.grid->Print(*dc, style_, wxPoint(style_->LeftMargin(), t));
        // The grid pushes the rungs down through the origin, so their coordinates stay the same
        // and the limit shrinks by the grid's height.
        limit -= obj.gridHeight;
        dc->SetDeviceOrigin(area.x, area.y - static_cast<int>(t * scale) + static_cast<int>(obj.gridHeight * scale));
    }
    // Nothing is drawn below the page: a rung taller than the page is cut.
    // The clip is set in device pixels, where it stays.
    {
        const wxPoint origin = dc->GetDeviceOrigin();
        dc->SetDeviceOrigin(0, 0);
        dc->SetUserScale(1, 1);
        const int top = origin.y + static_cast<int>(t * scale);
        const int bottom = area.y + area.height;
        // The height is kept at 1 or more, even when the grid fills the page.
        dc->SetClippingRegion(area.x, top, area.width, std::max(1, bottom - top));
        dc->SetUserScale(scale, scale);
        dc->SetDeviceOrigin(origin.x, origin.y);
    }
    const int leftMargin = style_->LeftMargin();
    // The first rung is drawn without a height test; otherwise one taller than the page would
    // never print.
    LadderRung_Draw(*dc, *style_, *rung, first + 1, true, width, leftMargin);
    int y = t + rung->GetHeight();
    if (rung->GetHeight() <= limit - t) {
        for (int i = first + 1; i < networks->GetRungCount(); ++i) {
            CRung* next = networks->GetRung(i);
            // With t = 3000, a limit of 4000 and heights of 600, 300 and 200, y reaches 3900 and
            // the third rung is left out, as it would end at 4100. This must agree with the
            // recorded page starts, or rungs would be lost or printed twice.
            if (y + next->GetHeight() > limit)
                break;
            LadderRung_Draw(*dc, *style_, *next, i + 1, true, width, leftMargin);
            y += next->GetHeight();
        }
    }
    dc->DestroyClippingRegion();
    return true;
}
