// The docked workspace pane: one tree of the communication node, the device
// configuration, the open project and the instruction tree, with activation,
// popups and the drag of instructions onto a ladder canvas.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "editor/views/WorkspaceTree.h"

class CElement;
class CLadderCanvas;
class CLadderDoc;
class CProjectTreeCtrl;
class wxMenu;
class CMemoryTable;

// What the tree asks of the application.
class IProjectTreeHost
{
public:
    virtual ~IProjectTreeHost() = default;
    virtual CLadderDoc* Document() = 0;
    // The window the tree's commands go to (6048, 6049, 6076, 6165, 6170, 6132,
    // 6008, 6050 and the rest of the popups' ids).
    virtual wxWindow* MainWindow() = 0;
    // The configuration document's entries; no node when there is none.
    virtual bool HasConfig() { return false; }
    virtual std::vector<WorkspaceConfigEntry> ConfigEntries() { return {}; }
    virtual bool FileBrowserMode() { return false; }
    virtual bool Monitoring();
    // The active child view has that key.
    virtual bool IsActiveView(const wxString& /*key*/) { return false; }
    // The .cfg save and import of the device configuration.
    virtual void SaveConfiguration() {}
    virtual void ImportConfiguration() {}
    // Where the system symbol file may be, in the order they are tried.
    virtual std::vector<wxString> SystemSymbolFiles();
    virtual void Beep();
    // Opens the memory view with the table's page selected.
    virtual void ShowMemoryTable(CMemoryTable& table);
    // A new File menu for the popup outside any item; null for none.
    virtual wxMenu* NewFileMenu() { return nullptr; }
};

// The item data of every node: the node's own fields without its children.
class CWorkspaceItemData : public wxTreeItemData
{
public:
    explicit CWorkspaceItemData(const WorkspaceNode& node) : node_(node) { node_.children.clear(); }
    const WorkspaceNode& Node() const { return node_; }
    void Retitle(const wxString& title) { node_.label = node_.key = title; }

private:
    WorkspaceNode node_;
};

// A node of the project tree (and the hidden root).
class CProjectTreeItemData : public CWorkspaceItemData
{
public:
    using CWorkspaceItemData::CWorkspaceItemData;
};

// A node of the instruction tree: a folder or an entry with its element.
class CInstructionItemData : public CWorkspaceItemData
{
public:
    using CWorkspaceItemData::CWorkspaceItemData;
};

class CProjectTreePanel : public wxPanel
{
public:
    CProjectTreePanel(wxWindow* parent, IProjectTreeHost& host, wxWindowID id = wxID_ANY);
    ~CProjectTreePanel() override;

    // The owner's pointer to the panel, nulled when the panel goes.
    void SetOwnerRef(CProjectTreePanel** ref) { ownerRef_ = ref; }
    bool RefreshTree();
    void SetNodeText(const wxTreeItemId& item, const wxString& text);
    // The project node that shows `object` (a table) takes a new title; false when none does.
    bool RetitleNodeOf(const void* object, const wxString& title);
    // The popup commands and their update rules, for the popup's node.
    void OnTreeCommand(wxCommandEvent& event);
    void OnUpdateTreeCommand(wxUpdateUIEvent& event);

    // A new popup of the node (project or instruction popup); null when it has none.
    wxMenu* BuildPopupMenu(const WorkspaceNode& node);
    // The popup of an instruction-tree node, by its kind.
    wxMenu* BuildInstructionMenu(const WorkspaceNode& node);
    // The popup of a project-tree node, its items enabled by the node's kind
    // and the monitor state.
    wxMenu* BuildProjectMenu(const WorkspaceNode& node);
    // A new popup of the tree outside any item: the File menu, none in
    // file-browser mode.
    wxMenu* BuildFileMenu();

    CProjectTreeCtrl* Tree() const { return tree_; }
    IProjectTreeHost& Host() const { return host_; }

private:
    void OnSize(wxSizeEvent& event);

    IProjectTreeHost& host_;
    CProjectTreeCtrl* tree_;
    wxSize treeLeast_;
    CProjectTreePanel** ownerRef_ = nullptr;
};

class CProjectTreeCtrl : public wxTreeCtrl
{
public:
    CProjectTreeCtrl(CProjectTreePanel* panel, wxWindowID id);

    bool RebuildTree();
    void OnItemActivated(const wxTreeItemId& item);
    void RefreshSubroutineEntries();

    wxTreeItemId FindChild(const wxTreeItemId& parent, const wxString& key, bool instruction = false) const;
    wxTreeItemId FindInstructionChild(const wxTreeItemId& parent, const wxString& key) const
    {
        return FindChild(parent, key, true);
    }
    wxTreeItemId FindTopNode(const wxString& key) const { return FindChild(GetRootItem(), key); }
    wxTreeItemId FindNode(const wxString& key) const { return FindChild(FindTopNode("Project"), key); }
    const WorkspaceNode* NodeOf(const wxTreeItemId& item) const;

    // Runs the popup's command for an item (the popup item is set meanwhile).
    void RunPopupCommand(const wxTreeItemId& item, int id);
    const wxTreeItemId& PopupItem() const { return m_popupItem; }
    void SetPopupItem(const wxTreeItemId& item) { m_popupItem = item; }

    const wxTreeItemId& SysBlockItem() const { return m_sysBlockItem; }
    const wxTreeItemId& ProjectItem() const { return m_projectItem; }
    const wxTreeItemId& InsRootItem() const { return m_insRootItem; }
    const wxTreeItemId& CallSubItem() const { return m_callSubItem; }

    // The drag state.
    bool IsDragging() const { return m_dragging; }
    CElement* DropTarget() const { return m_dropTarget; }
    bool HasDropTarget() const { return m_hasDropTarget; }
    // What the drag handlers do with the pointer at a screen position (tests
    // without a pointer drive them through these).
    bool BeginDrag(const wxTreeItemId& item);
    void DragMotion(const wxPoint& screen);
    void DragRelease();

private:
    wxTreeItemId AddNode(const wxTreeItemId& parent, const WorkspaceNode& node);
    void AddChildren(const wxTreeItemId& parent, const WorkspaceNode& node);
    void MakeImages(const std::vector<WorkspaceConfigEntry>& config);
    void ActivateChild(const char* key);
    void PostToMain(wxCommandEvent& event);

    void OnExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void OnRightClick(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    void InsertBlock(int type);
    void NewSymbolTable(bool system);
    void NewStatusChart();
    void NewMemoryTable();
    void DeleteNode(const wxTreeItemId& item, const WorkspaceNode& node);
    void RenumberBlock(const WorkspaceNode& node);
    void AfterBlocksChanged(bool subroutines);

    CProjectTreePanel* m_panel;
    wxTreeItemId m_popupItem;
    wxTreeItemId m_sysBlockItem;
    wxTreeItemId m_projectItem;
    wxTreeItemId m_insRootItem;
    wxTreeItemId m_callSubItem;
    wxTreeItemId m_dragItem;
    bool m_dragging = false;
    bool m_hasDropTarget = false;
    CElement* m_dropTarget = nullptr;
    wxWeakRef<wxWindow> m_dropCanvas;
    bool m_rebuilding = false;
};
