// Sanitizer defaults of the test programs, and the test environment.
// GUI programs also suppress the memory GTK, GLib, WebKit, fontconfig and the X
// libraries keep until exit, all programs what glibc's locale loader keeps; our
// own code is never suppressed.
#include <cstdlib>

extern "C" {

// GTK parses its theme's style sheet with strspn over the rest of the sheet;
// with strict string checks each call measures the whole text again, which made
// every GUI test process spend seconds in start-up and clean-up. Our code calls
// no strspn or strcspn, so the GUI programs leave those two unintercepted.
const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
#ifdef KAVEL_GUI_TESTS
           ":intercept_strspn=0"
           // Matching the libraries' leaks to their suppressions would load the
           // debug information of the program and every library at each exit:
           // the GUI programs report addresses, which run-on-xvfb.sh names.
           ":symbolize=0"
#endif
        ;
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// glibc's tzset frees and copies the zone's name under a lock of its own, which
// ThreadSanitizer does not see: two threads writing the time of a generated
// file would show as a race. wxWidgets makes a lock of its logging when a
// thread first logs, inside the library, which is not instrumented: two
// threads logging for the first time at once would show its making as a race.
const char* __tsan_default_suppressions()
{
    return "race:tzset_internal\n"
           "race:wxMutex::wxMutex\n";
}

const char* __lsan_default_suppressions()
{
    return
#ifdef KAVEL_GUI_TESTS
           "leak:libgtk-3\n"
           "leak:libgdk-3\n"
           "leak:libglib-2\n"
           "leak:libgobject-2\n"
           "leak:libgio-2\n"
           "leak:libfontconfig\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libharfbuzz\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libatk\n"
           "leak:libatspi\n"
           "leak:libdbus\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libgdk_pixbuf\n"
           "leak:libjavascriptcoregtk\n"
           "leak:libwebkit2gtk\n"
           "leak:libpixman\n"
           "leak:libfreetype\n"
           "leak:libgdk_pixbuf\n"
#endif
           // glibc's locale loader, when LOCPATH names a folder without the locale
           "leak:__argz_add_sep\n";
}
}

namespace {
// The test environment: program data under the build tree, C locale for
// numbers, no accessibility bus for GTK. The display backend is the one the
// programs choose (the main's GtkBackend_Choose): X11 on the test's X server.
struct TestEnvironment {
    TestEnvironment()
    {
        setenv("KAVEL_HOME", KAVEL_BUILD_DIR "/testhome", 0);
        setenv("LC_NUMERIC", "C", 1);
#ifdef KAVEL_GUI_TESTS
        setenv("NO_AT_BRIDGE", "1", 1);
#endif
    }
} g_testEnvironment;
} // namespace
