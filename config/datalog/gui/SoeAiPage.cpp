/*
 * Edits the event recording limits of the analogue inputs and the two ranges that map the channels
 * onto data areas. LoadFromDoc decodes the live block into the range controls and the grid's
 * table, RefreshRanges derives the second range and the row names from them, and Apply gathers
 * both and writes the block back. The table reports a user's edit by queueing a choice event to
 * the page, which sets the Modified flag that enables the Apply button. CreateControls has to run
 * before the rest, since it makes the controls and the table.
 */
#include "config/datalog/gui/SoeAiPage.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/grid/GridPanel.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

constexpr int kScreenReserve = 420;

} // namespace

SOEAiGridTable::SOEAiGridTable() : m_names(SoeAi_InitialNames())
{
    // Both enables start off with limits of 1000 and 500, which a row shows until SetChannel
    // replaces them.
    for (SoeAiChannel& c : m_channels)
        c = {false, false, 1000, 500};
}

wxString SOEAiGridTable::GetValue(int row, int col)
{
    if (row < 0 || row >= m_rows)
        return wxString();
    switch (col) {
    case ColName:
        return m_names[static_cast<size_t>(row)];
    case ColHigh:
        return wxString::Format("%d", m_channels[row].high);
    case ColLow:
        return wxString::Format("%d", m_channels[row].low);
    default:
        // The check columns use the text form wxGrid expects of a bool: "1" for true and an empty
        // string for false.
        return GetValueAsBool(row, col) ? "1" : "";
    }
}

// No column is edited as text: limits arrive through SetValueAsLong, checks through
// SetValueAsBool, and the name column is read-only.
void SOEAiGridTable::SetValue(int, int, const wxString&)
{
    wxFAIL_MSG("unexpected column");
}

wxString SOEAiGridTable::GetTypeName(int, int col)
{
    if (col == ColName)
        return wxGRID_VALUE_STRING;
    if (col >= ColEnable && col <= ColLowEnable)
        return wxGRID_VALUE_BOOL;
    if (col == ColHigh || col == ColLow)
        return wxGRID_VALUE_NUMBER;
    wxFAIL_MSG("unknown column");
    return wxString();
}

bool SOEAiGridTable::CanGetValueAs(int row, int col, const wxString& typeName)
{
    // Only the exact type matches, which leads the grid's number and bool editors to the typed
    // accessors instead of the text ones.
    return typeName == GetTypeName(row, col);
}

bool SOEAiGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

long SOEAiGridTable::GetValueAsLong(int row, int col)
{
    if (row < 0 || row >= m_rows || (col != ColHigh && col != ColLow)) {
        wxFAIL_MSG("unexpected column");
        return -1;
    }
    return col == ColHigh ? m_channels[row].high : m_channels[row].low;
}

void SOEAiGridTable::SetValueAsLong(int row, int col, long value)
{
    if (row < 0 || row >= m_rows || (col != ColHigh && col != ColLow)) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    (col == ColHigh ? m_channels[row].high : m_channels[row].low) = static_cast<int32_t>(value);
    // Queued, so the page handles it after the editor has finished with the cell. Before SetTable
    // there is no view and therefore no event.
    if (wxGrid* grid = GetView())
        wxQueueEvent(grid->GetParent(), new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

bool SOEAiGridTable::GetValueAsBool(int row, int col)
{
    if (row < 0 || row >= m_rows)
        return false;
    const SoeAiChannel& c = m_channels[row];
    switch (col) {
    case ColEnable:
        // This column has no storage of its own: it reads ticked as soon as one of the two limits
        // is enabled.
        return c.highEnable || c.lowEnable;
    case ColHighEnable:
        return c.highEnable;
    case ColLowEnable:
        return c.lowEnable;
    default:
        return false;
    }
}

void SOEAiGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (row < 0 || row >= m_rows || !IsCheckColumn(col)) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    SoeAiChannel& c = m_channels[row];
    // The common enable writes both flags. With only the high limit on, the cell reads ticked, so
    // a click writes false and clears both; the next click turns both on, not just the high one.
    if (col == ColEnable || col == ColHighEnable)
        c.highEnable = value;
    if (col == ColEnable || col == ColLowEnable)
        c.lowEnable = value;
    if (wxGrid* grid = GetView()) {
        // One edit can change up to three check cells of the row, so the whole grid is redrawn.
        grid->ForceRefresh();
        wxQueueEvent(grid->GetParent(), new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
    }
}

wxString SOEAiGridTable::GetRowLabelValue(int row)
{
    return wxString::Format(_("CH%d"), row);
}

wxString SOEAiGridTable::GetColLabelValue(int col)
{
    // wxTRANSLATE only marks the texts for extraction. The lookup happens on each call, so the
    // static array does not freeze a language.
    static const char* const titles[ColCount] = {wxTRANSLATE("Name"),  wxTRANSLATE("ch en"), wxTRANSLATE("H en"),
                                                 wxTRANSLATE("L en"),  wxTRANSLATE("H val"), wxTRANSLATE("L val")};
    return col >= 0 && col < ColCount ? wxGetTranslation(titles[col]) : wxString();
}

void SOEAiGridTable::SetRowCount(int rows)
{
    // m_rows never exceeds the length of m_channels, so the row checks in the accessors also keep
    // the array index in bounds.
    m_rows = std::clamp(rows, 0, SoeAi_Channels);
}

void SOEAiGridTable::SetRanges(const SoeAiRanges& ranges)
{
    m_ranges = ranges;
    // Uses m_rows, so SetRowCount has to come first. The copy overwrites the front of m_names
    // without growing it: the new list must not be longer, and names past it stay as they were.
    const std::vector<wxString> names = SoeAi_RowNames(cfgMachine().soe, ranges, m_rows);
    std::copy(names.begin(), names.end(), m_names.begin());
}

SoeAiChannel SOEAiGridTable::GetChannel(int row) const
{
    if (row < 0 || row >= SoeAi_Channels)
        return SoeAiChannel();
    SoeAiChannel c = m_channels[row];
    // Only the returned copy loses its enables. The table keeps the ticks, so they count again
    // once a change of the ranges gives the row a name.
    if (m_names[static_cast<size_t>(row)] == "<None>")
        c.highEnable = c.lowEnable = false;
    return c;
}

void SOEAiGridTable::SetChannel(int row, const SoeAiChannel& channel)
{
    // Sends no event and redraws nothing, so loading channels does not mark the page modified; the
    // caller refreshes the grid.
    if (row >= 0 && row < SoeAi_Channels)
        m_channels[row] = channel;
}

// The choice entry takes any id because it serves both the area choices and the events queued by
// the table. Single and double clicks share handlers, so the second of two quick clicks on a check
// cell toggles it as well.
wxBEGIN_EVENT_TABLE(soeai, _WidgetsPage)
    EVT_UPDATE_UI(wxID_APPLY, soeai::OnUpdateApply)
    EVT_BUTTON(wxID_APPLY, soeai::OnApplyClick)
    EVT_CHOICE(wxID_ANY, soeai::OnChoice)
    EVT_SPINCTRL(wxID_ANY, soeai::OnSpinCtrl)
    EVT_GRID_CELL_LEFT_CLICK(soeai::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(soeai::OnCellLeftClick)
    EVT_GRID_LABEL_LEFT_DCLICK(soeai::OnLabelLeftClick)
    EVT_GRID_LABEL_LEFT_CLICK(soeai::OnLabelLeftClick)
wxEND_EVENT_TABLE()

soeai::soeai(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, wxTRANSLATE("soeai"));
}

_WidgetsPage* soeai::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new soeai(parent, id, blockId, param);
}

int soeai::OffsetMax(const wxChoice* area, int count) const
{
    // The limit depends on the area and on the channel count, so callers set the offset's range
    // again whenever either changes.
    return SoeAi_OffsetMax(cfgMachine().soe, area->GetSelection(), count);
}

void soeai::CreateControls()
{
    // The grid doubles as the mark that the controls exist; a second call must not build them
    // again.
    if (m_grid)
        return;
    const SoeCfg& soe = cfgMachine().soe;
    m_channels = SoeAi_ChannelCount(soe);
    // The position in this list is the area number: RefreshRanges and Apply take the selection as
    // the index into soe.aiAreas. The clamp keeps that index within 0 to 2.
    wxArrayString areas;
    for (int i = 0; i < std::clamp(soe.aiAreaCount, 0, 3); ++i)
        areas.Add(soe.aiAreas[i].name);

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    top->Add(header, 0, wxEXPAND | wxALL, 5);
    header->AddStretchSpacer();
    header->Add(new wxBitmapButton(this, wxID_COPY, myXpm_GetBitmap16(MainImage_Copy)), 0, wxALL, 5);
    header->Add(new wxBitmapButton(this, wxID_PASTE, myXpm_GetBitmap16(MainImage_Paste)), 0, wxALL, 5);
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    header->Add(m_apply, 0, wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("32 channel "));
    m_box = box->GetStaticBox();
    top->Add(box, 0, wxEXPAND | wxALL, 5);
    auto* grid = new wxFlexGridSizer(4, wxSize(5, 5));
    box->Add(grid, 0, wxALL, 5);
    const wxSize width(FromDIP(150), -1);
    // An empty first cell puts the three titles above the input columns and leaves the label
    // column without one.
    grid->Add(5, 5);
    for (const char* title : {wxTRANSLATE("channel count"), wxTRANSLATE("Memory type"), wxTRANSLATE("Offset")})
        grid->Add(new wxStaticText(m_box, SoeAiId::Label, wxGetTranslation(title)));
    m_label1 = new wxStaticText(m_box, SoeAiId::Label, "chn0-xx", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    grid->Add(m_label1, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    m_count1 = new wxSpinCtrl(m_box, SoeAiId::Count1, wxEmptyString, wxDefaultPosition, width, wxSP_ARROW_KEYS, 0,
                              10000, 0);
    grid->Add(m_count1);
    m_area1 = new wxChoice(m_box, SoeAiId::Area1, wxDefaultPosition, width, areas);
    grid->Add(m_area1);
    m_offset1 = new wxSpinCtrl(m_box, SoeAiId::Offset1, wxEmptyString, wxDefaultPosition, width, wxSP_ARROW_KEYS, 0,
                               10000, 0);
    grid->Add(m_offset1);
    m_label2 = new wxStaticText(m_box, SoeAiId::Label, "chnxx-xx", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    grid->Add(m_label2, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    // The count is derived, never typed, hence disabled. With 32 channels the first range's
    // minimum of 1 leaves at most 31 here.
    m_count2 = new wxSpinCtrl(m_box, SoeAiId::Count2, wxEmptyString, wxDefaultPosition, width, wxSP_ARROW_KEYS, 0,
                              31, 0);
    m_count2->Disable();
    grid->Add(m_count2);
    m_area2 = new wxChoice(m_box, SoeAiId::Area2, wxDefaultPosition, width, areas);
    grid->Add(m_area2);
    m_offset2 = new wxSpinCtrl(m_box, SoeAiId::Offset2, wxEmptyString, wxDefaultPosition, width, wxSP_ARROW_KEYS, 0,
                               10000, 0);
    grid->Add(m_offset2);

    CreateGrid();
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    m_box->SetLabel(wxString::Format(_("%d channels"), m_channels));
    // The minimum is 1, but drops to 0 for a model without channels, so it cannot exceed the
    // maximum.
    m_count1->SetRange(std::min(1, m_channels), m_channels);
    m_area1->SetSelection(areas.empty() ? wxNOT_FOUND : 0);
    m_area2->SetSelection(areas.empty() ? wxNOT_FOUND : 0);
    // Comes last because loading writes into the controls, the table and the grid made above.
    LoadFromDoc();
}

// Measures the columns with a temporary panel, then builds the real grid and caps its height to
// the screen.
void soeai::CreateGrid()
{
    wxArrayString samples;
    for (const char* s : {"AIW99999W", "通道使能W", "高使能W", "低使能W", "高越限值WWWW", "低越限值WWWW"})
        samples.Add(wxString::FromUTF8(s));
    const wxString rowSample = wxString::FromUTF8("通道999");
    int widths[SOEAiGridTable::ColCount] = {}, firstWidth = 0, dataWidth = 0, rowHeight = 0;
    {
        // The panel lives only inside this block. It turns the sample texts into sizes and is gone
        // before the real grid is created.
        CGridPanel_my measure(this, samples, rowSample.wc_str());
        for (int i = 0; i < SOEAiGridTable::ColCount; ++i)
            widths[i] = measure.GetColWidth(i);
        firstWidth = measure.GetFirstColWidth();
        dataWidth = measure.GetDataWidth();
        rowHeight = measure.GetRowHeight();
    }
    m_table = new SOEAiGridTable;
    m_table->SetRowCount(m_channels);
    // Provisional ranges that give the rows names before AutoSize; LoadFromDoc puts the stored
    // ones in their place. The row count is set first because the names are made for m_rows rows.
    m_table->SetRanges({1, m_channels - 1, 0, 0, 0, 0});
    // A window that is on no display gives wxNOT_FOUND, and display 0 is used instead.
    const int screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                     : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                           .GetGeometry()
                           .GetHeight();
    // On a screen 1080 high the grid may take 1080 - 420 = 660. With 32 channels and a row height
    // of 20, 32 * 22 = 704 is more, so the height is fixed at 660 and the rows scroll.
    const bool tall = m_channels * (rowHeight + 2) > screen - kScreenReserve;
    const wxSize size = tall ? wxSize(dataWidth + 56, screen - kScreenReserve) : wxDefaultSize;
    m_grid = new wxGrid(this, SoeAiId::Grid, wxDefaultPosition, size, wxHSCROLL | wxVSCROLL, "grid");
    m_grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer, new wxGridCellBoolEditor);
    // Passing true hands the table to the grid, which deletes it; m_table is only a borrowed
    // pointer and must not be deleted here.
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    m_grid->AutoSize();
    // Has to follow AutoSize, which would otherwise replace the measured widths.
    for (int i = 0; i < SOEAiGridTable::ColCount; ++i)
        m_grid->SetColSize(i, widths[i]);
    m_grid->SetRowLabelSize(firstWidth);
    m_grid->DisableDragRowSize();
    m_grid->ForceRefresh();
    auto* attr = new wxGridCellAttr;
    attr->SetReadOnly();
    // The grid takes over the attribute's reference, so it is not released here.
    m_grid->SetColAttr(SOEAiGridTable::ColName, attr);
    if (tall)
        m_grid->SetMinSize(size);
}

// Brings everything that depends on the range controls up to date: second count, labels, state of
// the second area and offset, and row names. It uses the controls without null checks, so they
// must exist.
void soeai::RefreshRanges()
{
    const int count1 = m_count1->GetValue();
    // The second range is whatever the first leaves over: of 32 channels, a first count of 20
    // leaves 12.
    const int count2 = std::max(0, m_channels - count1);
    m_count2->SetValue(count2);
    m_label1->SetLabel(SoeAi_Range1Label(count1));
    // The second range can be set only while channels remain for it and the first area is past
    // entry 0. Otherwise its area goes back to entry 0 and its offset range shrinks to 0; a later
    // change of the second area or the first count opens that range again.
    if (count2 != 0 && m_area1->GetSelection() > 0) {
        m_area2->Enable();
        m_offset2->Enable();
    } else {
        m_area2->Disable();
        m_offset2->Disable();
        if (!m_area2->IsEmpty())
            m_area2->SetSelection(0);
        m_offset2->SetRange(0, 0);
    }
    m_label2->SetLabel(SoeAi_Range2Label(count1, count2, m_channels));
    SoeAiRanges r;
    r.count1 = count1;
    r.count2 = count2;
    // An empty area list gives a selection of -1, which is turned into 0 here.
    r.area1 = std::max(0, m_area1->GetSelection());
    r.area2 = std::max(0, m_area2->GetSelection());
    r.offset1 = m_offset1->GetValue();
    r.offset2 = m_offset2->GetValue();
    m_table->SetRanges(r);
    m_grid->ForceRefresh();
}

void soeai::LoadFromDoc()
{
    if (!m_grid)
        return;
    // Put back at the end, so whatever handlers set while the controls are filled is undone, and a
    // Modified mark from before the load survives.
    const uint32_t flags = m_Flags;
    uint8_t bytes[SoeAi_Bytes] = {};
    if (!LiveBlock_Read(m_BlockId, bytes))
        return;
    const SoeAiBlock block = SoeAi_Decode(bytes);
    const SoeCfg& soe = cfgMachine().soe;
    // An area number the model does not list is reported and shown as another entry. Apply writes
    // the shown entry, so applying the page replaces the stored number.
    for (int stored : {block.ranges.area1, block.ranges.area2})
        if (SoeAi_Area(soe, stored) != stored)
            wxLogMessage(_("soe.ai: data area %d is not in the model's list; shown as entry 0."), stored);
    m_count1->SetValue(block.ranges.count1);
    if (!m_area1->IsEmpty())
        m_area1->SetSelection(SoeAi_Area(soe, block.ranges.area1));
    // The range goes before the value, because a spin control cuts a value to its current range
    // and a larger stored offset would be lost. Count and area come earlier still, as the range is
    // worked out from them.
    m_offset1->SetRange(0, OffsetMax(m_area1, m_count1->GetValue()));
    m_offset1->SetValue(block.ranges.offset1);
    m_count2->SetValue(block.ranges.count2);
    if (!m_area2->IsEmpty())
        m_area2->SetSelection(SoeAi_Area(soe, block.ranges.area2));
    m_offset2->SetRange(0, OffsetMax(m_area2, m_count2->GetValue()));
    m_offset2->SetValue(block.ranges.offset2);
    for (int i = 0; i < m_channels; ++i)
        m_table->SetChannel(i, block.channels[i]);
    // Replaces the stored second count by the remainder of the first and renames the rows to match
    // the loaded ranges.
    RefreshRanges();
    g_PageVetoCount = 0;
    m_Flags = flags;
}

bool soeai::Apply()
{
    SoeAiBlock block;
    block.ranges = {m_count1->GetValue(),
                    m_count2->GetValue(),
                    std::max(0, m_area1->GetSelection()),
                    std::max(0, m_area2->GetSelection()),
                    m_offset1->GetValue(),
                    m_offset2->GetValue()};
    for (int i = 0; i < m_channels; ++i)
        block.channels[i] = m_table->GetChannel(i);
    uint8_t bytes[SoeAi_Bytes];
    SoeAi_Encode(block, m_channels, bytes);
    return LiveBlock_Write(m_BlockId, bytes);
}

void soeai::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void soeai::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable((m_Flags & WidgetsPage_Modified) != 0);
}

void soeai::OnChoice(wxCommandEvent& event)
{
    m_Flags |= WidgetsPage_Modified;
    // The table's queued events carry no object and only set the flag. The null test keeps them
    // from matching an area control that does not exist.
    if (event.GetEventObject() == m_area1 && m_area1) {
        m_offset1->SetRange(0, OffsetMax(m_area1, m_count1->GetValue()));
        RefreshRanges();
    } else if (event.GetEventObject() == m_area2 && m_area2) {
        m_offset2->SetRange(0, OffsetMax(m_area2, m_count2->GetValue()));
        RefreshRanges();
    }
}

void soeai::OnSpinCtrl(wxSpinEvent& event)
{
    m_Flags |= WidgetsPage_Modified;
    if (event.GetEventObject() == m_count1) {
        const int count1 = m_count1->GetValue();
        m_offset1->SetRange(0, OffsetMax(m_area1, count1));
        // m_count2 still holds the old count here, so the remainder is computed afresh. If the
        // first count of 32 channels falls from 20 to 8, the second offset is limited for 24
        // channels. RefreshRanges follows, so it reads offsets already cut to the new limits.
        m_offset2->SetRange(0, OffsetMax(m_area2, std::max(0, m_channels - count1)));
        RefreshRanges();
    } else if (event.GetEventObject() == m_offset1 || event.GetEventObject() == m_offset2) {
        RefreshRanges();
    }
    event.Skip();
}

// The event is not skipped, so the grid's own click handling does not run. The cursor is therefore
// moved by hand, and a check cell toggles at once without opening an editor.
void soeai::OnCellLeftClick(wxGridEvent& event)
{
    if (m_grid->IsSelection())
        m_grid->ClearSelection();
    m_grid->SetGridCursor(event.GetRow(), event.GetCol());
    if (m_table->IsCheckColumn(event.GetCol())) {
        m_table->SetValueAsBool(event.GetRow(), event.GetCol(), !m_table->GetValueAsBool(event.GetRow(), event.GetCol()));
        m_grid->ForceRefresh();
    }
}

void soeai::OnLabelLeftClick(wxGridEvent& event)
{
    if (m_grid->IsSelection())
        m_grid->ClearSelection();
    // Closing an open limit editor stores its value in the table first.
    if (m_grid->IsCellEditControlShown())
        m_grid->DisableCellEditControl();
    // Keeps the grid from selecting the whole row or column.
    event.Veto();
}

bool soeai::_Copy()
{
    return PageCopy_Copy(*this, PageClip_SoeAiFormat);
}

bool soeai::CanPaste()
{
    return PageCopy_CanPaste(PageClip_SoeAiFormat);
}

bool soeai::_Paste()
{
    // The paste writes to the live block at once, without waiting for Apply, and fills the
    // controls again through LoadFromDoc.
    return PageCopy_Paste(*this, PageClip_SoeAiFormat);
}
