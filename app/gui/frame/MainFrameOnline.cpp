/*
 * Connects the online, transfer, export and about commands to the main frame. BindOnlineCommands
 * creates one CMainFrameOnline and binds menu events to lambdas that call its four command
 * objects. Those objects get the CMainFrameOnline as their interface to the frame, through which
 * they reach the document, the status bar, the output pane and modal dialogs. The about functions
 * at the end stand apart from this object and only build their content and show it.
 */
#include "app/gui/frame/MainFrameOnline.h"

#include <wx/aboutdlg.h>
#include <wx/dirdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>

#include "app/download/DownloadObjSel.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/download/DownloadObjSelDlg.h"
#include "app/online/AboutText.h"
#include "app/shell/CommandIds.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/link/Rs232.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/LadderDoc.h"
#include "support/gui/AboutDialog.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"
#include "support/version/ProductSettings.h"
#include "support/version/VsVersionInfo.h"

// frame_ is declared first in the class, so it is already set when the four command objects
// receive *this. They receive it while this object is still being constructed.
CMainFrameOnline::CMainFrameOnline(CMainFrame& frame)
    : frame_(frame), online_(*this), download_(*this), transfers_(*this), export_(*this)
{
}

CMainFrameOnline::~CMainFrameOnline() = default;

CLadderDoc* CMainFrameOnline::Document() { return frame_.GetDocument(); }

CLadderDoc* CMainFrameOnline::MakeDocument()
{
    auto* doc = new CLadderDoc(&frame_);
    frame_.SetDocument(doc);
    return doc;
}

OnlineDeviceFields& CMainFrameOnline::Device() { return frame_.DeviceFields(); }

void CMainFrameOnline::DocChanged() { static_cast<ILadderDocHost&>(frame_).OnDocChanged(); }

// Without a status bar the text is dropped; SetLinkText does the same.
void CMainFrameOnline::SetRunStateText(const wxString& text)
{
    if (CMainStatusBar* bar = frame_.GetMainStatusBar())
        bar->SetRunStateText(text);
}

void CMainFrameOnline::SetLinkText(const wxString& text)
{
    if (CMainStatusBar* bar = frame_.GetMainStatusBar())
        bar->SetLinkText(text);
}

void CMainFrameOnline::ClearOutput() { frame_.OutBarClear(); }

// Queued rather than called, so the Cmd::GoOffLine handler bound below runs from the event loop
// after the current handler has returned. wxQueueEvent takes ownership of the event.
void CMainFrameOnline::PostGoOffLine() { wxQueueEvent(&frame_, new wxCommandEvent(wxEVT_MENU, Cmd::GoOffLine)); }

void CMainFrameOnline::SetMonitorPresentation(bool on)
{
    if (CLadderViewStyle* style = GetLadderViewStyle()) {
        style->monitorMode = on;
        // Print mode is switched off both when monitoring starts and when it ends.
        style->printMode = false;
    }
}

void CMainFrameOnline::ShowCommSettings()
{
    CComSelDlg dlg(&frame_, wxID_ANY, wxGetTranslation("communication settings"), wxDefaultPosition,
                   wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dlg.ShowModal();
}

// The dialog works on the caller's rec through its address; the result only tells whether it was
// closed with OK.
bool CMainFrameOnline::SelectDownloadObjects(DownloadObjSelRec& rec, const wxString& caption)
{
    dlg_downloadObjSel dlg(&frame_, &rec, caption);
    return dlg.ShowModal() == wxID_OK;
}

// Cancel and an empty entry both give an empty string, so the caller can't tell them apart.
wxString CMainFrameOnline::EnterOnlinePassword(const wxString& message, const wxString& caption)
{
    wxPasswordEntryDialog dlg(&frame_, message, caption, wxString(), wxOK | wxCANCEL | wxCENTRE);
    dlg.Centre();
    if (dlg.ShowModal() != wxID_OK)
        return wxString();
    return dlg.GetValue();
}

// An empty result means the user cancelled the choice.
wxString CMainFrameOnline::ChooseFolder(const wxString& message, const wxString& start)
{
    return wxDirSelector(message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
}

// Blocks the calling thread; on the GUI thread no events are handled meanwhile. ms must not be
// negative, as the cast to unsigned long would make it a very long wait.
void CMainFrameOnline::Pause(int ms) { wxMilliSleep(static_cast<unsigned long>(ms)); }

void FillAboutInfo(wxAboutDialogInfo& info, wxWindow* window)
{
    const wxBitmap icon = ImageXpm_ToBitmap(myXpm_Main(71), 32, window);
    // With no usable bitmap the record simply keeps no icon of its own.
    if (icon.IsOk()) {
        wxIcon i;
        i.CopyFromBitmap(icon);
        info.SetIcon(i);
    }
    info.SetName(VsVersionInfo::GetStringValue("FileDescription"));
    info.SetVersion(VsVersionInfo::GetProductVersion());
    info.SetCopyright(VsVersionInfo::GetStringValue("LegalCopyright"));
    info.SetDescription(About_Description("\n", AboutLibraryVersion()));
    const wxString web = ProductSettings_Get().webSite;
    // The web site is set only when the product settings name one; the address also serves as its
    // link text.
    if (!web.empty())
        info.SetWebSite(web, web);
}

wxString AboutLibraryVersion() { return wxGetLibraryVersionInfo().GetVersionString(); }

wxString AboutPageHtml() { return MakeAboutHtml(AboutLibraryVersion()); }

// The window is only passed on for making the icon; the box itself gets a null parent.
void ShowAboutBox(wxWindow* window)
{
    wxAboutDialogInfo info;
    FillAboutInfo(info, window);
    wxGenericAboutBox_my(info, nullptr);
}

std::unique_ptr<CMainFrameOnline> BindOnlineCommands(CMainFrame& frame)
{
    auto online = std::make_unique<CMainFrameOnline>(frame);
    // The handlers keep this raw pointer, and the bindings are not removed here. The caller must
    // therefore hold the returned object for as long as the frame can still deliver these
    // commands.
    CMainFrameOnline* o = online.get();
    auto on = [&frame](int id, auto handler) { frame.Bind(wxEVT_MENU, handler, id); };
    on(Cmd::PlcRun, [o](wxCommandEvent&) { o->Online().OnPlcRun(); });
    on(Cmd::PlcStop, [o](wxCommandEvent&) { o->Online().OnPlcStop(); });
    on(Cmd::PowerOnReset, [o](wxCommandEvent&) { o->Online().OnPowerOnReset(); });
    // The three commands share one handler, which tells them apart by id; id is captured by value
    // because the loop variable ends with each pass.
    for (const int id : {static_cast<int>(Cmd::CommSettings), static_cast<int>(Cmd::GoOnLine), static_cast<int>(Cmd::GoOffLine)})
        on(id, [o, id](wxCommandEvent&) { o->Online().OnPlcCommenuctionSet(id); });
    // The controller menu's clear command and its two neighbours do nothing.
    for (const int id : {static_cast<int>(Cmd::PlcClear), Cmd::PlcClear + 1, Cmd::PlcClear + 2})
        on(id, [](wxCommandEvent&) {});
    on(Cmd::PlcMonitor, [o](wxCommandEvent&) { o->Online().OnPlcDebug(); });
    on(Cmd::MonitorPass, [o](wxCommandEvent&) { o->Online().OnMonitorPass(); });
    on(Cmd::PlcDownload, [o](wxCommandEvent&) { o->Download().OnPlcDownload(); });
    for (const int id : {static_cast<int>(Cmd::PlcUpload), static_cast<int>(Cmd::OpenUpload)})
        on(id, [o](wxCommandEvent&) { o->Transfers().file_upload_open(); });
    on(Cmd::SaveAsImage, [o](wxCommandEvent&) { o->Export().OnExportImage(); });
    on(Cmd::SaveAsHex, [o](wxCommandEvent&) { o->Export().OnExportHex(); });
    on(Cmd::About, [&frame](wxCommandEvent&) { ShowAboutBox(&frame); });

    // Enables a command only while the frame has a document, asked anew at each update event. With
    // check set, the item's tick also follows IsPlcDebugRun(), which only the monitor command
    // uses.
    auto withDocument = [&frame](int id, bool check) {
        frame.Bind(
            wxEVT_UPDATE_UI,
            [&frame, check](wxUpdateUIEvent& event) {
                event.Enable(frame.GetDocument() != nullptr);
                if (check)
                    event.Check(IsPlcDebugRun());
            },
            id);
    };
    withDocument(Cmd::PlcMonitor, true);
    withDocument(Cmd::SaveAsImage, false);
    withDocument(Cmd::SaveAsHex, false);
    return online;
}
