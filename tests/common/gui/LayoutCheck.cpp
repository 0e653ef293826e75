/*
 * Shows windows at a chosen font size and turns what does not fit into lines of text, together
 * with the GTK messages written meanwhile. WalkFaults picks a window from the list and hands it to
 * LayoutFaults, which sets the font, makes an owner frame and lets ShowAndCheck show and measure
 * the window. Measuring waits in WaitLaidOut until the sizes rest, then walks the child windows
 * and turns the pages of books. The waits run the event loop, so a window may go away during them
 * and is held by weak references there. The font scale is shared by the whole process and has to
 * be set before a window is made.
 */
#include "tests/common/gui/LayoutCheck.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dcclient.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/control.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "tests/common/gui/GuiTestUtil.h"

namespace guitest {

namespace {

// GTK is loaded by wx; its settings object is reached by name so that the
// tests need no GTK headers.
using SettingsGetter = void* (*)();
using ObjectGet = void (*)(void*, const char*, ...);
using ObjectSet = void (*)(void*, const char*, ...);

void* GtkSettings()
{
    // Looked up once and kept, also when the symbol is not found; the answer is then null and
    // callers leave the setting alone.
    static auto get = reinterpret_cast<SettingsGetter>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    return get ? get() : nullptr;
}

std::string DefaultFontName()
{
    // Kept from the first call, which SetFontScale makes before it changes the setting. Asking GTK
    // again later would give the scaled name, and scales would then multiply.
    static std::string name;
    if (name.empty()) {
        auto get = reinterpret_cast<ObjectGet>(dlsym(RTLD_DEFAULT, "g_object_get"));
        auto freeText = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
        char* text = nullptr;
        if (void* settings = GtkSettings(); settings && get)
            get(settings, "gtk-font-name", &text, nullptr);
        name = text ? text : "Sans 10";
        // g_object_get hands out a copy of the string, which the caller has to free with g_free.
        if (text && freeText)
            freeText(text);
    }
    return name;
}

// A class name with the label in quotes, such as wxButton "OK", or else with the window's name in
// brackets. Top-level windows go by their name, so a title does not get into the path.
std::string Describe(wxWindow* w)
{
    std::string out = w->GetClassInfo() ? std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) : "?";
    const wxString label = w->GetLabel();
    if (!label.empty() && !w->IsTopLevel())
        out += " \"" + std::string(label.utf8_str()) + "\"";
    else if (!w->GetName().empty())
        out += " (" + std::string(w->GetName().utf8_str()) + ")";
    return out;
}

std::string SizeText(const wxSize& s)
{
    return std::to_string(s.x) + "x" + std::to_string(s.y);
}

// Controls that scroll their content: a best size larger than the shown one
// is no cut for them.
bool Scrolls(wxWindow* w)
{
    if (dynamic_cast<wxListBox*>(w) || dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxTreeCtrl*>(w) ||
        dynamic_cast<wxDataViewCtrl*>(w) || dynamic_cast<wxGrid*>(w) || dynamic_cast<wxHtmlWindow*>(w))
        return true;
    // A single-line text field has to show its whole height, so it is still checked.
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return text->IsMultiLine();
    // HasFlag holds when one of the given bits is set, so a single ellipsis style is enough: such
    // a label shortens its text by design.
    if (auto* label = dynamic_cast<wxStaticText*>(w))
        return label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return dynamic_cast<wxScrollHelperBase*>(w) != nullptr;
}

// Windows whose children are their own business: controls made of other
// controls (a generic date picker, a grid), but not boxes, books and status
// bars, whose children are the program's.
bool Composite(wxWindow* w)
{
    // Comes before the test for wxControl, since these classes are controls too and would
    // otherwise hide the program's own windows from the walk.
    if (dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxBookCtrlBase*>(w) || dynamic_cast<wxStatusBar*>(w))
        return false;
    return dynamic_cast<wxControl*>(w) || dynamic_cast<wxGrid*>(w) || dynamic_cast<wxHtmlWindow*>(w);
}

// Adds the faults of the shown children of `parent` and goes down into those that are not
// composite. `path` names the parents so far, so that each line tells where the control sits.
void Walk(wxWindow* parent, const std::string& path, std::vector<std::string>& out)
{
    const wxSize client = parent->GetClientSize();
    // A scrolled window's children may lie beyond its client area; a book's
    // pages are placed by the toolkit inside the book's own border, which its
    // size need not count (the controls on the pages are still checked).
    const bool scrolled = dynamic_cast<wxScrollHelperBase*>(parent) != nullptr ||
                          dynamic_cast<wxBookCtrlBase*>(parent) != nullptr;
    // A frame's own status bar and tool bar lie outside its client area.
    auto* frame = dynamic_cast<wxFrame*>(parent);
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const std::string here = path + " > " + Describe(child);
        const wxRect r = child->GetRect();
        const bool frameBar =
            frame && (child == static_cast<wxWindow*>(frame->GetStatusBar()) ||
                      child == static_cast<wxWindow*>(frame->GetToolBar()));
        // GetRight and GetBottom are the last pixel inside the rectangle, hence >=. In a client
        // area 200 wide, a child at x 150 that is 50 wide ends at 199 and fits; at 51 wide it ends
        // at 200 and is reported.
        if (!scrolled && !frameBar && (r.x < 0 || r.y < 0 || r.GetRight() >= client.x || r.GetBottom() >= client.y))
            out.push_back(here + ": rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                          SizeText(r.GetSize()) + " leaves the client area " + SizeText(client));
        // Panels and other windows that are no wxControl are checked for their place alone; their
        // content is judged child by child.
        if (dynamic_cast<wxControl*>(child) && !Scrolls(child)) {
            const wxSize best = child->GetBestSize();
            const wxSize size = child->GetSize();
            if (best.x > size.x || best.y > size.y)
                out.push_back(here + ": best size " + SizeText(best) + " does not fit " + SizeText(size));
        }
        if (!Composite(child))
            Walk(child, here, out);
    }
}

// The book controls inside `w`, not those on the pages of another book (the
// pages are walked one by one) nor inside composite controls.
void FindBooks(wxWindow* w, std::vector<wxBookCtrlBase*>& out)
{
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            out.push_back(book);
        else if (!Composite(child))
            FindBooks(child, out);
    }
}

// Selects each page of the books found below `w`, walks it, and calls itself for the books on that
// page. The event loop runs in between, so handlers for page changes do their work before the page
// is measured.
void WalkBooks(wxWindow* w, const std::string& path, std::vector<std::string>& out)
{
    std::vector<wxBookCtrlBase*> books;
    FindBooks(w, books);
    for (wxBookCtrlBase* book : books) {
        // Is -1 when the book has no page selected; there is then nothing to put back.
        const int was = book->GetSelection();
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
            wxWindow* shown = book->GetPage(page);
            if (!shown)
                continue;
            // The page already selected was laid out with its window; a page just turned to gets
            // its sizes from the events that follow.
            if (book->GetSelection() != static_cast<int>(page)) {
                book->SetSelection(page);
                // A book may refuse a page (a category node of a tree book).
                if (book->GetSelection() != static_cast<int>(page) || !shown->IsShown())
                    continue;
                WaitLaidOut(shown);
            }
            if (!shown->IsShown())
                continue;
            const std::string here = path + " > " + Describe(book) + " page \"" +
                                     std::string(book->GetPageText(page).utf8_str()) + "\"";
            Walk(shown, here + " > " + Describe(shown), out);
            // Has to happen while this page is selected, as FindBooks passes over hidden windows
            // and a hidden page cannot be laid out on the screen.
            WalkBooks(shown, here, out);
        }
        if (was >= 0 && book->GetSelection() != was) {
            book->SetSelection(static_cast<size_t>(was));
            // Lets the old page settle again, so that an outer book or a later check does not
            // measure it halfway.
            WaitLaidOut(book);
        }
    }
}

// Each line once, in the order first found.
std::vector<std::string> Unique(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& line : lines)
        if (seen.insert(line).second)
            out.push_back(line);
    return out;
}

// Checks each modal dialog once its modal loop runs, then ends it.
class ModalDialogWatch : public wxModalDialogHook
{
public:
    // From here on wx tells this hook of each modal dialog. The watch has to outlive the checks it
    // queues, since they write to `faults`.
    ModalDialogWatch() { Register(); }
    ~ModalDialogWatch() override { Unregister(); }
    ModalDialogWatch(const ModalDialogWatch&) = delete;
    ModalDialogWatch& operator=(const ModalDialogWatch&) = delete;

    std::vector<std::string> faults;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        // Counted here and not in the queued check, so that a dialog closed before its check still
        // counts as shown.
        ++shown;
        wxWeakRef<wxDialog> alive(dialog);
        // Enter runs before the dialog's modal loop starts. A queued call is taken up by that
        // loop, when the dialog is on its way to the screen and EndModal can end it.
        dialog->CallAfter([this, alive] {
            if (!alive)
                return;
            WaitLaidOut(alive);
            // The wait runs events, and one of them may have destroyed the dialog.
            if (!alive)
                return;
            for (const std::string& line : CutControlsOnEveryPage(alive))
                faults.push_back(line);
            // Turning pages ran events too, so the dialog may meanwhile be gone or have ended its
            // loop itself; EndModal is for a dialog that is still modal.
            if (alive && alive->IsModal())
                alive->EndModal(wxID_CANCEL);
        });
        // wxID_NONE lets the dialog go on; another value would be taken as its result without
        // showing it.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// GLib writes the log domain, a dash and the level, as in "Gtk-WARNING **". The dash is part of
// the match, so a line with no domain before the level is not taken, while one of another
// library's domain is.
bool IsGtkMessage(const std::string& line)
{
    static const char* const kinds[] = {"-CRITICAL **", "-WARNING **"};
    for (const char* k : kinds)
        if (line.find(k) != std::string::npos)
            return true;
    return false;
}

} // namespace

// Changes the setting for the whole process and returns at once when the scale is the current one.
// The scale applies to the first font name, not to the last: 1.5 and then 1.0 leads back to the
// start.
void SetFontScale(double scale)
{
    static double current = 1.0;
    if (scale == current)
        return;
    current = scale;
    const std::string base = DefaultFontName();
    // The size is the last word: "DejaVu Sans 10" gives the family "DejaVu Sans" and the size 10.
    const size_t space = base.find_last_of(' ');
    double size = 10;
    std::string family = base;
    if (space != std::string::npos) {
        size = std::atof(base.c_str() + space + 1);
        family = base.substr(0, space);
    }
    // atof gives 0 for a word that is no number.
    if (size <= 0)
        size = 10;
    std::ostringstream name;
    // Rounded to a whole size: 10 at 1.5 gives 15, and 11 gives 16.5, hence 17.
    name << family << ' ' << std::lround(size * scale);
    // The library learns of the new font from the toolkit's style events of
    // a shown window: windows made before then would measure their texts in
    // the old font. A probe window waits for it.
    auto* probe = new wxFrame(nullptr, wxID_ANY, "font probe");
    auto* sample = new wxChoice(probe, wxID_ANY);
    sample->Append("Sample text of the probe");
    probe->Show();
    auto width = [&] {
        // The best size is cached; without this the old width would come back whatever the font.
        sample->InvalidateBestSize();
        return sample->GetBestSize().x;
    };
    YieldUntil([&] { return probe->IsShownOnScreen(); });
    // Measured before the setting changes, as the wait below compares with it.
    const int before = width();
    auto set = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    // At 1.0 the first name goes back word for word instead of being put together anew, which
    // would round a size such as 10.5. The null pointer ends the argument list of g_object_set.
    if (void* settings = GtkSettings(); settings && set)
        set(settings, "gtk-font-name", scale == 1.0 ? base.c_str() : name.str().c_str(), nullptr);
    // A width that stays the same keeps this waiting up to YieldUntil's limit; the call then goes
    // on.
    YieldUntil([&] { return width() != before; });
    probe->Destroy();
    // A top-level window is deleted when the event loop runs, so the probe is gone before the
    // caller makes its own windows.
    Yield();
}

// `top` itself is not measured, just what lies below it.
std::vector<std::string> CutControls(wxWindow* top)
{
    std::vector<std::string> out;
    Walk(top, Describe(top), out);
    return out;
}

void WaitLaidOut(wxWindow* win)
{
    // The caller's window may be destroyed by an event handled here; each step asks the reference
    // again.
    wxWeakRef<wxWindow> alive(win);
    YieldUntil([&] { return !alive || alive->IsShownOnScreen(); });
    if (!alive)
        return;
    // One frame of the toolkit drawn (styles given, sizes allocated) ...
    {
        // Counts the paint events of whatever window gets them, since a child may be painted where
        // `win` itself is not.
        EventCounter paints(wxEVT_PAINT);
        alive->Refresh();
        YieldUntil([&] { return !alive || paints.Count() > 0; });
    }
    // ... and then no window of it moving or changing size for three rounds.
    std::vector<wxRect> last;
    // The first round has nothing to compare with, so at least four are run: one to take the
    // rectangles and three that find them unchanged. One change sets `stable` back to 0, and 400
    // rounds are the bound for a window that keeps moving.
    for (int stable = 0, round = 0; alive && stable < 3 && round < 400; ++round) {
        Yield();
        std::vector<wxRect> now;
        // Takes hidden children too, and calls itself, which is why it is a std::function and not
        // a plain lambda.
        std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
            now.push_back(w->GetRect());
            for (wxWindow* child : w->GetChildren())
                if (!child->IsTopLevel())
                    collect(child);
        };
        if (alive)
            collect(alive);
        stable = now == last ? stable + 1 : 0;
        last = std::move(now);
    }
}

std::vector<std::string> CutControlsOnEveryPage(wxWindow* win)
{
    // First the window as it stands, then each page; a window without books gets its lines from
    // this step alone.
    std::vector<std::string> out = CutControls(win);
    WalkBooks(win, Describe(win), out);
    return Unique(out);
}

std::vector<std::string> ModalDialogFaults(const std::function<void()>& open)
{
    // Has to exist before `open` runs, as the hook sees dialogs from its registration on. `open`
    // returns once its dialogs have been ended by the watch.
    ModalDialogWatch watch;
    open();
    Yield();
    if (watch.shown == 0)
        return {"no modal dialog was shown"};
    return watch.faults;
}

StderrCatcher::StderrCatcher()
{
    int ends[2];
    // When a pipe cannot be made, `saved_` stays -1: standard error is left as it was, Stop does
    // nothing and no messages are found.
    if (pipe(ends) != 0)
        return;
    if (pipe(wake_) != 0) {
        close(ends[0]);
        close(ends[1]);
        wake_[0] = wake_[1] = -1;
        return;
    }
    // What was buffered before belongs to the real standard error, not to the text caught.
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(ends[1], 2);
    // Descriptor 2 is now this program's one writing end, so putting the old one back in Stop lets
    // go of the pipe.
    close(ends[1]);
    const int out = saved_;
    const int in = ends[0];
    const int wake = wake_[0];
    // Everything still reaches the real standard error at once, so that a
    // crash report is not lost. A child process the program started may
    // hold the pipe's other end for good: the reader ends when woken, after
    // taking what is left in the pipe, not at the pipe's end.
    reader_ = std::thread([this, in, out, wake] {
        char buffer[4096];
        auto take = [&](ssize_t n) {
            (void)!write(out, buffer, static_cast<size_t>(n));
            // While the thread runs `text_` belongs to it; others may read it after Stop has
            // joined the thread.
            text_.append(buffer, static_cast<size_t>(n));
        };
        for (;;) {
            pollfd fds[2] = {{in, POLLIN, 0}, {wake, POLLIN, 0}};
            // An interrupted poll is simply tried again.
            if (poll(fds, 2, -1) < 0)
                continue;
            // Asked before the wake-up, so that waiting text is taken first.
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = read(in, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                take(n);
                continue;
            }
            if (fds[1].revents & POLLIN) {
                // Reading would block on an empty pipe that a child process still holds open.
                // Without blocking, read answers -1 there and the loop below ends.
                fcntl(in, F_SETFL, fcntl(in, F_GETFL) | O_NONBLOCK);
                for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
                    take(n);
                break;
            }
        }
        close(in);
    });
}

StderrCatcher::~StderrCatcher()
{
    Stop();
}

// May be called more than once: GtkMessages calls it, then the destructor, which finds `saved_` at
// -1.
void StderrCatcher::Stop()
{
    if (saved_ < 0)
        return;
    // Goes into the pipe, so it has to come before descriptor 2 is put back.
    std::fflush(stderr);
    // From here on this program writes nothing more into the pipe, so what the reader still finds
    // there is the rest.
    dup2(saved_, 2);
    (void)!write(wake_[1], "", 1);
    if (reader_.joinable())
        reader_.join();
    // The reader writes to this descriptor, so it is closed after the join.
    close(saved_);
    close(wake_[0]);
    close(wake_[1]);
    saved_ = -1;
}

std::vector<std::string> StderrCatcher::GtkMessages()
{
    // Joins the reader, which is what makes `text_` complete and free to read.
    Stop();
    return GtkMessageLines(text_);
}

std::vector<std::string> GtkMessageLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (IsGtkMessage(line))
            out.push_back(line);
    return out;
}

LayoutResult ShowAndCheck(const std::function<wxWindow*()>& make, bool destroy, bool everyBookPage)
{
    LayoutResult result;
    // Stands before `make`, so that messages from building the window are caught as well.
    StderrCatcher catcher;
    // The top-level windows open already, such as those another test left, are not this case's to
    // check.
    const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    wxWindow* win = make();
    if (!win) {
        result.cut.push_back("the window was not made");
        result.gtk = catcher.GtkMessages();
        return result;
    }
    // `win` may be a panel or a child frame; the frame around it has to be shown for it to reach
    // the screen.
    wxWindow* top = wxGetTopLevelParent(win);
    if (!top)
        top = win;
    top->Show();
    win->Show();
    WaitLaidOut(win);
    result.cut = everyBookPage ? CutControlsOnEveryPage(win) : CutControls(win);
    // Other windows the case showed: a frame's own tool windows, a second dialog.
    for (wxWindow* other : wxWindowList(wxTopLevelWindows)) {
        if (before.count(other) || other == top || other->IsBeingDeleted() || !other->IsShown())
            continue;
        // A window that `make` built as a parent, such as the owner frame of LayoutFaults, is new
        // too, but it is the surroundings and not what is checked.
        bool ancestor = false;
        for (wxWindow* up = win; up && !ancestor; up = up->GetParent())
            ancestor = up == other;
        if (ancestor)
            continue;
        WaitLaidOut(other);
        for (const std::string& line : everyBookPage ? CutControlsOnEveryPage(other) : CutControls(other))
            result.cut.push_back(line);
    }
    if (destroy) {
        if (top != win)
            top->Destroy();
        else
            win->Destroy();
        // Runs the pending deletion while the catcher still listens, so messages from taking the
        // window down count.
        Yield();
    }
    result.gtk = catcher.GtkMessages();
    return result;
}

// Runs in a fixed order: font, owner and window, measuring, `check`, `release`, destruction, font
// back. The window is made after the font is set, since it takes its sizes from it.
std::string LayoutFaults(const std::function<wxWindow*(wxFrame* owner)>& make, double fontScale,
                         const std::function<std::vector<std::string>(wxWindow*)>& check, bool everyBookPage,
                         const std::function<void(wxWindow*)>& release)
{
    SetFontScale(fontScale);
    wxFrame* owner = nullptr;
    wxWindow* made = nullptr;
    std::vector<std::string> own;
    LayoutResult result = ShowAndCheck(
        [&]() -> wxWindow* {
            // Made inside the callback so that GTK messages about the owner are caught too.
            owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(200, 150));
            owner->Show();
            made = make(owner);
            return made;
        },
        false, everyBookPage);
    // ShowAndCheck was told not to destroy, so the window still lives here. The catcher has ended
    // by now: GTK messages during `check` or `release` are not in the result.
    if (made && check)
        own = check(made);
    if (made && release)
        release(made);
    // The window and anything else the owner holds.
    for (wxWindow* w : wxTopLevelWindows)
        if (w != owner && w->GetParent() == owner)
            w->Destroy();
    if (owner)
        owner->Destroy();
    // Deletes the windows before the font changes back, so that they do not lay themselves out
    // once more.
    Yield();
    SetFontScale(1.0);
    for (std::string& line : own)
        result.cut.push_back(std::move(line));
    return FaultText(result.cut, result.gtk);
}

std::string FaultText(const std::vector<std::string>& cut, const std::vector<std::string>& gtk)
{
    std::string faults;
    for (const std::string& line : cut)
        faults += "  cut: " + line + "\n";
    for (const std::string& line : gtk)
        faults += "  gtk: " + line + "\n";
    return faults;
}

// GoogleTest finds this by its name and argument types and prints a case with it instead of its
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name << " at " << c.fontScale << " times the default font";
}

// Two cases for each window, next to each other: windows A and B give A at 1.0, A at 1.5, B at
// 1.0, B at 1.5. LayoutCaseName tells just 1.0 from the rest, so a third scale here would give two
// cases the same name.
std::vector<LayoutCase> LayoutCases(const WalkedWindows& windows)
{
    std::vector<LayoutCase> cases;
    for (const WalkedWindow& w : windows)
        for (double scale : {1.0, 1.5})
            cases.push_back({w.name, scale});
    return cases;
}

// GoogleTest takes letters, digits and underscores in a case name and wants each name once. "a::B"
// at 1.0 becomes "a__B_DefaultFont", so names in a walk must differ in more than their
// punctuation.
std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info)
{
    std::string name = info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string WalkFaults(const WalkedWindows& windows, const LayoutCase& c,
                       const std::function<std::vector<std::string>(wxWindow*)>& everyWindow)
{
    for (const WalkedWindow& w : windows) {
        if (w.name != c.name)
            continue;
        // Joins both checks into the one LayoutFaults takes. It refers to `w` and `everyWindow`,
        // which outlive it because LayoutFaults calls it before returning.
        auto check = [&](wxWindow* shown) {
            std::vector<std::string> out = w.check ? w.check(shown) : std::vector<std::string>();
            if (everyWindow)
                for (std::string& line : everyWindow(shown))
                    out.push_back(std::move(line));
            return out;
        };
        return LayoutFaults(w.make, c.fontScale, check, w.everyBookPage, w.release);
    }
    // Not empty, so a test that expects no faults fails on a misspelt name instead of passing with
    // nothing shown.
    return "  no window of that name in the walk\n";
}

// Compares wx's class registry with the names listed, so that a new window class cannot be
// forgotten in the walk.
std::vector<std::string> UnwalkedWindowClasses(const WalkedWindows& windows, const SkippedWindows& skipped)
{
    std::set<std::string> walked;
    for (const WalkedWindow& w : windows)
        walked.insert(w.name);
    for (const auto& [name, why] : skipped)
        walked.insert(name);
    std::set<std::string> bases;
    for (const std::string& name : walked) {
        // Null for a name that is no registered class, as with a window made directly; it then
        // covers no base classes.
        const wxClassInfo* info = wxClassInfo::FindClass(wxString::FromUTF8(name));
        // Follows the first base up to the root: with a listed class C derived from B and B from
        // A, both B and A are covered.
        for (const wxClassInfo* base = info ? info->GetBaseClass1() : nullptr; base; base = base->GetBaseClass1())
            bases.insert(wxString(base->GetClassName()).utf8_str().data());
    }
    std::vector<std::string> missing;
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info; info = info->GetNext()) {
        const std::string name = wxString(info->GetClassName()).utf8_str().data();
        // rfind from position 0 tests the beginning of the name alone, so "wx" further inside does
        // not leave a class out.
        if (!info->IsKindOf(wxCLASSINFO(wxWindow)) || name.rfind("wx", 0) == 0)
            continue;
        if (!walked.count(name) && !bases.count(name))
            missing.push_back(name);
    }
    return missing;
}

wxWindow* FitOwnerToPanel(wxFrame* owner, wxWindow* panel)
{
    // Sets the client area, not the outer size, so that the frame's borders take nothing from the
    // panel.
    owner->SetClientSize(panel->GetBestSize());
    return panel;
}

const wxSize StudioMainFrame::kStartSize(780, 450);

StudioMainFrame::StudioMainFrame(wxFrame* owner)
    : wxAuiMDIParentFrame(owner, wxID_ANY, "main", wxPoint(20, 20), kStartSize)
{
    // The frame owns the menu bar once it is set, and the menu bar owns its menu.
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, "&File");
    SetMenuBar(bar);
    Show();
}

bool StudioMainFrame::Destroy()
{
    // Goes through a copy of the list, as each deleted child takes itself out of the real one.
    // They are deleted at once, not by their own Destroy, so that they are gone before the frame's
    // destruction begins.
    for (wxWindow* w : wxWindowList(GetClientWindow()->GetChildren()))
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
            delete child;
    return wxAuiMDIParentFrame::Destroy();
}

std::vector<std::string> ColumnsHoldTheirTexts(wxListCtrl* list)
{
    std::vector<std::string> out;
    // Without this line an empty list would pass, as the loops below would find nothing to
    // measure.
    if (list->GetItemCount() == 0)
        out.push_back("the list shows no row");
    wxClientDC dc(list);
    // Texts have to be measured in the list's own font, which follows the scale it was made at.
    dc.SetFont(list->GetFont());
    for (int c = 0; c < list->GetColumnCount(); ++c)
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const wxString text = list->GetItemText(row, c);
            const int needed = dc.GetTextExtent(text).x;
            // Equal widths count as cut: a text 80 pixels wide needs a column of at least 81.
            if (list->GetColumnWidth(c) <= needed)
                out.push_back("column " + std::to_string(c) + " (" + std::to_string(list->GetColumnWidth(c)) +
                              " wide) cuts \"" + std::string(text.utf8_str()) + "\" (" + std::to_string(needed) +
                              ")");
        }
    return out;
}

int VisibleRows(wxWindow* list)
{
    // Another kind of window than a wxListBox gives a null pointer here and so -1.
    auto* box = dynamic_cast<wxListBox*>(list);
    return box ? box->GetCountPerPage() : -1;
}

} // namespace guitest
