// Helpers for GUI tests: letting pending events run, saving screenshots.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>

class wxWindow;
class wxBitmap;
class wxUIActionSimulator;

namespace guitest {

// Runs the event loop until no events are pending, or for at least `ms` milliseconds;
// queued events (wxQueueEvent, CallAfter) and idle handlers run too.
void Yield(int ms = 0);

// Whether the update-UI handlers of `window` enable its control `id` (the control's
// own state where no handler says).
bool Enabled(wxWindow* window, int id);
// The same asked of the control itself, so handlers anywhere up to its top-level
// window answer.
bool ControlEnabled(wxWindow* window, int id);

// Runs the event loop until `done` holds and answers true; false when it still
// does not after `limitSeconds`, a bound against a hang far above any wait a
// loaded machine makes.
bool YieldUntil(const std::function<bool()>& done, int limitSeconds = 60);

// Runs the event loop until the keys and clicks `sim` has sent so far have
// reached the program and been handled: the display takes the simulator's
// requests in order, so once it has moved the pointer a step aside and back for
// it, every key and click before is among the program's events, which are then
// dispatched. False when the pointer never gets there within `limitSeconds`.
bool SettleInput(wxUIActionSimulator& sim, int limitSeconds = 60);

// Runs the event loop until a window of the top-level window `top` has the
// focus (a dialog just shown has put it on one of its controls), where the
// simulated keys then go.
bool WaitForKeyboardFocus(wxWindow* top, int limitSeconds = 60);

// Runs `action` inside the modal loop of the next dialog of type DialogT
// shown; with ModalInput::Keys, once the dialog has the keyboard focus, for an
// action that sends keys or clicks (Calls: it calls the dialog). The test fails
// when no such dialog comes up within `limitSeconds`.
enum class ModalInput { Calls, Keys };
template <class DialogT = wxDialog>
void WhenModal(const std::function<void(std::type_identity_t<DialogT>*)>& action,
               ModalInput input = ModalInput::Calls, int limitSeconds = 60)
{
    wxTheApp->CallAfter([action, input, limitSeconds] {
        DialogT* shown = nullptr;
        const bool up = YieldUntil(
            [&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<DialogT*>(w); d && d->IsModal() && d->IsShown())
                        shown = d;
                return shown != nullptr;
            },
            limitSeconds);
        if (!up) {
            ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        if (input == ModalInput::Keys)
            EXPECT_TRUE(WaitForKeyboardFocus(shown)) << "the dialog never had the keyboard";
        else
            Yield();
        action(shown);
    });
}

// Counts the events of one type the program dispatches while it lives (all of
// them, or only those for one window), before any handler sees them: a test
// waits for the key or click it sent to arrive instead of for a time.
class EventCounter : public wxEventFilter
{
public:
    explicit EventCounter(wxEventType type, const wxWindow* window = nullptr);
    ~EventCounter() override;
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int FilterEvent(wxEvent& event) override;
    int Count() const { return count_; }
    // Runs the event loop until more than `seen` events have come.
    bool WaitForMoreThan(int seen, int limitSeconds = 60) const;

private:
    wxEventType type_;
    const wxWindow* window_;
    int count_ = 0;
};

// Folder where GUI tests leave screenshots for review (created on demand).
std::string ScreenshotDir();

// Renders a shown window's client area into a bitmap.
wxBitmap Capture(wxWindow* win);

// Saves a bitmap as PNG in the screenshot folder; returns the full path or "" on failure.
std::string SaveScreenshot(const wxBitmap& bmp, const std::string& name);

// Runs a shell command (testutil::Run) on a worker thread while this thread
// keeps the event loop going, so the command may talk to this program's
// windows (the clipboard of the test display, for instance).
int RunPumping(const std::string& command, std::string* out = nullptr,
               const std::string* input = nullptr);

// Reports one wx assertion: to the living AssertCatcher, else as a test failure.
void ReportAssert(const std::string& text);

// wx assertions fail the running test. While an AssertCatcher lives they are
// collected in it instead, for tests that expect them.
class AssertCatcher
{
public:
    AssertCatcher();
    ~AssertCatcher();
    AssertCatcher(const AssertCatcher&) = delete;
    AssertCatcher& operator=(const AssertCatcher&) = delete;
    const std::vector<std::string>& messages() const { return messages_; }

private:
    friend void ReportAssert(const std::string& text);
    AssertCatcher* previous_;
    std::vector<std::string> messages_;
};

// Installs the assertion handler above (the GUI test main does it).
void InstallAssertHandler();

} // namespace guitest
