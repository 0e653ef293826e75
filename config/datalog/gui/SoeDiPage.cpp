/*
 * Edits one byte of event recording enables per digital input channel, as a row of eight check
 * cells with a cell for the whole byte and a text of its value. LoadFromDoc copies the live block
 * into the table's bytes and Apply encodes them back. A toggled cell changes its byte and queues a
 * choice event to the page, which sets the Modified flag that enables the Apply button.
 * CreateControls comes first, because the other steps work on the grid and table it makes.
 */
#include "config/datalog/gui/SoeDiPage.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/datalog/PageClipRecord.h"
#include "config/datalog/SoeBlocks.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/grid/MonitorGrid.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

// Tells the page of an edit through the event queue, so it is handled after the table call has
// returned. A table not yet attached to a grid has no view and stays silent.
void Notify(wxGridTableBase* table)
{
    if (wxGrid* grid = table->GetView())
        if (wxWindow* page = grid->GetParent())
            wxQueueEvent(page, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

} // namespace

wxString SOEDiGridTable::GetValue(int row, int col)
{
    if (row < 0 || row >= m_rows)
        return wxString();
    if (col == ColName)
        return m_names[static_cast<size_t>(row)];
    if (col == ColBits)
        return SoeDi_BitsText(m_bits[row]);
    // Check cells have no text: the grid reads them through GetValueAsBool, which CanGetValueAs
    // offers for them.
    return wxString();
}

void SOEDiGridTable::SetValue(int, int, const wxString&)
{
    wxFAIL_MSG("unexpected column");
}

wxString SOEDiGridTable::GetTypeName(int, int col)
{
    // The two text columns are picked out first, so that the range test below can take all the
    // others as check cells.
    if (col == ColName || col == ColBits)
        return wxGRID_VALUE_STRING;
    if (col >= 0 && col < ColCount)
        return wxGRID_VALUE_BOOL;
    wxFAIL_MSG("unknown column");
    return wxString();
}

bool SOEDiGridTable::CanGetValueAs(int row, int col, const wxString& typeName)
{
    return typeName == GetTypeName(row, col);
}

bool SOEDiGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

bool SOEDiGridTable::GetValueAsBool(int row, int col)
{
    if (row < 0 || row >= m_rows)
        return false;
    // Ticked when at least one bit is set, not only when all eight are.
    if (col == ColAll)
        return m_bits[row] != 0;
    if (col >= ColBit7 && col <= ColBit0)
        return (m_bits[row] >> (ColBit0 - col)) & 1;
    // Columns run from bit 7 down to bit 0, so the bit number is the distance to ColBit0: three
    // columns to its left is bit 3, which reads true for a byte of 0x08.
    return false;
}

void SOEDiGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (row < 0 || row >= m_rows || !IsCheckColumn(col)) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    if (col == ColAll) {
        // A byte of 0x10 shows this cell ticked, so a click clears it to 0x00, and only the next
        // click sets 0xFF.
        m_bits[row] = value ? 0xFF : 0x00;
    } else {
        const uint8_t bit = static_cast<uint8_t>(1u << (ColBit0 - col));
        // Setting bit 3 of 0x01 gives 0x09, and clearing it gives 0x01 again. The operators work
        // in int, hence the cast back to a byte.
        m_bits[row] = static_cast<uint8_t>(value ? m_bits[row] | bit : m_bits[row] & ~bit);
    }
    // The byte's text and the cell for all bits change along with a single bit, so more than the
    // clicked cell is redrawn.
    if (GetView())
        GetView()->ForceRefresh();
    Notify(this);
}

wxString SOEDiGridTable::GetColLabelValue(int col)
{
    switch (col) {
    case ColName:
        return _("Name");
    case ColAll:
        return _("selete all");
    case ColBits:
        return _("bits val");
    default:
        return col >= ColBit7 && col <= ColBit0 ? wxString::Format("%d", ColBit0 - col) : wxString();
    }
}

void SOEDiGridTable::SetChannels(int count)
{
    m_names = SoeDi_ChannelNames(cfgMachine().soe, count);
    // The rows follow the names actually returned, not the count asked for, so a row always has a
    // name to show.
    m_rows = static_cast<int>(m_names.size());
}

wxBEGIN_EVENT_TABLE(soedi, _WidgetsPage)
    EVT_UPDATE_UI(wxID_APPLY, soedi::OnUpdateApply)
    EVT_BUTTON(wxID_APPLY, soedi::OnApplyClick)
    EVT_CHOICE(wxID_ANY, soedi::OnChoice)
    EVT_GRID_CELL_LEFT_CLICK(soedi::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(soedi::OnCellLeftClick)
    EVT_GRID_LABEL_LEFT_DCLICK(soedi::OnLabelLeftClick)
    EVT_GRID_LABEL_LEFT_CLICK(soedi::OnLabelLeftClick)
wxEND_EVENT_TABLE()

soedi::soedi(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, wxTRANSLATE("soedi"));
}

_WidgetsPage* soedi::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new soedi(parent, id, blockId, param);
}

void soedi::CreateControls()
{
    if (m_grid)
        return;
    m_channels = SoeDi_ChannelCount(cfgMachine().soe);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    top->Add(header, 0, wxEXPAND | wxALL, 5);
    // The text is provisional and is replaced at the end, once the layout is done.
    m_caption = new wxStaticText(this, SoeDiId::Caption, _("12 channel di soe, total 96 bit."), wxDefaultPosition,
                                 wxSize(FromDIP(370), -1));
    header->Add(m_caption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->AddStretchSpacer();
    header->Add(new wxBitmapButton(this, wxID_COPY, myXpm_GetBitmap16(MainImage_Copy)), 0, wxALL, 5);
    header->Add(new wxBitmapButton(this, wxID_PASTE, myXpm_GetBitmap16(MainImage_Paste)), 0, wxALL, 5);
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    header->Add(m_apply, 0, wxALL, 5);

    m_grid = new wxGrid(this, SoeDiId::Grid, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "grid");
    m_grid->RegisterDataType(wxGRID_VALUE_BOOL, new wxGridCellBoolRenderer, new wxGridCellBoolEditor);
    m_table = new SOEDiGridTable;
    // Comes before SetTable, because the grid takes the row count when the table is attached.
    m_table->SetChannels(m_channels);
    m_grid->SetTable(m_table, true, wxGrid::wxGridSelectCells);
    m_grid->AutoSize();
    for (int col : {SOEDiGridTable::ColName, SOEDiGridTable::ColBits}) {
        // Each column gets an attribute of its own, since SetColAttr takes over the reference it
        // is given.
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly();
        m_grid->SetColAttr(col, attr);
    }
    m_grid->DisableDragRowSize();
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    // Each channel is one byte: 12 channels make 96 bits.
    m_caption->SetLabel(wxString::Format(_("%d channel di soe, total %d bit."), m_channels, 8 * m_channels));
    LoadFromDoc();
}

void soedi::LoadFromDoc()
{
    if (!m_grid)
        return;
    // Restored below, so a load neither sets nor clears the page's Modified mark.
    const uint32_t flags = m_Flags;
    uint8_t bytes[SoeDi_Bytes] = {};
    if (!LiveBlock_Read(m_BlockId, bytes))
        return;
    for (int i = 0; i < m_table->GetNumberRows(); ++i)
        m_table->Bits(i) = bytes[i];
    m_grid->ForceRefresh();
    g_PageVetoCount = 0;
    m_Flags = flags;
}

bool soedi::Apply()
{
    std::vector<uint8_t> bits;
    // Collects one byte per shown row; the encoder also gets the channel count, as the block has a
    // fixed size.
    for (int i = 0; i < m_table->GetNumberRows(); ++i)
        bits.push_back(m_table->Bits(i));
    uint8_t bytes[SoeDi_Bytes];
    SoeDi_Encode(bits, m_channels, bytes);
    return LiveBlock_Write(m_BlockId, bytes);
}

void soedi::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void soedi::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable((m_Flags & WidgetsPage_Modified) != 0);
}

// The event comes from the table's Notify, so a toggled cell is what marks the page modified.
void soedi::OnChoice(wxCommandEvent&)
{
    m_Flags |= WidgetsPage_Modified;
}

// Without a Skip the grid does not act on the click itself: the cursor is set here, and a check
// cell flips on the first click.
void soedi::OnCellLeftClick(wxGridEvent& event)
{
    if (m_grid->IsSelection())
        m_grid->ClearSelection();
    m_grid->SetGridCursor(event.GetRow(), event.GetCol());
    if (m_table->IsCheckColumn(event.GetCol())) {
        m_table->SetValueAsBool(event.GetRow(), event.GetCol(), !m_table->GetValueAsBool(event.GetRow(), event.GetCol()));
        GridRedrawRow(m_grid, event.GetRow());
    }
}

void soedi::OnLabelLeftClick(wxGridEvent& event)
{
    if (m_grid->IsSelection())
        m_grid->ClearSelection();
    if (m_grid->IsCellEditControlShown())
        m_grid->DisableCellEditControl();
    // The veto stops the grid from selecting the row or column of the label.
    event.Veto();
}

bool soedi::_Copy()
{
    return PageCopy_Copy(*this, PageClip_SoeDiFormat);
}

bool soedi::CanPaste()
{
    return PageCopy_CanPaste(PageClip_SoeDiFormat);
}

bool soedi::_Paste()
{
    // Pasted bytes go into the live block directly and reach the table through LoadFromDoc,
    // replacing edits not yet applied.
    return PageCopy_Paste(*this, PageClip_SoeDiFormat);
}
