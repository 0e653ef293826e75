/*
 * Shows a data log page by page inside the main notebook and starts its export to a workbook.
 * SdFileCheck opens a file into the fields and, when the check code is usable, ShowFirstPage reads
 * records through ShowPage into the record list; the read button and the spin button lead to
 * ShowPage too. The export itself belongs to the SdExportController made in Create. The page frame
 * owns the menu bar and queues its commands to the panel. The opened file, the export folder and
 * the running flag are global, so handlers test them afresh on each call.
 */
#include "sdlog/gui/SdConvertPage.h"

#include <vector>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/gui/SdFileChooser.h"
#include "sdlog/gui/SdFileFields.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "sdlog/view/SdRecordPage.h"

wxIMPLEMENT_DYNAMIC_CLASS(SysSdFileConvert, wxScrolledWindow);

// SdExcel_IdExport has an update rule here but no command entry: the controller binds that command
// on this panel at run time.
wxBEGIN_EVENT_TABLE(SysSdFileConvert, wxScrolledWindow)
    EVT_MENU(SdFrame_IdOpen, SysSdFileConvert::OnFileOpen)
    EVT_BUTTON(SdConvert_IdConvert, SysSdFileConvert::OnFileExport)
    EVT_MENU(SdCfg_IdFormatEditor, SysSdFileConvert::OnFormatSet)
    EVT_MENU(BugsGrid_IdFinished, SysSdFileConvert::On_FormatSet_Finish)
    EVT_MENU(SdCfg_IdParserTest, SysSdFileConvert::OnParserTest)
    EVT_MENU_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, SysSdFileConvert::OnFormatSetSelect)
    EVT_BUTTON(SdConvert_IdRead, SysSdFileConvert::OnReadPage)
    EVT_SPIN(SdConvert_IdPageSpin, SysSdFileConvert::OnPageSpin)
    EVT_BUTTON(SdConvert_IdOutPathChoose, SysSdFileConvert::OnChooseOutPath)
    EVT_UPDATE_UI(SdFrame_IdOpen, SysSdFileConvert::OnUpdateOpen)
    EVT_UPDATE_UI(SdExcel_IdExport, SysSdFileConvert::OnUpdateExport)
    EVT_UPDATE_UI(SdConvert_IdConvert, SysSdFileConvert::OnUpdateExport)
    EVT_UPDATE_UI(SdCfg_IdFormatEditor, SysSdFileConvert::OnUpdateFormatSetItem)
    EVT_UPDATE_UI_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, SysSdFileConvert::OnUpdateFormatSetItem)
    EVT_UPDATE_UI(SdCfg_IdParserTest, SysSdFileConvert::OnUpdateParserTest)
    EVT_UPDATE_UI(SdConvert_IdRead, SysSdFileConvert::OnUpdateRead)
    EVT_UPDATE_UI(SdConvert_IdPageSpin, SysSdFileConvert::OnUpdateSpin)
    EVT_UPDATE_UI(SdConvert_IdOutPathChoose, SysSdFileConvert::OnUpdateOutPathChoose)
wxEND_EVENT_TABLE()

void SysSdFileConvert::Init()
{
    // The controls exist only once Create has run; until then the accessors return null.
    m_headList = nullptr;
    m_report = nullptr;
    m_outPath = nullptr;
    m_outPathChoose = nullptr;
    m_convert = nullptr;
    m_count = nullptr;
    m_offset = nullptr;
    m_read = nullptr;
    m_step = nullptr;
    m_pageSpin = nullptr;
    m_recordList = nullptr;
}

SysSdFileConvert::SysSdFileConvert()
{
    Init();
}

SysSdFileConvert::SysSdFileConvert(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    // Init has to come before Create, since it would wipe the control pointers that Create fills
    // in.
    Init();
    Create(parent, id, pos, size, style);
}

bool SysSdFileConvert::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style | wxHSCROLL | wxVSCROLL, "panel"))
        return false;
    CreateControls();
    SdPages_FitInside(this);
    // A notebook page is no top-level window: the dialog goes over the main frame,
    // which it disables while the export runs.
    wxWindow* dialogParent = this;
    // Under another kind of parent the cast gives null and the panel itself stays the dialog's
    // parent.
    if (auto* page = dynamic_cast<wxAuiMDIChildFrame*>(parent))
        dialogParent = page->GetMDIParentFrame();
    m_export = std::make_unique<SdExportController>(this, dialogParent);
    // The out-path field follows the folder the save-as question gave.
    m_export->SetTargetChosen([this] { m_outPath->SetValue(g_ExportDir); });
    // The controller asks this at each export command, so a command that arrives without a format
    // set starts nothing, even if its menu item was not greyed yet.
    m_export->SetStartAllowed([] { return SdCfg_HasFormatSet(); });
    return true;
}

SysSdFileConvert::~SysSdFileConvert()
{
    // The weak reference gives null when the editor window has already gone; a living editor is
    // told before its owner disappears.
    if (BugsGridFrame* editor = m_editor.get())
        editor->ForgetOwner();
    // The controller's destructor unbinds its handlers from this panel, so it goes while the
    // window is still whole.
    m_export.reset();
}

bool SysSdFileConvert::ExportAllowed()
{
    return g_SdState.g_SdFileOk && SdCfg_HasFormatSet() && !SdExcel_IsRunning();
}

bool SysSdFileConvert::FormatSetItemAllowed()
{
    return g_SdState.g_SdFileOk && !SdExcel_IsRunning();
}

int SysSdFileConvert::StepValue() const
{
    return m_step->GetValue();
}

int SysSdFileConvert::SdFileCheck(const wxString& path)
{
    SdPages_ClearOutput();
    const int code = SdFile_OpenIntoFields(path, {m_headList, m_report, m_offset, m_count},
                                           [this](bool allowed) { SetSpinAllowed(allowed); });
    // An unusable file shows no page, but its code still goes back to the caller.
    if (SdCheck_IsUsable(code))
        ShowFirstPage();
    return code;
}

void SysSdFileConvert::ShowFirstPage()
{
    // A log without records shows the heading row of its own layout, never the
    // rows of the log shown before.
    if (ShowPage(0, 0, StepValue()) == 0)
        sdfilefram::RecordPageShow(m_recordList, nullptr, 0);
}

// The record bytes live in a buffer local to this call, so the list must be filled before it
// returns. When nothing is read, the rows already shown stay and only a log line is written;
// ShowFirstPage is the caller that then replaces them with the heading row. With the initial step
// of 20, the first page asks for 20 records from record 0.
int SysSdFileConvert::ShowPage(int mode, int start, int count)
{
    std::vector<uint8_t> records;
    const int shown = SdPage_Read(start, count, records);
    if (shown > 0) {
        sdfilefram::RecordPageShow(m_recordList, records.data(), shown);
        return shown;
    }
    RecordPrint(mode);
    return 0;
}

void SysSdFileConvert::RecordPrint(int mode, const uint8_t*, int)
{
    if (mode != 0)
        return;
    wxLogVerbose("%s", SdPage_NoRecordText());
}

void SysSdFileConvert::OnFileOpen(wxCommandEvent&)
{
    const wxString path = SdFile_ChooseToOpen(this);
    // An empty path means nothing was chosen: the opened file and the shown page stay.
    if (!path.empty())
        SdFileCheck(path);
}

void SysSdFileConvert::OnFileExport(wxCommandEvent& event)
{
    // The "convert" button: the Export command's body.
    if (!ExportAllowed())
        return;
    // A direct call, as the button's id is not the one the controller is bound to. The controller
    // tests the same conditions again.
    m_export->OnFileExport(event);
}

void SysSdFileConvert::OnReadPage(wxCommandEvent&)
{
    long offset;
    // The parse comes last because it alone gives offset a value; text it refuses leaves the page
    // as it is.
    if (!g_SdState.g_SdFileOk || SdExcel_IsRunning() || !SdPage_ParseOffset(m_offset->GetValue(), offset))
        return;
    ShowPage(0, int(offset), StepValue());
}

// OnNextPage and OnPrevPage are not in the event table; they are handed to SdFile_TakePageStep
// here and run from there.
void SysSdFileConvert::OnPageSpin(wxSpinEvent& event)
{
    // Each step as the button's new value, as in the viewer frame.
    SdFile_TakePageStep(this, event, &SysSdFileConvert::OnNextPage, &SysSdFileConvert::OnPrevPage);
}

void SysSdFileConvert::OnNextPage(wxSpinEvent& event)
{
    // The callback reads the step again for the count, so the records shown follow the same spin
    // control as the move. The flag before it is the rule of the read button: a good file and no
    // running export.
    SdFile_StepPage(m_pageSpin, m_offset, StepValue(), true, g_SdState.g_SdFileOk && !SdExcel_IsRunning(),
                    [this](int start) { ShowPage(0, start, StepValue()); });
    event.Skip();
}

void SysSdFileConvert::OnPrevPage(wxSpinEvent& event)
{
    SdFile_StepPage(m_pageSpin, m_offset, StepValue(), false, g_SdState.g_SdFileOk && !SdExcel_IsRunning(),
                    [this](int start) { ShowPage(0, start, StepValue()); });
    event.Skip();
}

void SysSdFileConvert::OnChooseOutPath(wxCommandEvent&)
{
    if (SdExcel_IsRunning())
        return;
    // Starts in the last export folder, or in the opened log's folder while none has been chosen.
    const wxString start = g_ExportDir.empty() ? g_SdState.g_SdFileDir : g_ExportDir;
    const wxString dir = SdFileChooser().Folder(this, _("Choose the export folder"), start);
    if (dir.empty())
        return;
    // The save-as question starts from this same global, so a folder chosen here carries over to
    // the next export.
    g_ExportDir = dir;
    m_outPath->SetValue(g_ExportDir);
}

void SysSdFileConvert::OnFormatSet(wxCommandEvent&)
{
    OpenFormatEditor(this, m_editor);
}

void SysSdFileConvert::On_FormatSet_Finish(wxCommandEvent& event)
{
    // Dropped first, so the destructor does not call ForgetOwner on an editor that has finished.
    m_editor = nullptr;
    // Only the value 1 saves the edited set and redraws; with another value the set and the page
    // stay as they were.
    if (event.GetInt() == 1) {
        FormatEditor_SaveAndReload();
        ShowFirstPage();
    }
    wxLogVerbose("On_FormatSet_Finish");
}

void SysSdFileConvert::OnParserTest(wxCommandEvent&)
{
    if (SdExcel_IsRunning())
        return;
    parsertestdlg::Run(this);
}

void SysSdFileConvert::OnFormatSetSelect(wxCommandEvent& event)
{
    if (SdExcel_IsRunning())
        return;
    SdCfg_OnMenuSelect(event.GetId());
    // Redraws from record 0, wherever the user had paged to.
    ShowFirstPage();
}

void SysSdFileConvert::OnUpdateOpen(wxUpdateUIEvent& event)
{
    event.Enable(!SdExcel_IsRunning());
}

void SysSdFileConvert::OnUpdateExport(wxUpdateUIEvent& event)
{
    event.Enable(ExportAllowed());
}

void SysSdFileConvert::OnUpdateFormatSetItem(wxUpdateUIEvent& event)
{
    event.Enable(FormatSetItemAllowed());
}

void SysSdFileConvert::OnUpdateParserTest(wxUpdateUIEvent& event)
{
    event.Enable(!SdExcel_IsRunning());
}

void SysSdFileConvert::OnUpdateRead(wxUpdateUIEvent& event)
{
    // A failed file is never read with the layout of the last good one.
    event.Enable(g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void SysSdFileConvert::SetSpinAllowed(bool allowed)
{
    // The answer is stored as well as applied, because OnUpdateSpin runs repeatedly and would
    // otherwise enable the button again after a check had refused it.
    m_spinAllowed = allowed;
    m_pageSpin->Enable(allowed && !SdExcel_IsRunning());
}

void SysSdFileConvert::OnUpdateSpin(wxUpdateUIEvent& event)
{
    event.Enable(m_spinAllowed && g_SdState.g_SdFileOk && !SdExcel_IsRunning());
}

void SysSdFileConvert::OnUpdateOutPathChoose(wxUpdateUIEvent& event)
{
    event.Enable(!SdExcel_IsRunning());
}

// The page frame.

wxBEGIN_EVENT_TABLE(SysSdFileConvertFrame, wxAuiMDIChildFrame)
    EVT_SIZE(SysSdFileConvertFrame::OnSize)
    EVT_MENU(SdFrame_IdOpen, SysSdFileConvertFrame::OnMenuForward)
    EVT_MENU(SdExcel_IdExport, SysSdFileConvertFrame::OnMenuForward)
    EVT_MENU(SdCfg_IdFormatEditor, SysSdFileConvertFrame::OnMenuForward)
    EVT_MENU(SdCfg_IdParserTest, SysSdFileConvertFrame::OnMenuForward)
    EVT_MENU_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, SysSdFileConvertFrame::OnMenuForward)
    EVT_UPDATE_UI(SdFrame_IdOpen, SysSdFileConvertFrame::OnUpdateMenu)
    EVT_UPDATE_UI(SdCfg_IdParserTest, SysSdFileConvertFrame::OnUpdateMenu)
    EVT_UPDATE_UI(SdExcel_IdExport, SysSdFileConvertFrame::OnUpdateMenu)
    EVT_UPDATE_UI(SdCfg_IdFormatEditor, SysSdFileConvertFrame::OnUpdateMenu)
    EVT_UPDATE_UI_RANGE(SdCfg_IdFirstSet, SdCfg_IdLastSet, SysSdFileConvertFrame::OnUpdateMenu)
wxEND_EVENT_TABLE()

SysSdFileConvertFrame::SysSdFileConvertFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxString& name)
    : ChildViewFrame(parent, id, title, pos, size, style, name)
{
    // OnSize needs m_panel, so the pointer is set before the creation, the menu bar or the sizing
    // below can bring a size event.
    m_panel = new SysSdFileConvert;
    m_panel->Create(this, SdConvert_IdPanel, wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL);
    SetMenuBar(SdPages_MakeFileMenuBar());
    m_panel->SetSize(GetClientSize());
}

SysSdFileConvertFrame::~SysSdFileConvertFrame()
{
    // Cleared only when the global names this frame, so closing one page cannot drop the pointer
    // to another.
    if (g_SdConvertPage == this)
        g_SdConvertPage = nullptr;
}

void SysSdFileConvertFrame::OnSize(wxSizeEvent& event)
{
    // The frame has no sizer for the panel, so the panel is stretched over the client area by
    // hand; Skip then lets the base class do its own sizing.
    m_panel->SetSize(GetClientSize());
    event.Skip();
}

void SysSdFileConvertFrame::OnMenuForward(wxCommandEvent& event)
{
    // Handled by the panel after this handler has returned.
    wxCHECK_RET(m_panel, "the converter page has no panel");
    // The queue takes ownership of the clone. Each id forwarded here must be handled on the panel
    // without Skip: an unhandled command event climbs to the parent window, which is this frame,
    // and would be queued again without end.
    wxQueueEvent(m_panel, event.Clone());
}

// Applies one of three rules by id. With a good file, no export running and SdCfg_HasFormatSet
// false, the set items, the format editor, Open and the parser test are enabled while Export stays
// grey.
void SysSdFileConvertFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    // The format editor also with "None" current: it makes the first set.
    if ((event.GetId() >= SdCfg_IdFirstSet && event.GetId() <= SdCfg_IdLastSet) ||
        event.GetId() == SdCfg_IdFormatEditor)
        event.Enable(SysSdFileConvert::FormatSetItemAllowed());
    else if (event.GetId() == SdFrame_IdOpen || event.GetId() == SdCfg_IdParserTest)
        event.Enable(!SdExcel_IsRunning());
    else
        event.Enable(SysSdFileConvert::ExportAllowed());
}

// The parent owns the new frame, as with other wxWidgets child windows, so the caller must not
// delete it.
SysSdFileConvertFrame* Creat_SysSdFileConvert(wxAuiMDIParentFrame* mainFrame)
{
    return new SysSdFileConvertFrame(mainFrame, SdConvert_IdFrame, wxString::FromUTF8("文件转Excle"),
                                     wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxMAXIMIZE,
                                     "SdConvert");
}
