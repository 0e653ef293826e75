/*
 * Runs the viewer window around the one opened log kept in g_SdState. Opening a file goes through
 * SdFileCheck to ShowFirstPage; reading, paging and choosing or editing a format set all end in
 * ShowPage, which reads records and has RecordPageShow rebuild the list. A running export locks
 * the window: the update handlers disable the commands that touch the log or its format set,
 * several handlers test again, and closing is vetoed. The shared state is not owned by the frame,
 * yet its destructor clears it, so two frames must not be alive together.
 */
#include "sdlog/gui/SdFileFrame.h"

#include <algorithm>
#include <vector>
#include <wx/aboutdlg.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdCfgMenu.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/gui/SdFileFields.h"
#include "sdlog/gui/images/SdViewerIcon.h"
#include "sdlog/view/SdRecordPage.h"
#include "support/gui/AboutDialog.h"
#include "support/gui/DisplayArea.h"
#include "support/host/Host.h"
#include "support/platform/UserLaunch.h"
#include "support/version/ProductSettings.h"
#include "support/version/VsVersionInfo.h"

sdfilefram* g_SdFrame = nullptr;

namespace {
SdFrameOptionHandler g_optionHandler = nullptr;
const char kManual[] = "Kavel300ExportExcel_manual.pdf";
} // namespace

// Returns the handler it replaces, so that the caller can restore it; null leaves the Option
// command without effect.
SdFrameOptionHandler InstallSdFrameOptionHandler(SdFrameOptionHandler handler)
{
    const SdFrameOptionHandler previous = g_optionHandler;
    g_optionHandler = handler;
    return previous;
}

void sdfilefram_Open()
{
    if (g_SdFrame) {
        g_SdFrame->Raise();
        return;
    }
    sdfilefram* frame = new sdfilefram(nullptr, wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                                                    wxMAXIMIZE_BOX | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT);
    g_SdFrame = frame;
    // The destructor writes null through this slot, so g_SdFrame does not point to a deleted frame
    // and the next call creates a new one.
    frame->SetSlot(&g_SdFrame);
    frame->ShowMaximised();
}

void sdfilefram::ShowMaximised()
{
    // IncTo raises each dimension on its own: at normal scale a minimum of 700 x 650 becomes 800 x
    // 650. The controls' own need, set in Create, is therefore kept.
    wxSize least = GetMinSize();
    least.IncTo(FromDIP(wxSize(800, 600)));
    DisplayArea_SetLeastSize(this, least);
    Maximize();
    Show();
}

wxIMPLEMENT_CLASS(sdfilefram, wxFrame);

// The export command has only an update entry here; its menu command is bound by
// SdExportController, which Create attaches to this frame.
wxBEGIN_EVENT_TABLE(sdfilefram, wxFrame)
    EVT_MENU(SdFrame_IdOpen, sdfilefram::OnFileOpen)
    EVT_MENU(wxID_EXIT, sdfilefram::OnExit)
    EVT_CLOSE(sdfilefram::OnClose)
    EVT_MENU(wxID_HELP_CONTEXT, sdfilefram::OnHelpManual)
    EVT_MENU(wxID_ABOUT, sdfilefram::OnAbout)
    EVT_BUTTON(SdFrame_IdRead, sdfilefram::OnReadPage)
    EVT_SPIN(SdFrame_IdPageSpin, sdfilefram::OnPageSpin)
    EVT_UPDATE_UI(SdFrame_IdOpen, sdfilefram::OnUpdateOpen)
    EVT_UPDATE_UI(SdExcel_IdExport, sdfilefram::OnUpdateExport)
    EVT_UPDATE_UI(SdFrame_IdRead, sdfilefram::OnUpdateRead)
    EVT_UPDATE_UI(SdFrame_IdPageSpin, sdfilefram::OnUpdateSpin)
    EVT_MENU(BugsGrid_IdFinished, sdfilefram::On_FormatSet_Finish)
    EVT_MENU(SdCfg_IdFormatEditor, sdfilefram::OnFormatSet)
    EVT_UPDATE_UI(SdCfg_IdFormatEditor, sdfilefram::OnUpdateFormatSet)
    EVT_MENU(SdCfg_IdParserTest, sdfilefram::OnParserTest)
    EVT_UPDATE_UI(SdCfg_IdParserTest, sdfilefram::OnUpdateParserTest)
    EVT_MENU_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, sdfilefram::OnFormatSetSelect)
    EVT_UPDATE_UI_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, sdfilefram::OnUpdateFormatSetItem)
    EVT_MENU(SdFrame_IdOption, sdfilefram::OnOption)
wxEND_EVENT_TABLE()

void sdfilefram::Init()
{
    // The control pointers stay null until Create has run, so the methods that use them must not
    // be called before it. A null m_slot tells the destructor that no outside pointer refers to
    // this frame.
    m_headList = nullptr;
    m_report = nullptr;
    m_count = nullptr;
    m_offset = nullptr;
    m_read = nullptr;
    m_perPage = nullptr;
    m_pageSpin = nullptr;
    m_recordText = nullptr;
    m_recordList = nullptr;
    m_slot = nullptr;
}

sdfilefram::sdfilefram()
{
    Init();
    // This constructor makes no window; the caller must call Create. The flag is cleared at once,
    // so the commands that need a log stay disabled until a file is opened.
    g_SdState.g_SdFileOk = false;
}

sdfilefram::sdfilefram(wxWindow* parent, long style)
{
    Init();
    g_SdState.g_SdFileOk = false;
    Create(parent, SdFrame_IdFrame, _("sdfilefram"), wxDefaultPosition, wxDefaultSize, style);
}

bool sdfilefram::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style)
{
    if (!wxFrame::Create(parent, id, title, pos, size, style))
        return false;
    SetIcon(SdViewerIcon(32, this));
    CreateControls();
    // The frame is never smaller than its controls need, where the display
    // has room for them.
    if (wxWindow* panel = FindWindow(SdFrame_IdPanel)) {
        // The panel's best size becomes the least client size, then the present client area is
        // grown to it and cut to what the display can hold. Without the panel the frame keeps its
        // given size.
        const wxSize least = panel->GetBestSize();
        DisplayArea_SetLeastClientSize(this, least);
        wxSize client = GetClientSize();
        client.IncTo(least);
        SetClientSize(DisplayArea_ClientSizeWithin(this, client));
    }

    // No bar is made here, so one must be attached by the time CreateControls returns. Insert puts
    // File and Format Set before the menus it already has, Append puts Tools and Help after them.
    wxMenuBar* bar = GetMenuBar();
    wxMenu* file = new wxMenu;
    file->Append(SdFrame_IdOpen, _("&Open\tCtrl-O"), _("Open an exisiting sd file..."));
    file->AppendSeparator();
    file->Append(SdExcel_IdExport, _("&Export..."), _("Export sd file data to excel file "));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("E&xit\tAlt-X"));
    bar->Insert(0, file, _("&File"));
    wxMenu* sets = new wxMenu;
    SdCfg_FillFormatSetMenu(sets);
    bar->Insert(1, sets, _("Format Set"));
    wxMenu* tools = new wxMenu;
    tools->Append(SdFrame_IdOption, _("&Option..."));
    bar->Append(tools, _("&Tools"));
    wxMenu* help = new wxMenu;
    help->Append(wxID_HELP_CONTEXT, _("user manual"));
    help->Append(wxID_ABOUT, _("&About..."));
    bar->Append(help, _("&Help"));

    m_export = std::make_unique<SdExportController>(this);
    Centre(wxBOTH);
    return true;
}

sdfilefram::~sdfilefram()
{
    // An open editor is told first to forget this frame, since it may outlive it. The weak
    // reference is null when the editor is already gone.
    if (BugsGridFrame* editor = m_editor.get())
        editor->ForgetOwner();
    if (m_slot)
        *m_slot = nullptr;
    // These lists, the flag and the file handle are global and would outlive the window; the next
    // frame must start without them.
    SdFile_ClearRecList();
    SdCfg_ClearList();
    SdCfg_ClearParsers();
    SdCfg_ClearViewList();
    g_SdState.g_SdFileOk = false;
    if (g_SdState.g_SdFile.IsOpened())
        g_SdState.g_SdFile.Close();
    m_export.reset();
}

int sdfilefram::RecordsPerPage() const
{
    return m_perPage->GetValue();
}

int sdfilefram::SdFileCheck(const wxString& path)
{
    // The record text is not among the fields that SdFile_OpenIntoFields blanks, so an earlier
    // no-record message is removed here. The callback runs during the open: false before it, true
    // once the file proved usable.
    m_recordText->Clear();
    const int code = SdFile_OpenIntoFields(path, {m_headList, m_report, m_offset, m_count},
                                           [this](bool allowed) { SetSpinAllowed(allowed); });
    if (SdCheck_IsUsable(code))
        ShowFirstPage();
    return code;
}

void sdfilefram::ShowFirstPage()
{
    // A log without records shows the heading row of its own layout, never the
    // rows of the log shown before.
    if (ShowPage(0, RecordsPerPage()) == 0)
        RecordPageShow(m_recordList, nullptr, 0);
}

// The number of rows drawn is what SdPage_Read returns, not n. When it returns no records the list
// stays as it was and only the text field changes, which is why ShowFirstPage draws the heading
// row itself.
int sdfilefram::ShowPage(int start, int n)
{
    std::vector<uint8_t> records;
    const int shown = SdPage_Read(start, n, records);
    if (shown > 0) {
        RecordPageShow(m_recordList, records.data(), shown);
        return shown;
    }
    RecordPrint();
    return 0;
}

void sdfilefram::RecordPrint()
{
    m_recordText->SetValue(SdPage_NoRecordText());
}

// Columns are rebuilt on each call because they depend on the stamp kind and the current value
// columns. Records must hold n records of g_SdRecSize bytes back to back; it may be null when n is
// 0, as the loop then never reads it.
void sdfilefram::RecordPageShow(wxListCtrl* list, uint8_t* records, int n)
{
    list->ClearAll();
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    const int pad = list->FromDIP(18);
    // Gives the widest of up to three texts plus the padding; empty ones are not measured.
    auto width = [&](const wxString& a, const wxString& b = wxString(), const wxString& c = wxString()) {
        int widest = 0;
        for (const wxString* text : {&a, &b, &c})
            if (!text->empty())
                widest = std::max(widest, dc.GetTextExtent(*text).x);
        return widest + pad;
    };
    list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, width("RecIdx"));
    const int kind = g_SdState.g_SdHead.stampKind;
    // The samples stand for the longest stamp of their kind. Other kinds give an empty sample, so
    // the heading alone sets the width.
    const wxString stampSample = kind == SdStamp_Date     ? "2016-12-24 12:55:55"
                                 : kind == SdStamp_DateMs ? "2016-12-24 12:55:55 0999ms"
                                                          : "";
    // Row 0's "Time Stamp" shows also where the records carry no stamp.
    list->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, width(stampSample, "Time Stamp"));
    // The first two list columns are taken by the index and the stamp, so value column c sits at c
    // + 2: the first value is in column 2.
    const std::vector<SdValueColumn> cols = SdPage_ValueColumns();
    for (size_t c = 0; c < cols.size(); ++c)
        list->InsertColumn(long(c) + 2, cols[c].valName, wxLIST_FORMAT_LEFT, width(cols[c].valName, cols[c].alias, cols[c].widest));

    // The headings are an ordinary row of the list, so record k of the page lands in row k + 1.
    long row = list->InsertItem(0, "RecIdx");
    list->SetItem(row, 1, "Time Stamp");
    for (size_t c = 0; c < cols.size(); ++c)
        list->SetItem(row, long(c) + 2, cols[c].alias);

    const int size = g_SdState.g_SdRecSize;
    for (int k = 0; k < n; ++k) {
        // Record k starts k * size bytes into the buffer: with 20-byte records, k = 2 starts at
        // byte 40. The cast widens the product before it is formed. The record number counts from
        // the start of the log: page start 100 and k = 2 give 102.
        const std::vector<wxString> cells =
            SdPage_RecordCells(uint32_t(k + g_SdState.g_SdPageStart), records + size_t(k) * size);
        row = list->InsertItem(list->GetItemCount(), cells[0]);
        for (size_t c = 1; c < cells.size(); ++c)
            list->SetItem(row, long(c), cells[c]);
    }
}

void sdfilefram::OnFileOpen(wxCommandEvent&)
{
    const wxString path = SdFile_ChooseToOpen(this);
    if (!path.empty())
        SdFileCheck(path);
}

void sdfilefram::OnExit(wxCommandEvent&)
{
    // Passing false keeps the close vetoable, so Exit is refused during an export just as the
    // close box is.
    Close(false);
}

void sdfilefram::OnClose(wxCloseEvent& event)
{
    // The export's worker reports to this window: it stays until the end notice.
    if (SdExcel_IsRunning() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Also reached during an export when the close cannot be vetoed. Destroy defers the deletion
    // of a frame, so events already pending for it can still be handled.
    Destroy();
}

void sdfilefram::OnReadPage(wxCommandEvent&)
{
    long offset;
    // The tests run left to right, so offset is set by the time it is used. Text that holds no
    // offset leaves the page as it is.
    if (!g_SdState.g_SdFileOk || SdExcel_IsRunning() || !SdPage_ParseOffset(m_offset->GetValue(), offset))
        return;
    ShowPage(int(offset), RecordsPerPage());
}

void sdfilefram::OnPageSpin(wxSpinEvent& event)
{
    // Each step arrives with the value it went to, once the button has taken it:
    // reset to the middle inside its up and down events, the button would report
    // the reset as a step the other way.
    SdFile_TakePageStep(this, event, &sdfilefram::OnNextPage, &sdfilefram::OnPrevPage);
}

void sdfilefram::OnNextPage(wxSpinEvent& event)
{
    // The page size is read at each step, so a changed records-per-page value counts from the next
    // step on. Only the export is asked about here; m_spinAllowed acts through the enabled state
    // of the button.
    SdFile_StepPage(m_pageSpin, m_offset, RecordsPerPage(), true, !SdExcel_IsRunning(),
                    [this](int start) { ShowPage(start, RecordsPerPage()); });
    event.Skip();
}

void sdfilefram::OnPrevPage(wxSpinEvent& event)
{
    SdFile_StepPage(m_pageSpin, m_offset, RecordsPerPage(), false, !SdExcel_IsRunning(),
                    [this](int start) { ShowPage(start, RecordsPerPage()); });
    event.Skip();
}

void sdfilefram::OnUpdateOpen(wxUpdateUIEvent& event)
{
    event.Enable(!SdExcel_IsRunning());
}

void sdfilefram::OnUpdateExport(wxUpdateUIEvent& event)
{
    event.Enable(g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void sdfilefram::OnUpdateRead(wxUpdateUIEvent& event)
{
    // A failed file is never read with the layout of the last good one.
    event.Enable(g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void sdfilefram::SetSpinAllowed(bool allowed)
{
    // Kept in a member because OnUpdateSpin sets the enabled state again and again; a bare Enable
    // call would be undone by the next update.
    m_spinAllowed = allowed;
    m_pageSpin->Enable(allowed && !SdExcel_IsRunning());
}

void sdfilefram::OnUpdateSpin(wxUpdateUIEvent& event)
{
    event.Enable(m_spinAllowed && !SdExcel_IsRunning());
}

void sdfilefram::OnFormatSet(wxCommandEvent&)
{
    OpenFormatEditor(this, m_editor);
}

void sdfilefram::SaveAndReloadFormatSet()
{
    // The reload must come first: the list takes its columns from the current set, so the page
    // drawn afterwards shows the edited one.
    FormatEditor_SaveAndReload();
    ShowFirstPage();
}

void sdfilefram::On_FormatSet_Finish(wxCommandEvent& event)
{
    // The editor can report its end by this event, where 1 means changed, or by calling
    // FormatEditorClosed. Both drop the reference first and save only after a change.
    m_editor = nullptr;
    if (event.GetInt() == 1)
        SaveAndReloadFormatSet();
    wxLogVerbose("On_FormatSet_Finish");
}

void sdfilefram::FormatEditorClosed(bool modified)
{
    m_editor = nullptr;
    if (modified)
        SaveAndReloadFormatSet();
}

void sdfilefram::OnUpdateFormatSet(wxUpdateUIEvent& event)
{
    // Also with "None" current: the editor makes the first set.
    event.Enable(g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void sdfilefram::OnParserTest(wxCommandEvent&)
{
    // Asked again although the update handler disables the item: that state is refreshed at
    // intervals and can lag behind the start of an export.
    if (SdExcel_IsRunning())
        return;
    parsertestdlg::Run(this);
}

void sdfilefram::OnUpdateParserTest(wxUpdateUIEvent& event)
{
    event.Enable(!SdExcel_IsRunning());
}

void sdfilefram::OnFormatSetSelect(wxCommandEvent& event)
{
    if (SdExcel_IsRunning())
        return;
    // The menu id picks the set; only after that can the first page be drawn with the columns of
    // the new choice.
    SdCfg_OnMenuSelect(event.GetId());
    ShowFirstPage();
}

void sdfilefram::OnUpdateFormatSetItem(wxUpdateUIEvent& event)
{
    event.Enable(g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void sdfilefram::OnOption(wxCommandEvent&)
{
    if (g_optionHandler)
        g_optionHandler(this);
}

wxString sdfilefram::ManualPath()
{
    // The help folder wins over a copy beside the program. When neither exists the answer is
    // empty, and OnHelpManual names the help folder's path in its message.
    const wxString inHelp = Sd_ExeDir() + "help/" + kManual;
    if (wxFileExists(inHelp))
        return inHelp;
    const wxString beside = Sd_ExeDir() + kManual;
    return wxFileExists(beside) ? beside : wxString();
}

void sdfilefram::OnHelpManual(wxCommandEvent&)
{
    const wxString path = ManualPath();
    if (path.empty()) {
        Host().Message(wxString::Format(_("The user manual is not installed: %s was not found."),
                                        Sd_ExeDir() + "help/" + kManual),
                       _("user manual"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // False means that the document could not be opened, so the user is told instead of seeing
    // nothing happen.
    if (!UserLaunch_Document(path))
        Host().Message(wxString::Format(_("No program could open the user manual %s."), path), _("user manual"),
                       IHost::StyleOk | IHost::IconWarning);
}

void sdfilefram::FillAboutInfo(wxAboutDialogInfo& info)
{
    const ProductSettings& product = ProductSettings_Get();
    info.SetIcon(SdViewerIcon(32, this));
    info.SetName(VsVersionInfo::GetStringValue("FileDescription"));
    info.SetVersion(VsVersionInfo::GetProductVersion());
    wxString copyright = VsVersionInfo::GetStringValue("LegalCopyright");
    // The contact line and the web site are added only when the product settings hold them, so the
    // box shows no label without a value.
    if (!product.supportContact.empty())
        copyright += "\n" + wxString::Format(_("Technical support: %s"), product.supportContact);
    info.SetCopyright(copyright);
    wxString description = wxString::Format(_("This tool shows different Kavel SD file info\nGUI Library: %s.\n"
                                              "Running under %s.\n"),
                                            wxVERSION_STRING, wxGetOsDescription());
    description += wxString::Format(_("Built with %s.\n"), "g++ " __VERSION__);
    // The compiler sets date and time when it compiles this source file, so a build that does not
    // recompile it keeps the earlier values.
    description += wxString::Format(_("Built on %s %s.\n"), __DATE__, __TIME__);
    info.SetDescription(description);
    if (!product.webSite.empty())
        info.SetWebSite(product.webSite, product.webSite);
}

void sdfilefram::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    FillAboutInfo(info);
    wxGenericAboutBox_my(info, nullptr);
}
