#!/usr/bin/python3
"""Stand-ins of the login manager (org.freedesktop.login1) and the desktop
portal's inhibitor (org.freedesktop.portal.Desktop) for the session-service
tests, on a bus the test started.

Usage: session_standins.py ADDRESS [--logind] [--portal]

They answer Inhibit as the real services do: the login manager with a file
descriptor whose closing lets the inhibitor go, the portal with a request
object whose Close lets it go (as does the caller leaving the bus). Every
inhibitor asked for, granted and let go is recorded. The test reads the record
and drives them through org.kavel.test.SessionStandIns on /org/kavel/test:

  Events() -> a(ssssss)  (event, service, what, mode, who, reason), event
                         "ask", "take" or "release"; service "logind" or
                         "portal", whose "what" is its flags in decimal and
                         whose mode and who are ""
  Held() -> a(sssss)     the inhibitors held now (service, what, mode, who, reason)
  Pending() -> u         Inhibit calls whose answers are held back
  HoldReplies(b)         hold back the answers to Inhibit, or send them all
  EmitPrepareForSleep(b), EmitPrepareForShutdown(b)   the login manager's signals

Before Events and Held answer, every descriptor the callers closed is counted
as let go, so a test that asks after a program let an inhibitor go sees it gone.
That name is taken last: once it is on the bus, the stand-ins are.
"""
import argparse
import os
import select
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

CONTROL = "org.kavel.test.SessionStandIns"
LOGIND_MANAGER = "org.freedesktop.login1.Manager"
PORTAL_INHIBIT = "org.freedesktop.portal.Inhibit"
PORTAL_REQUEST = "org.freedesktop.portal.Request"


class Record:
    def __init__(self):
        self.events = []
        self.held = {}        # key -> (service, what, mode, who, reason, sender)
        self.pipes = {}       # read end -> key, for the login manager's descriptors
        self.deferred = []    # grants held back
        self.holding = False
        self.serial = 0

    def new_key(self):
        self.serial += 1
        return self.serial

    def note(self, event, service, what, mode, who, reason):
        self.events.append((event, service, what, mode, who, reason))

    def take(self, key, service, what, mode, who, reason, sender):
        self.held[key] = (service, what, mode, who, reason, sender)
        self.note("take", service, what, mode, who, reason)

    def release(self, key):
        entry = self.held.pop(key, None)
        if entry:
            self.note("release", *entry[:5])

    def grant(self, action):
        if self.holding:
            self.deferred.append(action)
        else:
            action()

    def closed_pipes(self):
        """Lets go what the callers closed by now (their descriptors hang up)."""
        if not self.pipes:
            return
        poller = select.poll()
        for fd in self.pipes:
            poller.register(fd, select.POLLHUP | select.POLLERR)
        for fd, _ in poller.poll(0):
            self.pipe_closed(fd)

    def pipe_closed(self, fd):
        key = self.pipes.pop(fd, None)
        if key is not None:
            os.close(fd)
            self.release(key)


class Logind(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/login1")
        self.record = record

    @dbus.service.method(LOGIND_MANAGER, in_signature="ssss", out_signature="h",
                         sender_keyword="sender", async_callbacks=("reply", "fail"))
    def Inhibit(self, what, who, why, mode, sender=None, reply=None, fail=None):
        record = self.record
        what, who, why, mode = str(what), str(who), str(why), str(mode)
        record.note("ask", "logind", what, mode, who, why)

        def grant():
            key = record.new_key()
            read_end, write_end = os.pipe()
            record.pipes[read_end] = key
            record.take(key, "logind", what, mode, who, why, sender)
            GLib.io_add_watch(read_end, GLib.PRIORITY_DEFAULT, GLib.IO_HUP | GLib.IO_ERR,
                              lambda fd, cond: (record.pipe_closed(fd), False)[1])
            descriptor = dbus.types.UnixFd(write_end)
            os.close(write_end)
            reply(descriptor)
            os.close(descriptor.take())

        record.grant(grant)

    @dbus.service.signal(LOGIND_MANAGER, signature="b")
    def PrepareForSleep(self, start):
        pass

    @dbus.service.signal(LOGIND_MANAGER, signature="b")
    def PrepareForShutdown(self, start):
        pass


class Request(dbus.service.Object):
    def __init__(self, bus, path, record, key):
        super().__init__(bus, path)
        self.record = record
        self.key = key

    @dbus.service.method(PORTAL_REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.record.release(self.key)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.record = record
        self.requests = {}
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged", "org.freedesktop.DBus",
                                "org.freedesktop.DBus", "/org/freedesktop/DBus")

    @dbus.service.method(PORTAL_INHIBIT, in_signature="sua{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "fail"))
    def Inhibit(self, window, flags, options, sender=None, reply=None, fail=None):
        record = self.record
        what = str(int(flags))
        reason = str(options.get("reason", ""))
        record.note("ask", "portal", what, "", "", reason)

        def grant():
            key = record.new_key()
            path = "/org/freedesktop/portal/desktop/request/%s/t%d" % (sender[1:].replace(".", "_"), key)
            self.requests[key] = (Request(self.bus, path, record, key), sender)
            record.take(key, "portal", what, "", "", reason, sender)
            reply(dbus.ObjectPath(path))

        record.grant(grant)

    def owner_changed(self, name, old, new):
        # A caller that leaves the bus lets its inhibitors go, as the portal does.
        if new or not name.startswith(":"):
            return
        for key, (request, sender) in list(self.requests.items()):
            if sender == name and key in self.record.held:
                self.record.release(key)
                request.remove_from_connection()
                del self.requests[key]


class Control(dbus.service.Object):
    def __init__(self, bus, record, logind):
        super().__init__(bus, "/org/kavel/test")
        self.record = record
        self.logind = logind

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(ssssss)")
    def Events(self):
        self.record.closed_pipes()
        return dbus.Array(self.record.events, signature="(ssssss)")

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(sssss)")
    def Held(self):
        self.record.closed_pipes()
        return dbus.Array([entry[:5] for entry in self.record.held.values()], signature="(sssss)")

    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def Pending(self):
        return len(self.record.deferred)

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def HoldReplies(self, hold):
        self.record.holding = bool(hold)
        if not hold:
            deferred, self.record.deferred = self.record.deferred, []
            for action in deferred:
                action()

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def EmitPrepareForSleep(self, start):
        self.logind.PrepareForSleep(bool(start))

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def EmitPrepareForShutdown(self, start):
        self.logind.PrepareForShutdown(bool(start))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("address")
    parser.add_argument("--logind", action="store_true")
    parser.add_argument("--portal", action="store_true")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(args.address)
    record = Record()
    names = []
    logind = Logind(bus, record) if args.logind else None
    if logind:
        names.append(dbus.service.BusName("org.freedesktop.login1", bus, do_not_queue=True))
    if args.portal:
        Portal(bus, record)
        names.append(dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True))
    Control(bus, record, logind)
    names.append(dbus.service.BusName(CONTROL, bus, do_not_queue=True))
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda connection: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    if not bus.get_is_connected():
        # The bus went first: the names went with it, and letting them go
        # again at exit would only fail.
        sys.stdout.flush()
        os._exit(0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
