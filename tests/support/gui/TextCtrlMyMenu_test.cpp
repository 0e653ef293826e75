// The report text control: its popup menu, Copy and Clear all.
#include <gtest/gtest.h>

#include <vector>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "support/gui/TextCtrlMyMenu.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Records the popup instead of showing it, then "clicks" the item given in `pick`.
class RecordingText : public wxTextCtrl_MyMenu
{
public:
    using wxTextCtrl_MyMenu::wxTextCtrl_MyMenu;

    // Copies of the values, so the test can look at them after the menu is gone.
    struct Item {
        int id;
        wxString label;
        bool separator;
    };
    std::vector<Item> items;
    wxPoint at = wxDefaultPosition;
    int popups = 0;
    // wxID_NONE leaves the popup without a choice.
    int pick = wxID_NONE;

protected:
    // Stands in for the platform's popup, so nothing waits for a user. The list is cleared first
    // and describes the latest popup only, while `popups` counts them all. The chosen command is
    // processed before the return, so its effect is there when the popup call ends.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        ++popups;
        at = wxPoint(x, y);
        items.clear();
        for (const wxMenuItem* it : menu->GetMenuItems())
            items.push_back({it->GetId(), it->GetItemLabelText(), it->IsSeparator()});
        if (pick != wxID_NONE) {
            wxCommandEvent cmd(wxEVT_MENU, pick);
            cmd.SetEventObject(menu);
            ProcessWindowEvent(cmd);
        }
        return true;
    }
};

void PutClipboardText(const wxString& text)
{
    // Selects the ordinary clipboard and not the X11 primary selection, which merely marking text
    // would change.
    wxTheClipboard->UsePrimarySelection(false);
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes over the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

bool ReadClipboardText(wxString& text)
{
    wxTheClipboard->UsePrimarySelection(false);
    // When the clipboard cannot be opened, `text` keeps its old value; the result has to be
    // checked before using it.
    if (!wxTheClipboard->Open())
        return false;
    wxTextDataObject data;
    const bool ok = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    text = data.GetText();
    return ok;
}

class ReportText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "report", wxPoint(30, 30), wxSize(400, 300));
        text_ = new RecordingText(frame_, wxID_ANY, "first line\n\nthird line\nlast",
                                  wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
        frame_->Show();
        guitest::Yield(200);
    }
    void TearDown() override
    {
        frame_->Destroy();
        guitest::Yield(50);
    }
    // Opens the popup as the context-menu key does and picks `id`.
    void Pick(int id)
    {
        // Set before the event is sent, because the popup opens and the choice is made while the
        // event is processed.
        text_->pick = id;
        // The default position says that no pointer was involved, as with the key.
        wxContextMenuEvent ev(wxEVT_CONTEXT_MENU, text_->GetId(), wxDefaultPosition);
        ev.SetEventObject(text_);
        text_->ProcessWindowEvent(ev);
        guitest::Yield(50);
    }

    wxFrame* frame_ = nullptr;
    RecordingText* text_ = nullptr;
};

} // namespace

TEST_F(ReportText, PopupOffersCopyAndClearAll)
{
    // A right click opens it where the pointer is.
    const wxPoint inside(37, 21);
    wxUIActionSimulator sim;
    sim.MouseMove(text_->ClientToScreen(inside));
    EXPECT_TRUE(guitest::SettleInput(sim));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    sim.MouseMove(text_->ClientToScreen(inside));  // sends the click out
    EXPECT_TRUE(guitest::SettleInput(sim));
    ASSERT_EQ(text_->popups, 1);
    // GTK reports the click relative to the text area inside the frame of the control.
    EXPECT_NEAR(text_->at.x, inside.x, 2);
    EXPECT_NEAR(text_->at.y, inside.y, 2);

    ASSERT_EQ(text_->items.size(), 3u);
    EXPECT_EQ(text_->items[0].id, wxID_COPY);
    EXPECT_EQ(text_->items[0].label, "Copy");
    EXPECT_TRUE(text_->items[1].separator);
    EXPECT_EQ(text_->items[2].id, 7889);
    EXPECT_EQ(text_->items[2].label, "Clear all");

    // The context-menu key opens it at the centre of the control.
    Pick(wxID_NONE);
    ASSERT_EQ(text_->popups, 2);
    // The centre is taken from the full size of the control, borders included.
    const wxSize size = text_->GetSize();
    EXPECT_EQ(text_->at, wxPoint(size.x / 2, size.y / 2));
}

TEST_F(ReportText, CopyTakesTheSelectionOrTheCurrentLine)
{
    struct Case {
        const char* what;
        long from, to;  // selection; from == to: caret only
        const char* copied;
    };
    // Positions count the line ends: "first line" is 0 to 9, the empty line is at 11, "third line"
    // starts at 12 and "last" at 23, with 27 as the end. The selection 6 to 17 thus takes "line",
    // both line ends and "third".
    const Case cases[] = {
        {"selection over lines", 6, 17, "line\n\nthird"},
        {"selection in a line", 0, 5, "first"},
        {"caret in the third line", 15, 15, "third line"},
        {"caret at the end", 27, 27, "last"},
        {"caret on the empty line", 11, 11, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A known text goes in first, so a Copy that did nothing would show up as "before". This
        // matters for the empty line, where the clipboard must end up empty.
        PutClipboardText("before");
        if (c.from == c.to)
            text_->SetInsertionPoint(c.from);
        else
            text_->SetSelection(c.from, c.to);
        Pick(wxID_COPY);
        wxString got;
        ASSERT_TRUE(ReadClipboardText(got));
        EXPECT_EQ(got, wxString::FromUTF8(c.copied));
    }
    EXPECT_EQ(text_->GetValue(), "first line\n\nthird line\nlast");
}

TEST_F(ReportText, ClearAllEmptiesWhateverIsSelected)
{
    // Only two characters are selected, yet the whole text must go, even though the control is
    // read-only for the user.
    text_->SetSelection(2, 4);
    Pick(wxTextCtrl_MyMenu::ID_CLEAR_ALL);
    EXPECT_TRUE(text_->IsEmpty());

    // A plain single-line control without the recording class gets the command directly, with no
    // popup before it. The frame owns it and deletes it.
    wxTextCtrl_MyMenu* single = new wxTextCtrl_MyMenu(frame_, wxID_ANY, "one line");
    wxCommandEvent clear(wxEVT_MENU, 7889);
    single->ProcessWindowEvent(clear);
    EXPECT_TRUE(single->IsEmpty());
}
