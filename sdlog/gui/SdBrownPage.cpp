/*
 * Shows the controller's files, either its normal list or one month's folder on the SD card, and
 * follows the progress of copies. A read goes through the fs_ functions into the shared
 * FsFileList, from which fs_ListFill builds the rows. Progress arrives separately as menu events
 * that name a file by key; they update the entry, the status text, the gauge and the row. The page
 * registers for them at the end of Create and leaves in its destructor. The frame around it keeps
 * the page at its client size and clears g_SdBrownPage when it goes.
 */
#include "sdlog/gui/SdBrownPage.h"

#include <algorithm>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/device/DeviceFs.h"
#include "comm/device/FsListRead.h"
#include "comm/device/FsUpload.h"
#include "comm/gui/FsProgressEvent.h"
#include "comm/gui/FsUploadDirectionDlg.h"
#include "comm/gui/SdFileListCtrl.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "sdlog/gui/SdPages.h"
#include "support/text/Cp936.h"
#include "support/gui/FitSize.h"

// Builds the search pattern for one month, with month counted from 1. Controller "PLC1" in March
// 2024 gives M0:\PLC1\202403\*.* as its pattern.
bool SdBrown_MonthPattern(const std::string& controllerName, int year, int month, std::string& pattern)
{
    const std::string prefix = "M0:\\" + controllerName + "\\" + wxString::Format("%.4d%.2d", year, month).ToStdString() + "\\";
    // The limit counts bytes before the file name, so "*.*" is left out. With a four-digit year
    // the fixed parts take 12 bytes: "PLC1" makes a prefix of 16. A longer one is refused, not
    // cut, since a cut path would name another folder.
    if (prefix.size() > kSdBrownMaxPrefix) {
        pattern.clear();
        return false;
    }
    pattern = prefix + "*.*";
    return true;
}

wxString SdBrown_FormatDate(const wxDateTime& date)
{
    // Gives text such as 2024-03-01T00:00:00. An invalid date must not be formatted, so it gets a
    // fixed word.
    return date.IsValid() ? date.FormatISOCombined('T') : wxString("[none]");
}

// Turns 15 March 2024 into 1 March 2024 at midnight, since only year and month select an SD
// folder. An invalid date comes back unchanged, because its month and year cannot be asked for.
wxDateTime SdBrown_FirstOfMonth(const wxDateTime& date)
{
    if (!date.IsValid())
        return date;
    return wxDateTime(1, date.GetMonth(), date.GetYear());
}

wxIMPLEMENT_DYNAMIC_CLASS(SysSdFileBrown, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(SysSdFileBrown, wxScrolledWindow)
    EVT_BUTTON(SdBrown_IdReadList, SysSdFileBrown::OnBUTTONRdListClick)
    EVT_BUTTON(SdBrown_IdDirectionSet, SysSdFileBrown::OnDirectionSetClick)
    EVT_CHECKBOX(SdBrown_IdFromSd, SysSdFileBrown::OnFromSdClick)
    EVT_DATE_CHANGED(wxID_ANY, SysSdFileBrown::OnDateChanged)
    EVT_MENU(FsProgress_Id, SysSdFileBrown::OnFsProgress)
    EVT_UPDATE_UI(SdBrown_IdReadList, SysSdFileBrown::OnUpdateReadList)
    EVT_UPDATE_UI(SdBrown_IdDirectionSet, SysSdFileBrown::OnUpdateDirectionSet)
wxEND_EVENT_TABLE()

void SysSdFileBrown::Init()
{
    // Both constructors start here, so the pointers are null until CreateControls fills them.
    // After the default constructor the caller still has to call Create.
    m_fullPath = nullptr;
    m_directionSet = nullptr;
    m_readList = nullptr;
    m_fromSd = nullptr;
    m_date = nullptr;
    m_status = nullptr;
    m_gauge = nullptr;
    m_list = nullptr;
}

SysSdFileBrown::SysSdFileBrown()
{
    Init();
}

SysSdFileBrown::SysSdFileBrown(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool SysSdFileBrown::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, "panel"))
        return false;
    CreateControls();
    SdPages_FitInside(this);
    // Registered last: OnFsProgress uses the status text, gauge and list without a null test, so
    // no report may arrive before they exist.
    fs_AddProgressTarget(this);
    return true;
}

// A copy goes on without the page; its reports go elsewhere from now on.
SysSdFileBrown::~SysSdFileBrown() { fs_RemoveProgressTarget(this); }

void SysSdFileBrown::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("datalog and file save state....")), 0, wxALL, 5);

    wxStaticBoxSizer* direction = new wxStaticBoxSizer(wxVERTICAL, this, _("Direction Set..."));
    top->Add(direction, 0, wxALL, 5);
    wxFlexGridSizer* pathRow = new wxFlexGridSizer(0, 3, 0, 0);
    direction->Add(pathRow, 0, wxALL, 5);
    wxStaticBox* box = direction->GetStaticBox();
    pathRow->Add(new wxStaticText(box, wxID_STATIC, _("Full Path:")), 0, wxALIGN_CENTER | wxALL, 5);
    m_fullPath = new wxTextCtrl(box, SdBrown_IdFullPath, wxString(), wxDefaultPosition, wxSize(550, -1),
                                wxTE_READONLY);
    pathRow->Add(m_fullPath, 0, wxALIGN_CENTER | wxALL, 5);
    m_directionSet = Grown(new wxButton(box, SdBrown_IdDirectionSet, "...", wxDefaultPosition, FromDIP(wxSize(30, -1))));
    pathRow->Add(m_directionSet, 0, wxALIGN_CENTER | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxGROW | wxALL, 5);

    // Seven columns hold one row: label, spacer, read button, check box, date, status and gauge.
    // One more item would wrap to a second row.
    wxFlexGridSizer* maintenance = new wxFlexGridSizer(0, 7, 0, 0);
    top->Add(maintenance, 0, wxALL, 5);
    maintenance->Add(new wxStaticText(this, wxID_STATIC, _("Datalog file maintenance")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    maintenance->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    m_readList = new wxButton(this, SdBrown_IdReadList, _("Read file list"));
    maintenance->Add(m_readList, 0, wxALIGN_CENTER | wxALL, 5);
    m_fromSd = new wxCheckBox(this, SdBrown_IdFromSd, _("FromSD"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_fromSd->SetValue(false);
    maintenance->Add(m_fromSd, 0, wxALIGN_CENTER | wxALL, 5);
    m_date = new wxDatePickerCtrl(this, SdBrown_IdDate, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN, wxDefaultValidator, "datectrl");
    maintenance->Add(m_date, 0, wxALIGN_CENTER | wxALL, 5);
    // wxST_NO_AUTORESIZE keeps the width fixed, so the changing file names do not resize the label
    // during a copy.
    m_status = new wxStaticText(this, SdBrown_IdStatus, " ", wxDefaultPosition, wxSize(120, -1),
                                wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    maintenance->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The range is 100, so percentages can be set directly.
    m_gauge = new wxGauge(this, SdBrown_IdGauge, 100, wxDefaultPosition, wxSize(245, -1), wxGA_HORIZONTAL);
    m_gauge->SetValue(0);
    maintenance->Add(m_gauge, 0, wxALIGN_CENTER | wxALL, 5);

    m_list = new SdFileListCtrl(this, SdBrown_IdFileList, wxDefaultPosition, FromDIP(wxSize(680, -1)), wxLC_REPORT);
    top->Add(m_list, 1, wxGROW | wxALL, 5);

    // Matches the unchecked "FromSD" box: the date counts only for an SD read, and OnFromSdClick
    // enables it.
    m_date->Disable();
}

// Fetches the host name as raw bytes. A missing and an empty name both give false, and `name` is
// then left untouched.
bool SysSdFileBrown::ControllerName(std::string& name)
{
    const std::optional<std::string> host = GetVirtualPlc().GetPlcHostName();
    if (!host || host->empty())
        return false;
    name = *host;
    return true;
}

void SysSdFileBrown::ShowFullPath()
{
    std::string host;
    wxString hostText;
    // The name is read as code page 936 first and as UTF-8 only if that fails. This is for display
    // and the local folder; the SD pattern uses the undecoded bytes. Without a controller name
    // hostText stays empty.
    if (ControllerName(host) && !Cp936_Decode(host, hostText))
        hostText = wxString::FromUTF8(host.c_str());
    // The controller's name becomes one safe folder name ("Demo" when there is none).
    wxString path = fs_UploadFolderFor(FsUploadFolderSettings().Get(), hostText);
    // The empty test comes first because Last() needs at least one character. A path that already
    // ends in a separator does not get a second one.
    if (path.empty() || !wxFileName::IsPathSeparator(path.Last()))
        path += wxFILE_SEP_PATH;
    m_fullPath->SetValue(path);
}

void SysSdFileBrown::OnBUTTONRdListClick(wxCommandEvent&)
{
    // OnUpdateReadList looks only at the connection, so the button can be enabled during a file
    // operation. This test keeps the shared list from being read again under it.
    if (comApp_IsFsBusy())
        return;
    // Worked out anew on each read, as the connected controller or the folder setting may have
    // changed.
    ShowFullPath();
    if (m_fromSd->IsChecked()) {
        std::string name;
        if (!ControllerName(name)) {
            wxLogVerbose("%s", wxString::FromUTF8("不支持SD"));
            // Leaves before fs_ListFill, so the rows of the last read stay on view.
            return;
        }
        // wxDateTime counts months from 0, hence the + 1 below: March is 2 there and becomes "03"
        // in the folder name.
        const wxDateTime date = m_date->GetValue();
        std::string pattern;
        if (!date.IsValid() ||
            !SdBrown_MonthPattern(name, date.GetYear(), int(date.GetMonth()) + 1, pattern)) {
            wxLogWarning(_("The SD card folder of this controller is not read: its name is too long for the device path (at most %d characters before the file name)."),
                         int(kSdBrownMaxPrefix));
            return;
        }
        fs_ReadSdDirList(pattern);
    } else {
        fs_ReadFileList();
    }
    // Also after a failed read: the rows show exactly the entries now listed.
    fs_ListFill(m_list);
}

void SysSdFileBrown::OnDirectionSetClick(wxCommandEvent&)
{
    // The button is also disabled while busy, but update events come only now and then, so a click
    // can still get here.
    if (comApp_IsFsBusy())
        return;
    dlg_fs_UploadDirectionSet dlg(this, SdBrown_IdDirectionDlg, _("Directory settings for uploading files"),
                                  wxDefaultPosition, wxSize(400, 300),
                                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dlg.ShowModal() != wxID_OK)
        return;
    wxString path = dlg.TargetPath();
    if (!path.empty() && !wxFileName::IsPathSeparator(path.Last()))
        path += wxFILE_SEP_PATH;
    // Changes only the field shown. The next list read replaces it with what ShowFullPath works
    // out from the settings.
    m_fullPath->SetValue(path);
}

void SysSdFileBrown::OnFromSdClick(wxCommandEvent&)
{
    if (m_fromSd->IsChecked()) {
        // Setting the value from code sends no date event, so OnDateChanged does not run and the
        // first of the month has to be set here too.
        m_date->SetValue(SdBrown_FirstOfMonth(m_date->GetValue()));
        m_date->Enable();
    } else {
        m_date->Disable();
    }
}

void SysSdFileBrown::OnDateChanged(wxDateEvent& event)
{
    // The event table takes date events from any id, so the control that sent this one is asked
    // for; m_date is the fallback.
    wxDatePickerCtrl* picker = wxDynamicCast(event.GetEventObject(), wxDatePickerCtrl);
    if (!picker)
        picker = m_date;
    // Sends no further date event, so this handler does not call itself.
    picker->SetValue(SdBrown_FirstOfMonth(picker->GetValue()));
    // The event still holds the day the user picked. After choosing 15 March 2024 the first date
    // logged is 2024-03-01 and the second 2024-03-15.
    wxLogMessage("Date changed, now is %s (control value is %s).", SdBrown_FormatDate(picker->GetValue()),
                 SdBrown_FormatDate(event.GetDate()));
}

void SysSdFileBrown::OnFsProgress(wxCommandEvent& event)
{
    // Handles one report in three steps: find the entry, show the state in status and gauge,
    // redraw the row. A report that names no file passes the search and can still reset the
    // display through FsProgress_Done.
    const FsProgressReport report = fs_ReadProgressEvent(event);
    // The report names its file by key: an entry no longer listed changes nothing.
    const int at = report.hasEntry ? fs_EntryIndexByKey(report.key) : -1;
    const Cfsname* entry = at >= 0 ? FsFileList()[size_t(at)].get() : nullptr;
    if (report.hasEntry && !entry)
        return;
    // Stored before the row is updated at the end, so that the entry already holds the new
    // percentage by then.
    if (entry)
        FsFileList()[size_t(at)]->progress = report.percent;
    switch (report.kind) {
    case FsProgress_Begin:
        if (!entry)
            return;
        m_status->SetLabel(entry->GetFileName() + wxString::Format("( %d%% )", report.percent));
        m_gauge->SetValue(0);
        break;
    // The one kind handled here that needs no entry, since it only clears the status and the
    // gauge.
    case FsProgress_Done:
        m_status->SetLabel(wxString());
        m_gauge->SetValue(0);
        break;
    case FsProgress_Compare:
        if (!entry)
            return;
        m_status->SetLabel(entry->GetFileName() + _(" check..."));
        m_gauge->SetValue(0);
        break;
    case FsProgress_Percent:
        if (!entry)
            return;
        m_status->SetLabel(entry->GetFileName() + wxString::Format(" (%d%%)", report.percent));
        // Clamped because the gauge takes only 0 to 100: a report of 104 sets it to 100, while the
        // label shows the number as reported.
        m_gauge->SetValue(std::max(0, std::min(100, report.percent)));
        break;
    case FsProgress_Failed:
        if (!entry)
            return;
        m_status->SetLabel(entry->GetFileName() + _(" failed"));
        m_gauge->SetValue(0);
        break;
    default:
        break;
    }
    // The early returns in the switch happen only without an entry, so a listed file always gets
    // its row updated.
    if (entry)
        fs_ListUpdateItem(m_list, entry);
}

void SysSdFileBrown::OnUpdateReadList(wxUpdateUIEvent& event)
{
    event.Enable(IsPlcOnLine());
}

void SysSdFileBrown::OnUpdateDirectionSet(wxUpdateUIEvent& event)
{
    event.Enable(!comApp_IsFsBusy());
}

// The page frame.

wxBEGIN_EVENT_TABLE(SysSdFileBrownFrame, wxAuiMDIChildFrame)
    EVT_SIZE(SysSdFileBrownFrame::OnSize)
wxEND_EVENT_TABLE()

SysSdFileBrownFrame::SysSdFileBrownFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : ChildViewFrame(parent, id, title, pos, size, style, name)
{
    // Created in two steps with this frame as parent, so wxWidgets destroys the panel together
    // with the frame.
    m_panel = new SysSdFileBrown;
    m_panel->Create(this, SdBrown_IdPanel, wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL);
    SetMenuBar(SdPages_MakeBrowserMenuBar());
    m_panel->SetSize(GetClientSize());
}

SysSdFileBrownFrame::~SysSdFileBrownFrame()
{
    // Cleared only if it still points here, so closing this frame does not lose a pointer to
    // another page.
    if (g_SdBrownPage == this)
        g_SdBrownPage = nullptr;
}

void SysSdFileBrownFrame::OnSize(wxSizeEvent& event)
{
    Layout();
    m_panel->SetSize(GetClientSize());
    // Skip lets the base classes handle the size event as well.
    event.Skip();
}

// The frame belongs to wxWidgets once created and must not be deleted by hand. It is not stored in
// g_SdBrownPage here; that is left to the caller.
SysSdFileBrownFrame* Creat_SysSdFileBrown(wxAuiMDIParentFrame* mainFrame)
{
    return new SysSdFileBrownFrame(mainFrame, wxID_ANY, wxString::FromUTF8("文件管理"), wxDefaultPosition,
                                   wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxMAXIMIZE, "SdBrown");
}
