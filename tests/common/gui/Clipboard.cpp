#include "tests/common/gui/Clipboard.h"

#include "tests/common/gui/GuiTestUtil.h"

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

} // namespace guitest
