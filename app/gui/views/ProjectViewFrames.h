// The project views the main frame opens by key: the ladder frame ("ld"), the
// cross-reference frame ("cross"), the instruction-list frame ("stlv"), the memory
// view ("memory"), the status chart view ("status") and the symbol view ("symbol"),
// as KavelStudio's window factories make them (app/gui/ProgramWiring.h).
#pragma once

#include "app/gui/windows/ShellWindows.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "editor/gui/views/StatusChildFrame.h"
#include "editor/gui/views/StlChildFrame.h"
#include "editor/gui/views/SymbolChildFrame.h"

// The ladder frame as the main frame drives it through its block pages.
class CLadderViewFrame : public CLadderChildFrame, public IBlockPagesView
{
public:
    using CLadderChildFrame::CLadderChildFrame;

    void AddBlockPage(CProgramBlock& block, bool select) override { CLadderChildFrame::AddBlockPage(block, select); }
    CProgramBlock* ShownBlock() const override { return CLadderChildFrame::ShownBlock(); }
    void DestroyPages() override { CLadderChildFrame::DestroyPages(); }
    void SendViewCode(int code) override { OnViewHint(code); }
};

// The instruction-list frame as the main frame drives it through its block pages.
class CStlViewFrame : public CStlChildFrame, public IBlockPagesView
{
public:
    using CStlChildFrame::CStlChildFrame;

    void AddBlockPage(CProgramBlock& block, bool select) override { CStlChildFrame::AddBlockPage(block, select); }
    CProgramBlock* ShownBlock() const override { return CStlChildFrame::ShownBlock(); }
    void DestroyPages() override { CStlChildFrame::DestroyPages(); }
    // The instruction list has no find bar.
    void SendViewCode(int) override {}
};

// The symbol view as the main frame drives it through its table pages.
class CSymbolViewFrame : public CSymbolChildFrame, public ISymbolPagesView
{
public:
    using CSymbolChildFrame::CSymbolChildFrame;

    void ShowSymbolTablePage(CSymbolTable& table, bool activate) override { AddTablePage(table, activate); }
    // The table is going: its page goes after the current event.
    void CloseSymbolTablePage(CSymbolTable& table) override
    {
        if (CSymbolPanel* page = PageOf(&table))
            PostViewPageClose(page);
    }
};

// The memory view as the memory tables show their pages in it.
class CMemoryViewFrame : public CMemoryChildFrame, public ITablePagesView
{
public:
    using CMemoryChildFrame::CMemoryChildFrame;

    void ShowTablePage(CMemoryTable& table, bool activate) override { AddTablePage(table, activate); }
    void RetitleTablePage(CMemoryTable& table) override { SetPageTitle(table); }
};

// The status chart view as the status tables show their pages in it.
class CStatusViewFrame : public CStatusChildFrame, public ITablePagesView
{
public:
    using CStatusChildFrame::CStatusChildFrame;

    void ShowTablePage(CStatusTable& table, bool activate) override { AddTablePage(table, activate); }
};

// Installs what the view frames take of the shell: the open project of the ladder
// frames and the memory view's monitor toolbar.
void ProjectViewFrames_Install();
// The view frame of `key` (ViewKey); null for a key of none of them.
wxAuiMDIChildFrame* ProjectViewFrames_Make(wxAuiMDIParentFrame& parent, const wxString& key, const wxString& caption,
                                           long style);
