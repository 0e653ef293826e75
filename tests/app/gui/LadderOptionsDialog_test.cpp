// The ladder display options dialog on the test display: both pages loaded from
// the display style, the preview following the ladder page, Reset All, and what
// OK and Cancel of the main frame's command leave in the style, the views' metrics
// and the next edit settings file.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>

#include "app/gui/frame/LadderOptionsDialog.h"
#include "app/gui/ShellApp.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRules.h"
#include "editor/style/LadderMetrics.h"
#include "ladder/model/codes/ElemTypes.h"
#include "support/gui/CanvasColours.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

wxString U(const char* text)
{
    // The labels hold Chinese text in UTF-8. The conversion is spelled out because the implicit
    // one from const char* follows the current locale.
    return wxString::FromUTF8(text);
}

// The controls' own events, as a user's choice sends them.
void SelectRow(wxListBox* list, int row)
{
    // wxWidgets sends no event for a selection made by code, so the handler would not run without
    // the one built here. The selection is set first, so that a handler finds the same row in the
    // control as in the event.
    list->SetSelection(row);
    wxCommandEvent e(wxEVT_LISTBOX, list->GetId());
    e.SetEventObject(list);
    e.SetInt(row);
    list->ProcessWindowEvent(e);
}

void SelectEntry(wxChoice* box, int row)
{
    box->SetSelection(row);
    wxCommandEvent e(wxEVT_CHOICE, box->GetId());
    e.SetEventObject(box);
    e.SetInt(row);
    box->ProcessWindowEvent(e);
}

void SpinTo(wxSpinCtrl* spin, int value)
{
    // SetValue sends no wxEVT_SPINCTRL, hence the event by hand. Pass a value inside the range of
    // the kind selected at that moment, so that the control and the event agree.
    spin->SetValue(value);
    wxSpinEvent e(wxEVT_SPINCTRL, spin->GetId());
    e.SetEventObject(spin);
    e.SetPosition(value);
    spin->ProcessWindowEvent(e);
}

void Pick(wxColourPickerCtrl* picker, const wxColour& colour)
{
    // The picker is changed before the event goes out, so a handler may take the colour from
    // either of them.
    picker->SetColour(colour);
    wxColourPickerEvent e(picker, picker->GetId(), colour);
    picker->ProcessWindowEvent(e);
}

void PressButton(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    // A fatal assertion leaves only this helper, not the test that called it. That is also why the
    // helper returns void, as gtest requires. A button that is not found is reported and the
    // caller goes on.
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

wxColour Rgb(LadderRgb c)
{
    return wxColour(c.r, c.g, c.b);
}

// Each test gets a new folder set, application environment and main frame. Tests change the style
// through style() and then look at three places: the dialog's pages, the style itself and the
// settings file written from it.
class LadderOptions : public ::testing::Test
{
protected:
    LadderOptions()
    {
        // The members are already built when this body runs, so the folders are made inside the
        // test's own home. The metrics are derived last, once the frame exists.
        MakeAppFolders();
        env.MakeFrame();
        style().UpdateMetrics();
    }
    CLadderViewStyle& style() { return env.style; }
    // Edit_Unicode.dat as the program would write it now.
    std::string NextEditSettings()
    {
        // The whole file is returned as text, so comparing two results shows a change in any key,
        // not only in those a test thinks of.
        SaveEditSettings();
        std::string text;
        testutil::ReadFile(home.editUnicode() + "/Edit_Unicode.dat", text);
        return text;
    }
    // A style away from the defaults everywhere the dialog looks.
    void MoveStyleOffDefaults()
    {
        // Each category gets a colour of its own, so mixed-up indices show: COLOR_ID_ConstData,
        // index 5, becomes (15, 25, 35).
        for (int i = 0; i < COLOR_ID_Count; ++i)
            style().SetColour(i, wxColour(10 + i, 20 + i, 30 + i));
        // In the order contact, comparison contact, coil, box. None equals its default of 50, 120,
        // 100 or 140.
        const int widths[LADDER_WIDTH_Count] = {70, 150, 115, 180};
        for (int i = 0; i < LADDER_WIDTH_Count; ++i)
            style().SetWidth(i, widths[i]);
        style().SetShowSymbol(false);
        // The setters come first because the metrics and the show flags are derived from what they
        // store.
        style().UpdateMetrics();
        style().UpdateShowFlags();
    }
    // Runs command 6012 as the menu sends it; `user` acts on the shown dialog.
    void RunCommand(const std::function<void(dlg_LadderOptions&)>& user)
    {
        bool seen = false;
        // Queued before the command is sent, because the modal dialog holds up the code below
        // until it closes. The dialog's own event loop then runs this callback. `seen` is a local
        // taken by reference, and is checked once the command has returned.
        wxTheApp->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<dlg_LadderOptions*>(w); dlg && dlg->IsModal()) {
                    seen = true;
                    EXPECT_EQ(dlg->GetParent(), env.frame);
                    user(*dlg);
                    // Without this a callback that leaves the dialog open would hang the test for
                    // good. Ending the modal loop does not delete the dialog, so IsModal can still
                    // be asked after `user` has closed it.
                    if (dlg->IsModal()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        dlg->EndModal(wxID_CANCEL);
                    }
                }
        });
        shelltest::PostCommand(env.frame, Cmd::DisplayOptions);
        EXPECT_TRUE(seen);
    }

    shelltest::ShellHome home;
    shelltest::ShellEnv env;
};

} // namespace

TEST_F(LadderOptions, PagesShowTheStyleAndThePreviewFollowsTheLadderPage)
{
    // Set before the dialog is built, because the pages take their values from the style at
    // construction. Neither value is a default, so a page that ignored the style would show.
    style().SetWidth(LADDER_WIDTH_CompContact, 135);
    style().SetColour(COLOR_ID_Symbols, wxColour(1, 2, 3));
    dlg_LadderOptions dlg(env.frame);
    EXPECT_EQ(dlg.GetTitle(), "Options...");
    // "dialog", like "notebook", "panel" and "listBox" below, is the name wxWidgets gives such a
    // window by default.
    EXPECT_EQ(dlg.GetName(), "dialog");
    wxNotebook* book = dlg.Notebook();
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetName(), "notebook");
    EXPECT_EQ(book->GetPageText(0), U("Colors颜色"));
    EXPECT_EQ(book->GetPageText(1), U("Ladder梯形图"));
    for (int id : {LadderOptionsId::ResetAll, LadderOptionsId::Ok, LadderOptionsId::Cancel})
        EXPECT_NE(dynamic_cast<wxButton*>(dlg.FindWindow(id)), nullptr) << id;
    EXPECT_EQ(dlg.FindWindow(LadderOptionsId::ResetAll)->GetLabel(), U("Reset All默认"));

    // Colour page: category 0 shown, the background picker disabled.
    LadderColorPage* colors = dlg.ColorPage();
    EXPECT_EQ(colors->GetName(), "panel");
    EXPECT_EQ(colors->CategoryList()->GetName(), "listBox");
    // Fatal, because the next line asks for the last of the 13 entries by its index.
    ASSERT_EQ(colors->CategoryList()->GetCount(), 13u);
    EXPECT_EQ(colors->CategoryList()->GetString(12), U("OnText(Debug) On触点文字"));
    EXPECT_EQ(colors->CategoryList()->GetSelection(), 0);
    EXPECT_EQ(colors->Sample()->GetLabel(), U("Default Text 默认文本"));
    EXPECT_FALSE(colors->BackgroundPicker()->IsEnabled());
    EXPECT_EQ(colors->Sample()->GetFont().GetPointSize(), 22);

    SelectRow(colors->CategoryList(), COLOR_ID_Symbols);
    EXPECT_EQ(colors->ForegroundPicker()->GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(colors->Sample()->GetForegroundColour(), wxColour(1, 2, 3));
    EXPECT_EQ(colors->Sample()->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(colors->Sample()->GetLabel(), U("Symbols 符号"));
    // The pick changes the page's own copy of the selected category and its sample text. The
    // default category, which was not selected, keeps its colour.
    Pick(colors->ForegroundPicker(), wxColour(200, 100, 50));
    EXPECT_EQ(colors->Foreground(COLOR_ID_Symbols), wxColour(200, 100, 50));
    EXPECT_EQ(colors->Sample()->GetForegroundColour(), wxColour(200, 100, 50));
    EXPECT_EQ(colors->Foreground(COLOR_ID_Default), style().GetColour(COLOR_ID_Default));
    EXPECT_EQ(style().GetColour(COLOR_ID_Symbols), wxColour(1, 2, 3)) << "nothing reaches the style before OK";

    // Ladder page: contact first; the comparison contact brings its range and stored width.
    LadderDisplayPage* page = dlg.DisplayPage();
    LadderPreviewPanel* preview = page->Preview();
    wxSpinCtrl* spin = page->WidthSpin();
    EXPECT_EQ(page->KindList()->GetSelection(), 0);
    // The range belongs to the selected kind: 50 to 90 for a contact, and 120 to 170 for the
    // comparison contact selected further down.
    EXPECT_EQ(spin->GetMin(), 50);
    EXPECT_EQ(spin->GetMax(), 90);
    EXPECT_EQ(spin->GetValue(), 50);
    EXPECT_EQ(page->AddressMode()->GetStringSelection(), U("Adress+Symbol符号+地址"));
    EXPECT_EQ(preview->GetBackgroundColour(), *wxWHITE);
    // Record 3 opens the second row and is the one framed for the contact kind. The frame lies
    // inside the record, halfBand in from its left and top edges.
    EXPECT_EQ(preview->SelectionFrame().GetTopLeft(), wxPoint(LadderSampleRung()[3].x, LadderSampleRung()[3].y) +
                                                          wxSize(style().halfBand, style().halfBand));

    SelectRow(page->KindList(), LADDER_WIDTH_CompContact);
    EXPECT_EQ(spin->GetMin(), 120);
    EXPECT_EQ(spin->GetMax(), 170);
    EXPECT_EQ(spin->GetValue(), 135);
    // A reference into the sample rung, whose records change when the page changes, so it is
    // compared at once and not kept for later.
    const ElementDrawRecord& compare = LadderSampleRung()[0];
    EXPECT_EQ(ElemType_NameOf(compare.type), std::string("|=W|"));
    const int k = style().halfBand;
    // The frame is inset by k on all four sides, which takes 2 * k off both the width and the
    // height.
    EXPECT_EQ(preview->SelectionFrame(), wxRect(compare.x + k, compare.y + k, compare.width - 2 * k,
                                                compare.height - 2 * k))
        << "the preview frames the comparison contact";

    SpinTo(spin, 160);
    // The new width reaches the page's copy and the sample rung together, while the style keeps
    // 135. The first record starts at x = 10, so the second one now starts at 170.
    EXPECT_EQ(page->Width(LADDER_WIDTH_CompContact), 160);
    EXPECT_EQ(LadderSampleRung()[0].width, 160);
    EXPECT_EQ(LadderSampleRung()[1].x, 10 + 160) << "the rest of the first row moves along";
    EXPECT_EQ(style().Settings().widths[LADDER_WIDTH_CompContact], 135);

    // Address only: the symbol row goes, the second row moves up by it.
    const int rowHeight = LadderSampleRung()[0].height;
    // Copied as numbers before the mode changes, since the rung is laid out again in place.
    const int secondRow = LadderSampleRung()[3].y;
    const int symbolRow = preview->SymbolRowHeight();
    EXPECT_EQ(symbolRow, 16);
    // Entry 0 shows the address alone, entry 1 the address with the symbol.
    SelectEntry(page->AddressMode(), 0);
    EXPECT_FALSE(page->ShowSymbol());
    EXPECT_EQ(preview->SymbolRowHeight(), 0);
    // Records 0 to 2 make up the first row. Each loses the 16 pixels of the symbol row, and record
    // 3 below them moves up by the same amount.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LadderSampleRung()[i].height, rowHeight - symbolRow) << i;
    EXPECT_EQ(LadderSampleRung()[3].y, secondRow - symbolRow);
    EXPECT_EQ(LadderSampleRung()[0].height,
              style().Metrics().rowHeight - 2 * style().bandHeight) << "base height from the style's metrics";

    // Shown for review.
    dlg.Show();
    // The ladder page has to be in front for the preview to be painted. The yield then gives the
    // paint events time to run before the captures.
    book->SetSelection(1);
    SelectEntry(page->AddressMode(), 1);
    guitest::Yield(200);
    EXPECT_FALSE(guitest::SaveScreenshot(guitest::Capture(preview), "ladder-options-preview").empty());
    EXPECT_FALSE(guitest::SaveScreenshot(guitest::Capture(&dlg), "ladder-options-dialog").empty());
    dlg.Hide();
}

TEST_F(LadderOptions, ResetAllShowsTheDefaultsAndAppliesNothing)
{
    // Done before the dialog is built, so that its pages start from the moved values; the
    // address-only mode and the width of 70 checked below confirm it.
    MoveStyleOffDefaults();
    const std::string before = NextEditSettings();
    dlg_LadderOptions dlg(env.frame);
    LadderColorPage* colors = dlg.ColorPage();
    LadderDisplayPage* page = dlg.DisplayPage();
    EXPECT_EQ(page->AddressMode()->GetStringSelection(), U("Adress仅地址"));
    EXPECT_EQ(page->WidthSpin()->GetValue(), 70);
    // Rows other than the first are selected, so that the picker and the spin have to be refreshed
    // for the current selection after the reset, not for row 0.
    SelectRow(colors->CategoryList(), COLOR_ID_ConstData);
    SelectRow(page->KindList(), LADDER_WIDTH_Box);

    PressButton(&dlg, LadderOptionsId::ResetAll);
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        EXPECT_EQ(colors->Foreground(i), Rgb(LadderColour_Default(i))) << i;
        EXPECT_EQ(colors->Background(i), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) << i;
    }
    EXPECT_EQ(colors->ForegroundPicker()->GetColour(), wxColour(128, 128, 64));
    const int widths[] = {50, 120, 100, 140};
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        EXPECT_EQ(page->Width(i), widths[i]) << i;
    // The box kind is selected and its width was 180, so 140 shows that the spin itself was
    // updated along with the stored list.
    EXPECT_EQ(page->WidthSpin()->GetValue(), 140) << "the selected kind's restored width";
    EXPECT_EQ(page->AddressMode()->GetStringSelection(), U("Adress+Symbol符号+地址"));
    EXPECT_EQ(page->Preview()->SymbolRowHeight(), 16);

    // The style still holds what MoveStyleOffDefaults gave it: (15, 25, 35) is the colour for
    // index 5, and 180 the box width.
    EXPECT_EQ(style().GetColour(COLOR_ID_ConstData), wxColour(15, 25, 35));
    EXPECT_EQ(style().Settings().widths[LADDER_WIDTH_Box], 180);
    EXPECT_FALSE(style().showSymbolSetting);
    EXPECT_EQ(NextEditSettings(), before);
}

TEST_F(LadderOptions, TheCommandAppliesOnOkOnly)
{
    EXPECT_TRUE(CommandRules_Handled(Cmd::DisplayOptions));
    // Runs the menu's update handlers, so that IsEnabled below tells the present state. This
    // happens before NewProject, so the command has to be available without the project made
    // there.
    env.frame->DoMenuUpdates();
    wxMenuItem* item = env.frame->GetMenuBar()->FindItem(Cmd::DisplayOptions);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled());

    env.NewProject();
    // A ladder view is open during all the rounds below, so the command runs with a view that uses
    // the metrics.
    shelltest::PostCommand(env.frame, Cmd::ViewLadder);
    ASSERT_NE(env.frame->FindChildView("ld"), nullptr);
    MoveStyleOffDefaults();
    const std::string before = NextEditSettings();
    // A copy, taken after the style was moved. It serves as the reference for the cancelled
    // rounds, and its contentScale is used again after the last OK.
    const LadderMetrics metrics = CurrentLadderMetrics();

    // Cancel after edits, after Reset All, and by Escape's button: nothing changes.
    const std::function<void(dlg_LadderOptions&)> cancels[] = {
        [](dlg_LadderOptions& dlg) {
            SelectRow(dlg.ColorPage()->CategoryList(), COLOR_ID_Error);
            Pick(dlg.ColorPage()->ForegroundPicker(), wxColour(9, 9, 9));
            SelectRow(dlg.DisplayPage()->KindList(), LADDER_WIDTH_Coil);
            // Differs from the 115 set before, just as mode 1 differs from the hidden symbol, so
            // an edit that got through in spite of Cancel would show.
            SpinTo(dlg.DisplayPage()->WidthSpin(), 125);
            SelectEntry(dlg.DisplayPage()->AddressMode(), 1);
            PressButton(&dlg, LadderOptionsId::Cancel);
        },
        [](dlg_LadderOptions& dlg) {
            PressButton(&dlg, LadderOptionsId::ResetAll);
            PressButton(&dlg, LadderOptionsId::Cancel);
        },
        [](dlg_LadderOptions& dlg) {
            PressButton(&dlg, LadderOptionsId::ResetAll);
            // wxDialog answers Close with a click on its escape button, so this way out is tested
            // apart from a direct press of Cancel.
            dlg.Close();
        },
    };
    // The rounds share one starting state and need no reset in between, because each has to leave
    // the style and the settings text as it found them.
    for (const auto& user : cancels) {
        RunCommand(user);
        EXPECT_EQ(NextEditSettings(), before);
        EXPECT_EQ(CurrentLadderMetrics().coilWidthPx, metrics.coilWidthPx);
        EXPECT_FALSE(style().showSymbol);
    }

    // OK untouched: the colours and widths go back as they were, every background
    // colour becomes the window colour.
    for (wxColour& c : style().elemBackColour)
        c = *wxRED;
    // The backgrounds were just painted red, so the window colour found afterwards can only come
    // from this OK.
    RunCommand([](dlg_LadderOptions& dlg) { PressButton(&dlg, LadderOptionsId::Ok); });
    // The widths pass through the dialog unchanged because they lie within their ranges, as 70
    // does within 50 to 90 for the contact.
    EXPECT_EQ(NextEditSettings(), before);
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        EXPECT_EQ(style().GetColour(i), wxColour(10 + i, 20 + i, 30 + i)) << i;
        EXPECT_EQ(style().elemBackColour[i], wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) << i;
    }

    // OK after edits: the style, the metrics the views lay out with, their show
    // flag and the next settings file all take them.
    RunCommand([](dlg_LadderOptions& dlg) {
        SelectRow(dlg.ColorPage()->CategoryList(), COLOR_ID_Error);
        // Three different channel values, so that swapped red and blue would show in the style and
        // in the settings file.
        Pick(dlg.ColorPage()->ForegroundPicker(), wxColour(9, 8, 7));
        SelectRow(dlg.DisplayPage()->KindList(), LADDER_WIDTH_Coil);
        SpinTo(dlg.DisplayPage()->WidthSpin(), 125);
        SelectEntry(dlg.DisplayPage()->AddressMode(), 1);
        PressButton(&dlg, LadderOptionsId::Ok);
    });
    EXPECT_EQ(style().GetColour(COLOR_ID_Error), wxColour(9, 8, 7));
    EXPECT_EQ(style().errorColour, wxColour(9, 8, 7)) << "colours re-derived";
    // The product is cut to a whole number, not rounded: with a scale of 1.5, 187.5 would become
    // 187.
    EXPECT_EQ(CurrentLadderMetrics().coilWidthPx, static_cast<int>(125 * metrics.contentScale));
    EXPECT_TRUE(style().showSymbol);
    MakeAppFolders();
    SaveEditSettings();
    auto edit = shelltest::IniValues(home.editUnicode() + "/Edit_Unicode.dat");
    EXPECT_EQ(edit["ElemWidth/COIL_WIDTH"], "125");
    // Red is the lowest byte: 9 + 2048 + 458752 gives 460809.
    EXPECT_EQ(edit["ElemColor/COLOR_ID_Error"], std::to_string(9 + 256 * 8 + 65536 * 7));
    EXPECT_EQ(edit["LadderShow/Show_Symbol"], "1");
    EXPECT_NE(env.frame->FindChildView("ld"), nullptr);
}

// The preview draws the sample rung in the canvas's colours: every mark of the
// rung drawn on a memory context (whose texts start black, as a light theme's
// do) shows on the preview. CTest runs this once more under
// GTK_THEME=Adwaita:dark.
TEST_F(LadderOptions, PreviewShowsTheSampleRungAsAMemoryContextDrawsIt)
{
    dlg_LadderOptions dlg(env.frame);
    dlg.Show();
    dlg.Notebook()->SetSelection(1);
    LadderPreviewPanel* preview = dlg.DisplayPage()->Preview();
    // Refresh marks the preview as outdated and Update paints it at once; the yield lets the
    // result reach the screen before it is captured.
    preview->Refresh();
    preview->Update();
    guitest::Yield(100);
    const wxImage shown = guitest::Capture(preview).ConvertToImage();
    // The bitmap gets the size of the preview's client area, so a pixel has the same coordinates
    // in both images.
    const wxSize size = preview->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the memory context, which releases the bitmap before it is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(style().GetTextFont());
        dc.SetPen(style().wirePen);
        for (const ElementDrawRecord& record : LadderSampleRung()) {
            const LadderCellDraw cell = record.ToCell();
            style().DrawWireCell(dc, cell);
            style().DrawElementBody(dc, cell);
        }
    }
    const wxImage drawn = bitmap.ConvertToImage();
    auto standsOut = [](const wxImage& img, int x, int y, double ratio) {
        // A point outside the image counts as not standing out, so the search around a mark may
        // step over the edge.
        return x >= 0 && y >= 0 && x < img.GetWidth() && y < img.GetHeight() &&
               ColourContrast(wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)), *wxWHITE) >= ratio;
    };
    // The preview's texts may fall a pixel away from the memory context's.
    auto shownNear = [&](int x, int y) {
        // Looks at the pixel and its eight neighbours; one that stands out is enough.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (standsOut(shown, x + dx, y + dy, 3))
                    return true;
        return false;
    };
    int marks = 0, lost = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            // The limit is stricter here than the 3 used for the preview, so a mark just above 3.5
            // may come out somewhat paler there and still count as shown. Only this direction is
            // tested: extra pixels on the preview, such as the selection frame, do no harm.
            if (!standsOut(drawn, x, y, 3.5))
                continue;
            ++marks;
            lost += !shownNear(x, y);
        }
    // An empty drawing would have no marks to lose and would pass the next check, so a minimum
    // number of marks is required first.
    EXPECT_GT(marks, 500);
    EXPECT_EQ(lost, 0) << lost << " of the sample rung's " << marks << " marks do not show on the preview";
    dlg.Hide();
}
