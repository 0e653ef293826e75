// Windows laid out from their sizers: the given size is where the window
// starts, the sizer's need is its least size, as far as the display has room.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "support/gui/DialogBase.h"
#include "support/gui/DisplayArea.h"
#include "support/gui/FitToSizer.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// A child that needs exactly `need`, alone in the window's sizer (no border).
wxWindow* AddNeed(wxWindow* window, const wxSize& need)
{
    auto* child = new wxWindow(window, wxID_ANY);
    child->SetMinSize(need);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(child, 1, wxEXPAND);
    window->SetSizer(sizer);
    return child;
}

struct FitCase {
    const char* what;
    wxSize start;
    wxSize need;
    wxSize client; // expected client size; its minimum is always `need`
};

TEST(FitToSizer, StartsAtTheGivenSizeAndGrowsToTheSizersNeed)
{
    const FitCase cases[] = {
        {"given size larger than the need", {500, 400}, {120, 30}, {500, 400}},
        {"given size smaller than the need", {50, 40}, {300, 200}, {300, 200}},
        {"wider, lower than the need", {500, 40}, {300, 200}, {500, 200}},
        {"no size given", wxDefaultSize, {120, 30}, {120, 30}},
        {"only a width given", {400, wxDefaultCoord}, {120, 30}, {400, 30}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "fit", wxDefaultPosition, c.start);
        AddNeed(dialog, c.need);
        FitToSizer(dialog, c.start);
        const wxSize decorations = dialog->GetSize() - dialog->GetClientSize();
        EXPECT_EQ(dialog->GetClientSize(), c.client);
        EXPECT_EQ(dialog->GetMinClientSize(), c.need);
        EXPECT_EQ(dialog->GetMinSize(), c.need + decorations);
        dialog->Destroy();
    }
    guitest::Yield();
}

TEST(FitToSizer, FitsAgainWhenTheNeedShrinksOrGrows)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "refit");
    wxWindow* child = AddNeed(dialog, {400, 300});
    FitToSizer(dialog);
    ASSERT_EQ(dialog->GetClientSize(), wxSize(400, 300));

    child->SetMinSize({200, 100});
    FitToSizer(dialog);
    EXPECT_EQ(dialog->GetClientSize(), wxSize(200, 100));
    EXPECT_EQ(dialog->GetMinClientSize(), wxSize(200, 100));

    child->SetMinSize({250, 350});
    FitToSizer(dialog);
    EXPECT_EQ(dialog->GetClientSize(), wxSize(250, 350));
    dialog->Destroy();
    guitest::Yield();
}

// A control that knows its whole size only once shown (GTK's read-only combo
// box): the window fits again when first shown, growing only.
TEST(FitToSizer, FitsAgainWhenFirstShownGrowingOnly)
{
    struct Case {
        const char* what;
        wxSize start;
        wxSize needOnShow;
        wxSize client; // after the first show
    };
    // The cases start at the fitted size: under Xvfb a dialog created at a
    // larger size of its own answered a client size of 1x1 once shown.
    const Case cases[] = {
        {"the need grew", wxDefaultSize, {300, 200}, {300, 200}},
        {"the need grew wider only", wxDefaultSize, {300, 90}, {300, 90}},
        {"the need shrank", wxDefaultSize, {60, 40}, {160, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "shown", wxDefaultPosition, c.start);
        wxWindow* child = AddNeed(dialog, {160, 90});
        FitToSizer(dialog, c.start);
        const wxSize before = dialog->GetClientSize();
        child->SetMinSize(c.needOnShow);
        dialog->Show();
        EXPECT_TRUE(guitest::YieldUntil([&] { return dialog->GetClientSize() == c.client; }, 10))
            << dialog->GetClientSize().x << "x" << dialog->GetClientSize().y;
        if (c.client == before)
            guitest::Yield(); // nothing to wait for: the size stays
        EXPECT_EQ(dialog->GetClientSize(), c.client);
        // Shown again: no second fit.
        child->SetMinSize({c.client.x + 50, c.client.y});
        dialog->Hide();
        dialog->Show();
        guitest::Yield();
        EXPECT_EQ(dialog->GetClientSize(), c.client);
        dialog->Destroy();
    }
    guitest::Yield();
}

// A start size or a sizer that needs more than the display: the dialog's least
// size and size are the display's client area at most, and it lies inside the
// screen once shown, its own fit on the first show included.
TEST(FitToSizer, NeverLargerThanTheDisplay)
{
    const wxRect area = DisplayArea_Client(nullptr);
    ASSERT_FALSE(area.IsEmpty());
    const wxSize larger = area.GetSize() + wxSize(400, 300);
    const struct {
        const char* what;
        wxSize start;
        wxSize need;
        wxSize needOnShow;
    } cases[] = {
        {"started larger", larger, {160, 90}, {160, 90}},
        {"started wider", {larger.x, wxDefaultCoord}, {160, 90}, {160, 90}},
        {"needs more", wxDefaultSize, larger, larger},
        {"needs more once shown", wxDefaultSize, {160, 90}, larger},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "large", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxWindow* child = AddNeed(dialog, c.need);
        FitToSizerAndCentre(dialog, c.start);
        EXPECT_LE(dialog->GetMinSize().x, area.width);
        EXPECT_LE(dialog->GetMinSize().y, area.height);
        EXPECT_LE(dialog->GetSize().x, area.width);
        EXPECT_LE(dialog->GetSize().y, area.height);
        child->SetMinSize(c.needOnShow);
        dialog->Show();
        ASSERT_TRUE(guitest::YieldUntil([&] { return dialog->IsShownOnScreen(); }));
        guitest::Yield(50);
        EXPECT_LE(dialog->GetMinSize().x, area.width);
        EXPECT_LE(dialog->GetMinSize().y, area.height);
        EXPECT_TRUE(area.Contains(dialog->GetScreenRect()))
            << dialog->GetScreenRect().x << "," << dialog->GetScreenRect().y << " "
            << dialog->GetScreenRect().width << "x" << dialog->GetScreenRect().height;
        dialog->Destroy();
    }
    guitest::Yield();
}

// The least size of a top-level window is cut to the display's client area;
// a child window's is left as given.
TEST(DisplayArea, CutsTheLeastSizeOfTopLevelWindowsOnly)
{
    const wxRect area = DisplayArea_Client(nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "least");
    auto* child = new wxWindow(frame, wxID_ANY);
    const struct {
        wxSize least;
        wxSize topLevel;
    } cases[] = {
        {{300, 200}, {300, 200}},
        {{area.width + 1, 200}, {area.width, 200}},
        {{300, area.height * 2}, {300, area.height}},
        {{wxDefaultCoord, area.height + 5}, {wxDefaultCoord, area.height}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayArea_LeastSize(frame, c.least), c.topLevel) << c.least.x << "x" << c.least.y;
        EXPECT_EQ(DisplayArea_LeastSize(child, c.least), c.least) << c.least.x << "x" << c.least.y;
    }
    DisplayArea_SetLeastSize(frame, wxSize(area.width * 2, area.height * 2));
    EXPECT_EQ(frame->GetMinSize(), area.GetSize());
    DisplayArea_SetLeastClientSize(frame, wxSize(area.width * 2, 100));
    EXPECT_EQ(frame->GetMinSize().x, area.width);
    EXPECT_EQ(frame->GetMinSize().y, 100 + frame->GetSize().y - frame->GetClientSize().y);
    frame->Destroy();
    guitest::Yield();
}

TEST(FitToSizer, LeavesAWindowWithoutSizerAsItIs)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "no sizer", wxDefaultPosition, wxSize(320, 240));
    const wxSize before = dialog->GetSize();
    FitToSizerAndCentre(dialog, wxSize(500, 500));
    EXPECT_EQ(dialog->GetSize(), before);
    FitToSizer(nullptr);
    dialog->Destroy();
    guitest::Yield();
}

class BuiltDialog : public DialogBase
{
public:
    bool Create(wxWindow* parent, const wxSize& size)
    {
        return CreateFromSizer(parent, wxID_ANY, "built", wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE,
                               [this] { built = AddNeed(this, {160, 90}); });
    }
    wxWindow* built = nullptr;
};

// The sizer's need replaces the size the dialog is created with, larger or smaller.
TEST(DialogBase, CreatesBuildsFitsAndCentresOnTheParent)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(100, 80), wxSize(600, 500));
    owner->Show();
    ASSERT_TRUE(guitest::YieldUntil([owner] { return owner->IsShownOnScreen(); }));
    for (const wxSize& start : {wxSize(400, 300), wxSize(20, 20)}) {
        SCOPED_TRACE(start.x);
        auto* dialog = new BuiltDialog;
        ASSERT_TRUE(dialog->Create(owner, start));
        ASSERT_NE(dialog->built, nullptr);
        EXPECT_EQ(dialog->built->GetParent(), dialog);
        EXPECT_EQ(dialog->GetParent(), owner);
        EXPECT_EQ(dialog->GetTitle(), "built");
        EXPECT_TRUE(dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
        EXPECT_EQ(dialog->GetMinClientSize(), wxSize(160, 90));
        EXPECT_EQ(dialog->GetClientSize(), wxSize(160, 90));
        const wxRect parent = owner->GetScreenRect();
        const wxRect placed = dialog->GetScreenRect();
        const wxPoint parentMiddle(parent.x + parent.width / 2, parent.y + parent.height / 2);
        const wxPoint placedMiddle(placed.x + placed.width / 2, placed.y + placed.height / 2);
        EXPECT_LE(std::abs(parentMiddle.x - placedMiddle.x), 1);
        EXPECT_LE(std::abs(parentMiddle.y - placedMiddle.y), 1);
        dialog->Destroy();
    }
    owner->Destroy();
    guitest::Yield();
}

} // namespace
