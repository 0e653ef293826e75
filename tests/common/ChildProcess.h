// Programs the test starts and ends: directly (its process id is the program's),
// with the test's environment changed as the test says and its output into a file,
// ended by force with the object; or by a shell command, in a process group of its
// own, killed with its group if it outlives the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/TestUtil.h"

extern char** environ;

namespace testutil {

class ChildProcess
{
public:
    // `set`: a variable's value, or "" to unset it; `log` takes standard output and error.
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& set, const std::string& log)
        : log_(log)
    {
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!set.count(entry.substr(0, entry.find('='))))
                entries.push_back(entry);
        }
        for (const auto& [name, value] : set)
            if (!value.empty())
                entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : entries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {path};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess()
    {
        if (Running()) {
            kill(pid_, SIGKILL);
            int status;
            waitpid(pid_, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running()
    {
        if (pid_ <= 0 || ended_)
            return false;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            return false;
        }
        return true;
    }
    // Waits (up to `seconds`: a start that hangs never gets there) until `state`
    // holds or the program has ended.
    template <typename State> bool WaitWhileRunning(State state, int seconds = 60)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            if (state())
                return true;
            if (!Running())
                return state();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // What the program wrote, for a failure's message.
    std::string Output() const
    {
        std::string text;
        ReadFile(log_, text);
        return "\nThe program's output:\n" + text;
    }
    // The program's environment now, by name.
    std::map<std::string, std::string> Environment() const
    {
        std::string text;
        ReadFile("/proc/" + std::to_string(pid_) + "/environ", text);
        return KeyValueLines(text, '\0');
    }

private:
    std::string log_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// A program started by a shell command (which execs it, so that its signals reach
// the program), in a process group of its own; the group is killed when the object
// goes while it runs, and the program when the test process ends first.
class ShellProgram
{
public:
    explicit ShellProgram(const std::string& command)
    {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~ShellProgram()
    {
        if (pid_ > 0 && !exited_) {
            Kill();
            waitpid(pid_, nullptr, 0);
        }
    }
    ShellProgram(const ShellProgram&) = delete;
    ShellProgram& operator=(const ShellProgram&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const
    {
        if (pid_ > 0)
            kill(pid_, signal);
    }
    // Kills the program's whole group.
    void Kill() const
    {
        if (pid_ > 0)
            kill(-pid_, SIGKILL);
    }
    // Started and not ended (one that has ended is reaped, its status kept).
    bool Running()
    {
        if (pid_ <= 0 || exited_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // The exit status once it has ended within `seconds` (128 + the signal when a
    // signal ended it), else -1.
    int Wait(int seconds)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return exited_ ? status_ : -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

} // namespace testutil
