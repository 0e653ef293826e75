// The link indicator: its off picture and size, blinking on and off, the frame
// of each tick, the click while off and while blinking (through a recording
// parent, as the status bar passes it on), and its right-click menu.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "app/gui/menus/StatusLedButton.h"
#include "app/shell/CommandIds.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

bool SameLedPicture(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk())
        return false;
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    if (x.GetSize() != y.GetSize())
        return false;
    return memcmp(x.GetData(), y.GetData(), static_cast<size_t>(x.GetWidth()) * x.GetHeight() * 3) == 0;
}

// The indicator's parent: passes its clicks on as the status bar does and
// records the commands that reach it.
class RecordingParent : public wxPanel
{
public:
    explicit RecordingParent(wxWindow* parent) : wxPanel(parent)
    {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (led && e.GetEventObject() == led)
                led->OnClicked(this);
            settingsInClickHandler = settings;
        });
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++settings; }, Cmd::CommSettings);
    }
    CStatusLedButton* led = nullptr;
    int settings = 0;
    int settingsInClickHandler = -1;
};

class StatusLed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "led", wxPoint(0, 0), wxSize(200, 120));
        parent = new RecordingParent(frame);
        led = new CStatusLedButton(parent, wxID_ANY);
        parent->led = led;
        led->Move(40, 30);
        frame->Show();
        guitest::Yield(100);
        StatusLed_Phase() = 0;
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield(20);
    }
    void Tick()
    {
        wxTimerEvent tick(led->BlinkTimer());
        led->ProcessWindowEvent(tick);
    }
    void Click(bool right = false)
    {
        wxUIActionSimulator sim;
        const wxRect r = led->GetScreenRect();
        sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    wxBitmap Expected(int buttonBarImage) const
    {
        return ImageXpm_ToBitmap(myXpm_ButtonBar(buttonBarImage), 16, led);
    }

    wxFrame* frame = nullptr;
    RecordingParent* parent = nullptr;
    CStatusLedButton* led = nullptr;
};

TEST_F(StatusLed, StartsOffAtItsSize)
{
    EXPECT_FALSE(led->IsBlinking());
    EXPECT_EQ(led->ShownFrame(), kStatusLedOffFrame);
    EXPECT_TRUE(SameLedPicture(led->GetBitmapLabel(), Expected(0)));
    // 22 by 22, or what the toolkit's button needs around the picture.
    wxSize size = led->FromDIP(wxSize(22, 22));
    size.IncTo(led->GetBestSize());
    EXPECT_EQ(led->GetSize(), size);
    EXPECT_EQ(led->GetName(), "button");
    // The frames are the button-bar pictures 1, 2, 3, 3, 4 and 0.
    const int images[] = {1, 2, 3, 3, 4, 0};
    for (int frame = 0; frame < kStatusLedFrameCount; ++frame)
        EXPECT_TRUE(SameLedPicture(led->FrameBitmap(frame), Expected(images[frame]))) << frame;
}

TEST_F(StatusLed, BlinkingStepsThroughTheFiveFrames)
{
    led->SetBlink(false);
    EXPECT_FALSE(led->BlinkTimer().IsRunning()) << "off while off changes nothing";
    led->SetBlink(true);
    EXPECT_EQ(led->ShownFrame(), 0);
    EXPECT_TRUE(SameLedPicture(led->GetBitmapLabel(), Expected(1)));
    EXPECT_TRUE(led->BlinkTimer().IsRunning());
    EXPECT_EQ(led->BlinkTimer().GetInterval(), 300);
    // Any five ticks in a row show frames 0 to 4 once each, in cyclic order.
    for (int start = 0; start < 3; ++start) {
        std::vector<int> shown;
        for (int i = 0; i < 5; ++i) {
            Tick();
            shown.push_back(led->ShownFrame());
        }
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 5) << start;
        std::vector<int> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int> {0, 1, 2, 3, 4}));
        Tick(); // the next run starts one later
    }
    const int before = led->ShownFrame();
    led->SetBlink(true);
    EXPECT_EQ(led->ShownFrame(), before) << "on while on changes nothing";
    led->SetBlink(false);
    EXPECT_EQ(led->ShownFrame(), kStatusLedOffFrame);
    EXPECT_FALSE(led->BlinkTimer().IsRunning());
    // A tick queued before the timer stopped keeps the off picture.
    Tick();
    Tick();
    EXPECT_EQ(led->ShownFrame(), kStatusLedOffFrame);
    EXPECT_TRUE(SameLedPicture(led->GetBitmapLabel(), Expected(0)));
}

TEST_F(StatusLed, AClickAsksForTheSettingsOnlyWhileOff)
{
    Click();
    EXPECT_EQ(parent->settingsInClickHandler, 0) << "queued, not sent within the click";
    EXPECT_EQ(parent->settings, 1);
    led->SetBlink(true);
    Click();
    EXPECT_EQ(parent->settings, 1) << "nothing while blinking";
    led->SetBlink(false);
    Click();
    EXPECT_EQ(parent->settings, 2);
}

// A marker on the popup menu that tells when the menu is deleted.
class DeletedMark : public wxClientData
{
public:
    explicit DeletedMark(bool& deleted) : deleted_(deleted) {}
    ~DeletedMark() override { deleted_ = true; }

private:
    bool& deleted_;
};

TEST_F(StatusLed, RightClickOffersTheLinkMenuInBothStates)
{
    std::vector<wxString> items;
    bool deleted = false;
    bool opened = false;
    led->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        if (!menu || opened)
            return;
        opened = true;
        for (wxMenuItem* item : menu->GetMenuItems())
            items.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        menu->SetClientObject(new DeletedMark(deleted));
        // Close the popup once it is up.
        led->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    for (bool blinking : {false, true}) {
        led->SetBlink(blinking);
        items.clear();
        deleted = false;
        opened = false;
        Click(true);
        for (int i = 0; i < 20 && !deleted; ++i)
            guitest::Yield(50);
        EXPECT_TRUE(opened) << blinking;
        EXPECT_EQ(items, (std::vector<wxString> {"On line", "Off line", "-", "PC Communication Set..."})) << blinking;
        EXPECT_TRUE(deleted) << "the menu is deleted after the popup";
        EXPECT_EQ(parent->settings, 0) << "choosing nothing sends nothing";
    }
}

} // namespace
