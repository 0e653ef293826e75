// A walk through KavelStudio's windows as a hand walks it: keys and clicks
// through the display, and the modal dialogs answered the same way, each once
// its dialog is up and has the keyboard focus.
#pragma once

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "config/gui/DlgFileNew.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace appwalk {

// The modal dialogs of one step, answered in order from a timer (which runs
// in each dialog's own loop): once a dialog of the next kind is up and has
// the keyboard focus, its answer sends keys or clicks to it.
class ModalAnswers
{
public:
    struct Answer {
        std::function<bool(wxDialog*)> kind;
        std::function<void(wxDialog*, wxUIActionSimulator&)> input;
    };
    explicit ModalAnswers(std::vector<Answer> answers) : answers_(std::move(answers))
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
        timer_.Start(50);
    }
    bool Done() const { return next_ == answers_.size() && !waitingClose_; }

private:
    void Step()
    {
        if (waitingClose_) {
            // The answered dialog goes before the next is looked for.
            for (wxWindow* w : wxTopLevelWindows)
                if (w == answered_ && w->IsShown())
                    return;
            waitingClose_ = false;
        }
        if (next_ == answers_.size())
            return;
        // Bounded against a hang: a dialog still up after a minute is cancelled.
        if (std::chrono::steady_clock::now() - start_ > std::chrono::seconds(60)) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
                    ADD_FAILURE() << "a dialog was not answered in time";
                    d->EndModal(wxID_CANCEL);
                }
            next_ = answers_.size();
            return;
        }
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen() || !answers_[next_].kind(dialog))
                continue;
            // The keys go to the window under the pointer: it goes over the dialog first.
            if (pointedAt_ != dialog) {
                const wxRect r = dialog->GetScreenRect();
                sim_.MouseMove(r.x + r.width / 2, r.y + 8);
                pointedAt_ = dialog;
                return;
            }
            wxWindow* focus = wxWindow::FindFocus();
            if (!focus || wxGetTopLevelParent(focus) != dialog)
                return;
            answers_[next_].input(dialog, sim_);
            answered_ = dialog;
            waitingClose_ = true;
            ++next_;
            return;
        }
    }
    std::vector<Answer> answers_;
    size_t next_ = 0;
    wxWindow* answered_ = nullptr;
    wxWindow* pointedAt_ = nullptr;
    bool waitingClose_ = false;
    wxTimer timer_;
    wxUIActionSimulator sim_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

template <class DialogT>
inline bool Is(wxDialog* d)
{
    return dynamic_cast<DialogT*>(d) != nullptr;
}

// A click on a dialog's button through the display.
inline void ClickButton(wxDialog* dialog, wxWindowID id, wxUIActionSimulator& sim)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    sim.MouseClick();
}

// The application of AppRun walked with the pointer and the keys.
class Walk : public AppRun
{
protected:
    void Move(const wxPoint& at)
    {
        sim.MouseMove(at);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    void Click(const wxPoint& at)
    {
        Move(at);
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    // A key to the window under the pointer; one that opens a dialog is not
    // waited for here (its dialog's answers move the pointer).
    void Key(int key, int modifiers = wxMOD_NONE, bool opensDialog = false)
    {
        sim.KeyDown(key, modifiers);
        sim.KeyUp(key, modifiers);
        if (!opensDialog)
            ASSERT_TRUE(guitest::SettleInput(sim));
    }
    // A key over the middle of the main frame.
    void FrameKey(int key, int modifiers, bool opensDialog = false)
    {
        Move(frame->GetScreenRect().GetPosition() + frame->GetSize() / 2);
        Key(key, modifiers, opensDialog);
    }
    // File > New Project (Ctrl+N): the first device type is chosen, OK.
    void ChooseNewProject()
    {
        ModalAnswers answers({{Is<dlgFileNew>, [](wxDialog* d, wxUIActionSimulator& s) { ClickButton(d, wxID_OK, s); }}});
        FrameKey('N', wxMOD_CONTROL, true);
        ASSERT_TRUE(guitest::YieldUntil([&] { return answers.Done(); })) << "no new-project dialog";
    }

    wxUIActionSimulator sim;
};

} // namespace appwalk
