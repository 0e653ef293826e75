/*
 * Sends the reset as X requests over a short-lived connection of its own, so no toolkit has to
 * run.
 */
#include "tests/common/gui/DisplayState.h"

#include <X11/Xlib.h>

namespace guitest {

bool ResetDisplayState()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    // With None as source the move is unconditional; relative to the root, a 1280 by 1024 screen
    // gives 640, 512.
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, screen) / 2,
                 DisplayHeight(display, screen) / 2);
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    for (const char* name : {"CLIPBOARD", "PRIMARY"})
        XSetSelectionOwner(display, XInternAtom(display, name, False), None, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace guitest
