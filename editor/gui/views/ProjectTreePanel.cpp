/*
 * Shows the project and its instructions as a tree and turns clicks, popup commands and drags into
 * actions on the document or commands for the main window. RebuildTree asks the host for the
 * document and configuration, builds a WorkspaceNode tree and copies it into tree items, which
 * carry their node as item data. The panel builds the popup menus and forwards their commands to
 * the tree while the popup item is set. Rebuilding deletes all items, so code that may cause it
 * works on a copy of the node and looks up its items again afterwards.
 */
#include "editor/gui/views/ProjectTreePanel.h"

#include <iterator>
#include <memory>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "comm/link/Rs232.h"
#include "editor/editing/LadderCommands.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/editing/LadderEditor.h"
#include "editor/views/CrossRefTable.h"
#include "editor/views/WorkspacePopup.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/file/AppPaths.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

// Commands the tree sends to the main window.
enum : int {
    CmdSdFileBrowser = 6048,
    CmdSdFileConverter = 6049,
    CmdSysBlockPage = 6170,
};

constexpr int kImageDip = 18;

// Main-set pictures of images 0 .. 14 (13 comes from the configuration set).
const int kFixedPictures[15] = {89, 81, 79, 80, 95, 93, 94, 92, 90, 88, 86, 85, 83, -18, 110};
// Main-set icons of images 15 .. 44.
const int kIconPictures[30] = {13, 14, 15, 16, 17, 18, 39, 40, 19, 20, 21, 22, 23, 24, 25,
                               26, 27, 34, 28, 31, 33, 35, 37, 38, 36, 29, 30, 32, 79, 80};

// For these kinds node.object is a CProgramBlock; DeleteNode and RenumberBlock ask here before
// they cast it.
bool IsBlockKind(int kind)
{
    return kind == TreeKind::MainBlock || kind == TreeKind::InterruptBlock || kind == TreeKind::SubroutineBlock;
}

// Calls itself for submenus. The menu takes over the items and submenus appended to it, so
// deleting the top menu frees them all.
void AppendEntries(wxMenu& menu, const std::vector<TreeMenuEntry>& entries)
{
    for (const TreeMenuEntry& entry : entries) {
        switch (entry.type) {
        case TreeMenuEntry::Separator:
            menu.AppendSeparator();
            break;
        case TreeMenuEntry::Submenu: {
            auto* sub = new wxMenu;
            AppendEntries(*sub, entry.items);
            menu.AppendSubMenu(sub, entry.label);
            break;
        }
        case TreeMenuEntry::Item: {
            auto* item = new wxMenuItem(&menu, entry.id, entry.label, entry.help);
            // A negative number means no picture. The bitmap is set before Append, since some
            // ports read it when the item joins the menu.
            if (entry.picture >= 0)
                item->SetBitmap(myXpm_GetBitmap16(entry.picture));
            menu.Append(item);
            item->Enable(entry.enabled);
            break;
        }
        }
    }
}

// The least room a scrolled window's two scroll bars take: the length of a
// bar as the toolkit measures one, in each direction (GTK fails an assertion
// for every bar it is asked to fit into less).
wxSize ScrollBarsLeastSize(wxWindow* parent)
{
    wxSize least;
    for (const long orientation : {wxSB_HORIZONTAL, wxSB_VERTICAL}) {
        wxScrollBar bar;
        // Hidden before Create, so the measuring bar comes into being invisible and does not flash
        // on the panel. It is destroyed at the end of each round.
        bar.Hide();
        bar.Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, orientation);
        const wxSize best = bar.GetBestSize();
        if (orientation == wxSB_HORIZONTAL)
            least.x = best.x;
        else
            least.y = best.y;
    }
    return least;
}

} // namespace

// Host defaults.

bool IProjectTreeHost::Monitoring()
{
    return IsPlcDebugRun();
}

std::vector<wxString> IProjectTreeHost::SystemSymbolFiles()
{
    // The order counts: NewSymbolTable takes the first of these that exists, so the shared folder
    // goes before the data folder.
    return {AppPaths_ShareDir() + wxFileName::GetPathSeparator() + "RungbenchSymbols.sym",
            AppPaths_DataDir() + wxFileName::GetPathSeparator() + "RungbenchSymbols.sym"};
}

void IProjectTreeHost::ShowMemoryTable(CMemoryTable& table)
{
    if (CLadderDoc* doc = Document())
        if (CMemoryTables* tables = doc->GetMemoryTables())
            tables->OpenView(&table);
}

void IProjectTreeHost::Beep()
{
    wxBell();
}

// The panel.

CProjectTreePanel::CProjectTreePanel(wxWindow* parent, IProjectTreeHost& host, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), host_(host)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    tree_ = new CProjectTreeCtrl(this, wxID_ANY);
    // Measured once here and used by OnSize as the lower limit of the tree's size.
    treeLeast_ = ScrollBarsLeastSize(this);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &CProjectTreePanel::OnSize, this);
    Bind(wxEVT_MENU, &CProjectTreePanel::OnTreeCommand, this, TreeCmd::Open, TreeCmd::Last);
    // Starts at ChangeType, not Open, so an id before ChangeType is not enabled or greyed by this
    // handler.
    Bind(wxEVT_UPDATE_UI, &CProjectTreePanel::OnUpdateTreeCommand, this, TreeCmd::ChangeType, TreeCmd::Last);
    // Comes last, because the tree calls back into the panel for the host and host_ must already
    // be set.
    tree_->RebuildTree();
}

CProjectTreePanel::~CProjectTreePanel()
{
    // Whoever keeps a pointer to this panel through ownerRef_ finds null there afterwards instead
    // of a deleted window.
    if (ownerRef_)
        *ownerRef_ = nullptr;
}

void CProjectTreePanel::OnSize(wxSizeEvent& /*event*/)
{
    // Before its pane is laid out the panel has the default 20 x 20 pixels:
    // the tree keeps room for its scroll bars and the panel clips it. The
    // event goes no further, as the sizer would squeeze the tree below that.
    if (tree_) {
        wxSize size = GetClientSize();
        // Raises width and height separately: with a least size of 40 x 40, a client area of 300 x
        // 20 gives a tree of 300 x 40.
        size.IncTo(treeLeast_);
        tree_->SetSize(size);
    }
}

bool CProjectTreePanel::RefreshTree()
{
    return tree_ && tree_->RebuildTree();
}

// Changes the shown text alone; the node stored with the item keeps its label. RetitleNodeOf
// changes both.
void CProjectTreePanel::SetNodeText(const wxTreeItemId& item, const wxString& text)
{
    if (tree_ && item.IsOk())
        tree_->SetItemText(item, text);
}

namespace {

// Searches depth first, an item before its children, and returns the first project node that shows
// the object. Instruction nodes do not match, but their children are still searched. An invalid id
// means not found.
wxTreeItemId ItemShowing(const wxTreeCtrl& tree, const wxTreeItemId& parent, const void* object)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie)) {
        const auto* data = dynamic_cast<const CWorkspaceItemData*>(tree.GetItemData(child));
        if (data && !data->Node().instruction && data->Node().object == object)
            return child;
        const wxTreeItemId below = ItemShowing(tree, child, object);
        if (below.IsOk())
            return below;
    }
    return wxTreeItemId();
}

} // namespace

// Searches below the project item alone. After an incomplete rebuild that item is invalid, and the
// call returns false.
bool CProjectTreePanel::RetitleNodeOf(const void* object, const wxString& title)
{
    if (!tree_ || !object || !tree_->ProjectItem().IsOk())
        return false;
    const wxTreeItemId item = ItemShowing(*tree_, tree_->ProjectItem(), object);
    if (!item.IsOk())
        return false;
    // ItemShowing has already checked the type of this item's data, so the static cast holds. Node
    // and visible text are separate copies and are changed together.
    static_cast<CWorkspaceItemData*>(tree_->GetItemData(item))->Retitle(title);
    tree_->SetItemText(item, title);
    return true;
}

namespace {

wxMenu* NewMenu(const std::vector<TreeMenuEntry>& entries)
{
    // Null instead of an empty menu, and OnItemMenu then shows nothing. Otherwise the caller owns
    // the menu.
    if (entries.empty())
        return nullptr;
    auto* menu = new wxMenu;
    AppendEntries(*menu, entries);
    return menu;
}

} // namespace

wxMenu* CProjectTreePanel::BuildPopupMenu(const WorkspaceNode& node)
{
    return node.instruction ? BuildInstructionMenu(node) : BuildProjectMenu(node);
}

wxMenu* CProjectTreePanel::BuildInstructionMenu(const WorkspaceNode& node)
{
    return NewMenu(InstructionPopup_Entries(node.kind));
}

// The locked state is passed on for the project node alone; for other kinds the flag is false
// whatever the document says.
wxMenu* CProjectTreePanel::BuildProjectMenu(const WorkspaceNode& node)
{
    CLadderDoc* doc = host_.Document();
    std::vector<TreeMenuEntry> entries =
        ProjectPopup_Entries(node.kind, node.key, node.kind == TreeKind::Project && doc && doc->IsLocked());
    const bool monitoring = host_.Monitoring();
    for (TreeMenuEntry& entry : entries) {
        if (entry.type == TreeMenuEntry::Item)
            entry.enabled = ProjectPopup_IsEnabled(entry.id, node.kind, monitoring);
        // Covers the items one level down. A submenu entry keeps its own enabled flag, and entries
        // nested deeper would keep theirs as well.
        for (TreeMenuEntry& item : entry.items)
            item.enabled = ProjectPopup_IsEnabled(item.id, node.kind, monitoring);
    }
    return NewMenu(entries);
}

wxMenu* CProjectTreePanel::BuildFileMenu()
{
    return host_.FileBrowserMode() ? nullptr : host_.NewFileMenu();
}

void CProjectTreePanel::OnTreeCommand(wxCommandEvent& event)
{
    // OnItemMenu sets the popup item for as long as its menu is up. Without one the command does
    // not belong to the tree and goes on to other handlers.
    if (!tree_ || !tree_->PopupItem().IsOk()) {
        event.Skip();
        return;
    }
    tree_->RunPopupCommand(tree_->PopupItem(), event.GetId());
}

void CProjectTreePanel::OnUpdateTreeCommand(wxUpdateUIEvent& event)
{
    const WorkspaceNode* node = tree_ ? tree_->NodeOf(tree_->PopupItem()) : nullptr;
    if (!node || node->instruction) {
        event.Skip();
        return;
    }
    // The same rule that BuildProjectMenu applies, so an update event does not contradict the
    // state the menu was built with.
    event.Enable(ProjectPopup_IsEnabled(event.GetId(), node->kind, host_.Monitoring()));
}

// The tree.

CProjectTreeCtrl::CProjectTreeCtrl(CProjectTreePanel* panel, wxWindowID id)
    : wxTreeCtrl(panel, id, wxDefaultPosition, panel->FromDIP(wxSize(100, 600)),
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl"),
      m_panel(panel)
{
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CProjectTreeCtrl::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CProjectTreeCtrl::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CProjectTreeCtrl::OnActivated, this);
    Bind(wxEVT_TREE_ITEM_MENU, &CProjectTreeCtrl::OnItemMenu, this);
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CProjectTreeCtrl::OnRightClick, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CProjectTreeCtrl::OnBeginDrag, this);
    Bind(wxEVT_TREE_END_DRAG, &CProjectTreeCtrl::OnEndDrag, this);
    Bind(wxEVT_CONTEXT_MENU, &CProjectTreeCtrl::OnContextMenu, this);
    Bind(wxEVT_MOTION, &CProjectTreeCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CProjectTreeCtrl::OnLeftUp, this);
}

// The pointer leads into the item's own data and dies with the item. Copy the node before doing
// anything that may rebuild the tree or delete the item.
const WorkspaceNode* CProjectTreeCtrl::NodeOf(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    auto* data = dynamic_cast<CWorkspaceItemData*>(GetItemData(item));
    return data ? &data->Node() : nullptr;
}

// Looks at direct children only. The instruction flag has to match too, because project and
// instruction nodes hang under the same root.
wxTreeItemId CProjectTreeCtrl::FindChild(const wxTreeItemId& parent, const wxString& key, bool instruction) const
{
    if (!parent.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
        const WorkspaceNode* node = NodeOf(child);
        if (node && node->instruction == instruction && node->key == key)
            return child;
    }
    return wxTreeItemId();
}

// The position in the list is the image number: 0 to 14 fixed, 15 to 44 icons, then one for each
// configuration entry from 45 on. AddNode counts configuration pictures from
// TreeImage::FixedCount, which therefore has to equal the length of the two tables together.
void CProjectTreeCtrl::MakeImages(const std::vector<WorkspaceConfigEntry>& config)
{
    const wxSize size = FromDIP(wxSize(kImageDip, kImageDip));
    auto* images = new wxImageList(size.x, size.y, true);
    const auto add = [&](const char* const* xpm) {
        wxBitmap bitmap = ImageXpm_ToBitmap(xpm, kImageDip, this);
        // A picture that fails to load or has another size is replaced by a bitmap of the right
        // size, not left out; a gap would shift all the image numbers after it.
        if (!bitmap.IsOk() || bitmap.GetSize() != size)
            bitmap = wxBitmap(size.x, size.y);
        images->Add(bitmap);
    };
    // A negative entry selects the configuration set: -18 loads configuration picture 18.
    for (int picture : kFixedPictures)
        add(picture < 0 ? myXpm_ConfigPages(-picture) : myXpm_Main(picture));
    for (int picture : kIconPictures)
        add(myXpm_Main(picture));
    for (const WorkspaceConfigEntry& entry : config)
        add(myXpm_ConfigPages(entry.picture));
    // Assign, unlike Set, gives the list to the control, which deletes it together with the
    // control or when the next one is assigned.
    AssignImageList(images);
}

wxTreeItemId CProjectTreeCtrl::AddNode(const wxTreeItemId& parent, const WorkspaceNode& node)
{
    int image = node.image;
    // Configuration pages are numbered from WorkspacePageTag: a tag 2 above it uses image
    // FixedCount + 2, the third configuration picture. The tags must follow the order of the
    // entries given to MakeImages.
    if (!node.instruction && node.tag >= WorkspacePageTag)
        image = TreeImage::FixedCount + static_cast<int>(node.tag - WorkspacePageTag);
    wxTreeItemData* data = nullptr;
    if (node.instruction)
        data = new CInstructionItemData(node);
    else
        data = new CProjectTreeItemData(node);
    // The tree control owns the data object from here on and deletes it with the item.
    const wxTreeItemId item = AppendItem(parent, node.label, image, -1, data);
    AddChildren(item, node);
    return item;
}

void CProjectTreeCtrl::AddChildren(const wxTreeItemId& parent, const WorkspaceNode& node)
{
    for (const WorkspaceNode& child : node.children)
        AddNode(parent, child);
}

// Returns whether the builder could make the complete tree. If not, the items it did make are
// shown, but the remembered folder ids stay invalid, and functions that depend on them do nothing.
bool CProjectTreeCtrl::RebuildTree()
{
    IProjectTreeHost& host = m_panel->Host();
    // While this is set OnSelChanged opens nothing, so selection changes caused by deleting and
    // filling items do not switch views.
    m_rebuilding = true;
    // All remembered ids are dropped before the items go, since they would refer to deleted items.
    // RunPopupCommand relies on m_popupItem being cleared here.
    m_sysBlockItem = m_projectItem = m_insRootItem = m_callSubItem = wxTreeItemId();
    m_popupItem = m_dragItem = wxTreeItemId();
    DeleteAllItems();

    WorkspaceSource source;
    source.doc = host.Document();
    source.hasConfig = host.HasConfig();
    if (source.hasConfig)
        source.config = host.ConfigEntries();
    source.fileBrowserMode = host.FileBrowserMode();
    WorkspaceNode rootNode;
    const bool complete = WorkspaceTree_Build(source, rootNode);
    // Runs on every rebuild because the configuration, and with it the tail of the image list, may
    // have changed.
    MakeImages(source.config);
    const wxTreeItemId root = AddRoot(rootNode.label, rootNode.image, -1, new CProjectTreeItemData(rootNode));
    AddChildren(root, rootNode);
    if (complete) {
        const wxTreeItemId system = FindChild(root, "SystemBlock");
        const wxTreeItemId project = FindChild(root, "Project");
        if (system.IsOk())
            Expand(system);
        if (project.IsOk()) {
            Expand(project);
            const wxTreeItemId blocks = FindChild(project, "ProgramBlock");
            if (blocks.IsOk() && ItemHasChildren(blocks))
                Expand(blocks);
        }
        // Stored after the expanding above, so OnExpanding does not yet recognise these folders
        // and collapses nothing during the rebuild.
        m_sysBlockItem = system;
        m_projectItem = project;
        m_insRootItem = FindInstructionChild(root, "InsRoot");
        m_callSubItem = FindInstructionChild(m_insRootItem, "CallSubroutines");
    }
    m_rebuilding = false;
    return complete;
}

// Replaces the entries below the call folder alone, leaving the rest of the tree and its expanded
// state as they are.
void CProjectTreeCtrl::RefreshSubroutineEntries()
{
    if (!m_callSubItem.IsOk())
        return;
    DeleteChildren(m_callSubItem);
    for (const WorkspaceNode& entry : InstructionTree_CallEntries(m_panel->Host().Document()))
        AddNode(m_callSubItem, entry);
}

// Posted, not processed on the spot: the main window acts after the current tree handler has
// returned. The queue takes a copy, so callers can pass a local event.
void CProjectTreeCtrl::PostToMain(wxCommandEvent& event)
{
    if (wxWindow* main = m_panel->Host().MainWindow())
        wxPostEvent(main, event);
}

void CProjectTreeCtrl::ActivateChild(const char* key)
{
    if (CLadderDoc* doc = m_panel->Host().Document())
        doc->GetHost().ActivateView(key);
}

// Runs the action of a node, whether it comes from a selection, a double click or the Open
// command. Instructions are placed through the main window; project nodes open their view or page.
void CProjectTreeCtrl::OnItemActivated(const wxTreeItemId& item)
{
    const WorkspaceNode* found = NodeOf(item);
    if (!found)
        return;
    // A copy, because showing a view may change the tree and free the data behind the pointer.
    const WorkspaceNode node = *found;
    IProjectTreeHost& host = m_panel->Host();
    if (node.instruction) {
        if (node.kind == InsKind::Entry && node.enabled) {
            wxCommandEvent command(wxEVT_MENU, LadderCommand::PlaceInstruction);
            // The element id alone is sent, with no client data. DragRelease sends the same
            // command with the target element added.
            command.SetInt(node.elementId);
            PostToMain(command);
        }
        return;
    }
    CLadderDoc* doc = host.Document();
    switch (node.kind) {
    case TreeKind::Project:
        if (doc && doc->IsLocked() && doc->GetBlocks())
            doc->GetBlocks()->ShowBlock(nullptr);
        break;
    case TreeKind::SystemBlock:
    case TreeKind::ConfigPage: {
        wxCommandEvent command(wxEVT_MENU, CmdSysBlockPage);
        // Key and tag together tell the main window which configuration page is meant; the system
        // block itself uses the same command.
        command.SetString(node.key);
        command.SetInt(static_cast<int>(node.tag));
        PostToMain(command);
        break;
    }
    case TreeKind::CrossReference:
        if (doc) {
            // The view opens only if the document's cross reference is of this table type; the tab
            // is activated either way.
            if (auto* cross = dynamic_cast<CCrossRefTable*>(&doc->GetCrossReference()))
                cross->ShowView();
            ActivateChild(ViewKey::Cross);
        }
        break;
    case TreeKind::Communication: {
        // Two keys lead to the SD file tools; any other communication node opens the communication
        // settings.
        const int id = node.key == "fs_brown"     ? static_cast<int>(CmdSdFileBrowser)
                       : node.key == "fs_convert" ? static_cast<int>(CmdSdFileConverter)
                                                  : static_cast<int>(TreeCmd::CommSettings);
        wxCommandEvent command(wxEVT_MENU, id);
        PostToMain(command);
        break;
    }
    case TreeKind::MainBlock:
    case TreeKind::InterruptBlock:
    case TreeKind::SubroutineBlock:
        if (doc && doc->GetBlocks()) {
            auto* block = static_cast<CProgramBlock*>(node.object);
            doc->GetBlocks()->ShowBlock(block);
            // A block that has an STL page is brought up there as well, so both views follow the
            // choice.
            if (block->GetStlPage())
                doc->GetBlocks()->ShowBlockStl(block);
            // Someone working in the STL view stays there; from any other view the ladder comes to
            // the front.
            if (!host.IsActiveView(ViewKey::Stl))
                ActivateChild(ViewKey::Ladder);
        }
        break;
    case TreeKind::SystemSymbols:
    case TreeKind::UserSymbols:
        static_cast<CSymbolTable*>(node.object)->ShowInView(true);
        ActivateChild(ViewKey::Symbol);
        break;
    case TreeKind::StatusChart:
        if (doc && doc->GetStatusTables()) {
            doc->GetStatusTables()->OpenView(static_cast<CStatusTable*>(node.object));
            ActivateChild(ViewKey::Status);
        }
        break;
    case TreeKind::MemoryTable:
        host.ShowMemoryTable(*static_cast<CMemoryTable*>(node.object));
        ActivateChild(ViewKey::Memory);
        break;
    default:
        break;
    }
}

// Keeps one folder open at a time under the system block, the project and the instruction root:
// opening a child collapses its expanded siblings. Under other parents several can stay open.
void CProjectTreeCtrl::OnExpanding(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    const wxTreeItemId parent = item.IsOk() ? GetItemParent(item) : wxTreeItemId();
    if (parent.IsOk() && (parent == m_sysBlockItem || parent == m_projectItem || parent == m_insRootItem)) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie))
            if (child != item && IsExpanded(child))
                Collapse(child);
    }
    event.Skip();
}

void CProjectTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    const WorkspaceNode* node = m_rebuilding ? nullptr : NodeOf(event.GetItem());
    // A single click opens most project nodes. Instructions and the plain communication nodes wait
    // for a double click, so that moving through the list places no element and opens no settings.
    if (node && !node->instruction &&
        (node->kind != TreeKind::Communication || node->key == "fs_brown" || node->key == "fs_convert"))
        OnItemActivated(event.GetItem());
    event.Skip();
}

void CProjectTreeCtrl::OnActivated(wxTreeEvent& event)
{
    OnItemActivated(event.GetItem());
    event.Skip();
}

void CProjectTreeCtrl::OnRightClick(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    // Selecting the item raises a selection change, so a right click on another project node can
    // also open it through OnSelChanged before the menu shows.
    if (item.IsOk() && item != GetSelection())
        SelectItem(item);
    event.Skip();
}

void CProjectTreeCtrl::OnItemMenu(wxTreeEvent& event)
{
    const WorkspaceNode* node = NodeOf(event.GetItem());
    if (!node)
        return;
    wxMenu* menu = m_panel->BuildPopupMenu(*node);
    if (!menu)
        return;
    // Set before the menu opens, because the command and update handlers read it while PopupMenu
    // is running.
    m_popupItem = event.GetItem();
    PopupMenu(menu, event.GetPoint());
    // PopupMenu does not take the menu over, so it is deleted here.
    delete menu;
    m_popupItem = wxTreeItemId();
}

void CProjectTreeCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    // Over an item its own popup was shown by the item-menu event.
    wxPoint point = event.GetPosition();
    // The default position means the menu was asked for from the keyboard; there is no point to
    // test, and the menu goes where the toolkit puts it.
    if (point != wxDefaultPosition) {
        // The event gives screen coordinates, while HitTest and PopupMenu want client ones.
        point = ScreenToClient(point);
        int flags = 0;
        if (HitTest(point, flags).IsOk())
            return;
    }
    // The recent-files submenu leaves the list when the menu goes.
    std::unique_ptr<wxMenu> menu(m_panel->BuildFileMenu());
    // The menu is null in file browser mode, and then nothing is shown.
    if (menu)
        PopupMenu(menu.get(), point);
}

// Popup commands.

void CProjectTreeCtrl::RunPopupCommand(const wxTreeItemId& item, int id)
{
    const WorkspaceNode* found = NodeOf(item);
    if (!found)
        return;
    // Commands that rebuild the tree delete the item: they use this copy.
    const WorkspaceNode node = *found;
    IProjectTreeHost& host = m_panel->Host();
    // Kept because this may run inside OnItemMenu, which has set the popup item itself, or from a
    // direct call with none set.
    const wxTreeItemId previous = m_popupItem;
    m_popupItem = item;
    switch (id) {
    case TreeCmd::Open:
        OnItemActivated(item);
        break;
    case TreeCmd::InsertMain:
    case TreeCmd::InsertSubroutine:
    case TreeCmd::InsertInterrupt:
        // Asked again at run time, as monitoring may have started since the menu was built. The
        // type is the distance from InsertMain plus 1: InsertMain gives 1, the next id 2. The
        // command ids must therefore run in the order of the block types.
        if (ProjectPopup_IsEnabled(id, node.kind, host.Monitoring()))
            InsertBlock(id - (TreeCmd::InsertMain - 1));
        break;
    case TreeCmd::NewSymbolTable:
        NewSymbolTable(false);
        break;
    case TreeCmd::LoadSystemSymbols:
        NewSymbolTable(true);
        break;
    case TreeCmd::NewStatusChart:
        NewStatusChart();
        break;
    case TreeCmd::NewMemoryTable:
        NewMemoryTable();
        break;
    case TreeCmd::Delete:
        // Main blocks get through even when the rule disables the command, so that DeleteNode can
        // answer with a beep for OB0.
        if (ProjectPopup_IsEnabled(id, node.kind, host.Monitoring()) || node.kind == TreeKind::MainBlock)
            DeleteNode(item, node);
        break;
    case TreeCmd::Rename:
        if (ProjectPopup_IsEnabled(id, node.kind, host.Monitoring()))
            RenumberBlock(node);
        break;
    case TreeCmd::Export:
        if (node.kind == TreeKind::SystemBlock)
            host.SaveConfiguration();
        else if (node.kind == TreeKind::Project && host.Document())
            host.Document()->ExportDev();
        break;
    case TreeCmd::Import:
        if (!ProjectPopup_IsEnabled(id, node.kind, host.Monitoring()))
            break;
        // The system block imports the configuration and the project node the program; for other
        // kinds the command does nothing.
        if (node.kind == TreeKind::SystemBlock)
            host.ImportConfiguration();
        else if (node.kind == TreeKind::Project && host.Document())
            host.Document()->ImportDev();
        break;
    default:
        break;
    }
    // From the menu previous equals item; if the command rebuilt the tree, m_popupItem is invalid
    // by now and stays so, as the old id belongs to a deleted item. From a direct call previous is
    // invalid, differs from item and is put back.
    if (previous != item || m_popupItem.IsOk())
        m_popupItem = previous;
}

// Follows every insertion, removal or renumbering of a block. Item ids and node pointers taken
// before the call are stale afterwards, as the whole tree is rebuilt.
void CProjectTreeCtrl::AfterBlocksChanged(bool subroutines)
{
    if (subroutines)
        RefreshSubroutineEntries();
    if (CLadderDoc* doc = m_panel->Host().Document())
        doc->SetModified(true);
    RebuildTree();
    if (m_projectItem.IsOk())
        Expand(m_projectItem);
    // Looked up by key after the rebuild, since no earlier id of this folder survives it.
    const wxTreeItemId blocks = FindNode("ProgramBlock");
    if (blocks.IsOk() && ItemHasChildren(blocks))
        Expand(blocks);
}

void CProjectTreeCtrl::InsertBlock(int type)
{
    IProjectTreeHost& host = m_panel->Host();
    CLadderDoc* doc = host.Document();
    CProgramBlocks* blocks = doc ? doc->GetBlocks() : nullptr;
    if (!blocks || !host.MainWindow())
        return;
    // A full list gives no block: nothing happens.
    CProgramBlock* block = blocks->CreateBlock(type);
    if (!block)
        return;
    // Before AfterBlocksChanged, so the tree is rebuilt from the sorted lists and the new block
    // already has its networks.
    blocks->SortLists();
    block->CreateNetworks();
    AfterBlocksChanged(type == BlockType::Subroutine);
    ILadderDocHost& views = doc->GetHost();
    // With an STL view open the block is shown there, and the ladder is activated unless STL is in
    // front. Without one the block goes to the ladder.
    if (views.IsViewOpen(ViewKey::Stl)) {
        blocks->ShowBlockStl(block);
        if (!host.IsActiveView(ViewKey::Stl))
            views.ActivateView(ViewKey::Ladder);
    } else {
        blocks->ShowBlock(block);
        views.ActivateView(ViewKey::Ladder);
    }
}

// Adds an empty symbol table, or one loaded from the first system symbol file that exists.
void CProjectTreeCtrl::NewSymbolTable(bool system)
{
    CLadderDoc* doc = m_panel->Host().Document();
    CSymbolTables* tables = doc ? doc->GetSymbolTables() : nullptr;
    if (!tables)
        return;
    wxFile file;
    if (system) {
        wxString path;
        for (const wxString& candidate : m_panel->Host().SystemSymbolFiles())
            if (wxFileName::FileExists(candidate)) {
                path = candidate;
                break;
            }
        // The file is opened before a table is added, so a missing or unreadable file leaves the
        // document untouched.
        if (path.empty() || !file.Open(path, wxFile::read))
            return;
    }
    CSymbolTable* table = tables->AddTable();
    if (!table)
        return;
    if (system) {
        // A damaged file adds nothing.
        if (!table->LoadFromFile(file)) {
            tables->RemoveTable(table);
            return;
        }
        // The name is set before the node below takes its label and key from the table's title.
        table->SetName(wxString::FromUTF8("系统符号"));
    }
    const wxTreeItemId folder = FindNode("SymbolTable");
    if (folder.IsOk()) {
        WorkspaceNode node;
        // The loaded system table also becomes a user symbol node here, and so DeleteNode can
        // remove it.
        node.kind = TreeKind::UserSymbols;
        node.label = node.key = table->GetTitle();
        node.image = TreeImage::UserSymbols;
        node.object = table;
        const int index = tables->IndexOf(table);
        // The index in the list serves as the position in the folder, which is right as long as
        // the folder has one child for each table, in list order.
        const wxTreeItemId item = InsertItem(folder, static_cast<size_t>(index), node.label, node.image, -1,
                                             new CProjectTreeItemData(node));
        (void)item;
    }
    table->ShowInView(true);
    tables->OnChanged(true);
    ActivateChild(ViewKey::Symbol);
}

void CProjectTreeCtrl::NewStatusChart()
{
    CLadderDoc* doc = m_panel->Host().Document();
    CStatusTables* tables = doc ? doc->GetStatusTables() : nullptr;
    CStatusTable* table = tables ? tables->AddTable() : nullptr;
    if (!table)
        return;
    const wxTreeItemId folder = FindNode("StatusCharts");
    if (folder.IsOk()) {
        WorkspaceNode node;
        node.kind = TreeKind::StatusChart;
        node.label = node.key = table->GetTitle();
        node.image = TreeImage::StatusChart;
        node.object = table;
        // Placed by list index like a symbol table, so folder and list have to run in the same
        // order.
        InsertItem(folder, static_cast<size_t>(tables->IndexOf(table)), node.label, node.image, -1,
                   new CProjectTreeItemData(node));
    }
    tables->OpenView(table);
    ActivateChild(ViewKey::Status);
}

void CProjectTreeCtrl::NewMemoryTable()
{
    CLadderDoc* doc = m_panel->Host().Document();
    CMemoryTables* tables = doc ? doc->GetMemoryTables() : nullptr;
    // The list asks the settings dialog; cancelled adds nothing.
    CMemoryTable* table = tables ? tables->AddTable() : nullptr;
    if (!table)
        return;
    const wxTreeItemId folder = FindNode("MemoryCharts");
    if (folder.IsOk()) {
        WorkspaceNode node;
        node.kind = TreeKind::MemoryTable;
        node.label = node.key = table->GetTitle();
        node.image = TreeImage::MemoryTable;
        node.object = table;
        // Appended at the end of the folder, unlike the other two kinds, which are inserted at
        // their index.
        AppendItem(folder, node.label, node.image, -1, new CProjectTreeItemData(node));
    }
    m_panel->Host().ShowMemoryTable(*table);
    ActivateChild(ViewKey::Memory);
}

// Deleting a block rebuilds the whole tree; deleting a table removes just its own item. The node
// must be a copy that does not live in the item, because both ways free the item's data.
void CProjectTreeCtrl::DeleteNode(const wxTreeItemId& item, const WorkspaceNode& node)
{
    IProjectTreeHost& host = m_panel->Host();
    CLadderDoc* doc = host.Document();
    if (!doc)
        return;
    if (IsBlockKind(node.kind)) {
        auto* block = static_cast<CProgramBlock*>(node.object);
        if (!host.MainWindow())
            return;
        // OB0 cannot be deleted; the user hears a beep and nothing changes.
        if (block->GetShortName() == "OB0") {
            host.Beep();
            return;
        }
        // If the block list declines the deletion, the tree and the modified flag stay as they
        // are.
        if (doc->GetBlocks() && doc->GetBlocks()->DeleteBlock(block))
            AfterBlocksChanged(node.kind == TreeKind::SubroutineBlock);
        return;
    }
    // Kinds not listed, system symbols among them, are left alone.
    switch (node.kind) {
    case TreeKind::UserSymbols:
        if (CSymbolTables* tables = doc->GetSymbolTables()) {
            tables->RemoveTable(static_cast<CSymbolTable*>(node.object));
            Delete(item);
            tables->OnChanged(true);
        }
        break;
    case TreeKind::StatusChart:
        if (CStatusTables* tables = doc->GetStatusTables()) {
            tables->RemoveTable(static_cast<CStatusTable*>(node.object));
            Delete(item);
        }
        break;
    case TreeKind::MemoryTable:
        if (CMemoryTables* tables = doc->GetMemoryTables()) {
            tables->RemoveTable(static_cast<CMemoryTable*>(node.object));
            Delete(item);
        }
        break;
    default:
        break;
    }
}

void CProjectTreeCtrl::RenumberBlock(const WorkspaceNode& node)
{
    // Has to come before the object is used as a block: other kinds carry other objects or none.
    if (!IsBlockKind(node.kind))
        return;
    IProjectTreeHost& host = m_panel->Host();
    CLadderDoc* doc = host.Document();
    auto* block = static_cast<CProgramBlock*>(node.object);
    if (!doc || !doc->GetBlocks())
        return;
    if (block->GetShortName() == "OB0") {
        host.Beep();
        return;
    }
    // False from the block list means the number did not change, so there is nothing to rebuild.
    if (doc->GetBlocks()->ChangeBlockNumber(block))
        AfterBlocksChanged(node.kind == TreeKind::SubroutineBlock);
}

// Drag.

bool CProjectTreeCtrl::BeginDrag(const wxTreeItemId& item)
{
    // Enabled instruction entries can be dragged, nothing else. A refused drag leaves the state of
    // the last one untouched.
    const WorkspaceNode* node = NodeOf(item);
    if (!node || !node->instruction || node->kind != InsKind::Entry || !node->enabled)
        return false;
    m_dragging = true;
    m_dropTarget = nullptr;
    m_hasDropTarget = false;
    m_dropCanvas = nullptr;
    m_dragItem = item;
    return true;
}

// Follows the pointer in screen coordinates, since the ladder canvas is a different window from
// the tree that gets the mouse events.
void CProjectTreeCtrl::DragMotion(const wxPoint& screen)
{
    if (!m_dragging)
        return;
    auto* canvas = dynamic_cast<CLadderCanvas*>(wxFindWindowAtPoint(screen));
    // Away from a ladder canvas the last target is kept, so letting go just outside it still drops
    // on that element.
    if (!canvas || canvas->GetLabel() != "ldview")
        return;
    auto* last = dynamic_cast<CLadderCanvas*>(m_dropCanvas.get());
    // On moving to another canvas the old target is repainted without its mark. It may have been
    // deleted since, so the editor is asked whether it is still alive.
    if (last && last != canvas && m_dropTarget && last->Editor().IsAlive(m_dropTarget))
        last->RefreshElement(m_dropTarget, false);
    // The previous target is passed on only within the same canvas; an element of another canvas
    // means nothing to this one.
    m_dropTarget = canvas->TrackDropTarget(last == canvas ? m_dropTarget : nullptr, screen.x, screen.y);
    m_hasDropTarget = m_dropTarget != nullptr;
    m_dropCanvas = canvas;
}

void CProjectTreeCtrl::DragRelease()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    auto* canvas = dynamic_cast<CLadderCanvas*>(m_dropCanvas.get());
    // The canvas may have closed or the element may have been deleted during the drag. Then the
    // drop is abandoned and the target forgotten.
    if (!canvas || !m_dropTarget || !canvas->Editor().IsAlive(m_dropTarget)) {
        m_dropTarget = nullptr;
        m_hasDropTarget = false;
        return;
    }
    canvas->RefreshElement(m_dropTarget, false);
    if (!m_hasDropTarget)
        return;
    m_hasDropTarget = false;
    // The element becomes the current one before the command is posted, so the canvas already
    // stands on the drop position when the main window handles it.
    canvas->SetCurrentElement(m_dropTarget);
    canvas->SetFocus();
    // Looked up again instead of kept from BeginDrag: a rebuild during the drag clears m_dragItem,
    // NodeOf then gives null and no command is sent.
    const WorkspaceNode* node = NodeOf(m_dragItem);
    if (node && node->instruction && node->kind == InsKind::Entry && node->enabled) {
        wxCommandEvent command(wxEVT_MENU, LadderCommand::PlaceInstruction);
        command.SetInt(node->elementId);
        command.SetClientData(m_dropTarget);
        PostToMain(command);
    }
}

void CProjectTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    if (BeginDrag(event.GetItem()))
        event.Allow();
    else
        event.Veto();
}

// Nothing to do here: the drop is handled by OnLeftUp through DragRelease.
void CProjectTreeCtrl::OnEndDrag(wxTreeEvent&) {}

void CProjectTreeCtrl::OnMotion(wxMouseEvent& event)
{
    if (m_dragging)
        DragMotion(ClientToScreen(event.GetPosition()));
    event.Skip();
}

void CProjectTreeCtrl::OnLeftUp(wxMouseEvent& event)
{
    // DragRelease clears the dragging flag first, so a further button release does not drop a
    // second time.
    if (m_dragging)
        DragRelease();
    event.Skip();
}
