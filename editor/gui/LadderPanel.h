// The page of one program block in the ladder frame's notebook: the local
// variable strip above the canvas in a splitter; the editor canvas is swapped
// for the monitor canvas while the program is monitored.
#pragma once

#include <wx/panel.h>

#include "editor/editing/LadderCommands.h"
#include "ladder/doc/BlockPages.h"

class CLadderCanvas;
class CLadderDoc;
class CProgramBlock;
class ILadderMonitorCanvas;
class local_val_view;
class wxSplitterWindow;
class wxUpdateUIEvent;

class CLadderPanel : public wxPanel, public ILadderPage
{
public:
    // document: the open project, whose monitor flag picks the first canvas.
    CLadderPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                 const CLadderDoc* document = nullptr);
    ~CLadderPanel() override;

    bool Layout() override;

    CProgramBlock* GetProgramBlock() const override { return programBlock; }
    CLadderCanvas* GetEditCanvas() const { return editCanvas; }
    ILadderMonitorCanvas* GetMonitorCanvas() const { return monitorCanvas; }
    local_val_view* GetLocalGrid() const { return localGrid; }
    wxSplitterWindow* GetSplitter() const { return splitter; }

    // ILadderPage.
    void OnViewHint(int code) override { ViewHint(code); }
    void SetProgramBlock(CProgramBlock* block) override;
    CElement* ShowElement(CElement* element) override;
    void PostClose() override;
    CLadderCanvas* GetLadderCanvas() const override { return editCanvas; }
    local_val_view* GetViewGrid() const override { return localGrid; }

    // The view code entry point; the monitor canvas's answer, else 0.
    int ViewHint(int code);

    // Frame operations (the editing operations of the canvas).
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUndo();
    void UpdateCopyUI(wxUpdateUIEvent& event);
    void UpdateCutUI(wxUpdateUIEvent& event);
    void UpdatePasteUI(wxUpdateUIEvent& event);
    void UpdateUndoUI(wxUpdateUIEvent& event);

private:
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnEditCommand(wxCommandEvent& event);
    void OnConsumed(wxCommandEvent& event);
    bool EditReady() const;
    bool CanvasHasFocus() const;
    int EnterMonitor();
    void LeaveMonitor();

    local_val_view* localGrid = nullptr;
    wxSplitterWindow* splitter = nullptr;
    CLadderCanvas* editCanvas = nullptr;
    ILadderMonitorCanvas* monitorCanvas = nullptr;
    CProgramBlock* programBlock = nullptr;

    wxDECLARE_EVENT_TABLE();
};
