/*
 * Connects the editor's view windows to the shell: one function installs the sources the views
 * draw on, the other turns a view key into a new frame. The sources are callbacks, so the project
 * is looked up whenever a view asks for it.
 */
#include "app/gui/views/ProjectViewFrames.h"

#include "app/gui/frame/MainFrame.h"
#include "app/gui/menus/MenuBuilders.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "ladder/doc/LadderDocHost.h"

void ProjectViewFrames_Install()
{
    InstallLadderFrameDocumentSource([] { return GetLadderDoc(); });
    // The memory pages carry the shell's monitor toolbar.
    InstallMemoryMonitorToolBar([](wxWindow* corner) { return MakeToolBar_MemMonitor(corner); });
}

wxAuiMDIChildFrame* ProjectViewFrames_Make(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                           long style)
{
    // Keys are compared exactly, case included. The new frame is a child of `parent`, which
    // destroys it.
    if (key == ViewKey::Ladder)
        return new CLadderViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    if (key == ViewKey::Cross)
        return new CCrossChildFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    if (key == ViewKey::Symbol)
        return new CSymbolViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    if (key == ViewKey::Memory)
        return new CMemoryViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    if (key == ViewKey::Status)
        return new CStatusViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    if (key == ViewKey::Stl)
        return new CStlViewFrame(&parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
    // No frame was made for this key, so callers must test the result before using it.
    return nullptr;
}
