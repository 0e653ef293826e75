// The work-tab art: tab sizes, the trapezoid, caption placement and
// shortening; and a screenshot of a sample grid page in a work-tab notebook.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "support/gui/aui/WorkTabArt.h"
#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/grid/MonitorGridTable.h"
#include "support/gui/grid/MyBMPGridCellAttr.h"
#include "support/gui/grid/TagGrid.h"
#include "support/gui/grid/TagGridStringRenderer.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/support/gui/Render.h"
#include "tests/support/gui/RecordTable.h"

namespace {

// Reaches the simple art's fonts and fixed width.
class OpenArt : public wxAuiMyWorkTabArt
{
public:
    using wxAuiMyWorkTabArt::wxAuiMyWorkTabArt;
    // Lets a test measure a caption with the font that the art measures with.
    const wxFont& Measuring() const { return m_measuringFont; }
    const wxFont& Selected() const { return m_selectedFont; }
    const wxBrush& SelectedBrush() const { return m_selectedBkBrush; }
    // Sets the width together with the flag that asks for fixed tabs; the flag is OR-ed in so that
    // other flags survive.
    void SetFixedWidth(int w)
    {
        m_fixedTabWidth = w;
        m_flags |= wxAUI_NB_TAB_FIXED_WIDTH;
    }
};

// Gives each test its own frame, which the art needs as a window argument. Draw works on a memory
// bitmap, so the frame stays hidden except in the screenshot test.
class WorkTabArtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxPoint(0, 0), wxSize(800, 500));
    }
    void TearDown() override
    {
        // Destroy on a top-level window schedules the deletion for later; the event loop then gets
        // a turn to carry it out before the next test.
        frame->Destroy();
        guitest::Yield();
    }

    // Draws one tab into a white 300 x 40 bitmap; the tab area is 300 x 24.
    wxImage Draw(OpenArt& art, const wxString& caption, bool active, int button, wxRect* tab,
                 wxRect* buttonRect = nullptr)
    {
        // The bitmap has 16 rows below the tab area, so that drawing past the lower edge would
        // show.
        wxBitmap bmp(300, 40, 24);
        wxMemoryDC dc(bmp);
        // The bitmap starts out in the Outside() colour, which tells pixels the art left alone
        // from the fill of the tab.
        dc.SetBackground(wxBrush(Outside()));
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        wxAuiNotebookPage page;
        page.caption = caption;
        page.active = active;
        wxRect out, btn;
        int extent = 0;
        art.DrawTab(dc, frame, page, wxRect(0, 0, 300, 24), button, &out, &btn, &extent);
        // The bitmap has to be released from the dc before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        if (tab)
            *tab = out;
        if (buttonRect)
            *buttonRect = btn;
        return bmp.ConvertToImage();
    }

    // Magenta: its channels add up to 510, far over the limit in Dark, so the background is not
    // taken for text.
    static wxColour Outside() { return wxColour(255, 0, 255); }
    // Freed through Destroy in TearDown, not with delete.
    wxFrame* frame = nullptr;
};

// Counts the pixels in r whose channels add up to less than 200. Black text gives 0; half-light
// edge pixels of a letter, such as 100 + 100 + 100, are left out.
int Dark(const wxImage& img, const wxRect& r)
{
    return gridtest::Count(img, r, [](unsigned char red, unsigned char g, unsigned char b) {
        return red + g + b < 200;
    });
}

} // namespace

TEST_F(WorkTabArtTest, TabSizeFromTheCaption)
{
    OpenArt art;
    wxMemoryDC dc;
    // Plain letters, a mix with Chinese characters, and no text at all; for the empty caption the
    // width comes down to the height plus 5.
    for (const wxString caption : {"Main", "SBR_0 程序块", ""}) {
        SCOPED_TRACE(caption.ToStdString(wxConvUTF8));
        wxCoord tw, th;
        // Set again on every pass because the same dc is handed to GetTabSize; the expected sizes
        // depend on this font.
        dc.SetFont(art.Measuring());
        dc.GetTextExtent(caption, &tw, &th);
        int extent = 0;
        wxSize s = art.GetTabSize(dc, frame, caption, wxBitmapBundle(), true,
                                  wxAUI_BUTTON_STATE_HIDDEN, &extent);
        // Text of 30 x 16, for example, gives a height of 20, a width of 30 + 20 + 5 = 55 and an
        // extent of 55 - 10 - 1 = 44.
        EXPECT_EQ(s.y, th + 4);
        EXPECT_EQ(s.x, tw + s.y + 5);
        EXPECT_EQ(extent, s.x - s.y / 2 - 1);

        const wxSize withButton = art.GetTabSize(dc, frame, caption, wxBitmapBundle(), true,
                                                 wxAUI_BUTTON_STATE_NORMAL, &extent);
        EXPECT_GT(withButton.x, s.x + 3) << "room for the close button";
        EXPECT_EQ(withButton.y, s.y);
    }
    // From here on the width is 77 whatever the caption or the button would need.
    art.SetFixedWidth(77);
    int extent = 0;
    EXPECT_EQ(art.GetTabSize(dc, frame, "Main", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL,
                             &extent).x,
              77);

    // Clone hands over a new object, which the unique_ptr frees. OpenArt does not override Clone,
    // so the cast asks for the base art class.
    std::unique_ptr<wxAuiTabArt> copy(art.Clone());
    ASSERT_TRUE(dynamic_cast<wxAuiMyWorkTabArt*>(copy.get()));
    EXPECT_EQ(copy->GetTabSize(dc, frame, "Main", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL,
                               &extent).x,
              77) << "the clone keeps the state";
}

TEST_F(WorkTabArtTest, TrapezoidHangsFromTheTopOfTheArea)
{
    OpenArt art;
    wxRect tab;
    const wxImage img = Draw(art, "Main", true, wxAUI_BUTTON_STATE_HIDDEN, &tab);
    const int h = tab.height;
    EXPECT_EQ(tab.x, 0);
    // The reported rectangle ends at the lower edge of the 24-pixel area: a tab 20 high starts at
    // y = 4.
    EXPECT_EQ(tab.y, 24 - h);
    const wxColour fill = art.SelectedBrush().GetColour();
    // Filled with the selected brush between the slanted sides, in the top row too.
    const int w = tab.width, q = h / 4, p = h / 2;
    // The caption may cross the middle of the tab, so a dark pixel is accepted there as well as
    // the fill.
    EXPECT_TRUE(gridtest::Is(img, w / 2, 2, fill) || Dark(img, wxRect(w / 2, 2, 1, 1)));
    // The upper left corner lies near x = h / 4. With h = 20, column 7 must be filled and column 3
    // must still be background.
    EXPECT_TRUE(gridtest::Is(img, q + 2, 1, fill));
    // Outside: left of the top corner, and below the area (clipped).
    EXPECT_TRUE(gridtest::Is(img, q - 2, 0, Outside()));
    EXPECT_TRUE(gridtest::Is(img, p + q + 2, 30, Outside()));
    // Checks the whole strip under the area, 16 rows deep, for fill that escaped the clipping.
    EXPECT_EQ(gridtest::CountColour(img, wxRect(0, 24, 300, 16), fill), 0);

    // The caption starts at tab_x + h in a tab of its own width, and is
    // centred in a wider one.
    auto textColumns = [&](const wxImage& im, int width) {
        // Finds the first and last columns with dark pixels in rows 2 to 21, or -1 for both if
        // there are none. The scan starts at q + 4 and ends before width - 2, which keeps the
        // outline at the sides from counting as text.
        int first = -1, last = -1;
        for (int x = q + 4; x < width - 2; ++x)
            if (Dark(im, wxRect(x, 2, 1, 20)) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return std::make_pair(first, last);
    };
    const auto [first, last] = textColumns(img, w);
    // -1 means no text was found, and the comparisons below would then say nothing about
    // placement.
    ASSERT_GE(first, 0);
    EXPECT_GE(first, h);
    // Two pixels of slack, since a letter's ink may begin a little right of where the text is
    // placed.
    EXPECT_LE(first, h + 2);

    art.SetFixedWidth(200);
    const wxImage wide = Draw(art, "Main", true, wxAUI_BUTTON_STATE_HIDDEN, &tab);
    ASSERT_EQ(tab.width, 200);
    const auto [left, right] = textColumns(wide, 200);
    ASSERT_GE(left, 0);
    // The middle of the ink, not of the text box, is measured: columns 86 and 113 give 99.5,
    // within 3 of the tab's centre at 100.
    EXPECT_NEAR((left + right) / 2.0, 100, 3);
    // An equal ink width shows that the wider tab moved the caption without shortening or
    // stretching it.
    EXPECT_EQ(right - left, last - first) << "the same text";
}

TEST_F(WorkTabArtTest, LongCaptionIsShortenedBeforeTheButton)
{
    OpenArt art;
    // Far too narrow for the caption below, so the art has to shorten it.
    art.SetFixedWidth(90);
    const wxString caption = "A very long caption for a single tab";
    wxRect tab, button;
    const wxImage hidden = Draw(art, caption, false, wxAUI_BUTTON_STATE_HIDDEN, &tab);
    ASSERT_EQ(tab.width, 90);
    EXPECT_GT(Dark(hidden, wxRect(tab.height, 2, tab.width - tab.height, 20)), 10) << "a caption is drawn";
    // Starts 10 pixels past the tab, at column 100, to keep clear of its right side.
    EXPECT_EQ(Dark(hidden, wxRect(tab.width + 10, 0, 150, 24)), 0) << "nothing past the tab";
    // Finds the first dark column right of the slanted side. With a height of 20 the search begins
    // at column 9 and the answer must be 20 or more; finding no text gives -1 and fails too.
    EXPECT_GE([&] {
        for (int x = 0; x < 300; ++x)
            if (Dark(hidden, wxRect(x, 4, 1, 16)) > 0 && x > tab.height / 4 + 3)
                return x;
        return -1;
    }(), tab.height) << "text starts no further left than tab_x + h";

    const wxImage withButton = Draw(art, caption, true, wxAUI_BUTTON_STATE_NORMAL, &tab, &button);
    ASSERT_GT(button.width, 0);
    // One pixel stays free at the right: in the 90-pixel tab a button 16 wide would start at 73.
    EXPECT_EQ(button.x, tab.x + tab.width - button.width - 1);
    // Between the end of the text room and the button nothing but the tab.
    EXPECT_EQ(Dark(withButton, wxRect(tab.width + 10, 0, 150, 24)), 0);
}

TEST_F(WorkTabArtTest, ScreenshotOfAGridPage)
{
    wxAuiNotebook* book = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                                wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                                                wxNO_BORDER);
    // The notebook takes ownership of the art and deletes it.
    book->SetArtProvider(new wxAuiMyWorkTabArt);

    TagGrid* tags = new TagGrid(book);
    // The table starts with four columns and no rows; the rows are appended once the grid holds
    // it.
    RecordTable* table = new RecordTable(0, 4, 0);
    // With true the grid owns the table and frees it.
    tags->SetTable(table, true);
    const char* rows[][4] = {{"", "Start", "I0.0", "start button"},
                             {"1", "Stop", "I0.1", "stop button"},
                             {"", "Motor", "Q0.0", "motor contactor"},
                             {"1", "Motor", "Q0.1", "second motor (duplicate name)"},
                             {"", "Count", "VW100", "parts counted"}};
    // One row more than the data, so the picture also shows an empty last row.
    table->AppendRows(6);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            table->SetValue(r, c, rows[r][c]);
    // Row 3, column 1 is the second "Motor"; the search for red pixels further down depends on
    // this mark.
    table->flagged = {{3, 1}};
    tags->SetDefaultRenderer(new TagGridStringRenderer);
    tags->SetColAttr(0, new MyBMPGridCellAttr(myXpm_GetBitmap16(97)));
    const char* labels[] = {"", "Symbol", "Address", "Comment"};
    for (int c = 0; c < 4; ++c)
        tags->SetColLabelValue(c, labels[c]);
    tags->SetColSize(0, 28);
    tags->SetColSize(1, 120);
    tags->SetColSize(2, 90);
    tags->SetColSize(3, 260);
    // The cursor goes to the address of "Stop", away from the flagged name.
    tags->SetGridCursor(1, 2);
    book->AddPage(tags, "Symbol Table 1", true, myXpm_GetBitmap16(107));

    // A fixed table of eight channels: a text column and two bool columns, with values worked out
    // from the cell position.
    class Channels : public wxGridTableBase_
    {
    public:
        int GetNumberRows() override { return 8; }
        int GetNumberCols() override { return 3; }
        wxString GetValue(int row, int col) override
        {
            if (col == 0)
                return wxString::Format("DI %d", row);
            // Spreads ones and zeros over the cells: row 2, column 1 gives 3 % 3 == 0 and so "1",
            // row 0, column 1 gives "0".
            return (row + col) % 3 == 0 ? "1" : "0";
        }
        // Edits are dropped; the values are computed.
        void SetValue(int, int, const wxString&) override {}
        wxString GetTypeName(int, int col) override { return col ? "bool" : "string"; }
        // Row 6 is left out, so the page also shows cells of type "bool" that are not reported as
        // bool cells.
        bool IsBoolCell(int row, int col) override { return col > 0 && row != 6; }
        // Column 2 alternates between 0 and 1, in step with the two state icons added below; the
        // other columns answer -1.
        int GetCellIcon(int row, int col) override { return col == 2 ? row % 2 : -1; }
    };
    wxGrid_* io = new wxGrid_(book);
    io->AddStateIcon(myXpm_GetIcon16(10));
    io->AddStateIcon(myXpm_GetIcon16(11));
    io->SetTable(new Channels, true);
    // The name must match what Channels::GetTypeName returns, as it links those columns to this
    // renderer and editor.
    io->RegisterDataType("bool", new wxGridCellBoolRenderer_, new wxGridCellBoolEditor);
    io->SetColSize(2, 60);
    book->AddPage(io, "Digital inputs", false, myXpm_GetBitmap16(104));
    book->AddPage(new wxPanel(book), "Main", false);

    frame->Show();
    guitest::Yield(300);
    // A second full paint after the window has been shown and laid out, so that the capture does
    // not catch a half-drawn frame.
    frame->Refresh();
    guitest::Yield(300);
    const std::string path = guitest::SaveScreenshot(guitest::Capture(frame), "grid_page_work_tabs");
    EXPECT_FALSE(path.empty());
    // The saved file is read back, so the colour check also covers the writing of the PNG.
    const wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // Counts exact red over the whole frame; more than 10 pixels are asked for, so a few stray
    // ones do not pass for the name.
    EXPECT_GT(gridtest::CountColour(shot, wxRect(0, 0, shot.GetWidth(), shot.GetHeight()),
                                    wxColour(255, 0, 0)),
              10)
        << "the flagged name is drawn red";

    // Brings "Digital inputs" to the front; for this picture the test checks just that it was
    // saved.
    book->SetSelection(1);
    guitest::Yield(300);
    EXPECT_FALSE(guitest::SaveScreenshot(guitest::Capture(frame), "monitor_grid_work_tabs").empty());
}
