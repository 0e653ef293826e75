// The application started in the test program as its main does, with a fresh
// data folder: command-line arguments, the main frame, and exit and release
// at the end; a saved project to open.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/weakref.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/ShellApp.h"
#include "app/gui/SplashLogo.h"
#include "app/shell/CommandLine.h"
#include "app/shell/ShellGlobals.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/common/ShellHome.h"
#include "tests/common/gui/GuiTestUtil.h"

inline CSplashLogo* FindSplash()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<CSplashLogo*>(w))
            if (!s->IsBeingDeleted() && !wxPendingDelete.Member(s))
                return s;
    return nullptr;
}

class AppRun : public ::testing::Test
{
protected:
    AppRun() { ShellApp_Construct(); }
    // For a fixture that prepares the data folder first: it calls
    // ShellApp_Construct itself.
    struct Deferred {};
    explicit AppRun(Deferred) {}
    ~AppRun() override
    {
        Stop();
        ShellApp_Release();
        g_FileBrowserMode = false;
        g_DebugLevel = 0;
        g_DevMode = false;
        g_CmdLineFiles.Clear();
    }

    CMainFrame* Start(const std::vector<std::string>& args, bool splash = false)
    {
        std::vector<const char*> argv{"KavelStudio"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        wxCmdLineParser parser(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
        CommandLine_Declare(parser);
        EXPECT_EQ(parser.Parse(false), 0);
        CommandLine_Apply(CommandLine_Take(parser));
        frame = ShellApp_Start(splash);
        alive = frame;
        // The splash closes on its own timer: a test of it looks before any wait.
        if (!splash)
            guitest::Yield(100);
        return frame;
    }
    void Stop()
    {
        if (!started)
            return;
        started = false;
        while (CSplashLogo* s = FindSplash()) {
            s->Destroy();
            guitest::Yield(20);
        }
        if (alive) {
            alive->Close(true);
            guitest::Yield(100);
        }
        ShellApp_Exit();
    }
    // A saved project of the shipped model 8 at `path`.
    void MakeProject(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CLadderDoc doc;
        doc.SetPlcType(8);
        ASSERT_TRUE(doc.InitNew());
        ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path)));
    }

    shelltest::ShellHome home; // before the construction above
    CMainFrame* frame = nullptr;
    wxWeakRef<CMainFrame> alive;
    bool started = true;
};
