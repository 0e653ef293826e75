// The window of the I/O configuration tool: the device list under a toolbar,
// the File and Edit menus, and the document it owns.
#pragma once

#include <wx/frame.h>

#include "tools/ioconfig/IOConfigDoc.h"

class CIODeviceList;
class IIOConfigShell;
class wxToolBar;

// The file selectors of the tool; tests install their own.
class IIOConfigChooser
{
public:
    virtual ~IIOConfigChooser() = default;
    // "" when cancelled.
    virtual wxString ChooseOpenFile(wxWindow* parent, const wxString& title) = 0;
    virtual wxString ChooseSaveFile(wxWindow* parent, const wxString& title, const wxString& name) = 0;
};

class CIOConfigFrame : public wxFrame, public IIOConfigDocOwner
{
public:
    // The new window (not shown yet), with its icon, menus and status bar.
    // When a project is open it opens the project's active file, or starts a new one.
    static CIOConfigFrame* Create(wxWindow* parent, IIOConfigShell& shell);

    CIOConfigFrame(wxWindow* parent, IIOConfigShell& shell, const wxString& title, const wxPoint& pos,
                   const wxSize& size);
    ~CIOConfigFrame() override;

    // "Device Configuration", and " - " and the title when it is not empty.
    void SetTitle(const wxString& title) override;

    CIOConfigDoc* GetDocument() const { return doc_; }
    CIODeviceList* GetList() const { return list_; }
    wxToolBar* GetTools() const { return toolbar_; }

    // IIOConfigDocOwner.
    void ShowDocTitle(const wxString& title) override { SetTitle(title); }
    void NotifyDoc(int code) override;
    wxString ChooseSaveFile(const wxString& title, const wxString& name) override;

    // The main window's side is going before this window: no more calls to it.
    void DetachShell() { shell_ = nullptr; }

private:
    friend void IOConfig_Notify(CIOConfigFrame* frame, int code);

    void CreateToolBar_();
    void CreateMenus();
    void DoLayout();
    void OpenProjectFile();

    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnCloseCommand(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSetActive(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnUpdateSetActive(wxUpdateUIEvent& event);

    IIOConfigShell* shell_; // null once the main window's side has gone
    CIOConfigDoc* doc_ = nullptr;
    CIODeviceList* list_ = nullptr;
    wxToolBar* toolbar_ = nullptr;
    bool forgotten_ = false; // the shell was told to forget this window

    wxDECLARE_EVENT_TABLE();
};

// Passes a code to the window's list while it has one: 2 rebuilds the rows.
void IOConfig_Notify(CIOConfigFrame* frame, int code);
