/*
 * Shows the digital output cards as a grid and lets the user force outputs while monitoring or
 * edit power-on bits while idle. The grid table holds no data: it reads and changes the shared
 * card records under their lock. Loading fills those records from the live parameter image, and
 * applying hands them back to it. While monitoring, read replies update the records and ask for a
 * repaint, and a cell click sends a write to the link. The mode tool chooses which of the two a
 * click means.
 */
#include "config/io/gui/DamDoPage.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/io/DigitalPageRules.h"
#include "config/io/DoCards.h"
#include "support/gui/grid/CheckBoxRenderer.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

const char* const DamDo_ColTitles[10] = {"7", "6", "5", "4", "3", "2", "1", "0", "Current Val", "Power On Set 1"};

// Answers null for a row outside the card list, so callers test the pointer instead of checking
// the range themselves.
_damDoCard* DoCard(int row)
{
    return row >= 0 && row < DamDo_CardCount() ? &DamDo_Cards()[row] : nullptr;
}

// The pointer leads into the card itself, so a write through it changes the record. An unknown
// kind gives null.
uint8_t* ByteOf(_damDoCard& c, int kind)
{
    switch (kind) {
    case DamDoBit_Current: return &c.current;
    case DamDoBit_Present: return &c.present;
    case DamDoBit_PowerOn: return &c.powerOn;
    case DamDoBit_PowerOnMask: return &c.powerOnMask;
    default: return nullptr;
    }
}

// The power-on state icons 0 and 1: monitor images 8 and 9 at 16 x 16.
void DamDo_CreateStateIcons(wxGrid_* grid)
{
    for (int image : {8, 9}) {
        wxIcon icon;
        icon.CopyFromBitmap(ImageXpm_ToBitmap(myXpm_Monitor(image), 16, grid));
        grid->AddStateIcon(icon);
    }
}

} // namespace

int DamDoGridTable::GetNumberRows()
{
    return DamDo_CardCount();
}

// The two byte columns exist only when there are power-on values; otherwise the grid ends after
// the eight bit columns.
int DamDoGridTable::GetNumberCols()
{
    return DamDo_HasPowerOn() ? 10 : 8;
}

// Only columns 8 and 9 have text. The bit columns answer an empty string here because the grid
// reads them through GetValueAsBool.
wxString DamDoGridTable::GetValue(int row, int col)
{
    const _damDoCard* c = DoCard(row);
    if (!c)
        return wxString();
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    if (col == 8)
        return DamDio_ByteText(c->current);
    if (col == 9)
        return DamDio_ByteText(c->powerOn);
    return wxString();
}

// No column accepts text, as CanSetValueAs admits only booleans in columns 0 to 7, so a call here
// is a programming error.
void DamDoGridTable::SetValue(int, int, const wxString&)
{
    wxFAIL_MSG("unexpected column");
}

wxString DamDoGridTable::GetTypeName(int, int col)
{
    return col < 8 ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
}

bool DamDoGridTable::CanGetValueAs(int, int col, const wxString& type)
{
    return col < 8 ? type == wxGRID_VALUE_BOOL : type == wxGRID_VALUE_STRING;
}

bool DamDoGridTable::CanSetValueAs(int, int col, const wxString& type)
{
    return col < 8 && type == wxGRID_VALUE_BOOL;
}

bool DamDoGridTable::GetValueAsBool(int row, int col)
{
    return GetBit(row, col, DamDoBit_Current);
}

void DamDoGridTable::SetValueAsBool(int row, int col, bool value)
{
    SetBit(row, col, value, DamDoBit_Current);
}

wxString DamDoGridTable::GetRowLabelValue(int row)
{
    const _damDoCard* c = DoCard(row);
    return c ? c->Name() : wxString();
}

wxString DamDoGridTable::GetColLabelValue(int col)
{
    return col >= 0 && col < 10 ? wxGetTranslation(DamDo_ColTitles[col]) : wxString();
}

bool DamDoGridTable::IsBitPresent(int row, int col)
{
    return GetBit(row, col, DamDoBit_Present);
}

// A column below 0 also ends in -1, because GetBit answers false for it. Otherwise the result is
// the index of a state icon, in the order in which DamDo_CreateStateIcons added them.
int DamDoGridTable::GetBitImage(int row, int col)
{
    if (col > 7 || !GetBit(row, col, DamDoBit_PowerOnMask))
        return -1;
    return GetBit(row, col, DamDoBit_PowerOn) ? 1 : 0;
}

bool DamDoGridTable::GetBit(int row, int col, int kind)
{
    _damDoCard* c = DoCard(row);
    const uint8_t* byte = c && col >= 0 && col <= 7 ? ByteOf(*c, kind) : nullptr;
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    // Column 0 is the highest bit: for the byte 0xA0, columns 0 and 2 are true and the others
    // false. A bad row, column or kind gives false.
    return byte && (*byte >> (7 - col) & 1);
}

void DamDoGridTable::SetBit(int row, int col, bool value, int kind)
{
    _damDoCard* c = DoCard(row);
    // Only these two kinds may change; the present byte and the power-on mask are read here as
    // permissions. This test also ensures that ByteOf gives no null below.
    if (!c || col < 0 || col > 7 || (kind != DamDoBit_Current && kind != DamDoBit_PowerOn))
        return;
    const uint8_t mask = kind == DamDoBit_Current ? c->present : c->powerOnMask;
    // Column 2 gives 1 << 5 = 0x20: setting it turns 0x81 into 0xA1, and clearing it turns 0xA1
    // back into 0x81.
    const uint8_t bit = static_cast<uint8_t>(1u << (7 - col));
    if (!(mask & bit))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
        uint8_t& target = *ByteOf(*c, kind);
        target = value ? (target | bit) : static_cast<uint8_t>(target & ~bit);
    }
    // The lock is already released here. The posted choice event travels from the grid up to the
    // page, where DamPage::OnModified sets the modified flag; a change of a current bit posts
    // nothing, as it is no parameter edit.
    if (wxGrid* grid = GetView()) {
        GridRedrawRow(grid, row);
        if (kind == DamDoBit_PowerOn)
            wxPostEvent(grid->GetEventHandler(), wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
    }
}

wxBEGIN_EVENT_TABLE(DamDo, DamPage)
    EVT_GRID_CELL_LEFT_CLICK(DamDo::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(DamDo::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_CLICK(DamDo::OnLabelClick)
    EVT_GRID_LABEL_LEFT_DCLICK(DamDo::OnLabelClick)
    EVT_TOOL(ID_MONITOR_MODE, DamDo::OnModeSelect)
    EVT_UPDATE_UI(ID_MONITOR_MODE, DamDo::OnUpdateModeSelect)
wxEND_EVENT_TABLE()

DamDo::DamDo(wxWindow* parent, int id, int32_t blockId, int32_t param) : DamPage(parent, id)
{
    InitModulePage(blockId, param, cfgMachine().baseio.doname);
    m_DebugStep = DamDoMode_Monitor;
}

// Polling must end here and not only in the base destructor: the request callbacks use this
// object, and by then its own part would be gone.
DamDo::~DamDo()
{
    EndPolling();
}

_WidgetsPage* DamDo::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new DamDo(parent, id, blockId, param);
}

// Builds the controls once; a later call returns at once. CreateHeading has to come first because
// it installs the sizer that the grid is added to.
void DamDo::CreateControls()
{
    if (m_grid)
        return;
    CreateHeading(wxString::Format("%s: has %d channels digital output.", m_Title, DamDo_ChannelCount()), 550, true,
                  &m_heading);
    wxSizer* top = GetSizer();

    m_grid = new wxGrid_(this, 10143, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxHSCROLL | wxVSCROLL, "grid");
    if (DamDo_HasPowerOn())
        DamDo_CreateStateIcons(m_grid);
    m_grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer_, new wxGridCellBoolEditor);
    m_table = new DamDoGridTable;
    // The grid takes ownership of the table and deletes it; m_table is only a typed pointer to it.
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    for (int col = 8; col < m_grid->GetNumberCols(); ++col) {
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        m_grid->SetColAttr(col, attr);
    }
    m_grid->DisableDragRowSize();
    m_grid->AutoSize();
    m_grid->Bind(wxEVT_KEY_DOWN, &DamDo::OnGridKey, this);
    top->Add(m_grid, 0, wxALL, 5);
    // Comes after AutoSize, since it may still widen the labels to make room for the toolbar in
    // the corner.
    CreateToolBar(m_grid, 13);
    LoadFromDoc();
    m_grid->Enable(Editable());
}

// Reads the records anew from the live image. The page flags are saved and put back, so a reload
// leaves the modified state as it was.
void DamDo::LoadFromDoc()
{
    const uint32_t flags = m_Flags;
    DamDo_LoadRecords(DevParam_LiveImage());
    if (m_grid) {
        // The cells are read-only to the grid so that no cell editor opens; changes go through
        // ClickCell, which applies the rules of the mode.
        for (int row = 0; row < m_grid->GetNumberRows(); ++row)
            for (int col = 0; col < m_grid->GetNumberCols(); ++col)
                m_grid->SetReadOnly(row, col, true);
        m_grid->ForceRefresh();
    }
    g_PageVetoCount = 0;
    m_Flags = flags;
}

bool DamDo::Apply()
{
    DamDo_ApplyRecords(DevParam_LiveImage());
    return true;
}

bool DamDo::ParamComp()
{
    return DamDo_ParamComp(DevParam_LiveImage(), DevParam_RefImage());
}

// Makes one read request for each run of cards. The reply handler touches no window: it stores the
// data and, if DamDo_OnReadReply answers true, asks for a repaint on the page's thread.
void DamDo::BuildDebugReqs(DamRequestList& list)
{
    for (const DamRun& run : DamDo_CardRuns())
        list.push_back(DamRequest_Read(run, this, [this](DamRequest& r, const uint8_t* data) {
            if (DamDo_OnReadReply(r.first, r.count, data))
                AskRepaint();
        }));
}

// A start from the power-on mode falls back to the monitor mode; otherwise clicks would do
// nothing, as ClickCell edits power-on bits only while not monitoring.
void DamDo::OnMonitorStart()
{
    m_DebugStep = DamDoMode_Monitor;
    SetModeImage(13);
}

// Called after the worker has ended, so no late reply can fill in the live values again once they
// are cleared.
void DamDo::OnMonitorStopped()
{
    DamDo_ClearLive();
    m_grid->ForceRefresh();
}

void DamDo::Repaint()
{
    m_grid->ForceRefresh();
}

// Switches between the two modes and keeps the tool's picture in step. Without power-on values the
// page stays in the monitor mode.
void DamDo::NextMode()
{
    if (m_DebugStep == DamDoMode_Monitor) {
        if (!DamDo_HasPowerOn())
            return;
        m_DebugStep = DamDoMode_PowerOn;
        SetModeImage(10);
    } else {
        m_DebugStep = DamDoMode_Monitor;
        SetModeImage(13);
    }
}

void DamDo::OnModeSelect(wxCommandEvent&)
{
    if (!Monitoring())
        NextMode();
}

// Disables the tool in the same cases in which OnModeSelect and NextMode would do nothing.
void DamDo::OnUpdateModeSelect(wxUpdateUIEvent& event)
{
    event.Enable(DamDo_HasPowerOn() && !Monitoring());
}

// Column 0 is bit 7, hence 7 - col. If no request can be made nothing is sent, and the row is
// redrawn only when the link accepts the write.
void DamDo::Force(int row, int col)
{
    DamRequest write;
    if (!DamDo_MakeWriteReq(write, row, 7 - col, this))
        return;
    if (Link().Ask(write))
        GridRedrawRow(m_grid, row);
}

void DamDo::ClickCell(int row, int col, bool twice)
{
    m_grid->ClearSelection();
    if (m_table->IsBitCol(col)) {
        if (m_DebugStep == DamDoMode_Monitor && Monitoring()) {
            // A double click forces once: its first click has sent the write.
            if (!twice)
                Force(row, col);
        } else if (m_DebugStep == DamDoMode_PowerOn && !Monitoring()) {
            // Here `twice` is not looked at, so each click of a double click toggles the bit.
            // SetBit ignores bits outside the card's power-on mask.
            m_table->SetBit(row, col, !m_table->GetBit(row, col, DamDoBit_PowerOn), DamDoBit_PowerOn);
        }
    }
    m_grid->SetGridCursor(row, col);
}

// The event is not skipped, so the grid's own click handling does not run; that is why ClickCell
// clears the selection and moves the cursor itself.
void DamDo::OnCellLeftClick(wxGridEvent& event)
{
    ClickCell(event.GetRow(), event.GetCol(), false);
}

void DamDo::OnCellLeftDClick(wxGridEvent& event)
{
    ClickCell(event.GetRow(), event.GetCol(), true);
}

void DamDo::OnLabelClick(wxGridEvent& event)
{
    CloseEditor(m_grid);
    event.Veto();
}

// Space acts as a single click on the current bit cell. Other keys are skipped so that the grid
// still handles them, for example to move the cursor.
void DamDo::OnGridKey(wxKeyEvent& event)
{
    if (SpaceOnBitCell(m_grid, event)) {
        ClickCell(m_grid->GetGridCursorRow(), m_grid->GetGridCursorCol(), false);
        return;
    }
    event.Skip();
}
