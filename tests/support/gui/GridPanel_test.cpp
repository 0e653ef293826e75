// The measuring grid over the typed test table, and the monitor toolbar.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/toolbar.h>

#include "support/gui/grid/GridPanel.h"
#include "support/gui/grid/TestGridTable.h"
#include "support/gui/toolbar/MonitorToolBar.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Gives the tests a shown 600 by 400 frame to act as parent window. GoogleTest builds a new
// fixture object for each test, so no grid or toolbar carries over from one test to the next.
class GridPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues it for deletion. The yield lets the event
        // loop carry that out before the next test opens its own frame.
        frame->Destroy();
        guitest::Yield();
    }
    wxFrame* frame = nullptr;
};

wxArrayString Titles(std::initializer_list<const char*> t)
{
    wxArrayString a;
    for (const char* s : t)
        a.Add(s);
    return a;
}

} // namespace

TEST_F(GridPanelTest, ColumnsTitlesAndTypes)
{
    {
        // The panel is a local object in its own block, so its destructor runs at the closing
        // brace. The child count at the end of the test relies on both blocks having closed.
        CGridPanel_my few(frame, Titles({"Channel", "On"}));
        wxGrid* g = few.GetGrid();
        // Two titles still give four columns. This is an ASSERT because the label checks below
        // read columns 2 and 3.
        ASSERT_EQ(g->GetNumberCols(), 4) << "at least four columns";
        EXPECT_EQ(g->GetNumberRows(), 10);
        EXPECT_EQ(g->GetColLabelValue(0), "Channel");
        EXPECT_EQ(g->GetColLabelValue(1), "On");
        EXPECT_EQ(g->GetColLabelValue(2), "C") << "the library's default label";
        EXPECT_EQ(g->GetColLabelValue(3), "D");
        // Without a title column the row labels stand for it.
        EXPECT_EQ(few.GetTitleWidth(), g->GetRowLabelSize());
        EXPECT_EQ(few.GetFirstColWidth(), g->GetRowLabelSize());
        EXPECT_EQ(few.GetColWidth(0), g->GetColSize(0));
        EXPECT_EQ(few.GetDataWidth(), g->GetClientSize().x);
        EXPECT_EQ(few.GetRowHeight(), g->GetRowSize(0));
        // The free height is the whole window height less the ten rows; the column label strip is
        // not taken off.
        EXPECT_EQ(few.GetFreeHeight(), g->GetSize().y - 10 * g->GetRowSize(0));
    }
    {
        CGridPanel_my many(frame, Titles({"a", "b", "c", "d", "e"}), wxT("Input 12"));
        wxGrid* g = many.GetGrid();
        // Five titles plus the title column make six. The title column takes grid column 0 and
        // pushes the others one to the right, so "e", at index 4 in the list, labels column 5.
        ASSERT_EQ(g->GetNumberCols(), 6);
        EXPECT_EQ(g->GetColLabelValue(0), "Input 12");
        EXPECT_EQ(g->GetColLabelValue(5), "e");
        EXPECT_EQ(many.GetTitleWidth(), g->GetColSize(0));
        // GetColWidth() counts from the first data column, so with a title column index 0 means
        // grid column 1 and index 4 means grid column 5.
        EXPECT_EQ(many.GetColWidth(0), g->GetColSize(1));
        EXPECT_EQ(many.GetColWidth(4), g->GetColSize(5));
        // With a title column the row label width comes off the client width; without one, as in
        // the block above, the data width is the whole client width.
        EXPECT_EQ(many.GetDataWidth(), g->GetClientSize().x - g->GetRowLabelSize());
        EXPECT_EQ(g->GetCellValue(7, 5), "(7, 5)");
        EXPECT_EQ(g->GetTable()->GetTypeName(0, 5), "string:80");
        // Auto-sizing saw the title: the first column is at least as wide as it.
        EXPECT_GE(g->GetColSize(0), g->GetTextExtent("Input 12").x);
    }
    EXPECT_EQ(frame->GetChildren().GetCount(), 0u) << "the panel destroys its grid";
}

TEST_F(GridPanelTest, TestTableValuesByColumnType)
{
    // Five columns but a single title: column 0 is labelled "x" and column 1 falls back to the
    // library's "B".
    TestGridTable t(10, 5, Titles({"x"}));
    const struct {
        int col;
        const char* type;
        bool asBool, asLong;
    } types[] = {{0, "string:80", false, false},
                 {1, "bool", true, false},
                 {2, "long", false, true},
                 {3, "choice:all,MSW,GTK,other", false, false},
                 {4, "string:80", false, false}};
    for (const auto& c : types) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(t.GetTypeName(0, c.col), c.type);
        EXPECT_TRUE(t.CanGetValueAs(0, c.col, "string"));
        EXPECT_EQ(t.CanGetValueAs(0, c.col, "bool"), c.asBool);
        EXPECT_EQ(t.CanSetValueAs(0, c.col, "long"), c.asLong);
        EXPECT_FALSE(t.CanGetValueAs(0, c.col, "double"));
        // No cell reports itself empty, not even in the choice column, whose text starts as "".
        // wxGrid lets long text run over into neighbours that are empty.
        EXPECT_FALSE(t.IsEmptyCell(0, c.col));
    }
    EXPECT_EQ(t.GetValue(3, 0), "(3, 0)");
    EXPECT_EQ(t.GetValue(3, 1), "0");
    EXPECT_EQ(t.GetValue(3, 2), "0");
    EXPECT_EQ(t.GetValue(3, 3), "");
    // Typed writes are read back as text below: true becomes "1" and -42 becomes "-42". The write
    // to column 0 is dropped, because that text is made from the cell's position.
    t.SetValueAsBool(3, 1, true);
    t.SetValueAsLong(3, 2, -42);
    t.SetValue(3, 3, "GTK");
    t.SetValue(3, 0, "ignored");
    EXPECT_EQ(t.GetValue(3, 1), "1");
    EXPECT_TRUE(t.GetValueAsBool(3, 1));
    EXPECT_EQ(t.GetValue(3, 2), "-42");
    EXPECT_EQ(t.GetValueAsLong(3, 2), -42);
    EXPECT_EQ(t.GetValue(3, 3), "GTK");
    EXPECT_EQ(t.GetValue(3, 0), "(3, 0)");
    EXPECT_EQ(t.GetColLabelValue(0), "x");
    EXPECT_EQ(t.GetColLabelValue(1), "B");

    // A value call on the wrong column asserts and changes nothing.
    guitest::AssertCatcher asserts;
    // The two reads on wrong columns return the fallbacks -1 and false.
    EXPECT_EQ(t.GetValueAsLong(3, 1), -1);
    EXPECT_FALSE(t.GetValueAsBool(3, 2));
    t.SetValueAsBool(3, 2, true);
    t.SetValueAsLong(3, 1, 7);
    t.SetValue(3, 1, "0");
    // Two reads and three writes make five assertions, so the plain SetValue() on the bool column
    // counts as a wrong call too.
    ASSERT_EQ(asserts.messages().size(), 5u);
    for (const std::string& m : asserts.messages())
        EXPECT_NE(m.find("unexpected column"), std::string::npos) << m;
    EXPECT_EQ(t.GetValue(3, 1), "1");
    EXPECT_EQ(t.GetValue(3, 2), "-42");
}

TEST_F(GridPanelTest, MonitorToolBarTools)
{
    wxToolBar* bar = MonitorToolBar_Create(frame);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetName(), "toolbar");
    EXPECT_EQ(bar->GetParent(), frame);
    EXPECT_EQ(bar->GetPosition(), wxPoint(4, 4));
    EXPECT_TRUE(bar->HasFlag(wxTB_FLAT));
    EXPECT_TRUE(bar->HasFlag(wxTB_NODIVIDER));
    // Must hold before the loop, which dereferences the tool found at positions 0 to 2.
    ASSERT_EQ(bar->GetToolsCount(), 3u);
    const struct {
        int id;
        const char* label;
        const char* help;
    } tools[] = {
        {6099, "Start monitor", "Start monitor of data"},
        {6100, "Stop monitor", "Stop monitor of data"},
        {6101, "Mode select", "Mode select:\"monitor\",\"Pin Invert\",\"Count Enable\""},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(tools[i].label);
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(tool->GetLabel(), tools[i].label);
        EXPECT_EQ(tool->GetShortHelp(), tools[i].help);
        const wxBitmap bmp = tool->GetNormalBitmap();
        ASSERT_TRUE(bmp.IsOk());
        EXPECT_EQ(bmp.GetLogicalSize(), wxSize(16, 16));
    }
}
