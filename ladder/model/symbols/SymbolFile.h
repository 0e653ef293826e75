// Symbol files (.sym): one symbol table on its own, in the layout of the project
// stream's table record, all integers u32 little-endian:
//
//   text table name, u32 symbol count, then per symbol the texts name, address, comment
//
// A text is a u32 byte count n and n CP936 bytes without terminator. A file text
// holds fewer than 8,192 bytes: longer texts are cut to 8,191 bytes on a character
// boundary when written, and a count of 8,192 or more is refused when read.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

class ByteWriter;
class CSymbolTable;
class wxFile;

constexpr size_t SymbolFile_TextLimit = 8192; // a text's byte count stays below this

// One text. Writing is false when the text has no CP936 form or not every byte was
// written; reading is false on a short read, a count at the limit or above, or
// bytes that are not CP936 text.
bool WriteFileString(wxFile& file, const wxString& text);
bool ReadFileString(wxFile& file, wxString& text);
// One text into a buffer, as WriteFileString writes it.
bool SymbolFile_PutText(ByteWriter& out, const wxString& text);

// The bytes of a table's symbol file.
bool SymbolFile_Build(const CSymbolTable& table, std::string& bytes);
// Writes the symbol file of a table whole (the old file stays when that fails);
// loads one into a table. False on any failure.
bool SymbolFile_Save(const CSymbolTable& table, const wxString& path);
bool SymbolFile_Load(CSymbolTable& table, const wxString& path);
