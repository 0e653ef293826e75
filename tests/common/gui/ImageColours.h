// The colours of a picture a test took (a capture, a screenshot): a pixel's
// colour, and the colour a rectangle of it shows most, which is what the marks
// in it are drawn on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

namespace guitest {

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The most frequent colour of the part of `r` inside the image, the pixels
// in the `excluded` rectangles left out; of colours as frequent, the one of
// the lowest 0xRRGGBB value. Black where no pixel is left.
inline wxColour MostFrequentColour(const wxImage& image, const wxRect& r, const std::vector<wxRect>& excluded = {})
{
    std::map<uint32_t, int> counts;
    const unsigned char* rgb = image.GetData();
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, image.GetWidth()); ++x) {
            if (!excluded.empty() &&
                std::any_of(excluded.begin(), excluded.end(), [&](const wxRect& e) { return e.Contains(x, y); }))
                continue;
            const unsigned char* p = rgb + 3 * (size_t(y) * image.GetWidth() + x);
            ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
        }
    uint32_t most = 0;
    int best = 0;
    for (const auto& [colour, n] : counts)
        if (n > best) {
            best = n;
            most = colour;
        }
    return wxColour(static_cast<unsigned char>(most >> 16), static_cast<unsigned char>(most >> 8),
                    static_cast<unsigned char>(most));
}

} // namespace guitest
