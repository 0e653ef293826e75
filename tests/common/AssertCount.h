// Counts the wx assertions reported while it lives, instead of letting them
// reach the default handler.
#pragma once

#include <wx/debug.h>

namespace testutil {

class AssertCount
{
public:
    AssertCount() : previous_(wxSetAssertHandler(&AssertCount::On)) { Counter() = 0; }
    ~AssertCount() { wxSetAssertHandler(previous_); }
    AssertCount(const AssertCount&) = delete;
    AssertCount& operator=(const AssertCount&) = delete;
    int Count() const { return Counter(); }

private:
    static int& Counter()
    {
        static int count = 0;
        return count;
    }
    static void On(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++Counter(); }
    wxAssertHandler_t previous_;
};

} // namespace testutil
