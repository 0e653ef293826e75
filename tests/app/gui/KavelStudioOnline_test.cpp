// KavelStudio run as a program against the controller simulator on 127.0.0.1:
// its Run.dat points the link at the simulator, a project is on its command
// line, and the test drives it through the test display as a user does: the
// controller menu's download, with the questions answered by Enter in the
// real dialogs, then its upload; the output pane is read through its copy
// command.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "app/gui/frame/OutputListBox.h"
#include "app/shell/CommandIds.h"
#include "comm/device/DeviceRequests.h"
#include "comm/modbus/ModbusTypes.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/DevSeries.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/app/gui/online/LampRungs.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
// Xlib last: its macros would change the names of the headers above.
#include "tests/common/gui/ProgramWindows.h"

using guitest::XWatch;

namespace {

using Clock = std::chrono::steady_clock;
using TopLevel = XWatch::TopLevel;

const char* const kDownloadCaption = "Download(下载程序)";
const char* const kSelectionCaption = "选择下载对象";

// KavelStudio with its environment and arguments, its output into `log`.
std::string StudioCommand(const std::string& env, const std::string& args, const std::string& log)
{
    return env + "GDK_CORE_DEVICE_EVENTS=1 exec " + shelltest::KavelStudioPath() + " " + args + " >" +
           testutil::ShellQuote(log) + " 2>&1";
}

// Ends the test process with a failure when the test has not finished in
// time, so that a program that stops answering cannot hold the run; the last
// step named says where it stood.
class Watchdog
{
public:
    Watchdog(int seconds, const testutil::ShellProgram& program)
        : program_(program), thread_([this, seconds] { Watch(seconds); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Step(const std::string& step)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = step;
    }

private:
    void Watch(int seconds)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
            return;
        std::fprintf(stderr, "FAILED: the test did not finish within %d s; it stood at: %s\n", seconds,
                     step_.c_str());
        std::fflush(stderr);
        program_.Kill();
        std::_Exit(1);
    }

    const testutil::ShellProgram& program_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string step_ = "the start";
    std::thread thread_;
};

// Waits until the condition holds or the time is up.
template <class F>
bool WaitUntil(F done, int seconds)
{
    const auto limit = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class KavelStudioOnline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.ok());
        // A KV-M20 controller: the upload finds the project's model from its product block.
        sim.device().Update([](ctrlsim::ControllerState& c) {
            c.blocks[kDevBlockProduct].assign(100, 0);
            std::memcpy(c.blocks[kDevBlockProduct].data(), "KV-M20", 6);
        });
        port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        // The link's settings as the communication dialog leaves them.
        home.Write(home.editUnicode() + "/Run.dat", "[commSel]\neMode=" + std::to_string(MB_MODE_TCP) +
                                                        "\nm_sHost=127.0.0.1\nm_wPort=" + std::to_string(port) +
                                                        "\nTimerOutRec=300\n");
        projectPath = home.path() + "/Lamp.devx";
    }

    // A two-rung project saved where the program opens it, with the program
    // and source bytes a compile of it gives here.
    void SaveProject()
    {
        // The device descriptions give the model's code generator, as at the program's start.
        cfgMachine_LoadAll();
        shelltest::ShellEnv env;
        env.MakeFrame();
        ASSERT_NE(ConfigDoc_Create("KV-M20"), nullptr);
        // Made long before the download: the packed source the test compiles
        // and the one the program compiles carry a creation time unlike either
        // save time, and pack to the same length.
        CLadderDoc* doc = nullptr;
        {
            FixedClock made(1700000000);
            doc = env.NewProject();
        }
        onlinetest::FillLampRungs(*doc);
        ASSERT_TRUE(doc->SaveFile(wxString::FromUTF8(projectPath)));
        wxCommandEvent compile(wxEVT_MENU, Cmd::CompileProject);
        env.frame->GetEventHandler()->ProcessEvent(compile);
        const ByteBuf& prg = GetPrgBuf();
        program.assign(prg.begin(), prg.end());
        std::string output;
        for (const wxString& line : shelltest::Lines(env.frame->GetOutputPane()))
            output += std::string(line.utf8_str()) + "\n";
        env.DestroyFrame();
        guitest::Yield(100);  // the frame's window goes before the program's come
        cfgMachine_FreeAll();
        ConfigDoc_RemoveServices();
        ASSERT_FALSE(program.empty()) << output;
    }

    // The top-level window with this title, once it is there.
    Window WaitForTitle(const std::string& title, int seconds = 60)
    {
        return display.WaitFor([&](const TopLevel& t) { return t.title == title; }, seconds);
    }
    std::string Titles()
    {
        std::string out;
        for (const TopLevel& t : display.TopLevels())
            out += "[" + t.title + "] ";
        return out;
    }

    // Sends a key and waits for a top-level window that was not there before
    // (a menu opening); 0 if none came.
    Window KeyOpensWindow(Window to, const char* key, unsigned int modifiers = 0)
    {
        std::vector<Window> before;
        for (const TopLevel& t : display.TopLevels())
            before.push_back(t.id);
        display.Key(to, key, modifiers);
        return display.WaitFor(
            [&](const TopLevel& t) { return std::find(before.begin(), before.end(), t.id) == before.end(); }, 30);
    }

    // An item of the controller menu (the menu bar's third) chosen by its
    // mnemonic: F10 opens the bar's first menu, Right moves along it, Down
    // selects the menu's first item so that the mnemonic is the menu's, not
    // the bar's. Keys go to the open menus whichever window they are sent to.
    bool ControllerMenu(Window main, const char* mnemonic)
    {
        if (!KeyOpensWindow(main, "F10"))
            return false;
        for (int i = 0; i < 2; ++i)
            if (!KeyOpensWindow(main, "Right"))
                return false;
        display.Key(main, "Down");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        display.Key(main, mnemonic);
        return true;
    }

    // The output pane's lines: a click into the pane, then the pane's own
    // menu (context key) with its select-all and copy items; read back with
    // xclip.
    std::string PaneText(Window main)
    {
        // xclip stays behind to serve the emptied clipboard: not on the pipe the test reads.
        testutil::Run("xclip -selection clipboard -i </dev/null >/dev/null 2>&1");
        const TopLevel g = display.Geometry(main);
        // The pane lies along the bottom, right of the tree, above the status bar.
        display.Click(main, g.width * 3 / 4, g.height - 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (const char* item : {"s", "c"}) {  // select all, copy
            const Window menu = KeyOpensWindow(main, "Menu");
            if (!menu)
                return "(the pane's menu did not open)";
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            display.Key(main, item);
            WaitUntil([&] { return display.Geometry(menu).id == 0; }, 10);
        }
        std::string text;
        WaitUntil(
            [&] {
                text.clear();
                testutil::Run("timeout 5 xclip -selection clipboard -o 2>/dev/null", &text);
                return !text.empty();
            },
            10);
        return text;
    }

    bool Saved(Window main, const std::string& name)
    {
        const TopLevel g = display.Geometry(main);
        wxBitmap bmp(g.width, g.height, 24);
        wxMemoryDC mem(bmp);
        wxScreenDC screen;
        mem.Blit(0, 0, g.width, g.height, &screen, g.x, g.y);
        mem.SelectObject(wxNullBitmap);
        return !guitest::SaveScreenshot(bmp, name).empty();
    }

    std::vector<uint8_t> Area(int area) { return sim.device().State().areas[area].bytes; }

    shelltest::ShellHome home;
    ctrlsim::Simulator sim;
    XWatch display;
    int port = 0;
    std::string projectPath;
    std::vector<uint8_t> program;
};

} // namespace

TEST_F(KavelStudioOnline, DownloadAndUploadThroughTheMenuBar)
{
    SaveProject();
    testutil::ShellProgram studio(
        StudioCommand(shelltest::KavelStudioEnv(home), testutil::ShellQuote(projectPath), home.path() + "/studio.log"));
    ASSERT_TRUE(studio.started());
    Watchdog watchdog(420, studio);
    watchdog.Step("the main window");
    const Window main = WaitForTitle("KavelStudio - " + projectPath);
    ASSERT_NE(main, 0u) << "windows: " << Titles();

    // Download (the project is compiled first): the selection, stop and run
    // questions come up in turn and Enter takes each one's default.
    ASSERT_TRUE(ControllerMenu(main, "d")) << "the controller menu did not open; windows: " << Titles();
    watchdog.Step("the download selection");
    const Window selection = WaitForTitle(kSelectionCaption, 120);
    ASSERT_NE(selection, 0u) << "windows: " << Titles();
    display.Key(selection, "Return");
    for (const char* question : {"stop", "run"}) {
        watchdog.Step(std::string("the ") + question + " question");
        const Window box = WaitForTitle(kDownloadCaption, 120);
        ASSERT_NE(box, 0u) << "the " << question << " question; windows: " << Titles() << "\n" << PaneText(main);
        display.Key(box, "Return");
        ASSERT_TRUE(WaitUntil([&] { return display.Geometry(box).id == 0; }, 60)) << question;
    }
    watchdog.Step("the controller set running");
    ASSERT_TRUE(WaitUntil([&] { return sim.device().State().runState == 1; }, 120))
        << "the controller was not set running; windows: " << Titles();

    // The controller holds the project's program: the header's fields and the
    // code up to the header's length are the test's compile; the rest carries
    // the project's packed source, stamped with the time the program wrote it,
    // and the header's two sums cover it.
    const std::vector<uint8_t> area = Area(0);
    ASSERT_EQ(area.size(), program.size());
    ASSERT_GT(area.size(), 32u);
    const size_t codeEnd = std::min<size_t>(program[16] | (program[17] << 8), program.size());
    EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + 28),
              std::vector<uint8_t>(program.begin(), program.begin() + 28));
    EXPECT_EQ(std::vector<uint8_t>(area.begin() + 32, area.begin() + static_cast<ptrdiff_t>(codeEnd)),
              std::vector<uint8_t>(program.begin() + 32, program.begin() + static_cast<ptrdiff_t>(codeEnd)));
    EXPECT_FALSE(Area(4).empty());
    EXPECT_TRUE(Saved(main, "kavelstudio_after_download"));
    watchdog.Step("the output pane after the download");
    const std::string afterDownload = PaneText(main);
    EXPECT_NE(afterDownload.find("plc download plc prg download ok"), std::string::npos) << afterDownload;

    // Upload opens the controller's project untitled.
    const std::vector<uint8_t> downloaded = Area(0);
    EXPECT_TRUE(ControllerMenu(main, "u")) << "the controller menu did not open; windows: " << Titles();
    watchdog.Step("the uploaded project's window title");
    EXPECT_NE(WaitForTitle("KavelStudio - 上载Untitled-1.devx"), 0u) << "windows: " << Titles();
    watchdog.Step("the output pane after the upload");
    const std::string afterUpload = PaneText(main);
    EXPECT_NE(afterUpload.find("plc upload ok"), std::string::npos) << afterUpload;
    EXPECT_EQ(Area(0), downloaded) << "an upload writes nothing";

    watchdog.Step("the program's end after its window closed");
    display.Close(main);
    EXPECT_EQ(studio.Wait(60), 0) << "windows: " << Titles();
}
