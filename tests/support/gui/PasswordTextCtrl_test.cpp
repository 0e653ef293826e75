// The password box under real key presses (XTest through wxUIActionSimulator).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <functional>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "support/gui/PasswordTextCtrl.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Puts a text on the normal clipboard, not the primary selection. The clipboard object takes
// ownership of the data passed to SetData(). The yield gives the toolkit time to handle the change
// before keys are sent.
void SetClipboardText(const wxString& text)
{
    wxTheClipboard->UsePrimarySelection(false);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    guitest::Yield(50);
}

// Reads the normal clipboard as text. The result is empty when the clipboard cannot be opened or
// holds no text.
wxString ClipboardText()
{
    wxTheClipboard->UsePrimarySelection(false);
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

// Puts `sym` on a free key code of the display, so the simulator can type it.
bool MapKeysym(KeySym sym)
{
    // A connection of its own, separate from the toolkit's, so it has to be closed before
    // returning.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(dpy, &minCode, &maxCode);
    // Returns one flat array with perCode symbols for each key code, starting at minCode. With
    // minCode 8 and perCode 7, key code 10 owns entries 14 to 20.
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    bool done = false;
    // Searches down from the highest code and stops at the first one without symbols. A second
    // call finds another code, because the one just used is no longer empty.
    for (int code = maxCode; code >= minCode && !done; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            if (map[(code - minCode) * perCode + i] != NoSymbol)
                empty = false;
        if (empty) {
            // The same symbol with and without Shift, so the state of Shift does not change what
            // is typed.
            KeySym syms[2] = {sym, sym};
            XChangeKeyboardMapping(dpy, code, 2, syms, 1);
            done = true;
        }
    }
    XFree(map);
    // Waits until the server has processed the change before the connection closes.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    // The display has told the program of the new mapping; a round trip of the
    // program's own brings that in.
    XSync(wxGetX11Display(), False);
    guitest::Yield();
    return done;
}

// Shows the password box above an ordinary text control. The second control gives Tab somewhere to
// go and shows what the same keys do in a plain box. Tests start with the password box empty and
// focused.
class PasswordBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "password", wxPoint(40, 40), wxSize(320, 160));
        wxPanel* panel = new wxPanel(frame_);
        // Without wxTE_PROCESS_ENTER the control would not send wxEVT_TEXT_ENTER, which the Enter
        // test counts.
        box_ = new PasswordTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1),
                                    wxTE_PASSWORD | wxTE_PROCESS_ENTER);
        next_ = new wxTextCtrl(panel, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(box_, wxSizerFlags().Border());
        sizer->Add(next_, wxSizerFlags().Border());
        panel->SetSizer(sizer);
        frame_->Show();
        frame_->Raise();
        // Focus() turns the box's position into screen coordinates, so the box must be on screen
        // first.
        ASSERT_TRUE(guitest::YieldUntil([&] { return box_->IsShownOnScreen(); }));
        Focus();
    }
    void TearDown() override
    {
        frame_->Destroy();
        guitest::Yield(50);
    }
    // Without a window manager the keyboard follows the pointer.
    void Focus()
    {
        sim_.MouseMove(box_->ClientToScreen(wxPoint(box_->GetSize().x / 2, box_->GetSize().y / 2)));
        Settle();
        box_->SetFocus();
        ASSERT_TRUE(guitest::YieldUntil([&] { return box_->HasFocus(); }));
    }
    // The keys and clicks sent so far have come and been handled.
    void Settle() { ASSERT_TRUE(guitest::SettleInput(sim_)); }

    wxFrame* frame_ = nullptr;
    PasswordTextCtrl* box_ = nullptr;
    wxTextCtrl* next_ = nullptr;
    wxUIActionSimulator sim_;
};

} // namespace

TEST_F(PasswordBox, TakesOnlyPlainPrintableCharacters)
{
    ASSERT_TRUE(box_->HasFocus());
    sim_.Text("Ab9!~");
    Settle();
    EXPECT_EQ(box_->GetValue(), "Ab9!~");

    box_->Clear();
    // Spaces are dropped too, single or double, while the letters around them stay.
    sim_.Text("a b  c");
    Settle();
    EXPECT_EQ(box_->GetValue(), "abc");

    // Non-ASCII characters, typed through keys mapped to them. A simulator made after
    // the mapping sees the new key codes.
    box_->Clear();
    ASSERT_TRUE(MapKeysym(XK_eacute));
    ASSERT_TRUE(MapKeysym(XK_sterling));
    const auto typeNonAscii = [] {
        wxUIActionSimulator sim;
        sim.Char(0xE9);
        sim.Char(0xA3);
        ASSERT_TRUE(guitest::SettleInput(sim));
    };
    // Types into the plain control first. If the mapped keys produced nothing at all, the password
    // box would pass the check below without refusing anything.
    next_->SetFocus();
    ASSERT_TRUE(guitest::YieldUntil([&] { return next_->HasFocus(); }));
    typeNonAscii();
    EXPECT_EQ(next_->GetValue(), wxString::FromUTF8("\xC3\xA9\xC2\xA3"));  // the keys do type them
    Focus();
    // The "x" before and the "y" after frame the refused characters: "xy" shows that nothing came
    // between them and that the box still takes keys afterwards.
    sim_.Text("x");
    Settle();
    typeNonAscii();
    sim_.Text("y");
    Settle();
    EXPECT_EQ(box_->GetValue(), "xy");
}

TEST_F(PasswordBox, ClipboardAndModifierKeysDoNothing)
{
    struct Case {
        const char* what;
        std::function<void(wxUIActionSimulator&)> keys;
    };
    const Case cases[] = {
        {"Ctrl+V", [](wxUIActionSimulator& s) { s.Char('v', wxMOD_CONTROL); }},
        {"Shift+Insert", [](wxUIActionSimulator& s) { s.Char(WXK_INSERT, wxMOD_SHIFT); }},
        {"Ctrl+A Ctrl+C", [](wxUIActionSimulator& s) { s.Char('a', wxMOD_CONTROL); s.Char('c', wxMOD_CONTROL); }},
        {"Ctrl+A Ctrl+X", [](wxUIActionSimulator& s) { s.Char('a', wxMOD_CONTROL); s.Char('x', wxMOD_CONTROL); }},
        {"Ctrl+Insert", [](wxUIActionSimulator& s) { s.Char(WXK_INSERT, wxMOD_CONTROL); }},
        {"Alt+B", [](wxUIActionSimulator& s) { s.Char('b', wxMOD_ALT); }},
        {"Ctrl+Shift+V", [](wxUIActionSimulator& s) { s.Char('v', wxMOD_CONTROL | wxMOD_SHIFT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each case, so a change made by one key combination cannot affect the
        // next.
        box_->ChangeValue("secret");
        box_->SetInsertionPointEnd();
        // One text serves both checks: a paste would change the box, and a copy or cut would
        // replace "pasted" on the clipboard.
        SetClipboardText("pasted");
        Focus();
        c.keys(sim_);
        Settle();
        EXPECT_EQ(box_->GetValue(), "secret");
        EXPECT_EQ(ClipboardText(), "pasted");
    }
    // Selecting the text does not hand it to the primary selection either.
    box_->ChangeValue("secret");
    Focus();
    // End, then Shift+Home, selects the whole text from its end back to its start.
    sim_.Char(WXK_END);
    sim_.Char(WXK_HOME, wxMOD_SHIFT);
    Settle();
    // Makes sure all six characters are selected; with no selection the check of the primary
    // selection would prove nothing.
    EXPECT_EQ(box_->GetStringSelection().length(), 6u);
    wxTheClipboard->UsePrimarySelection(true);
    wxString primary;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            primary = data.GetText();
        wxTheClipboard->Close();
    }
    // The choice of selection is a setting of the shared clipboard object, so it is put back for
    // later code.
    wxTheClipboard->UsePrimarySelection(false);
    // Compares with the password and does not expect an empty text, since the primary selection
    // may hold something from elsewhere.
    EXPECT_NE(primary, "secret");

    // Asked while text is selected and the clipboard holds "pasted", a state in which an ordinary
    // text box could copy and paste.
    EXPECT_FALSE(box_->CanCopy());
    EXPECT_FALSE(box_->CanCut());
    EXPECT_FALSE(box_->CanPaste());
}

TEST_F(PasswordBox, EditingAndCaretKeysStillWork)
{
    // With | as the caret: "acd|", two steps left "a|cd", then "ab|cd". End and Backspace leave
    // "abc|", Home and Delete leave "|bc", and Shift+A gives "A|bc".
    sim_.Text("acd");
    sim_.Char(WXK_LEFT);
    sim_.Char(WXK_LEFT);
    sim_.Char('b');
    sim_.Char(WXK_END);
    sim_.Char(WXK_BACK);
    sim_.Char(WXK_HOME);
    sim_.Char(WXK_DELETE);
    sim_.Char('A', wxMOD_SHIFT);
    Settle();
    EXPECT_EQ(box_->GetValue(), "Abc");
}

TEST_F(PasswordBox, RightAndMiddleClickPasteNothing)
{
    // Gives a paste something to insert; with an empty clipboard the final text would prove
    // nothing.
    SetClipboardText("pasted");
    Focus();
    const wxPoint centre = box_->ClientToScreen(wxPoint(box_->GetSize().x / 2, box_->GetSize().y / 2));
    sim_.MouseMove(centre);
    Settle();
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle();
    // Had a menu opened, it would hold the keyboard and the letters would not arrive.
    sim_.Text("ok");
    Settle();
    EXPECT_EQ(box_->GetValue(), "ok");

    // The primary selection (what middle-click pastes on X11) holds a text too.
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("primary"));
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    Settle();
    // The pointer is still over the centre of the box from the move above, so the click lands
    // there.
    sim_.MouseClick(wxMOUSE_BTN_MIDDLE);
    Settle();
    EXPECT_EQ(box_->GetValue(), "ok");

    // Give the primary selection up again (the clipboard frees its data then).
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    guitest::Yield(50);
}

TEST_F(PasswordBox, EnterAndTab)
{
    int enters = 0;
    wxString entered;
    // Counts the events, so an Enter reported twice would fail, and keeps the text the event
    // carried.
    box_->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent& e) {
        ++enters;
        entered = e.GetString();
    });
    sim_.Text("pw1");
    sim_.Char(WXK_RETURN);
    Settle();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(entered, "pw1");
    EXPECT_EQ(box_->GetValue(), "pw1");

    // Tab must move on to the control created after the box, and Shift+Tab back again. The
    // unchanged "pw1" at the end shows that neither was typed into the box.
    sim_.Char(WXK_TAB);
    Settle();
    EXPECT_TRUE(next_->HasFocus());
    sim_.Char(WXK_TAB, wxMOD_SHIFT);
    Settle();
    EXPECT_TRUE(box_->HasFocus());
    EXPECT_EQ(box_->GetValue(), "pw1");
}
