/*
 * Presents the analogue input channels as an editable grid over the shared DamAiModel. LoadFromDoc
 * decodes the live image into that model, the grid edits it through DamAiTable, and Apply encodes
 * it back. The table stores no cells itself: it asks the model for each one and remembers just the
 * range text from before a type change, which the page's OnCellChanged then uses. Monitoring saves
 * the read-only states and locks the cells, polls readings through request callbacks, and restores
 * the states once it has stopped.
 */
#include "config/io/gui/DamAiPage.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/io/AiChannels.h"
#include "config/io/AiParam.h"
#include "config/io/SensorTypes.h"
#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"

namespace {

// Indexed by column number, so the order must follow the DamAiCol_ values. The texts are
// translated when a label is asked for.
const char* const kAiTitles[DamAiCol_Count] = {"DamAiSensorType", "OtherParam", "Check?", "Offset(mV)",
                                               "Disable?", "value of read", "adc, Engineering, percent "};
// Measured to set the column widths and not shown; like the titles, one per column in column
// order.
const char* const kAiSamples[DamAiCol_Count] = {"DamAiSensorType_", "OtherParam_GGGGGG", "Check?...GG",
                                                "Offset(mV)_G", "Disable?", "CurrentHex_GG",
                                                "CurrentVal_GGGGGGGGGGGGGGGG"};
// wxGrid takes what follows the colon as an editor parameter, here a limit of 80 characters.
const wxString kAiText80 = wxString::Format("%s:80", wxGRID_VALUE_STRING);
constexpr int kFormatChoiceId = 10150;

// Gives null for a row outside the model, so callers can pass a grid row such as -1 and test the
// result.
DamAiChannel* AiChannel(int row)
{
    return row >= 0 && row < DamAiModel().channelCount ? &DamAiModel().channels[row] : nullptr;
}

// A choice editor, read-only when it offers fewer than two choices.
wxGridCellAttr* ChoiceAttr(const wxArrayString& choices)
{
    // The caller gets the attribute's one reference and passes it to SetAttr, which takes it over;
    // an attribute must not be set on two cells without another reference.
    auto* attr = new wxGridCellAttr;
    attr->SetEditor(new wxGridCellChoiceEditor(choices, false));
    attr->SetReadOnly(choices.size() < 2);
    return attr;
}

} // namespace

int DamAiTable::GetNumberRows()
{
    return DamAiModel().channelCount;
}

wxString DamAiTable::GetValue(int row, int col)
{
    return DamAi_CellText(row, col);
}

void DamAiTable::SetValue(int row, int col, const wxString& value)
{
    wxCHECK_RET(col >= DamAiCol_Type && col <= DamAiCol_Offset, "unexpected column");
    // Must be taken before the new type is stored, because the range text depends on the type.
    // There is one slot for the whole table, used by the cell-changed event that follows the same
    // edit.
    if (col == DamAiCol_Type)
        previousRange = DamAi_CellText(row, DamAiCol_Range);
    DamAi_SetCellText(row, col, value);
}

wxString DamAiTable::GetTypeName(int, int col)
{
    return col == DamAiCol_Disable ? wxString(wxGRID_VALUE_BOOL) : kAiText80;
}

bool DamAiTable::CanGetValueAs(int, int col, const wxString& type)
{
    // Every column can be read as text, but only the disable column as a boolean.
    return type == wxGRID_VALUE_STRING || (col == DamAiCol_Disable && type == wxGRID_VALUE_BOOL);
}

bool DamAiTable::CanSetValueAs(int row, int col, const wxString& type)
{
    return CanGetValueAs(row, col, type);
}

bool DamAiTable::GetValueAsBool(int row, int col)
{
    const DamAiChannel* c = AiChannel(row);
    wxCHECK_MSG(col == DamAiCol_Disable, false, "unexpected column");
    return c && c->disabled;
}

void DamAiTable::SetValueAsBool(int row, int col, bool value)
{
    wxCHECK_RET(col == DamAiCol_Disable, "unexpected column");
    DamAiChannel* c = AiChannel(row);
    if (!c)
        return;
    c->disabled = value ? 1 : 0;
    // Setting the value directly raises no cell-changed event, so the grid's parent is told by a
    // choice event. It is queued, and arrives after this call has returned.
    if (wxGrid* grid = GetView(); grid && grid->GetParent())
        wxPostEvent(grid->GetParent(), wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

wxString DamAiTable::GetRowLabelValue(int row)
{
    const DamAiChannel* c = AiChannel(row);
    return c ? c->Label() : wxString();
}

wxString DamAiTable::GetColLabelValue(int col)
{
    return col >= 0 && col < DamAiCol_Count ? wxGetTranslation(kAiTitles[col]) : wxString();
}

wxBEGIN_EVENT_TABLE(DamAi, DamPage)
    EVT_COMBOBOX(kFormatChoiceId, DamAi::OnFormatSelected)
    EVT_GRID_CELL_CHANGED(DamAi::OnCellChanged)
    EVT_GRID_CELL_LEFT_CLICK(DamAi::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(DamAi::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_CLICK(DamAi::OnLabelLeftClick)
    EVT_GRID_LABEL_LEFT_DCLICK(DamAi::OnLabelLeftDClick)
    EVT_UPDATE_UI(ID_MONITOR_MODE, DamAi::OnUpdateModeSelect)
wxEND_EVENT_TABLE()

DamAi::DamAi(wxWindow* parent, int id, int32_t blockId, int32_t param) : DamPage(parent, id)
{
    InitModulePage(blockId, param, cfgMachine().baseio.ainame);
}

DamAi::~DamAi()
{
    // The request callbacks hold this page, so polling has to end while the DamAi part of the
    // object still exists.
    EndPolling();
}

_WidgetsPage* DamAi::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new DamAi(parent, id, blockId, param);
}

void DamAi::CreateControls()
{
    // A second call does nothing; the grid pointer marks the controls as built.
    if (m_grid)
        return;
    wxBoxSizer* head = CreateHeading(wxString::Format(_("%s: has %d channels analog input."), m_Title,
                                                      DamAiModel().channelCount),
                                     -1, false, &m_heading);
    auto* top = GetSizer();
    // The inserts count on item 0 staying first: spacer, label and choice go to positions 1, 2 and
    // 3, and a later spacer goes just before the last item.
    head->Insert(1, 16, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Insert(2, new wxStaticText(this, wxID_STATIC, _("out format")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_format = new wxComboBox(this, kFormatChoiceId, wxString(), wxDefaultPosition, FromDIP(wxSize(120, -1)), 0,
                              nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    // The order is part of the format coding: item i carries i as its client data, and
    // SelectFormat uses the format number as the item index.
    const char* const formats[] = {"adc format", "Engineering", "per cent"};
    for (int i = 0; i < 3; ++i)
        m_format->Append(wxGetTranslation(formats[i]), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    m_format->SetSelection(DamAiFormat_Engineering);
    head->Insert(3, m_format, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Insert(head->GetItemCount() - 1, 32, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CreateGrid();
    top->Add(m_grid, 0, wxALL, 5);
    // Runs after CreateGrid because the load sets up the choice and the row editors only when a
    // grid exists.
    LoadFromDoc();
    m_grid->Enable(Editable());
    m_format->Enable(Editable());
}

void DamAi::CreateGrid()
{
    wxArrayString samples;
    for (const char* t : kAiSamples)
        samples.Add(t);
    const DamGridMetrics m = Measure(samples, "CHWW ( AQ999 )");
    const int rows = DamAiModel().channelCount;
    m_grid = new wxGrid_(this, wxID_ANY, wxDefaultPosition, GridSize(rows, m),
                         wxWANTS_CHARS | wxVSCROLL | wxHSCROLL, "grid");
    m_grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer_, new wxGridCellBoolEditor);
    m_table = new DamAiTable;
    // The grid owns the table and deletes it; m_table is just a borrowed pointer.
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    for (int col : {DamAiCol_Read, DamAiCol_Value}) {
        // Each column needs a new attribute, since SetColAttr takes ownership of the one it gets.
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        m_grid->SetColAttr(col, attr);
    }
    // Must have its full size before the loop below, as SetRangeEditor stores into it by row.
    m_rangeLists.assign(static_cast<size_t>(rows), wxArrayString());
    for (int row = 0; row < rows; ++row)
        SetRowEditors(row);
    m_grid->Fit();
    ApplyWidths(m_grid, m);
    m_grid->ForceRefresh();
    m_grid->DisableDragRowSize();
    m_grid->SetSelectionMode(wxGrid::wxGridSelectCells);
    // Key events stay with the window that has them, so the page's event table would not receive
    // these.
    m_grid->Bind(wxEVT_KEY_DOWN, &DamAi::OnGridKey, this);
    CreateToolBar(m_grid, 14);
}

void DamAi::SetRowEditors(int row)
{
    DamAiChannel* c = AiChannel(row);
    if (!c)
        return;
    c->UpdateRange();
    m_grid->SetAttr(row, DamAiCol_Type, ChoiceAttr(DamAi_TypeChoices(row)));
    SetRangeEditor(row);
}

void DamAi::SetRangeEditor(int row)
{
    DamAiChannel* c = AiChannel(row);
    if (!c)
        return;
    // The choices depend on the channel's type. The list is kept so that OnCellChanged can tell
    // whether a new type needs a new editor.
    const wxArrayString list = DamAi_RangeChoices(row, c->typeCode);
    m_rangeLists[static_cast<size_t>(row)] = list;
    m_grid->SetAttr(row, DamAiCol_Range, ChoiceAttr(list));
    c->UpdateRange();
}

void DamAi::SelectFormat(int format)
{
    // The choice has items 0 to 2, so a stored format of 3 is shown as Engineering.
    m_format->SetSelection(format > 2 ? DamAiFormat_Engineering : format);
}

void DamAi::LoadFromDoc()
{
    // The flags are put back after the load, so filling the page from the document does not count
    // as a change by the user.
    const uint32_t flags = m_Flags;
    const int format = DamAi_LoadRecords(DevParam_LiveImage());
    // Without a grid just the model is loaded; CreateControls loads again once the grid is there.
    if (m_grid) {
        SelectFormat(format);
        for (int row = 0; row < m_grid->GetNumberRows(); ++row)
            SetRowEditors(row);
    }
    g_PageVetoCount = 0;
    m_Flags = flags;
    if (m_grid)
        m_grid->ForceRefresh();
}

bool DamAi::Apply()
{
    // Before the controls exist, or with nothing selected, the format falls back to Engineering.
    // Otherwise it comes from the item's client data rather than from its position.
    const int sel = m_format ? m_format->GetSelection() : DamAiFormat_Engineering;
    const int format = sel == wxNOT_FOUND
                           ? DamAiFormat_Engineering
                           : static_cast<int>(reinterpret_cast<intptr_t>(m_format->GetClientData(static_cast<unsigned>(sel))));
    DamAi_ApplyRecords(DevParam_LiveImage(), format & 3);
    return true;
}

bool DamAi::ParamComp()
{
    return DamAi_ParamComp(DevParam_LiveImage(), DevParam_RefImage());
}

void DamAi::BuildDebugReqs(DamRequestList& list)
{
    // One read request per run of registers. A reply asks for a repaint only when
    // DamAi_OnDebugReply returns true.
    for (const DamRun& run : DamAi_DebugRuns())
        list.push_back(DamRequest_Read(run, this, [this](DamRequest& r, const uint8_t* data) {
            if (DamAi_OnDebugReply(r.first, r.count, data))
                AskRepaint();
        }));
}

void DamAi::OnMonitorStart()
{
    SetModeImage(13);
    m_format->Disable();
    const int rows = m_grid->GetNumberRows();
    // One flat list, row after row: with seven columns, row 2, column 3 is at 2 * 7 + 3 = 17.
    // OnMonitorStopped must use the same formula.
    m_readOnly.assign(static_cast<size_t>(rows) * DamAiCol_Count, false);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < DamAiCol_Count; ++col) {
            // Read before the next line overwrites it; a cell may be read-only already, like the
            // readings or a choice with one entry.
            m_readOnly[static_cast<size_t>(row * DamAiCol_Count + col)] = m_grid->IsReadOnly(row, col);
            m_grid->SetReadOnly(row, col, true);
        }
}

void DamAi::OnMonitorStopping()
{
    // The format choice comes back at this stage, while the cells stay locked until
    // OnMonitorStopped.
    SetModeImage(14);
    m_format->Enable(Editable());
}

void DamAi::OnMonitorStopped()
{
    DamAi_ClearReadings();
    const int rows = m_grid->GetNumberRows();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < DamAiCol_Count; ++col) {
            const size_t at = static_cast<size_t>(row * DamAiCol_Count + col);
            // If no states were saved, the list is empty and the cells stay as they are.
            if (at < m_readOnly.size())
                m_grid->SetReadOnly(row, col, m_readOnly[at]);
        }
    // Emptied so that a repeated call cannot restore states from an earlier run.
    m_readOnly.clear();
    m_grid->ForceRefresh();
}

void DamAi::Repaint()
{
    if (m_grid)
        m_grid->ForceRefresh();
}

void DamAi::OnFormatSelected(wxCommandEvent&)
{
    const int sel = m_format->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    const int format = static_cast<int>(reinterpret_cast<intptr_t>(m_format->GetClientData(static_cast<unsigned>(sel))));
    // Held over the whole loop, so code that takes the same lock never meets channels in a mix of
    // old and new formats.
    std::lock_guard<std::recursive_mutex> lock(DamAi_ConversionLock());
    for (int row = 0; row < DamAiModel().channelCount; ++row) {
        DamAiChannel& c = DamAiModel().channels[row];
        // A channel of the CJC type stays in Engineering whatever is chosen for the page.
        c.valueFormat = c.typeCode == DamAi_CjcType ? DamAiFormat_Engineering : format;
    }
    SetModified();
}

// Runs after the table has stored the edit, so the channel already has its new type and the old
// range survives only in previousRange. A new type may offer other ranges, so the sub code, the
// range editor and the stored list have to follow it.
void DamAi::OnCellChanged(wxGridEvent& event)
{
    const int row = event.GetRow();
    DamAiChannel* c = AiChannel(row);
    if (c && event.GetCol() == DamAiCol_Type) {
        bool offered = false;
        const wxArrayString list = DamAi_RangeChoices(row, c->typeCode, &offered);
        // With an identical list the existing editor still fits, and the sub code is left alone.
        if (offered && list == m_rangeLists[static_cast<size_t>(row)]) {
            c->UpdateRange();
        } else {
            // Keep the range when the new type offers it under the same name.
            if (offered && !DamAi_ChannelSubOffered(row, c->typeCode, m_table->previousRange))
                c->subCode = DamAi_ChannelSubCode(row, c->typeCode);
            else if (offered)
                c->subCode = STypeSubCodeByName(c->typeCode, m_table->previousRange);
            // Comes after the sub code is settled, because it ends by updating the range from the
            // channel's current codes.
            SetRangeEditor(row);
        }
        // The range cell changes along with the type, so the whole row is drawn again.
        GridRedrawRow(m_grid, row);
    } else if (c && event.GetCol() == DamAiCol_Range) {
        c->UpdateRange();
    }
    // Every edited column marks the page, the custom value too.
    if (event.GetCol() <= DamAiCol_Disable)
        SetModified();
    event.Skip();
}

// Shared by mouse clicks and the Space key. The cursor moves even while monitoring, but nothing is
// changed then.
void DamAi::ClickCell(int row, int col, bool twice)
{
    m_grid->ClearSelection();
    m_grid->SetGridCursor(row, col);
    if (Monitoring())
        return;
    if (m_table->IsCheckColumn(col)) {
        // Toggles through the table, which also posts the event to the page. No editor opens, so
        // the row has to be redrawn here.
        m_table->SetValueAsBool(row, col, !m_table->GetValueAsBool(row, col));
        GridRedrawRow(m_grid, row);
    } else if (twice && col == DamAiCol_Custom && DamAi_CellText(row, col) == wxGetTranslation("Check?...")) {
        wxLogMessage("Left double click at row %d, col %d", row, col);
    }
}

void DamAi::OnCellLeftClick(wxGridEvent& event)
{
    const int col = event.GetCol();
    ClickCell(event.GetRow(), col, false);
    if (!Monitoring() && (col == DamAiCol_Type || col == DamAiCol_Range)) {
        // Opens the choice list on the first click. A cell with fewer than two choices is
        // read-only, so the test fails and no editor appears.
        if (m_grid->CanEnableCellControl())
            m_grid->EnableCellEditControl();
        event.Skip();
    }
}

void DamAi::OnCellLeftDClick(wxGridEvent& event)
{
    // A double click arrives after a single click on the same cell, so a check box toggles twice
    // and ends as it began.
    ClickCell(event.GetRow(), event.GetCol(), true);
}

void DamAi::OnLabelLeftClick(wxGridEvent& event)
{
    CloseEditor(m_grid);
    // The event is not skipped either, so the grid does not select the row or column.
    event.Veto();
}

void DamAi::OnLabelLeftDClick(wxGridEvent& event)
{
    CloseEditor(m_grid);
    event.Skip();
}

void DamAi::OnGridKey(wxKeyEvent& event)
{
    // Space on the check box does what a click does.
    if (SpaceOnBitCell(m_grid, event)) {
        ClickCell(m_grid->GetGridCursorRow(), m_grid->GetGridCursorCol(), false);
        return;
    }
    // The remaining keys go on to the grid, which needs them for moving the cursor and starting an
    // edit.
    event.Skip();
}

void DamAi::OnUpdateModeSelect(wxUpdateUIEvent& event)
{
    // The mode cannot be changed while monitoring runs.
    event.Enable(!Monitoring());
}
