/*
 * Takes the portal's suspend inhibitor on construction and, through the callback that reports it
 * missing, falls back to the login manager's idle inhibitor. Only when that one is missing too is
 * a line logged, giving both reasons.
 */
#include "support/platform/KeepAwake.h"

#include <optional>

#include <wx/log.h>

#include "support/platform/DbusServices.h"

namespace {

// The portal's flag of a suspend inhibitor.
constexpr unsigned kPortalSuspend = 4;

} // namespace

struct KeepAwake::Impl {
    wxString who, why;
    std::optional<SessionInhibitor> portal;
    std::optional<SessionInhibitor> idle;
    wxString portalMissing;

    void Start()
    {
        portal.emplace(SessionInhibitor::Portal(kPortalSuspend, [this](const wxString& missing) {
            portalMissing = missing;
            // Called from the portal's own answer: the fallback starts after it.
            StartIdle();
        }));
        portal->Hold(true, why);
    }

    void StartIdle()
    {
        // A repeated report from the portal keeps the existing idle inhibitor; a second emplace
        // would destroy it and start over.
        if (idle)
            return;
        idle.emplace(SessionInhibitor::Logind("idle", "block", who, [this](const wxString& missing) {
            wxLogVerbose("The machine is not kept awake: %s; %s", portalMissing, missing);
        }));
        idle->Hold(true, why);
    }
};

KeepAwake::KeepAwake(const wxString& who, const wxString& why) : impl_(std::make_unique<Impl>())
{
    impl_->who = who;
    impl_->why = why;
    impl_->Start();
}

KeepAwake::~KeepAwake() = default;
