/*
 * Keeps inhibitors at the login manager or the desktop portal, and listens for login manager
 * signals, through asynchronous GDBus calls. Each public object owns a shared State, and callbacks
 * carry only weak pointers to it, so an answer that arrives after the object is gone finds nothing
 * to act on. For an inhibitor, Hold records what is wanted and Step moves a small state machine
 * towards it: get the bus, watch the service's name, ask once it has an owner, keep the grant.
 * Both kinds of State follow their bus and attach again when it returns. Nothing is locked, so
 * calls and callbacks have to share one thread.
 */
#include "support/platform/DbusServices.h"

#include <unistd.h>

#include <string>
#include <utility>

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include "support/platform/SessionBus.h"

namespace {

const char* const kLogindName = "org.freedesktop.login1";
const char* const kLogindPath = "/org/freedesktop/login1";
const char* const kLogindManager = "org.freedesktop.login1.Manager";
const char* const kPortalName = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kPortalInhibit = "org.freedesktop.portal.Inhibit";
const char* const kPortalRequest = "org.freedesktop.portal.Request";

wxString DbusErrorText(GError* error)
{
    if (!error)
        return "no answer";
    // The remote name has to be read before stripping, because stripping removes it from the
    // message. "GDBus.Error:org.freedesktop.DBus.Error.AccessDenied: Not allowed" ends up as
    // "org.freedesktop.DBus.Error.AccessDenied: Not allowed". Errors raised locally have no remote
    // name and keep their message as it is.
    gchar* remote = g_dbus_error_get_remote_error(error);
    wxString text = wxString::FromUTF8(error->message);
    if (remote) {
        g_dbus_error_strip_remote_error(error);
        text = wxString::FromUTF8(remote) + ": " + wxString::FromUTF8(error->message);
        g_free(remote);
    }
    return text;
}

// Ends a portal inhibitor: its request object is closed.
void ClosePortalRequest(GDBusConnection* connection, const std::string& handle)
{
    // With no callback the reply is dropped, so this also works from a destructor and for a state
    // that no longer exists.
    g_dbus_connection_call(connection, kPortalName, handle.c_str(), kPortalRequest, "Close", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

// An answer that says the service or its bus is not there (any more).
bool ServiceMissingAnswer(GDBusConnection* connection, GError* error)
{
    // A closed connection counts as missing whatever the error says, even when there is none.
    if (g_dbus_connection_is_closed(connection))
        return true;
    return error && (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_DISCONNECTED));
}

} // namespace

// The public object holds the lasting strong reference; callbacks lock their weak pointer just
// while they run. This must therefore be created through make_shared, or weak_from_this would give
// pointers that never lock.
struct SessionInhibitor::State : std::enable_shared_from_this<SessionInhibitor::State> {
    // Idle: not asked for, or waiting for its service to be there again.
    enum class Phase { Idle, Connecting, Asking, Holding, Failed };

    // Whom an answer is for: an answer to an ask before the last is let go.
    struct Answer {
        std::weak_ptr<State> state;
        unsigned ask;
    };

    bool portal = false;
    wxString what, mode, who;
    guint32 flags = 0;
    Failed failed;

    bool wanted = false;
    wxString why;
    Phase phase = Phase::Idle;
    GDBusConnection* connection = nullptr;
    // Nonzero once the bus was reached; Step also reads it as "already connected", so Connect is
    // not run a second time.
    unsigned busFollower = 0;
    guint nameWatch = 0;
    bool serviceUp = false;  // the service's name has an owner on the connection
    bool reached = false;    // the service was there once: when it goes, it is waited for
    // Number of the latest ask, also raised when the service goes. If ask 1 is pending and the
    // service vanishes, this becomes 2; the next ask is 3, and a late answer to 1 matches nothing.
    unsigned asks = 0;
    // The reason sent with the pending ask and the reason of the current grant. They are kept
    // apart from `why`, which Hold may change while an answer is on its way.
    wxString askedWhy, heldWhy;
    int fd = -1;             // a login manager inhibitor: closing it lets go
    std::string handle;      // a portal inhibitor: its request object

    ~State()
    {
        // Release comes first, since closing a portal request needs the connection and serviceUp
        // that Detach clears.
        Release();
        Detach();
        if (busFollower)
            SessionBus_Unfollow(busFollower);
    }

    SessionBusKind Bus() const { return portal ? SessionBusKind::Session : SessionBusKind::System; }
    const char* Service() const { return portal ? kPortalName : kLogindName; }

    // Brings the inhibitor closer to what is wanted; called after each change of wish, when the
    // service appears and after a grant. It does nothing while connecting or asking: the wish is
    // already recorded, and is looked at again once the service appears or the grant comes. Failed
    // is never left.
    void Step()
    {
        switch (phase) {
        case Phase::Failed:
        case Phase::Connecting:
        case Phase::Asking:
            return;
        case Phase::Holding:
            if (wanted && heldWhy == why)
                return;
            // Either no longer wanted or held for another reason. The old grant goes first, then
            // the Idle case asks anew if something is still wanted.
            Release();
            phase = Phase::Idle;
            [[fallthrough]];
        case Phase::Idle:
            if (!wanted)
                return;
            // Without a follower the bus was never reached. With one but no service up, nothing is
            // sent: ServiceAppeared calls Step later.
            if (!busFollower)
                Connect();
            else if (serviceUp)
                Ask();
            return;
        }
    }

    // The bus, once: from then on the inhibitor follows it and its service.
    void Connect()
    {
        // Set before the bus is requested, so that further Hold calls in the meantime only record
        // the wish and do not start a second connection.
        phase = Phase::Connecting;
        std::weak_ptr<State> weak = weak_from_this();
        SessionBus_Get(Bus(), [weak](GDBusConnection* bus, const wxString& missing) {
            std::shared_ptr<State> self = weak.lock();
            if (!self)
                return;
            if (!bus) {
                self->Fail(missing);
                return;
            }
            // Back to Idle before attaching, because Step ignores the Connecting phase and the ask
            // that follows ServiceAppeared would never be sent.
            self->phase = Phase::Idle;
            self->busFollower = SessionBus_Follow(self->Bus(), [weak](GDBusConnection* back) {
                if (std::shared_ptr<State> state = weak.lock())
                    state->BusChanged(back);
            });
            self->Attach(bus);
        });
    }

    // The service is watched on this connection (started if the bus can
    // start it); it is asked once its name has an owner.
    void Attach(GDBusConnection* bus)
    {
        // Own reference, given back in Detach. The watch gets its own heap copy of the weak
        // pointer, which GLib frees through the destroy function when the watch ends.
        connection = G_DBUS_CONNECTION(g_object_ref(bus));
        nameWatch = g_bus_watch_name_on_connection(
            connection, Service(), G_BUS_NAME_WATCHER_FLAGS_AUTO_START, ServiceAppeared, ServiceVanished,
            new std::weak_ptr<State>(weak_from_this()),
            [](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
    }

    // Drops the watch and the connection but not a grant; callers deal with fd and handle first.
    // Calling it again is harmless, as the fields are reset.
    void Detach()
    {
        if (nameWatch)
            g_bus_unwatch_name(nameWatch);
        nameWatch = 0;
        serviceUp = false;
        if (connection)
            g_object_unref(connection);
        connection = nullptr;
    }

    // The bus went away (null) or is back.
    void BusChanged(GDBusConnection* bus)
    {
        // Clears the grant and outdates a pending ask before the connection is dropped. A failed
        // inhibitor still lets go of the old connection but is not attached to the new one.
        ServiceGone();
        Detach();
        if (bus && phase != Phase::Failed)
            Attach(bus);
    }

    // The service or its bus went: what it held went with it, an answer still
    // to come is let go, and what is wanted is asked for when it is back.
    void ServiceGone()
    {
        if (phase == Phase::Failed)
            return;
        if (fd >= 0)
            close(fd);
        fd = -1;
        // Only forgotten, not closed with a call: there is no service left to receive it.
        handle.clear();
        heldWhy.clear();
        // Makes the answer to a pending ask stale, so a grant from before the loss cannot be taken
        // for the answer to a later ask.
        ++asks;
        if (phase == Phase::Holding || phase == Phase::Asking)
            phase = Phase::Idle;
    }

    // Sends one request. Needs a connection and a service that is up, which Step checks through
    // serviceUp. The Answer on the heap belongs to the callback, which frees it on every path.
    void Ask()
    {
        phase = Phase::Asking;
        askedWhy = why;
        auto* answer = new Answer{weak_from_this(), ++asks};
        if (portal) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
            // The new string is a floating value taken over by the builder, and the builder is in
            // turn used up by g_variant_new below, so neither is freed here.
            g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(why.utf8_str()));
            g_dbus_connection_call(connection, kPortalName, kPortalPath, kPortalInhibit, "Inhibit",
                                   g_variant_new("(sua{sv})", "", flags, &options), G_VARIANT_TYPE("(o)"),
                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, PortalGranted, answer);
        } else {
            // The login manager answers with a file descriptor, which only this variant of the
            // call hands over. The casts are needed because a variadic function cannot convert
            // wxWidgets' string buffers to char pointers.
            g_dbus_connection_call_with_unix_fd_list(
                connection, kLogindName, kLogindPath, kLogindManager, "Inhibit",
                g_variant_new("(ssss)", static_cast<const char*>(what.utf8_str()),
                              static_cast<const char*>(who.utf8_str()), static_cast<const char*>(why.utf8_str()),
                              static_cast<const char*>(mode.utf8_str())),
                G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, LogindGranted, answer);
        }
    }

    // The state an answer is for, when it is for the last ask.
    static std::shared_ptr<State> AnsweredState(const Answer& answer)
    {
        std::shared_ptr<State> self = answer.state.lock();
        // Three ways to be too late: the object is gone, a newer ask or a loss of the service
        // raised the number, or the state no longer waits. The caller must then let the grant go
        // itself.
        if (!self || self->asks != answer.ask || self->phase != Phase::Asking)
            return nullptr;
        return self;
    }

    // Takes ownership of the grant: a descriptor with an empty handle, or -1 with a handle.
    void Granted(int grantedFd, std::string grantedHandle)
    {
        fd = grantedFd;
        handle = std::move(grantedHandle);
        heldWhy = askedWhy;
        phase = Phase::Holding;
        // Hold may have changed the wish while the answer was pending. If it was asked for with
        // reason "A" and `why` is now "B", this step releases the grant and asks again with "B".
        Step();
    }

    // Not granted: where the service or its bus went meanwhile, it is asked
    // again when it is back (or the inhibitor changes); a refusal is final.
    void Refused(GDBusConnection* source, GError* error)
    {
        if (ServiceMissingAnswer(source, error))
            phase = Phase::Idle;
        else
            Fail(DbusErrorText(error));
    }

    void Release()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
        // A portal request can be closed only while its service is there; otherwise the handle is
        // just dropped. A login manager grant needs no call, since closing the descriptor ends it.
        if (!handle.empty() && connection && serviceUp)
            ClosePortalRequest(connection, handle);
        handle.clear();
    }

    void Fail(const wxString& reason)
    {
        // Set before the handler runs, so that HasFailed is already true inside it and a Hold made
        // there sends nothing.
        phase = Phase::Failed;
        if (failed)
            failed(reason);
    }

    static void ServiceAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data)
    {
        if (std::shared_ptr<State> self = static_cast<std::weak_ptr<State>*>(data)->lock()) {
            self->serviceUp = true;
            self->reached = true;
            self->Step();
        }
    }

    static void ServiceVanished(GDBusConnection*, const gchar*, gpointer data)
    {
        std::shared_ptr<State> self = static_cast<std::weak_ptr<State>*>(data)->lock();
        if (!self)
            return;
        // `reached` outlives a change of bus, so a service that is slow to return after a
        // reconnect is waited for; only one that was never seen makes the inhibitor fail.
        self->serviceUp = false;
        if (self->reached) {
            self->ServiceGone();
        } else if (self->phase != Phase::Failed) {
            self->Fail(wxString::Format("no %s on the %s", self->Service(),
                                        self->portal ? "session bus" : "system bus"));
        }
    }

    static void LogindGranted(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
        GUnixFDList* fds = nullptr;
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), &fds, result, &error);
        int granted = -1;
        if (reply) {
            // The reply holds an index into the descriptor list, not a descriptor.
            // g_unix_fd_list_get returns a duplicate that is ours to close, so it stays valid
            // after the list is released below.
            gint32 index = -1;
            g_variant_get(reply, "(h)", &index);
            if (fds)
                granted = g_unix_fd_list_get(fds, index, &error);
            g_variant_unref(reply);
        }
        if (fds)
            g_object_unref(fds);
        std::shared_ptr<State> self = AnsweredState(*answer);
        if (!self) {
            // Nobody wants this grant any more; left open, the descriptor would keep the inhibitor
            // in force as long as the process runs.
            if (granted >= 0)
                close(granted);
        } else if (granted < 0) {
            self->Refused(G_DBUS_CONNECTION(source), error);
        } else {
            self->Granted(granted, std::string());
        }
        if (error)
            g_error_free(error);
    }

    static void PortalGranted(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        std::string granted;
        if (reply) {
            const gchar* path = nullptr;
            // "&o" borrows the path from the reply, so it is copied before the reply is released.
            g_variant_get(reply, "(&o)", &path);
            granted = path ? path : "";
            g_variant_unref(reply);
        }
        std::shared_ptr<State> self = AnsweredState(*answer);
        if (!self) {
            // Uses the connection the answer came from, as the state may be gone or attached to
            // another one.
            if (!granted.empty())
                ClosePortalRequest(G_DBUS_CONNECTION(source), granted);
        } else if (granted.empty()) {
            self->Refused(G_DBUS_CONNECTION(source), error);
        } else {
            self->Granted(-1, std::move(granted));
        }
        if (error)
            g_error_free(error);
    }
};

SessionInhibitor::SessionInhibitor(std::shared_ptr<State> state) : state_(std::move(state)) {}
SessionInhibitor::SessionInhibitor(SessionInhibitor&&) noexcept = default;
// The replaced state loses its owner and so lets its inhibitor go. A moved-from object has no
// state and may only be destroyed or assigned to.
SessionInhibitor& SessionInhibitor::operator=(SessionInhibitor&&) noexcept = default;
SessionInhibitor::~SessionInhibitor() = default;

// Only stores the settings; neither bus nor service is contacted before the first Hold(true).
SessionInhibitor SessionInhibitor::Logind(const wxString& what, const wxString& mode, const wxString& who,
                                          Failed failed)
{
    auto state = std::make_shared<State>();
    state->what = what;
    state->mode = mode;
    state->who = who;
    state->failed = std::move(failed);
    return SessionInhibitor(std::move(state));
}

SessionInhibitor SessionInhibitor::Portal(unsigned flags, Failed failed)
{
    auto state = std::make_shared<State>();
    // Selects the session bus, the portal's name and the portal form of the request in Ask.
    state->portal = true;
    state->flags = flags;
    state->failed = std::move(failed);
    return SessionInhibitor(std::move(state));
}

void SessionInhibitor::Hold(bool hold, const wxString& why)
{
    // Repeating the same wish does nothing, and the reason is compared only when holding: a second
    // Hold(false) is ignored whatever reason it gives.
    if (hold == state_->wanted && (!hold || why == state_->why))
        return;
    state_->wanted = hold;
    state_->why = hold ? why : wxString();
    state_->Step();
}

bool SessionInhibitor::Wanted() const { return state_->wanted; }

bool SessionInhibitor::Held() const { return state_->phase == State::Phase::Holding; }

bool SessionInhibitor::HasFailed() const { return state_->phase == State::Phase::Failed; }

// Signals.

struct LoginManagerSignal::State : std::enable_shared_from_this<LoginManagerSignal::State> {
    std::string member;
    std::function<void(bool)> received;
    std::function<void(const wxString&)> missing;
    GDBusConnection* connection = nullptr;
    guint subscription = 0;
    unsigned busFollower = 0;

    // The subscription ends before the follower, and a signal already under way finds its weak
    // pointer expired.
    ~State()
    {
        Unsubscribe();
        if (busFollower)
            SessionBus_Unfollow(busFollower);
    }

    void Subscribe(GDBusConnection* bus)
    {
        // The reference keeps the connection alive until Unsubscribe, which must use the same
        // connection because subscription numbers belong to it.
        connection = G_DBUS_CONNECTION(g_object_ref(bus));
        subscription = g_dbus_connection_signal_subscribe(
            connection, kLogindName, kLogindManager, member.c_str(), kLogindPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            Received, new std::weak_ptr<State>(weak_from_this()),
            [](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
    }

    void Unsubscribe()
    {
        if (connection) {
            if (subscription)
                g_dbus_connection_signal_unsubscribe(connection, subscription);
            g_object_unref(connection);
        }
        connection = nullptr;
        subscription = 0;
    }

    // The bus went away (null) or is back: the subscription follows it.
    void BusChanged(GDBusConnection* bus)
    {
        Unsubscribe();
        if (bus)
            Subscribe(bus);
    }

    static void Received(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer data)
    {
        // Checked first because g_variant_get requires the format to match the value. It writes a
        // gboolean, which is int-sized, so a C++ bool must not be passed in its place.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
            return;
        gboolean value = FALSE;
        g_variant_get(parameters, "(b)", &value);
        if (std::shared_ptr<State> self = static_cast<std::weak_ptr<State>*>(data)->lock())
            if (self->received)
                self->received(value != FALSE);
    }
};

LoginManagerSignal::LoginManagerSignal(const char* member, std::function<void(bool)> received,
                                       std::function<void(const wxString&)> missing)
    : state_(std::make_shared<State>())
{
    // The fields are filled before the bus is requested, since the callback reads them.
    state_->member = member;
    state_->received = std::move(received);
    state_->missing = std::move(missing);
    std::weak_ptr<State> weak = state_;
    SessionBus_Get(SessionBusKind::System, [weak](GDBusConnection* bus, const wxString& why) {
        std::shared_ptr<State> self = weak.lock();
        if (!self)
            return;
        // Without a bus no follower is registered, so `missing` is told once and a bus that comes
        // up later is not picked up.
        if (!bus) {
            if (self->missing)
                self->missing(why);
            return;
        }
        self->busFollower = SessionBus_Follow(SessionBusKind::System, [weak](GDBusConnection* back) {
            if (std::shared_ptr<State> state = weak.lock())
                state->BusChanged(back);
        });
        self->Subscribe(bus);
    });
}

LoginManagerSignal::~LoginManagerSignal() = default;
