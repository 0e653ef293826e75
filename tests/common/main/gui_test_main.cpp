// Main of the GUI test programs: a wxApp made before wxEntryStart, then GoogleTest.
// Listing tests needs no display, so wx is not started for --gtest_list_tests.
// wx assertions fail the test that raised them instead of opening a dialog.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "support/platform/GtkBackend.h"
#include "tests/common/gui/DisplayState.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    guitest::ResetDisplayState();
    // The display backend the programs choose.
    GtkBackend_Choose();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    if (!wxTheApp->CallOnInit())
        return 2;
    guitest::InstallAssertHandler();
    int rc;
    {
        // An active event loop, as in the program, so that pending events
        // (paints, clipboard requests, timers) run when a test yields.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        rc = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
