// The "stlv" view: a child frame with one text page per program block showing
// the instruction list of the block's last compile. The text is rebuilt when
// the block's views are refreshed; typed text is never stored.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "ladder/doc/BlockPages.h"
#include "support/gui/aui/ChildViewFrame.h"

class CProgramBlock;
class wxSplitterWindow;

class MonwxAuiNotebook : public wxAuiNotebook
{
public:
    MonwxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

private:
    void OnPageChanging(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    wxDECLARE_EVENT_TABLE();
};

// The instruction text in a fixed-pitch font.
class CStlTextCtrl : public wxTextCtrl
{
public:
    explicit CStlTextCtrl(wxWindow* parent);
};

class CStlPanel : public wxPanel, public IStlPage
{
public:
    CStlPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    ~CStlPanel() override;

    // IStlPage.
    void SetProgramBlock(CProgramBlock* block) override;
    void Regenerate() override;
    void PostClose() override;

    CProgramBlock* GetProgramBlock() const { return block_; }
    CStlTextCtrl* GetText() const { return text_; }

private:
    void OnChildFocus(wxChildFocusEvent& event);
    void OnSize(wxSizeEvent& event);

    wxTextCtrl* spare_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    CStlTextCtrl* text_ = nullptr;
    CProgramBlock* block_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

class CStlChildFrame : public ChildViewFrame
{
public:
    CStlChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE);
    ~CStlChildFrame() override;

    // Adds the block's page (not selected) when it has none in this frame;
    // otherwise selects it when asked. Returns the page.
    CStlPanel* AddBlockPage(CProgramBlock& block, bool select);
    // The block of the selected page; null when none.
    CProgramBlock* ShownBlock() const;
    CStlPanel* GetCurrentPage() const;
    // Detaches and deletes every page.
    void DestroyPages();
    MonwxAuiNotebook* GetNotebook() const { return notebook_; }

private:
    void CreateNotebook();
    void OnSize(wxSizeEvent& event);
    void OnClosePage(wxCommandEvent& event);
    void OnConsumed(wxCommandEvent& event);
    void OnUpdateKeep(wxUpdateUIEvent& event);

    MonwxAuiNotebook* notebook_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
