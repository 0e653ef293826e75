#include "tests/common/gui/Clipboard.h"

#include <chrono>
#include <thread>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"

// Last: its macros (None, Bool, Status) would rename names of the headers above.
#include <X11/Xlib.h>

namespace guitest {

bool PutOnClipboard(const std::string& data, const std::string& target)
{
    const std::string selection = "xclip -selection clipboard -t " + target;
    if (RunPumping(selection + " -i >/dev/null 2>&1", nullptr, &data) != 0)
        return false;
    return YieldUntil([&] {
        std::string out;
        return RunPumping(selection + " -o 2>/dev/null", &out) == 0 && out == data;
    });
}

bool TakeClipboardUnseen(const std::string& data, const std::string& target)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboard);
    // xclip takes the selection and leaves a child serving it; the child
    // needs nothing of this program.
    bool taken = testutil::Run("xclip -selection clipboard -t " + target + " -i >/dev/null 2>&1", nullptr, &data) == 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (taken) {
        const Window owner = XGetSelectionOwner(display, clipboard);
        if (owner != None && owner != before)
            break;
        if (std::chrono::steady_clock::now() >= end)
            taken = false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
    return taken;
}

} // namespace guitest
