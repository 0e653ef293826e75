#include "config/io/gui/DamDiPage.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/io/DiCards.h"
#include "config/io/DigitalPageRules.h"
#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

const char* const kBitTitles[8] = {"7", "6", "5", "4", "3", "2", "1", "0"};

_damDiCard* DiCard(int row)
{
    return row >= 0 && row < DamDi_CardCount() ? &DamDi_Cards()[row] : nullptr;
}

_damDiCnt* Counter(int row)
{
    return row >= 0 && row < DamDi_CntCount() ? &DamDi_Cnts()[row] : nullptr;
}

// The counter of input `col` of card `row`, or -1.
int CounterOfBit(int row, int col)
{
    for (int k = 0; k < DamDi_CntCount(); ++k)
        if (DamDi_Cnts()[k].card == row && DamDi_Cnts()[k].bit == 7 - col)
            return k;
    return -1;
}

// Bit cells post this to the page when a setting changed.
void PostModified(wxGridTableBase& table)
{
    if (wxGrid* grid = table.GetView(); grid && grid->GetParent())
        wxPostEvent(grid->GetParent(), wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

int SetBitOf(wxGridTableBase& table, int card, int col, bool value, int kind)
{
    const int flags = DamDi_SetBit(card, col, value, kind);
    if (flags & DamDiSet_Setting)
        PostModified(table);
    return flags;
}

} // namespace

// Value columns: 8 live, then the reverse byte when some input is reversible,
// then the count byte when some input is countable.
DamDiGridTable::DamDiGridTable() : reversible_(DamDi_AnyReversible()) {}

int DamDiGridTable::GetNumberRows()
{
    return DamDi_CardCount();
}

int DamDiGridTable::GetNumberCols()
{
    return 9 + (reversible_ ? 1 : 0) + (DamDi_AnyCountable() ? 1 : 0);
}

wxString DamDiGridTable::GetValue(int row, int col)
{
    const _damDiCard* c = DiCard(row);
    if (!c || col < 8)
        return wxString();
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    if (col == 8)
        return DamDio_ByteText(c->live);
    if (col == 9 && reversible_)
        return DamDio_ByteText(c->reverse);
    return DamDio_ByteText(c->countEnable);
}

void DamDiGridTable::SetValue(int, int, const wxString&)
{
    wxFAIL_MSG("unexpected column");
}

wxString DamDiGridTable::GetTypeName(int, int col)
{
    return col < 8 ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
}

bool DamDiGridTable::CanGetValueAs(int, int col, const wxString& type)
{
    return col < 8 ? type == wxGRID_VALUE_BOOL : type == wxGRID_VALUE_STRING;
}

bool DamDiGridTable::CanSetValueAs(int, int col, const wxString& type)
{
    return col < 8 && type == wxGRID_VALUE_BOOL;
}

bool DamDiGridTable::GetValueAsBool(int row, int col)
{
    return GetCellFlag(row, col, DamDiBit_Live);
}

void DamDiGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (SetBitOf(*this, row, col, value, DamDiBit_Live) & DamDiSet_Repaint)
        GridRedrawRow(GetView(), row);
}

wxString DamDiGridTable::GetRowLabelValue(int row)
{
    const _damDiCard* c = DiCard(row);
    return c ? c->Address() : wxString();
}

wxString DamDiGridTable::GetColLabelValue(int col)
{
    if (col >= 0 && col < 8)
        return wxGetTranslation(kBitTitles[col]);
    if (col == 8)
        return wxGetTranslation("Current Val");
    if (col == 9 && reversible_)
        return wxGetTranslation("Reverse Pin");
    return wxGetTranslation("Cnt Enable");
}

bool DamDiGridTable::IsBoolCell(int row, int col)
{
    return GetCellFlag(row, col, DamDiBit_Present);
}

int DamDiGridTable::GetCellIcon(int row, int col)
{
    return DamDi_BitImage(row, col);
}

bool DamDiGridTable::GetCellFlag(int row, int col, int kind)
{
    return DamDi_GetBit(row, col, kind);
}

int DamDiGridTable::ApplyCellFlag(int row, int col, bool value, int kind)
{
    return DamDi_SetBit(row, col, value, kind);
}

int DamDiCntGridTable::GetNumberRows()
{
    return DamDi_CntCount();
}

wxString DamDiCntGridTable::GetValue(int row, int col)
{
    const _damDiCnt* c = Counter(row);
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    return c && col == 1 ? wxString::Format("%d", c->live) : wxString();
}

void DamDiCntGridTable::SetValue(int, int, const wxString&)
{
    wxFAIL_MSG("unexpected column");
}

wxString DamDiCntGridTable::GetTypeName(int, int col)
{
    return col == 0 ? wxGRID_VALUE_BOOL : wxGRID_VALUE_NUMBER;
}

bool DamDiCntGridTable::CanGetValueAs(int, int col, const wxString& type)
{
    return col == 0 ? type == wxGRID_VALUE_BOOL : (type == wxGRID_VALUE_NUMBER || type == wxGRID_VALUE_STRING);
}

bool DamDiCntGridTable::CanSetValueAs(int, int col, const wxString& type)
{
    return col == 0 ? type == wxGRID_VALUE_BOOL : type == wxGRID_VALUE_NUMBER;
}

bool DamDiCntGridTable::GetValueAsBool(int row, int col)
{
    return GetCellFlag(row, col, DamDiBit_Live);
}

void DamDiCntGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (const _damDiCnt* c = Counter(row); c && col == 0)
        SetBitOf(*this, c->card, 7 - c->bit, value, DamDiBit_Live);
}

long DamDiCntGridTable::GetValueAsLong(int row, int col)
{
    const _damDiCnt* c = Counter(row);
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    return c && col == 1 ? c->live : -1;
}

void DamDiCntGridTable::SetValueAsLong(int row, int col, long value)
{
    _damDiCnt* c = Counter(row);
    wxCHECK_RET(col == 1, "unexpected column");
    if (!c)
        return;
    if (typed.size() <= static_cast<size_t>(row))
        typed.resize(static_cast<size_t>(row) + 1);
    typed[static_cast<size_t>(row)] = static_cast<int32_t>(value);
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    c->live = static_cast<int32_t>(value);
}

wxString DamDiCntGridTable::GetRowLabelValue(int row)
{
    const _damDiCnt* c = Counter(row);
    return c ? c->label : wxString();
}

wxString DamDiCntGridTable::GetColLabelValue(int col)
{
    return wxGetTranslation(col == 0 ? "Bit Val" : "Current Cnt Val");
}

bool DamDiCntGridTable::IsBoolCell(int row, int col)
{
    return GetCellFlag(row, col, DamDiBit_Present);
}

int DamDiCntGridTable::GetCellIcon(int row, int col)
{
    const _damDiCnt* c = Counter(row);
    return c && col == 0 ? DamDi_BitImage(c->card, 7 - c->bit) : DamDi_NoImage;
}

bool DamDiCntGridTable::GetCellFlag(int row, int col, int kind)
{
    const _damDiCnt* c = Counter(row);
    return c && col == 0 && DamDi_GetBit(c->card, 7 - c->bit, kind);
}

int DamDiCntGridTable::ApplyCellFlag(int row, int col, bool value, int kind)
{
    const _damDiCnt* c = Counter(row);
    return c && col == 0 ? DamDi_SetBit(c->card, 7 - c->bit, value, kind) : 0;
}

wxBEGIN_EVENT_TABLE(DamDi, DamPage)
    EVT_GRID_CELL_LEFT_CLICK(DamDi::OnCellClick)
    EVT_GRID_CELL_LEFT_DCLICK(DamDi::OnCellClick)
    EVT_GRID_LABEL_LEFT_CLICK(DamDi::OnLabelClick)
    EVT_GRID_LABEL_LEFT_DCLICK(DamDi::OnLabelClick)
    EVT_GRID_CELL_CHANGED(DamDi::OnCellChanged)
    EVT_TOOL(ID_MONITOR_MODE, DamDi::OnModeSelect)
    EVT_UPDATE_UI(ID_MONITOR_MODE, DamDi::OnUpdateModeSelect)
wxEND_EVENT_TABLE()

DamDi::DamDi(wxWindow* parent, int id, int32_t blockId, int32_t param) : DamPage(parent, id)
{
    InitModulePage(blockId, param, cfgMachine().baseio.diname);
    m_DebugStep = DamDiMode_Monitor;
}

DamDi::~DamDi()
{
    EndPolling();
}

_WidgetsPage* DamDi::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new DamDi(parent, id, blockId, param);
}

wxGrid_* DamDi::MakeGrid(int id, const wxSize& size, wxGridTableBase* table)
{
    auto* grid = new wxGrid_(this, id, wxDefaultPosition, size, wxWANTS_CHARS | wxVSCROLL | wxHSCROLL, "grid");
    if (DamDi_StateIcons())
        for (int i = 0; i < 8; ++i)
            {
                wxIcon icon;
                icon.CopyFromBitmap(ImageXpm_ToBitmap(myXpm_Monitor(i), 16, grid));
                grid->AddStateIcon(icon);
            }
    grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer_, new wxGridCellBoolEditor);
    grid->SetTable(table, true, wxGrid::wxGridSelectCells);
    grid->DisableDragRowSize();
    grid->Bind(wxEVT_KEY_DOWN, &DamDi::OnGridKey, this);
    return grid;
}

void DamDi::CreateControls()
{
    if (m_grid)
        return;
    wxString heading = wxString::Format("%s: has %d channels digital input.", m_Title, DamDi_ChnCount());
    if (DamDi_CntCount() > 0)
        heading += wxString::Format(_(" In which %d channels have a counting function."), DamDi_CntCount());
    CreateHeading(heading, 550, false, &m_heading);
    wxSizer* top = GetSizer();

    m_grid = MakeGrid(DamDiGrid_Inputs, wxDefaultSize, new DamDiGridTable);
    for (int col = 8; col < m_grid->GetNumberCols(); ++col) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        m_grid->SetColAttr(col, attr);
    }
    m_grid->AutoSize();
    top->Add(m_grid, 0, wxALL, 5);

    wxArrayString samples;
    samples.Add("Current count valule");
    const DamGridMetrics m = Measure(samples, "I15.7 ( c999 )");
    m_cntGrid = MakeGrid(DamDiGrid_Counters, wxSize(m_grid->GetSize().x, 350), new DamDiCntGridTable);
    SetCountersWritable(false);
    m_cntGrid->AutoSize();
    m_cntGrid->SetColSize(1, m.widths[0] + 5);
    m_cntGrid->SetRowLabelSize(m.labelWidth);
    m_cntGrid->ForceRefresh();
    m_cntSizer = new wxBoxSizer(wxHORIZONTAL);
    m_cntSizer->Add(m_cntGrid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    top->Add(m_cntSizer, 0, wxALL | wxEXPAND, 5);

    CreateToolBar(m_grid, 13);
    LoadFromDoc();
    m_grid->Enable(Editable());
    m_cntGrid->Enable(Editable());
    if (!DamDi_AnyCountable())
        top->Hide(m_cntSizer);
}

void DamDi::SetCellsReadOnly()
{
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        for (int col = 0; col < m_grid->GetNumberCols(); ++col)
            m_grid->SetReadOnly(row, col, true);
    for (int row = 0; row < m_cntGrid->GetNumberRows(); ++row)
        m_cntGrid->SetReadOnly(row, 0, true);
}

void DamDi::SetCountersWritable(bool writable)
{
    // A new column attribute: the grid forgets the cells' cached ones.
    auto* attr = new wxGridCellAttr;
    attr->SetReadOnly(!writable);
    m_cntGrid->SetColAttr(1, attr);
}

void DamDi::LoadFromDoc()
{
    const uint32_t flags = m_Flags;
    DamDi_LoadRecords(DevParam_LiveImage());
    if (m_grid) {
        SetCellsReadOnly();
        m_grid->ForceRefresh();
        m_cntGrid->ForceRefresh();
    }
    g_PageVetoCount = 0;
    m_Flags = flags;
}

bool DamDi::Apply()
{
    DamDi_ApplyRecords(DevParam_LiveImage());
    return true;
}

bool DamDi::ParamComp()
{
    return DamDi_ParamComp(DevParam_LiveImage(), DevParam_RefImage());
}

void DamDi::BuildDebugReqs(DamRequestList& list)
{
    for (const DamRun& run : DamDi_CardRuns())
        list.push_back(DamRequest_Read(run, this, [this](DamRequest& r, const uint8_t* data) {
            if (DamDi_OnCardBytes(r.first, r.count, data))
                AskRepaint();
        }));
    for (const DamRun& run : DamDi_CntRuns())
        list.push_back(DamRequest_Read(run, this, [this](DamRequest& r, const uint8_t* data) {
            if (DamDi_OnCntValues(r.first, r.count, data))
                AskRepaint();
        }));
}

bool DamDi::ModeSelectable() const
{
    return !Monitoring() && (DamDi_AnyReversible() || DamDi_AnyCountable());
}

void DamDi::NextMode()
{
    // monitor -> Pin Invert -> Count Enable -> monitor, skipping a mode with nothing to edit.
    const bool invert = DamDi_AnyReversible(), count = DamDi_AnyCountable();
    int mode = m_DebugStep;
    if (mode == DamDiMode_Monitor)
        mode = invert ? DamDiMode_PinInvert : (count ? DamDiMode_CountEnable : DamDiMode_Monitor);
    else if (mode == DamDiMode_PinInvert)
        mode = count ? DamDiMode_CountEnable : DamDiMode_Monitor;
    else
        mode = DamDiMode_Monitor;
    m_DebugStep = mode;
    SetModeImage(mode == DamDiMode_PinInvert ? 12 : mode == DamDiMode_CountEnable ? 11 : 13);
}

void DamDi::OnModeSelect(wxCommandEvent&)
{
    if (ModeSelectable())
        NextMode();
}

void DamDi::OnUpdateModeSelect(wxUpdateUIEvent& event)
{
    event.Enable(ModeSelectable());
}

void DamDi::OnMonitorStart()
{
    m_DebugStep = DamDiMode_Monitor;
    SetModeImage(13);
    SetCountersWritable(true);
}

void DamDi::OnMonitorStopped()
{
    SetCountersWritable(false);
    DamDi_ClearLive();
    m_grid->ForceRefresh();
    m_cntGrid->ForceRefresh();
}

void DamDi::Repaint()
{
    m_grid->ForceRefresh();
    m_cntGrid->ForceRefresh();
}

void DamDi::ClickCell(wxGrid* grid, int row, int col)
{
    if (grid != m_grid && grid != m_cntGrid)
        return;
    grid->ClearSelection();
    auto* table = static_cast<wxGridTableBase_*>(grid->GetTable());
    const int mode = m_DebugStep;
    if (table->IsCheckColumn(col) && (mode == DamDiMode_PinInvert || mode == DamDiMode_CountEnable)) {
        const bool b = table->GetCellFlag(row, col, mode);
        const int flags = table->ApplyCellFlag(row, col, !b, mode);
        if (flags & DamDiSet_Repaint) {
            GridRedrawRow(grid, row);
            if (grid == m_grid) {
                GridRedrawRow(m_cntGrid, CounterOfBit(row, col));
            } else if (const _damDiCnt* c = Counter(row)) {
                GridRedrawRow(m_grid, c->card);
            }
        }
        if (flags & DamDiSet_Setting)
            SetModified();
    }
    grid->SetGridCursor(row, col);
}

void DamDi::OnCellClick(wxGridEvent& event)
{
    ClickCell(dynamic_cast<wxGrid*>(event.GetEventObject()), event.GetRow(), event.GetCol());
}

void DamDi::OnLabelClick(wxGridEvent& event)
{
    if (event.GetEventObject() == m_grid) {
        m_grid->ClearSelection();
        m_grid->HideCellEditControl();
        m_grid->DisableCellEditControl();
        event.Veto();
    }
}

void DamDi::WriteCounter(int row)
{
    _damDiCnt* c = Counter(row);
    auto* table = static_cast<DamDiCntGridTable*>(m_cntGrid->GetTable());
    if (!c || static_cast<size_t>(row) >= table->typed.size())
        return;
    const int32_t sent = table->typed[static_cast<size_t>(row)];
    uint8_t data[4];
    DamDi_CntWriteData(sent, data);
    DamRequest write;
    write.read = 0;
    write.area = c->area;
    write.address = static_cast<uint16_t>(c->number);
    write.count = 1;
    write.value = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | static_cast<uint32_t>(data[3]) << 24;
    write.first = row;
    write.owner = this;
    write.onReply = [this, row, sent](DamRequest&, const uint8_t*) {
        bool changed = false;
        if (_damDiCnt* k = Counter(row)) {
            std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
            changed = k->live != sent;
            k->live = sent;
        }
        if (changed)
            m_cntGrid->ForceRefresh();
    };
    Link().Ask(write);
}

void DamDi::OnCellChanged(wxGridEvent& event)
{
    if (event.GetEventObject() == m_cntGrid && event.GetCol() == 1)
        WriteCounter(event.GetRow());
    event.Skip();
}

void DamDi::OnGridKey(wxKeyEvent& event)
{
    auto* grid = dynamic_cast<wxGrid*>(event.GetEventObject());
    if (SpaceOnBitCell(grid, event)) {
        ClickCell(grid, grid->GetGridCursorRow(), grid->GetGridCursorCol());
        return;
    }
    event.Skip();
}
