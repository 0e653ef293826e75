// A private D-Bus daemon for the session-service tests, with the stand-ins of
// the login manager and the desktop portal (tests/common/session_standins.py)
// on it: their record of the inhibitors taken and let go, and the login
// manager's signals sent when the test says. The calls wait for the answer
// without running an event loop, so a GUI test may make them from anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/common/TestUtil.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace testutil {

struct BusInhibitor {
    std::string service;  // "logind" or "portal"
    std::string what;     // logind's what, the portal's flags in decimal
    std::string mode;     // logind's mode, "" for the portal
    std::string who;      // the program logind was told, "" for the portal
    std::string reason;
};

struct BusInhibitorEvent {
    std::string event;  // "ask", "take" or "release"
    BusInhibitor inhibitor;
};

class PrivateBus
{
public:
    PrivateBus();  // the daemon started (ok() says whether it runs)
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return connection_ != nullptr; }
    // Its address, without the daemon's guid: the same for a daemon started again.
    const std::string& address() const { return address_; }

    // The daemon ends, and the stand-ins with it, as a bus that goes away.
    void StopDaemon();
    // It starts again at the same address (without stand-ins); true once it answers.
    bool StartDaemon();

    // Starts the stand-ins on the bus; true once they answer.
    bool StartStandIns(bool logind, bool portal);
    // Ends them (the record goes with them).
    void StopStandIns();

    std::vector<BusInhibitor> Held();
    std::vector<BusInhibitorEvent> Events();
    // The inhibitors held now of this service and what.
    int HeldCount(const std::string& service, const std::string& what);
    int Pending();
    void HoldReplies(bool hold);
    void EmitPrepareForSleep(bool start);
    void EmitPrepareForShutdown(bool start);

private:
    // The control interface's answer (null on failure; the caller unrefs it).
    GVariant* CallControl(const char* method, GVariant* parameters, const char* replyType);

    TempDir dir_;
    std::string address_;
    int daemonPid_ = -1;
    int standInsPid_ = -1;
    GDBusConnection* connection_ = nullptr;
};

// The process's buses as the session services find them in the environment,
// for the object's life: an address, or "" for none. XDG_RUNTIME_DIR names an
// empty folder meanwhile, so that no session bus of the machine is found there.
class BusEnvironment
{
public:
    BusEnvironment(const std::string& system, const std::string& session);
    ~BusEnvironment();
    BusEnvironment(const BusEnvironment&) = delete;
    BusEnvironment& operator=(const BusEnvironment&) = delete;

    // The same as variable settings for a shell command ("VAR=value ... ", with
    // "env -u" for the unset ones).
    std::string ShellPrefix() const;

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    TempDir runtime_;
    std::vector<Saved> saved_;
    std::string prefix_;
};

// An address where no bus listens.
std::string NoBusAddress();

// Runs what waits in the GLib main context (where the session services' answers
// and signals arrive) until `done` holds; false when it still does not after
// `limitSeconds`. For headless tests; GUI tests run the event loop instead.
bool RunMainContextUntil(const std::function<bool()>& done, int limitSeconds = 60);

} // namespace testutil
