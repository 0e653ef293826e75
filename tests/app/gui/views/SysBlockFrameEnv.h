// The real system block frame in a main window for page tests: made after the
// device model is loaded, closed before the main window, and its node selection
// command.
#pragma once

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/views/SysBlockFrame.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "tests/common/gui/GuiTestUtil.h"

class SysBlockFrameEnv
{
public:
    // The frame over the loaded model, in a shown main window.
    void OpenFrame()
    {
        main = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1100, 800));
        main->Show();
        g_PageVetoCount = 0;
        sysblock = new CSysBlockFrame(main, wxID_ANY, "SysBlock");
        guitest::Yield(30);
    }
    void CloseFrame()
    {
        delete sysblock;
        sysblock = nullptr;
        if (main)
            main->Destroy();
        main = nullptr;
        guitest::Yield(30);
        g_PageVetoCount = 0;
    }
    // Selects node `node` through the frame's command, as its menu does.
    void Select(int node)
    {
        wxCommandEvent e(wxEVT_MENU, SysBlock_SelectFirst + node);
        sysblock->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }

    wxAuiMDIParentFrame* main = nullptr;
    CSysBlockFrame* sysblock = nullptr;
};
