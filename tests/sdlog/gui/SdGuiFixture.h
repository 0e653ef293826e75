// What the viewer's window tests share: scripted file questions, a driver that
// answers modal dialogs, and menu helpers.
#pragma once

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/gui/SdFileChooser.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace sdgui {

class ScriptedChooser : public ISdFileChooser
{
public:
    ScriptedChooser() : previous_(InstallSdFileChooser(this)) {}
    ~ScriptedChooser() override { InstallSdFileChooser(previous_); }
    wxString Open(wxWindow*, const wxString& message, const wxString& dir, const wxString& wildcard) override
    {
        asked.push_back("open|" + message + "|" + dir + "|" + wildcard);
        return Next(opens);
    }
    wxString SaveAs(wxWindow*, const wxString& message, const wxString& dir, const wxString& name,
                    const wxString&, const wxString&) override
    {
        asked.push_back("save|" + message + "|" + dir + "|" + name);
        return Next(saves);
    }
    wxString Folder(wxWindow*, const wxString& message, const wxString& start) override
    {
        asked.push_back("folder|" + message + "|" + start);
        return Next(folders);
    }
    std::deque<wxString> opens, saves, folders;
    std::vector<wxString> asked;

private:
    ISdFileChooser* previous_;
    static wxString Next(std::deque<wxString>& q)
    {
        if (q.empty())
            return wxString();
        wxString a = q.front();
        q.pop_front();
        return a;
    }
};

// Runs actions on modal dialogs as they come up, looking every 20 ms: each
// action takes the first shown modal dialog its test accepts.
class ModalDriver : public wxEvtHandler
{
public:
    using Match = std::function<bool(wxDialog*)>;
    using Action = std::function<void(wxDialog*)>;

    ModalDriver() : m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_timer.Start(20);
    }
    ~ModalDriver() override { m_timer.Stop(); }

    void Expect(Match match, Action action) { m_steps.push_back({std::move(match), std::move(action)}); }
    // A dialog of class T.
    template <class T>
    void ExpectClass(std::function<void(T*)> action)
    {
        Expect([](wxDialog* d) { return dynamic_cast<T*>(d) != nullptr; },
               [action](wxDialog* d) { action(static_cast<T*>(d)); });
    }
    size_t Pending() const { return m_steps.size(); }
    std::vector<wxString> seen;  // titles of the dialogs acted on

private:
    struct Step {
        Match match;
        Action action;
    };
    void Poll()
    {
        // Also while an action runs: it may open the next dialog itself.
        if (m_steps.empty())
            return;
        for (wxWindow* w : wxTopLevelWindows) {
            wxDialog* d = dynamic_cast<wxDialog*>(w);
            if (!d || !d->IsModal() || !d->IsShown() || !m_steps.front().match(d))
                continue;
            Step step = m_steps.front();
            m_steps.pop_front();
            seen.push_back(d->GetTitle());
            // Run after this timer event: a timer does not fire again while its own
            // handler runs, and the action may wait for the next dialog.
            wxWeakRef<wxDialog> dialog(d);
            CallAfter([step, dialog] {
                if (dialog)
                    step.action(dialog.get());
            });
            return;
        }
    }
    wxTimer m_timer;
    std::deque<Step> m_steps;
};

// Sends a menu command to a frame as choosing the item does.
inline void Command(wxWindow* w, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

// Whether a menu item is enabled after the update-interface handlers ran.
inline bool ItemEnabled(wxFrame* frame, int id)
{
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item && item->IsEnabled();
}

// The ids of the controls Tab visits, in the order they were made (the order Tab
// follows). `problem` names each pair whose order is not the order they are seen
// in, row by row, left to right.
inline std::vector<int> VisualFocusOrder(wxWindow* top, std::string* problem)
{
    std::vector<wxWindow*> order;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
            if (c->AcceptsFocusFromKeyboard() && !dynamic_cast<wxStaticBox*>(c))
                order.push_back(c);
            walk(c);
        }
    };
    walk(top);
    std::vector<int> ids;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            // Rows are told apart by the controls' middles (a button is taller than a field).
            const wxRect ra = order[i - 1]->GetScreenRect(), rb = order[i]->GetScreenRect();
            const int ay = ra.y + ra.height / 2, by = rb.y + rb.height / 2;
            if (!(by > ay + 4 || (std::abs(by - ay) <= 4 && rb.x > ra.x)) && problem)
                *problem += std::to_string(order[i - 1]->GetId()) + " before " + std::to_string(order[i]->GetId()) + "; ";
        }
        ids.push_back(order[i]->GetId());
    }
    return ids;
}

} // namespace sdgui
