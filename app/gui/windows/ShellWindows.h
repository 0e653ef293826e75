// Windows of other parts of the program that the main frame places: toolbars,
// the status LED, the workspace panel, the view child frames, the locked and
// welcome frames, the system block frame and the menu bars. The frame makes
// them through the installed factories (ShellWindows(), app/gui/frame/StandInWindows.h,
// which holds the stand-ins).
#pragma once

#include <wx/string.h>

class CProgramBlock;
class CMemoryTable;
class CStatusTable;
class CSymbolTable;
class wxAuiMDIChildFrame;
class wxAuiMDIParentFrame;
class wxCommandEvent;
class wxFrame;
class wxMenuBar;
class wxToolBar;
class wxUpdateUIEvent;
class wxWindow;

// The status bar's LED button: it blinks while the link is up.
class IStatusLed
{
public:
    virtual ~IStatusLed() = default;
    virtual wxWindow* Window() = 0;
    // Switches blinking on or off; nothing when the state does not change.
    virtual void SetBlink(bool on) = 0;
    virtual bool IsBlinking() const = 0;
    // The owner got the LED's click: while off it asks `window` for the
    // communication settings.
    virtual void OnClicked(wxWindow* window) = 0;
};

// The workspace pane's panel.
class IWorkspacePanel
{
public:
    virtual ~IWorkspacePanel() = default;
    virtual wxWindow* Window() = 0;
    // The owner's pointer to this panel, nulled when the panel goes.
    virtual void SetOwnerRef(IWorkspacePanel** ref) = 0;
    // Rebuilds the tree for the open project.
    virtual void RefreshTree() = 0;
    // The tree's popup commands and their update rules.
    virtual void OnTreeCommand(wxCommandEvent& event) = 0;
    virtual void OnUpdateTreeCommand(wxUpdateUIEvent& event) = 0;
    // The node that shows a table of the project takes its new title.
    virtual void RetitleNodeOf(const void* /*object*/, const wxString& /*title*/) {}
};

// A view child frame whose pages go before the objects they show: the
// program blocks ("ld"), the configuration document ("sysblock").
class IPagesView
{
public:
    virtual ~IPagesView() = default;
    virtual void DestroyPages() = 0;
};

// A view child frame that shows program blocks in pages ("ld", "stlv").
class IBlockPagesView : public IPagesView
{
public:
    // Adds the block's page when it has none; selects it when asked.
    virtual void AddBlockPage(CProgramBlock& block, bool select) = 0;
    // The block of the current page; null when none.
    virtual CProgramBlock* ShownBlock() const = 0;
    // A code for the frame itself (ViewCode::RefreshFind, ViewCode::CloseFind).
    virtual void SendViewCode(int code) = 0;
};

// A view child frame with one page per symbol table ("symbol").
class ISymbolPagesView
{
public:
    virtual ~ISymbolPagesView() = default;
    virtual void ShowSymbolTablePage(CSymbolTable& table, bool activate) = 0;
    virtual void CloseSymbolTablePage(CSymbolTable& table) = 0;
};

// A view child frame with one page per memory table ("memory") or status chart ("status").
class ITablePagesView
{
public:
    virtual ~ITablePagesView() = default;
    virtual void ShowTablePage(CMemoryTable& /*table*/, bool /*activate*/) {}
    virtual void ShowTablePage(CStatusTable& /*table*/, bool /*activate*/) {}
    // The table's page, when it has one, takes the table's title.
    virtual void RetitleTablePage(CMemoryTable& /*table*/) {}
};

// The menu bars the frame and its child views carry.
enum class ShellMenuBar {
    NoDoc,    // the main frame at start-up and without a view
    FileMode, // file-browser mode
    Ladder,   // the ladder view
    View,     // cross, memory, status and instruction-list views
    Symbol,   // the symbol view
    Frame,    // the welcome frame
    DevCfg,   // the system block frame
};

// The factories of those windows. KavelStudio installs its own once at start-up
// (InstallShellWindows, app/InstallPoints.h); until then the stand-ins answer.
class IShellWindows
{
public:
    virtual ~IShellWindows() = default;
    // The standard and ladder edit toolbars: filled in place.
    virtual void fillStandardToolBar(wxToolBar& bar) = 0;
    virtual void fillLadderEditToolBar(wxToolBar& bar) = 0;
    // The build and view toolbars: made for the frame. The view toolbar
    // carries the toggle tools of the comment table and block title.
    virtual wxToolBar* makeBuildToolBar(wxFrame& frame) = 0;
    virtual wxToolBar* makeViewToolBar(wxFrame& frame) = 0;
    virtual IStatusLed* makeStatusLed(wxWindow* parent) = 0;
    virtual IWorkspacePanel* makeWorkspacePanel(wxWindow* parent) = 0;
    // A view frame of a key ("ld", "stlv", "symbol", "status", "memory",
    // "cross"); its window name is the key.
    virtual wxAuiMDIChildFrame* makeViewFrame(wxAuiMDIParentFrame& parent, const wxString& key,
                                              const wxString& caption, long style) = 0;
    // The frame shown in a view's place while the project is locked.
    virtual wxAuiMDIChildFrame* makeLockedFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                const wxString& key) = 0;
    virtual wxAuiMDIChildFrame* makeWelcomeFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                 long style) = 0;
    virtual wxAuiMDIChildFrame* makeSysBlockFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                                  long style) = 0;
    // A new menu bar; the window that gets it owns it.
    virtual wxMenuBar* makeMenuBar(ShellMenuBar kind) = 0;
};
