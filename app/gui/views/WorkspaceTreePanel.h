// The main frame's workspace pane: the project tree over the open project, the
// configuration document and the main frame's child views.
#pragma once

#include "app/gui/windows/ShellWindows.h"
#include "editor/gui/views/ProjectTreePanel.h"

class CMainFrame;

class CWorkspaceTreeHost : public IProjectTreeHost
{
public:
    explicit CWorkspaceTreeHost(wxWindow* main) : main_(main) {}

    CLadderDoc* Document() override;
    wxWindow* MainWindow() override { return main_; }
    bool HasConfig() override;
    std::vector<WorkspaceConfigEntry> ConfigEntries() override;
    bool FileBrowserMode() override;
    bool IsActiveView(const wxString& key) override;
    // The main frame's .cfg save and import.
    void SaveConfiguration() override;
    void ImportConfiguration() override;
    // The shell's File menu.
    wxMenu* NewFileMenu() override;

private:
    wxWindow* main_;
};

namespace workspace_detail {
// Holds the host so that it exists before the panel that uses it.
struct HostHolder {
    explicit HostHolder(wxWindow* main) : treeHost(main) {}
    CWorkspaceTreeHost treeHost;
};
} // namespace workspace_detail

class CWorkspaceTreePanel : private workspace_detail::HostHolder, public CProjectTreePanel, public IWorkspacePanel
{
public:
    explicit CWorkspaceTreePanel(wxWindow* parent);
    ~CWorkspaceTreePanel() override;

    wxWindow* Window() override { return this; }
    void SetOwnerRef(IWorkspacePanel** ref) override { ownerRef_ = ref; }
    void RefreshTree() override { CProjectTreePanel::RefreshTree(); }
    void OnTreeCommand(wxCommandEvent& event) override { CProjectTreePanel::OnTreeCommand(event); }
    void OnUpdateTreeCommand(wxUpdateUIEvent& event) override { CProjectTreePanel::OnUpdateTreeCommand(event); }
    void RetitleNodeOf(const void* object, const wxString& title) override
    {
        CProjectTreePanel::RetitleNodeOf(object, title);
    }

private:
    IWorkspacePanel** ownerRef_ = nullptr;
};

