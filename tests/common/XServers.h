// X servers for the tests of the display choice: stand-ins on a free local display
// number (the socket /tmp/.X11-unix/X<n>, the number held with the lock file the X
// servers use) whose listen queue is full, that take connections and never answer,
// or that answer the connection setup with a given first byte and keep the requests
// they read; an Xvfb of the test's own, with the arguments the test gives; and the X
// authority files the clients and servers read.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/BackgroundProcess.h"
#include "tests/common/TestUtil.h"

namespace xtest {

// A local display number no server uses, held while the object lives by the lock
// file /tmp/.X<n>-lock, which names this process as the X servers' own locks do.
class ReservedDisplay
{
public:
    ReservedDisplay()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int n = 600; n < 1000 && number_ < 0; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            ReleaseIfStale(lock, SocketPath(n));
            struct stat st;
            if (stat(SocketPath(n).c_str(), &st) == 0)
                continue;
            const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0)
                continue;
            char pid[16];
            const int len = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
            const bool written = write(fd, pid, static_cast<size_t>(len)) == len;
            close(fd);
            if (written)
                number_ = n;
            else
                unlink(lock.c_str());
        }
    }
    ~ReservedDisplay()
    {
        if (number_ >= 0)
            unlink(("/tmp/.X" + std::to_string(number_) + "-lock").c_str());
    }
    ReservedDisplay(const ReservedDisplay&) = delete;
    ReservedDisplay& operator=(const ReservedDisplay&) = delete;

    bool ok() const { return number_ >= 0; }
    int number() const { return number_; }
    std::string display() const { return ":" + std::to_string(number_); }
    std::string socketPath() const { return SocketPath(number_); }

private:
    static std::string SocketPath(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
    // A lock whose process has ended (a test that was killed) goes, with its socket.
    static void ReleaseIfStale(const std::string& lock, const std::string& socket)
    {
        const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char text[32] = {};
        const ssize_t n = read(fd, text, sizeof text - 1);
        close(fd);
        const int pid = n > 0 ? std::atoi(text) : 0;
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) {
            unlink(socket.c_str());
            unlink(lock.c_str());
        }
    }
    int number_ = -1;
};

// A stand-in X server on a reserved display's socket.
class FakeXServer
{
public:
    enum class Behaviour {
        FullQueue,  // a listen queue that is full and never taken from
        Silent,     // takes every connection, reads, never answers
        Answer,     // answers each connection setup with `answer` as its first byte, then closes
        AnswerOnce, // answers the first one so, then goes away (an X server that ends)
    };

    FakeXServer() = default;
    ~FakeXServer() { Stop(); }
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;

    // Listens; false when the display or the socket could not be had.
    bool Start(Behaviour behaviour, unsigned char answer = 0)
    {
        if (!display_.ok())
            return false;
        behaviour_ = behaviour;
        answer_ = answer;
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const std::string path = display_.socketPath();
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        unlink(path.c_str());
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listener_, behaviour == Behaviour::FullQueue ? 0 : 16) != 0)
            return false;
        bound_ = true;
        if (behaviour == Behaviour::FullQueue) {
            // Queue connections of its own until the queue takes no more.
            for (int i = 0; i < 64; ++i) {
                const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (fd < 0)
                    return false;
                if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                    const bool full = errno == EAGAIN;
                    close(fd);
                    return full;
                }
                held_.push_back(fd);
            }
            return false;
        }
        if (pipe2(wake_, O_CLOEXEC) != 0)
            return false;
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    void Stop()
    {
        if (thread_.joinable()) {
            const char stop = 1;
            (void)write(wake_[1], &stop, 1);
            thread_.join();
        }
        for (int fd : {wake_[0], wake_[1], listener_})
            if (fd >= 0)
                close(fd);
        wake_[0] = wake_[1] = listener_ = -1;
        for (int fd : held_)
            close(fd);
        held_.clear();
        if (bound_)
            unlink(display_.socketPath().c_str());
        bound_ = false;
    }

    std::string display() const { return display_.display(); }
    int number() const { return display_.number(); }
    // The connection setup requests read whole so far.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // The length of a connection setup request whose first `have` bytes are in `data`
    // (0 while its fixed part is not whole).
    static size_t RequestLength(const std::string& data)
    {
        if (data.size() < 12)
            return 0;
        const bool little = data[0] == 'l';
        auto number16 = [&](size_t at) {
            const unsigned a = static_cast<unsigned char>(data[at]), b = static_cast<unsigned char>(data[at + 1]);
            return little ? a | b << 8 : a << 8 | b;
        };
        auto pad4 = [](size_t n) { return (n + 3) / 4 * 4; };
        return 12 + pad4(number16(6)) + pad4(number16(8));
    }

    void Serve()
    {
        struct Client {
            int fd;
            std::string read;
            bool answered = false;
        };
        std::vector<Client> clients;
        for (;;) {
            std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Client& c : clients)
                fds.push_back({c.fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                break;
            if (fds[0].revents)
                break;
            const size_t polled = clients.size();
            if (fds[1].revents & POLLIN) {
                const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                    clients.push_back({fd, std::string()});
            }
            for (size_t i = 0; i < polled; ++i) {
                if (!fds[i + 2].revents)
                    continue;
                Client& c = clients[i];
                char buf[4096];
                const ssize_t n = read(c.fd, buf, sizeof buf);
                if (n <= 0) {
                    close(c.fd);
                    c.fd = -1;
                    continue;
                }
                c.read.append(buf, static_cast<size_t>(n));
                const size_t length = RequestLength(c.read);
                if (c.answered || length == 0 || c.read.size() < length)
                    continue;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(c.read.substr(0, length));
                }
                c.answered = true;
                if (behaviour_ == Behaviour::Answer || behaviour_ == Behaviour::AnswerOnce) {
                    // The answer's fixed part: status, a reason's length, protocol 11.0,
                    // the length of what follows in 4-byte units; then the reason.
                    const std::string reason = "stand-in";
                    std::string reply = {static_cast<char>(answer_), static_cast<char>(reason.size()), 11, 0, 0, 0,
                                         static_cast<char>(reason.size() / 4), 0};
                    reply += reason;
                    (void)send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                    close(c.fd);
                    c.fd = -1;
                }
                if (behaviour_ == Behaviour::AnswerOnce && listener_ >= 0) {
                    close(listener_);
                    listener_ = -1;
                    unlink(display_.socketPath().c_str());
                    bound_ = false;
                }
            }
            std::vector<Client> open;
            for (Client& c : clients)
                if (c.fd >= 0)
                    open.push_back(std::move(c));
            clients.swap(open);
        }
        for (const Client& c : clients)
            close(c.fd);
    }

    ReservedDisplay display_;
    Behaviour behaviour_ = Behaviour::Silent;
    unsigned char answer_ = 0;
    int listener_ = -1;
    bool bound_ = false;
    int wake_[2] = {-1, -1};
    std::vector<int> held_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Writes the X authority file `file` with xauth: an MIT-MAGIC-COOKIE-1 entry for
// each "<display> <cookie in hex>" of `entries`. What xauth said when it failed,
// else "".
inline std::string WriteAuthority(const std::string& file, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        const size_t space = entry.find(' ');
        const std::string command = "xauth -q -f " + testutil::ShellQuote(file) + " add " + entry.substr(0, space) +
                                    " MIT-MAGIC-COOKIE-1 " + entry.substr(space + 1) + " 2>&1";
        std::string out;
        if (testutil::Run(command, &out) != 0)
            return command + "\n" + out;
    }
    return std::string();
}

// An Xvfb of the test's own (1024x768x24, no TCP), started with `arguments` (as
// "-auth <file>"); its display number is the one it chose and wrote.
class Xvfb
{
public:
    Xvfb() = default;
    ~Xvfb() { Stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // False when no server would start (waits up to a minute per attempt; servers
    // starting at once can race for a number, and the loser exits: it starts again).
    bool Start(const std::vector<std::string>& arguments)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0)
                return false;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            std::vector<std::string> args = {"Xvfb",      "-displayfd", "3",   "-screen", "0",
                                             "1024x768x24", "-nolisten", "tcp", "-noreset"};
            args.insert(args.end(), arguments.begin(), arguments.end());
            const bool spawned = server_.StartProgram(args, &actions);
            posix_spawn_file_actions_destroy(&actions);
            close(fds[1]);
            if (!spawned) {
                close(fds[0]);
                return false;
            }
            std::string number;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
                pollfd p {fds[0], POLLIN, 0};
                if (poll(&p, 1, 1000) <= 0)
                    continue;
                char buf[32];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                number.append(buf, static_cast<size_t>(n));
            }
            close(fds[0]);
            if (number.find('\n') != std::string::npos && number.find_first_of("0123456789") == 0) {
                number_ = std::stoi(number);
                return true;
            }
            Stop();
        }
        return false;
    }
    void Stop()
    {
        server_.Stop();
        number_ = -1;
    }
    std::string display() const { return ":" + std::to_string(number_); }
    int number() const { return number_; }

private:
    testutil::BackgroundProcess server_;
    int number_ = -1;
};

} // namespace xtest
