// The state a test display is left in between test programs.
#pragma once

namespace guitest {

// Puts the test display as a server just started has it: the pointer in the
// middle of the screen, the keyboard focus following the pointer, no owner of
// the clipboard or the primary selection. A display lent by the pool of
// run-on-xvfb.sh has served test programs before. False without a display.
bool ResetDisplayState();

} // namespace guitest
