// The "sysblock" work tab: every configuration page of the current device
// model in one tree book, grouped under their categories, created from the
// page registry; a page whose changes were not applied cannot be left.
#pragma once

#include <functional>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/gui/windows/ShellWindows.h"
#include "editor/views/SysBlockPlan.h"
#include "support/gui/aui/ChildViewFrame.h"

class CSysBlockTreebook;
class ConfigDoc;
class _WidgetsPage;
class wxBookCtrlEvent;

// Where the frame's pages come from; empty members take the loaded device
// model and the page registry.
struct SysBlockPageSource {
    SysBlockCounts counts;
    SysBlockHasPage hasPage;
    // A new page of a registered code for a block id, child of the book.
    std::function<_WidgetsPage*(wxWindow* book, uint32_t code, uint32_t blockId)> create;
};

class CSysBlockFrame : public ChildViewFrame, public IPagesView
{
public:
    CSysBlockFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, const SysBlockPageSource& source = SysBlockPageSource());
    ~CSysBlockFrame() override;

    // The page of the selected node; null for none or a category node.
    _WidgetsPage* GetCurrentPage() const;
    // Before the configuration document goes: the pages go and the frame closes.
    void DestroyPages() override;
    void RemovePages();

    CSysBlockTreebook* Book() const { return book_; }
    ConfigDoc* Document() const { return document_; }
    int NodeCount() const;

private:
    void CreatePages(const SysBlockPageSource& source);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnSelectNode(wxCommandEvent& event);
    void OnUpdateSelectNode(wxUpdateUIEvent& event);
    void OnFirmwareVersion(wxCommandEvent& event);
    void OnSdFile(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    CSysBlockTreebook* book_ = nullptr;
    ConfigDoc* document_ = nullptr;
    wxWindow* content_ = nullptr;
    bool changedBound_ = false;
};

// The device descriptions at start-up and exit.
void SysBlock_LoadMachineConfig();
void SysBlock_FreeMachineConfig();

