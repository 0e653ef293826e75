// What the session services share of the login manager (org.freedesktop.login1
// on the system bus) and the desktop portal (org.freedesktop.portal.Desktop on
// the session bus): inhibitors held while they are wanted, and the login
// manager's announcements. Nothing here waits: requests go out in the
// background and their answers, like the signals, arrive through the GLib main
// context (the GUI thread under GTK). Used by the platform layer only.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

// One inhibitor, held while it is wanted. A grant that arrives when it is no
// longer wanted (or for the reason given before) is let go at once; so is one
// that arrives after the object is gone. A missing bus or service, or a
// refusal, is told once through the failure handler, and the inhibitor is not
// asked for again. When a bus or service that was there goes away, what it
// held is let go with it, and what is wanted then is asked for again once
// both are back.
class SessionInhibitor
{
public:
    using Failed = std::function<void(const wxString& why)>;

    // A login manager inhibitor: `what` "sleep", "shutdown" or "idle"...,
    // `mode` "delay" or "block", `who` the program's name.
    static SessionInhibitor Logind(const wxString& what, const wxString& mode, const wxString& who, Failed failed);
    // A portal inhibitor of these flags (1 log-out, 2 user switch, 4 suspend, 8 idle).
    static SessionInhibitor Portal(unsigned flags, Failed failed);

    SessionInhibitor(SessionInhibitor&&) noexcept;
    SessionInhibitor& operator=(SessionInhibitor&&) noexcept;
    ~SessionInhibitor();

    // Wanted or not, with the reason the service shows; a new reason while
    // held is a new inhibitor (the old one goes).
    void Hold(bool hold, const wxString& why);
    bool Wanted() const;
    // The service granted it and it is kept.
    bool Held() const;
    // The bus or the service is missing, or refused it.
    bool HasFailed() const;

    struct State;

private:
    explicit SessionInhibitor(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// A login manager signal that carries one boolean (PrepareForSleep,
// PrepareForShutdown), received while the object lives, also after the system
// bus went away and came back; `missing` is told once when there is no
// system bus.
class LoginManagerSignal
{
public:
    LoginManagerSignal(const char* member, std::function<void(bool)> received,
                       std::function<void(const wxString& why)> missing);
    ~LoginManagerSignal();
    LoginManagerSignal(const LoginManagerSignal&) = delete;
    LoginManagerSignal& operator=(const LoginManagerSignal&) = delete;

    struct State;

private:
    std::shared_ptr<State> state_;
};
