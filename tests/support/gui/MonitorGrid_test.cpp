// The check-box renderer of the monitor grids, their state icons and the
// one-row repaint.
#include <gtest/gtest.h>
#include <map>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/grid/MonitorGridTable.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/support/gui/Render.h"

using gridtest::CountColour;
using gridtest::RenderCell;

namespace {

// One row per case: whether it is a check box, its text, whether the table
// gives it as bool, and its icon.
class ChannelTable : public wxGridTableBase_
{
public:
    // The fields are independent, so a row can hold combinations such as the text "yes" in a cell
    // that is not given as bool. An icon of -1 means none.
    struct Cell {
        bool isBool = true;
        wxString text = "0";
        bool givesBool = true;
        int icon = -1;
    };
    // Sized before the table reaches the grid, which takes its row count from it in SetTable().
    // The tests then change cells in place and leave the count at eight.
    std::vector<Cell> cells = std::vector<Cell>(8);

    int GetNumberRows() override { return static_cast<int>(cells.size()); }
    // The three columns of a row share one Cell, as the accessors ignore the column.
    int GetNumberCols() override { return 3; }
    wxString GetValue(int row, int) override { return cells[row].text; }
    void SetValue(int row, int, const wxString& v) override { cells[row].text = v; }
    bool CanGetValueAs(int row, int col, const wxString& type) override
    {
        if (type == wxGRID_VALUE_BOOL)
            return cells[row].givesBool;
        return wxGridTableBase_::CanGetValueAs(row, col, type);
    }
    // True for "yes" and not for "1", so a drawing shows which way the renderer asked: "1" is
    // false here but counts as ticked when read as text.
    bool GetValueAsBool(int row, int) override { return cells[row].text == "yes"; }
    // Kind 1 asks whether the cell is a check box; other kinds are answered with false.
    bool GetCellFlag(int row, int, int kind) override { return kind == 1 && cells[row].isBool; }
    int GetCellIcon(int row, int) override { return cells[row].icon; }
};

// Makes a one-colour square, so a drawn icon can be recognised by its pixel count: size 10 gives
// 100 pixels.
wxIcon SolidIcon(const wxColour& c, int size)
{
    wxImage img(size, size);
    img.SetRGB(wxRect(0, 0, size, size), c.Red(), c.Green(), c.Blue());
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(img));
    return icon;
}

// Builds a grid over a ChannelTable in a frame that stays hidden unless a test shows it. The frame
// owns the grid and the grid owns the table (the true passed to SetTable), so destroying the frame
// releases all three.
class MonitorGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "monitor", wxPoint(0, 0), wxSize(500, 300));
        grid = new gridtest::Exposed<wxGrid_>(frame);
        table = new ChannelTable;
        grid->SetTable(table, true);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
    }

    // The box outline found in a rendered cell: the first and last columns
    // (rows) holding at least four pixels of `edge`.
    static std::pair<int, int> BoxColumns(const wxImage& img, const wxColour& edge)
    {
        // Both stay -1 when no column qualifies, so callers check the left edge before using the
        // pair.
        int left = -1, right = -1;
        for (int x = 0; x < img.GetWidth(); ++x)
            if (CountColour(img, wxRect(x, 0, 1, img.GetHeight()), edge) >= 4) {
                if (left < 0)
                    left = x;
                right = x;
            }
        return {left, right};
    }
    // The same search by rows, giving the top and bottom edges.
    static std::pair<int, int> BoxRows(const wxImage& img, const wxColour& edge)
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < img.GetHeight(); ++y)
            if (CountColour(img, wxRect(0, y, img.GetWidth(), 1), edge) >= 4) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return {top, bottom};
    }

    wxFrame* frame = nullptr;
    gridtest::Exposed<wxGrid_>* grid = nullptr;
    ChannelTable* table = nullptr;
    const wxRect cell = wxRect(0, 0, 60, 30);
};

} // namespace

TEST_F(MonitorGridTest, DrawsCheckBoxesTickedWhenTrue)
{
    // The colours come from the grid and the system settings, so the checks follow the theme of
    // the display.
    const wxColour ink = grid->GetDefaultCellTextColour();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    struct Case {
        const char* name;
        bool isBool;
        const char* text;
        bool givesBool;
        bool ticked;
    };
    // The table's bool wins where it is offered: "1" stays unticked in the second case because
    // GetValueAsBool() accepts only "yes". Without a bool the text decides, and there "1" ticks
    // the box and "yes" does not.
    const Case cases[] = {
        {"bool value true", true, "yes", true, true},
        {"bool value false", true, "1", true, false},
        {"text 1 where the table gives no bool", true, "1", false, true},
        {"other text where the table gives no bool", true, "yes", false, false},
        {"not a check box, whatever its value", false, "yes", true, false},
    };
    // Renderers are reference counted. The reference made here belongs to the test and is given
    // back by DecRef() after the loop.
    wxGridCellBoolRenderer_* renderer = new wxGridCellBoolRenderer_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->cells[0] = {c.isBool, c.text, c.givesBool, -1};
        const wxImage img = RenderCell(grid, 0, 0, cell, cell.GetSize(), false, renderer);
        // A cell that is not a check box still shows a box, but its outline is in the grey text
        // colour.
        const wxColour edge = c.isBool ? ink : grey;
        const auto [left, right] = BoxColumns(img, edge);
        ASSERT_GE(left, 0) << "box outline";
        const auto [top, bottom] = BoxRows(img, edge);
        ASSERT_GT(bottom, top);
        // Leaves the outline out of the count: edges at 20 and 32 give x = 21 and a width of 11,
        // that is columns 21 to 31.
        const wxRect inside(left + 1, top + 1, right - left - 1, bottom - top - 1);
        // The tick is drawn in the text colour inside the box (its thin lines
        // are smoothed, so count what is nearer the ink than the background).
        const wxColour bg = wxColour(img.GetRed(inside.x, inside.y + 1), img.GetGreen(inside.x, inside.y + 1),
                                     img.GetBlue(inside.x, inside.y + 1));
        // Halfway between the two colours, as sums of red, green and blue: white (765) and black
        // (0) give 382. The test below counts sums under this, so it needs an ink darker than the
        // background.
        const int mid = (bg.Red() + bg.Green() + bg.Blue() + ink.Red() + ink.Green() + ink.Blue()) / 2;
        const int tick = gridtest::Count(img, inside, [&](unsigned char r, unsigned char g, unsigned char b) {
            return r + g + b < mid;
        });
        // Up to three dark pixels still count as no tick.
        EXPECT_EQ(tick > 3, c.ticked) << tick;
        if (!c.isBool) {
            EXPECT_TRUE(gridtest::Is(img, 1, 1, face)) << "button-face background";
            EXPECT_TRUE(gridtest::Is(img, cell.width - 2, cell.height - 2, face));
        } else {
            EXPECT_TRUE(gridtest::Is(img, 1, 1, grid->GetDefaultCellBackgroundColour()));
        }
        // Without icons the box is centred in the cell.
        EXPECT_NEAR(left + right, cell.width, 3);
    }
    renderer->DecRef();
}

TEST_F(MonitorGridTest, StateIconsBesideTheBox)
{
    const wxColour green(0, 200, 0), blue(0, 0, 200);
    const wxIcon greenIcon = SolidIcon(green, 10);
    EXPECT_EQ(grid->GetStateIconCount(), 0);
    ASSERT_TRUE(grid->AddStateIcon(greenIcon));
    ASSERT_TRUE(grid->AddStateIcon(SolidIcon(blue, 10)));
    EXPECT_EQ(grid->GetStateIconCount(), 2);
    // Two icons fill indexes 0 and 1, so 2 is the first unfilled one.
    EXPECT_EQ(grid->GetStateIcon(2), nullptr);
    EXPECT_EQ(grid->GetStateIcon(-1), nullptr);

    wxGridCellBoolRenderer_* renderer = new wxGridCellBoolRenderer_;
    const struct {
        int icon;
        // Expected pixel counts of the two 10 by 10 icons. No icon (-1), the first unfilled slot
        // (2) and the last slot (63) must all draw the box alone.
        int green, blue;
    } cases[] = {{0, 100, 0}, {1, 0, 100}, {-1, 0, 0}, {2, 0, 0}, {63, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        table->cells[0] = {true, "1", false, c.icon};
        const wxImage img = RenderCell(grid, 0, 0, cell, cell.GetSize(), false, renderer);
        EXPECT_EQ(CountColour(img, cell, green), c.green);
        EXPECT_EQ(CountColour(img, cell, blue), c.blue);
        const auto [left, right] = BoxColumns(img, grid->GetDefaultCellTextColour());
        ASSERT_GE(left, 0);
        // A centred box has left + right close to the cell width of 60; here the sum must stay
        // under 57.
        EXPECT_LT(left + right, cell.width - 3) << "the box moves left to leave room for the icon";
        if (c.green) {
            int iconLeft = -1;
            for (int x = 0; x < img.GetWidth() && iconLeft < 0; ++x)
                if (CountColour(img, wxRect(x, 0, 1, cell.height), green))
                    iconLeft = x;
            // For example, a box from column 10 to 22 is 13 wide, so the icon starts at 10 + 13 +
            // 5 = 28.
            EXPECT_EQ(iconLeft, left + (right - left + 1) + 5) << "5 pixels right of the box";
        }
    }
    // Cells that are not check boxes show no icon.
    table->cells[0] = {false, "1", false, 0};
    EXPECT_EQ(CountColour(RenderCell(grid, 0, 0, cell, cell.GetSize(), false, renderer), cell, green), 0);
    renderer->DecRef();

    // Two slots are taken already, so this fills indexes 2 to 63 and the next icon must be
    // refused.
    for (int i = 2; i < wxGrid_::ICON_SLOTS; ++i)
        ASSERT_TRUE(grid->AddStateIcon(greenIcon));
    EXPECT_FALSE(grid->AddStateIcon(greenIcon)) << "64 slots";
}

TEST_F(MonitorGridTest, BestSizeIsMeasuredOnce)
{
    wxGridCellBoolRenderer_* plain = new wxGridCellBoolRenderer_;
    wxClientDC dc(grid);
    // GetCellAttr() returns a counted reference, which the DecRef() at the end of the test gives
    // back.
    wxGridCellAttr* attr = grid->GetCellAttr(0, 0);
    const wxSize first = plain->GetBestSize(*grid, *attr, dc, 0, 0);
    EXPECT_GT(first.x, 0);
    EXPECT_GT(first.y, 0);

    // Icons added later do not change the size already measured...
    ASSERT_TRUE(grid->AddStateIcon(SolidIcon(*wxGREEN, 40)));
    // Asked for another cell as well: the remembered size belongs to the renderer, not to a cell.
    EXPECT_EQ(plain->GetBestSize(*grid, *attr, dc, 1, 2), first);
    // ...while a renderer measuring now makes room for the first icon.
    wxGridCellBoolRenderer_* withIcon = new wxGridCellBoolRenderer_;
    const wxSize second = withIcon->GetBestSize(*grid, *attr, dc, 0, 0);
    // Icon width, box width and 5 more pixels: a first size of 17 by 17 would give 62 by 40, the
    // height being the larger of the two.
    EXPECT_EQ(second.x, 40 + first.x + 4 + 1);
    EXPECT_EQ(second.y, std::max(first.y, 40));
    attr->DecRef();
    plain->DecRef();
    withIcon->DecRef();
}

TEST_F(MonitorGridTest, RedrawRowPaintsExactlyThatRow)
{
    // Counts the cells drawn.
    class Counting : public wxGridCellStringRenderer
    {
    public:
        // Holds a reference to the test's map, so the test sees the counts directly and can reset
        // them with clear().
        explicit Counting(std::map<std::pair<int, int>, int>& drawn) : drawn_(drawn) {}
        void Draw(wxGrid& g, wxGridCellAttr& a, wxDC& dc, const wxRect& r, int row, int col,
                  bool sel) override
        {
            ++drawn_[{row, col}];
            wxGridCellStringRenderer::Draw(g, a, dc, r, row, col, sel);
        }

    private:
        std::map<std::pair<int, int>, int>& drawn_;
    };
    std::map<std::pair<int, int>, int> drawn;
    // The grid takes over the renderer, so the test does not release it.
    grid->SetDefaultRenderer(new Counting(drawn));
    frame->Show();
    // Lets the first full paint happen now; the clear() below then throws its counts away.
    guitest::Yield(100);

    drawn.clear();
    // No events are processed before the comparison, so the cells must be painted within this
    // call. Comparing whole maps also catches cells of other rows and cells drawn twice.
    GridRedrawRow(grid, 2);
    std::map<std::pair<int, int>, int> row2;
    for (int c = 0; c < 3; ++c)
        row2[{2, c}] = 1;
    EXPECT_EQ(drawn, row2);

    drawn.clear();
    GridRedrawRow(grid, -1);
    // The row count is one past the last valid row.
    GridRedrawRow(grid, grid->GetNumberRows());
    GridRedrawRow(nullptr, 0);
    EXPECT_TRUE(drawn.empty());
}
