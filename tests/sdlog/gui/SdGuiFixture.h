// What the viewer's window tests share: scripted file questions, a driver that
// answers modal dialogs, menu helpers, and paging with the page spin button
// through the display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/aui/aui.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileChooser.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GtkTexts.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/sdlog/SdlogFixture.h"

namespace sdgui {

class ScriptedChooser : public ISdFileChooser
{
public:
    ScriptedChooser() : previous_(InstallSdFileChooser(this)) {}
    ~ScriptedChooser() override { InstallSdFileChooser(previous_); }
    wxString Open(wxWindow*, const wxString& message, const wxString& dir, const wxString& wildcard) override
    {
        asked.push_back("open|" + message + "|" + dir + "|" + wildcard);
        return Next(opens);
    }
    wxString SaveAs(wxWindow*, const wxString& message, const wxString& dir, const wxString& name,
                    const wxString&, const wxString&) override
    {
        asked.push_back("save|" + message + "|" + dir + "|" + name);
        return Next(saves);
    }
    wxString Folder(wxWindow*, const wxString& message, const wxString& start) override
    {
        asked.push_back("folder|" + message + "|" + start);
        return Next(folders);
    }
    std::deque<wxString> opens, saves, folders;
    std::vector<wxString> asked;

private:
    ISdFileChooser* previous_;
    static wxString Next(std::deque<wxString>& q)
    {
        if (q.empty())
            return wxString();
        wxString a = q.front();
        q.pop_front();
        return a;
    }
};

// Runs actions on modal dialogs as they come up, looking every 20 ms: each
// action takes the first shown modal dialog its test accepts.
class ModalDriver : public wxEvtHandler
{
public:
    using Match = std::function<bool(wxDialog*)>;
    using Action = std::function<void(wxDialog*)>;

    ModalDriver() : m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_timer.Start(20);
    }
    ~ModalDriver() override { m_timer.Stop(); }

    void Expect(Match match, Action action) { m_steps.push_back({std::move(match), std::move(action)}); }
    // A dialog of class T.
    template <class T>
    void ExpectClass(std::function<void(T*)> action)
    {
        Expect([](wxDialog* d) { return dynamic_cast<T*>(d) != nullptr; },
               [action](wxDialog* d) { action(static_cast<T*>(d)); });
    }
    size_t Pending() const { return m_steps.size(); }
    std::vector<wxString> seen;  // titles of the dialogs acted on

private:
    struct Step {
        Match match;
        Action action;
    };
    void Poll()
    {
        // Also while an action runs: it may open the next dialog itself.
        if (m_steps.empty())
            return;
        for (wxWindow* w : wxTopLevelWindows) {
            wxDialog* d = dynamic_cast<wxDialog*>(w);
            if (!d || !d->IsModal() || !d->IsShown() || !m_steps.front().match(d))
                continue;
            Step step = m_steps.front();
            m_steps.pop_front();
            seen.push_back(d->GetTitle());
            // Run after this timer event: a timer does not fire again while its own
            // handler runs, and the action may wait for the next dialog.
            wxWeakRef<wxDialog> dialog(d);
            CallAfter([step, dialog] {
                if (dialog)
                    step.action(dialog.get());
            });
            return;
        }
    }
    wxTimer m_timer;
    std::deque<Step> m_steps;
};

// Sends a menu command to a frame as choosing the item does.
inline void Command(wxWindow* w, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

// Whether a menu item is enabled after the update-interface handlers ran.
inline bool ItemEnabled(wxFrame* frame, int id)
{
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item && item->IsEnabled();
}

// The ids of the controls Tab visits, in the order they were made (the order Tab
// follows). `problem` names each pair whose order is not the order they are seen
// in, row by row, left to right.
inline std::vector<int> VisualFocusOrder(wxWindow* top, std::string* problem)
{
    std::vector<wxWindow*> order;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
            if (c->AcceptsFocusFromKeyboard() && !dynamic_cast<wxStaticBox*>(c))
                order.push_back(c);
            walk(c);
        }
    };
    walk(top);
    std::vector<int> ids;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            // Rows are told apart by the controls' middles (a button is taller than a field).
            const wxRect ra = order[i - 1]->GetScreenRect(), rb = order[i]->GetScreenRect();
            const int ay = ra.y + ra.height / 2, by = rb.y + rb.height / 2;
            if (!(by > ay + 4 || (std::abs(by - ay) <= 4 && rb.x > ra.x)) && problem)
                *problem += std::to_string(order[i - 1]->GetId()) + " before " + std::to_string(order[i]->GetId()) + "; ";
        }
        ids.push_back(order[i]->GetId());
    }
    return ids;
}

// What a folder holds: each name with "link:" and the link's target, "folder",
// or "file:" with the file's size, its first bytes and a digest of them all.
inline std::map<std::string, std::string> FolderContent(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> content;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        std::string& what = content[e.path().filename().string()];
        if (e.is_symlink()) {
            what = "link:" + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            what = "folder";
        } else {
            std::string bytes;
            testutil::ReadFile(e.path().string(), bytes);
            uint64_t digest = 1469598103934665603ull;  // FNV-1a
            for (unsigned char b : bytes)
                digest = (digest ^ b) * 1099511628211ull;
            what = "file:" + std::to_string(bytes.size()) + " bytes \"" + bytes.substr(0, 10) + "\"... " +
                   std::to_string(digest);
        }
    }
    return content;
}

// The paging controls of a viewer window.
struct PagingControls {
    wxSpinButton* spin;
    wxTextCtrl* offset;
    wxListCtrl* list;
};

// Whether the offset field reads `offset` and the record list shows `shown`
// records from that one (row 0 holds the headings).
inline ::testing::AssertionResult ShowsPage(const PagingControls& c, long offset, int shown)
{
    const wxString first = c.list->GetItemCount() > 1 ? c.list->GetItemText(1, 0) : wxString("none");
    if (c.offset->GetValue() == wxString::Format("%ld", offset) && first == wxString::Format("%ld", offset) &&
        c.list->GetItemCount() == shown + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "offset field \"" << c.offset->GetValue() << "\", first record "
                                         << first << ", " << c.list->GetItemCount() - 1 << " records; expected "
                                         << offset << " and " << shown << " records";
}

// Runs the event loop until the page from `offset` of `records` at `n` per page shows.
inline ::testing::AssertionResult WaitForPage(const PagingControls& c, long offset, int n, int records)
{
    const int shown = std::min<long>(n, records - offset);
    guitest::YieldUntil([&] { return bool(ShowsPage(c, offset, shown)); });
    return ShowsPage(c, offset, shown);
}

// The middle of the spin button's ">>Next" (right) or "pre<<" (left) half.
inline wxPoint SpinSide(wxWindow* spin, bool next)
{
    const wxRect r = spin->GetScreenRect();
    return wxPoint(next ? r.x + r.width * 3 / 4 : r.x + r.width / 4, r.y + r.height / 2);
}

// Moves the pointer onto a side of the spin button and clicks there through the
// display; true once the click has been handled.
inline bool ClickSpinSide(wxUIActionSimulator& sim, wxWindow* spin, bool next)
{
    sim.MouseMove(SpinSide(spin, next));
    if (!guitest::SettleInput(sim))
        return false;
    sim.MouseClick();
    return guitest::SettleInput(sim);
}

// Holds the mouse button down on a side of the spin button until `reached`
// holds and the button has stepped `more` times after that, then lets go; true
// once the release has been handled.
inline bool HoldSpinSide(wxUIActionSimulator& sim, wxWindow* spin, bool next, const std::function<bool()>& reached,
                         int more)
{
    sim.MouseMove(SpinSide(spin, next));
    if (!guitest::SettleInput(sim))
        return false;
    guitest::EventCounter steps(wxEVT_SPIN, spin);
    sim.MouseDown();
    const bool got = guitest::YieldUntil(reached);
    const int at = steps.Count();
    const bool stepped = got && steps.WaitForMoreThan(at + more - 1);
    sim.MouseUp();
    return guitest::SettleInput(sim) && stepped;
}

// Gives the spin button the keyboard focus, with the pointer over it (the test
// display's focus follows the pointer).
inline bool FocusSpin(wxUIActionSimulator& sim, wxWindow* spin)
{
    const wxRect r = spin->GetScreenRect();
    sim.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    if (!guitest::SettleInput(sim))
        return false;
    spin->SetFocus();
    return guitest::YieldUntil([spin] { return wxWindow::FindFocus() == spin; });
}

// Pages a window's opened log of `records` records at `n` per page, starting at
// its first page, with the page spin button through the display: clicks on each
// side, held clicks and the arrow keys, each up to its end and once beyond it.
inline void PageThroughTheDisplay(const PagingControls& c, int n, int records)
{
    ASSERT_TRUE(ShowsPage(c, 0, std::min(n, records)));
    wxUIActionSimulator sim;
    const long last = (records - 1) / n * n;
    // Clicks: forward to the last page, then back to the first.
    for (long at = n; at <= last; at += n) {
        SCOPED_TRACE("click >>Next to " + std::to_string(at));
        ASSERT_TRUE(ClickSpinSide(sim, c.spin, true));
        ASSERT_TRUE(WaitForPage(c, at, n, records));
        EXPECT_EQ(c.spin->GetValue(), 50);
    }
    ASSERT_TRUE(ClickSpinSide(sim, c.spin, true));
    EXPECT_TRUE(ShowsPage(c, last, records - last)) << "the last page stays";
    for (long at = last - n; at >= 0; at -= n) {
        SCOPED_TRACE("click pre<< to " + std::to_string(at));
        ASSERT_TRUE(ClickSpinSide(sim, c.spin, false));
        ASSERT_TRUE(WaitForPage(c, at, n, records));
    }
    ASSERT_TRUE(ClickSpinSide(sim, c.spin, false));
    EXPECT_TRUE(ShowsPage(c, 0, n)) << "the first page stays";

    // Held: page after page, and beyond the end the page stays.
    const wxString lastText = wxString::Format("%ld", last);
    EXPECT_TRUE(HoldSpinSide(sim, c.spin, true, [&] { return c.offset->GetValue() == lastText; }, 2));
    EXPECT_TRUE(WaitForPage(c, last, n, records)) << "held on >>Next";
    EXPECT_TRUE(HoldSpinSide(sim, c.spin, false, [&] { return c.offset->GetValue() == "0"; }, 2));
    EXPECT_TRUE(WaitForPage(c, 0, n, records)) << "held on pre<<";

    // Keys: Right and Up forward, Left and Down back, in turn.
    ASSERT_TRUE(FocusSpin(sim, c.spin));
    auto press = [&](int key, long expected) {
        SCOPED_TRACE("key " + std::to_string(key) + " to " + std::to_string(expected));
        sim.Char(key);
        ASSERT_TRUE(guitest::SettleInput(sim));
        EXPECT_TRUE(WaitForPage(c, expected, n, records));
    };
    int turn = 0;
    for (long at = n; at <= last; at += n)
        press(turn++ % 2 ? WXK_UP : WXK_RIGHT, at);
    press(WXK_RIGHT, last);
    press(WXK_UP, last);
    for (long at = last - n; at >= 0; at -= n)
        press(turn++ % 2 ? WXK_DOWN : WXK_LEFT, at);
    press(WXK_LEFT, 0);
    press(WXK_DOWN, 0);
}

// GTK's own file chooser, the real dialog of the file questions, as a hand
// answers it on the display: the pointer over it, Ctrl+L for the field of the
// name (a save chooser's name, an open chooser's location), the whole path
// typed there and Return. It ends the chooser, or leaves it up behind GTK's
// own question about a file that exists.
namespace chooser {

// Whether the keys typed over the chooser reach a widget of it (a text field
// when `field`): GTK has put its focus there (the display's focus follows the
// pointer).
inline bool TakesKeys(wxDialog* dialog, bool field)
{
    static const auto focus = gtktexts::Function<void* (*)(void*)>("gtk_window_get_focus");
    void* window = dialog->GetHandle();
    void* focused = window ? focus(window) : nullptr;
    return focused && (!field || gtktexts::IsA(focused, "gtk_entry_get_type"));
}

// GTK's message dialog up now (its question whether to replace a file), or null.
inline void* GtkQuestion()
{
    return gtktexts::MappedToplevel("gtk_message_dialog_get_type");
}

// Where a GTK window is on the screen (empty until GTK has mapped it).
inline wxRect WidgetRect(void* widget)
{
    using gtktexts::Function;
    static const auto gdkWindow = Function<void* (*)(void*)>("gtk_widget_get_window");
    static const auto mapped = Function<int (*)(void*)>("gtk_widget_get_mapped");
    static const auto origin = Function<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static const auto width = Function<int (*)(void*)>("gdk_window_get_width");
    static const auto height = Function<int (*)(void*)>("gdk_window_get_height");
    void* window = widget && mapped(widget) ? gdkWindow(widget) : nullptr;
    if (!window)
        return wxRect();
    int x = 0, y = 0;
    origin(window, &x, &y);
    return wxRect(x, y, width(window), height(window));
}

inline wxRect ScreenRect(wxDialog* dialog)
{
    return WidgetRect(dialog->GetHandle());
}

} // namespace chooser

// Moves the pointer onto the chooser `dialog` once GTK shows it; true once its
// text field takes the keys.
inline bool PointAtFileChooser(wxUIActionSimulator& sim, wxDialog* dialog)
{
    if (!guitest::YieldUntil([&] { return !chooser::ScreenRect(dialog).IsEmpty(); }))
        return false;
    const wxRect r = chooser::ScreenRect(dialog);
    sim.MouseMove(r.x + r.width / 2, r.y + 10);
    return guitest::SettleInput(sim) && guitest::YieldUntil([&] { return chooser::TakesKeys(dialog, false); });
}

// Types `path` into the chooser `dialog` and presses Return, through the
// display; true once the keys were handled.
inline bool TypeIntoFileChooser(wxDialog* dialog, const std::string& path)
{
    wxUIActionSimulator sim;
    if (!PointAtFileChooser(sim, dialog))
        return false;
    sim.Char('l', wxMOD_CONTROL);
    if (!guitest::SettleInput(sim) || !guitest::YieldUntil([&] { return chooser::TakesKeys(dialog, true); }))
        return false;
    sim.Char('a', wxMOD_CONTROL);
    sim.Text(path.c_str());
    if (!guitest::SettleInput(sim))
        return false;
    sim.Char(WXK_RETURN);
    return guitest::SettleInput(sim);
}

// A hand at GTK's file choosers for its lifetime: each chooser that comes up
// takes the next answer, a path typed (TypeIntoFileChooser), or Escape for
// "" (Cancel). When GTK then asks whether to replace a file, Return over the
// question answers it as the hand did ("Replace"); the question runs a loop of
// GTK's own, where only a timer reaches it. The choosers are native: they are
// found through the modal-dialog hook (a chooser passes it twice on its way to
// the screen).
class FileChooserHand : public wxModalDialogHook, public wxEvtHandler
{
public:
    explicit FileChooserHand(std::deque<std::string> paths) : answers(std::move(paths)), timer_(this)
    {
        Register();
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerQuestion(); });
        timer_.Start(50);
    }
    ~FileChooserHand() override
    {
        timer_.Stop();
        Unregister();
    }

    std::deque<std::string> answers;
    int shown = 0;             // choosers that came up
    int replaceQuestions = 0;  // GTK's questions whether to replace a file
    // Whether every answer was given and no chooser is up.
    bool Done() const { return answers.empty() && open_.empty(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxFileDialog*>(dialog) || Open(dialog))
            return wxID_NONE;
        open_.push_back(dialog);
        ++shown;
        std::string answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        wxTheApp->CallAfter([this, dialog, answer] { Answer(dialog, answer); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { open_.erase(std::remove(open_.begin(), open_.end(), dialog), open_.end()); }

private:
    bool Open(wxDialog* dialog) const { return std::find(open_.begin(), open_.end(), dialog) != open_.end(); }
    // The answer runs inside the chooser's modal loop, which ends after it: a
    // chooser that has answered is one GTK no longer shows.
    bool Up(wxDialog* dialog) const { return Open(dialog) && !chooser::ScreenRect(dialog).IsEmpty(); }
    void Answer(wxDialog* dialog, const std::string& path)
    {
        if (path.empty()) {
            wxUIActionSimulator sim;
            EXPECT_TRUE(PointAtFileChooser(sim, dialog));
            sim.Char(WXK_ESCAPE);
            EXPECT_TRUE(guitest::SettleInput(sim));
            EXPECT_TRUE(guitest::YieldUntil([&] { return !Up(dialog); }));
            return;
        }
        EXPECT_TRUE(TypeIntoFileChooser(dialog, path)) << path;
        EXPECT_TRUE(guitest::YieldUntil([&] { return !Up(dialog); }));
    }
    // Once the question is up: the pointer onto it, and, when GTK has put its
    // focus on a button there, Return.
    void AnswerQuestion()
    {
        void* question = chooser::GtkQuestion();
        if (!question || question == answered_)
            return;
        static const auto focus = gtktexts::Function<void* (*)(void*)>("gtk_window_get_focus");
        const wxRect r = chooser::WidgetRect(question);
        wxUIActionSimulator sim;
        if (!r.Contains(wxGetMousePosition())) {
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            return;
        }
        if (!focus(question))
            return;
        answered_ = question;
        ++replaceQuestions;
        sim.Char(WXK_RETURN);
    }
    wxTimer timer_;
    void* answered_ = nullptr;
    std::vector<wxDialog*> open_;
};

// Chooses a menu item of `frame`'s menu bar with the keys of its mnemonics
// (Alt and the menu's letter, then the item's letter), the pointer over the
// frame; true once the menu has opened and the item's key is sent. The caller
// waits for what the item does (a dialog it opens takes the pointer).
inline bool ChooseByMnemonics(wxFrame* frame, char menu, char item)
{
    wxUIActionSimulator sim;
    const wxRect r = frame->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    if (!guitest::SettleInput(sim))
        return false;
    sim.Char(menu, wxMOD_ALT);
    if (!guitest::SettleInput(sim))
        return false;
    sim.Char(item);
    return true;
}

// A stand-in of KavelStudio's main frame for the SD pages, shown: a work area
// frame with a menu bar of its own, as KavelStudio's has, which comes back
// when no page shows its bar.
inline wxAuiMDIParentFrame* ShowMainFrame(const wxSize& size)
{
    auto* main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, size);
    wxMenuBar* own = new wxMenuBar;
    own->Append(new wxMenu, "&Main");
    main->SetMenuBar(own);
    main->Show();
    return main;
}

// The viewer frame (KavelSdView's main window and KavelStudio's viewer) or
// KavelStudio's converter page, on the display.
class ViewerWindow
{
public:
    explicit ViewerWindow(bool page)
    {
        // The chooser keeps its settings in memory, not in the desktop's store.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        if (!page) {
            viewer_ = new sdfilefram(nullptr);
            viewer_->SetSize(1000, 700);
            viewer_->Show();
            top_ = viewer_;
        } else {
            main_ = ShowMainFrame(wxSize(1000, 700));
            page_ = SdPages_OpenConverter(*main_);
            top_ = main_;
        }
        guitest::Yield();
    }
    ~ViewerWindow()
    {
        delete g_SdConvertPage;
        top_->Destroy();
        guitest::Yield();
    }
    wxFrame* Top() const { return top_; }
    wxListCtrl* HeadList() const { return viewer_ ? viewer_->HeadList() : page_->Panel()->HeadList(); }
    wxListCtrl* RecordList() const { return viewer_ ? viewer_->RecordList() : page_->Panel()->RecordList(); }
    wxTextCtrl* Report() const { return viewer_ ? viewer_->Report() : page_->Panel()->Report(); }
    BugsGridFrame* FormatEditor() const { return viewer_ ? viewer_->FormatEditor() : page_->Panel()->FormatEditor(); }
    // The menu bar the window shows (the main frame shows the page's).
    wxMenuBar* MenuBar() const { return top_->GetMenuBar(); }
    // File > Open chosen with the keys and `path` typed into the chooser; true
    // once the report names the file.
    bool OpenByHand(const std::string& path)
    {
        FileChooserHand hand({path});
        return ChooseByMnemonics(top_, 'f', 'o') && guitest::YieldUntil([&] { return hand.Done(); }) &&
               guitest::YieldUntil([&] { return Report()->GetValue().StartsWith(wxString::FromUTF8(path)); });
    }
    int Open(const std::string& path)
    {
        SdFile_RememberPath(wxString::FromUTF8(path));
        return viewer_ ? viewer_->SdFileCheck(wxString::FromUTF8(path))
                       : page_->Panel()->SdFileCheck(wxString::FromUTF8(path));
    }

private:
    sdfilefram* viewer_ = nullptr;
    wxAuiMDIParentFrame* main_ = nullptr;
    SysSdFileConvertFrame* page_ = nullptr;
    wxFrame* top_ = nullptr;
};

// A test run once in the viewer frame and once in the converter page (the
// parameter true), from a fresh state and settings folder, with the value
// formats' names filled and no export folder or name remembered.
class ViewerWindowsTest : public ::testing::TestWithParam<bool>
{
public:
    // The names of the two runs of a test.
    static std::string WindowName(const ::testing::TestParamInfo<bool>& info)
    {
        return info.param ? "ConverterPage" : "ViewerFrame";
    }

protected:
    ViewerWindowsTest()
    {
        DataTypeNames_Init();
        g_ExportDir.clear();
        g_ExportName.clear();
    }
    ~ViewerWindowsTest() override
    {
        g_ExportDir.clear();
        g_ExportName.clear();
    }

    sdtest::StateGuard g;
    RecordingHost host;
    testutil::LogRecorder log;
};

// The radio items of the "Format Set" menu of a bar, by label, with a '*' on
// the checked one.
inline std::vector<wxString> FormatSetItems(wxMenuBar* bar)
{
    std::vector<wxString> items;
    wxMenu* menu = nullptr;
    if (!bar || !bar->FindItem(SdCfg_IdFormatEditor, &menu) || !menu)
        return items;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->IsRadio())
            items.push_back(item->GetItemLabelText() + (item->IsChecked() ? "*" : ""));
    return items;
}

// Clicks the middle of a window through the display; true once handled.
inline bool ClickOn(wxWindow* window)
{
    wxUIActionSimulator sim;
    const wxRect r = window->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    if (!guitest::SettleInput(sim))
        return false;
    sim.MouseClick();
    return guitest::SettleInput(sim);
}

} // namespace sdgui
