// Model packages made from folders of .csv tables, and taken apart into
// folders again: the operations behind the model package converter dialog.
// Folders are texts ending in "/" (PackConvert_NormalizeFolder); names inside
// them are single path components.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The largest image the builder makes: header and data area.
constexpr size_t ModelPack_MaxImage = 16384;

// A folder text in its joined form: "\" read as "/", and a "/" at the end. An
// empty text stays empty (it would be the file-system root).
wxString PackConvert_NormalizeFolder(const wxString& folder);

// Makes `folder` (one level) unless it is there; false when it cannot be made.
bool PackConvert_MakeFolder(const wxString& folder);

// Names in `folder`, in name order, hidden ones left out: its sub-folders, or its
// files whose names end exactly in `suffix`.
wxArrayString PackConvert_ListFolders(const wxString& folder);
wxArrayString PackConvert_ListFiles(const wxString& folder, const wxString& suffix);
// The files of `folder` whose names match the wildcard `pattern` ("*" and "?",
// case counts; an empty pattern matches every name), in name order, hidden ones
// left out.
wxArrayString PackConvert_ListMatching(const wxString& folder, const wxString& pattern);

// Packs the ".csv" files of folder `name` inside `source` into `output` + name +
// ".datz" (output created one level deep, the file written whole). False, with
// nothing written and the reason in `why`, for a missing or empty source, a
// name that is not one component, more than 8 tables, a table name over 31
// bytes or without a CP936 form, an image over 16,384 bytes or a file that
// cannot be read or written.
bool plc_PackBuild(const wxString& source, const wxString& name, const wxString& output, wxString* why = nullptr);

// Unpacks `source` + `package` into the folder `output` + its base name + "/".
// Every member is checked before anything is written: a count within the 8
// slots, offset + size + 1 inside the data area, and a name that is one path
// component. False, with the reason in `why`, when the package is refused or a
// file cannot be written.
bool plc_PackUnpackToDir(const wxString& source, const wxString& package, const wxString& output,
                         wxString* why = nullptr);
