// The controller simulator as a program, for peers and for trying by hand:
//
//   ctrlsim tcp PORT [options]            (PORT 0: the system chooses; printed)
//   ctrlsim rtu|ascii [DEVICE] [options]  (no DEVICE: a new pseudo-terminal; printed)
//
// Options: --station N, --link-mode N, --answer-kind LETTER, --model N, --lock N,
// --universal, --running, --password TEXT.
// Standard input takes commands, one a line: "drop N", "delay MS", "corrupt",
// "cut N", "run 0|1", "lock N", "quit"; at its end the program serves on until
// it is stopped. Every request is printed as one line: "req", time stamp (ms), hex.
#include "tests/comm/sim/Simulator.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ctrlsim tcp PORT | rtu|ascii [DEVICE] [options]\n");
        return 2;
    }
    // SIGTERM and SIGINT end the program through sigwait below, in every thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const std::string kind = argv[1];
    std::string where;
    ctrlsim::Simulator sim;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        auto number = [&] { return std::atoi(argv[++i]); };
        if (a == "--station" && *v)
            sim.device().setStation(static_cast<uint8_t>(number()));
        else if (a == "--link-mode" && *v)
            sim.device().Update([&, n = number()](ctrlsim::ControllerState& c) { c.linkMode = n; });
        else if (a == "--answer-kind" && *v)
            sim.device().Update([&, k = argv[++i][0]](ctrlsim::ControllerState& c) { c.answerKind = static_cast<uint8_t>(k); });
        else if (a == "--model" && *v)
            sim.device().Update([&, n = number()](ctrlsim::ControllerState& c) { c.model = static_cast<uint8_t>(n); });
        else if (a == "--lock" && *v)
            sim.device().Update([&, n = number()](ctrlsim::ControllerState& c) { c.lock = static_cast<uint8_t>(n); });
        else if (a == "--universal")
            sim.device().Update([](ctrlsim::ControllerState& c) { c.universal = true; });
        else if (a == "--running")
            sim.device().Update([](ctrlsim::ControllerState& c) { c.runState = 1; });
        else if (a == "--password" && *v)
            sim.device().Update([&, p = std::string(argv[++i])](ctrlsim::ControllerState& c) { c.password = p; });
        else if (where.empty() && a.rfind("--", 0) != 0)
            where = a;
        else {
            std::fprintf(stderr, "ctrlsim: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    sim.SetRequestSink([](const ctrlsim::LoggedRequest& r) {
        std::printf("req %s\n", r.Line().c_str());
        std::fflush(stdout);
    });
    if (kind == "tcp") {
        const int port = sim.ServeTcp(where.empty() ? 0 : std::atoi(where.c_str()));
        if (port < 0) {
            std::fprintf(stderr, "ctrlsim: cannot listen on port %s\n", where.c_str());
            return 1;
        }
        std::printf("listening 127.0.0.1:%d\n", port);
    } else if (kind == "rtu" || kind == "ascii") {
        const std::string path =
            sim.ServeSerial(kind == "rtu" ? ctrlsim::Framing::Rtu : ctrlsim::Framing::Ascii, where);
        if (path.empty()) {
            std::fprintf(stderr, "ctrlsim: cannot open %s\n", where.empty() ? "a pseudo-terminal" : where.c_str());
            return 1;
        }
        std::printf("serving %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "ctrlsim: unknown kind %s\n", kind.c_str());
        return 2;
    }
    std::fflush(stdout);
    std::thread commands([&sim] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream in(line);
            std::string cmd;
            long n = 0;
            in >> cmd >> n;
            if (cmd == "quit")
                break;
            if (cmd == "drop")
                sim.DropReplies(static_cast<int>(n));
            else if (cmd == "delay")
                sim.DelayNextReply(static_cast<int>(n));
            else if (cmd == "corrupt")
                sim.CorruptNextChecksum();
            else if (cmd == "cut")
                sim.CutNextReply(static_cast<size_t>(n));
            else if (cmd == "run")
                sim.device().Update([n](ctrlsim::ControllerState& c) { c.runState = n ? 1 : 0; });
            else if (cmd == "lock")
                sim.device().Update([n](ctrlsim::ControllerState& c) { c.lock = static_cast<uint8_t>(n); });
        }
        // "quit" ends the program; the end of the input leaves it serving.
        if (std::cin)
            kill(getpid(), SIGTERM);
    });
    commands.detach();
    int sig = 0;
    sigwait(&stopSignals, &sig);
    sim.Stop();
    return 0;
}
