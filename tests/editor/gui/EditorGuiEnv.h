// A main window with a pinned font and an injected content scale for the
// display style, and pixel helpers for pictures drawn into memory bitmaps.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/drawing/LadderViewStyle.h"

namespace editortest {

// The pinned test fonts (fonts-dejavu-core, fonts-wqy-microhei for Chinese).
inline wxFont PinnedFont(int points = 9)
{
    return wxFont(wxFontInfo(points).FaceName("DejaVu Sans"));
}

// The last position the canvas put on the status bar.
struct RecordingStatus : ILadderStatusBar {
    int rung = -2, row = -2, column = -2;
    void SetStatusPosition(int r, int w, int c) override
    {
        rung = r;
        row = w;
        column = c;
    }
};

class ScaledHost : public ILadderStyleHost
{
public:
    wxWindow* window = nullptr;
    double scale = 1.0;
    wxWindow* GetMainWindow() const override { return window; }
    double GetContentScale(wxWindow*) const override { return scale; }
};

// A hidden frame with the pinned font and a style bound to it.
class StyleEnv
{
public:
    explicit StyleEnv(double scale = 1.0, int points = 9)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->SetFont(PinnedFont(points));
        host.window = frame;
        host.scale = scale;
        style = std::make_unique<CLadderViewStyle>(&host);
        style->SetTextFont(PinnedFont(points));
        style->UpdateMetrics();
    }
    ~StyleEnv()
    {
        CLadderViewStyle::Uninstall();
        style.reset();
        frame->Destroy();
    }
    StyleEnv(const StyleEnv&) = delete;
    StyleEnv& operator=(const StyleEnv&) = delete;

    void SetScale(double scale)
    {
        host.scale = scale;
        style->UpdateMetrics();
    }

    wxFrame* frame;
    ScaledHost host;
    std::unique_ptr<CLadderViewStyle> style;
};

// A white bitmap with a memory DC on it.
class Canvas
{
public:
    Canvas(int w, int h) : bitmap(w, h, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(PinnedFont());
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    ~Canvas() { dc.SelectObject(wxNullBitmap); }
    wxImage Image()
    {
        dc.SelectObject(wxNullBitmap);
        wxImage img = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return img;
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

inline bool IsDark(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 300;
}

inline bool IsWhite(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
}

// Pixels in (x, y, w, h) for which `pred` holds.
template <typename Pred>
int CountPixels(const wxImage& img, int x, int y, int w, int h, Pred pred)
{
    int n = 0;
    for (int py = std::max(0, y); py < std::min(img.GetHeight(), y + h); ++py)
        for (int px = std::max(0, x); px < std::min(img.GetWidth(), x + w); ++px)
            if (pred(img.GetRed(px, py), img.GetGreen(px, py), img.GetBlue(px, py)))
                ++n;
    return n;
}

inline int CountColour(const wxImage& img, int x, int y, int w, int h, const wxColour& c)
{
    return CountPixels(img, x, y, w, h,
                       [&](int r, int g, int b) { return r == c.Red() && g == c.Green() && b == c.Blue(); });
}

// Reddish text pixels (the error colour 255, 0, 0 blended into white).
inline int CountRed(const wxImage& img, int x, int y, int w, int h)
{
    return CountPixels(img, x, y, w, h, [](int r, int g, int b) { return r > 180 && g < r - 60 && b < r - 60; });
}

inline int CountDark(const wxImage& img, int x, int y, int w, int h)
{
    return CountPixels(img, x, y, w, h, [](int r, int g, int b) { return r + g + b < 300; });
}

} // namespace editortest
