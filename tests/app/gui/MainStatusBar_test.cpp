// The status bar: its fields and widths, the texts of its setters and of the
// cursor position, the LED kept centred, its click and blinking, its tooltip.
#include <algorithm>
#include <wx/dcclient.h>
#include <wx/uiaction.h>

#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/shell/CommandIds.h"
#include "comm/link/Rs232.h"
#include "tests/app/gui/ShellTestEnv.h"

using namespace shelltest;

namespace {

// Checks the status bar as part of a real main frame, which SetUp builds anew for each test and
// which supplies the bar. Resizing the frame drives the field widths and the place of the LED,
// while texts, blinking and tooltip are set on the bar itself or through the frame's cursor
// position. The LED is a window of its own laid over its field, so its position has to be compared
// with the field's rectangle after each resize has been handled. The shrinking rule is also tested
// alone, as plain arithmetic without a window.
class StatusBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = env.MakeFrame();
        bar = frame->GetMainStatusBar();
        ASSERT_NE(bar, nullptr);
    }
    wxString Field(int i) const { return bar->GetStatusText(i); }
    wxWindow* LedWindow() const { return bar->Led()->Window(); }

    ShellEnv env;
    CMainFrame* frame = nullptr;
    CMainStatusBar* bar = nullptr;
};

TEST_F(StatusBar, FieldsAndMeasuredWidths)
{
    // Wide enough for every field at its measured width.
    frame->SetSize(frame->FromDIP(wxSize(1400, 700)));
    guitest::Yield(100);
    EXPECT_EQ(frame->GetStatusBar(), bar);
    EXPECT_EQ(bar->GetName(), "statusBar");
    ASSERT_EQ(bar->GetFieldsCount(), 8);
    // In a wxStatusBar a negative width marks a field that takes whatever room the others leave.
    EXPECT_EQ(bar->GetStatusWidth(0), -1);
    // 30 pixels, or the LED's width and the field's border where that is more.
    EXPECT_EQ(bar->GetStatusWidth(6), std::max(30, LedWindow()->GetSize().x + 2 * bar->GetBorderX()));
    EXPECT_GE(LedWindow()->GetSize().x, bar->FromDIP(22));
    EXPECT_GE(LedWindow()->GetSize().y, bar->FromDIP(22));
    EXPECT_GE(LedWindow()->GetSize().x, LedWindow()->GetBestSize().x);
    EXPECT_GE(LedWindow()->GetSize().y, LedWindow()->GetBestSize().y);
    wxClientDC dc(bar);
    // The samples must be measured in the bar's own font, or the extents would not match its
    // fields.
    dc.SetFont(bar->GetFont());
    const struct {
        int field;
        const char* sample;
    } samples[] = {{1, "Device:KavelDAM_Test_ALL_XXXX"}, {2, "PlcCore:KavelV1XXXXX"}, {3, "程序块999XXX"},
                   {4, "行99,列99,XXX"}, {5, "tx:999999,rx:999999,err:99999XXX"}, {7, "KavelV1运行中:0.1msXXXX"}};
    for (const auto& s : samples) {
        EXPECT_EQ(bar->GetStatusWidth(s.field), dc.GetTextExtent(wxString::FromUTF8(s.sample)).x + 4) << s.field;
        // The global list keeps the measured widths; the next test compares the shrunk fields with
        // it.
        EXPECT_EQ(g_StatusWidths[s.field], bar->GetStatusWidth(s.field));
    }
    EXPECT_EQ(Field(0), wxString::FromUTF8("欢迎使用本软件，给你新的体验！"));
}

// A bar narrower than the measured fields: the fields of texts shrink alike,
// the LED's field and the text field's least stay, and every field lies inside
// the bar; a wider bar gives them their measured widths back.
TEST_F(StatusBar, FieldsGiveWayToANarrowBar)
{
    const int leastText = bar->FromDIP(100);
    // The sum starts at field 1, because field 0 is the elastic text field and has no measured
    // width; the LED's field is included.
    int measured = 0;
    for (int i = 1; i < StatusField::Count; ++i)
        measured += g_StatusWidths[i];
    const struct {
        int width;
        bool fits;
    } cases[] = {{1600, true}, {1000, false}, {800, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        frame->SetSize(frame->FromDIP(wxSize(c.width, 600)));
        guitest::Yield(100);
        const int barWidth = bar->GetClientSize().x;
        // (The size grip, as wide as the bar is high, takes room of its own.)
        if (c.fits)
            ASSERT_LE(measured + leastText + bar->GetClientSize().y, barWidth);
        else
            ASSERT_GT(measured + leastText, barWidth);
        // The LED's width holds in the narrow cases too: only the fields of texts may give way.
        EXPECT_EQ(bar->GetStatusWidth(StatusField::Led), g_StatusWidths[StatusField::Led]);
        EXPECT_EQ(bar->GetStatusWidth(StatusField::Text), -1);
        for (int i = 0; i < StatusField::Count; ++i) {
            wxRect field;
            ASSERT_TRUE(bar->GetFieldRect(i, field)) << i;
            EXPECT_LE(field.GetRight(), barWidth) << "field " << i << " of a bar " << barWidth << " wide";
            if (i != StatusField::Text && i != StatusField::Led) {
                if (c.fits)
                    EXPECT_EQ(bar->GetStatusWidth(i), g_StatusWidths[i]) << i;
                else
                    EXPECT_LT(bar->GetStatusWidth(i), g_StatusWidths[i]) << i;
            }
        }
        wxRect text;
        ASSERT_TRUE(bar->GetFieldRect(StatusField::Text, text));
        // The border on both sides is added back, so that the whole field is compared with its
        // least width.
        EXPECT_GE(text.width + 2 * bar->GetBorderX(), leastText);
        const wxRect led = LedWindow()->GetRect();
        EXPECT_TRUE(wxRect(bar->GetClientSize()).Contains(led)) << "the LED at " << led.x;
    }
    // For review: the bar at the frame's least width.
    guitest::SaveScreenshot(guitest::Capture(bar), "StatusBarGivesWay800");
}

TEST(StatusWidths, ForBar)
{
    // The six text fields measure 770 together and the LED 30, so with 100 for the elastic text
    // all fit from 900 on. At 899 the texts share 769: 200 * 769 / 770 is 199.7 and is cut to 199.
    // At 515 they share 385, exactly half. Cutting down, not rounding, keeps the sum within the
    // bar.
    const StatusWidthList measured{-1, 200, 100, 60, 60, 200, 30, 150};
    const struct {
        const char* what;
        int bar;
        StatusWidthList widths;
    } cases[] = {
        {"room for all and more", 1200, measured},
        {"room for all and the text's least exactly", 900, measured},
        {"a pixel short: the texts shrink alike", 899, {-1, 199, 99, 59, 59, 199, 30, 149}},
        {"half the room", 130 + 385, {-1, 100, 50, 30, 30, 100, 30, 75}},
        {"room only for the LED and the text", 130, {-1, 0, 0, 0, 0, 0, 30, 0}},
        {"not even that", 50, {-1, 0, 0, 0, 0, 0, 30, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusWidths_ForBar(measured, c.bar, 100), c.widths) << c.what;
}

TEST_F(StatusBar, SetterTexts)
{
    // An empty device name is shown as "None" after a space, while an empty core name clears its
    // field, label included.
    bar->SetDevice("");
    EXPECT_EQ(Field(1), "Device: None");
    bar->SetDevice("X");
    EXPECT_EQ(Field(1), "Device:X");
    bar->SetPlcCore("KV-M20");
    EXPECT_EQ(Field(2), "PlcCore:KV-M20");
    bar->SetPlcCore("");
    EXPECT_EQ(Field(2), "");
    bar->SetBlockText("b");
    bar->SetPositionText("p");
    bar->SetTrafficText("t");
    bar->SetRunStateText("r");
    EXPECT_EQ(Field(3), "b");
    EXPECT_EQ(Field(4), "p");
    EXPECT_EQ(Field(5), "t");
    EXPECT_EQ(Field(7), "r");
}

TEST_F(StatusBar, CursorPositionTexts)
{
    // The block number is shown as it is, but rows and columns count from 0 and are shown from 1:
    // row 4, column 9 reads 5 and 10. Columns -1 to -3 name a place instead of a cell, whatever
    // the row; -4 has no text. A negative block empties only the block field.
    const struct {
        int block, row, column;
        const char* blockText;
        const char* position;
    } cases[] = {
        {0, 0, 0, "程序块0", "行1 列 1"},
        {2, 4, 9, "程序块2", "行5 列 10"},
        {1, 7, -1, "程序块1", "标签"},
        {1, 0, -2, "程序块1", "块注释"},
        {1, 99, -2, "程序块1", "块注释"},
        {1, 3, -3, "程序块1", "元件注释表"},
        {1, 3, -4, "程序块1", ""},
        {-1, 0, 0, "", "行1 列 1"},
    };
    for (const auto& c : cases) {
        // Leaves an old text behind, so that the case with an empty position proves that the field
        // is cleared and not just left alone.
        bar->SetPositionText("old");
        frame->SetStatusPosition(c.block, c.row, c.column);
        EXPECT_EQ(Field(3), wxString::FromUTF8(c.blockText)) << c.block << "," << c.row << "," << c.column;
        EXPECT_EQ(Field(4), wxString::FromUTF8(c.position)) << c.block << "," << c.row << "," << c.column;
    }
}

TEST_F(StatusBar, LedStaysCentredInItsField)
{
    // The sizes go up and down again, so the LED has to follow its field in both directions.
    for (const wxSize& size : {wxSize(820, 620), wxSize(1100, 700), wxSize(900, 640)}) {
        frame->SetSize(frame->FromDIP(size));
        guitest::Yield(100);
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(StatusField::Led, field));
        const wxRect led = LedWindow()->GetRect();
        // Each half is cut to a whole number separately, and the order matters: a field 30 wide
        // and an LED 23 wide give 15 - 11 = 4, whereas (30 - 23) / 2 would give 3.
        EXPECT_EQ(led.x, field.x + field.width / 2 - led.width / 2) << size.x;
        EXPECT_EQ(led.y, field.y + field.height / 2 - led.height / 2) << size.x;
        EXPECT_TRUE(wxRect(bar->GetClientSize()).Contains(led)) << size.x;
    }
}

TEST_F(StatusBar, LedClickOpensTheSettingsOnlyWhileTheLinkIsDown)
{
    CommandCounter settings(frame, Cmd::CommSettings);
    // Wide enough for every field (the program runs maximised).
    frame->SetSize(frame->FromDIP(wxSize(1200, 700)));
    guitest::Yield(100);
    // The clicks below go through the display to whatever lies at that point, so the LED has to be
    // inside the frame.
    ASSERT_TRUE(frame->GetScreenRect().Contains(LedWindow()->GetScreenRect().GetPosition()));
    wxUIActionSimulator sim;
    auto click = [&] {
        const wxRect r = LedWindow()->GetScreenRect();
        // The pointer is moved to the middle of the LED and the move is settled before the button
        // is pressed, so that the press reaches the LED. The position is read anew at each click.
        sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        EXPECT_TRUE(guitest::SettleInput(sim));
    };
    click();
    EXPECT_EQ(settings.values.size(), 1u);
    bar->SetLedBlink(true);
    EXPECT_TRUE(bar->Led()->IsBlinking());
    click();
    EXPECT_EQ(settings.values.size(), 1u) << "a click while it blinks does nothing";
    // Switching the blinking on twice must neither toggle it nor be counted: a single call with
    // false then stops it.
    bar->SetLedBlink(true);
    EXPECT_TRUE(bar->Led()->IsBlinking());
    bar->SetLedBlink(false);
    EXPECT_FALSE(bar->Led()->IsBlinking());
    click();
    EXPECT_EQ(settings.values.size(), 2u);
    // A button event of another window of the bar is not the LED's.
    wxCommandEvent other(wxEVT_BUTTON, wxID_ANY);
    other.SetEventObject(bar);
    bar->ProcessWindowEvent(other);
    // Gives a command that was queued, not sent at once, time to arrive before the count is
    // checked.
    guitest::Yield(20);
    EXPECT_EQ(settings.values.size(), 2u);
}

TEST_F(StatusBar, LinkTextIsTheLedTooltip)
{
    wxString closed;
    GetRS232().GetLinkDescription(closed, false);
    // Checked before the text, so that a missing tooltip is told apart from an empty one.
    ASSERT_NE(LedWindow()->GetToolTip(), nullptr);
    EXPECT_EQ(LedWindow()->GetToolTipText(), closed);
    // The new text replaces the description of the closed link, and its line break has to survive.
    bar->SetLinkText("connect...\nsomewhere");
    EXPECT_EQ(LedWindow()->GetToolTipText(), "connect...\nsomewhere");
}

} // namespace
