/*
 * Turns the model's rung positions and the canvas metrics into a layout, a scrollable size, scroll
 * targets and hit results. Layout has to run first: the size and the hit test read tops, heights,
 * right edges and cell positions as the last layout left them. The two scrolling functions work on
 * plain numbers and leave the model alone. No state is kept here, so results hold until the next
 * layout or scroll.
 */
#include "editor/canvas/LadderCanvasGeometry.h"

#include <algorithm>

#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/RungText.h"

wxString LadderStatus_RungText(int rung)
{
    return rung == -1 ? wxString() : wxString::Format(wxString::FromUTF8("程序块%d"), rung);
}

wxString LadderStatus_PositionText(int row, int column)
{
    // The four negative codes replace the whole text and ignore the row. Other columns count from
    // 0, so row 0, column 2 reads "行1 列 3".
    switch (column) {
    case StatusColumn::Label:
        return wxString::FromUTF8("标签");
    case StatusColumn::Comment:
        return wxString::FromUTF8("块注释");
    case StatusColumn::SymbolRows:
        return wxString::FromUTF8("元件注释表");
    case StatusColumn::Nothing:
        return wxString();
    default:
        return wxString::Format(wxString::FromUTF8("行%d 列 %d"), row + 1, column + 1);
    }
}

void LadderCanvas_LayoutRung(CRung& rung, const ILadderMetrics& metrics)
{
    // The cells must be measured between the two passes: the first resets the widths that
    // measuring may widen, the second places the columns from the measured result.
    rung.LayoutColumns(true);
    for (int i = 0; i < rung.GetRowCount(); ++i) {
        CRungRow* row = rung.GetRow(i);
        row->SetHeight(metrics.RowHeight());
        row->SetBandHeight(0);
        for (int j = 0; j < row->GetCount(); ++j)
            row->GetAt(j)->UpdateWidth();
    }
    rung.LayoutColumns(false);
}

int LadderCanvas_LayoutAll(CNetworkList& networks, const ILadderMetrics& metrics)
{
    // Positions depend on the height of the rungs above, so the rungs are laid out one by one
    // before LayoutRungs places them.
    for (int i = 0; i < networks.GetRungCount(); ++i)
        LadderCanvas_LayoutRung(*networks.GetRung(i), metrics);
    return networks.LayoutRungs();
}

bool LadderCanvas_VirtualSize(CNetworkList& networks, const ILadderMetrics& metrics, CanvasUnits& units)
{
    const int count = networks.GetRungCount();
    if (count == 0)
        return false;
    CRung* last = networks.GetRung(count - 1);
    // The rungs are stacked in list order, so the bottom of the last one is the bottom of the
    // block.
    const int bottom = last->GetTop() + last->GetHeight();
    int right = 0;
    for (int i = 0; i < count; ++i)
        right = std::max(right, networks.GetRung(i)->GetRightEdge());
    // Short rungs must not cut off the comment box, which sets a minimum width.
    right = std::max(right, metrics.RungTextWidth() + metrics.LeftMargin());
    // Division rounds down, so the extra unit covers the remainder: a right edge of 730 gives 14 +
    // 1 = 15 units, or 750 pixels. The height gets two units more: a bottom of 730 gives 17 units,
    // or 850 pixels.
    units.x = right / CanvasScrollUnit + 1;
    units.y = bottom / CanvasScrollUnit + 3;
    return true;
}

bool LadderCanvas_EnsureElementVisible(const CanvasView& v, const ModelRect& cell, CanvasUnits& to)
{
    const int x = cell.x, y = cell.y, w = cell.width, h = cell.height;
    const int nx = v.sx + v.cw < x + w - 1 ? x + w - v.cw - 1 : v.sx;
    int ny = v.sy;
    // Adding uy before the later division makes up for rounding down. With sy 0, ch 400, uy 50 and
    // a cell at y 380 of height 60, ny is 88, hence unit 1; the view then ends at 450, below the
    // cell's bottom at 440.
    if (v.sy + v.ch < y + h - 1)
        ny = y + h + v.uy - v.ch - 2;
    else if (y < v.sy)
        ny = y;
    // A zero unit would divide by zero below. The comparison is in pixels, before the conversion
    // to units.
    if (v.ux == 0 || v.uy == 0 || (nx == v.sx && ny == v.sy))
        return false;
    to.x = nx / v.ux;
    to.y = ny / v.uy;
    return true;
}

CanvasScrolls LadderCanvas_EnsureRectVisible(const CanvasView& v, const ModelRect& r)
{
    CanvasScrolls s;
    if (v.ux == 0 || v.uy == 0)
        return s;
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    if (v.sx + v.cw < x + w - 1)
        s.firstX = (v.ux + x + w - v.cw - 2) / v.ux;
    // Tested against the original start, not the one after firstX. With sx 500, cw 400 and a
    // rectangle from 300 to 1000, firstX is 12 and secondX is 6, so the left edge wins.
    if (x < v.sx)
        s.secondX = x / v.ux;

    const int bottom = y + h;
    const int viewBottom = v.sy + v.ch;
    if ((viewBottom < bottom - 1 && y < v.sy) || bottom == viewBottom + 1 || y == v.sy)
        return s;
    // A rectangle taller than the view cannot fit; when it lies below, its top is shown instead of
    // its bottom.
    if (viewBottom < bottom - 1)
        s.y = v.ch < h ? y / v.uy : (bottom + v.uy - v.ch - 2) / v.uy;
    else if (y < v.sy)
        s.y = v.ch < h ? (bottom - v.ch - 1) / v.uy : y / v.uy;
    return s;
}

CanvasHit LadderCanvas_HitTest(CNetworkList& networks, const ILadderMetrics& metrics, int x, int y)
{
    CanvasHit hit;
    for (int i = 0; i < networks.GetRungCount(); ++i) {
        CRung* rung = networks.GetRung(i);
        if (rung->GetTop() + rung->GetHeight() < y)
            continue;
        const int n = rung->GetNumber();
        // Title, body and symbol rows are stacked. A top of 100 with heights 40, 120 and 30 gives
        // limits 140, 260 and 290, so y 270 is in the symbol rows.
        const int t1 = rung->GetTop() + rung->GetTitleText().GetHeight();
        const int t2 = t1 + rung->GetBodyHeight();
        const int t3 = t2 + rung->GetSymbolRowsHeight();
        hit.rung = rung;
        hit.statusRung = n;
        hit.statusRow = 0;
        const int left = metrics.LeftMargin();
        if (y < t1) {
            if (x < left) {
                hit.region = CanvasRegion::RungHead;
                hit.statusColumn = StatusColumn::Label;
            } else if (x > left + metrics.RungTextWidth()) {
                hit.region = CanvasRegion::None;
                // Beside the comment box no rung is hit, but statusRung keeps its number for the
                // status bar.
                hit.rung = nullptr;
                hit.statusColumn = StatusColumn::Nothing;
            } else {
                hit.region = CanvasRegion::Comment;
                hit.statusColumn = StatusColumn::Comment;
            }
            return hit;
        }
        if (y < t2) {
            if (x < left) {
                hit.region = CanvasRegion::RungMargin;
                hit.element = rung->GetHeadElement();
                hit.statusColumn = StatusColumn::Label;
                return hit;
            }
            for (int r = 0; r < rung->GetRowCount(); ++r) {
                const CRungRow* row = rung->GetRow(r);
                if (!(row->GetY() < y && y < row->GetY() + row->GetBandHeight() + row->GetHeight()))
                    continue;
                for (int j = 0; j < row->GetCount(); ++j) {
                    CElement* cell = row->GetAt(j);
                    // Cells run from left to right, so the first one ending beyond x is the one
                    // hit and its left edge needs no test.
                    if (x < cell->GetPosition().GetX() + cell->GetPosition().GetWidth()) {
                        hit.region = CanvasRegion::Element;
                        // A cell belonging to a box answers with that box, while the status row
                        // and column stay those of the cell under the point.
                        hit.element = CElement::FindBoxOwner(cell);
                        if (!hit.element)
                            hit.element = cell;
                        hit.statusRow = r;
                        hit.statusColumn = j;
                        return hit;
                    }
                }
                break;
            }
            hit.region = CanvasRegion::None;
            hit.statusColumn = StatusColumn::Nothing;
            return hit;
        }
        if (y < t3) {
            if (x < left) {
                hit.region = CanvasRegion::RungMargin;
                hit.element = rung->GetHeadElement();
                hit.statusColumn = StatusColumn::Comment;
            } else {
                hit.region = CanvasRegion::SymbolRows;
                hit.statusColumn = StatusColumn::SymbolRows;
            }
            return hit;
        }
        // Below the symbol rows: the bottom spacing goes to the next rung.
    }
    // The loop may have filled in the last rung it looked at, so a point below all rungs needs a
    // fresh result.
    hit = CanvasHit{};
    return hit;
}
