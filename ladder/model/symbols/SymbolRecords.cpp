// The symbol and symbol table records of the project stream.
#include <memory>

#include "ladder/model/project/StreamText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/bytes/ByteIO.h"

bool CSymbol::Save(ByteWriter& out) const
{
    // Stops at the first text that fails, so the record may be left partly written; the caller
    // must drop the output on false.
    return WriteStreamText(out, name_) && WriteStreamText(out, address_) && WriteStreamText(out, comment_);
}

bool CSymbol::Load(ByteReader& in)
{
    return ReadStreamText(in, name_) && ReadStreamText(in, address_) && ReadStreamText(in, comment_);
}

bool CSymbolTable::Save(ByteWriter& out) const
{
    if (!WriteStreamText(out, name_))
        return false;
    out.u32le(static_cast<uint32_t>(symbols_.GetCount()));
    for (const CSymbol* s : symbols_.Symbols())
        if (!s->Save(out))
            return false;
    return true;
}

bool CSymbolTable::Load(ByteReader& in)
{
    // The old symbols are gone even when the name cannot be read.
    symbols_.Clear();
    if (!ReadStreamText(in, name_))
        return false;
    const uint32_t count = in.u32le();
    bool ok = in.ok();
    for (uint32_t i = 0; i < count && ok; ++i) {
        auto s = std::make_unique<CSymbol>();
        ok = s->Load(in);
        // Only a completely read symbol enters the list; a partial one is deleted with its
        // unique_ptr.
        if (ok)
            symbols_.Append(s.release());
    }
    symbols_.Rebuild();
    return ok;
}

bool CSymbolTables::Save(ByteWriter& out) const
{
    // Load skips this byte, so the two must change together.
    out.u8(0);
    // Table 0 is not stored. The test keeps an empty list from wrapping size() - 1 round to a huge
    // count.
    const size_t user = tables_.size() > 1 ? tables_.size() - 1 : 0;
    out.u32le(static_cast<uint32_t>(user));
    for (size_t i = 1; i < tables_.size(); ++i)
        if (!tables_[i]->Save(out))
            return false;
    return true;
}

bool CSymbolTables::Load(ByteReader& in)
{
    if (!tables_.empty())
        DestroyAll();
    // Table 0 is created anew because the stream does not hold it; its rows come from
    // RebuildBlockTable.
    InsertTable(new CSymbolTable(this, 0, SymbolTableKind::Blocks));
    in.skip(1);
    const uint32_t count = in.u32le();
    if (!in.ok())
        return false;
    // A count past the end of the stream ends at the first table it cannot read.
    for (uint64_t i = 1; i <= count; ++i) {
        auto* table = new CSymbolTable(this, static_cast<int>(i), SymbolTableKind::User);
        const bool ok = table->Load(in);
        // Inserted even after a failed read, so the list owns the table and deletes it later.
        InsertTable(table);
        if (!ok)
            return false;
    }
    return true;
}
