// The installed factories of the windows other parts of the program build
// (app/gui/windows/ShellWindows.h), and their plain stand-ins: an empty
// workspace panel, a view frame with one plain page per program block, a
// locked frame with a password entry, a welcome frame and a system block frame.
#pragma once

#include <vector>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/panel.h>

#include "app/gui/windows/ShellWindows.h"
#include "ladder/doc/BlockPages.h"
#include "support/gui/aui/ChildViewFrame.h"

class wxNotebook;
class wxTextCtrl;

// The installed factories (InstallShellWindows, app/InstallPoints.h); the
// stand-ins until others are installed.
IShellWindows& ShellWindows();

// The stand-ins: the shell's own toolbars, status LED and menu bars, and the
// plain windows below. The program's factories derive from them.
class CStandInWindows : public IShellWindows
{
public:
    void fillStandardToolBar(wxToolBar& bar) override;
    void fillLadderEditToolBar(wxToolBar& bar) override;
    wxToolBar* makeBuildToolBar(wxFrame& frame) override;
    wxToolBar* makeViewToolBar(wxFrame& frame) override;
    IStatusLed* makeStatusLed(wxWindow* parent) override;
    IWorkspacePanel* makeWorkspacePanel(wxWindow* parent) override;
    wxAuiMDIChildFrame* makeViewFrame(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                      long style) override;
    wxAuiMDIChildFrame* makeLockedFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                        const wxString& key) override;
    wxAuiMDIChildFrame* makeWelcomeFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                         long style) override;
    wxAuiMDIChildFrame* makeSysBlockFrame(wxAuiMDIParentFrame& parent, const wxString& caption,
                                          long style) override;
    wxMenuBar* makeMenuBar(ShellMenuBar kind) override;
};

class CWorkspacePanelStandIn : public wxPanel, public IWorkspacePanel
{
public:
    explicit CWorkspacePanelStandIn(wxWindow* parent);
    ~CWorkspacePanelStandIn() override;

    wxWindow* Window() override { return this; }
    void SetOwnerRef(IWorkspacePanel** ref) override { m_ownerRef = ref; }
    void RefreshTree() override { ++refreshes; }
    void OnTreeCommand(wxCommandEvent&) override {}
    void OnUpdateTreeCommand(wxUpdateUIEvent& event) override;

    int refreshes = 0;

private:
    IWorkspacePanel** m_ownerRef = nullptr;
};

// One page of a program block in a stand-in view frame: it shows the block's
// name and keeps the view codes it was sent.
class CBlockPageStandIn : public wxPanel, public ILadderPage, public IStlPage
{
public:
    CBlockPageStandIn(wxWindow* parent, CProgramBlock& block, bool ladder);
    ~CBlockPageStandIn() override;

    void OnViewHint(int code) override { codes.push_back(code); }
    void SetProgramBlock(CProgramBlock* block) override;
    CElement* ShowElement(CElement* element) override { return element; }
    void Regenerate() override {}
    void PostClose() override;

    CProgramBlock* Block() const { return m_block; }
    std::vector<int> codes;

private:
    void Detach();

    CProgramBlock* m_block;
    bool m_ladder;
};

class CViewFrameStandIn : public ChildViewFrame, public IBlockPagesView, public ISymbolPagesView
{
public:
    CViewFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption, long style);
    ~CViewFrameStandIn() override;

    void AddBlockPage(CProgramBlock& block, bool select) override;
    CProgramBlock* ShownBlock() const override;
    void DestroyPages() override;
    void SendViewCode(int code) override { frameCodes.push_back(code); }
    void ShowSymbolTablePage(CSymbolTable&, bool) override {}
    void CloseSymbolTablePage(CSymbolTable&) override {}

    CBlockPageStandIn* PageOf(const CProgramBlock& block) const;
    wxNotebook* Pages() const { return m_pages; }
    // The style the frame was asked for.
    long CreatedStyle() const { return m_createdStyle; }
    std::vector<int> frameCodes;

private:
    wxNotebook* m_pages;
    bool m_ladder;
    long m_createdStyle;
};

// The locked panel: the typed text goes to the main window as command 6008
// with the integer 8888.
class CLockedFrameStandIn : public ChildViewFrame
{
public:
    CLockedFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, const wxString& key);

    wxTextCtrl* PasswordEntry() const { return m_entry; }
    // Posts what the entry holds and empties it.
    void SendPassword();

private:
    wxTextCtrl* m_entry;
};

// The welcome page: the program's name; tells the main frame when it goes.
class CWelcomeFrameStandIn : public ChildViewFrame
{
public:
    CWelcomeFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, long style);
    ~CWelcomeFrameStandIn() override;
};

class CSysBlockFrameStandIn : public ChildViewFrame
{
public:
    CSysBlockFrameStandIn(wxAuiMDIParentFrame& parent, const wxString& caption, long style);
};
