// The "ld" view: one MDI child frame with a notebook page (CLadderPanel) per
// open program block, the find and replace window, printing and preview of
// the whole ladder program, and the editing commands of the menus handed to
// the page that is showing.
#pragma once

#include <functional>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include "support/gui/aui/ChildViewFrame.h"

class CladderFindReplaceDialog;
class CLadderDoc;
class CLadderPanel;
class CProgramBlock;
class wxPrintDialogData;

class LadderwxAuiNotebook : public wxAuiNotebook
{
public:
    LadderwxAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

private:
    void OnPageChanging(wxAuiNotebookEvent& event);
    void OnRightDown(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    // A tab of a tab strip was clicked: the block follows in "stlv" and its page is selected.
    void SelectClickedTab(wxAuiNotebookEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class CLadderChildFrame : public ChildViewFrame
{
public:
    CLadderChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~CLadderChildFrame() override;

    // The block's panel, made as the last page (not selected) when it has none;
    // with activate its page is selected and its tab text renewed.
    CLadderPanel* AddBlockPage(CProgramBlock& block, bool activate);
    void DestroyPages();
    CLadderPanel* GetCurrentPanel() const;
    CProgramBlock* ShownBlock() const;
    void OnViewHint(int code);

    LadderwxAuiNotebook* GetNotebook() const { return notebook_; }
    CladderFindReplaceDialog* GetFindDialog() const { return findDialog_; }
    // The page of a block, or null.
    CLadderPanel* PanelOf(const CProgramBlock& block) const;

    // The open project: that of the source installed with
    // InstallLadderFrameDocumentSource (editor/InstallPoints.h), else that of the
    // pages' blocks.
    CLadderDoc* Document() const;

    // Printing (the command handlers); false when the print did not end well.
    bool Print(wxPrintDialogData& data, bool prompt);
    void PrintPreview();
    wxString PrintTitle() const;

    void OnFind(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);

private:
    void CreateNotebook(bool tabHeight);
    void ShowFind(int page);
    void OnSize(wxSizeEvent& event);
    void OnClosePage(wxCommandEvent& event);
    void OnEditCommand(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnFrameCommand(wxCommandEvent& event);
    void OnUpdateFrameCommand(wxUpdateUIEvent& event);
    void OnNothing(wxCommandEvent&) {}
    void OnUpdateNothing(wxUpdateUIEvent&) {}

    LadderwxAuiNotebook* notebook_ = nullptr;
    CladderFindReplaceDialog* findDialog_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
