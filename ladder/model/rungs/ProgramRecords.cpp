// The program records of the project stream: elements, rows, rungs and network
// lists; the same rung record serves undo steps. The symbols' and symbol tables'
// records are in ladder/model/symbols/SymbolRecords.cpp.
#include <memory>

#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/project/StreamText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "support/bytes/ByteIO.h"

namespace {

// Bytes of a format-1 rung between its format word and its counts.
constexpr size_t LegacyRungGap = 1026;
// Bytes of a column record.
constexpr size_t ColumnRecordSize = 8;

} // namespace

// Element.

bool CElement::Save(ByteWriter& out) const
{
    // Nothing is written for a type outside the table. Load refuses the same types, so a record
    // that is saved can pass its check.
    if (type_ < 0 || type_ >= ElemType_Count())
        return false;
    // The fixed head is 5 bytes, big-endian unlike the counts of rows and rungs: type 0x0012,
    // flags 1 and extra 3 give 00 12 01 00 03.
    out.u16be(static_cast<uint16_t>(type_));
    out.u8(static_cast<uint8_t>(flags_));
    out.u16be(static_cast<uint16_t>(extra_));
    // The reader takes the operand count from the type, so exactly that many
    // texts are written.
    const int count = static_cast<int>(ElemDesc_GetOperandCount(type_));
    for (int i = 0; i < count; ++i) {
        // A missing operand is written as an empty text, so the number of texts still matches what
        // Load derives from the type.
        const CElementParam* p = GetParam(i);
        if (!WriteStreamText(out, p ? p->GetText() : wxString()))
            return false;
    }
    return true;
}

bool CElement::Load(ByteReader& in)
{
    uint8_t head[5];
    // The head is read and its type checked before any member changes, so a short or unknown head
    // leaves the element as it was.
    if (!in.bytes(head, sizeof head))
        return false;
    const int type = Get16BE(head);
    if (type >= ElemType_Count())
        return in.fail();
    DeleteParams();
    type_ = type;
    flags_ = head[2];
    extra_ = Get16BE(head + 3);
    // The box pointer is not part of the record. CRung::BindCells looks it up again once the rows
    // are in the grid.
    boxOwner_ = nullptr;
    const int count = static_cast<int>(ElemDesc_GetOperandCount(type));
    for (int i = 0; i < count; ++i) {
        wxString text;
        // An element without all its operands breaks the grid's invariants.
        if (!ReadStreamText(in, text))
            return false;
        // The operand kind is derived from type and position, not stored. The text has to be set
        // before Parse works on it.
        auto* p = new CElementParam(ElemDesc_OperandKind(type, i), this);
        p->SetText(text);
        p->Parse();
        params_.push_back(p);
    }
    return true;
}

// Row.

bool CRungRow::Save(ByteWriter& out) const
{
    out.u32le(static_cast<uint32_t>(elements_.size()));
    for (const CElement* e : elements_)
        if (!e->Save(out))
            return false;
    return true;
}

bool CRungRow::Load(ByteReader& in)
{
    DropElements();
    const uint32_t count = in.u32le();
    if (!in.ok())
        return false;
    // Every element sits in a column record of the rung.
    const int columns = rung_ ? rung_->GetColumnCount() : 0;
    if (count > static_cast<uint32_t>(columns))
        return in.fail();
    for (uint32_t j = 0; j < count; ++j) {
        // The unique_ptr frees a cell whose record fails, while the cells read before it stay in
        // the row. Init ties the cell to its row and column; Load then replaces the type and flags
        // given here.
        auto e = std::make_unique<CElement>();
        e->Init(ElemId::FREE, this, rung_->GetColumnCell(static_cast<int>(j)), ElemLink::Rail);
        if (!e->Load(in))
            return false;
        elements_.push_back(e.release());
    }
    Changed();
    return true;
}

// Rung.

bool CRung::Save(ByteWriter& out)
{
    // Refreshes savedColumns_ and savedRows_ from the grid, which is why saving a rung is not
    // const.
    FillSavedCounts();
    out.u16le(RecordFormat);
    out.u32le(static_cast<uint32_t>(savedColumns_));
    out.u32le(static_cast<uint32_t>(savedRows_));
    out.u32le(static_cast<uint32_t>(reserved_));
    // Column records go out as zeros, 96 bytes for 12 columns. Widths are therefore not kept, and
    // Load gives each column the contact width.
    out.zeros(ColumnRecordSize * columns_.size());
    for (const CRungRow* row : rows_)
        if (!row->Save(out))
            return false;
    return head_->Save(out) && WriteStreamText(out, title_->GetText());
}

bool CRung::Load(ByteReader& in)
{
    ClearGrid();
    const uint16_t format = in.u16le();
    if (!in.ok())
        return false;
    if (format == 0)
        return in.fail();
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t word = 0;
    // Format 1 has a gap before its counts and no third word, so word stays 0. Formats from 2 up
    // are read with the layout Save writes.
    if (format == 1) {
        in.skip(LegacyRungGap);
        columns = in.u32le();
        rows = in.u32le();
    } else {
        columns = in.u32le();
        rows = in.u32le();
        word = in.u32le();
    }
    if (!in.ok())
        return false;
    // Checked while still unsigned: a count such as 0xFFFFFFFF would turn negative in the casts
    // below and slip past a signed upper limit.
    if (columns > static_cast<uint32_t>(MaxColumns) || rows > static_cast<uint32_t>(MaxRows))
        return in.fail();
    SetSavedCounts(static_cast<int>(columns), static_cast<int>(rows), static_cast<int>(word));
    const int width = LadderLayoutMetrics().ContactWidth();
    // The columns must exist before the rows, because CRungRow::Load measures its cell count
    // against them and takes their records for its cells.
    for (uint32_t j = 0; j < columns; ++j)
        if (!in.skip(ColumnRecordSize) || !AppendColumn(width))
            return false;
    // The rows go in as they are read and their cells are bound once, at the end.
    bool rowsRead = true;
    for (uint32_t i = 0; i < rows && rowsRead; ++i) {
        auto row = std::make_unique<CRungRow>(this);
        rowsRead = row->Load(in);
        if (rowsRead) {
            rows_.push_back(row.release());
            OnRowCells(rows_.back());
        }
    }
    // Also done when a row failed, so that the rows already taken in have bound cells before false
    // is returned.
    BindCells();
    OnGridChanged();
    if (!rowsRead)
        return false;
    wxString comment;
    if (!head_->Load(in) || !ReadStreamText(in, comment))
        return false;
    title_->SetText(comment);
    return true;
}

// Network list.

bool CNetworkList::Save(ByteWriter& out) const
{
    out.u32le(static_cast<uint32_t>(rungs_.size()));
    for (CRung* rung : rungs_)
        if (!rung->Save(out))
            return false;
    out.u32le(static_cast<uint32_t>(symbols_.GetCount()));
    for (const CSymbol* s : symbols_.Symbols())
        if (!s->Save(out))
            return false;
    return true;
}

bool CNetworkList::Load(ByteReader& in)
{
    Clear();
    const uint32_t rungs = in.u32le();
    if (!in.ok())
        return false;
    for (uint32_t i = 0; i < rungs; ++i) {
        // The rung gets its list at once but joins rungs_ only after a full read; a failed one is
        // freed here.
        auto rung = std::make_unique<CRung>(this);
        if (!rung->Load(in))
            return false;
        rungs_.push_back(rung.release());
    }
    Renumber();
    DropAnalysis();
    LayoutRungs();
    const uint32_t symbols = in.u32le();
    if (!in.ok())
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < symbols && ok; ++i) {
        auto s = std::make_unique<CSymbol>();
        ok = s->Load(in);
        if (ok)
            symbols_.Append(s.release());
    }
    // Runs after a failed symbol too, since the symbols appended before it stay in the hash.
    symbols_.Rebuild();
    return ok;
}
