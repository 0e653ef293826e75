// What the tool-window tests share: a main window with the shell side of the
// tool, scripted file selectors, and a driver that answers the modal device dialog.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tools/InstallPoints.h"
#include "tools/gui/IOConfigFrame.h"
#include "tools/gui/IOConfigShell.h"
#include "tools/gui/IODeviceDlg.h"
#include "tools/gui/IODeviceList.h"

namespace iogui {

// The main window: it owns the slot, and asks the tool window first when it closes.
class MainWindow : public wxFrame, public IIOConfigShell
{
public:
    MainWindow() : wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(400, 300))
    {
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (!slot.CloseBeforeOwner() && e.CanVeto()) {
                e.Veto();
                return;
            }
            closed = true;
            e.Skip();
        });
    }
    CLadderDoc* OpenProject() override { return project; }
    wxWindow* OwnerWindow() override { return this; }
    void ForgetIoConfigFrame() override
    {
        ++forgets;
        slot.Clear();
    }

    CIOConfigSlot slot{*this};
    CLadderDoc* project = nullptr;
    int forgets = 0;
    bool closed = false;
};

class ScriptedChooser : public IIOConfigChooser
{
public:
    ScriptedChooser() { InstallIOConfigChooser(this); }
    ~ScriptedChooser() override { InstallIOConfigChooser(nullptr); }
    wxString ChooseOpenFile(wxWindow*, const wxString& title) override { return Next("open|" + title); }
    wxString ChooseSaveFile(wxWindow*, const wxString& title, const wxString& name) override
    {
        return Next("save|" + title + "|" + name);
    }
    std::deque<wxString> answers;
    std::vector<wxString> asked;

private:
    wxString Next(const wxString& what)
    {
        asked.push_back(what);
        if (answers.empty())
            return wxString();
        wxString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Runs an action on the next modal device dialog, looking for one every 20 ms
// for at most 10 s (a timer runs inside the dialog's modal loop too).
class DialogDriver : public wxTimer
{
public:
    using Action = std::function<void(CIODeviceDlg&)>;

    ~DialogDriver() override { Stop(); }
    void Arm(Action action)
    {
        action_ = std::move(action);
        ticks_ = 500;
        Start(20);
    }
    int Seen() const { return seen_; }
    void Disarm()
    {
        Stop();
        action_ = nullptr;
    }

    // Ends a dialog as its buttons do.
    static void Press(CIODeviceDlg& dlg, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dlg.FindWindow(id));
        dlg.GetEventHandler()->ProcessEvent(click);
    }

    void Notify() override
    {
        for (auto node = wxTopLevelWindows.GetFirst(); node && action_; node = node->GetNext()) {
            auto* dlg = dynamic_cast<CIODeviceDlg*>(node->GetData());
            if (dlg && dlg->IsModal()) {
                Stop();
                ++seen_;
                Action a = std::move(action_);
                action_ = nullptr;
                a(*dlg);
                return;
            }
        }
        if (--ticks_ <= 0)
            Disarm();
    }

private:
    Action action_;
    int ticks_ = 0;
    int seen_ = 0;
};

// A main window, a project on the test models, a recording host and a folder.
struct ToolEnv {
    doctest::ProjectEnv models;
    RecordingHost host;
    ScriptedChooser chooser;
    testutil::TempDir dir;
    MainWindow* main = new MainWindow;
    wxWeakRef<MainWindow> alive{main}; // null once the main window is gone
    std::unique_ptr<CLadderDoc> project;

    ToolEnv() { main->Show(); }
    ~ToolEnv()
    {
        if (alive)
            alive->Destroy();
        guitest::Yield(20);
    }
    void OpenProject()
    {
        project = doctest::ProjectEnv::NewProject();
        project->SetModified(false);
        main->project = project.get();
    }
    CIOConfigFrame* Open()
    {
        main->slot.Open();
        guitest::Yield(50);
        return main->slot.Frame();
    }
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testutil::WriteFile(path, text));
        return path;
    }
};

} // namespace iogui
