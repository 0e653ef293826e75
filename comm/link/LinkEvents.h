// The command events the link, the status scan and the monitor post to the main
// window. Workers never touch a window: they post through this interface, which
// the application implements with queued command events (tests with a recorder).
#pragma once

// Command ids.
enum : int {
    CMD_MONITOR_PASS = 6000,  // a monitoring pass is complete
    CMD_PLC_OFFLINE = 6078,   // reads keep failing: go off line
    CMD_PLC_STATUS = 6079,    // value LINK_STATUS_READ or LINK_STATUS_OFFLINE
    CMD_LINK_EVENT = 6169,    // value LINK_UP or LINK_CLOSED
};

// Values of CMD_LINK_EVENT.
enum : int {
    LINK_UP = 0,
    LINK_CLOSED = 1,
};

// Values of CMD_PLC_STATUS.
enum : int {
    LINK_STATUS_READ = 1,
    LINK_STATUS_OFFLINE = -1,
};

class IMainWindowEvents
{
public:
    virtual ~IMainWindowEvents() = default;
    // Queues a command event with its integer; returns at once, from any thread.
    virtual void Post(int id, int value) = 0;
};

// The installed sink (InstallMainWindowEvents, comm/InstallPoints.h); one that
// drops everything until one is installed.
IMainWindowEvents& MainWindowEvents();
