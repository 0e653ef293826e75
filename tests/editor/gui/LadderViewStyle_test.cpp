// The display style on real pens, fonts and device contexts.
#include <gtest/gtest.h>

#include <functional>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/model/codes/ElemTypes.h"
#include "tests/editor/gui/EditorGuiEnv.h"

using namespace editortest;

// Checks the display style through its public fields and through the pixels it leaves on a canvas.
// StyleEnv supplies the style with a host, a window and a scale; the tests change an input such as
// scale, colour, print mode or stored settings and read back sizes, pens and brushes. A flow
// colour set directly or loaded from a config ends up, lightened, in the power brush, which is why
// two tests expect the same 153, 153, 255. Both call UpdateMetrics between changing the colour and
// reading the brush.
TEST(LadderViewStyle, MetricsFollowTheInjectedScaleAndTheFont)
{
    StyleEnv env(1.0);
    CLadderViewStyle& s = *env.style;
    EXPECT_EQ(s.lineWidth, 2);
    EXPECT_EQ(s.bandHeight, 10);
    EXPECT_EQ(s.halfBand, 5);
    EXPECT_EQ(s.doubleBand, 20);
    EXPECT_EQ(s.Metrics().contactGap, 20);
    EXPECT_GE(s.LeftMargin(), 40);
    EXPECT_GE(s.RowHeight(), 55);
    EXPECT_EQ(s.wirePen.GetWidth(), 2);
    EXPECT_EQ(s.wirePen.GetCap(), wxCAP_PROJECTING);
    EXPECT_EQ(CurrentLadderMetrics().rowHeight, s.RowHeight());

    // The line width does not grow in step with the scale: it holds at 2 up to scale 2.0 and is 3
    // at 2.5. SetScale alone has to bring the fields up to date, as no UpdateMetrics call follows
    // it.
    for (double scale : {1.25, 1.5, 2.0}) {
        env.SetScale(scale);
        EXPECT_EQ(s.lineWidth, 2) << scale;
    }
    env.SetScale(2.5);
    EXPECT_EQ(s.lineWidth, 3);
    // The band is five line widths, 3 * 5 = 15, and its half is cut to 7, so twice halfBand is not
    // always bandHeight.
    EXPECT_EQ(s.bandHeight, 15);
    EXPECT_EQ(s.halfBand, 7);
    EXPECT_EQ(s.wirePen.GetWidth(), 3);
    EXPECT_EQ(s.ContentScale(), 2.5);

    // A large main-window font raises the row height and the margin.
    StyleEnv large(1.0, 30);
    const wxSize h = large.frame->GetTextExtent(wxString::FromUTF8("初始化颜色"));
    const wxSize w = large.frame->GetTextExtent("9999");
    // Makes sure the font decides the height and not the minimum of 55: a text height of 8 gives
    // 54 and would prove nothing, 9 gives 57.
    ASSERT_GT(3 * h.y + 30, 55);
    // Three text lines plus 30 pixels; a text height of 20 would give 90.
    EXPECT_EQ(large.style->RowHeight(), 3 * h.y + 2 * (5 + 10));
    // The margin has a floor of 40: a number 25 wide needs only 35 and still gets 40, one 50 wide
    // gets 60.
    EXPECT_EQ(large.style->LeftMargin(), std::max(40, 10 + w.x));
}

TEST(LadderViewStyle, NoMainWindowChangesNothing)
{
    ScaledHost host; // no window
    host.scale = 3.0;
    CLadderViewStyle style(&host);
    // With no window to measure, the update returns 0 and leaves the values from construction, so
    // even the host's scale of 3.0 is not taken over.
    EXPECT_EQ(style.UpdateMetrics(), 0);
    EXPECT_EQ(style.lineWidth, 2);
    EXPECT_EQ(style.ContentScale(), 1.0);
    EXPECT_EQ(style.powerPen.GetColour(), wxColour(128, 255, 128)); // the construction pen stays
}

TEST(LadderViewStyle, LightnessMatchesTheLibrary)
{
    // Black, white and pure blue cover the ends of the channel range; the others give fractions
    // that show whether a result is cut or rounded.
    const wxColour table[] = {{0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {12, 34, 56},
                              {128, 128, 64}, {200, 17, 99},  {1, 254, 127}, {240, 240, 240}};
    for (const wxColour& c : table) {
        for (int lightness : {120, 160}) {
            SCOPED_TRACE(c.GetAsString().ToStdString() + " " + std::to_string(lightness));
            const LadderRgb ours = LadderRgb_ChangeLightness({c.Red(), c.Green(), c.Blue()}, lightness);
            const wxColour lib = c.ChangeLightness(lightness);
            EXPECT_EQ(ours, (LadderRgb{lib.Red(), lib.Green(), lib.Blue()}));
            // Above 100 the colour is mixed with white: 120 keeps 0.8 of a channel and adds 0.2 *
            // 255 = 51, while 160 keeps 0.4 and adds 153. A channel of 17 at 160 gives 6.8 + 153 =
            // 159.8, cut to 159, so rounding instead of truncating would fail.
            const double f = lightness == 120 ? 0.8 : 0.4, add = lightness == 120 ? 51 : 153;
            EXPECT_EQ(ours.r, int(f * c.Red() + add));
            EXPECT_EQ(ours.g, int(f * c.Green() + add));
            EXPECT_EQ(ours.b, int(f * c.Blue() + add));
        }
    }
}

TEST(LadderViewStyle, FlowColourGivesThePowerBands)
{
    StyleEnv env;
    CLadderViewStyle& s = *env.style;
    s.SetColour(COLOR_ID_Flow_Debug, wxColour(0, 0, 255));
    s.UpdateMetrics();
    // Blue lightened by 160: 0.4 * 0 + 153 = 153 for red and green, 0.4 * 255 + 153 = 255 for
    // blue.
    const wxColour band(153, 153, 255);
    EXPECT_EQ(s.powerBrush.GetColour(), band);
    EXPECT_EQ(s.powerPen.GetColour(), band);
    EXPECT_EQ(s.powerPen.GetWidth(), 1);

    Canvas canvas(200, 60);
    // In a cell 60 high the wire runs at y = 30. The band of 10 starts at 25, so 27 and 33 lie in
    // the fill on either side of the wire and 20 is clear of it.
    s.DrawHLine(canvas.dc, 0, 0, 200, 60, true);
    const wxImage img = canvas.Image();
    // Inside the band above and below the wire: the fill; the band's outline too.
    EXPECT_EQ(wxColour(img.GetRed(100, 27), img.GetGreen(100, 27), img.GetBlue(100, 27)), band);
    EXPECT_EQ(wxColour(img.GetRed(100, 33), img.GetGreen(100, 33), img.GetBlue(100, 33)), band);
    EXPECT_EQ(wxColour(img.GetRed(100, 25), img.GetGreen(100, 25), img.GetBlue(100, 25)), band);
    EXPECT_TRUE(IsDark(img, 100, 30));
    EXPECT_TRUE(IsWhite(img, 100, 20));
}

TEST(LadderViewStyle, PrintModeSwitchesThePensOnce)
{
    StyleEnv env;
    CLadderViewStyle& s = *env.style;
    // Copies for the comparison at the end. Changing the style's own pens later does not alter
    // them, since wxPen separates shared data on write.
    const wxPen shadow = s.shadowPen, lead = s.leadPen, light = s.lightPen;
    s.SetPrintMode(true);
    EXPECT_EQ(s.shadowPen.GetColour(), *wxBLACK);
    EXPECT_EQ(s.lightPen.GetColour(), *wxBLACK);
    EXPECT_EQ(s.leadPen.GetWidth(), lead.GetWidth());
    const wxPen printed = s.lightPen;
    // The odd width serves as a marker: if the repeated call set the pens up again, it would be
    // gone.
    s.lightPen.SetWidth(7); // a second switch must not rebuild them
    s.SetPrintMode(true);
    EXPECT_EQ(s.lightPen.GetWidth(), 7);
    // Takes the marker out again, so that leaving print mode starts from the pens that entering it
    // had set.
    s.lightPen = printed;
    s.SetPrintMode(false);
    EXPECT_FALSE(s.printMode);
    EXPECT_TRUE(s.shadowPen == shadow);
    EXPECT_TRUE(s.leadPen == lead);
    EXPECT_TRUE(s.lightPen == light);
    EXPECT_TRUE(s.lightPen == s.btnLightPen);
}

TEST(LadderViewStyle, UnknownTypesDrawNothingAndRestoreTheDC)
{
    StyleEnv env;
    CLadderViewStyle& s = *env.style;
    Canvas canvas(200, 80);
    wxDC& dc = canvas.dc;
    // Colours and a width unlike any default, so a draw call that forgets to put one of them back
    // shows up in the loop.
    const wxPen pen(wxColour(10, 20, 30), 3);
    const wxBrush brush(wxColour(40, 50, 60));
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SetTextForeground(wxColour(70, 80, 90));
    dc.SetTextBackground(wxColour(100, 110, 120));
    struct Call {
        const char* name;
        std::function<void()> draw;
    };
    // Each entry passes a type that its draw method does not handle. The lambdas capture by
    // reference and run only in the loop below, so dc, s and the canvas must stay alive until
    // then.
    const Call calls[] = {
        {"contact 100", [&] { s.DrawContact(dc, 100, 0, 0, 200, 80, false); }},
        {"contact 5", [&] { s.DrawContact(dc, 5, 0, 0, 200, 80, true); }},
        {"left lead 1", [&] { s.DrawLeftLead(dc, 1, 0, 0, 200, 80, true); }},
        {"right lead 60", [&] { s.DrawRightLead(dc, 60, 0, 0, 200, 80, true); }},
        {"coil lead 20", [&] { s.DrawCoilLead(dc, 20, 0, 0, 200, 80, true); }},
        {"coil 203", [&] { s.DrawCoilSymbol(dc, 203, 0, 0, 200, 80, true); }},
        {"box 55", [&] { s.DrawBox(dc, 55, 0, 0, 200, 80, 0, true); }},
        {"tall box -1", [&] { s.DrawTallBox(dc, -1, 0, 0, 200, 80, true); }},
        {"body 17", [&] {
             LadderCellDraw cell;
             cell.type = ElemId::RUNLABLE;
             cell.w = 200;
             cell.h = 80;
             cell.bodyPowered = true;
             s.DrawElementBody(dc, cell);
         }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        c.draw();
        EXPECT_TRUE(dc.GetPen() == pen);
        EXPECT_TRUE(dc.GetBrush() == brush);
        EXPECT_EQ(dc.GetTextForeground(), wxColour(70, 80, 90));
        EXPECT_EQ(dc.GetTextBackground(), wxColour(100, 110, 120));
    }
    // One picture covers all the calls, as the canvas is not cleared between them. It is taken
    // before the known contact is drawn, which does leave ink.
    const wxImage img = canvas.Image();
    // Pure white sums to 3 * 255 = 765, so even a pixel of 254, 255, 255 counts as drawn.
    EXPECT_EQ(CountPixels(img, 0, 0, 200, 80, [](int r, int g, int b) { return r + g + b != 765; }), 0);

    // A known type restores the DC as well.
    s.DrawContact(dc, ElemId::CONTACT, 0, 0, 200, 80, false);
    EXPECT_TRUE(dc.GetPen() == pen);
    EXPECT_TRUE(dc.GetBrush() == brush);
}

TEST(LadderViewStyle, SettingsRoundTripThroughTheStyle)
{
    StyleEnv env;
    wxStringInputStream in("[ElemWidth]\nCONTACT_WIDTH=200\nBOX_WIDTH=0\n[ElemColor]\nCOLOR_ID_Flow_Debug=16711680\n");
    wxFileConfig config(in);
    env.style->LoadSettings(config);
    env.style->UpdateMetrics();
    // Widths that are not accepted do not reach the fields: the stored 200 ends as 90 and the
    // stored 0 as 140.
    EXPECT_EQ(env.style->contactWidth, 90);
    EXPECT_EQ(env.style->boxWidth, 140);
    EXPECT_EQ(env.style->ContactWidth(), 90);
    // The stored number holds blue in its highest byte: 16711680 is 0xFF0000 and reads back as red
    // 0, blue 255. Saving has to keep that byte order.
    EXPECT_EQ(env.style->GetColour(COLOR_ID_Flow_Debug), wxColour(0, 0, 255));
    EXPECT_EQ(env.style->powerBrush.GetColour(), wxColour(153, 153, 255));
    wxStringInputStream none("");
    wxFileConfig out(none);
    env.style->SaveSettings(out);
    // The default of 0 makes a key that was not written fail the check.
    EXPECT_EQ(out.ReadLong("/ElemColor/COLOR_ID_Flow_Debug", 0), 0xFF0000);
    // Saving writes the width in use, 90, and not the 200 that was loaded.
    EXPECT_EQ(out.ReadLong("/ElemWidth/CONTACT_WIDTH", 0), 90);
}
