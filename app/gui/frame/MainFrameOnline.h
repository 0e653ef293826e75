// The main frame's side of the online commands, the download and upload
// commands, the export and the about box: the frame's windows behind the
// commands' interface, and the command handlers bound onto the frame.
#pragma once

#include <memory>

#include "app/online/DownloadCommand.h"
#include "app/online/ImageExport.h"
#include "app/online/OnlineCommands.h"
#include "app/online/OnlineFrame.h"
#include "app/online/PlcTransfers.h"

class CMainFrame;
class wxAboutDialogInfo;
class wxWindow;

class CMainFrameOnline : public IOnlineFrame
{
public:
    explicit CMainFrameOnline(CMainFrame& frame);
    ~CMainFrameOnline() override;

    CLadderDoc* Document() override;
    CLadderDoc* MakeDocument() override;
    OnlineDeviceFields& Device() override;
    void DocChanged() override;
    void SetRunStateText(const wxString& text) override;
    void SetLinkText(const wxString& text) override;
    void ClearOutput() override;
    void PostGoOffLine() override;
    void SetMonitorPresentation(bool on) override;
    void ShowCommSettings() override;
    bool SelectDownloadObjects(DownloadObjSelRec& rec, const wxString& caption) override;
    wxString EnterOnlinePassword(const wxString& message, const wxString& caption) override;
    wxString ChooseFolder(const wxString& message, const wxString& start) override;
    void Pause(int ms) override;

    COnlineCommands& Online() { return online_; }
    CDownloadCommand& Download() { return download_; }
    CPlcTransfers& Transfers() { return transfers_; }
    CImageExport& Export() { return export_; }

private:
    CMainFrame& frame_;
    COnlineCommands online_;
    CDownloadCommand download_;
    CPlcTransfers transfers_;
    CImageExport export_;
};

// Binds the online, download, upload, export and about commands and the
// monitor's events onto the frame; the returned object serves them for the
// frame's life.
std::unique_ptr<CMainFrameOnline> BindOnlineCommands(CMainFrame& frame);

// The about record: icon, name, version, copyright, description, web site.
void FillAboutInfo(wxAboutDialogInfo& info, wxWindow* window);
// The version text of the GUI library the program runs with.
wxString AboutLibraryVersion();
// The HTML about page of the welcome frame.
wxString AboutPageHtml();
// The About command: the program's about box, modal, without a parent.
void ShowAboutBox(wxWindow* window);
