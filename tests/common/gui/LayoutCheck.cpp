#include "tests/common/gui/LayoutCheck.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checklst.h>
#include <wx/control.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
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
    static auto get = reinterpret_cast<SettingsGetter>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    return get ? get() : nullptr;
}

std::string DefaultFontName()
{
    static std::string name;
    if (name.empty()) {
        auto get = reinterpret_cast<ObjectGet>(dlsym(RTLD_DEFAULT, "g_object_get"));
        auto freeText = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
        char* text = nullptr;
        if (void* settings = GtkSettings(); settings && get)
            get(settings, "gtk-font-name", &text, nullptr);
        name = text ? text : "Sans 10";
        if (text && freeText)
            freeText(text);
    }
    return name;
}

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
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return text->IsMultiLine();
    if (auto* label = dynamic_cast<wxStaticText*>(w))
        return label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return dynamic_cast<wxScrollHelperBase*>(w) != nullptr;
}

// Windows whose children are their own business: controls made of other
// controls (a generic date picker, a grid), but not boxes and books, whose
// children are the program's.
bool Composite(wxWindow* w)
{
    if (dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxBookCtrlBase*>(w))
        return false;
    return dynamic_cast<wxControl*>(w) || dynamic_cast<wxGrid*>(w) || dynamic_cast<wxHtmlWindow*>(w);
}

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
        if (!scrolled && !frameBar && (r.x < 0 || r.y < 0 || r.GetRight() >= client.x || r.GetBottom() >= client.y))
            out.push_back(here + ": rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                          SizeText(r.GetSize()) + " leaves the client area " + SizeText(client));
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

bool IsGtkMessage(const std::string& line)
{
    static const char* const kinds[] = {"-CRITICAL **", "-WARNING **"};
    for (const char* k : kinds)
        if (line.find(k) != std::string::npos)
            return true;
    return false;
}

} // namespace

void SetFontScale(double scale)
{
    const std::string base = DefaultFontName();
    const size_t space = base.find_last_of(' ');
    double size = 10;
    std::string family = base;
    if (space != std::string::npos) {
        size = std::atof(base.c_str() + space + 1);
        family = base.substr(0, space);
    }
    if (size <= 0)
        size = 10;
    std::ostringstream name;
    name << family << ' ' << std::lround(size * scale);
    auto set = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (void* settings = GtkSettings(); settings && set)
        set(settings, "gtk-font-name", scale == 1.0 ? base.c_str() : name.str().c_str(), nullptr);
    Yield();
}

std::vector<std::string> CutControls(wxWindow* top)
{
    std::vector<std::string> out;
    Walk(top, Describe(top), out);
    return out;
}

StderrCatcher::StderrCatcher()
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    const int out = saved_;
    const int in = ends[0];
    // Everything still reaches the real standard error at once, so that a
    // crash report is not lost.
    reader_ = std::thread([this, in, out] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(in, buffer, sizeof buffer);
            if (n <= 0)
                break;
            (void)!write(out, buffer, static_cast<size_t>(n));
            text_.append(buffer, static_cast<size_t>(n));
        }
        close(in);
    });
}

StderrCatcher::~StderrCatcher()
{
    Stop();
}

void StderrCatcher::Stop()
{
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    dup2(saved_, 2); // closes the pipe's last writer: the reader ends
    if (reader_.joinable())
        reader_.join();
    close(saved_);
    saved_ = -1;
}

std::vector<std::string> StderrCatcher::GtkMessages()
{
    Stop();
    std::vector<std::string> out;
    std::istringstream lines(text_);
    for (std::string line; std::getline(lines, line);)
        if (IsGtkMessage(line))
            out.push_back(line);
    return out;
}

LayoutResult ShowAndCheck(const std::function<wxWindow*()>& make, bool destroy)
{
    LayoutResult result;
    StderrCatcher catcher;
    wxWindow* win = make();
    if (!win) {
        result.cut.push_back("the window was not made");
        result.gtk = catcher.GtkMessages();
        return result;
    }
    wxWindow* top = wxGetTopLevelParent(win);
    if (!top)
        top = win;
    top->Show();
    win->Show();
    // Until the window is on the screen and its size no longer changes.
    for (int round = 0; round < 1000 && !win->IsShownOnScreen(); ++round)
        Yield(1);
    wxSize last;
    for (int stable = 0, round = 0; stable < 3 && round < 200; ++round) {
        Yield();
        const wxSize now = win->GetSize();
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    result.cut = CutControls(win);
    if (destroy) {
        if (top != win)
            top->Destroy();
        else
            win->Destroy();
        Yield();
    }
    result.gtk = catcher.GtkMessages();
    return result;
}

std::string LayoutFaults(const std::function<wxWindow*(wxFrame* owner)>& make, double fontScale,
                         const std::function<std::vector<std::string>(wxWindow*)>& check)
{
    SetFontScale(fontScale);
    wxFrame* owner = nullptr;
    wxWindow* made = nullptr;
    std::vector<std::string> own;
    LayoutResult result = ShowAndCheck(
        [&]() -> wxWindow* {
            owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(200, 150));
            owner->Show();
            made = make(owner);
            return made;
        },
        false);
    if (made && check)
        own = check(made);
    // The window and anything else the owner holds.
    for (wxWindow* w : wxTopLevelWindows)
        if (w != owner && w->GetParent() == owner)
            w->Destroy();
    if (owner)
        owner->Destroy();
    Yield();
    SetFontScale(1.0);
    std::string faults;
    for (const std::string& line : result.cut)
        faults += "  cut: " + line + "\n";
    for (const std::string& line : own)
        faults += "  cut: " + line + "\n";
    for (const std::string& line : result.gtk)
        faults += "  gtk: " + line + "\n";
    return faults;
}

int VisibleRows(wxWindow* list)
{
    auto* box = dynamic_cast<wxListBox*>(list);
    return box ? box->GetCountPerPage() : -1;
}

} // namespace guitest
