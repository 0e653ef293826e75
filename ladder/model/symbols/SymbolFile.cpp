/*
 * Writes and reads symbol tables as standalone files, built from length-prefixed CP936 texts and a
 * symbol count. Writing a table first builds all its bytes in memory, so a text that cannot be
 * encoded fails before the file is touched. Reading goes straight from the open file, one text at
 * a time, and stops at the first symbol that fails. The single-symbol methods work on an open file
 * with the same text format.
 */
#include "ladder/model/symbols/SymbolFile.h"

#include <cstdint>
#include <memory>

#include <wx/file.h>

#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/text/Cp936.h"

namespace {

bool WriteAll(wxFile& file, const std::string& bytes)
{
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool PutSymbol(ByteWriter& out, const CSymbol& s)
{
    return SymbolFile_PutText(out, s.GetName()) && SymbolFile_PutText(out, s.GetAddress()) &&
           SymbolFile_PutText(out, s.GetComment());
}

} // namespace

bool SymbolFile_PutText(ByteWriter& out, const wxString& text)
{
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return false;
    // The limit minus one is the longest text the reader accepts. A cut that would split a
    // two-byte character falls before it, so such a text may end up with 8,190 bytes.
    const size_t n = Cp936_CutLength(bytes.data(), bytes.size(), SymbolFile_TextLimit - 1);
    out.u32le(static_cast<uint32_t>(n));
    out.bytes(bytes.data(), n);
    return true;
}

bool WriteFileString(wxFile& file, const wxString& text)
{
    ByteWriter out;
    return SymbolFile_PutText(out, text) && WriteAll(file, out.buffer());
}

bool ReadFileString(wxFile& file, wxString& text)
{
    uint8_t head[4];
    if (!file.IsOpened() || file.Read(head, sizeof head) != static_cast<ssize_t>(sizeof head))
        return false;
    const uint32_t n = Get32LE(head);
    // Checked before the buffer is allocated, so a damaged count cannot ask for a huge block.
    if (n >= SymbolFile_TextLimit)
        return false;
    std::string bytes(n, '\0');
    if (n && file.Read(bytes.data(), n) != static_cast<ssize_t>(n))
        return false;
    // Decoded into a local, so the caller's text keeps its old value on every failure.
    wxString decoded;
    if (!Cp936_Decode(bytes, decoded))
        return false;
    text = decoded;
    return true;
}

bool CSymbol::SaveToFile(wxFile& file) const
{
    // Separate variables instead of one && chain, so a failed text does not keep the later ones
    // from being tried.
    const bool name = WriteFileString(file, name_);
    const bool address = WriteFileString(file, address_);
    const bool comment = WriteFileString(file, comment_);
    return name && address && comment;
}

bool CSymbol::LoadFromFile(wxFile& file)
{
    const bool name = ReadFileString(file, name_);
    const bool address = ReadFileString(file, address_);
    const bool comment = ReadFileString(file, comment_);
    return name && address && comment;
}

bool SymbolFile_Build(const CSymbolTable& table, std::string& bytes)
{
    ByteWriter out;
    if (!SymbolFile_PutText(out, table.GetName()))
        return false;
    out.u32le(static_cast<uint32_t>(table.Symbols().GetCount()));
    for (const CSymbol* s : table.Symbols().Symbols())
        if (!PutSymbol(out, *s))
            return false;
    // Handed over only when complete; on failure the caller's bytes stay as they were.
    bytes.swap(out.buffer());
    return true;
}

bool CSymbolTable::SaveToFile(wxFile& file) const
{
    std::string bytes;
    return SymbolFile_Build(*this, bytes) && WriteAll(file, bytes);
}

bool CSymbolTable::LoadFromFile(wxFile& file)
{
    // The old symbols go before anything is read, so a failure on the table name leaves the table
    // without symbols.
    Clear();
    if (!ReadFileString(file, name_))
        return false;
    uint8_t head[4];
    bool ok = file.Read(head, sizeof head) == static_cast<ssize_t>(sizeof head);
    const int32_t count = ok ? static_cast<int32_t>(Get32LE(head)) : 0;
    for (int32_t i = 0; ok && i < count; ++i) {
        // The unique_ptr deletes a symbol that could not be read in full; release() passes a good
        // one to the list, which owns it from then on.
        auto s = std::make_unique<CSymbol>();
        ok = s->LoadFromFile(file);
        if (ok)
            symbols_.Append(s.release());
    }
    // Runs after a failed read too, since Append does not index and the symbols kept so far must
    // be findable.
    symbols_.Rebuild();
    return ok;
}

bool SymbolFile_Save(const CSymbolTable& table, const wxString& path)
{
    std::string bytes;
    return SymbolFile_Build(table, bytes) && SafeFile_Write(path, bytes);
}

bool SymbolFile_Load(CSymbolTable& table, const wxString& path)
{
    wxFile file;
    // The existence test comes first because wxFile::Open logs an error for a missing file.
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read))
        return false;
    return table.LoadFromFile(file);
}
