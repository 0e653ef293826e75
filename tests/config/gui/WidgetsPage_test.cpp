// The page base on real windows: registry order, block ids and titles, the
// lock, the enable rules, the right-button menu, Apply and the clipboard helper.
#include <gtest/gtest.h>
#include <map>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "comm/link/Rs232.h"
#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/model/MachineComm.h"
#include "config/gui/WidgetsPage.h"
#include "config/shell/ConfigShell.h"
#include "support/gui/menu/ItemUpDownMenu.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

// A page of some block that records its menus and answers CanPaste from a flag.
class TestPage : public _WidgetsPage
{
public:
    TestPage(wxWindow* parent, int32_t blockId, const wxString& name) : _WidgetsPage(parent, 0, nullptr)
    {
        // InitPage gives the page its block id and name without a document, so a test that needs
        // one sets m_pDoc itself.
        InitPage(blockId, 0, name);
    }
    bool CanPaste() override { return pasteable; }
    bool Apply() override { return accept; }
    void LoadFromDoc() override { ++loads; }

    // The three answers are plain members, so a test can change one between two events on the same
    // page.
    bool pasteable = true;
    bool accept = true;
    int loads = 0;
    std::vector<std::string> menu;
    // The menu pops up as in the program.
    bool popUp = false;

protected:
    // The menu is written down as text by default, because a real popup waits for the user and
    // would hold the test. An item becomes its id and label, such as "5032 &Copy", and a separator
    // becomes "-". With popUp set, the base opens the real menu and nothing is recorded.
    void PopupItemMenu(wxMenu& m, const wxPoint& at) override
    {
        if (popUp) {
            _WidgetsPage::PopupItemMenu(m, at);
            return;
        }
        for (wxMenuItem* item : m.GetMenuItems())
            menu.push_back(item->IsSeparator() ? "-" : wxString::Format("%d %s", item->GetId(), item->GetItemLabel()).ToStdString());
    }
};

// The factory keeps only the parent and the block id. The parent window owns the returned page and
// deletes it with its other children, so the tests never delete a page.
_WidgetsPage* CreateTcp(wxWindow* parent, int32_t, int32_t blockId, int32_t)
{
    return new TestPage(parent, blockId, "TCP");
}

_WidgetsPage* CreateMcu(wxWindow* parent, int32_t, int32_t blockId, int32_t)
{
    return new TestPage(parent, blockId, "MCU");
}

// Registered before the program runs, as page classes do.
PageRegistry g_tcpFirst(CreateTcp, "TCP", 0x30200, 2);
// Registered after g_tcpFirst but with a lower code, so it must come out ahead of it in the list.
PageRegistry g_mcu(CreateMcu, "MCU", 0x10000, 2);
// Shares the code 0x30200 with g_tcpFirst. Equal codes keep their order of registration, and a
// lookup by code has to find the earlier entry, named "TCP".
PageRegistry g_tcpSecond(CreateMcu, "TCP-second", 0x30200, 2);

// The main window stand-in counting command 6401.
bool UpdateUiEnables(wxWindow* page, int id)
{
    // The event goes straight to the page's handlers, so the answer is there on return, with no
    // idle time or visible menu needed.
    wxUpdateUIEvent event(id);
    event.SetEventObject(page);
    page->ProcessWindowEvent(event);
    // GetSetEnabled is true only if a handler called Enable. False therefore means either
    // "disabled" or "no handler answered", while true means that a handler enabled the item.
    return event.GetSetEnabled() && event.GetEnabled();
}

// Gives each test a shown main window and puts the global state back afterwards. Pages are created
// as children of main, so they go away with it.
struct PageEnv {
    PageEnv() : main(new pagetest::AppliedFrame(wxDefaultSize))
    {
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
    }
    ~PageEnv()
    {
        // The installed function reads this object's main pointer, so it is taken out before the
        // window is destroyed and the object ends.
        InstallWidgetsPageMainWindow(nullptr);
        // The shell record is global. Resetting it keeps a devMode set by one test from unlocking
        // pages in the next.
        ConfigShellRecord() = CConfigShellRecord();
        main->Destroy();
        // Destroy on a frame only schedules the deletion. The yield lets it happen before the next
        // test opens its own window.
        guitest::Yield();
    }
    pagetest::AppliedFrame* main;
};

} // namespace

TEST(WidgetsPage, RegistryOrderIdsAndTitles)
{
    std::vector<const PageRegistry*> ours;
    // The list may hold other entries besides these three, so the order of codes is checked for
    // each neighbouring pair, and only the relative order of our own entries is compared.
    for (const PageRegistry* r = PageRegistry_Head(); r; r = r->next) {
        if (r->next) {
            EXPECT_LE(r->code, r->next->code);
        }
        if (r == &g_tcpFirst || r == &g_mcu || r == &g_tcpSecond)
            ours.push_back(r);
    }
    EXPECT_EQ(ours, (std::vector<const PageRegistry*>{&g_mcu, &g_tcpFirst, &g_tcpSecond}));
    EXPECT_EQ(PageRegistry_GetName(0x30200), "TCP");
    EXPECT_EQ(PageRegistry_GetName(0x30300), "");

    PageEnv env;
    const PageRegistry* tcp = PageRegistry_Find(0x30200);
    ASSERT_NE(tcp, nullptr);
    std::vector<std::string> titles;
    // Bit 0x80 marks one page out of several, and the low seven bits are its index. For 0x30281
    // the block id becomes 0x30201, the index 1 and the title "TCP2", counted from one. Without
    // the bit, as in 0x30200 below, the title stays "TCP".
    for (int32_t id : {0x30280, 0x30281, 0x30282}) {
        _WidgetsPage* page = tcp->factory(env.main, 0, id, 0);
        EXPECT_EQ(page->m_BlockId, static_cast<uint32_t>(id & ~0x80)) << std::hex << id;
        EXPECT_EQ(page->m_Index, (id & 0x7F));
        titles.push_back(page->m_Title.ToStdString());
        EXPECT_EQ(page->GetName(), "panel");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"TCP1", "TCP2", "TCP3"}));
    EXPECT_EQ(tcp->factory(env.main, 0, 0x30200, 0)->m_Title, "TCP");
}

TEST(WidgetsPage, LockAndEnableRules)
{
    PageEnv env;
    auto* page = new TestPage(env.main, 0x30200, "TCP");
    // The lock is read from the title, so the title is set before CheckLocked is called.
    page->m_Title = "*ETH1";
    // The results match the place of the asterisk in the title. At place 0 the page is locked; at
    // place 3, as in "COM*" below, it stays open.
    EXPECT_EQ(page->CheckLocked(), 0);
    EXPECT_TRUE(page->m_Locked);
    EXPECT_TRUE(UpdateUiEnables(page, ID_ITEM_COPY));
    EXPECT_FALSE(UpdateUiEnables(page, ID_ITEM_PASTE));
    // Developer mode lifts the lock for pasting, while m_Locked itself is not touched here.
    ConfigShellRecord().devMode = true;
    EXPECT_TRUE(UpdateUiEnables(page, ID_ITEM_PASTE));
    ConfigShellRecord().devMode = false;

    auto* open = new TestPage(env.main, 0x30000, "COM");
    open->m_Title = "COM*";
    EXPECT_EQ(open->CheckLocked(), 3);
    EXPECT_FALSE(open->m_Locked);
    EXPECT_TRUE(UpdateUiEnables(open, ID_ITEM_PASTE));
    // Unapplied changes stop copying but not pasting. CanPaste is a further condition for pasting,
    // as the next step shows.
    open->m_Flags = WidgetsPage_Built | WidgetsPage_Modified;
    EXPECT_FALSE(UpdateUiEnables(open, ID_ITEM_COPY));
    EXPECT_TRUE(UpdateUiEnables(open, ID_ITEM_PASTE));
    open->pasteable = false;
    EXPECT_FALSE(UpdateUiEnables(open, ID_ITEM_PASTE));

    auto* mcu = new TestPage(env.main, 0x10000, "MCU");
    // This block offers neither command, although pasteable is still true, so the block id alone
    // can rule them out.
    EXPECT_FALSE(UpdateUiEnables(mcu, ID_ITEM_COPY));
    EXPECT_FALSE(UpdateUiEnables(mcu, ID_ITEM_PASTE));
}

namespace {

// The item commands' cases: the device model's download-all flag and the
// link, and which of the two commands they enable.
struct ItemCase {
    int downAll;
    bool onLine;
    bool upload;
    bool download;
};
// Upload needs only a clear download-all flag, and download needs the link as well. The row with
// flag 0 and no link is the one that tells the two rules apart.
const ItemCase kItemCases[] = {
    {1, false, false, false},
    {1, true, false, false},
    {0, false, true, false},
    {0, true, true, true},
};

// The model's flag and the link's state for a scope.
struct ModelAndLink {
    explicit ModelAndLink(const ItemCase& c)
    {
        cfgMachine().downAllEn = c.downAll;
        SetPlcOnLine(c.onLine);
    }
    // A destructor does the restoring, so a failed ASSERT that leaves the test early still leaves
    // the link down and the model reset for the next test.
    ~ModelAndLink()
    {
        SetPlcOnLine(false);
        cfgMachine_Reset();
    }
};

} // namespace

TEST(WidgetsPage, ItemCommandsFollowTheModelAndTheLink)
{
    PageEnv env;
    auto* page = new TestPage(env.main, 0x30200, "TCP");
    // One page serves all rows, so the handlers must look at the flag and the link at each event
    // and not keep an earlier answer.
    for (const ItemCase& c : kItemCases) {
        SCOPED_TRACE(::testing::Message() << "downAllEn " << c.downAll << (c.onLine ? ", on line" : ", off line"));
        ModelAndLink state(c);
        EXPECT_EQ(UpdateUiEnables(page, ID_ITEM_UPLOAD), c.upload);
        EXPECT_EQ(UpdateUiEnables(page, ID_ITEM_DOWNLOAD), c.download);
    }
}

// A right click on the page through the display opens the menu; what it shows
// enabled is read while it is open, then Escape closes it.
TEST(WidgetsPage, RightClickMenuShowsTheItemCommandsByTheRule)
{
    PageEnv env;
    auto* page = new TestPage(env.main, 0x30200, "TCP");
    page->popUp = true;
    env.main->SetClientSize(page->FromDIP(wxSize(400, 300)));
    env.main->Layout();
    env.main->Raise();
    // The click positions are computed from the page's size and place on the screen, so the test
    // waits until the page is shown and has been laid out.
    ASSERT_TRUE(guitest::YieldUntil([&] { return page->IsShownOnScreen() && page->GetSize().x > 100; }));

    struct Seen {
        wxMenu* menu = nullptr;
        bool looked = false;
        bool closed = false;
        std::map<int, bool> enabled;
    } seen;
    // The handlers run while the menu is open and skip the event, so that the normal handling goes
    // on. IsPopup leaves out menus opened from a menu bar.
    page->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        e.Skip();
        if (e.GetMenu() && e.IsPopup())
            seen.menu = e.GetMenu();
    });
    page->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& e) {
        e.Skip();
        if (seen.menu)
            seen.closed = true;
    });
    // Once the menu is up (its update handlers run) the look takes its items'
    // state, then sends Escape until it has closed, however late the key
    // reaches it.
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // No Escape is sent before a menu is up or after it has closed, since the key would then
        // reach some other window.
        if (!seen.menu || seen.closed)
            return;
        if (!seen.looked) {
            seen.looked = true;
            for (int id : {ID_ITEM_UPLOAD, ID_ITEM_DOWNLOAD, ID_ITEM_COPY, ID_ITEM_PASTE})
                seen.enabled[id] = seen.menu->IsEnabled(id);
        }
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // Each click at another place, so that two do not make a double click.
    wxPoint inside = page->ClientToScreen(wxPoint(page->GetClientSize().x / 4, page->GetClientSize().y / 2));
    for (const ItemCase& c : kItemCases) {
        SCOPED_TRACE(::testing::Message() << "downAllEn " << c.downAll << (c.onLine ? ", on line" : ", off line"));
        ModelAndLink state(c);
        // Cleared before the timer starts. A closed flag left from the last case would stop the
        // look at once and end the wait below too early.
        seen = Seen();
        // On a page 400 units wide the start is at 100, so the four clicks land at 140, 180, 220
        // and 260, all inside the page.
        inside.x += page->FromDIP(40);
        wxUIActionSimulator sim;
        sim.MouseMove(inside);
        ASSERT_TRUE(guitest::SettleInput(sim));
        // The timer must already run when the click arrives, because a popup menu keeps control in
        // its own event loop until it closes, and only events such as this timer still get
        // through.
        look.Start(100);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool done = guitest::YieldUntil([&] { return seen.looked && seen.closed; });
        look.Stop();
        ASSERT_TRUE(done);
        ASSERT_TRUE(guitest::SettleInput(sim));
        EXPECT_EQ(seen.enabled[ID_ITEM_UPLOAD], c.upload);
        EXPECT_EQ(seen.enabled[ID_ITEM_DOWNLOAD], c.download);
        EXPECT_TRUE(seen.enabled[ID_ITEM_COPY]);
        EXPECT_TRUE(seen.enabled[ID_ITEM_PASTE]);
    }
}

TEST(WidgetsPage, RightButtonMenu)
{
    PageEnv env;
    struct Case {
        uint32_t block;
        bool menu;
    };
    for (const Case& c : {Case{0x30000, true}, Case{0x30100, true}, Case{0x30201, true}, Case{0x40000, true},
                          Case{0x50000, true}, Case{0x50100, true}, Case{0x60003, true}, Case{0x10000, false},
                          Case{0x90200, false}, Case{0x10F00, false}, Case{0x30F00, false}, Case{0x30500, false},
                          Case{0x30600, false}, Case{0xA0000, false}}) {
        // A fresh page for every block, so its recorded menu starts empty and an empty list means
        // that no menu was offered.
        auto* page = new TestPage(env.main, static_cast<int32_t>(c.block), "P");
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, page->GetId(), page->ClientToScreen(wxPoint(5, 5)));
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
        if (!c.menu) {
            EXPECT_TRUE(page->menu.empty()) << std::hex << c.block;
            continue;
        }
        EXPECT_EQ(page->menu, (std::vector<std::string>{"6388 Upload this item", "-", "6387 Download this item", "-",
                                                         "5032 &Copy", "5033 &Paste"}))
            << std::hex << c.block;
    }
}

TEST(WidgetsPage, ApplyAndReload)
{
    PageEnv env;
    RecordingHost host;
    ConfigDoc_Release();
    ConfigDoc* doc = ConfigDoc_Create("");
    auto* page = new TestPage(env.main, 0x30200, "TCP");

    // Without a document: true, nothing happens.
    EXPECT_TRUE(page->_WidgetsPage::Apply());
    // Yielding delivers whatever was posted, so a count of zero shows that nothing was sent and
    // not merely that it is still waiting.
    guitest::Yield();
    EXPECT_EQ(env.main->applied, 0);

    page->m_pDoc = doc;
    page->m_Flags = WidgetsPage_Built | WidgetsPage_Modified;
    g_PageVetoCount = 3;
    // A successful apply clears only the Modified flag and leaves Built, sets the veto count from
    // 3 back to 0, marks the document modified and posts one event to the main window.
    ASSERT_TRUE(page->ApplyButton());
    guitest::Yield();
    EXPECT_EQ(env.main->applied, 1);
    EXPECT_EQ(page->m_Flags, WidgetsPage_Built);
    EXPECT_EQ(g_PageVetoCount, 0);
    EXPECT_TRUE(doc->IsModified());

    // A page that refuses its values stays modified, says so and posts nothing.
    page->accept = false;
    page->m_Flags = WidgetsPage_Built | WidgetsPage_Modified;
    g_PageVetoCount = 2;
    // Created only now, so that the one line it holds can come only from the refused apply.
    testutil::LogRecorder log;
    EXPECT_FALSE(page->ApplyButton());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "One of the parameters of the current page is not configured correctly, please check!");
    guitest::Yield();
    EXPECT_EQ(env.main->applied, 1);
    EXPECT_EQ(page->m_Flags, WidgetsPage_Built | WidgetsPage_Modified);
    EXPECT_EQ(g_PageVetoCount, 2);

    // A null page is accepted and ignored. The load count of 1 comes from the second call alone.
    _WidgetsPage_Reload(nullptr);
    _WidgetsPage_Reload(page);
    EXPECT_EQ(page->loads, 1);
    ConfigDoc_Release();
    // The refused apply left this global at 2, so it is cleared for later tests.
    g_PageVetoCount = 0;
}

TEST(WidgetsPage, ClipboardRecordsAreChecked)
{
    PageEnv env;
    ASSERT_TRUE(PageClipboard_Put(72, 0x30200, 1, "0123456789"));
    // Has looks at the record's id alone. Get also compares the block, the version and the length
    // before it hands the bytes over.
    EXPECT_TRUE(PageClipboard_Has(72));
    EXPECT_FALSE(PageClipboard_Has(73));
    std::string data = "untouched";
    EXPECT_TRUE(PageClipboard_Get(72, 0x30200, 1, 10, data));
    EXPECT_EQ(data, "0123456789");
    // Set again so that the last check can show that none of the four refused reads writes to the
    // output string.
    data = "untouched";
    EXPECT_FALSE(PageClipboard_Get(72, 0x30000, 1, 10, data)); // another page's kind
    EXPECT_FALSE(PageClipboard_Get(72, 0x30200, 2, 10, data)); // another version
    EXPECT_FALSE(PageClipboard_Get(72, 0x30200, 1, 11, data)); // another length
    EXPECT_FALSE(PageClipboard_Get(73, 0x30200, 1, 10, data));
    EXPECT_EQ(data, "untouched");
}
