// Hash images on disk (.hash: the image bytes as they are), their two text
// listings, and the C source that links fixed hash tables into a firmware.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// 0 written, -1 the file cannot be written, -2 no image.
int HashFile_Save(const wxString& path, const uint8_t* image);
// The listing of HashFile_ListText into a file; as HashFile_Save.
int HashFile_SaveText(const wxString& path, const uint8_t* image);
// The whole file when it is a hash image ("kv" or "KV", at least 10 bytes, its
// total length inside the file and not below its bucket table); empty otherwise.
std::vector<uint8_t> HashFile_Load(const wxString& path);

// Short listing: one line per node in bucket order; "kv" nodes as tag text
// lines. -1 (text emptied) without an image.
int HashFile_ToText(const uint8_t* image, wxString& text);
// Full listing with every bucket. -1 without an image.
int HashFile_ListText(const uint8_t* image, wxString& text);
// One image as a C array with its listing in a comment. -1 without an image.
int HashFile_ToC(const uint8_t* image, wxString& text, int index);
int HashFile_BytesToC(const uint8_t* image, wxString& text);
void HashFile_HexRow(wxString& text, const uint8_t* bytes, int count);
// The C source of `count` images named by their file names; -1 when one is missing.
int HashFiles_ToC(const std::vector<const uint8_t*>& images, wxString& text, int count, const wxArrayString& names);

// The converter's work: loads every file of the folder's names and writes the C
// source to `output`; false, with nothing written, when one is not a hash file.
bool HashFiles_ConvertFiles(const wxString& folder, const wxArrayString& names, const wxString& output);

// The free line of the generated header.
extern const char* const HashFiles_SourceLine;
