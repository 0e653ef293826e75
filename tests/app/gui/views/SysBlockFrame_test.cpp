// The system block frame over a fake device model and fake pages: the node
// order, the first page built alone, the selection commands, the refusals of
// a modified page, a model with more nodes than commands, and "ADJ AO...".
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <wx/defs.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "config/controller/gui/AoCalibrationDialog.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Checks the frame's tree, selection and refusal logic without a device model. The fixture hands
// the frame a SysBlockPageSource: its counts decide which nodes exist, and its create call returns
// fake pages. Every page goes into made, while builds rises only when a page creates its controls,
// so a test can tell created pages from built ones. A test may replace counts before calling Open,
// because the source reads the fixture's map when asked. Commands go directly to the frame's event
// handler, and the results are read from the book, the global refusal count and the recorders.
class FakePage : public _WidgetsPage
{
public:
    FakePage(wxWindow* parent, uint32_t id, const wxString& name, int& builds)
        : _WidgetsPage(parent, wxID_ANY, nullptr), createdId(id), builds_(builds)
    {
        InitPage(static_cast<int32_t>(id), 0, name);
    }
    void CreateControls() override
    {
        ++builds_;
        new wxTextCtrl(this, wxID_ANY);
    }
    uint32_t createdId;

private:
    // Refers to the fixture's counter, shared by all its pages, so no page may outlive the
    // fixture.
    int& builds_;
};

uint32_t Code(int category, int sub)
{
    // Code(3, 2) gives 0x30200. The low byte stays zero, leaving room for the instance number that
    // the frame adds.
    return static_cast<uint32_t>(category << 16 | sub << 8);
}

class SysBlockFrameTest : public ::testing::Test
{
protected:
    SysBlockFrameTest()
    {
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 600));
        main->Show();
        g_PageVetoCount = 0;
        guitest::Yield(30);
    }
    ~SysBlockFrameTest() override
    {
        // Child frames go before their parent, as in the program.
        for (wxWindow* w : wxWindowList(main->GetClientWindow()->GetChildren()))
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
        main->Destroy();
        // Lets the deferred destruction finish while the fixture's members still exist.
        guitest::Yield(30);
        g_PageVetoCount = 0;
    }
    SysBlockPageSource Source()
    {
        SysBlockPageSource source;
        // Fills only the sub-blocks that have a positive count and returns false when the category
        // has none. With the default map, category 1 sets out[0] and out[2] to 1, and category 2
        // returns false.
        source.counts = [this](int category, int (&out)[SysBlock_SubBlocks]) {
            bool any = false;
            for (const auto& [at, k] : counts)
                if (at.first == category && k > 0) {
                    out[at.second] = k;
                    any = true;
                }
            return any;
        };
        source.hasPage = [](uint32_t) { return true; };
        source.create = [this](wxWindow* book, uint32_t code, uint32_t blockId) -> _WidgetsPage* {
            // Names are looked up by code, without the instance, so instances share one name; an
            // unlisted code becomes "Page". Testing count first keeps operator[] from adding empty
            // entries. The page keeps blockId, which does carry the instance.
            auto* page = new FakePage(book, blockId, names.count(code) ? names[code] : wxString("Page"), builds);
            made.push_back(page);
            return page;
        };
        return source;
    }
    CSysBlockFrame* Open()
    {
        // Pointers from an earlier frame may be dangling by now. The builds counter is not reset
        // here; a test that reopens the frame does that itself.
        made.clear();
        auto* frame = new CSysBlockFrame(main, wxID_ANY, "SysBlock", wxDefaultPosition, wxDefaultSize,
                                         wxDEFAULT_FRAME_STYLE, Source());
        guitest::Yield(30);
        return frame;
    }
    void Command(CSysBlockFrame* frame, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }

    wxAuiMDIParentFrame* main = nullptr;
    // Keys are category and sub-block, values the number of instances. These three pages plus a
    // node for each of the two categories make five nodes.
    std::map<std::pair<int, int>, int> counts = {{{1, 0}, 1}, {{1, 2}, 1}, {{3, 2}, 1}};
    std::map<uint32_t, wxString> names = {{Code(1, 0), "MCU"}, {Code(1, 2), "Filter"}, {Code(3, 2), "TCP"}};
    // Does not own the pages: they are child windows of the book and die with it.
    std::vector<FakePage*> made;
    int builds = 0;
    RecordingHost host;
};

} // namespace

TEST_F(SysBlockFrameTest, NodesFirstPageAndSelectionCommands)
{
    CSysBlockFrame* frame = Open();
    EXPECT_EQ(frame->GetName(), "sysblock");
    CSysBlockTreebook* book = frame->Book();
    ASSERT_EQ(frame->NodeCount(), 5);
    const std::vector<std::string> labels = {"System", "MCU", "Filter", "Communication", "TCP"};
    for (size_t n = 0; n < labels.size(); ++n)
        EXPECT_EQ(book->GetPageText(n), labels[n]) << n;
    // Category nodes hold no page of their own.
    EXPECT_EQ(book->GetPage(0), nullptr);
    EXPECT_EQ(book->GetPage(3), nullptr);
    // Opened on node 1 with only its controls built.
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(frame->GetCurrentPage(), made[0]);
    EXPECT_EQ(builds, 1);
    // Equality, not a bit test: the page must be built and carry no other flag, such as Modified.
    EXPECT_EQ(made[0]->m_Flags, static_cast<uint32_t>(WidgetsPage_Built));
    // The second page exists as an object, but has no child controls until it is selected.
    EXPECT_TRUE(made[1]->GetChildren().empty());

    // 6406 - 6402 = 4, the TCP node; its first showing builds the second set of controls.
    Command(frame, 6406);
    EXPECT_EQ(book->GetSelection(), 4);
    EXPECT_EQ(builds, 2);
    Command(frame, 6405); // the category node
    Command(frame, 6407); // beyond the last node
    Command(frame, 6503); // beyond the command range
    EXPECT_EQ(book->GetSelection(), 4);
    // Shown again: its controls are not built again.
    Command(frame, 6403);
    Command(frame, 6406);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(host.messages.empty());

    // Closing and reopening makes every page afresh.
    frame->Destroy();
    guitest::Yield(30);
    builds = 0;
    frame = Open();
    EXPECT_EQ(frame->NodeCount(), 5);
    EXPECT_EQ(builds, 1);
    // All three pages are created again, though only the first has its controls built.
    EXPECT_EQ(made.size(), 3u);
}

TEST_F(SysBlockFrameTest, AModifiedPageCannotBeLeft)
{
    CSysBlockFrame* frame = Open();
    testutil::LogRecorder log;
    // Sets the flag directly, so the refusal is tested apart from any control or Apply.
    made[0]->m_Flags |= WidgetsPage_Modified;
    wxUpdateUIEvent update(6404);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    Command(frame, 6403 + 1);
    Command(frame, 6406);
    EXPECT_EQ(frame->Book()->GetSelection(), 1);
    // Each refused command adds one to the count and one log line; below three there is no
    // message.
    EXPECT_EQ(g_PageVetoCount, 2);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
    Command(frame, 6406);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Unable to switch page");
    // Showing the message does not restart the count, so the fourth refusal brings another.
    Command(frame, 6406);
    EXPECT_EQ(host.messages.size(), 2u);
    // A category node is refused without a word.
    Command(frame, 6405);
    EXPECT_EQ(log.lines.size(), 4u);
    // Four page commands were refused, and the category command adds neither a count nor a log
    // line.
    EXPECT_EQ(g_PageVetoCount, 4);
    // Applied: the count starts again and the page can be left.
    g_PageVetoCount = 0;
    Command(frame, 6404);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(g_PageVetoCount, 1);
    made[0]->m_Flags &= ~WidgetsPage_Modified;
    wxUpdateUIEvent again(6404);
    frame->GetEventHandler()->ProcessEvent(again);
    EXPECT_TRUE(again.GetEnabled());
    Command(frame, 6404);
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
}

TEST_F(SysBlockFrameTest, InstancesEmptyModelsAndUnreachableNodes)
{
    counts = {{{3, 0}, 3}, {{3, 2}, 1}};
    CSysBlockFrame* frame = Open();
    ASSERT_EQ(made.size(), 4u);
    // With several instances the low byte is 0x80 plus the index, so the first id is 0x30080. A
    // sub-block with a single instance keeps the plain code, as made[3] shows.
    EXPECT_EQ(made[0]->createdId, Code(3, 0) | 0x80);
    EXPECT_EQ(made[1]->createdId, Code(3, 0) | 0x81);
    EXPECT_EQ(made[2]->createdId, Code(3, 0) | 0x82);
    EXPECT_EQ(made[3]->createdId, Code(3, 2));
    frame->Destroy();
    guitest::Yield(30);

    counts.clear();
    frame = Open();
    EXPECT_EQ(frame->NodeCount(), 0);
    EXPECT_EQ(frame->GetCurrentPage(), nullptr);
    // With no nodes at all, the command for node 1 must leave the frame without a page.
    Command(frame, 6403);
    EXPECT_EQ(frame->GetCurrentPage(), nullptr);
    frame->Destroy();
    guitest::Yield(30);

    // Created only now, so it records nothing from the two frames opened before.
    testutil::LogRecorder log;
    counts = {{{3, 0}, 110}};
    frame = Open();
    // 110 pages and their category node. The last command is 6502, which reaches node 100, so
    // Page101 to Page110 have none and the log has to name that range.
    EXPECT_EQ(frame->NodeCount(), 111);
    bool named = false;
    for (const wxString& line : log.lines)
        named = named || (line.Contains("Page101") && line.Contains("Page110"));
    EXPECT_TRUE(named);
}

// "ADJ AO..." opens the analogue output workbench modally, whether the Tools
// menu's item is chosen or the command reaches the frame; no link is needed,
// and the dialog is gone once its close box ends it.
TEST_F(SysBlockFrameTest, AdjAoOpensTheOutputWorkbench)
{
    CSysBlockFrame* sysblock = Open();
    wxMenuBar* bar = new wxMenuBar;
    auto* tools = new wxMenu;
    AoAdj_AppendToolsMenuItem(tools);
    bar->Append(tools, "&Tools");
    // The menu bar now belongs to the main window, so the test does not delete it.
    main->SetMenuBar(bar);
    ASSERT_NE(bar->FindItem(ID_AO_ADJ), nullptr);
    EXPECT_EQ(bar->FindItem(ID_AO_ADJ)->GetItemLabelText(), "ADJ AO...");

    const struct {
        const char* route;
        std::function<void()> choose;
    } routes[] = {{"Tools menu item", [&] { tools->SendEvent(ID_AO_ADJ); }},
                  {"frame command", [&] {
                       Command(sysblock, ID_AO_ADJ);
                   }}};
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        int opened = 0;
        bool modal = false, refreshing = false;
        wxString caption;
        wxTimer closer;
        // The modal dialog keeps choose() from returning, so a timer armed beforehand has to
        // inspect and close it from within the dialog's own event loop.
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<dlg_ao_adj*>(w); d && !d->IsBeingDeleted()) {
                    ++opened;
                    modal = d->IsModal();
                    refreshing = d->Timer() && d->Timer()->IsRunning();
                    caption = d->GetTitle();
                    d->Close();
                }
        });
        closer.StartOnce(300);
        r.choose();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(refreshing);
        EXPECT_EQ(caption, "dlg_ao_adj");
        // Gives a deferred deletion time to run before the window list is searched for leftovers.
        guitest::Yield(50);
        for (wxWindow* w : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<dlg_ao_adj*>(w), nullptr) << "destroyed after the modal loop";
    }
}
