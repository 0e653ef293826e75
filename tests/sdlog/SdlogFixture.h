// Shared pieces of the data-log tests: the python writer and checker of log
// files, a fresh per-user data folder, and the reset of the process-wide state.
#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include <wx/utils.h>

#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "tests/common/TestUtil.h"

namespace sdtest {

inline std::string Writer() { return testutil::TestsDir() + "/sdlog/sdlog_writer.py"; }
inline std::string Checker() { return testutil::TestsDir() + "/sdlog/sdlog_check.py"; }

// Writes a log file with the python writer; `args` are its options.
inline ::testing::AssertionResult WriteLog(const std::string& path, const std::string& args)
{
    std::string out;
    const int rc = testutil::Run(testutil::Python() + " " + testutil::ShellQuote(Writer()) + " " +
                                     testutil::ShellQuote(path) + " " + args + " 2>&1",
                                 &out);
    if (rc != 0)
        return ::testing::AssertionFailure() << "writer failed (" << rc << "): " << args << "\n" << out;
    return ::testing::AssertionSuccess();
}

// A log "floats.sdl" in the home folder of three columns, the least float, the
// least 32-bit integer and a float, in two records of growing width, each with
// a time stamp when `stamped`; its path.
inline std::string WriteLogWithFloats(bool stamped)
{
    const char* home = std::getenv("KAVEL_HOME");
    const std::string path = std::string(home ? home : ".") + "/floats.sdl";
    const std::string stamps[2] = {stamped ? "23 12 31 23 59 58 " : "", stamped ? "23 12 31 23 59 59 " : ""};
    EXPECT_TRUE(WriteLog(path, std::string("--version 2 --stamp ") + (stamped ? "1" : "0") +
                                   " --col VB:float:0:1 --col VB:int_32:4:1 --col VB:float:8:1"
                                   " --record '" + stamps[0] + "00 00 80 3f 01 00 00 00 00 00 00 00'"
                                   " --record '" + stamps[1] + "ff ff 7f ff 00 00 00 80 ff ff 7f 7f'"));
    return path;
}

// The layout of the 45-record version-2 fixture: one VB int_16 column at 100
// with 3 elements, stamp kind 1, period 1000 ms.
inline const char* FixtureArgs()
{
    return "--version 2 --col VB:int_16:100:3 --stamp 1 --period 1000 "
           "--record '23 12 31 23 59 58 FF FF 2C 01 07 00'";
}

struct PeerCheck {
    int code = -1;
    long long records = 0;
    long long recordSize = 0;
};

// The independent checker's answers for the files, in order.
inline std::vector<PeerCheck> CheckWithPeer(const std::vector<std::string>& files)
{
    std::string cmd = testutil::Python() + " " + testutil::ShellQuote(Checker());
    for (const std::string& f : files)
        cmd += " " + testutil::ShellQuote(f);
    std::string out;
    std::vector<PeerCheck> result;
    if (testutil::Run(cmd, &out) != 0)
        return result;
    std::istringstream in(out);
    PeerCheck c;
    while (in >> c.code >> c.records >> c.recordSize)
        result.push_back(c);
    return result;
}

// Empty opened-file and format-set state, and a fresh per-user data folder
// ($KAVEL_HOME) for the test's life.
class StateGuard
{
public:
    StateGuard()
    {
        had_ = wxGetEnv("KAVEL_HOME", &oldHome_);
        wxSetEnv("KAVEL_HOME", wxString::FromUTF8(home_.path()));
        g_SdState.Reset();
        SdCfg_ResetState();
    }
    ~StateGuard()
    {
        g_SdState.Reset();
        SdCfg_ResetState();
        if (had_)
            wxSetEnv("KAVEL_HOME", oldHome_);
        else
            wxUnsetEnv("KAVEL_HOME");
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

    const std::string& home() const { return home_.path(); }
    // The set folder below the home, with a trailing separator.
    std::string setDir() const { return home_.path() + "/sdexcelCfg/"; }
    std::string file(const std::string& name) const { return home_.file(name); }

private:
    testutil::TempDir home_;
    wxString oldHome_;
    bool had_ = false;
};

} // namespace sdtest
