/*
 * Connects the project tree to the rest of the program: the host answers the tree's questions from
 * the main frame and the global documents, and the panel owns that host. Nothing is cached, so
 * each call sees the current state.
 */
#include "app/gui/views/WorkspaceTreePanel.h"

#include <wx/aui/tabmdi.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/StandInWindows.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/shell/ShellGlobals.h"
#include "config/doc/ConfigDoc.h"
#include "ladder/doc/LadderDocHost.h"

CLadderDoc* CWorkspaceTreeHost::Document()
{
    // When the main window is not a CMainFrame, the global ladder document is used.
    if (auto* frame = dynamic_cast<CMainFrame*>(main_))
        return frame->GetDocument();
    return GetLadderDoc();
}

bool CWorkspaceTreeHost::HasConfig()
{
    return ConfigDoc_Get() != nullptr;
}

std::vector<WorkspaceConfigEntry> CWorkspaceTreeHost::ConfigEntries()
{
    // Stays empty when there is no configuration document.
    std::vector<WorkspaceConfigEntry> entries;
    if (ConfigDoc* doc = ConfigDoc_Get())
        for (const ConfigTreeEntry& entry : doc->TreeEntries())
            entries.push_back({entry.root, entry.label, entry.blockId, entry.icon});
    return entries;
}

bool CWorkspaceTreeHost::FileBrowserMode()
{
    return g_FileBrowserMode;
}

bool CWorkspaceTreeHost::IsActiveView(const wxString& key)
{
    auto* parent = dynamic_cast<wxAuiMDIParentFrame*>(main_);
    wxAuiMDIChildFrame* child = parent ? parent->GetActiveChild() : nullptr;
    // Child frames carry their view key as window name; only the active child is compared.
    return child && child->GetName() == key;
}

void CWorkspaceTreeHost::SaveConfiguration()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(main_))
        frame->NewConfigFile();
}

void CWorkspaceTreeHost::ImportConfiguration()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(main_))
        frame->ImportConfigFile();
}

wxMenu* CWorkspaceTreeHost::NewFileMenu()
{
    // The leading colons pick the global function; without them the method would call itself.
    return ::NewFileMenu();
}

CWorkspaceTreePanel::CWorkspaceTreePanel(wxWindow* parent)
    : HostHolder(parent), CProjectTreePanel(parent, treeHost)
{
}

CWorkspaceTreePanel::~CWorkspaceTreePanel()
{
    // Null until SetOwnerRef is called, so a panel without an owner skips this.
    if (ownerRef_)
        *ownerRef_ = nullptr;
}
