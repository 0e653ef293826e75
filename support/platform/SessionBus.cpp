#include "support/platform/SessionBus.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct SessionBusSlot {
    enum class Phase { Unknown, Connecting, Up, Missing };
    Phase phase = Phase::Unknown;
    GDBusConnection* connection = nullptr;
    wxString why;
    std::vector<SessionBusReady> waiting;
    // Counts the resets, so that a connection made for a dropped slot is not kept.
    unsigned generation = 0;
};

SessionBusSlot& SessionBusSlotOf(SessionBusKind kind)
{
    static SessionBusSlot slots[2];
    return slots[kind == SessionBusKind::System ? 0 : 1];
}

struct SessionBusTicket {
    SessionBusKind kind;
    unsigned generation;
};

const char* SessionBusName(SessionBusKind kind)
{
    return kind == SessionBusKind::System ? "system bus" : "session bus";
}

void SessionBusSettle(SessionBusSlot& slot, GDBusConnection* connection, const wxString& why)
{
    slot.connection = connection;
    slot.why = why;
    slot.phase = connection ? SessionBusSlot::Phase::Up : SessionBusSlot::Phase::Missing;
    std::vector<SessionBusReady> waiting;
    waiting.swap(slot.waiting);
    for (const SessionBusReady& ready : waiting)
        ready(connection, why);
}

void SessionBusConnected(GObject* /*source*/, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<SessionBusTicket> ticket(static_cast<SessionBusTicket*>(data));
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    SessionBusSlot& slot = SessionBusSlotOf(ticket->kind);
    if (ticket->generation != slot.generation) {
        if (connection) {
            g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (error)
            g_error_free(error);
        return;
    }
    wxString why;
    if (connection) {
        // The program goes on when the bus goes away.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    } else {
        why = wxString::Format("no %s (%s)", SessionBusName(ticket->kind),
                               error ? wxString::FromUTF8(error->message) : wxString("no connection"));
        if (error)
            g_error_free(error);
    }
    SessionBusSettle(slot, connection, why);
}

} // namespace

wxString SessionBus_Address(SessionBusKind kind)
{
    if (kind == SessionBusKind::System) {
        const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
        return address && *address ? wxString::FromUTF8(address)
                                   : wxString("unix:path=/var/run/dbus/system_bus_socket");
    }
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return wxString::FromUTF8(address);
    // The socket a systemd user session keeps; GLib's own lookup would go on to
    // start a bus through dbus-launch, which the program never waits for.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return wxString();
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return wxString();
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    const wxString address = "unix:path=" + wxString::FromUTF8(escaped);
    g_free(escaped);
    return address;
}

void SessionBus_Get(SessionBusKind kind, const SessionBusReady& ready)
{
    SessionBusSlot& slot = SessionBusSlotOf(kind);
    switch (slot.phase) {
    case SessionBusSlot::Phase::Up:
    case SessionBusSlot::Phase::Missing:
        ready(slot.connection, slot.why);
        return;
    case SessionBusSlot::Phase::Connecting:
        slot.waiting.push_back(ready);
        return;
    case SessionBusSlot::Phase::Unknown:
        break;
    }
    const wxString address = SessionBus_Address(kind);
    if (address.empty()) {
        slot.waiting.push_back(ready);
        SessionBusSettle(slot, nullptr, wxString::Format("no %s address", SessionBusName(kind)));
        return;
    }
    slot.phase = SessionBusSlot::Phase::Connecting;
    slot.waiting.push_back(ready);
    // The connection and its authentication run on GLib's own thread; the
    // answer comes through the main context.
    g_dbus_connection_new_for_address(
        address.utf8_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, SessionBusConnected, new SessionBusTicket{kind, slot.generation});
}

void SessionBus_Flush()
{
    for (SessionBusKind kind : {SessionBusKind::System, SessionBusKind::Session}) {
        SessionBusSlot& slot = SessionBusSlotOf(kind);
        if (slot.connection && !g_dbus_connection_is_closed(slot.connection))
            g_dbus_connection_flush_sync(slot.connection, nullptr, nullptr);
    }
}

void SessionBus_Reset()
{
    for (SessionBusKind kind : {SessionBusKind::System, SessionBusKind::Session}) {
        SessionBusSlot& slot = SessionBusSlotOf(kind);
        ++slot.generation;
        if (slot.connection) {
            g_dbus_connection_close(slot.connection, nullptr, nullptr, nullptr);
            g_object_unref(slot.connection);
        }
        slot.connection = nullptr;
        slot.why.clear();
        slot.waiting.clear();
        slot.phase = SessionBusSlot::Phase::Unknown;
    }
}
