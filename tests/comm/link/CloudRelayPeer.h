// The cloud relay stand-in of the tests (tests/comm/tools/cloudrelay.py) as a
// child process: its port P, what each link connection on P sent and what
// each device list query on P + 1 sent.
#pragma once

#include "tests/comm/Peers.h"

#include <string>
#include <vector>

namespace cloudtest {

inline std::string ToHex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

class RelayPeer
{
public:
    // Extra arguments of the script (--reply HEX, --segments N, --greeting TEXT).
    explicit RelayPeer(const std::vector<std::string>& args = {})
    {
        std::vector<std::string> argv = {testutil::Python(), testutil::TestsDir() + "/comm/tools/cloudrelay.py",
                                         dir_.path()};
        argv.insert(argv.end(), args.begin(), args.end());
        process_.Start(argv, dir_.file("relay.log"));
        for (int i = 0; i < 1000 && port_ == 0; ++i) {
            std::string text;
            if (testutil::ReadFile(dir_.file("port"), text) && !text.empty())
                port_ = std::stoi(text);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    int Port() const { return port_; }
    // The bytes of link connection n (from 1) or query n; waits up to waitMs
    // until at least `least` bytes are there.
    std::string Main(int n, size_t least = 1, int waitMs = 3000) const { return Read("main", n, least, waitMs); }
    std::string Query(int n, size_t least = 1, int waitMs = 3000) const { return Read("query", n, least, waitMs); }
    std::string Log() const { return process_.Output(); }

private:
    std::string Read(const char* kind, int n, size_t least, int waitMs) const
    {
        std::string data;
        for (int t = 0; t <= waitMs; t += 10) {
            if (testutil::ReadFile(dir_.file(std::string(kind) + "." + std::to_string(n)), data) &&
                data.size() >= least)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return data;
    }

    testutil::TempDir dir_;
    peers::Process process_;
    int port_ = 0;
};

} // namespace cloudtest
