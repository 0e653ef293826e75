/*
 * Shows the merged format rows in a grid and saves them as a format set. The save handlers first
 * commit the open cell editor, then write through SdCfg_Save or, while no set is current,
 * SdCfg_SaveNew. As a rows observer the frame closes its cell editor before the shared rows are
 * rebuilt and afterwards tells the grid how the row count changed. When destroyed, it reports to
 * its owner whether the table was modified. While an export runs, opening and saving are refused
 * and grid editing is switched off at idle time.
 */
#include "sdlog/gui/BugsGridFrame.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/gui/BugsGridTable.h"
#include "sdlog/gui/SdCfgMenu.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/host/Host.h"

namespace {
// When true, the destructor calls the owner directly instead of posting an event.
bool g_directFinish = false;
} // namespace

wxBEGIN_EVENT_TABLE(BugsGridFrame, wxFrame)
    EVT_MENU(wxID_SAVE, BugsGridFrame::OnSave)
    EVT_MENU(BugsGrid_IdSaveAdvanced, BugsGridFrame::OnSaveAdvanced)
    EVT_GRID_CELL_LEFT_CLICK(BugsGridFrame::OnCellLeftClick)
    EVT_IDLE(BugsGridFrame::OnIdle)
wxEND_EVENT_TABLE()

bool InstallFormatEditorDirectFinish(bool direct)
{
    // The previous setting is returned so that a caller can restore it.
    const bool previous = g_directFinish;
    g_directFinish = direct;
    return previous;
}

BugsGridFrame::BugsGridFrame(wxWindow* owner)
    : wxFrame(owner, wxID_ANY, "Excel Data Format Table", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_owner(owner)
{
    SetTitle(wxString::Format("%s Device", SdCfg_CurName()));
    Centre(wxBOTH);

    grid = new wxGrid_(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer_, new wxGridCellBoolEditor);
    table = new BugsGridTable;
    // Records the row count the grid is about to take over, which is the base for the first
    // difference in RowsRebuilt.
    table->SetKnownRows(table->GetNumberRows());
    // Passing true makes the grid the owner of the table, so the frame must not delete it.
    grid->SetTable(table, true, wxGrid::wxGridSelectCells);
    for (int c = BugsGrid_ColTitle; c <= BugsGrid_ColFormat; ++c) {
        // SetColAttr takes over a reference to the attribute, so each column gets its own object.
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        grid->SetColAttr(c, attr);
    }
    grid->EnableDragRowSize(false);
    grid->Fit();
    const wxSize size = grid->GetSize();
    SetClientSize(size.x + FromDIP(50), size.y + FromDIP(100));

    wxMenu* file = new wxMenu;
    file->Append(wxID_SAVE, _("&Save..."), _("Save to Device file..."));
    file->Append(BugsGrid_IdSaveAdvanced, _("&Save Advanced..."), _("Save to Device file..."));
    file->Append(wxID_EXIT, _("E&xit"), wxString());
    wxMenuBar* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    SetMenuBar(bar);
    Fit();
    // Registration comes last because the observer calls use both the grid and the table.
    SdCfg_AddRowsObserver(this);
}

BugsGridFrame::~BugsGridFrame()
{
    // Unregistering first keeps a rebuild notice from reaching a frame that is being destroyed.
    SdCfg_RemoveRowsObserver(this);
    // The grid and its table are still alive here: child windows are destroyed later, by the base
    // class destructor.
    const bool modified = table->IsModified();
    if (!m_owner)
        return;
    if (g_directFinish) {
        if (IFormatEditorOwner* o = dynamic_cast<IFormatEditorOwner*>(m_owner))
            o->FormatEditorClosed(modified);
    } else {
        // A posted event is handled after this frame is gone, so it carries the set name and the
        // modified flag itself.
        wxCommandEvent finished(wxEVT_MENU, BugsGrid_IdFinished);
        finished.SetString(SdCfg_CurName());
        finished.SetInt(modified ? 1 : 0);
        wxPostEvent(m_owner, finished);
    }
    m_owner->Raise();
    m_owner->SetFocus();
}

bool BugsGridFrame::RefusedWhileExporting()
{
    if (!SdExcel_IsRunning())
        return false;
    Host().Message(_("An export is running: the format set can be saved when it has finished."),
                   GetTitle(), IHost::StyleOk | IHost::IconWarning);
    return true;
}

void BugsGridFrame::Save(const wxString& name)
{
    wxString error;
    if (!SdCfg_Save(name, &error))
        Host().Message(wxString::Format(_("The format set \"%s\" was not saved: %s"), name, error), GetTitle(),
                       IHost::StyleOk | IHost::IconError);
}

void BugsGridFrame::OnSave(wxCommandEvent& event)
{
    // With no set current there is no file to save to: the name is asked.
    if (!SdCfg_HasFormatSet()) {
        // OnSaveAdvanced makes its own export test and commits the cell editor itself, so nothing
        // needs doing before the call.
        OnSaveAdvanced(event);
        return;
    }
    if (RefusedWhileExporting())
        return;
    // Text still in the cell editor is not in the rows yet; without this step the save would miss
    // it.
    grid->SaveEditControlValue();
    Save(SdCfg_CurName());
}

void BugsGridFrame::OnSaveAdvanced(wxCommandEvent&)
{
    if (RefusedWhileExporting())
        return;
    grid->SaveEditControlValue();
    // Decides both the name offered in the dialog and, after it closes, which save function runs.
    const bool first = !SdCfg_HasFormatSet();
    sdformatsavedlg dlg(this, first ? wxString() : SdCfg_CurName(), SdFormatSave_IdDialog, _("sdformatsavedlg"),
                        wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dlg.ShowModal() != wxID_OK)
        return;
    if (!first) {
        Save(dlg.name);
        return;
    }
    // The first set: it becomes the current one, in every "Format Set" menu.
    wxString error;
    if (!SdCfg_SaveNew(dlg.name, &error)) {
        Host().Message(wxString::Format(_("The format set \"%s\" was not saved: %s"), dlg.name, error), GetTitle(),
                       IHost::StyleOk | IHost::IconError);
        return;
    }
    // The new set has changed the list of names and the current one, so the menus and the title
    // are renewed only after the save succeeds.
    SdCfg_RefillFormatSetMenus();
    SetTitle(wxString::Format("%s Device", SdCfg_CurName()));
}

void BugsGridFrame::OnCellLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow(), col = event.GetCol();
    // Other columns keep the grid's normal click handling through Skip. A check column does not
    // skip, so the selection and cursor are handled here and a single click toggles the value.
    if (!table->IsCheckColumn(col)) {
        event.Skip();
        return;
    }
    if (grid->IsSelection())
        grid->ClearSelection();
    grid->SetGridCursor(row, col);
    table->SetValueAsBool(row, col, !table->GetValueAsBool(row, col));
    grid->ForceRefresh();
}

void BugsGridFrame::OnIdle(wxIdleEvent& event)
{
    // No value is accepted while an export reads the rows.
    const bool editable = !SdExcel_IsRunning();
    // Idle events come often, so the grid is touched only when the state differs. The same test
    // turns editing back on after the export ends.
    if (grid->IsEditable() != editable)
        grid->EnableEditing(editable);
    event.Skip();
}

void BugsGridFrame::RowsRebuilding()
{
    // The open cell editor belongs to a row that is about to go: it is closed
    // (its text goes into that row) before the rows change.
    if (grid->IsCellEditControlEnabled())
        grid->DisableCellEditControl();
}

void BugsGridFrame::RowsRebuilt()
{
    // The grid keeps its own row count and must be told of each change. Going from 10 to 12 rows
    // reports 2 appended; going from 12 to 10 reports 2 deleted from position 10. With equal
    // counts a repaint is enough.
    const int before = table->KnownRows();
    const int now = table->GetNumberRows();
    if (now > before) {
        wxGridTableMessage msg(table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, now - before);
        grid->ProcessTableMessage(msg);
    } else if (now < before) {
        wxGridTableMessage msg(table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, now, before - now);
        grid->ProcessTableMessage(msg);
    }
    table->SetKnownRows(now);
    grid->ForceRefresh();
}

void OpenFormatEditor(wxWindow* owner, wxWeakRef<BugsGridFrame>& editor)
{
    // The weak reference becomes null when the frame is destroyed, so each reference has at most
    // one open editor. An existing one is brought forward even while an export runs.
    if (BugsGridFrame* open = editor.get()) {
        open->Raise();
        open->SetFocus();
        return;
    }
    if (SdExcel_IsRunning())
        return;
    BugsGridFrame* opened = new BugsGridFrame(owner);
    editor = opened;
    opened->Show();
    opened->Centre();
}

void FormatEditor_SaveAndReload()
{
    if (!SdCfg_HasFormatSet())
        return;
    wxString error;
    if (!SdCfg_Save(SdCfg_CurName(), &error))
        Host().Message(wxString::Format(_("The format set \"%s\" was not saved: %s"), SdCfg_CurName(), error),
                       _("Format Set"), IHost::StyleOk | IHost::IconError);
    // Loading the set again remakes the columns and parsers from the scripts in its file.
    SdCfg_Load(SdCfg_CurName());
}
