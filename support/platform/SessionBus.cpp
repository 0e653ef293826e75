/*
 * Keeps one shared connection per bus in a slot that moves through phases, driven by GLib
 * callbacks. SessionBus_Get starts the first attempt or queues behind a running one;
 * SessionBusConnected then settles the slot as up or missing and calls the queued callbacks. When
 * an established connection closes, the slot becomes lost, followers get null, and a timer retries
 * until a connection is made, which goes to the followers first and then to the queued requests.
 * Timers and attempts carry the slot's generation, which SessionBus_Reset raises, so that results
 * for a dropped slot are discarded.
 */
#include "support/platform/SessionBus.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/log.h>

namespace {

// The waits before the tries to reach a bus that went away: from the first,
// doubling, to the longest.
constexpr guint kSessionBusFirstRetryMs = 200;
// With doubling from 200 the waits are 200, 400, 800, 1600 and 3200 ms, then 5000, since 6400 is
// cut to this limit.
constexpr guint kSessionBusLongestRetryMs = 5000;

struct SessionBusSlot {
    // Lost: it was up and went away; it is tried again until it answers.
    enum class Phase { Unknown, Connecting, Up, Missing, Lost };
    Phase phase = Phase::Unknown;
    // The slot owns this reference; callbacks get the bare pointer, which is released when the bus
    // is lost or reset.
    GDBusConnection* connection = nullptr;
    gulong closedHandler = 0;
    guint retry = 0;
    guint retryMs = kSessionBusFirstRetryMs;
    wxString why;
    // Called once and then forgotten, unlike the followers, which stay until they unfollow or the
    // slot is reset.
    std::vector<SessionBusReady> waiting;
    std::map<unsigned, SessionBusChanged> followers;
    // Counts the resets, so that a connection made for a dropped slot is not kept.
    unsigned generation = 0;
};

unsigned g_sessionBusLastFollower = 0;

SessionBusSlot& SessionBusSlotOf(SessionBusKind kind)
{
    static SessionBusSlot slots[2];
    return slots[kind == SessionBusKind::System ? 0 : 1];
}

// Travels as GLib user data on the heap: the kind finds the slot, and the generation tells whether
// the slot was reset since.
struct SessionBusTicket {
    SessionBusKind kind;
    unsigned generation;
};

const char* SessionBusName(SessionBusKind kind)
{
    return kind == SessionBusKind::System ? "system bus" : "session bus";
}

// Phase and connection are set before the callbacks run, so a callback that calls SessionBus_Get
// again is answered at once. Missing is final until SessionBus_Reset; only a bus that was up is
// retried.
void SessionBusSettle(SessionBusSlot& slot, GDBusConnection* connection, const wxString& why)
{
    slot.connection = connection;
    slot.why = why;
    slot.phase = connection ? SessionBusSlot::Phase::Up : SessionBusSlot::Phase::Missing;
    std::vector<SessionBusReady> waiting;
    // Swapped out first, so that a callback which queues a request or resets the slot does not
    // change the list being walked.
    waiting.swap(slot.waiting);
    for (const SessionBusReady& ready : waiting)
        ready(connection, why);
}

// The followers of now are told; one that comes or goes meanwhile is not.
void SessionBusTell(SessionBusSlot& slot, GDBusConnection* connection)
{
    // Copied because a follower may unfollow itself while it runs, which erases its entry from the
    // map.
    std::vector<SessionBusChanged> followers;
    for (const auto& follower : slot.followers)
        followers.push_back(follower.second);
    for (const SessionBusChanged& changed : followers)
        changed(connection);
}

void SessionBusConnect(SessionBusKind kind, const wxString& address);
void SessionBusLost(SessionBusKind kind);
void SessionBusRetryLater(SessionBusKind kind);

gboolean SessionBusRetry(gpointer data)
{
    const auto* ticket = static_cast<const SessionBusTicket*>(data);
    SessionBusSlot& slot = SessionBusSlotOf(ticket->kind);
    if (ticket->generation != slot.generation)
        return G_SOURCE_REMOVE;
    // This source ends with the return, so its id must be forgotten before SessionBusRetryLater
    // stores a new one; SessionBus_Reset would otherwise remove a source that no longer exists.
    slot.retry = 0;
    // Read again on each try, so a session socket that appears later is found.
    const wxString address = SessionBus_Address(ticket->kind);
    if (address.empty())
        SessionBusRetryLater(ticket->kind);
    else
        SessionBusConnect(ticket->kind, address);
    return G_SOURCE_REMOVE;
}

void SessionBusRetryLater(SessionBusKind kind)
{
    SessionBusSlot& slot = SessionBusSlotOf(kind);
    slot.retry = g_timeout_add_full(G_PRIORITY_DEFAULT, slot.retryMs, SessionBusRetry,
                                    new SessionBusTicket{kind, slot.generation},
                                    [](gpointer t) { delete static_cast<SessionBusTicket*>(t); });
    // Doubled after the timer is set, so this wait uses the old value and the next one the new.
    slot.retryMs = std::min(slot.retryMs * 2, kSessionBusLongestRetryMs);
}

void SessionBusClosed(GDBusConnection* connection, gboolean /*remotePeerVanished*/, GError* /*error*/, gpointer data)
{
    const auto kind = static_cast<SessionBusKind>(GPOINTER_TO_INT(data));
    // Only the slot's current connection counts as a loss.
    if (SessionBusSlotOf(kind).connection == connection)
        SessionBusLost(kind);
}

// The bus went away: its followers are told, and it is tried again.
void SessionBusLost(SessionBusKind kind)
{
    SessionBusSlot& slot = SessionBusSlotOf(kind);
    g_signal_handler_disconnect(slot.connection, slot.closedHandler);
    slot.closedHandler = 0;
    g_object_unref(slot.connection);
    slot.connection = nullptr;
    slot.phase = SessionBusSlot::Phase::Lost;
    // Each loss starts again from the shortest wait, whatever an earlier outage reached.
    slot.retryMs = kSessionBusFirstRetryMs;
    wxLogVerbose("The %s went away", SessionBusName(kind));
    SessionBusTell(slot, nullptr);
    SessionBusRetryLater(kind);
}

void SessionBusConnected(GObject* /*source*/, GAsyncResult* result, gpointer data)
{
    // Takes over the ticket made by SessionBusConnect, so every return path frees it.
    std::unique_ptr<SessionBusTicket> ticket(static_cast<SessionBusTicket*>(data));
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    SessionBusSlot& slot = SessionBusSlotOf(ticket->kind);
    // The slot was reset while the attempt ran, for instance ticket generation 0 against slot
    // generation 1: the new connection is closed and the slot left untouched.
    if (ticket->generation != slot.generation) {
        if (connection) {
            g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (error)
            g_error_free(error);
        return;
    }
    // Read before the phase is set to Up below; it separates a reconnection from a first attempt.
    const bool back = slot.phase == SessionBusSlot::Phase::Lost;
    if (!connection) {
        const wxString why = wxString::Format("no %s (%s)", SessionBusName(ticket->kind),
                                              error ? wxString::FromUTF8(error->message) : wxString("no connection"));
        if (error)
            g_error_free(error);
        // After a loss the slot stays Lost and requests keep waiting for the next try; a failed
        // first attempt answers them with the reason.
        if (back)
            SessionBusRetryLater(ticket->kind);
        else
            SessionBusSettle(slot, nullptr, why);
        return;
    }
    // The program goes on when the bus goes away, and follows it.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    slot.closedHandler = g_signal_connect(connection, "closed", G_CALLBACK(SessionBusClosed),
                                          GINT_TO_POINTER(static_cast<int>(ticket->kind)));
    slot.connection = connection;
    slot.phase = SessionBusSlot::Phase::Up;
    slot.retryMs = kSessionBusFirstRetryMs;
    // Followers hear only of a return; a first connection reaches callers through their
    // SessionBus_Get callback.
    if (back) {
        wxLogVerbose("The %s is back", SessionBusName(ticket->kind));
        SessionBusTell(slot, connection);
    }
    SessionBusSettle(slot, connection, wxString());
    // Closed before the handler was there: it went away again.
    if (slot.connection == connection && g_dbus_connection_is_closed(connection))
        SessionBusLost(ticket->kind);
}

void SessionBusConnect(SessionBusKind kind, const wxString& address)
{
    // The connection and its authentication run on GLib's own thread; the
    // answer comes through the main context.
    g_dbus_connection_new_for_address(
        address.utf8_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, SessionBusConnected, new SessionBusTicket{kind, SessionBusSlotOf(kind).generation});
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
    // A leftover file or directory of that name does not count as a bus.
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return wxString();
    // Characters with a meaning in a D-Bus address, such as a comma in the directory name, would
    // otherwise cut the path short.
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
    case SessionBusSlot::Phase::Lost:
        slot.waiting.push_back(ready);
        return;
    case SessionBusSlot::Phase::Unknown:
        break;
    }
    const wxString address = SessionBus_Address(kind);
    // Queued before the address is checked, so that SessionBusSettle delivers the failure too,
    // before this function returns.
    slot.waiting.push_back(ready);
    if (address.empty()) {
        SessionBusSettle(slot, nullptr, wxString::Format("no %s address", SessionBusName(kind)));
        return;
    }
    // From here further requests are queued instead of opening a second connection.
    slot.phase = SessionBusSlot::Phase::Connecting;
    SessionBusConnect(kind, address);
}

unsigned SessionBus_Follow(SessionBusKind kind, SessionBusChanged changed)
{
    // Skips 0 when the counter wraps. Both buses share the counter, which lets SessionBus_Unfollow
    // erase by id without knowing the kind.
    if (++g_sessionBusLastFollower == 0)
        ++g_sessionBusLastFollower;
    SessionBusSlotOf(kind).followers[g_sessionBusLastFollower] = std::move(changed);
    return g_sessionBusLastFollower;
}

void SessionBus_Unfollow(unsigned id)
{
    for (SessionBusKind kind : {SessionBusKind::System, SessionBusKind::Session})
        SessionBusSlotOf(kind).followers.erase(id);
}

void SessionBus_Flush()
{
    for (SessionBusKind kind : {SessionBusKind::System, SessionBusKind::Session}) {
        SessionBusSlot& slot = SessionBusSlotOf(kind);
        // Blocks until the queued messages are written, unlike the rest of the bus handling.
        if (slot.connection && !g_dbus_connection_is_closed(slot.connection))
            g_dbus_connection_flush_sync(slot.connection, nullptr, nullptr);
    }
}

void SessionBus_Reset()
{
    for (SessionBusKind kind : {SessionBusKind::System, SessionBusKind::Session}) {
        SessionBusSlot& slot = SessionBusSlotOf(kind);
        // Invalidates a connection attempt still under way, which cannot be taken back here.
        ++slot.generation;
        if (slot.retry)
            g_source_remove(slot.retry);
        slot.retry = 0;
        slot.retryMs = kSessionBusFirstRetryMs;
        if (slot.connection) {
            // Disconnected before the close, so that the program's own close is not taken for a
            // lost bus and retried.
            g_signal_handler_disconnect(slot.connection, slot.closedHandler);
            slot.closedHandler = 0;
            g_dbus_connection_close(slot.connection, nullptr, nullptr, nullptr);
            g_object_unref(slot.connection);
        }
        slot.connection = nullptr;
        slot.why.clear();
        // Requests still waiting are dropped without being called.
        slot.waiting.clear();
        slot.followers.clear();
        slot.phase = SessionBusSlot::Phase::Unknown;
    }
}
