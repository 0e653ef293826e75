// The test display's clipboard, served by xclip.
#pragma once

#include <string>

namespace guitest {

// Puts `data` on the clipboard as `target`, served by xclip, and runs the event
// loop until the clipboard answers with it: xclip takes the clipboard after it
// has returned, and until then an earlier owner (this program among them)
// still answers. False when it never does.
bool PutOnClipboard(const std::string& data, const std::string& target = "UTF8_STRING");

// Puts `data` on the clipboard as `target`, served by xclip, without running
// this program's events: it returns once the display names xclip the owner
// (asked on a connection of its own), so when this program owned the
// clipboard, the notice that it lost it waits unread. False when xclip never
// becomes the owner.
bool TakeClipboardUnseen(const std::string& data, const std::string& target = "UTF8_STRING");

} // namespace guitest
