/*
 * Drives the wx event loop from test code and observes the results. Waiting rests on Yield, which
 * handles events in the calling thread: YieldUntil repeats it until a condition holds, and the
 * waits for input, focus, counted events and commands build on one of the two. Event handlers can
 * therefore run inside these waits. Wx assertions reach the AssertCatcher named by one global
 * pointer, or become test failures when there is none.
 */
#include "tests/common/gui/GuiTestUtil.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>

#include "tests/common/TestUtil.h"

namespace guitest {

void Yield(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The time is checked after the body, so Yield(0) still makes one full pass, without sleeping.
    do {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

bool Enabled(wxWindow* window, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
    // When no handler called Enable on the event, the child's own state answers; `id` must then
    // name a child of `window`.
    return event.GetSetEnabled() ? event.GetEnabled() : window->FindWindow(id)->IsEnabled();
}

bool ControlEnabled(wxWindow* window, int id)
{
    wxWindow* control = window->FindWindow(id);
    wxUpdateUIEvent event(id);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
    return event.GetSetEnabled() ? event.GetEnabled() : control->IsEnabled();
}

bool YieldUntil(const std::function<bool()>& done, int limitSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!done()) {
        // The condition gets a last look after the deadline, as it may have come true since the
        // loop tested it.
        if (std::chrono::steady_clock::now() >= end)
            return done();
        Yield(5);
    }
    return true;
}

bool SettleInput(wxUIActionSimulator& sim, int limitSeconds)
{
    const wxPoint at = wxGetMousePosition();
    // Moving to the place it already has would give no motion, so the pointer steps one pixel
    // aside and back: from x 10 to 9, from x 0 to 1.
    const wxPoint aside = at + wxPoint(at.x > 0 ? -1 : 1, 0);
    for (const wxPoint& p : {aside, at}) {
        sim.MouseMove(p);
        if (!YieldUntil([&] { return wxGetMousePosition() == p; }, limitSeconds))
            return false;
    }
    // The pointer's position came back on the program's own connection, after
    // every event the display made before it.
    if (Display* display = wxGetX11Display())
        XSync(display, False);
    // XSync with False keeps the events it read in the queue; this pass handles them.
    Yield();
    return true;
}

bool WaitForKeyboardFocus(wxWindow* top, int limitSeconds)
{
    return YieldUntil(
        [top] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && wxGetTopLevelParent(focus) == top;
        },
        limitSeconds);
}

EventCounter::EventCounter(wxEventType type, const wxWindow* window) : type_(type), window_(window)
{
    wxEvtHandler::AddFilter(this);
}

EventCounter::~EventCounter()
{
    wxEvtHandler::RemoveFilter(this);
}

int EventCounter::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == type_ && (!window_ || event.GetEventObject() == window_))
        ++count_;
    // Event_Skip lets the event go on to its usual handlers, so counting changes nothing.
    return Event_Skip;
}

bool EventCounter::WaitForMoreThan(int seen, int limitSeconds) const
{
    return YieldUntil([&] { return count_ > seen; }, limitSeconds);
}

std::string ScreenshotDir()
{
    const std::string dir = testutil::BuildDir() + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

wxBitmap Capture(wxWindow* win)
{
    const wxSize size = win->GetClientSize();
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC mem(bmp);
    wxClientDC dc(win);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // A bitmap must leave the memory DC before it is used elsewhere.
    mem.SelectObject(wxNullBitmap);
    return bmp;
}

std::string SaveScreenshot(const wxBitmap& bmp, const std::string& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const std::string path = ScreenshotDir() + "/" + name + ".png";
    return bmp.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

int RunPumping(const std::string& command, std::string* out, const std::string* input)
{
    std::atomic<bool> done{false};
    int rc = -1;
    // The command runs in a worker so that this thread keeps answering events, which a command
    // reading this program's clipboard waits for. The lambda holds references to locals, hence the
    // join before returning.
    std::thread worker([&]() {
        rc = testutil::Run(command, out, input);
        done = true;
    });
    while (!done)
        Yield(5);
    worker.join();
    return rc;
}

namespace {
AssertCatcher* g_catcher = nullptr;

void OnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                const wxString& msg)
{
    ReportAssert(wxString::Format("%s:%d %s: %s %s", file, line, func, cond, msg).ToStdString());
}
} // namespace

void ReportAssert(const std::string& text)
{
    if (g_catcher)
        g_catcher->messages_.push_back(text);
    else
        ADD_FAILURE() << "wx assertion: " << text;
}

AssertCatcher::AssertCatcher() : previous_(g_catcher)
{
    // Catchers nest like a stack: the newest collects, and its destructor puts the previous one
    // back, so they must end in reverse order.
    g_catcher = this;
}

AssertCatcher::~AssertCatcher()
{
    g_catcher = previous_;
}

void InstallAssertHandler()
{
    wxSetAssertHandler(OnWxAssert);
}

} // namespace guitest
