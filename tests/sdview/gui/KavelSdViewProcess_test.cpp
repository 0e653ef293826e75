// KavelSdView run as a program on the test display: its command line, its
// folders and its end when the window is closed.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

namespace {

std::string Program() { return testutil::BuildDir() + "/bin/KavelSdView"; }

// GTK keeps memory until exit; the program's leaks are not what these tests look at.
std::string Env(const std::string& home)
{
    return "ASAN_OPTIONS=detect_leaks=0 KAVEL_HOME=" + testutil::ShellQuote(home) + " ";
}

// Watches the display for windows being mapped.
class XWatch
{
public:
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
    bool ok() const { return d_ != nullptr; }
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
    // The top-level window named `name`, or 0.
    Window Find(const std::string& name)
    {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* title = nullptr;
                if (XFetchName(d_, children[i], &title) && title) {
                    if (name == title)
                        found = children[i];
                    XFree(title);
                }
            }
            if (children)
                XFree(children);
        }
        return found;
    }
    // What the close box of a window manager sends.
    void Close(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    ::Display* d_;
};

// Starts the program, waits for its window, closes it; the program's exit status.
int RunAndClose(const std::string& args, const std::string& home)
{
    XWatch display;
    if (!display.ok())
        return -100;
    int rc = -1;
    std::thread run([&] { rc = testutil::Run(Env(home) + Program() + " " + args + " >/dev/null 2>&1"); });
    Window w = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!w && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        w = display.Find("sdfilefram");
    }
    if (w) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.Close(w);
    }
    run.join();
    return w ? rc : -101;
}

} // namespace

TEST(KavelSdViewProgram, CommandLineErrorsPrintTheUsageAndOpenNoWindow)
{
    testutil::TempDir home;
    XWatch display;
    ASSERT_TRUE(display.ok());
    display.Mapped();
    for (const char* args : {"--help", "-x", "230101", "-p"}) {
        SCOPED_TRACE(args);
        std::string out;
        const int rc = testutil::Run(Env(home.path()) + Program() + " " + args + " 2>&1 >/dev/null", &out);
        EXPECT_NE(rc, 0);
        EXPECT_NE(out.find("Usage: KavelSdView [-p <str>]"), std::string::npos) << out;
        EXPECT_NE(out.find("path of configFile"), std::string::npos) << out;
        EXPECT_EQ(display.Mapped(), 0);
    }
    EXPECT_FALSE(fs::exists(home.file("KavelSD_Export")));
}

TEST(KavelSdViewProgram, StartsInItsFoldersAndEndsWhenClosed)
{
    testutil::TempDir home;
    EXPECT_EQ(RunAndClose("", home.path()), 0);
    EXPECT_TRUE(fs::is_directory(home.file("KavelSD_Export/cfgLocale")));
    EXPECT_TRUE(fs::is_directory(home.file("sdexcelCfg")));

    const std::string dir = home.file("given");
    EXPECT_EQ(RunAndClose("-p " + testutil::ShellQuote(dir), home.path()), 0);
    EXPECT_TRUE(fs::is_directory(dir + "/cfgLocale"));
    EXPECT_FALSE(fs::exists(dir + "/sdexcelCfg")) << "the format sets stay in the data folder";
    EXPECT_EQ(RunAndClose("--path=" + testutil::ShellQuote(dir), home.path()), 0);
}
