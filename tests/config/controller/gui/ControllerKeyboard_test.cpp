// The controller parameter pages from the keyboard and the mouse on real
// windows: the password page's Tab order (also after "show password" swapped
// its fields), Tab reaching every control of the output freeze and retentive
// pages, and which pages a right click gives a menu.
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "support/gui/PasswordTextCtrl.h"
#include "tests/config/controller/gui/ControllerPageFixture.h"
#include "tests/config/channels/gui/FocusWalk.h"

namespace {

// Counts the context-menu requests and the menus that open; an open menu is
// closed again with Escape, so a wrong menu fails the case instead of waiting.
class MenuWatch : public wxEventFilter
{
public:
    MenuWatch() { wxEvtHandler::AddFilter(this); }
    ~MenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_CONTEXT_MENU)
            asked = true;
        if (event.GetEventType() == wxEVT_MENU_OPEN) {
            ++opened;
            wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        }
        return Event_Skip;
    }
    bool asked = false;
    int opened = 0;
};

class ControllerKeyboardTest : public ProjectPageTest
{
protected:
    void SetUp() override
    {
        ProjectPageTest::SetUp();
        OpenProject(kV1000);
    }
    static std::string Names(const std::vector<wxWindow*>& windows)
    {
        std::string out;
        for (wxWindow* w : windows)
            out += std::to_string(w->GetId()) + " ";
        return out;
    }
    // Output freezing on, so the output boxes take the focus and the mouse.
    static void FreezeOn()
    {
        BlockBytes block(18, 0);
        block[0] = 1;
        Put(0x10300, block);
    }
    void ExpectTabReachesEveryControl(wxWindow* page)
    {
        const std::vector<wxWindow*> controls = focuswalk::Focusable(page);
        ASSERT_FALSE(controls.empty());
        const std::vector<wxWindow*> reached = focuswalk::TabWalk(controls);
        const std::set<wxWindow*> got(reached.begin(), reached.end());
        for (wxWindow* w : controls)
            EXPECT_TRUE(got.count(w)) << w->GetClassInfo()->GetClassName() << " id " << w->GetId();
    }
};

} // namespace

TEST_F(ControllerKeyboardTest, PasswordPageTabOrderSurvivesShowPassword)
{
    auto* page = Make<SecretProtect>(0x10600);
    main->Raise();
    Pick(page->LevelList(), 1); // the fields open, the page modified: Apply takes the focus too
    guitest::Yield(30);
    wxWindow* apply = page->FindWindow(wxID_APPLY);
    ASSERT_TRUE(apply->IsEnabled());
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const std::vector<wxWindow*> order = {page->LevelList(), apply, page->PasswordField(), page->ConfirmField(),
                                              page->ShowBox()};
        const std::vector<wxWindow*> reached = focuswalk::TabWalk(order);
        EXPECT_EQ(reached, order) << Names(reached);
        // The swapped fields keep their places in the order.
        Toggle(page->ShowBox());
        guitest::Yield();
    }
}

TEST_F(ControllerKeyboardTest, TabReachesEveryControl)
{
    FreezeOn();
    const std::vector<std::pair<const char*, std::function<wxWindow*()>>> pages = {
        {"outputfreeze", [this] { return Make<outputfreeze>(0x10300); }},
        {"retentiverange", [this] { return Make<retentiverange>(0x10100); }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        wxWindow* page = make();
        main->Raise();
        ExpectTabReachesEveryControl(page);
        page->Destroy();
        guitest::Yield();
    }
}

// A right click on the page and on a control in it: only a block that can be
// copied (the Ethernet port's) gets the item menu.
TEST_F(ControllerKeyboardTest, RightClickMenuOnlyForCopyableBlocks)
{
    FreezeOn();
    struct Case {
        const char* name;
        std::function<_WidgetsPage*()> make;
        int control; // a control to click besides the page's empty corner
        bool menu;
    };
    const Case cases[] = {
        {"outputfreeze", [this] { return Make<outputfreeze>(0x10300); }, 10000, false},
        {"SecretProtect", [this] { return Make<SecretProtect>(0x10600); }, SecretProtectId::ShowPassword, false},
        {"retentiverange", [this] { return Make<retentiverange>(0x10100); }, wxID_DEFAULT, false},
        {"ethNethwPort", [this] { return Make<ethNethw>(0x30100); }, EthPageId::Dhcp, true},
    };
    wxUIActionSimulator mouse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _WidgetsPage* page = c.make();
        main->Raise();
        guitest::Yield(50);
        wxWindow* control = page->FindWindow(c.control);
        ASSERT_NE(control, nullptr);
        const wxSize size = page->GetClientSize();
        for (const wxPoint at : {page->ClientToScreen(wxPoint(size.x - 8, size.y - 8)),
                                 control->ClientToScreen(wxPoint(4, 4))}) {
            MenuWatch watch;
            mouse.MouseMove(at);
            EXPECT_TRUE(guitest::SettleInput(mouse));
            mouse.MouseClick(wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(guitest::SettleInput(mouse));
            EXPECT_TRUE(watch.asked) << "the click reached the page at " << at.x << "," << at.y;
            EXPECT_EQ(watch.opened, c.menu ? 1 : 0) << at.x << "," << at.y;
        }
        page->Destroy();
        guitest::Yield();
    }
}
