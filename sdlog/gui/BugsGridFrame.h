// The export format editor: a grid over the shared format rows, with "&Save..."
// and "&Save Advanced..." and, when it closes, the owner told whether anything
// was changed.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include "sdlog/file/SdCfg.h"

class BugsGridTable;
class wxGrid_;
class wxGridEvent;

enum : int {
    BugsGrid_IdSaveAdvanced = 6999,
    BugsGrid_IdFinished = 6281  // wxEVT_MENU to the owner: string = set name, number = 1 when changed
};

// An owner that handles the editor's end itself (KavelSdView, through
// InstallFormatEditorDirectFinish) instead of the queued finish notice (KavelStudio).
class IFormatEditorOwner
{
public:
    virtual ~IFormatEditorOwner() = default;
    // The editor is going; `modified` tells whether any value was accepted.
    virtual void FormatEditorClosed(bool modified) = 0;
};

class BugsGridFrame : public wxFrame, private ISdRowsObserver
{
public:
    explicit BugsGridFrame(wxWindow* owner);
    ~BugsGridFrame() override;

    // The owner goes first: the editor then tells it nothing.
    void ForgetOwner() { m_owner = nullptr; }

    wxGrid_* Grid() const { return grid; }
    BugsGridTable* Table() const { return table; }

private:
    void OnSave(wxCommandEvent& event);
    void OnSaveAdvanced(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnIdle(wxIdleEvent& event);
    void Save(const wxString& name);
    bool RefusedWhileExporting();

    void RowsRebuilding() override;
    void RowsRebuilt() override;

    wxWindow* m_owner;
    BugsGridTable* table;
    wxGrid_* grid;

    wxDECLARE_EVENT_TABLE();
};

// The format editor command of a window: brings the window's open editor
// (`editor`) to the front, or else opens a new one for `owner` and keeps it in
// `editor`; while an export runs no new editor opens.
void OpenFormatEditor(wxWindow* owner, wxWeakRef<BugsGridFrame>& editor);
// The end of a window's format editor that changed rows: they are saved to the
// current set (the user is told when they cannot be) and the set is loaded
// again. With no set current ("None") the rows have no file to go to and stay
// as they are. The window shows its first page again after it.
void FormatEditor_SaveAndReload();
