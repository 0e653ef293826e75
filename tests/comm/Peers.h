// Running the real peers of the Modbus tests: a socat pseudo-terminal pair, the
// libmodbus slave (built beside the tests) and the pymodbus slave.
#pragma once

#include "tests/common/TestUtil.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace peers {

// A child process with its standard output and error in a file.
class Process
{
public:
    Process() = default;
    ~Process() { Stop(); }
    // The destructor ends the child, so a copy would stop a process that another object still
    // uses.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // True means that the fork worked, not that the program runs: if execvp fails, the child ends
    // with code 127. Call it only while no child is running, as pid_ is overwritten.
    bool Start(const std::vector<std::string>& argv, const std::string& outFile)
    {
        out_ = outFile;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            // Emptied for each run, so WaitOutput does not find text of an earlier one.
            const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            const int in = open("/dev/null", O_RDONLY);
            if (in >= 0)
                dup2(in, 0);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            // execvp finds the end of the argument list by this null pointer.
            args.push_back(nullptr);
            execvp(args[0], args.data());
            // _exit skips the exit handlers and the buffered output that the child inherited from
            // the test program.
            _exit(127);
        }
        return true;
    }
    // Asks with SIGTERM and polls for up to 2 s (200 times 10 ms), then uses SIGKILL. waitpid
    // collects the child, so no zombie remains. Setting pid_ to -1 makes a second call, such as
    // the destructor's, do nothing.
    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t Pid() const { return pid_; }
    std::string Output() const
    {
        std::string s;
        testutil::ReadFile(out_, s);
        return s;
    }
    // Waits until the output holds the text.
    bool WaitOutput(const std::string& text, int timeoutMs) const
    {
        // Only the sleeps are counted, so reading a large output file makes the real wait longer
        // than timeoutMs.
        for (int t = 0; t < timeoutMs; t += 10) {
            if (Output().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits until the process has the device open.
    bool WaitOpened(const std::string& device, int timeoutMs) const
    {
        std::error_code ec;
        // The links in /proc name the real device, while the caller may pass a symbolic link such
        // as the ones PtyPair makes.
        const std::string target = std::filesystem::canonical(device, ec).string();
        const std::string dir = "/proc/" + std::to_string(pid_) + "/fd";
        for (int t = 0; t < timeoutMs; t += 10) {
            for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
                // Takes the error if the process closes the descriptor between the listing and
                // this read, which would otherwise throw.
                std::error_code ec2;
                if (std::filesystem::read_symlink(e.path(), ec2).string() == target)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string out_;
};

// Two linked pseudo-terminals: the slave side on A(), the master side on B().
class PtyPair
{
public:
    explicit PtyPair(const std::string& dir) : a_(dir + "/ptyA"), b_(dir + "/ptyB")
    {
        // With raw and echo=0 the terminals pass bytes unchanged and send nothing back to the
        // writer, which binary frames need.
        socat_.Start({"socat", "pty,raw,echo=0,link=" + a_, "pty,raw,echo=0,link=" + b_},
                     dir + "/socat.log");
        // socat makes the two links some time after it starts, so they are awaited for up to 5 s.
        // The constructor does not report a failure; the caller checks Ok().
        for (int i = 0; i < 500 && !(Exists(a_) && Exists(b_)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool Ok() const { return Exists(a_) && Exists(b_); }
    // Ends socat: both pseudo-terminals hang up.
    void Stop() { socat_.Stop(); }
    const std::string& A() const { return a_; }
    const std::string& B() const { return b_; }

private:
    static bool Exists(const std::string& p)
    {
        struct stat st;
        // stat follows the link, so one whose terminal is gone counts as missing.
        return stat(p.c_str(), &st) == 0;
    }
    std::string a_, b_;
    Process socat_;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
inline int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname tells which port it took. If either call
    // fails, the result is 0.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Waits until something accepts connections on 127.0.0.1:port.
inline bool WaitListening(int port, int timeoutMs)
{
    for (int t = 0; t < timeoutMs; t += 10) {
        // Each try needs a new socket, as one whose connect failed cannot be relied on for
        // another. A successful try is closed at once, so the server sees a short connection
        // without a request.
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        if (up)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

inline std::string MbSlave() { return testutil::BuildDir() + "/bin/mbslave"; }
inline std::string PySlave() { return testutil::PeersDir() + "/pymbslave.py"; }
// The analogue output module and its reference device at two stations.
inline std::string PyAoStations() { return testutil::PeersDir() + "/pymbaostations.py"; }

} // namespace peers
