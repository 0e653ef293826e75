#include "config/io/gui/DamAoPage.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/BaseIoModel.h"
#include "config/doc/model/MachineComm.h"
#include "config/io/AoPageRules.h"
#include "config/io/AoTables.h"
#include "support/gui/grid/MonitorGrid.h"

namespace {

const char* const kAoTitles[DamAoCol_Count] = {"DAC out val", "Real out val", "ValFormat?", "Range", "NewVal"};
const wxString kAoText80 = wxString::Format("%s:80", wxGRID_VALUE_STRING);

_damAoChn* AoChannel(int row)
{
    return row >= 0 && row < DamAo_ChnCount() ? &DamAo_Channels()[row] : nullptr;
}

// The column 2 choice: moves the channel to the chosen format's range.
class DamAoFormatEditor : public wxGridCellChoiceEditor
{
public:
    explicit DamAoFormatEditor(const wxArrayString& choices) : wxGridCellChoiceEditor(choices, false), choices_(choices) {}
    wxGridCellEditor* Clone() const override { return new DamAoFormatEditor(choices_); }
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval, wxString* newval) override
    {
        if (!wxGridCellChoiceEditor::EndEdit(row, col, grid, oldval, newval))
            return false;
        DamAo_SetFormat(row, DamAo_DacFormatCode(*newval), DamAo_DacFormatCode(oldval));
        return true;
    }

private:
    wxArrayString choices_;
};

} // namespace

int DamAoTable::GetNumberRows()
{
    return DamAo_ChnCount();
}

wxString DamAoTable::GetValue(int row, int col)
{
    const _damAoChn* c = AoChannel(row);
    if (!c)
        return wxString();
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    switch (col) {
    case DamAoCol_Dac:
        return wxString::Format("%d", c->dac);
    case DamAoCol_Real:
        return wxString::Format("%g%s", c->real, c->unit);
    case DamAoCol_Format:
        return DamAo_DacFormatName(c->format);
    case DamAoCol_Range:
        return wxString::Format("%g ... %g%s", c->low, c->high, c->unit);
    case DamAoCol_NewValue:
        return wxString::Format("%g", c->newValue);
    default:
        return wxString();
    }
}

void DamAoTable::SetValue(int row, int col, const wxString& value)
{
    if (_damAoChn* c = AoChannel(row); c && col == DamAoCol_Format) {
        std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
        c->format = DamAo_DacFormatCode(value);
    }
}

wxString DamAoTable::GetTypeName(int, int col)
{
    return col == DamAoCol_NewValue ? wxString(wxGRID_VALUE_NUMBER) : kAoText80;
}

bool DamAoTable::CanGetValueAs(int, int col, const wxString& type)
{
    return type == wxGRID_VALUE_STRING || (col == DamAoCol_NewValue && type == wxGRID_VALUE_FLOAT);
}

bool DamAoTable::CanSetValueAs(int, int col, const wxString& type)
{
    return col == DamAoCol_NewValue && type == wxGRID_VALUE_FLOAT;
}

double DamAoTable::GetValueAsDouble(int row, int col)
{
    const _damAoChn* c = AoChannel(row);
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    return c && col == DamAoCol_NewValue ? c->newValue : -1;
}

void DamAoTable::SetValueAsDouble(int row, int col, double value)
{
    _damAoChn* c = AoChannel(row);
    if (!c || col != DamAoCol_NewValue)
        return;
    const size_t rows = static_cast<size_t>(DamAo_ChnCount());
    if (lastRead.size() < rows) {
        lastRead.resize(rows);
        unconverted.resize(rows);
        typed.resize(rows);
    }
    const size_t n = static_cast<size_t>(row);
    std::lock_guard<std::recursive_mutex> lock(DamAo_ChannelsLock());
    lastRead[n] = c->dac;
    unconverted[n] = !DamAo_SetNewValue(row, value);
    typed[n] = c->dac;
}

wxString DamAoTable::GetRowLabelValue(int row)
{
    const _damAoChn* c = AoChannel(row);
    return c ? c->label : wxString();
}

wxString DamAoTable::GetColLabelValue(int col)
{
    return col >= 0 && col < DamAoCol_Count ? wxGetTranslation(kAoTitles[col]) : wxString();
}

wxBEGIN_EVENT_TABLE(DamAo, DamPage)
    EVT_GRID_CELL_CHANGED(DamAo::OnCellChanged)
    EVT_GRID_EDITOR_SHOWN(DamAo::OnEditorShown)
    EVT_GRID_CELL_LEFT_CLICK(DamAo::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(DamAo::OnCellLeftClick)
    EVT_GRID_LABEL_LEFT_CLICK(DamAo::OnLabelLeftClick)
    EVT_GRID_LABEL_LEFT_DCLICK(DamAo::OnLabelLeftDClick)
    EVT_UPDATE_UI(ID_MONITOR_MODE, DamAo::OnUpdateModeSelect)
wxEND_EVENT_TABLE()

DamAo::DamAo(wxWindow* parent, int id, int32_t blockId, int32_t param) : DamPage(parent, id)
{
    InitModulePage(blockId, param, cfgMachine().baseio.aoname);
}

DamAo::~DamAo()
{
    EndPolling();
}

_WidgetsPage* DamAo::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new DamAo(parent, id, blockId, param);
}

void DamAo::CreateControls()
{
    if (m_grid)
        return;
    CreateHeading(wxString::Format("%s: has %d channels analog output.", m_Title, DamAo_ChnCount()), -1, true,
                  &m_heading);
    wxSizer* top = GetSizer();
    CreateGrid();
    top->Add(m_grid, 0, wxALL, 5);
    CreateToolBar(m_grid, 14);
    LoadFromDoc();
    m_grid->Enable(Editable());
}

void DamAo::CreateGrid()
{
    wxArrayString samples;
    for (const char* t : kAoTitles)
        samples.Add(wxGetTranslation(t));
    const DamGridMetrics m = Measure(samples, "CHWW ( AQ999 )");
    m_grid = new wxGrid_(this, wxID_ANY, wxDefaultPosition, GridSize(DamAo_ChnCount(), m),
                         wxWANTS_CHARS | wxVSCROLL | wxHSCROLL, "grid");
    m_table = new DamAoTable;
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    for (int col : {DamAoCol_Dac, DamAoCol_Real, DamAoCol_Range}) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        m_grid->SetColAttr(col, attr);
    }
    SetNewValueEditable(false);
    for (int n = 0; n < DamAo_ChnCount(); ++n) {
        auto* attr = new wxGridCellAttr;
        attr->SetEditor(new DamAoFormatEditor(BaseIO_AoChnChoices(n)));
        m_grid->SetAttr(n, DamAoCol_Format, attr);
    }
    m_grid->AutoSize();
    ApplyWidths(m_grid, m);
    m_grid->ForceRefresh();
}

void DamAo::SetNewValueEditable(bool editable)
{
    // A new column attribute: the grid forgets the cells' cached ones.
    auto* attr = new wxGridCellAttr;
    attr->SetReadOnly(!editable);
    attr->SetEditor(new wxGridCellFloatEditor(-1, -1, wxGRID_FLOAT_FORMAT_FIXED));
    m_grid->SetColAttr(DamAoCol_NewValue, attr);
}

void DamAo::LoadFromDoc()
{
    g_PageVetoCount = 0;
    if (m_grid)
        m_grid->ForceRefresh();
}

bool DamAo::Apply()
{
    DamAo_ApplyRecords(DevParam_LiveImage());
    return true;
}

void DamAo::BuildDebugReqs(DamRequestList& list)
{
    for (const DamRun& run : DamAo_DebugRuns())
        list.push_back(DamRequest_Read(run, this, [this](DamRequest& r, const uint8_t* data) {
            if (DamAo_OnDebugReply(r.first, r.count, data))
                AskRepaint();
        }));
}

void DamAo::OnMonitorStart()
{
    SetNewValueEditable(true);
}

void DamAo::OnMonitorStopped()
{
    if (!m_grid)
        return;
    SetNewValueEditable(false);
    DamAo_ClearLive();
    m_grid->ForceRefresh();
}

void DamAo::Repaint()
{
    if (m_grid)
        m_grid->ForceRefresh();
}

void DamAo::WriteNewValue(int row)
{
    _damAoChn* c = AoChannel(row);
    if (!c)
        return;
    const size_t n = static_cast<size_t>(row);
    if (n < m_table->unconverted.size() && m_table->unconverted[n]) {
        wxLogWarning(_("%s: the output range is empty, no value written."), c->label);
        m_grid->ForceRefresh();
        return;
    }
    if (n >= m_table->typed.size())
        return;
    DamRequest write;
    DamAo_MakeWriteReq(write, row, m_table->typed[n], this);
    if (!Link().Ask(write)) {
        const int32_t last = n < m_table->lastRead.size() ? m_table->lastRead[n] : 0;
        wxLogWarning(_("%s: the new output value was not written."), c->label);
        DamAo_OnWriteFailed(row, last);
    }
    m_grid->ForceRefresh();
}

void DamAo::OnCellChanged(wxGridEvent& event)
{
    if (event.GetCol() == DamAoCol_NewValue)
        WriteNewValue(event.GetRow());
    else if (event.GetCol() == DamAoCol_Format)
        m_grid->ForceRefresh();
    event.Skip();
}

void DamAo::OnEditorShown(wxGridEvent& event)
{
    event.Skip();
}

void DamAo::OnCellLeftClick(wxGridEvent& event)
{
    m_grid->HideCellEditControl();
    m_grid->SetGridCursor(event.GetRow(), event.GetCol());
    if (event.GetCol() == DamAoCol_Format && Monitoring()) {
        if (m_grid->CanEnableCellControl())
            m_grid->EnableCellEditControl();
        event.Skip();
    }
}

void DamAo::OnLabelLeftClick(wxGridEvent& event)
{
    m_grid->HideCellEditControl();
    m_grid->DisableCellEditControl();
    event.Veto();
}

void DamAo::OnLabelLeftDClick(wxGridEvent& event)
{
    m_grid->HideCellEditControl();
    m_grid->DisableCellEditControl();
    event.Skip();
}

void DamAo::OnUpdateModeSelect(wxUpdateUIEvent& event)
{
    event.Enable(false);
}
