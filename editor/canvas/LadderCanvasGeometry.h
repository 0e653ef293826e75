// The arithmetic of the ladder canvas over the block's model: layout, the
// scrollable size, keeping a cell or rectangle in view, and which region of a
// rung a point is in. Everything is taken from the model on every call.
#pragma once

#include <wx/string.h>

#include "ladder/model/layout/ModelRect.h"

class CElement;
class CNetworkList;
class CRung;
class ILadderMetrics;

// Regions of a hit test (also the kinds of the canvas's popup menu).
namespace CanvasRegion {
enum : int {
    None = 0,
    RungHead = 1,    // the rung's title line left of the comment box
    RungMargin = 2,  // the rung-number column beside the body or symbol rows
    Element = 4,     // a cell of the body
    Comment = 32,    // the rung's comment box
    SymbolRows = 128,
};
}

// Position columns of the status bar: the label, the comment, the symbol rows, nothing.
namespace StatusColumn {
enum : int { Label = -1, Comment = -2, SymbolRows = -3, Nothing = -4 };
}

// The two status-bar texts of a position: "程序块%d" (empty for rung -1) and
// "标签", "块注释", "元件注释表", "" or "行%d 列 %d" with row + 1 and column + 1.
wxString LadderStatus_RungText(int rung);
wxString LadderStatus_PositionText(int row, int column);

// Lays out one rung: column widths back to the default span, every row to the
// row height with no symbol band, every cell measured, columns placed again.
void LadderCanvas_LayoutRung(CRung& rung, const ILadderMetrics& metrics);
// Every rung, then the rung positions; the total height.
int LadderCanvas_LayoutAll(CNetworkList& networks, const ILadderMetrics& metrics);

// The scrollable size in 50-pixel units; false (nothing to set) without rungs.
struct CanvasUnits {
    int x = 0;
    int y = 0;
};
constexpr int CanvasScrollUnit = 50;
bool LadderCanvas_VirtualSize(CNetworkList& networks, const ILadderMetrics& metrics, CanvasUnits& units);

// The view: start (pixels), client size and pixels per scroll unit.
struct CanvasView {
    int sx = 0, sy = 0;
    int cw = 0, ch = 0;
    int ux = CanvasScrollUnit, uy = CanvasScrollUnit;
};

// Where to scroll (in units) so that the cell is seen; false when nothing
// changes. The view scrolls right to show a cell, never left.
bool LadderCanvas_EnsureElementVisible(const CanvasView& view, const ModelRect& cell, CanvasUnits& to);

// The scrolls that bring a rectangle into view, in order; -1 where an axis
// does not scroll. A horizontal move can take two steps (right, then left).
struct CanvasScrolls {
    int firstX = -1;  // the scroll to the right
    int secondX = -1; // then the one to the left
    int y = -1;
};
CanvasScrolls LadderCanvas_EnsureRectVisible(const CanvasView& view, const ModelRect& rect);

// What lies at a logical point.
struct CanvasHit {
    int region = CanvasRegion::None;
    CRung* rung = nullptr;
    CElement* element = nullptr;
    // For the status bar: rung number (-1 none), row and column (StatusColumn).
    int statusRung = -1;
    int statusRow = 0;
    int statusColumn = StatusColumn::Nothing;
};
CanvasHit LadderCanvas_HitTest(CNetworkList& networks, const ILadderMetrics& metrics, int x, int y);
