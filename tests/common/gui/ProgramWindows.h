// The windows of a program the test started, seen through the test display:
// top-level windows by title, window maps, and key presses, clicks and closes
// sent to them. The program needs GDK_CORE_DEVICE_EVENTS=1 to take the keys and
// clicks (GTK reads sent events only as core events). The property, title and
// close request of a window are free functions too, for a connection of a
// test's own. Whether a window manager runs is WindowManagerRuns
// (tests/common/gui/WindowManager.h).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace guitest {

// A window's property of 32-bit items (windows, atoms, cardinals), at most
// `most` of them; none where the window has no such property of that type.
inline std::vector<unsigned long> WindowItems(::Display* d, Window w, const char* property, Atom type, long most = 1024)
{
    std::vector<unsigned long> items;
    Atom actual;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, most, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The window's title as the toolkit sets it (UTF-8), else its plain name.
inline std::string WindowTitle(::Display* d, Window w)
{
    std::string title;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Asks the window to close, as a window manager's close button does.
inline void CloseWindow(::Display* d, Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

class XWatch
{
public:
    struct TopLevel {
        Window id;
        std::string title;  // UTF-8
        int x, y, width, height;
    };

    XWatch() : d_(XOpenDisplay(nullptr))
    {
        if (d_) {
            XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
            XSync(d_, True);
        }
    }
    ~XWatch()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    bool ok() const { return d_ != nullptr; }
    // Windows mapped since the last call.
    int Mapped()
    {
        int n = 0;
        XSync(d_, False);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == MapNotify)
                ++n;
        }
        return n;
    }
    // The viewable top-level windows, in stacking order.
    std::vector<TopLevel> TopLevels()
    {
        std::vector<TopLevel> out;
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count))
            return out;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d_, children[i], &a) || a.map_state != IsViewable)
                continue;
            out.push_back({children[i], WindowTitle(d_, children[i]), a.x, a.y, a.width, a.height});
        }
        if (children)
            XFree(children);
        return out;
    }
    // The class part of a window's WM_CLASS, which desktop entries name; "" without one.
    std::string ClassOf(Window w)
    {
        XClassHint hint {};
        if (!XGetClassHint(d_, w, &hint))
            return std::string();
        const std::string name = hint.res_class ? hint.res_class : "";
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return name;
    }
    Window Find(const std::string& title)
    {
        return FindIf([&](const TopLevel& t) { return t.title == title; });
    }
    Window FindIf(const std::function<bool(const TopLevel&)>& match)
    {
        for (const TopLevel& t : TopLevels())
            if (match(t))
                return t.id;
        return 0;
    }
    // Waits up to `seconds` for a window the test accepts.
    Window WaitFor(const std::function<bool(const TopLevel&)>& match, int seconds)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (Window w = FindIf(match))
                return w;
            if (std::chrono::steady_clock::now() >= limit)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    TopLevel Geometry(Window w)
    {
        for (const TopLevel& t : TopLevels())
            if (t.id == w)
                return t;
        return {0, "", 0, 0, 0, 0};
    }
    // A key press and release; modifiers ControlMask, ShiftMask, Mod1Mask.
    void Key(Window w, const char* keysym, unsigned int modifiers = 0)
    {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = d_;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(d_);
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.state = modifiers;
        e.xkey.keycode = XKeysymToKeycode(d_, XStringToKeysym(keysym));
        XSendEvent(d_, w, True, KeyPressMask, &e);
        e.xkey.type = KeyRelease;
        XSendEvent(d_, w, True, KeyReleaseMask, &e);
        XFlush(d_);
    }
    // A click of the left button at a point of the window.
    void Click(Window w, int x, int y)
    {
        XEvent e{};
        e.xbutton.type = ButtonPress;
        e.xbutton.display = d_;
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d_);
        e.xbutton.time = CurrentTime;
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        XSendEvent(d_, w, True, ButtonPressMask, &e);
        e.xbutton.type = ButtonRelease;
        e.xbutton.state = Button1Mask;
        XSendEvent(d_, w, True, ButtonReleaseMask, &e);
        XFlush(d_);
    }
    // The window's type as its program gives it (_NET_WM_WINDOW_TYPE: "_NET_WM_WINDOW_TYPE_SPLASH",
    // "_NET_WM_WINDOW_TYPE_NORMAL"...); "" without one.
    std::string TypeOf(Window w)
    {
        std::string name;
        const std::vector<unsigned long> types = WindowItems(d_, w, "_NET_WM_WINDOW_TYPE", XA_ATOM, 1);
        if (!types.empty())
            if (char* atom = XGetAtomName(d_, Atom(types.front()))) {
                name = atom;
                XFree(atom);
            }
        return name;
    }
    // Waits up to `seconds` for a top-level window the test accepts to be
    // mapped, and answers it as soon as the server tells; the maps are taken
    // from those Mapped() counts.
    Window WaitForMap(const std::function<bool(const TopLevel&)>& match, int seconds)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type != MapNotify)
                    continue;
                const TopLevel t = Geometry(e.xmap.window);
                if (t.id && match(t))
                    return t.id;
            }
            if (std::chrono::steady_clock::now() >= limit)
                return 0;
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }
    // Asks the window to close, as a window manager's close button does.
    void Close(Window w) { CloseWindow(d_, w); }

private:
    ::Display* d_;
};

} // namespace guitest
