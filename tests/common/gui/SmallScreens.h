// The programs on small screens: where a program's main window lies on an X
// display with a window manager that maximises it, and whether the program
// starts and runs on a small Wayland output, whose compositor ends a client
// whose maximised window does not take the size it is given.
#pragma once

#include <string>

#include <wx/gdicmn.h>

namespace guitest {

// Runs the test `filter` of this test program again on an X display of its
// own whose screen is `screen` (WIDTHxHEIGHTxDEPTH), with the shell
// assignments `env`; its exit status, and its output in `out`.
int RunSelfOnScreen(const std::string& screen, const std::string& filter, const std::string& env, std::string& out);

// A program's main window as a window manager placed it.
struct ScreenPlacement {
    bool maximised = false;  // the manager maximised it, to the work area's size or beyond
    wxRect screen;           // the root window
    wxRect workArea;         // the manager's work area
    wxRect frame;            // the window with the manager's frame, in the root's coordinates
    wxRect window;           // the window itself, in the root's coordinates
    std::string screenshot;  // the screen then: a png in the screenshot folder
    int exitStatus = -1;     // once closed as the manager's close button does
    std::string errors;      // the program's standard error
};

// Starts openbox on the test display, then `program` (what the shell's `env`
// runs: settings, the path and arguments), waits (up to a minute) until its
// top-level window `title` is maximised and fills the manager's work area
// (the window inside its frame),
// takes a screenshot named `shot`, closes the window and waits for the
// program's end.
ScreenPlacement PlaceMaximisedWithWindowManager(const std::string& program, const std::string& title,
                                                const std::string& shot);

// A program's run as a client of a headless weston.
struct WaylandRun {
    bool compositor = false;  // weston started
    bool shown = false;       // a top-level window `title` of the program came to fill the output below its panel
    wxRect output;            // the output
    wxRect window;            // where the compositor shows that window
    bool runningWhenShown = false;
    std::string screenshot;   // the output then: a png in the screenshot folder
    int exitStatus = -1;      // after SIGTERM once shown (-1: ended by the signal), or when it ended alone
    std::string errors;       // the program's standard error
    std::string compositorLog;
};

// Starts weston's headless backend with one output of `width` by `height`,
// runs `program` (as above) as its Wayland client (no DISPLAY,
// GDK_BACKEND=wayland), waits until its top-level window `title` fills the
// output below the panel, takes a screenshot named `shot`, and ends the
// program with SIGTERM.
WaylandRun RunOnWaylandOutput(const std::string& program, const std::string& title, int width, int height,
                              const std::string& shot);

} // namespace guitest
