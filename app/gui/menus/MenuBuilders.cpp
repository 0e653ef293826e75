/*
 * Turns the tables of menu, menu bar and tool rows into wxWidgets objects. A menu bar gets one
 * menu per bar row, and each menu is filled row by row; a row may open a submenu or pull in
 * another table, so filling calls itself. The file-browser flag is read as each row is appended,
 * so a finished menu keeps the mode it was built in. Toolbars take the same path from table to
 * widget and are realized once their tools are on. The named menu builders only pick a table id.
 */
#include "app/gui/menus/MenuBuilders.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/gui/menus/RecentFiles.h"
#include "app/shell/CommandIds.h"
#include "app/shell/ShellGlobals.h"
#include "ladder/gui/LadderToolBitmap.h"
#include "sdlog/gui/SdCfgMenu.h"
#include "support/gui/ToolBarPictures.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

// The main set's drawings of the pictures the menus carry of their own.
int OwnPictureImage(OwnPicture picture)
{
    switch (picture) {
    case OwnPicture::NewProject: return 68;
    case OwnPicture::OpenProject: return 69;
    case OwnPicture::SaveProject: return 70;
    case OwnPicture::Cut: return 62;
    case OwnPicture::Copy: return 61;
    case OwnPicture::Paste: return 72;
    case OwnPicture::Print: return 73;
    case OwnPicture::PrintSetup: return 71;
    case OwnPicture::PrintPreview: return 74;
    case OwnPicture::Properties: return 6;
    case OwnPicture::LadderView: return 103;
    case OwnPicture::StlView: return 106;
    case OwnPicture::Hardware: return 86;
    case OwnPicture::About: return 78;
    }
    // The number is cast to OwnPicture without a check, so a value outside the list ends up here
    // and gets drawing 0.
    return 0;
}

// Table texts are UTF-8. An empty text skips the lookup, because gettext catalogs keep their
// header under the empty key and it could show up as a label.
wxString Text(const char* text, bool translate)
{
    const wxString s = wxString::FromUTF8(text);
    return translate && !s.empty() ? wxGetTranslation(s) : s;
}

// The recent-files submenu forgets itself in the list when it goes, so the
// list never keeps a menu of a bar that was destroyed.
class CRecentFilesMenu : public wxMenu
{
public:
    ~CRecentFilesMenu() override
    {
        // The list is looked up again instead of being kept as a pointer, since it may be closed
        // before the last menu is destroyed.
        if (CRecentFiles* recent = RecentFiles())
            recent->RemoveMenu(this);
    }
};

wxMenu* RecentFilesMenu()
{
    auto* menu = new CRecentFilesMenu;
    if (CRecentFiles* recent = RecentFiles()) {
        // Only a menu that finds the list without one is attached. Once that menu is destroyed its
        // destructor detaches it, and the next one built takes its place.
        if (recent->GetMenus().IsEmpty())
            recent->UseMenu(menu);
        recent->AddFilesToMenu(menu);
    }
    return menu;
}

// Two submenus have builders of their own; the others come from their tables. A table that reached
// itself through submenu or include rows would recurse without end.
wxMenu* SubMenu(MenuId id)
{
    if (id == MenuId::RecentFiles)
        return RecentFilesMenu();
    if (id == MenuId::SdFormatSet)
        return SdCfg_FormatSetMenu(nullptr);
    return Menu_Make(id);
}

void AppendRow(wxMenu* menu, const MenuRow& row)
{
    // Tested before the kind, so separators, includes and whole submenus can be left out in file
    // mode too.
    if (row.notInFileMode && g_FileBrowserMode)
        return;
    switch (row.kind) {
    case MenuItemKind::Separator:
        menu->AppendSeparator();
        return;
    case MenuItemKind::Include:
        // The rows land in this same menu, not in a submenu: A, an include of B and C, then D
        // reads A, B, C, D. Each included row still passes its own file-mode test.
        Menu_Fill(menu, row.sub);
        return;
    default:
        break;
    }
    const wxItemKind kind = row.kind == MenuItemKind::Check ? wxITEM_CHECK : wxITEM_NORMAL;
    wxMenu* sub = row.kind == MenuItemKind::Submenu ? SubMenu(row.sub) : nullptr;
    auto* item = new wxMenuItem(menu, row.id, Text(row.label, row.translate), Text(row.help, row.translate), kind, sub);
    // The picture goes on before the item is appended, as some ports build the native item during
    // Append. An invalid bitmap leaves the item with text only.
    const wxBitmap picture = MenuPicture_Bitmap(row.picture);
    if (picture.IsOk())
        item->SetBitmap(picture);
    // The menu now owns the item, and the item its submenu, so deleting the top menu frees the
    // whole tree.
    menu->Append(item);
}

// A picture for a tool as it shows on the bar: an empty one where the set has none.
wxBitmap ToolPicture(const MenuPicture& picture, const wxToolBar& bar)
{
    wxBitmap bitmap = MenuPicture_Bitmap(picture);
    if (bitmap.IsOk())
        return ToolBarPicture(bitmap, bar);
    const wxSize size = bar.GetToolBitmapSize();
    wxImage empty(size.x, size.y);
    empty.InitAlpha();
    // InitAlpha leaves the new image opaque, so each pixel is cleared; otherwise the tool would
    // show a black square. The image has the bar's tool size, which keeps the tool as wide as its
    // neighbours.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            empty.SetAlpha(x, y, 0);
    return wxBitmap(empty);
}

} // namespace

void ToolBar_AddTools(wxToolBar* bar, const ToolTable& table)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const ToolRow& row = table.rows[i];
        if (row.kind == ToolKind::Separator) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(row.id, wxString::FromUTF8(row.label), ToolPicture(row.picture, *bar), wxNullBitmap,
                     row.kind == ToolKind::Check ? wxITEM_CHECK : wxITEM_NORMAL, wxString::FromUTF8(row.shortHelp),
                     wxString::FromUTF8(row.longHelp));
        // ToggleTool finds the tool by its id, so it can only follow AddTool.
        if (row.pressed)
            bar->ToggleTool(row.id, true);
    }
}

namespace {

void AddTools(wxToolBar* bar, ToolBarId id)
{
    ToolBar_AddTools(bar, ToolBar_Rows(id));
}

wxToolBar* NewToolBar(wxWindow* parent, ToolBarId id)
{
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_NODIVIDER,
                              "toolbar");
    // Set before the tools are added, because ToolPicture reads this size for its empty pictures.
    // At 150% scaling 16 by 16 becomes 24 by 24 where the port counts in physical pixels.
    bar->SetToolBitmapSize(parent->FromDIP(wxSize(16, 16)));
    AddTools(bar, id);
    bar->Realize();
    return bar;
}

} // namespace

// The meaning of the number depends on the set: an image of the main set, a ladder tool, or an
// OwnPicture value that is first mapped to a drawing.
wxBitmap MenuPicture_Bitmap(const MenuPicture& picture)
{
    switch (picture.set) {
    case PictureSet::Main:
        return myXpm_GetBitmap16(picture.number);
    case PictureSet::LadderTool:
        return GetLadderToolBitmap(picture.number);
    case PictureSet::Own:
        return ImageXpm_ToBitmap(myXpm_Main(OwnPictureImage(static_cast<OwnPicture>(picture.number))), 16);
    case PictureSet::None:
        break;
    }
    return wxNullBitmap;
}

// Appends after what the menu already holds, so a second call with the same id repeats the rows.
void Menu_Fill(wxMenu* menu, MenuId id)
{
    if (!menu)
        return;
    const MenuTable table = Menu_Rows(id);
    for (std::size_t i = 0; i < table.count; ++i)
        AppendRow(menu, table.rows[i]);
}

wxMenu* Menu_Make(MenuId id)
{
    auto* menu = new wxMenu;
    Menu_Fill(menu, id);
    return menu;
}

wxMenuBar* MenuBar_Make(MenuBarId id)
{
    auto* bar = new wxMenuBar;
    const MenuBarTable table = MenuBar_Rows(id);
    for (std::size_t i = 0; i < table.count; ++i) {
        const MenuBarRow& row = table.rows[i];
        // The bar takes ownership of each menu appended to it.
        bar->Append(SubMenu(row.menu), Text(row.title, row.translate));
    }
    return bar;
}

wxMenuBar* MakeMenuBar_NoDoc() { return MenuBar_Make(MenuBarId::NoDoc); }
wxMenuBar* MakeMenuBar_Document() { return MenuBar_Make(MenuBarId::Document); }
wxMenuBar* MakeMenuBar_Symbol() { return MenuBar_Make(MenuBarId::Symbol); }
wxMenuBar* MakeMenuBar_Frame() { return MenuBar_Make(MenuBarId::Frame); }
wxMenuBar* MakeMenuBar_FileMode() { return MenuBar_Make(MenuBarId::FileMode); }
wxMenuBar* MakeMenuBar_SdBrowser() { return MenuBar_Make(MenuBarId::SdBrowser); }
wxMenuBar* MakeMenuBar_SdFile() { return MenuBar_Make(MenuBarId::SdFile); }
wxMenuBar* MakeMenuBar_DevCfg() { return MenuBar_Make(MenuBarId::DevCfg); }

wxMenu* MakeMenu_Help() { return Menu_Make(MenuId::Help); }
wxMenu* MakeMenu_Window() { return Menu_Make(MenuId::Window); }
wxMenu* NewFileMenu() { return Menu_Make(MenuId::File); }
void MakeMenu_File(wxMenu* menu) { Menu_Fill(menu, MenuId::File); }
void MakeMenu_Project(wxMenu* menu) { Menu_Fill(menu, MenuId::Project); }
wxMenu* MakeMenu_Edit() { return Menu_Make(MenuId::Edit); }
void MakeMenu_Find(wxMenu* menu) { Menu_Fill(menu, MenuId::Find); }
wxMenu* MakeMenu_TableEdit() { return Menu_Make(MenuId::TableEdit); }
void MakeMenu_TableItems(wxMenu* menu) { Menu_Fill(menu, MenuId::TableItems); }
wxMenu* MakeMenu_View() { return Menu_Make(MenuId::View); }
wxMenu* MakeMenu_Plc() { return Menu_Make(MenuId::Plc); }
wxMenu* MakeMenu_PlcNoDoc() { return Menu_Make(MenuId::PlcNoDoc); }
wxMenu* MakeMenu_Debug() { return Menu_Make(MenuId::Debug); }
wxMenu* MakeMenu_Tools() { return Menu_Make(MenuId::Tools); }
wxMenu* MakeMenu_DevCfgFile() { return Menu_Make(MenuId::DevCfgFile); }
wxMenu* MakeMenu_DevCfgCtrl() { return Menu_Make(MenuId::DevCfgCtrl); }
void MakeMenu_PcComm(wxMenu* menu) { Menu_Fill(menu, MenuId::PcComm); }
wxMenu* MakeMenu_PcCommPopup() { return Menu_Make(MenuId::PcComm); }

void PostPcCommSetCommand(wxWindow* window)
{
    // Queued rather than processed at once, so the caller's own handler returns before the command
    // runs; the queue owns and deletes the event.
    if (window)
        wxQueueEvent(window, new wxCommandEvent(wxEVT_MENU, Cmd::CommSettings));
}

void MakeToolBar_Standard(wxToolBar* bar)
{
    AddTools(bar, ToolBarId::Standard);
    bar->Realize();
}

void MakeToolBar_LadderEdit(wxToolBar* bar)
{
    // Margins come before the tools and Realize after them, since Realize lays out what has been
    // added so far.
    bar->SetMargins(2, 2);
    AddTools(bar, ToolBarId::LadderEdit);
    bar->Realize();
}

wxToolBar* MakeToolBar_Build(wxWindow* parent) { return NewToolBar(parent, ToolBarId::Build); }
wxToolBar* MakeToolBar_MemMonitor(wxWindow* parent) { return NewToolBar(parent, ToolBarId::MemMonitor); }
wxToolBar* MakeToolBar_View(wxWindow* parent) { return NewToolBar(parent, ToolBarId::View); }
