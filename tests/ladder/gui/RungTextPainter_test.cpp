// Drawing the rung comment box into a bitmap: the empty box shows its hint,
// a comment shows itself, a hidden box draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "ladder/InstallPoints.h"
#include "ladder/gui/RungTextPainter.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Bounding box of the drawn pixels, edges inclusive: left 25 and right 34 give a width of 10. The
// starting values make the first pixel set all four edges. With no ink they stay inverted and
// Width() is meaningless, so count has to be checked first.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int count = 0;
    int Width() const { return right - left + 1; }
};

// Pixels inside (x, y, w, h) that differ from the background colour.
Ink FindInk(const wxImage& img, int x, int y, int w, int h, const wxColour& back)
{
    Ink ink;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // The match is exact, so the blended edge pixels of smoothed text count as ink too.
            if (img.GetRed(px, py) == back.Red() && img.GetGreen(px, py) == back.Green() &&
                img.GetBlue(px, py) == back.Blue())
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, px);
            ink.right = std::max(ink.right, px);
            ink.top = std::min(ink.top, py);
            ink.bottom = std::max(ink.bottom, py);
        }
    return ink;
}

// A white 24-bit bitmap with a DC selected into it for as long as the canvas lives, except while
// Image() copies the pixels.
class Canvas
{
public:
    Canvas() : bitmap(760, 120, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    ~Canvas() { dc.SelectObject(wxNullBitmap); }
    wxImage Image()
    {
        // The bitmap is taken out of the DC while it is converted, then selected again so that
        // drawing can go on.
        dc.SelectObject(wxNullBitmap);
        wxImage img = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return img;
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

// Installs the text measure and the layout metrics that the comment box depends on. Both are
// installed as pointers to fixture members, so TearDown has to take them out before the members
// are destroyed.
class RungTextDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        style = RungTextStyle::Default();
        style.font = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
        // Built from the font that is also used for drawing, so that the box height and the
        // painted text agree.
        measure = std::make_unique<CDcTextMeasure>(style.font);
        InstallLadderTextMeasure(measure.get());
        InstallLadderLayoutMetrics(&metrics);
    }
    void TearDown() override
    {
        InstallLadderTextMeasure(nullptr);
        InstallLadderLayoutMetrics(nullptr);
    }
    // Measures on a canvas of its own, leaving the DC under test untouched.
    wxSize Extent(const wxString& text)
    {
        Canvas c;
        c.dc.SetFont(style.font);
        return c.dc.GetTextExtent(text);
    }

    RungTextStyle style;
    std::unique_ptr<CDcTextMeasure> measure;
    CFixedLadderMetrics metrics;
};

} // namespace

TEST_F(RungTextDraw, EmptyBoxShowsTheHint)
{
    CRungText box(700);
    box.SetText("");
    box.SetPosition(20, 10);
    Canvas canvas;
    RungText_Draw(canvas.dc, box, style, false);
    guitest::SaveScreenshot(canvas.bitmap, "rung_comment_empty");
    const wxImage img = canvas.Image();

    // The box: its background well right of the text, the line along its top.
    const ModelRect fill = box.GetFillRect();
    EXPECT_EQ(img.GetRed(fill.x + 690, fill.y + fill.height / 2), style.background.Red());
    EXPECT_EQ(img.GetBlue(fill.x + 690, fill.y + fill.height / 2), style.background.Blue());
    // Rows 3 and 4 below the box's top both carry the pen colour, so the line is at least two
    // pixels thick.
    EXPECT_EQ(img.GetRed(fill.x + 300, box.GetY() + 3), style.pen.GetColour().Red());
    EXPECT_EQ(img.GetRed(fill.x + 300, box.GetY() + 4), style.pen.GetColour().Red());

    // The hint's ink: left-aligned at x + 5, as wide as the hint, centred.
    const wxString hint = CRungText::EmptyHint();
    const wxSize extent = Extent(hint);
    // The search area is inset by 2 pixels on each side to keep the box's lines out of the ink.
    const Ink ink = FindInk(img, fill.x + 2, fill.y + 2, fill.width - 4, fill.height - 4, style.background);
    ASSERT_GT(ink.count, 50) << "no text drawn";
    // The few pixels of tolerance cover the gap between a glyph's ink and its measured extent.
    EXPECT_NEAR(ink.left, box.GetX() + 5, 3);
    EXPECT_NEAR(ink.Width(), extent.x, 4);
    const int middle = fill.y + fill.height / 2;
    EXPECT_NEAR((ink.top + ink.bottom) / 2, middle, 4);
    // A short text leaves a much narrower trace.
    EXPECT_GT(extent.x, Extent("ABC").x * 3);
}

TEST_F(RungTextDraw, CommentLinesAndHighlight)
{
    CRungText box(700);
    box.SetText("Pump\nValve");
    box.SetPosition(20, 10);
    EXPECT_EQ(box.GetBoxHeight(), 2 * measure->LineHeight() + 10);
    Canvas canvas;
    RungText_Draw(canvas.dc, box, style, true);
    guitest::SaveScreenshot(canvas.bitmap, "rung_comment_selected");
    const wxImage img = canvas.Image();
    const ModelRect fill = box.GetFillRect();
    EXPECT_EQ(img.GetRed(fill.x + 690, fill.y + fill.height / 2), style.highlight.Red());
    EXPECT_EQ(img.GetGreen(fill.x + 690, fill.y + fill.height / 2), style.highlight.Green());
    const Ink ink = FindInk(img, fill.x + 2, fill.y + 2, fill.width - 4, fill.height - 4, style.highlight);
    ASSERT_GT(ink.count, 20);
    // The ink is as wide as the wider of the two lines, which shows that the line break was not
    // drawn as one long text.
    EXPECT_NEAR(ink.Width(), std::max(Extent("Pump").x, Extent("Valve").x), 4);
    // Ink taller than one line height can only come from two lines stacked.
    EXPECT_GT(ink.bottom - ink.top, measure->LineHeight()) << "two lines";
}

TEST_F(RungTextDraw, HiddenCommentsDrawNothing)
{
    // Takes effect although the metrics are already installed, because they were installed by
    // address.
    metrics.showRungComment = false;
    CRungText box(700);
    box.SetPosition(20, 10);
    Canvas canvas;
    // An unusual colour, so that a painter leaving its own text colour behind would be noticed.
    canvas.dc.SetTextForeground(*wxRED);
    RungText_Draw(canvas.dc, box, style, false);
    EXPECT_EQ(canvas.dc.GetTextForeground(), *wxRED) << "the DC's colours are restored";
    const wxImage img = canvas.Image();
    // Searches the whole bitmap, since a hidden box must not draw outside its own area either.
    const Ink ink = FindInk(img, 0, 0, img.GetWidth(), img.GetHeight(), *wxWHITE);
    EXPECT_EQ(ink.count, 0);
}
