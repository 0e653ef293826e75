// The controller simulator as a program, for peers and for trying by hand:
//
//   ctrlsim tcp PORT [--station N]            (PORT 0: the system chooses; printed)
//   ctrlsim rtu|ascii [DEVICE] [--station N]  (no DEVICE: a new pseudo-terminal; printed)
//
// Standard input takes commands, one a line: "drop N", "delay MS", "corrupt",
// "cut N", "quit". Every request is printed as one line: time stamp (ms) and hex.
#include "tests/comm/sim/Simulator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ctrlsim tcp PORT | rtu|ascii [DEVICE] [--station N]\n");
        return 2;
    }
    const std::string kind = argv[1];
    std::string where;
    ctrlsim::Simulator sim;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--station" && i + 1 < argc)
            sim.device().setStation(static_cast<uint8_t>(std::atoi(argv[++i])));
        else if (where.empty())
            where = a;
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
    }
    sim.Stop();
    return 0;
}
