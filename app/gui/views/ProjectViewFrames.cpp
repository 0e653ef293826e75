#include "app/gui/views/ProjectViewFrames.h"

#include "editor/gui/views/CrossChildFrame.h"
#include "ladder/doc/LadderDocHost.h"

void InstallProjectViewFrames()
{
    ShellWindowFactories& windows = ShellWindows();
    auto previous = windows.makeViewFrame;
    windows.makeViewFrame = [previous](wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                       long style) -> wxAuiMDIChildFrame* {
        if (key == ViewKey::Cross)
            return new CCrossChildFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
        if (key == ViewKey::Stl)
            return new CStlViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
        return previous ? previous(parent, key, caption, style) : nullptr;
    };
}
