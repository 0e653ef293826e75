// The output pane's list box: the 51-line rule, the newest line in view, and
// its popup's Copy, Select All and Clear.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/gui/frame/OutputListBox.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Records the popup instead of showing it, then chooses the item in `pick`.
class RecordingList : public COutputListBox
{
public:
    using COutputListBox::COutputListBox;
    std::vector<std::pair<int, wxString>> items;
    std::vector<int> enabled;  // ids of the items enabled as the popup shows
    // With wxID_NONE the popup is only recorded and no command is sent.
    int pick = wxID_NONE;

protected:
    bool DoPopupMenu(wxMenu* menu, int, int) override
    {
        items.clear();
        enabled.clear();
        // As the toolkit does before it shows the popup.
        menu->UpdateUI();
        for (const wxMenuItem* it : menu->GetMenuItems()) {
            items.emplace_back(it->GetId(), it->IsSeparator() ? wxString("-") : it->GetItemLabel());
            // Separators are left out, so enabled holds only commands, in menu order.
            if (!it->IsSeparator() && it->IsEnabled())
                enabled.push_back(it->GetId());
        }
        if (pick != wxID_NONE) {
            wxCommandEvent cmd(wxEVT_MENU, pick);
            cmd.SetEventObject(menu);
            // The command starts at the list, as a real choice would; if no handler there takes
            // it, it climbs to the parent frame.
            ProcessWindowEvent(cmd);
        }
        return true;
    }
};

// Gives each test a shown frame with a RecordingList in it. The list holds a reference to owner,
// and leaked counts the menu commands that reach the frame.
class OutputList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "output", wxPoint(10, 10), wxSize(400, 300));
        list = new RecordingList(frame, 10888);
        list->SetOwnerRef(&owner);
        owner = list;
        frame->Show();
        guitest::Yield(50);
        // Commands that leak out of the list would reach the frame.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++leaked; });
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion. The yield lets the frame and its
        // list go while owner, which the list may still write to, exists.
        guitest::Yield(20);
    }
    // Uses Append and not AppendLine, so the line limit does not apply and a case can start with
    // 60 lines.
    void Fill(int n)
    {
        list->Clear();
        for (int i = 0; i < n; ++i)
            list->Append(wxString::Format("line %d", i));
    }
    bool LastVisible() const
    {
        const int last = static_cast<int>(list->GetCount()) - 1;
        const int top = list->GetTopItem();
        // With top row 41 and 10 rows to a page, rows 41 to 50 are in view, so last = 50 passes
        // and 51 fails. The max keeps one row when the page count comes back as zero or negative.
        return top <= last && last < top + std::max(1, list->GetCountPerPage());
    }

    wxFrame* frame = nullptr;
    RecordingList* list = nullptr;
    COutputListBox* owner = nullptr;
    int leaked = 0;
};

TEST_F(OutputList, MadeAsThePaneWants)
{
    EXPECT_EQ(list->GetName(), "listBox");
    EXPECT_EQ(list->GetId(), 10888);
    EXPECT_TRUE(list->HasFlag(wxLB_EXTENDED));
    EXPECT_TRUE(list->HasFlag(wxLB_HSCROLL));
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(OutputList, KeepsTheNewestFiftyOneLines)
{
    const struct {
        int before;
        unsigned after;
        const char* first;
    } cases[] = {
        {0, 1, "line 0"},
        {50, 51, "line 0"},
        {51, 51, "line 1"},
        {60, 51, "line 10"},
    };
    for (const auto& c : cases) {
        Fill(c.before);
        list->AppendLine(c.before == 0 ? wxString("line 0") : wxString("newest"));
        guitest::Yield(20);
        EXPECT_EQ(list->GetCount(), c.after) << c.before;
        EXPECT_EQ(list->GetString(0), c.first) << c.before;
        EXPECT_TRUE(LastVisible()) << c.before;
    }
    // Every append keeps the newest line in view.
    Fill(0);
    // No yield between the appends, so the view is checked after a burst of 80 and not line by
    // line.
    for (int i = 0; i < 80; ++i) {
        list->AppendLine(wxString::Format("n%d", i));
        ASSERT_EQ(list->GetString(list->GetCount() - 1), wxString::Format("n%d", i));
    }
    guitest::Yield(20);
    EXPECT_TRUE(LastVisible());
}

TEST_F(OutputList, PopupEntries)
{
    list->ShowPopupMenu(wxPoint(5, 5));
    const std::vector<std::pair<int, wxString>> expected = {
        {wxID_COPY, wxString::FromUTF8("&Copy拷贝")},
        {wxID_SELECTALL, wxString::FromUTF8("&SelectAll全选")},
        {wxID_SEPARATOR, "-"},
        {wxID_CLEAR, wxString::FromUTF8("Clear清除")},
    };
    EXPECT_EQ(list->items, expected);
}

TEST_F(OutputList, SelectAllCopyAndClear)
{
    Fill(3);
    list->pick = wxID_SELECTALL;
    list->ShowPopupMenu(wxPoint(5, 5));
    wxArrayInt selected;
    EXPECT_EQ(list->GetSelections(selected), 3);

    // In a multiple-selection list wxNOT_FOUND deselects every row, which undoes the Select All
    // above.
    list->SetSelection(wxNOT_FOUND);
    list->SetSelection(0, true);
    // Rows 0 and 2 leave a gap, so the text shows that only selected lines are copied, in list
    // order, each with its own line ending.
    list->SetSelection(2, true);
    list->pick = wxID_COPY;
    list->ShowPopupMenu(wxPoint(5, 5));
    {
        // The locker holds the clipboard open until the end of this block.
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        EXPECT_EQ(data.GetText(), "line 0\nline 2\n");
    }

    list->pick = wxID_CLEAR;
    list->ShowPopupMenu(wxPoint(5, 5));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(leaked, 0) << "the popup's commands reached the owner";
}

// The main frame disables its own Copy and Select All (the same ids) while the
// ladder has nothing to copy; the pane's popup keeps its own state.
TEST_F(OutputList, PopupItemsFollowTheListNotTheFrame)
{
    // UpdateUI in DoPopupMenu sends an update event for the items, and one the list does not
    // answer climbs to these handlers. An item disabled here would then be absent from enabled.
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_COPY);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_SELECTALL);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, wxID_CLEAR);
    // Copy needs a selection, while Select All and Clear need only lines; an empty list enables
    // nothing.
    const struct {
        int lines;
        bool select;
        std::vector<int> enabled;
    } cases[] = {
        {0, false, {}},
        {2, false, {wxID_SELECTALL, wxID_CLEAR}},
        {2, true, {wxID_COPY, wxID_SELECTALL, wxID_CLEAR}},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        if (c.select)
            list->SetSelection(1, true);
        list->ShowPopupMenu(wxPoint(5, 5));
        EXPECT_EQ(list->enabled, c.enabled) << c.lines << " lines, selected " << c.select;
    }
}

TEST_F(OutputList, ContextMenuOpensThePopupAtThePointer)
{
    // A context menu event carries screen coordinates, hence the conversion from the list's own.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, list->GetId(), list->ClientToScreen(wxPoint(20, 30)));
    menu.SetEventObject(list);
    list->ProcessWindowEvent(menu);
    // Three commands and the separator.
    EXPECT_EQ(list->items.size(), 4u);
}

TEST_F(OutputList, OwnerForgetsAListThatGoes)
{
    // Only the list goes; the frame stays for TearDown. From here on list dangles and must not be
    // used.
    list->Destroy();
    guitest::Yield(20);
    EXPECT_EQ(owner, nullptr);
}

} // namespace
