// KavelStudio's application run as a program on the test display with the
// session on a private D-Bus daemon (stand-ins of the login manager and the
// desktop portal) and the controller simulator: SIGTERM and SIGHUP end it
// without a question, with its settings written, its link closed and its
// project not saved, also while its save question is open or its start-up
// splash is up; its inhibitors are held again when the bus comes back; the
// keep-awake inhibitor is held from its start to its end;
// once its session services have stopped, the signals end it as they end any
// program.
#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "comm/modbus/ModbusTypes.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/common/ShellHome.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/PrivateBus.h"
#include "tests/common/TestUtil.h"
// Xlib last: its macros would change the names of the headers above.
#include "tests/common/gui/ProgramWindows.h"

using guitest::XWatch;
using testutil::PrivateBus;

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
bool WaitUntil(F done, int seconds = 60)
{
    const auto limit = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class SessionEndProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.ok());
        ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
        ASSERT_TRUE(bus.StartStandIns(true, true));
        port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        WriteSettings();
        project = home.path() + "/Session.devx";
        {
            ShippedModels models;
            CLadderDoc doc;
            doc.SetPlcType(8);
            ASSERT_TRUE(doc.InitNew());
            ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(project)));
        }
        ASSERT_TRUE(testutil::ReadFile(project, projectBytes));
    }

    // The link's settings as the communication dialog leaves them, and no
    // Edit_Unicode.dat: what the program writes shows.
    void WriteSettings()
    {
        home.Write(home.editUnicode() + "/Run.dat", "[commSel]\neMode=" + std::to_string(MB_MODE_TCP) +
                                                        "\nm_sHost=127.0.0.1\nm_wPort=" + std::to_string(port) +
                                                        "\nTimerOutRec=3000\n");
        std::filesystem::remove(home.editUnicode() + "/Edit_Unicode.dat");
    }

    // The scripted application (or KavelStudio itself) on the project, with the session's buses.
    std::string Command(const std::string& program, const std::string& script) const
    {
        return shelltest::KavelStudioEnv(home) + buses.ShellPrefix() + "KAVEL_SCRIPT=" + script + " exec " + program +
               " " +
               testutil::ShellQuote(project) + " >" + testutil::ShellQuote(home.path() + "/program.log") + " 2>&1";
    }
    std::string Scripted() const { return testutil::BuildDir() + "/bin/ScriptedKavelStudio"; }
    std::string Log() const
    {
        std::string text;
        testutil::ReadFile(home.path() + "/program.log", text);
        return text;
    }
    static bool IsMain(const XWatch::TopLevel& t) { return t.title.find("KavelStudio - ") == 0; }
    Window MainWindow() { return display.WaitFor(IsMain, 120); }
    bool IsSplash(const XWatch::TopLevel& t) { return display.TypeOf(t.id) == "_NET_WM_WINDOW_TYPE_SPLASH"; }

    // On line, the project modified, every inhibitor of a running program held.
    bool Running()
    {
        return WaitUntil(
            [&] {
                return sim.TcpClients() == 1 && bus.HeldCount("logind", "sleep") == 1 &&
                       bus.HeldCount("logind", "shutdown") == 1 && bus.HeldCount("portal", "1") == 1 &&
                       bus.HeldCount("portal", "4") == 1;
            },
            120);
    }

    // What an end by a signal leaves: both settings files written (the link's
    // settings and the recent files with the project), the link closed, the
    // project as it was, every inhibitor let go.
    void ExpectEndedCleanly()
    {
        auto run = shelltest::IniValues(home.editUnicode() + "/Run.dat");
        EXPECT_EQ(run["commSel/m_wPort"], std::to_string(port));
        EXPECT_TRUE(run.count("cfg_ladder/G_RUNG_INIT_NUM_ROWS")) << "Run.dat was not written";
        EXPECT_EQ(shelltest::IniValues(home.editUnicode() + "/Edit_Unicode.dat")["FileHistory/file0"], project);
        EXPECT_TRUE(WaitUntil([&] { return sim.TcpClients() == 0; }));
        std::string now;
        ASSERT_TRUE(testutil::ReadFile(project, now));
        EXPECT_TRUE(now == projectBytes) << "the project was saved";
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(home.path()))
            files += entry.path().extension() == ".devx";
        EXPECT_EQ(files, 1) << "another project file was written";
        EXPECT_TRUE(WaitUntil([&] { return bus.Held().empty(); })) << bus.Held().size() << " still held";
    }

    shelltest::ShellHome home;
    PrivateBus bus;
    testutil::BusEnvironment buses{bus.address(), bus.address()};
    ctrlsim::Simulator sim;
    XWatch display;
    int port = 0;
    std::string project;
    std::string projectBytes;
};

TEST_F(SessionEndProcess, TerminationSignalsEndTheProgramWithoutAQuestionAndWithItsSettingsWritten)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        WriteSettings();
        testutil::ShellProgram program(Command(Scripted(), "online,modify"));
        ASSERT_NE(MainWindow(), 0u) << Log();
        ASSERT_TRUE(Running()) << Log();
        display.Mapped();
        program.Signal(signal);
        EXPECT_EQ(program.Wait(60), 0) << Log();
        EXPECT_EQ(display.Mapped(), 0) << "a window opened after the signal";
        ExpectEndedCleanly();
    }
}

TEST_F(SessionEndProcess, TerminationSignalsWhileTheSplashIsUpEndTheProgramAsAtAnyOtherTime)
{
    // The moments, seen on the display: the splash's map, a while into its
    // 1200 ms, and the main window's map when the splash goes.
    struct Moment {
        const char* name;
        int intoSplashMs;
        bool atMainWindow;
    };
    const Moment moments[] = {{"as the splash is mapped", 0, false},
                              {"300 ms into the splash", 300, false},
                              {"800 ms into the splash", 800, false},
                              {"as the main window is mapped", 0, true}};
    for (const Moment& m : moments) {
        for (const int signal : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(m.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
            WriteSettings();
            display.Mapped();
            testutil::ShellProgram program(Command(Scripted(), ""));
            ASSERT_NE(display.WaitForMap([&](const XWatch::TopLevel& t) { return IsSplash(t); }, 120), 0u) << Log();
            if (m.atMainWindow) {
                ASSERT_NE(display.WaitForMap(IsMain, 120), 0u) << Log();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(m.intoSplashMs));
            }
            program.Signal(signal);
            EXPECT_EQ(program.Wait(120), 0) << Log();
            EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
            ExpectEndedCleanly();
        }
    }
}

TEST_F(SessionEndProcess, OnceItsServicesHaveStoppedASignalEndsAnExitThatHangs)
{
    // Its exit hangs once KavelStudio's own is done: after a termination
    // signal, and after a close of its window.
    struct Case {
        const char* name;
        bool closeWindow;
        int signal;
    };
    for (const Case c : {Case{"ended by SIGTERM, then SIGTERM", false, SIGTERM},
                         Case{"closed by its window, then SIGHUP", true, SIGHUP}}) {
        SCOPED_TRACE(c.name);
        WriteSettings();
        testutil::ShellProgram program(Command(Scripted(), "hang-at-exit"));
        const Window main = MainWindow();
        ASSERT_NE(main, 0u) << Log();
        ASSERT_TRUE(WaitUntil([&] { return bus.HeldCount("portal", "4") == 1; }, 120)) << Log();
        if (c.closeWindow)
            display.Close(main);
        else
            program.Signal(SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return Log().find("exit hangs") != std::string::npos; }, 120)) << Log();
        program.Signal(c.signal);
        EXPECT_EQ(program.Wait(30), 128 + c.signal) << "the signal did not end the program";
    }
}

TEST_F(SessionEndProcess, ATerminationSignalWhileTheSaveQuestionIsOpenEndsTheProgramAsWell)
{
    testutil::ShellProgram program(Command(Scripted(), "online,modify"));
    const Window main = MainWindow();
    ASSERT_NE(main, 0u) << Log();
    ASSERT_TRUE(Running()) << Log();
    // The window's close asks whether to save the project.
    display.Close(main);
    const Window question = display.WaitFor(
        [&](const XWatch::TopLevel& t) {
            return t.title.find("KavelStudio") == 0 && display.TypeOf(t.id) == "_NET_WM_WINDOW_TYPE_DIALOG";
        },
        120);
    ASSERT_NE(question, 0u) << Log();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(60), 0) << Log();
    ExpectEndedCleanly();
}

TEST_F(SessionEndProcess, ACloseOfTheWindowRightAfterATerminationSignalAsksNothing)
{
    // The desktop ends the session and closes the windows: the close comes
    // while the signal's shut-down runs, or after it.
    testutil::ShellProgram program(Command(Scripted(), "online,modify"));
    const Window main = MainWindow();
    ASSERT_NE(main, 0u) << Log();
    ASSERT_TRUE(Running()) << Log();
    program.Signal(SIGTERM);
    display.Close(main);
    EXPECT_EQ(program.Wait(60), 0) << Log();
    ExpectEndedCleanly();
}

TEST_F(SessionEndProcess, WhenTheBusComesBackTheProgramHoldsItsInhibitorsAgainAndFollowsTheSessionAsBefore)
{
    testutil::ShellProgram program(Command(Scripted(), "online,modify"));
    ASSERT_NE(MainWindow(), 0u) << Log();
    ASSERT_TRUE(Running()) << Log();
    bus.StopDaemon();
    ASSERT_TRUE(bus.StartDaemon());
    ASSERT_TRUE(bus.StartStandIns(true, true));
    ASSERT_TRUE(Running()) << Log();
    // Suspend and resume close the link and open it again.
    bus.EmitPrepareForSleep(true);
    EXPECT_TRUE(WaitUntil([&] { return sim.TcpClients() == 0 && bus.HeldCount("logind", "sleep") == 0; })) << Log();
    bus.EmitPrepareForSleep(false);
    EXPECT_TRUE(WaitUntil([&] { return sim.TcpClients() == 1 && bus.HeldCount("logind", "sleep") == 1; })) << Log();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(60), 0) << Log();
    ExpectEndedCleanly();
}

TEST_F(SessionEndProcess, KavelStudioHoldsTheKeepAwakeInhibitorFromItsStartToItsEnd)
{
    testutil::ShellProgram program(Command(shelltest::KavelStudioPath(), ""));
    const Window main = MainWindow();
    ASSERT_NE(main, 0u) << Log();
    ASSERT_TRUE(WaitUntil([&] { return bus.HeldCount("portal", "4") == 1; }, 120)) << Log();
    EXPECT_EQ(bus.HeldCount("logind", "sleep"), 0) << "off line, no sleep delay";
    display.Close(main);
    EXPECT_EQ(program.Wait(120), 0) << Log();
    EXPECT_TRUE(WaitUntil([&] { return bus.Held().empty(); }));
    // Asked for once, let go once, and last.
    std::vector<std::string> keepAwake;
    for (const testutil::BusInhibitorEvent& e : bus.Events())
        if (e.inhibitor.what == "4")
            keepAwake.push_back(e.event);
    EXPECT_EQ(keepAwake, (std::vector<std::string>{"ask", "take", "release"}));
    ASSERT_FALSE(bus.Events().empty());
    EXPECT_EQ(bus.Events().back().event, "release");
}

} // namespace
