// What the shell's window tests share: the shipped controller models, the
// display style made as the application makes it, a main frame in either mode
// with the points the program's wiring installs for it (its host, its events,
// the SD pages' pane and bars, the compiler's project), and a few small helpers.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/listbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include "app/InstallPoints.h"
#include "app/gui/ProgramWiring.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/ShellHosts.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/windows/ShellWindows.h"
#include "app/shell/ConfigDocAccess.h"
#include "app/shell/ShellGlobals.h"
#include "editor/InstallPoints.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/InstallPoints.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/comm/ShippedModels.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace shelltest {

// The style's answers as the application gives them: the main frame is its window.
class StyleHost : public ILadderStyleHost
{
public:
    wxWindow* GetMainWindow() const override { return ::GetMainWindow(); }
};

// A configuration document that exists, for the views that need one.
class ConfigDocDouble : public IShellConfigDoc
{
public:
    ConfigDocDouble() { InstallShellConfigDoc(this); }
    ~ConfigDocDouble() override { InstallShellConfigDoc(nullptr); }
    bool Exists() const override { return true; }
    wxString PlcTypeName() const override { return typeName; }
    wxString typeName = "KV-Test";
};

// Counts the command events of one id that reach a window, with their integers and texts.
class CommandCounter
{
public:
    CommandCounter(wxWindow* window, int id) : window_(window), id_(id)
    {
        window_->Bind(wxEVT_MENU, &CommandCounter::On, this, id_);
    }
    ~CommandCounter()
    {
        if (window_)
            window_->Unbind(wxEVT_MENU, &CommandCounter::On, this, id_);
    }
    std::vector<int> values;
    std::vector<wxString> texts;

private:
    void On(wxCommandEvent& e)
    {
        values.push_back(e.GetInt());
        texts.push_back(e.GetString());
    }
    wxWeakRef<wxWindow> window_;
    int id_;
};

class ShellEnv
{
public:
    ShellEnv()
    {
        InstallLadderViewStyle(&style);
        InstallCompileHost(&compileHost);
        ProgramWiring_InstallFramePoints();
    }
    ~ShellEnv()
    {
        DestroyFrame();
        ProgramWiring_ReleaseFramePoints();
        InstallCompileHost(nullptr);
        InstallLadderViewStyle(nullptr);
        g_FileBrowserMode = false;
        InstallShellWindows(nullptr);
    }

    // The program's windows of `parts` (ProgramWindowParts) over the stand-ins,
    // with those added before.
    void AddWindows(unsigned parts)
    {
        windowParts |= parts;
        windows = std::make_unique<CProgramWindows>(windowParts);
        InstallShellWindows(windows.get());
    }

    CMainFrame* MakeFrame(bool fileBrowser = false)
    {
        g_FileBrowserMode = fileBrowser;
        frame = new CMainFrame(nullptr, wxID_ANY, "KavelStudio", wxPoint(0, 0), wxSize(780, 450),
                               wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
        ProgramWiring_FrameMade(*frame);
        alive = frame;
        frame->Show();
        guitest::Yield(100);
        return frame;
    }
    void DestroyFrame()
    {
        if (alive) {
            alive->Destroy();
            guitest::Yield(50);
        }
        frame = nullptr;
    }
    // A new project on a shipped model, given to the frame.
    CLadderDoc* NewProject(int model = 8)
    {
        auto* doc = new CLadderDoc(frame);
        doc->SetPlcType(model);
        doc->InitNew();
        doc->SetModified(false);
        frame->SetDocument(doc);
        return doc;
    }

    ShippedModels models;
    StyleHost styleHost;
    CLadderViewStyle style{&styleHost};
    CShellCompileHost compileHost;
    unsigned windowParts = 0;
    std::unique_ptr<CProgramWindows> windows;
    CMainFrame* frame = nullptr;
    wxWeakRef<CMainFrame> alive;
};

// A command as the menus send it, with its integer and text, handled at once.
inline void PostCommand(wxWindow* window, int id, int value = 0, const wxString& text = wxString())
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetInt(value);
    e.SetString(text);
    window->ProcessWindowEvent(e);
    guitest::Yield(50);
}

// The whole window as it is on the screen (frame, panes and status bar).
inline wxBitmap CaptureOnScreen(wxWindow* window)
{
    const wxRect r = window->GetScreenRect();
    wxBitmap bmp(r.width, r.height, 24);
    wxMemoryDC mem(bmp);
    wxScreenDC screen;
    mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    mem.SelectObject(wxNullBitmap);
    return bmp;
}

inline std::vector<wxString> Lines(wxListBox* list)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i));
    return out;
}

} // namespace shelltest
