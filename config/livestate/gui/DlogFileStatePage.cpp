/*
 * Builds a page on which the user picks the target folder, reads the card's file list and follows
 * a running copy. Once the controls exist the page registers as a progress target, and from then
 * on reports arrive as menu events until the destructor takes it off again. Each report is matched
 * by key to an entry of the shared file list, whose progress, label, gauge and list row are then
 * brought up to date. Both buttons are refused while the file system link is busy.
 */
#include "config/livestate/gui/DlogFileStatePage.h"

#include "comm/device/DeviceFs.h"
#include "comm/device/FsFetch.h"
#include "comm/device/FsListRead.h"
#include "comm/device/FsUpload.h"
#include "comm/gui/FsProgressEvent.h"
#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/SdFileListCtrl.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(dlogAndFileState, _WidgetsPage)
    EVT_BUTTON(DlogFileStateId::DirectionSet, dlogAndFileState::OnDirectionSetClick)
    EVT_UPDATE_UI(DlogFileStateId::DirectionSet, dlogAndFileState::OnDirectionSetUpdate)
    EVT_BUTTON(DlogFileStateId::ReadList, dlogAndFileState::OnBUTTONRdListClick)
    EVT_MENU(FsProgress_Id, dlogAndFileState::OnFsProgress)
wxEND_EVENT_TABLE()

int DlogFileState_ListHeight(int displayHeight)
{
    // The bounds are inclusive: a display 720 high gives 300, one of 768 gives 400 and one of 1080
    // gives 500.
    if (displayHeight <= 720)
        return 300;
    if (displayHeight <= 800)
        return 400;
    return 500;
}

dlogAndFileState::dlogAndFileState(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : _WidgetsPage(parent, id, nullptr)
{
    // wxTRANSLATE only marks the text for the message catalogue and passes it on untranslated.
    InitPage(blockId, param, wxTRANSLATE("dlogAndFileState"));
}

// A copy goes on without the page; its reports go elsewhere from now on.
dlogAndFileState::~dlogAndFileState() { fs_RemoveProgressTarget(this); }

_WidgetsPage* dlogAndFileState::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new dlogAndFileState(parent, id, blockId, param);
}

void dlogAndFileState::CreateControls()
{
    // The list pointer serves as the mark that the page is built; a second pass would add every
    // control again and replace the sizer.
    if (m_list)
        return;
    namespace Id = DlogFileStateId;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, Id::Label, _("datalog and file save state....")), 0, wxALL, 5);

    // The controls of this group have the static box as parent, not the page, as wxWidgets advises
    // for a wxStaticBoxSizer.
    auto* box = new wxStaticBox(this, wxID_ANY, _("Directory settings for uploading files"));
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    top->Add(boxSizer, 0, wxGROW | wxALL, 5);
    auto* pathRow = new wxFlexGridSizer(3);
    boxSizer->Add(pathRow, 0, wxALL, 5);
    pathRow->Add(new wxStaticText(box, Id::Label, _("Full Path:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_fullPath = new wxTextCtrl(box, Id::FullPath, wxString(), wxDefaultPosition, FromDIP(wxSize(550, -1)), wxTE_READONLY);
    pathRow->Add(m_fullPath, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_directionSet = new wxButton(box, Id::DirectionSet, _("..."), wxDefaultPosition, FromDIP(wxSize(30, -1)),
                                  wxBU_EXACTFIT);
    pathRow->Add(m_directionSet, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, Id::Label), 0, wxGROW | wxALL, 5);
    top->Add(new wxStaticText(this, Id::Label, _("file manager. click mouse right button to updata or delete files.")), 0,
             wxALL, 5);

    auto* row = new wxFlexGridSizer(5);
    top->Add(row, 0, wxALL, 5);
    row->Add(new wxStaticText(this, Id::Label, _("Datalog file maintenance")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(5, 5, 0, wxALL, 5);
    m_readList = new wxButton(this, Id::ReadList, _("Read file list"));
    row->Add(m_readList, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Without automatic resizing the label keeps its width while file names of different length
    // pass through it, so the gauge beside it stays in place.
    m_status = new wxStaticText(this, Id::Status, " ", wxDefaultPosition, FromDIP(wxSize(120, -1)),
                                wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    row->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_gauge = new wxGauge(this, Id::Gauge, 100, wxDefaultPosition, FromDIP(wxSize(250, -1)), wxGA_HORIZONTAL);
    m_gauge->SetValue(0);
    row->Add(m_gauge, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // GetFromWindow gives wxNOT_FOUND for a window that lies on no display; the first display is
    // taken then, since -1 cast to unsigned is no valid index.
    const int display = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                                 : unsigned(wxDisplay::GetFromWindow(this)))
                            .GetGeometry()
                            .GetHeight();
    m_list = new SdFileListCtrl(this, Id::List, wxDefaultPosition, FromDIP(wxSize(680, DlogFileState_ListHeight(display))),
                                wxLC_REPORT);
    top->Add(m_list, 1, wxALL, 5);

    // This comes after the controls are made because OnFsProgress uses the label, the gauge and
    // the list without a null check.
    fs_AddProgressTarget(this);
    m_fullPath->SetValue(fs_GetUploadPath());
}

void dlogAndFileState::OnDirectionSetClick(wxCommandEvent&)
{
    // The update handler greys the button only when the UI is next updated, so a click can still
    // come in after a transfer has begun.
    if (comApp_IsFsBusy())
        return;
    dlg_fs_UploadDirectionSet dlg(this, DlogFileStateId::Dialog, _("Directory settings for uploading files"),
                                  wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The shown folder ends in a separator: "C:/data" becomes "C:/data/", while "C:/data/" stays
    // as it is. An empty path is left empty, as it would otherwise turn into the root "/".
    wxString path = dlg.TargetPath();
    if (!path.empty() && !wxFileName::IsPathSeparator(path.Last()))
        path += "/";
    m_fullPath->SetValue(path);
}

void dlogAndFileState::OnDirectionSetUpdate(wxUpdateUIEvent& event) { event.Enable(!comApp_IsFsBusy()); }

void dlogAndFileState::OnBUTTONRdListClick(wxCommandEvent&)
{
    if (comApp_IsFsBusy() || FsUploadRunning())
        return;
    fs_ReadFileList();
    // Whatever the result: the list shows exactly what was read.
    fs_ListFill(m_list);
    // The field is set again from the stored upload path, so it replaces whatever text stood there
    // before the read.
    m_fullPath->SetValue(fs_GetUploadPath());
}

void dlogAndFileState::OnFsProgress(wxCommandEvent& event)
{
    const FsProgressReport report = fs_ReadProgressEvent(event);
    // The report names its file by key: a file no longer listed changes nothing.
    const int at = report.hasEntry ? fs_EntryIndexByKey(report.key) : -1;
    // A report without an entry and one whose key is not found leave by the same way, before
    // anything on the page is touched.
    if (at < 0)
        return;
    // The list element owns the entry; this plain pointer is good only as long as that element
    // stays in the list.
    Cfsname* entry = FsFileList()[size_t(at)].get();
    entry->progress = report.percent;
    const wxString name = entry->GetFileName();
    // Only a percent report moves the gauge; the other known kinds put it back to 0, and a
    // finished copy clears the label as well.
    switch (report.kind) {
    case FsProgress_Begin:
        m_status->SetLabel(name + wxString::Format("( %d%% )", report.percent));
        m_gauge->SetValue(0);
        break;
    case FsProgress_Done:
        m_status->SetLabel(wxString());
        m_gauge->SetValue(0);
        break;
    case FsProgress_Compare:
        m_status->SetLabel(name + _(" check..."));
        m_gauge->SetValue(0);
        break;
    case FsProgress_Percent:
        m_status->SetLabel(name + wxString::Format(" (%d%%)", report.percent));
        // The gauge accepts only its range of 0 to 100, so a report of 130 shows as 100 and one of
        // -5 as 0. The label beside it prints the number unclamped.
        m_gauge->SetValue(std::max(0, std::min(100, report.percent)));
        break;
    case FsProgress_Failed:
        m_status->SetLabel(name + _(" failed"));
        m_gauge->SetValue(0);
        break;
    default:
        break;
    }
    // The row is redrawn for an unknown kind too, because the entry's progress has been changed by
    // then.
    fs_ListUpdateItem(m_list, entry);
}
