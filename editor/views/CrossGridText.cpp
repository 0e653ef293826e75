/*
 * Answers a grid's questions about size, labels and cell texts for three page kinds, taking the
 * data from a cross reference table. Each answer is worked out afresh from the table, so a grid
 * has to ask again after the table changes. Index cells are formatted from an entry and the
 * objects it points to, while usage cells are single mark characters picked from a row. Both usage
 * pages run their columns from the highest offset down to +0, and labels and cells must mirror the
 * index in the same way.
 */
#include "editor/views/CrossGridText.h"

#include "editor/views/CrossRefTable.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"

namespace {

bool Shows(const CCrossRefTable* table)
{
    // The table may still hold rows while it is not valid; this test is what hides them.
    return table && table->IsValid();
}

const CrossUsageRow* UsageRow(const CCrossRefTable* table, int kind, int row)
{
    if (!Shows(table))
        return nullptr;
    if (kind == CrossPage::Bytes)
        return table->GetByteRow(row);
    if (kind == CrossPage::Bits)
        return table->GetBitRow(row);
    return nullptr;
}

} // namespace

wxString CrossPage_Title(int kind)
{
    switch (kind) {
    case CrossPage::Index: return wxString::FromUTF8("交叉索引");
    case CrossPage::Bytes: return wxString::FromUTF8("字节使用");
    case CrossPage::Bits: return wxString::FromUTF8("位使用");
    default: return wxString();
    }
}

int CrossGrid_RowCount(const CCrossRefTable* table, int kind)
{
    if (!Shows(table))
        return 0;
    switch (kind) {
    case CrossPage::Index: return table->GetEntryCount();
    case CrossPage::Bytes: return table->GetByteRowCount();
    case CrossPage::Bits: return table->GetBitRowCount();
    default: return 0;
    }
}

int CrossGrid_ColCount(int kind)
{
    switch (kind) {
    // A byte usage row covers ten addresses and a bit usage row the eight bits of one byte; the
    // index has one column per text of an entry.
    case CrossPage::Index: return 4;
    case CrossPage::Bytes: return 10;
    case CrossPage::Bits: return 8;
    default: return 0;
    }
}

wxString CrossGrid_ColLabel(int kind, int col)
{
    const int n = CrossGrid_ColCount(kind);
    if (col < 0 || col >= n)
        return wxString();
    if (kind == CrossPage::Index) {
        static const char* const labels[] = {"Element元件", "程序块", "位置", "符号表述"};
        return wxString::FromUTF8(labels[col]);
    }
    // Counts down from the left: on the byte page column 0 is +9 and column 9 is +0, on the bit
    // page column 0 is +7.
    return wxString::Format("+%d", n - 1 - col);
}

wxString CrossGrid_RowLabel(const CCrossRefTable* table, int kind, int row)
{
    if (kind == CrossPage::Index)
        return wxString::Format("%d", row + 1);
    const CrossUsageRow* r = UsageRow(table, kind, row);
    return r ? r->label : wxString();
}

wxString CrossGrid_Value(const CCrossRefTable* table, int kind, int row, int col)
{
    // Also keeps the mirrored index into marks below within 0 to n - 1.
    if (col < 0 || col >= CrossGrid_ColCount(kind))
        return wxString();
    if (kind != CrossPage::Index) {
        const CrossUsageRow* r = UsageRow(table, kind, row);
        if (!r)
            return wxString();
        const int n = CrossGrid_ColCount(kind);
        // Marks are stored by rising offset, so the column is mirrored: byte column 2 shows
        // marks[7], under the label +7.
        return wxString(wxUniChar(static_cast<unsigned char>(r->marks[static_cast<size_t>(n - 1 - col)])));
    }
    const CCrossRefEntry* e = Shows(table) ? table->GetEntry(row) : nullptr;
    if (!e)
        return wxString();
    switch (col) {
    case 0: return e->text;
    case 1:
        // The block, and below the rung and the element, are read through the entry's pointers, so
        // those objects must still exist when a cell is drawn.
        return e->block ? wxString::Format("%s:(%s)", e->block->GetName(), e->block->GetShortName()) : wxString();
    case 2:
        // Row and column are stored from 0 and shown from 1: row 0, column 2 reads 行1,列3. The rung
        // number is shown as the rung gives it, or 0 without a rung.
        return wxString::Format(wxString::FromUTF8("块%d, 行%d,列%d"), e->rung ? e->rung->GetNumber() : 0,
                                e->row + 1, e->column + 1);
    case 3: return e->element ? wxString::FromUTF8(ElemType_NameOf(e->element->GetType())) : wxString();
    default: return wxString();
    }
}
