#include "tests/common/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gio/gio.h>

namespace testutil {

namespace {

// Serves as both the bus name and the interface name in CallControl.
const char* const kStandIns = "org.kavel.test.SessionStandIns";
const char* const kStandInsPath = "/org/kavel/test";

// Starts a program with these arguments, its standard output on `out` when
// given (-1: inherited); it is ended when the test process ends.
int Spawn(const std::vector<std::string>& args, int out = -1, const std::string& errors = std::string())
{
    // Built before the fork: the child only calls what is safe there.
    std::vector<char*> argv;
    // The pointers go into the strings of `args`, which therefore must stay unchanged until the
    // fork.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // This setting survives execv, so it holds for the program that replaces the child.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // With `out` equal to 1, dup2 would change nothing and the close would take standard
        // output away.
        if (out >= 0 && out != 1) {
            dup2(out, 1);
            close(out);
        }
        if (!errors.empty()) {
            // Appending keeps the messages of an earlier daemon when another one is started with
            // the same log. If the open fails, the errors go to the inherited descriptor.
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                dup2(fd, 2);
                close(fd);
            }
        }
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    return pid;
}

// Asks with SIGTERM, looks every 10 ms for up to 20 seconds, then forces the end with SIGKILL. The
// pid is reset through the reference, so a second call does nothing.
void End(int& pid)
{
    // Also keeps kill from being given 0 or -1, which address a whole process group or every
    // process it may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

// One line from a pipe, waiting at most `seconds`.
std::string ReadLine(int fd, int seconds)
{
    // Reads byte by byte, so nothing after the newline is taken from the pipe. At end of file or
    // when the time is up, the text read so far is returned, possibly empty.
    std::string line;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < limit) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop check the limit even when nothing arrives.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

std::string Text(GVariant* v)
{
    return g_variant_get_string(v, nullptr);
}

} // namespace

PrivateBus::PrivateBus()
{
    StartDaemon();
}

// Can be called again after StopDaemon: the configuration names the same socket path, so clients
// can use the same address for the next daemon.
bool PrivateBus::StartDaemon()
{
    if (connection_)
        return true;
    const std::string config = dir_.file("bus.conf");
    WriteFile(config,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n"
              "  <type>session</type>\n"
              "  <listen>unix:path=" + dir_.file("bus") + "</listen>\n"
              "  <auth>EXTERNAL</auth>\n"
              "  <policy context=\"default\">\n"
              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
              "    <allow eavesdrop=\"true\"/>\n"
              "    <allow own=\"*\"/>\n"
              "  </policy>\n"
              "</busconfig>\n");
    int pipe_[2];
    if (pipe(pipe_) != 0)
        return false;
    // The child inherits the pipe's write end under the same number, which is why the number can
    // be passed as an argument. With --nofork the pid stays the daemon's own, as End needs.
    daemonPid_ = Spawn({"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile",
                        "--print-address=" + std::to_string(pipe_[1])},
                       -1, dir_.file("daemon.log"));
    // While this copy stayed open, a daemon that died early would cause no end of file, and
    // ReadLine would wait its full 60 seconds.
    close(pipe_[1]);
    // For example, "unix:path=/tmp/t/bus,guid=1f2e" is cut to "unix:path=/tmp/t/bus" below.
    address_ = ReadLine(pipe_[0], 60);
    close(pipe_[0]);
    // A client that names the guid would not take the next daemon's.
    if (const auto guid = address_.find(",guid="); guid != std::string::npos)
        address_.erase(guid);
    if (address_.empty())
        return false;
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    // StopDaemon ends the daemon while this connection is open; with exit-on-close set, GDBus
    // would then end the test process.
    if (connection_)
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
    return connection_ != nullptr;
}

PrivateBus::~PrivateBus()
{
    StopDaemon();
}

void PrivateBus::StopDaemon()
{
    // The daemon goes first: its clients see the bus go, not the services.
    End(daemonPid_);
    StopStandIns();
    if (connection_) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
        connection_ = nullptr;
    }
}

bool PrivateBus::StartStandIns(bool logind, bool portal)
{
    if (!connection_)
        return false;
    StopStandIns();
    std::vector<std::string> args{Python(), TestsDir() + "/common/session_standins.py", address_};
    if (logind)
        args.push_back("--logind");
    if (portal)
        args.push_back("--portal");
    standInsPid_ = Spawn(args);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        // The process ended before taking its name. It is reaped here, so its pid must not be
        // signalled later.
        if (waitpid(standInsPid_, nullptr, WNOHANG) == standInsPid_) {
            standInsPid_ = -1;
            return false;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", kStandIns), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        if (owned)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void PrivateBus::StopStandIns()
{
    End(standInsPid_);
}

// The caller owns the reply and must unref it. Null means no connection, a failed call, or a reply
// whose type differs from `replyType`; a null `replyType` accepts any reply.
GVariant* PrivateBus::CallControl(const char* method, GVariant* parameters, const char* replyType)
{
    if (!connection_)
        return nullptr;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, kStandIns, kStandInsPath, kStandIns, method,
                                                  parameters, replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
    if (error)
        g_error_free(error);
    return reply;
}

namespace {

// The texts of each tuple of the array a reply holds as its only value; the
// reply is freed.
std::vector<std::vector<std::string>> TupleTexts(GVariant* reply)
{
    std::vector<std::vector<std::string>> rows;
    if (!reply)
        return rows;
    // g_variant_get_child_value returns a new reference, hence the unref for each level.
    GVariant* list = g_variant_get_child_value(reply, 0);
    for (gsize i = 0; i < g_variant_n_children(list); ++i) {
        GVariant* item = g_variant_get_child_value(list, i);
        std::vector<std::string>& row = rows.emplace_back();
        for (gsize f = 0; f < g_variant_n_children(item); ++f) {
            GVariant* v = g_variant_get_child_value(item, f);
            row.push_back(Text(v));
            g_variant_unref(v);
        }
        g_variant_unref(item);
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    return rows;
}

} // namespace

std::vector<BusInhibitor> PrivateBus::Held()
{
    std::vector<BusInhibitor> out;
    // The reply type admits only tuples of five strings, so the indexes 0 to 4 exist in each row.
    for (const std::vector<std::string>& r : TupleTexts(CallControl("Held", nullptr, "(a(sssss))")))
        out.push_back(BusInhibitor{r[0], r[1], r[2], r[3], r[4]});
    return out;
}

std::vector<BusInhibitorEvent> PrivateBus::Events()
{
    std::vector<BusInhibitorEvent> out;
    // Six strings here: the event first, then the same five fields as in Held, shifted by one.
    for (const std::vector<std::string>& r : TupleTexts(CallControl("Events", nullptr, "(a(ssssss))"))) {
        BusInhibitorEvent e;
        e.event = r[0];
        e.inhibitor = BusInhibitor{r[1], r[2], r[3], r[4], r[5]};
        out.push_back(e);
    }
    return out;
}

int PrivateBus::HeldCount(const std::string& service, const std::string& what)
{
    int n = 0;
    for (const BusInhibitor& b : Held())
        if (b.service == service && b.what == what)
            ++n;
    return n;
}

int PrivateBus::Pending()
{
    GVariant* reply = CallControl("Pending", nullptr, "(u)");
    guint32 n = 0;
    if (reply) {
        g_variant_get(reply, "(u)", &n);
        g_variant_unref(reply);
    }
    return static_cast<int>(n);
}

void PrivateBus::HoldReplies(bool hold)
{
    if (GVariant* reply = CallControl("HoldReplies", g_variant_new("(b)", hold), nullptr))
        g_variant_unref(reply);
}

void PrivateBus::EmitPrepareForSleep(bool start)
{
    if (GVariant* reply = CallControl("EmitPrepareForSleep", g_variant_new("(b)", start), nullptr))
        g_variant_unref(reply);
}

void PrivateBus::EmitPrepareForShutdown(bool start)
{
    if (GVariant* reply = CallControl("EmitPrepareForShutdown", g_variant_new("(b)", start), nullptr))
        g_variant_unref(reply);
}

// The environment.

BusEnvironment::BusEnvironment(const std::string& system, const std::string& session)
{
    const std::string runtime = runtime_.path();
    // The XDG rules require a runtime folder that only its owner can access.
    chmod(runtime.c_str(), 0700);
    // An empty `system` becomes an address nobody listens on, since clients without the variable
    // fall back to the machine's system bus. `session` is passed as given.
    const std::pair<const char*, std::string> values[] = {
        {"DBUS_SYSTEM_BUS_ADDRESS", system.empty() ? NoBusAddress() : system},
        {"DBUS_SESSION_BUS_ADDRESS", session},
        // No session bus of the machine's own in its runtime folder either.
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name);
        // Whether the variable existed is kept apart from its value, so the destructor can unset
        // it rather than leave it empty.
        saved_.push_back({name, old != nullptr, old ? old : ""});
        setenv(name, value.c_str(), 1);
        // The trailing space lets a command follow the prefix directly.
        prefix_ += std::string(name) + "=" + ShellQuote(value) + " ";
    }
}

BusEnvironment::~BusEnvironment()
{
    for (const Saved& v : saved_) {
        if (v.had)
            setenv(v.name.c_str(), v.value.c_str(), 1);
        else
            unsetenv(v.name.c_str());
    }
}

std::string BusEnvironment::ShellPrefix() const
{
    return prefix_;
}

std::string NoBusAddress()
{
    return "unix:path=/nonexistent/kavel-no-bus";
}

// `done` is tested before the time, so a condition already true succeeds even with a limit of 0.
// Each round dispatches all that is ready in the default context without blocking, then sleeps 2
// ms; the limit is looked at only between rounds.
bool RunMainContextUntil(const std::function<bool()>& done, int limitSeconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testutil
