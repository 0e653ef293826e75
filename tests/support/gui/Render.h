// Drawing one grid cell with its renderer into a bitmap, and counting pixels.
#pragma once

#include <functional>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/image.h>

namespace gridtest {

// A grid class with the attribute lookup the grid itself draws with.
template <class G>
class Exposed : public G
{
public:
    using G::G;
    using wxGrid::GetCellAttr;
};

// Draws cell (row, col) of `grid` with `renderer` (the cell's own when null)
// into a white bitmap of `size`, at `rect`.
template <class G>
wxImage RenderCell(Exposed<G>* grid, int row, int col, const wxRect& rect, const wxSize& size,
                          bool selected = false, wxGridCellRenderer* renderer = nullptr)
{
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxGridCellAttr* attr = grid->GetCellAttr(row, col);
        wxGridCellRenderer* r = renderer ? renderer : attr->GetRenderer(grid, row, col);
        r->Draw(*grid, *attr, dc, rect, row, col, selected);
        if (!renderer)
            r->DecRef();
        attr->DecRef();
    }
    return bmp.ConvertToImage();
}

inline bool Is(const wxImage& img, int x, int y, const wxColour& c)
{
    return img.GetRed(x, y) == c.Red() && img.GetGreen(x, y) == c.Green() && img.GetBlue(x, y) == c.Blue();
}

// Pixels of `rect` inside the image for which `pred` holds.
inline int Count(const wxImage& img, const wxRect& rect,
                 const std::function<bool(unsigned char, unsigned char, unsigned char)>& pred)
{
    int n = 0;
    for (int y = rect.y; y < rect.GetBottom() + 1 && y < img.GetHeight(); ++y)
        for (int x = rect.x; x < rect.GetRight() + 1 && x < img.GetWidth(); ++x)
            if (pred(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)))
                ++n;
    return n;
}

inline int CountColour(const wxImage& img, const wxRect& rect, const wxColour& c)
{
    return Count(img, rect, [&](unsigned char r, unsigned char g, unsigned char b) {
        return r == c.Red() && g == c.Green() && b == c.Blue();
    });
}

} // namespace gridtest
