#include "tests/common/gui/SmallScreens.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/WaylandCompositor.h"
#include "tests/common/gui/WindowManager.h"

// Last: Xlib's macros (None, Bool, Status) would replace names of the headers above.
#include "tests/common/gui/ProgramWindows.h"

namespace guitest {

namespace {

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Runs `until` every tenth of a second until it holds (true) or `seconds` pass.
bool Poll(const std::function<bool()>& until, int seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!until()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// A program started by a shell on a thread of its own, as `env` runs it with
// the settings `environment` and `program` (more settings, the path and the
// arguments): its process id once the shell has given it, its end and its
// exit status.
class ProgramThread
{
public:
    ProgramThread(const std::string& environment, const std::string& program)
    {
        const std::string command = "echo $$ >" + testutil::ShellQuote(dir_.file("pid")) + "; exec env " +
                                    environment + " " + program + " >/dev/null 2>" +
                                    testutil::ShellQuote(dir_.file("err"));
        thread_ = std::thread([this, command] {
            status_ = testutil::Run(command);
            ended_ = true;
        });
    }
    ~ProgramThread()
    {
        if (thread_.joinable()) {
            Signal(SIGKILL);
            thread_.join();
        }
    }
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;

    bool Ended() const { return ended_; }
    pid_t Pid() const
    {
        std::string pid;
        return testutil::ReadFile(dir_.file("pid"), pid) ? pid_t(std::atoi(Trimmed(pid).c_str())) : 0;
    }
    // Running, not ended and waiting to be reaped.
    bool Running() const
    {
        std::string stat;
        const pid_t pid = Pid();
        if (ended_ || pid <= 0 || !testutil::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
            return false;
        const size_t paren = stat.rfind(')');
        return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
    }
    void Signal(int signal) const
    {
        if (const pid_t pid = Pid(); pid > 0 && !ended_)
            kill(pid, signal);
    }
    // Waits for the end (killing the program after `seconds`); its exit status.
    int Join(int seconds = 120)
    {
        if (!Poll([this] { return Ended(); }, seconds))
            Signal(SIGKILL);
        thread_.join();
        return status_;
    }
    std::string Errors() const
    {
        std::string text;
        testutil::ReadFile(dir_.file("err"), text);
        return text;
    }

private:
    testutil::TempDir dir_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    int status_ = -1;
};

// Takes screenshots until five in a row are alike (the program has drawn what
// it shows and stays so for half a second; at most ten seconds), and saves the
// last as `shot`. For the eye only: no check depends on it.
std::string SaveSettledScreenshot(const std::function<wxImage()>& take, const std::string& shot)
{
    wxImage last = take();
    int alike = 1;
    for (int i = 0; i < 100 && last.IsOk() && alike < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wxImage next = take();
        if (!next.IsOk())
            break;
        const bool same = next.GetSize() == last.GetSize() &&
                          std::equal(next.GetData(), next.GetData() + 3 * next.GetWidth() * next.GetHeight(),
                                     last.GetData());
        alike = same ? alike + 1 : 1;
        last = next;
    }
    return last.IsOk() ? SaveScreenshot(wxBitmap(last), shot) : std::string();
}

// The managed window titled `title` (the window manager's client list); 0 when none.
Window ClientTitled(::Display* d, const std::string& title)
{
    for (unsigned long w : WindowItems(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW))
        if (WindowTitle(d, Window(w)) == title)
            return Window(w);
    return 0;
}

// The window with the manager's frame: the child of the root that holds `w`.
wxRect FrameOf(::Display* d, Window w)
{
    const Window rootWindow = DefaultRootWindow(d);
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return wxRect();
        if (children)
            XFree(children);
        if (parent == rootWindow)
            break;
        w = parent;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return wxRect();
    return wxRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

// The window itself (without the manager's frame), in the root's coordinates.
wxRect PlaceOf(::Display* d, Window w)
{
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(d, w, &a) || !XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(x, y, a.width, a.height);
}

bool Maximised(::Display* d, Window w)
{
    const std::vector<unsigned long> state = WindowItems(d, w, "_NET_WM_STATE", XA_ATOM);
    auto has = [&](const char* name) {
        return std::find(state.begin(), state.end(), XInternAtom(d, name, False)) != state.end();
    };
    return has("_NET_WM_STATE_MAXIMIZED_HORZ") && has("_NET_WM_STATE_MAXIMIZED_VERT");
}

wxImage ScreenImage(const wxSize& size)
{
    wxBitmap shot(size.x, size.y, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return shot.ConvertToImage();
}

// Wayland: where weston's scene graph shows the top-level window `title` of
// process `pid`; an empty rectangle where it has none.
wxRect ViewOf(const std::string& graph, const std::string& title, pid_t pid)
{
    const std::regex view("role xdg_toplevel, PID " + std::to_string(pid) +
                          ",[^\\n]*top-level window '([^'\\n]*)'[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                          "\\((-?\\d+), (-?\\d+)\\)");
    for (std::sregex_iterator it(graph.begin(), graph.end(), view), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1] != title)
            continue;
        const int x0 = std::stoi(m[2]), y0 = std::stoi(m[3]), x1 = std::stoi(m[4]), y1 = std::stoi(m[5]);
        return wxRect(x0, y0, x1 - x0, y1 - y0);
    }
    return wxRect();
}

// The panel's height: the view of weston's desktop shell that is its panel.
int PanelHeight(const std::string& graph)
{
    std::smatch m;
    static const std::regex panel("panel for output[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                                  "\\((-?\\d+), (-?\\d+)\\)");
    return std::regex_search(graph, m, panel) ? std::stoi(m[4]) - std::stoi(m[2]) : 0;
}

} // namespace

int RunSelfOnScreen(const std::string& screen, const std::string& filter, const std::string& env, std::string& out)
{
    return testutil::Run("KAVEL_XVFB_SCREEN=" + screen + " " + env + " " +
                             testutil::ShellQuote(testutil::TestsDir() + "/common/gui/run-on-xvfb.sh") + " " +
                             testutil::ShellQuote(testutil::SelfProgram()) + " --gtest_filter=" + filter + " 2>&1",
                         &out);
}

ScreenPlacement PlaceMaximisedWithWindowManager(const std::string& program, const std::string& title,
                                                const std::string& shot)
{
    ScreenPlacement placed;
    WindowManager manager;
    if (!manager.Start())
        return placed;
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return placed;
    placed.screen = wxRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    ProgramThread run("", program);
    Window client = 0;
    // Until the window fills the work area: on the way GTK may ask for more
    // for a moment, before it knows the manager's frame (which then holds
    // more of the window than it shows).
    Poll(
        [&] {
            if (run.Ended())
                return true;
            client = ClientTitled(d, title);
            if (!client || !Maximised(d, client))
                return false;
            const std::vector<unsigned long> area =
                WindowItems(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL);
            placed.workArea = area.size() >= 4 ? wxRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]))
                                               : placed.screen;
            placed.frame = FrameOf(d, client);
            placed.window = PlaceOf(d, client);
            placed.maximised = placed.frame.width >= placed.workArea.width &&
                               placed.frame.height >= placed.workArea.height;
            return placed.frame == placed.workArea && placed.frame.Contains(placed.window);
        },
        60);
    if (placed.maximised)
        placed.screenshot = SaveSettledScreenshot([&] { return ScreenImage(placed.screen.GetSize()); }, shot);
    if (client && run.Running())
        CloseWindow(d, client);
    else
        run.Signal(SIGTERM);
    placed.exitStatus = run.Join();
    placed.errors = run.Errors();
    XCloseDisplay(d);
    return placed;
}

WaylandRun RunOnWaylandOutput(const std::string& program, const std::string& title, int width, int height,
                              const std::string& shot)
{
    WaylandRun result;
    result.output = wxRect(0, 0, width, height);
    WaylandCompositor weston(WaylandOutput{width, height, true});
    result.compositor = weston.Start();
    if (!result.compositor) {
        result.compositorLog = weston.Log();
        return result;
    }
    {
        ProgramThread run("-u DISPLAY GDK_BACKEND=wayland " + weston.Environment(), program);
        Poll(
            [&] {
                if (run.Ended())
                    return true;
                const pid_t pid = run.Pid();
                if (pid <= 0)
                    return false;
                const std::string graph = weston.SceneGraph();
                result.window = ViewOf(graph, title, pid);
                const int panel = PanelHeight(graph);
                result.shown = !result.window.IsEmpty() &&
                               result.window == wxRect(0, panel, width, height - panel);
                return result.shown;
            },
            120);
        result.runningWhenShown = result.shown && run.Running();
        if (result.shown) {
            const testutil::TempDir dir;
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            result.screenshot = SaveSettledScreenshot(
                [&] {
                    wxImage image;
                    if (weston.Screenshot(dir.file("output.png")))
                        image.LoadFile(dir.file("output.png"), wxBITMAP_TYPE_PNG);
                    return image;
                },
                shot);
        }
        run.Signal(SIGTERM);
        result.exitStatus = run.Join();
        result.errors = run.Errors();
    }
    result.compositorLog = weston.Log();
    return result;
}

} // namespace guitest
