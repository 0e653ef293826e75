// The system and session message buses, reached through GLib's D-Bus client
// without waiting: the connection is made in the background, and whoever asked
// for it is called from the GLib main context (under GTK, the GUI thread) once
// it is up or has failed. A bus that was up and goes away is connected again
// in the background until it answers. Used by the platform layer's session
// services only.
#pragma once

#include <functional>

#include <wx/string.h>

// GLib's connection, named without its headers: the users of the session
// services compile without GLib.
typedef struct _GDBusConnection GDBusConnection;

enum class SessionBusKind { System, Session };

// The connection, or null with the reason there is none.
using SessionBusReady = std::function<void(GDBusConnection* connection, const wxString& why)>;

// Calls `ready` once the bus is up or known to be missing; at once (before
// returning) when that is known already; while a bus that went away is not
// back, once it is. GUI thread only.
void SessionBus_Get(SessionBusKind kind, const SessionBusReady& ready);

// Told when the bus goes away (null) and when it is back (its new connection).
using SessionBusChanged = std::function<void(GDBusConnection* connection)>;
// Answers an id for SessionBus_Unfollow (never 0).
unsigned SessionBus_Follow(SessionBusKind kind, SessionBusChanged changed);
void SessionBus_Unfollow(unsigned id);

// The bus's address as the environment gives it: DBUS_SYSTEM_BUS_ADDRESS or
// the system's socket; DBUS_SESSION_BUS_ADDRESS or the session's socket in
// XDG_RUNTIME_DIR, else "" (a bus is never started for the program).
wxString SessionBus_Address(SessionBusKind kind);

// What was sent on the buses goes out before the process ends.
void SessionBus_Flush();

// The connections are dropped, and with them their followers; the next
// SessionBus_Get connects again, to the address the environment gives then.
void SessionBus_Reset();
